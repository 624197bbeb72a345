#pragma once

#include <QObject>

class QAction;
class QPushButton;

namespace zilumo {

class StudyShell;
class WritingSurface;

// 写一写 beside the study window: the card's grid becomes a writing surface
// for the character shown (button or Ctrl+W), in 描红 (a pale outline to write
// over) or 默写 (an empty grid), chosen by the button beside it. A finished
// character is told in the status bar and stored in the learning record as
// written right or wrong; with 写完自动下一个 the next card follows, so 难字
// and 今日复习 are written in a row. Esc leaves writing; the cycling timer
// waits while the child writes.
class WritingFeature : public QObject {
    Q_OBJECT
public:
    explicit WritingFeature(StudyShell &shell);

    static QString finishedText(int strokes, int misses);

private:
    // Turns writing on (false when the card has no stroke data) or off.
    bool setWriting(bool on);
    // The card now shown: written next while writing.
    void showCard();
    void setMemoryMode(bool memory);
    void finished(int strokes, int misses);

    StudyShell &m_shell;
    WritingSurface *m_surface = nullptr;
    QPushButton *m_button = nullptr;
    QPushButton *m_mode = nullptr;
    QAction *m_action = nullptr;
    QAction *m_autoNext = nullptr;
    bool m_writing = false;
};

}  // namespace zilumo
