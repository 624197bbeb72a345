// What the study window offers the features beside it (StudyShell): places
// for their commands, its news, and a few verbs.

#include "ui/study/frmMain.h"

#include "app/MdlVar.h"
#include "render/Colors.h"
#include "render/Twips.h"
#include "study/CycleTimer.h"
#include "ui/app/ControlBuilding.h"
#include "ui/app/PictureBox.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

namespace zilumo {

QPushButton *frmMain::addButton(const Command &command, Area area, const QRect &twips)
{
    auto *button = new QPushButton(command.caption, area == Area::CardFrame ? static_cast<QWidget *>(fraWord) : this);
    button->setObjectName(command.name);
    button->setAccessibleName(command.accessibleName.isEmpty() ? command.caption : command.accessibleName);
    button->setToolTip(command.toolTip);
    placeButton(button, area, twips);
    return button;
}

void frmMain::placeButton(QPushButton *button, Area area, const QRect &twips)
{
    QWidget *parent = area == Area::CardFrame ? static_cast<QWidget *>(fraWord) : this;
    if (button->parentWidget() != parent) {
        button->setParent(parent);
        button->show();  // a widget given another parent is hidden
    }
    button->setGeometry(Twips::rect(twips.x(), twips.y(), twips.width(), twips.height()));
    if (area == Area::Window)
        m_featureButtons.emplace_back(button, twips.y());
    ControlBuilding::orderTabsByPlace(this);  // the button where it stands
}

QAction *frmMain::addMenuItem(const Command &command, MenuPart part)
{
    auto *action = new QAction(command.caption, mnuPopupMenu);
    action->setObjectName(command.name);
    if (!command.toolTip.isEmpty())
        action->setToolTip(command.toolTip);
    if (!command.key.isEmpty()) {
        action->setShortcut(command.key);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    addMenuItem(action, part);
    return action;
}

void frmMain::addMenuItem(QAction *action, MenuPart part)
{
    // The card's tools go before the library's items (选择字库...) and
    // 课文选择, the study's before the last part of the menu (关于...).
    QAction *before = mnLibrary ? mnLibrary : mnContent;
    if (part == MenuPart::Study) {
        before = mnAbout;
        const QList<QAction *> items = mnuPopupMenu->actions();
        if (const qsizetype at = items.indexOf(mnAbout); at > 0 && items[at - 1]->isSeparator())
            before = items[at - 1];
    }
    mnuPopupMenu->insertAction(before, action);
    if (!action->shortcut().isEmpty())
        addAction(action);  // the key works without the menu open
}

void frmMain::onCardShown(std::function<void()> listener) { m_cardShown.push_back(std::move(listener)); }

void frmMain::onSelectionChanged(std::function<void()> listener) { m_selectionChanged.push_back(std::move(listener)); }

void frmMain::addBusyCheck(std::function<bool()> busy) { m_busyChecks.push_back(std::move(busy)); }

bool frmMain::featureBusy() const
{
    for (const auto &busy : m_busyChecks) {
        if (busy())
            return true;
    }
    return false;
}

void frmMain::showSessionCard()
{
    if (m_session.hasCard())
        ShowCurrentCard();
    ShowCounter();
}

void frmMain::setStatus(const QString &text) { StatusPanel->setText(text); }

QWidget *frmMain::cardPicture() { return PicMain; }

QList<QWidget *> frmMain::cardParts()
{
    return {fraWord, txtPhrase, txtSentence, fraSameW, MainTxtBox};
}

StudyShell::CardLook frmMain::cardLook() const
{
    return {Colors::fromBgr(PicMain->backColor()), Colors::fromBgr(PicMain->foreColor()),
            Colors::fromBgr(m_state.settings.GridColor), SldSpeed->value()};
}

}  // namespace zilumo
