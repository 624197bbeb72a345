#include "ui/strokes/StrokesFeature.h"

#include "app/Events.h"
#include "app/MdlVar.h"
#include "library/LessonCharacters.h"
#include "render/CardRenderer.h"
#include "render/Twips.h"
#include "study/StudySession.h"
#include "ui/app/StudyShell.h"
#include "ui/app/Windows.h"
#include "ui/sheets/frmSheet.h"
#include "ui/strokes/StrokeOrder.h"

#include <QAction>
#include <QPushButton>

#include <algorithm>

namespace zilumo {

StrokesFeature::StrokesFeature(StudyShell &shell) : QObject(shell.widget()), m_shell(shell)
{
    m_strokeOrder = new StrokeOrder(shell.cardPicture(), shell.widget());
    // Beside the pinyin, in the character frame, so both layouts carry it.
    shell.placeButton(m_strokeOrder->createButton(shell.widget()), StudyShell::Area::CardFrame,
                      QRect(3540, 180, 600, 375));
    QPushButton *sheet = shell.addButton({QStringLiteral("cmdSheet"), QStringLiteral("字帖"), QStringLiteral("练习字帖"),
                                          QStringLiteral("打印或保存当前选择、本课或难字的描红练习字帖。"), {}},
                                         StudyShell::Area::CardFrame, QRect(4170, 180, 600, 375));

    // After "仅显示“难字”", before "课文选择"; the key works without the menu open.
    shell.addMenuItem(m_strokeOrder->action(), StudyShell::MenuPart::CardTools);
    QAction *step = shell.addMenuItem(
        {QStringLiteral("mnStrokeStep"), QStringLiteral("笔顺逐笔"), {}, QStringLiteral("每按一次“笔顺”写出一笔"), {}},
        StudyShell::MenuPart::CardTools);
    step->setCheckable(true);
    QAction *sheetItem = shell.addMenuItem({QStringLiteral("mnSheet"), QStringLiteral("练习字帖..."), {}, {}, {}},
                                           StudyShell::MenuPart::CardTools);

    Events::connect(m_strokeOrder, &StrokeOrder::aboutToStart, this, &StrokesFeature::updateLook);
    Events::connectWithArguments(step, &QAction::toggled, this, [this](bool on) { m_strokeOrder->setStepMode(on); });
    Events::connect(sheet, &QPushButton::clicked, this, &StrokesFeature::openSheet);
    Events::connect(sheetItem, &QAction::triggered, this, &StrokesFeature::openSheet);
    shell.onCardShown([this] { showCard(); });
    shell.addBusyCheck([this] { return m_strokeOrder->isBusy(); });
}

void StrokesFeature::showCard()
{
    const CharacterCard &card = m_shell.state().card;
    m_strokeOrder->setCard(m_shell.session().hasCard() ? card.CurCharacter : QString(), card.CurType);
}

void StrokesFeature::updateLook()
{
    // The grid as the card draws it, at its natural size from the picture's corner.
    const int face = Twips::toPixels(CardRenderer::FaceTwips);
    m_strokeOrder->setGrid(QRect(0, 0, face + 1, face + 1));
    const StudyShell::CardLook look = m_shell.cardLook();
    m_strokeOrder->setColors(look.back, look.ink, look.grid);
    // One stroke in as many fifths of a second as the cycling period has
    // seconds, between 0.3 s and 1.2 s (one a second at a 5-second period).
    const int strokeMs = std::clamp(look.cycleSeconds * 200, 300, 1200);
    m_strokeOrder->setSpeed((1200 - strokeMs) / 9);
}

void StrokesFeature::openSheet()
{
    if (!m_shell.session().hasLibrary())
        return;
    const MdlVar &state = m_shell.state();
    frmSheet sheet(state.LibraryDb, state.Codec, m_shell.session().choice(), m_shell.widget());
    const StudyShell::CardLook look = m_shell.cardLook();
    sheet.setInk(look.ink, look.grid);
    Windows::showModal(&sheet);
}

}  // namespace zilumo
