#pragma once

#include <memory>

namespace zilumo {

struct MdlVar;
class StudyShell;

// The program's start: shows the splash window, checks for the library, loads
// the settings and shows the study window.
namespace Start {

// Returns the study window, or nullptr when the program is ending (no library,
// or no study window could be shown). With askOnFirstStart (the program
// itself; tests choose) the very first start asks for the child's grade and
// term in the window "frmFirstStart", shown modally over the study window
// (Windows::showModal), opens the study window there and saves the settings,
// so that the question never comes again.
StudyShell *Main(MdlVar &state, bool askOnFirstStart = false);

// The study window with the features beside it plugged in (听写, 今日复习 and
// 学习进度; 笔顺 and 字帖), not yet loaded. The program's start, the tools and
// the tests' window all come from here.
std::unique_ptr<StudyShell> studyWindow(MdlVar &state);

}  // namespace Start

}  // namespace zilumo
