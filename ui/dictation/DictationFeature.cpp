#include "ui/dictation/DictationFeature.h"

#include "app/Events.h"
#include "library/MdlDba.h"
#include "study/LearningRecord.h"
#include "study/StudySession.h"
#include "ui/app/StudyShell.h"
#include "ui/dictation/frmDictation.h"
#include "ui/dictation/frmProgress.h"

#include <QAction>
#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace zilumo {

namespace {

// A plain face over one of the card's controls, filling it as it moves and
// grows, so that nothing of the card shows through while a dictation asks.
class CardCover : public QLabel {
public:
    explicit CardCover(QWidget *part) : QLabel(part)
    {
        setObjectName(QStringLiteral("dictationCover"));
        setText(QStringLiteral("听写中"));
        setAccessibleName(QStringLiteral("听写中，生字已遮住"));
        setAlignment(Qt::AlignCenter);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Window);
        part->installEventFilter(this);
        fit();
        show();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
            fit();
        return false;
    }

private:
    void fit()
    {
        setGeometry(parentWidget()->rect());
        raise();
    }
};

}  // namespace

DictationFeature::DictationFeature(StudyShell &shell) : QObject(shell.widget()), m_shell(shell)
{
    QPushButton *button = shell.addButton({QStringLiteral("cmdDictation"), QStringLiteral("听写"), QStringLiteral("听写"),
                                           QStringLiteral("听写所选的字或难字（Ctrl+T）"), {}},
                                          StudyShell::Area::Window, QRect(7560, 7680, 970, 375));
    QAction *dictation = shell.addMenuItem(
        {QStringLiteral("mnDictation"), QStringLiteral("听写"), {}, {}, QKeySequence(Qt::CTRL | Qt::Key_T)},
        StudyShell::MenuPart::Study);
    QAction *review =
        shell.addMenuItem({QStringLiteral("mnReview"), QStringLiteral("今日复习"), {}, {}, {}}, StudyShell::MenuPart::Study);
    QAction *progress =
        shell.addMenuItem({QStringLiteral("mnProgress"), QStringLiteral("学习进度"), {}, {}, {}}, StudyShell::MenuPart::Study);

    Events::connect(button, &QPushButton::clicked, this, &DictationFeature::openDictation);
    Events::connect(dictation, &QAction::triggered, this, &DictationFeature::openDictation);
    Events::connect(review, &QAction::triggered, this, &DictationFeature::openReview);
    Events::connect(progress, &QAction::triggered, this, &DictationFeature::openProgress);
    // The cards do not cycle (nor read themselves aloud) under the cover.
    shell.addBusyCheck([this] { return !m_covers.isEmpty(); });
}

void DictationFeature::openDictation()
{
    if (!m_dictation) {
        m_dictation = new frmDictation(m_shell, m_shell.widget());
        Events::connect(m_dictation, &frmDictation::started, this, &DictationFeature::coverCard);
        Events::connect(m_dictation, &frmDictation::finished, this, &DictationFeature::afterDictation);
    }
    m_dictation->show();
    m_dictation->raise();
    m_dictation->activateWindow();
}

void DictationFeature::coverCard()
{
    uncoverCard();
    for (QWidget *part : m_shell.cardParts())
        m_covers << new CardCover(part);
}

void DictationFeature::uncoverCard()
{
    for (const QPointer<QWidget> &cover : std::as_const(m_covers))
        delete cover.data();
    m_covers.clear();
}

void DictationFeature::afterDictation()
{
    uncoverCard();
    // The run wrote 难字 marks to the library: read the card set again and
    // stay on the card shown.
    StudySession &session = m_shell.session();
    const int position = session.position();
    if (session.openSelection() && position > 0 && position < session.count())
        session.move(MoveToPosition, position);
    m_shell.showSessionCard();
    if (m_progress && m_progress->isVisible())
        m_progress->refresh();
}

void DictationFeature::openReview()
{
    StudySession &session = m_shell.session();
    if (!session.openReview()) {
        const QDate next = session.learning().nextDueAfter(session.today());
        m_shell.setStatus(next.isValid()
                              ? QStringLiteral("今日复习：今天没有要复习的字，下次复习在 %1月%2日（%3 天后）。")
                                    .arg(next.month())
                                    .arg(next.day())
                                    .arg(session.today().daysTo(next))
                              : QStringLiteral("今日复习：今天没有要复习的字，听写过的字会按时出现在这里。"));
        return;
    }
    m_shell.showSessionCard();
    m_shell.setStatus(QStringLiteral("今日复习：%1 个字，选择课文后回到原来的选择。").arg(session.count()));
}

void DictationFeature::openProgress()
{
    if (!m_progress)
        m_progress = new frmProgress(m_shell.session(), m_shell.widget());
    else
        m_progress->refresh();
    m_progress->show();
    m_progress->raise();
}

}  // namespace zilumo
