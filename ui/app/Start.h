#pragma once

namespace zilumo {

struct MdlVar;
class frmMain;

// The program's start: shows the splash window, checks for the library, loads
// the settings and shows the study window.
namespace Start {

// Returns the study window, or nullptr when the program is ending (no library,
// or no study window could be shown).
frmMain *Main(MdlVar &state);

}  // namespace Start

}  // namespace zilumo
