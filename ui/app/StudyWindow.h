#pragma once

#include <QString>

class QWidget;

namespace zilumo {

class StudySession;
class frmDbaCre;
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

    // The status bar's second panel (the lesson tree's messages).
    virtual void setTreeStatus(const QString &text) = 0;

    // The library editor's return after the library changed, and its end.
    virtual void RefreshAfterLibraryChange() = 0;
    virtual void editorClosed(frmDbaCre *editor) = 0;
};

}  // namespace zilumo
