// What the study window offers the features beside it (StudyShell): places
// for their commands, its news, and a few verbs.

#include "ui/study/frmMain.h"

#include "app/MdlVar.h"
#include "render/Colors.h"
#include "render/Twips.h"
#include "study/CycleTimer.h"
#include "ui/app/CheckBox.h"
#include "ui/app/ControlBuilding.h"
#include "ui/app/PictureBox.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>

#include <algorithm>

namespace zilumo {

QPushButton *frmMain::addButton(const Command &command, Area area, const QRect &twips)
{
    auto *button = new QPushButton(command.caption, area == Area::CardFrame ? static_cast<QWidget *>(fraWord) : this);
    button->setObjectName(command.name);
    button->setAccessibleName(command.accessibleName.isEmpty() ? command.caption : command.accessibleName);
    button->setToolTip(command.toolTip);
    if (!command.key.isEmpty())
        bindButtonKey(button, command.key);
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
    // Each part's items go in the order they are added, before the first item
    // of a later part (or before the separator above 关于...).
    QAction *before = m_studyEnd;
    const QList<QAction *> items = mnuPopupMenu->actions();
    for (QAction *item : items) {
        const auto added = std::find_if(m_menuItems.begin(), m_menuItems.end(),
                                         [item](const auto &entry) { return entry.first == item; });
        if (added != m_menuItems.end() && added->second > part) {
            before = item;
            break;
        }
    }
    mnuPopupMenu->insertAction(before, action);
    m_menuItems.emplace_back(action, part);
    if (!action->shortcut().isEmpty())
        addAction(action);  // the key works without the menu open
}

void frmMain::onCardShown(std::function<void()> listener) { m_cardShown.push_back(std::move(listener)); }

void frmMain::onSelectionChanged(std::function<void()> listener) { m_selectionChanged.push_back(std::move(listener)); }

void frmMain::onLibraryChanged(std::function<void()> listener) { m_libraryChanged.push_back(std::move(listener)); }

void frmMain::libraryChanged()
{
    for (const auto &listener : m_libraryChanged)
        listener();
}

void frmMain::stopCycling()
{
    if (ChkCycleAuto->value() == 1)
        ChkCycleAuto->setValue(0);  // its Click switches cycling off
}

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
        ShowCard(m_session.card());
    ShowCounter();
}

void frmMain::setStatus(const QString &text) { StatusPanel->setText(text); }

void frmMain::addStatusPanel(QWidget *panel) { StatusBarMain->addPermanentWidget(panel); }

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
