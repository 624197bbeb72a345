#pragma once

#include <QString>

class QWidget;

namespace zilumo {

class StudySession;
struct PronunciationHint;

// What the other windows (the lesson tree, the library editor) may ask of the
// study window. They never reach its controls.
class StudyWindow {
public:
    // The four filter lists.
    enum class Filter { Grade, Term, Unit, Lesson };

    virtual ~StudyWindow() = default;

    virtual QWidget *widget() = 0;
    virtual StudySession &session() = 0;

    // The text a filter list shows, and choosing one of its entries as the
    // user would (the choice raises the list's handler and the chain of
    // lists below it; a text that is no entry fails with run-time error 380).
    virtual QString filterText(Filter filter) const = 0;
    virtual void chooseFilter(Filter filter, const QString &text) = 0;
    // The table boxes "表1" and "表2" (table 1 or 2); ticking raises their
    // handler.
    virtual bool tableTicked(int table) const = 0;
    virtual void tickTable(int table, bool ticked) = 0;

    // Reading aloud: the card's reading text, or a box of another window with
    // the reading that window gives.
    virtual void speakCard() = 0;
    virtual void SpeakCommand(const QWidget *box, const PronunciationHint &hint) = 0;
    virtual void StopSpeakCommand() = 0;

    // The status bar's second panel (the lesson tree's messages), shown at
    // once (the text stands while long work goes on).
    virtual void setTreeStatus(const QString &text) = 0;

    // After the library changed (the editor, an import, another library
    // opened): the grade list refilled from the library, the saved selection
    // put back (or the nearest valid one when the library no longer holds
    // it), and the features told (StudyShell::onLibraryChanged).
    virtual void RefreshAfterLibraryChange() = 0;
};

}  // namespace zilumo
