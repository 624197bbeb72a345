#include "ui/writing/WritingFeature.h"

#include "app/Events.h"
#include "app/MdlVar.h"
#include "library/MdlDba.h"
#include "render/CardRenderer.h"
#include "render/Twips.h"
#include "study/StudySession.h"
#include "ui/app/StudyShell.h"
#include "ui/writing/WritingSurface.h"

#include <QAction>
#include <QPushButton>
#include <QSignalBlocker>

namespace zilumo {

namespace {
const QString Trace = QStringLiteral("描红");
const QString Memory = QStringLiteral("默写");
}  // namespace

WritingFeature::WritingFeature(StudyShell &shell) : QObject(shell.widget()), m_shell(shell)
{
    m_surface = new WritingSurface(shell.cardPicture());
    m_surface->setObjectName(QStringLiteral("writingSurface"));
    m_surface->hide();

    // Under the card's grid, in the character frame, so both layouts carry them.
    m_button = shell.addButton({QStringLiteral("cmdWrite"), QStringLiteral("写一写"), QStringLiteral("写一写"),
                                QStringLiteral("写一写：在格子里写这个字，每一笔都检查（Ctrl+W，Esc 结束）"), {}},
                               StudyShell::Area::CardFrame, QRect(240, 5175, 900, 345));
    m_button->setCheckable(true);
    m_mode = shell.addButton({QStringLiteral("cmdWriteMode"), Trace, QStringLiteral("描红或默写"),
                              QStringLiteral("描红：照着淡色的字写；默写：在空格子里写。点一下换一种。"), {}},
                             StudyShell::Area::CardFrame, QRect(1170, 5175, 900, 345));
    m_mode->setCheckable(true);

    m_action = shell.addMenuItem({QStringLiteral("mnWrite"), QStringLiteral("写一写"), {},
                                  QStringLiteral("在格子里写这个字"), QKeySequence(Qt::CTRL | Qt::Key_W)},
                                 StudyShell::MenuPart::CardTools);
    m_autoNext = shell.addMenuItem({QStringLiteral("mnWriteNext"), QStringLiteral("写完自动下一个"), {},
                                    QStringLiteral("写一写写完一个字就换下一个字（难字、今日复习一个接一个写）"), {}},
                                   StudyShell::MenuPart::CardTools);
    m_autoNext->setCheckable(true);

    Events::connect(m_button, &QPushButton::clicked, this, [this] { setWriting(m_button->isChecked()); });
    Events::connect(m_action, &QAction::triggered, this, [this] { setWriting(!m_writing); });
    Events::connect(m_mode, &QPushButton::clicked, this, [this] { setMemoryMode(m_mode->isChecked()); });
    Events::connect(m_surface, &WritingSurface::leaveRequested, this, [this] { setWriting(false); });
    Events::connect(m_surface, &WritingSurface::completed, this, [this] {
        const WritingSession::Result result = m_surface->session()->result();
        finished(result.strokes, result.misses);
    });
    shell.onCardShown([this] { showCard(); });
    shell.addBusyCheck([this] { return m_writing; });
}

QString WritingFeature::finishedText(int strokes, int misses)
{
    return QStringLiteral("写完了：%1 笔，错 %2 次").arg(strokes).arg(misses);
}

bool WritingFeature::setWriting(bool on)
{
    if (on) {
        const QString character = m_shell.session().hasCard() ? m_shell.state().card.CurCharacter : QString();
        if (character.isEmpty() || !m_surface->setCharacter(character)) {
            m_shell.setStatus(character.isEmpty() ? QStringLiteral("写一写：没有要写的字。")
                                                  : QStringLiteral("写一写：“%1”没有笔画数据，不能写。").arg(character));
            on = false;
        }
    }
    m_writing = on;
    {
        const QSignalBlocker block(m_button);
        m_button->setChecked(on);
    }
    if (!on) {
        m_surface->hide();
        m_shell.widget()->setFocus();
        return false;
    }
    // Over the grid as the card draws it, at its natural size from the picture's corner.
    const int face = Twips::toPixels(CardRenderer::FaceTwips);
    m_surface->setGeometry(0, 0, face + 1, face + 1);
    const StudyShell::CardLook look = m_shell.cardLook();
    m_surface->setColors(look.back, look.ink, look.grid);
    m_surface->setMode(m_mode->isChecked() ? WritingSurface::Mode::Memory : WritingSurface::Mode::Trace);
    m_surface->show();
    m_surface->raise();
    m_surface->setFocus();
    m_shell.setStatus(QStringLiteral("写一写：按笔顺一笔一笔写“%1”，Esc 结束。").arg(m_shell.state().card.CurCharacter));
    return true;
}

void WritingFeature::showCard()
{
    if (m_writing)
        setWriting(true);
}

void WritingFeature::setMemoryMode(bool memory)
{
    m_mode->setText(memory ? Memory : Trace);
    m_surface->setMode(memory ? WritingSurface::Mode::Memory : WritingSurface::Mode::Trace);
}

void WritingFeature::finished(int strokes, int misses)
{
    StudySession &session = m_shell.session();
    const WritingSession &written = *m_surface->session();
    session.learning().mark(session.currentId(), written.character(), written.mark(), session.today());
    QString text = finishedText(strokes, misses);
    if (m_autoNext->isChecked() && session.count() > 1 && session.move(MoveNextRecord)) {
        m_shell.showSessionCard();  // writing goes on with the next card, or stops without its strokes
        if (!m_writing)
            text += QStringLiteral("；下一个字“%1”没有笔画数据。").arg(m_shell.state().card.CurCharacter);
    }
    m_shell.setStatus(text);
}

}  // namespace zilumo
