// The study window's keyboard and its face to assistive technology: a
// shortcut for each move, for 发音, 自动 and 难字, for the pop-up menu, the
// lesson tree and the editor (each does what a click on its control does, and
// its control's tool tip names it), the names of the controls whose caption
// stands beside them, Enter, and the focus in the two layouts.

#include "ui/study/frmMain.h"

#include "app/Events.h"
#include "ui/app/CheckBox.h"
#include "ui/app/ControlBuilding.h"
#include "ui/app/DropList.h"
#include "ui/app/PictureBox.h"
#include "ui/app/PopupMenus.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QVariant>

namespace zilumo {

const std::vector<StudyShell::KeyBinding> &StudyShell::keyBindings()
{
    static const std::vector<KeyBinding> bindings{
        {QStringLiteral("cmdTop"), QKeySequence(Qt::ALT | Qt::Key_Home)},
        {QStringLiteral("cmdPrev"), QKeySequence(Qt::ALT | Qt::Key_PageUp)},
        {QStringLiteral("cmdNext"), QKeySequence(Qt::ALT | Qt::Key_PageDown)},
        {QStringLiteral("cmdButtom"), QKeySequence(Qt::ALT | Qt::Key_End)},
        {QStringLiteral("ChkSound"), QKeySequence(Qt::Key_F5)},
        {QStringLiteral("ChkCycleAuto"), QKeySequence(Qt::Key_F6)},
        {QStringLiteral("cmdDiffWord"), QKeySequence(Qt::Key_F7)},
        {QStringLiteral("mnContent"), QKeySequence(Qt::Key_F8)},
        {QStringLiteral("cmdCreWordDba"), QKeySequence(Qt::Key_F9)},
        {QStringLiteral("mnuPopupMenu"), QKeySequence(Qt::SHIFT | Qt::Key_F10)},
    };
    return bindings;
}

QKeySequence StudyShell::keyOf(const QString &control)
{
    for (const KeyBinding &binding : keyBindings()) {
        if (binding.control == control)
            return binding.key;
    }
    return {};
}

namespace {

QString withKey(const QString &tip, const QKeySequence &key)
{
    return tip + QStringLiteral("（") + key.toString(QKeySequence::NativeText) + QStringLiteral("）");
}

}  // namespace

void frmMain::createAccess()
{
    // The lists are announced by the captions beside them.
    const std::pair<QWidget *, QString> named[] = {{cmbLevel, QStringLiteral("年级")},
                                                   {CmbTerm, QStringLiteral("学期")},
                                                   {cmbUnit, QStringLiteral("单元")},
                                                   {cmbChapter, QStringLiteral("课")},
                                                   {VoiceCB, QStringLiteral("声音")},
                                                   {PicC, QStringLiteral("生字框")}};
    for (const auto &[control, name] : named) {
        control->setAccessibleName(name);
        // Screen readers on Linux name a list by the caption labelling it.
        for (QLabel *label : control->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (label->text() == name)
                label->setBuddy(control);
        }
    }
    // The colour swatches are reached with Tab and opened with Space.
    for (PictureBox *swatch : {PicBackColor, PicForeColor, PicFrame})
        swatch->setColorSwatch(true);
    auto bind = [this](const QKeySequence &key, auto action) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setObjectName(QStringLiteral("key") + key.toString(QKeySequence::PortableText));
        Events::connect(shortcut, &QShortcut::activated, this, action);
    };
    for (const KeyBinding &binding : keyBindings()) {
        const QString &name = binding.control;
        if (name == QLatin1String("mnuPopupMenu")) {
            // The pop-up menu opens over the card, where the mouse would open it.
            auto open = [this] { PopupMenus::show(mnuPopupMenu, PicMain->mapToGlobal(PicMain->rect().center())); };
            bind(binding.key, open);
            bind(QKeySequence(Qt::Key_Menu), open);
            continue;
        }
        // The features' controls take their keys when they are added.
        if (auto *button = findChild<QAbstractButton *>(name))
            bindButtonKey(button, binding.key);
    }
    // 发音 in the menu as the check box stands: offered while the box is,
    // ticked with it; choosing it ticks or clears the box.
    const auto showSound = [this] {
        mnSound->setEnabled(ChkSound->isVisibleTo(this) && ChkSound->isEnabled());
        mnSound->setChecked(ChkSound->value() == 1);
    };
    connect(mnuPopupMenu, &QMenu::aboutToShow, this, showSound);
    connect(ChkSound, &CheckBox::click, this, showSound);
    connect(mnSound, &QAction::triggered, this,
            [this] { Events::run([&] { ChkSound->setValue(mnSound->isChecked() ? 1 : 0); }); });
    // The menu's moves show the same keys.
    const std::pair<QAction *, const char *> moves[] = {{mnTop, "cmdTop"},          {mnPrev, "cmdPrev"},
                                                        {mnNext, "cmdNext"},        {mnBottum, "cmdButtom"},
                                                        {mnAutoCycle, "ChkCycleAuto"}, {mnSound, "ChkSound"}};
    for (const auto &[action, control] : moves) {
        for (const KeyBinding &binding : keyBindings()) {
            if (binding.control == QLatin1String(control)) {
                action->setShortcut(binding.key);
                action->setShortcutContext(Qt::WidgetShortcut);
            }
        }
    }
    // Tab goes through the controls row by row, as they stand.
    ControlBuilding::orderTabsByPlace(this);
}

void frmMain::bindButtonKey(QAbstractButton *button, const QKeySequence &key)
{
    button->setToolTip(withKey(button->toolTip().isEmpty() ? button->text() : button->toolTip(), key));
    auto *shortcut = new QShortcut(key, this);
    shortcut->setObjectName(QStringLiteral("key") + key.toString(QKeySequence::PortableText));
    // A hidden or disabled control does nothing, as a click on it would.
    Events::connect(shortcut, &QShortcut::activated, this, [this, button] {
        if (button->isVisibleTo(this) && button->isEnabled())
            button->click();
    });
}

namespace {

// The focus policy a control had before a layout took its focus away.
const char *const SavedFocusPolicy = "zilumoSavedFocusPolicy";

}  // namespace

void frmMain::enterPressed()
{
    // The arrow keys have already chosen the list's entry (and opened its
    // cards); Enter there confirms that choice and does not move on.
    if (qobject_cast<DropList *>(QApplication::focusWidget()) != nullptr)
        return;
    if (cmdNext->isEnabled())
        cmdNext->click();
}

void frmMain::keepFocusInView(bool small)
{
    const QRect view = rect();
    const QList<QWidget *> controls = findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if (control == cmdNext || control->isWindow())
            continue;
        QVariant saved = control->property(SavedFocusPolicy);
        if (!saved.isValid()) {
            if (control->focusPolicy() == Qt::NoFocus)
                continue;
            saved = int(control->focusPolicy());
            control->setProperty(SavedFocusPolicy, saved);
        }
        const QRect at(control->mapTo(this, QPoint(0, 0)), control->size());
        const bool outOfView = small && !view.intersects(at);
        control->setFocusPolicy(outOfView ? Qt::NoFocus : Qt::FocusPolicy(saved.toInt()));
        if (outOfView && control->hasFocus())
            control->clearFocus();
    }
    // 下一字 stays reachable by keyboard in both layouts: Enter and Space move on.
    if (small)
        cmdNext->setFocus(Qt::OtherFocusReason);
}

}  // namespace zilumo
