#pragma once

#include <QObject>

namespace zilumo {

class StrokeOrder;
class StudyShell;

// 笔顺 (the shown character written stroke by stroke over the card's grid,
// Ctrl+B; 笔顺逐笔 one stroke a press) and 字帖 (the practice-sheet window on
// the study window's selection) beside the study window. The cycling timer
// waits while the animation writes, as it waits for the voice.
class StrokesFeature : public QObject {
    Q_OBJECT
public:
    explicit StrokesFeature(StudyShell &shell);

private:
    // The card now shown (or none): stops the animation, enables the control
    // for it.
    void showCard();
    // The card's colours, grid and the speed, read when the animation starts.
    void updateLook();
    void openSheet();

    StudyShell &m_shell;
    StrokeOrder *m_strokeOrder = nullptr;
};

}  // namespace zilumo
