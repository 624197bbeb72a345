#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace zilumo {

class StudyShell;
class frmDictation;
class frmProgress;

// 听写 (button and Ctrl+T), 今日复习 (the cards due today) and 学习进度 (the
// progress window) beside the study window: their commands go into its shell,
// the dictation's 难字 marks come back as the card set read again. While a
// dictation runs, the card in the study window is covered.
class DictationFeature : public QObject {
    Q_OBJECT
public:
    explicit DictationFeature(StudyShell &shell);

private:
    void openDictation();
    // While a dictation runs the card is covered in the study window.
    void coverCard();
    void uncoverCard();
    void afterDictation();
    void openReview();
    void openProgress();

    StudyShell &m_shell;
    frmDictation *m_dictation = nullptr;
    frmProgress *m_progress = nullptr;
    QList<QPointer<QWidget>> m_covers;
};

}  // namespace zilumo
