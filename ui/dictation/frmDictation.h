#pragma once

#include "render/WritingSession.h"
#include "study/DictationGridMarks.h"
#include "study/DictationRun.h"

#include <QDialog>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QShortcut;

namespace zilumo {

class MissedStrokesView;
class StudyWindow;
class WritingSurface;

// The dictation window "听写": the source (the study window's selection or its
// 难字) and the order, then one card at a time: the prompt is read aloud
// through the study window's voice, the card stays hidden until 显示, and 对 or
// 错 stores the mark and moves on. 再读 reads the prompt again; 结束 or Esc ends
// early, keeping the marks. The summary "听写结果" follows.
//
// With 孩子在格子里写 the child writes each character on a grid in the window
// and the program marks it from the stroke judge (WritingSession::
// rightInDictation); the list beside it shows every character marked, with
// the strokes that went wrong, and its ticks change a mark until 结束 stores
// them. Under the list the character last marked (or the one chosen in the
// list) is drawn with the strokes that went wrong and what the child wrote
// in their place (MissedStrokesView). A character without stroke data is shown and marked by the parent.
//
// Keys: Enter 开始 (the default button, in the Tab order after the options);
// once started Space 显示, Y 对, N 错, R 再读; Esc 结束.
class frmDictation : public QWidget {
    Q_OBJECT
public:
    explicit frmDictation(StudyWindow &study, QWidget *parent = nullptr);
    ~frmDictation() override;

    void cmdStart_Click();
    void cmdReveal_Click();
    void cmdRight_Click();
    void cmdWrong_Click();
    void cmdRepeat_Click();
    void cmdEnd_Click();

Q_SIGNALS:
    // A run started: the card it asks must not be seen elsewhere until finished().
    void started();
    // The run ended and its summary was closed: the study window shows the
    // library's marks again.
    void finished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void ask();
    void mark(bool right);
    void showState();
    void finish();
    // The child finished the character on the grid: the program marks it.
    void written();
    // The list of marks (on the grid): a row added, with what the child
    // wrote when it was written; a tick changed.
    void addJudged(int row, std::optional<WritingSession> written = {});
    void showJudgedDrawing(int row);
    void judgedChanged(QListWidgetItem *row);
    // The card asked is written on the grid.
    bool gridCard() const { return m_marks && m_marks->cardOnGrid(); }

    StudyWindow &m_study;
    std::unique_ptr<DictationRun> m_run;
    // The marks of a run written on the grid (none for a run the parent marks).
    std::unique_ptr<DictationGridMarks> m_marks;
    std::vector<std::optional<WritingSession>> m_written;  // per row of lstJudged, as the child wrote it

    QComboBox *cboSource = nullptr;
    QCheckBox *chkShuffle = nullptr;
    QCheckBox *chkLeaveDifficult = nullptr;
    QCheckBox *chkWriteOnGrid = nullptr;
    WritingSurface *writingGrid = nullptr;
    QLabel *lblJudged = nullptr;
    QListWidget *lstJudged = nullptr;
    MissedStrokesView *picMissed = nullptr;
    QPushButton *cmdStart = nullptr;
    QLabel *lblProgress = nullptr;
    QLabel *lblCard = nullptr;
    QLineEdit *txtPrompt = nullptr;  // the text read aloud, never shown
    QPushButton *cmdReveal = nullptr;
    QPushButton *cmdRight = nullptr;
    QPushButton *cmdWrong = nullptr;
    QPushButton *cmdRepeat = nullptr;
    QPushButton *cmdEnd = nullptr;
    QShortcut *m_revealKey = nullptr;  // Space, only while a run asks
};

// The summary of a dictation "听写结果": the score, the misses, the offer to
// mark the misses as 难字, and 练习字帖, the practice-sheet window on the misses.
class frmDictationResult : public QDialog {
    Q_OBJECT
public:
    frmDictationResult(DictationRun &run, QWidget *parent = nullptr);
    void cmdMarkDifficult_Click();
    void cmdSheet_Click();

private:
    DictationRun &m_run;
    QLabel *lblScore = nullptr;
    QListWidget *lstMisses = nullptr;
    QPushButton *cmdMarkDifficult = nullptr;
    QPushButton *cmdSheet = nullptr;
    QPushButton *cmdClose = nullptr;
};

}  // namespace zilumo
