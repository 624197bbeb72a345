// The study window, the lesson tree and the editor without a mouse and
// through assistive technology: the shortcuts, what each control exposes,
// and captions that fit their controls with the installed fonts.

#include "StudyFixture.h"

#include "support/ShownMenus.h"
#include "app/MdlVar.h"
#include "render/Colors.h"
#include "ui/app/PictureBox.h"
#include "ui/app/Windows.h"
#include "editor/EditorRecord.h"
#include "ui/editor/frmDbaCre.h"
#include "ui/editor/frmImport.h"
#include "ui/frames/frmFirstStart.h"
#include "ui/tree/frmTreeContent.h"
#include "ui/editor/EditorFeature.h"
#include "ui/tree/TreeFeature.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

using namespace zilumo;

namespace {
// Three cards of one lesson and table, in record order 一, 口, 三, so the word count runs from " 1/
// 3" to " 3/ 3" and the card positions run from 0 to 2.
const QString Cards = QStringLiteral(
    "1\t1\t1\t1\t2\t一\tyī\t一个\t一个人。\t二\t1\t0\n"
    "1\t1\t1\t1\t2\t口\tkǒu\t口水\t张开口。\t日\t1\t0\n"
    "1\t1\t1\t1\t2\t三\tsān\t三个\t三个人。\t王\t1\t0\n");

// The zero-based position of the card recordset: the place in the selection that a move key should
// reach.
int position(const test::StudyWindow &w) { return w.state.CardRecordset->absolutePosition(); }

// Gives an empty string when Qt has no accessible interface for the widget, so a comparison fails
// instead of dereferencing null.
QString accessible(QWidget *widget, QAccessible::Text kind)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(kind) : QString();
}

// Everything a screen reader can say about a control.
QString spoken(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        return {};
    // Name, description and value are joined with '|' between them, and the value interface's
    // current value is added when the control has one. checkExposed only asks whether the shown
    // text appears somewhere in this string.
    QString all = iface->text(QAccessible::Name) + u'|' + iface->text(QAccessible::Description) + u'|'
                  + iface->text(QAccessible::Value);
    if (QAccessibleValueInterface *value = iface->valueInterface())
        all += u'|' + value->currentValue().toString();
    return all;
}

// Gives "window/control" from the object names, for failure messages.
QString where(const QWidget *widget)
{
    return widget->window()->objectName() + u'/' + widget->objectName();
}

// Checks every control of a window: an interface with a name for every
// control a user works, and the value of every control that shows one.
void checkExposed(QWidget *window)
{
    QVERIFY(QAccessible::queryAccessibleInterface(window));
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;  // the toolkit's own parts (scroll bars, viewports, line edits of lists)
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        QVERIFY2(iface, qPrintable(where(widget)));
        const QString said = spoken(widget);
        // These are the kinds of control a user operates. Only they must carry a non-empty
        // accessible name; labels and frames may go unnamed.
        const bool worked = qobject_cast<QAbstractButton *>(widget) || qobject_cast<QComboBox *>(widget)
                            || qobject_cast<QAbstractSlider *>(widget) || qobject_cast<QLineEdit *>(widget)
                            || qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QAbstractItemView *>(widget)
                            || qobject_cast<PictureBox *>(widget);
        if (worked)
            QVERIFY2(!iface->text(QAccessible::Name).isEmpty(), qPrintable(where(widget) + QStringLiteral(" has no name")));
        // shown stays empty for a control that shows no value, and any string contains the empty
        // string, so the check after it passes for such a control. A swatch counts as showing a
        // value only when it takes the focus; its value is the spoken form of its back colour.
        QString shown;
        if (auto *label = qobject_cast<QLabel *>(widget))
            shown = label->text();
        else if (auto *line = qobject_cast<QLineEdit *>(widget))
            shown = line->text();
        else if (auto *list = qobject_cast<QComboBox *>(widget))
            shown = list->currentText();
        else if (auto *slider = qobject_cast<QAbstractSlider *>(widget))
            shown = QString::number(slider->value());
        else if (auto *swatch = qobject_cast<PictureBox *>(widget); swatch && swatch->focusPolicy() != Qt::NoFocus)
            shown = Colors::describe(swatch->backColor());
        QVERIFY2(said.contains(shown),
                 qPrintable(QStringLiteral("%1 shows \"%2\" but exposes \"%3\"").arg(where(widget), shown, said)));
    }
}

// The room a caption needs in its control with the control's own font.
QString clipped(QWidget *widget)
{
    const QFontMetrics metrics(widget->font());
    // The '&' mnemonic markers are not drawn, so they are removed before the caption is measured.
    auto plain = [](QString text) { return text.remove(u'&'); };
    const QString name = where(widget);
    if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        if (check->text().isEmpty())
            return {};
        QStyleOptionButton option;
        option.initFrom(check);
        // A check box needs the style's indicator width plus the gap between indicator and label,
        // plus the width of the text, all measured with the box's own style and font.
        const int indicator = check->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, check)
                              + check->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, check);
        const QSize text = metrics.size(0, plain(check->text()));
        const int need = indicator + text.width();
        if (need > check->width() || text.height() > check->height())
            return QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                .arg(name, check->text())
                .arg(need)
                .arg(text.height())
                .arg(check->width())
                .arg(check->height());
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        if (button->text().isEmpty())
            return {};
        const QSize text = metrics.size(0, plain(button->text()));
        // A push button needs its text width plus a fixed 4 pixels. The message gives only the
        // widths, though a caption that is too tall also fails.
        const int need = text.width() + 4;
        if (need > button->width() || text.height() > button->height())
            return QStringLiteral("%1 \"%2\" needs %3, has %4").arg(name, button->text()).arg(need).arg(button->width());
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (label->text().isEmpty() || label->objectName().startsWith(QLatin1String("StatusPanel")))
            return {};  // the status panels share the bar and show what fits
        const QRect room = label->contentsRect();
        // A wrapping label is measured in a rectangle as wide as its contents and 10000 pixels
        // high, so only its height can grow. A single-line label needs its advance width and one
        // line height.
        const QRect need = label->wordWrap()
                               ? metrics.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, label->text())
                               : QRect(0, 0, metrics.horizontalAdvance(label->text()), metrics.height());
        if (need.width() > room.width() || need.height() > room.height())
            return QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                .arg(name, label->text())
                .arg(need.width())
                .arg(need.height())
                .arg(room.width())
                .arg(room.height());
    } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        // A group box title needs its width plus 16 pixels inside the frame.
        if (!group->title().isEmpty() && metrics.horizontalAdvance(group->title()) + 16 > group->width())
            return QStringLiteral("%1 \"%2\" is wider than its frame").arg(name, group->title());
    }
    return {};
}

// Only children that would be visible once the window shows are measured, so controls hidden in
// the current layout are not reported.
QStringList clippedCaptions(QWidget *window)
{
    QStringList found;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window))
            continue;
        if (const QString c = clipped(widget); !c.isEmpty())
            found << c;
    }
    return found;
}

// For its lifetime, replaces the modal handler: each dialog is shown without blocking, its object
// name is recorded, and 0 is returned at once. The destructor puts back the handler that was there
// before. Tests declare it first, so it is in place while the study window is built and it
// outlives that window.
struct ModalRecorder {
    ModalRecorder()
    {
        previous = Windows::setModalHandler([this](QDialog *dialog) {
            dialog->show();
            shown << dialog->objectName();
            return 0;
        });
    }
    ~ModalRecorder() { Windows::setModalHandler(std::move(previous)); }
    QStringList shown;
    Windows::ModalHandler previous;
};

}  // namespace

// Drives the study, tree and editor windows by key and through QAccessible, with real widgets
// shown where focus or layout matters.
class TestAccess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ShownMenus records the last menu shown in menus.last. The window must be active so that the
    // key clicks reach its shortcuts.
    void keysReachEveryAction()
    {
        ModalRecorder modal;
        test::StudyWindow w(Cards);
        test::ShownMenus menus;
        w.widget()->show();
        QVERIFY(QTest::qWaitForWindowActive(w.widget()));
        QWidget *window = w.widget();

        // The moves, and Enter as before.
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int position;
        } moves[] = {
            {Qt::Key_End, Qt::AltModifier, 2},      {Qt::Key_Home, Qt::AltModifier, 0},
            {Qt::Key_PageDown, Qt::AltModifier, 1}, {Qt::Key_PageUp, Qt::AltModifier, 0},
            {Qt::Key_PageUp, Qt::AltModifier, 2},   {Qt::Key_Return, Qt::NoModifier, 0},
        };
        // Enter moves on from the card; in a filter list it only confirms the list.
        test::control<QPushButton>(*window, "cmdNext")->setFocus();
        // Traced over the three cards: Alt+End goes to 2, Alt+Home to 0, Alt+PageDown to 1, and
        // Alt+PageUp back to 0. Alt+PageUp again from the first card wraps round to 2. Return on
        // cmdNext then moves on from the last card round to 0.
        for (const auto &move : moves) {
            QTest::keyClick(window, move.key, move.modifiers);
            QCOMPARE(position(w), move.position);
        }

        // F6 toggles automatic cycling: pressed twice it must tick and untick the box.
        auto *autoCycle = test::control<QCheckBox>(*window, "ChkCycleAuto");
        QTest::keyClick(window, Qt::Key_F6);
        QVERIFY(autoCycle->isChecked());
        QTest::keyClick(window, Qt::Key_F6);
        QVERIFY(!autoCycle->isChecked());

        // F7 changes the 难字 button's caption and sets the card's difficulty to 1.
        const QString before = test::control<QPushButton>(*window, "cmdDiffWord")->text();
        QTest::keyClick(window, Qt::Key_F7);
        QVERIFY(test::control<QPushButton>(*window, "cmdDiffWord")->text() != before);
        QCOMPARE(int(w.state.card.CurDifficult), 1);

        // Without a voice 发音 is hidden, and its key does nothing.
        auto *sound = test::control<QCheckBox>(*window, "ChkSound");
        const bool soundBefore = sound->isChecked();
        QTest::keyClick(window, Qt::Key_F5);
        QCOMPARE(sound->isChecked(), soundBefore);

        // Shift+F10 must open the window's own pop-up menu. menus.last is cleared afterwards so
        // that the Menu key check sees a menu it opened itself.
        QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(menus.last, test::control<QMenu>(*window, "mnuPopupMenu"));
        menus.last = nullptr;
        QTest::keyClick(window, Qt::Key_Menu);
        QVERIFY(menus.last);

        // F8 shows the tree window, which may take activation. The study window is made active
        // again so that F9 reaches its shortcuts.
        QTest::keyClick(window, Qt::Key_F8);
        QVERIFY(test::control<TreeFeature>(*w.window, "TreeFeature")->window());
        QVERIFY(test::control<TreeFeature>(*w.window, "TreeFeature")->window()->isVisible());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_F9);
        // The editor opens through the modal handler, so exactly one dialog is recorded. It is
        // hidden afterwards so that it stays out of the later key clicks.
        QCOMPARE(modal.shown.size(), 1);
        QVERIFY(test::control<EditorFeature>(*w.window, "EditorFeature")->editor());
        test::control<EditorFeature>(*w.window, "EditorFeature")->editor()->hide();

        // A colour swatch takes the focus and opens with Space.
        int dialogs = modal.shown.size();
        auto *swatch = test::control<PictureBox>(*window, "PicBackColor");
        QCOMPARE(swatch->focusPolicy(), Qt::StrongFocus);
        // This handler replaces the recorder's handler for the rest of the test. The recorder's
        // destructor still restores the handler it saved when it was built.
        Windows::setModalHandler([&](QDialog *) {
            ++dialogs;
            return 0;
        });
        QTest::keyClick(swatch, Qt::Key_Space);
        // dialogs started at the recorded count, so one more means Space on the swatch opened
        // exactly one dialog.
        QCOMPARE(dialogs, modal.shown.size() + 1);
    }

    // For each key binding, the key's native text must appear in README.md. A named non-menu
    // control must mention the key in its tool tip; otherwise an action of that name must carry
    // exactly that shortcut. A binding matching neither is checked only against the README.
    void everyKeyIsNamedInTheToolTipsAndTheReadme()
    {
        test::StudyWindow w(Cards);
        QFile readme(QStringLiteral(ZILUMO_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        for (const StudyShell::KeyBinding &binding : StudyShell::keyBindings()) {
            const QString key = binding.key.toString(QKeySequence::NativeText);
            QVERIFY2(text.contains(key), qPrintable(key + QStringLiteral(" is not in the README")));
            if (auto *control = w.widget()->findChild<QWidget *>(binding.control); control && !qobject_cast<QMenu *>(control))
                QVERIFY2(control->toolTip().contains(key), qPrintable(binding.control));
            else if (auto *action = w.widget()->findChild<QAction *>(binding.control))
                QCOMPARE(action->shortcut(), binding.key);
        }
        // Alt+End on mnBottum is the same key that keysReachEveryAction uses to reach the last
        // card.
        QCOMPARE(test::control<QAction>(*w.window, "mnBottum")->shortcut().toString(), QStringLiteral("Alt+End"));
    }

    // Checks known values first and then runs checkExposed over the study window, the tree window
    // and the editor.
    void everyControlExposesItsValue()
    {
        ModalRecorder modal;
        test::StudyWindow w(Cards);
        w.widget()->show();
        QWidget *window = w.widget();
        // The count label is named 字数 and describes itself with the text it shows, leading spaces
        // included. After a move to the second card it changes to " 2/ 3".
        QCOMPARE(accessible(test::control<QLabel>(*window, "lblWordCount"), QAccessible::Name), QStringLiteral("字数"));
        QCOMPARE(accessible(test::control<QLabel>(*window, "lblWordCount"), QAccessible::Description),
                 QStringLiteral(" 1/ 3"));
        test::control<QPushButton>(*window, "cmdNext")->click();
        QCOMPARE(accessible(test::control<QLabel>(*window, "lblWordCount"), QAccessible::Description),
                 QStringLiteral(" 2/ 3"));
        auto *card = test::control<PictureBox>(*window, "PicMain");
        // The card picture speaks the current character with its pinyin: 口 kǒu is the second card.
        QVERIFY(spoken(card).contains(QStringLiteral("口 kǒu")));
        auto *swatch = test::control<PictureBox>(*window, "PicForeColor");
        swatch->setBackColor(0x0000FF);  // red, as 0x00BBGGRR
        // The description gives the red, green and blue parts in decimal and then the colour as
        // #RRGGBB.
        QCOMPARE(accessible(swatch, QAccessible::Description), QStringLiteral("红 255 绿 0 蓝 0 (#FF0000)"));
        checkExposed(window);

        test::control<TreeFeature>(*w.window, "TreeFeature")->open();
        QVERIFY(test::control<TreeFeature>(*w.window, "TreeFeature")->window());
        checkExposed(test::control<TreeFeature>(*w.window, "TreeFeature")->window());

        test::control<EditorFeature>(*w.window, "EditorFeature")->open();
        QVERIFY(test::control<EditorFeature>(*w.window, "EditorFeature")->editor());
        checkExposed(test::control<EditorFeature>(*w.window, "EditorFeature")->editor());
    }

    // The lists are named by their captions: the name given to the control
    // and the caption labelling it (which Linux screen readers speak for a
    // list), in the study window, 欢迎使用 and 导入生字; the dictation and
    // progress windows are windows to a screen reader.
    void controlsAreNamedByTheirCaptions()
    {
        ModalRecorder modal;
        test::StudyWindow w(Cards);
        frmFirstStart firstStart({QStringLiteral("1"), QStringLiteral("2")}, {}, w.widget());
        frmImport import(w.state, EditorFilter{QStringLiteral("1"), QStringLiteral("上学期"), QStringLiteral("1"),
                                               QStringLiteral("1"), QStringLiteral("表2")},
                         {}, w.widget());
        const struct {
            QWidget *window;
            const char *control;
            QString name;
        } named[] = {
            {w.widget(), "cmbLevel", QStringLiteral("年级")},
            {w.widget(), "CmbTerm", QStringLiteral("学期")},
            {w.widget(), "cmbUnit", QStringLiteral("单元")},
            {w.widget(), "cmbChapter", QStringLiteral("课")},
            {&firstStart, "cmbGrade", QStringLiteral("年级")},
            {&firstStart, "cmbTerm", QStringLiteral("学期")},
            {&import, "cmbImportGrade", QStringLiteral("年级")},
            {&import, "cmbImportTerm", QStringLiteral("学期")},
            {&import, "txtImportUnit", QStringLiteral("单元")},
            {&import, "cmbImportLesson", QStringLiteral("课")},
        };
        // Each list must carry its caption as its accessible name, and the first Label relation
        // must name the same caption. Later labels, such as a frame's, are allowed.
        for (const auto &row : named) {
            auto *control = test::control<QWidget>(*row.window, row.control);
            QCOMPARE(control->accessibleName(), row.name);
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
            QVERIFY(iface);
            QStringList labels;
            for (const auto &[label, relation] : iface->relations(QAccessible::Label))
                labels << label->text(QAccessible::Name);
            // The caption first; a list in a frame is labelled by the frame too.
            QVERIFY2(labels.value(0) == row.name, qPrintable(where(control) + u' ' + labels.join(u',')));
        }

        // The dictation and progress windows are opened through their button and menu action,
        // found by object name, and must report the Window role.
        test::control<QPushButton>(*w.window, "cmdDictation")->click();
        test::control<QAction>(*w.window, "mnProgress")->trigger();
        for (const char *name : {"frmDictation", "frmProgress"}) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(test::control<QWidget>(*w.window, name));
            QVERIFY(iface);
            QVERIFY2(iface->role() == QAccessible::Window, name);
        }
    }

    // Tab goes round the study window row by row, the feature buttons where
    // they stand, and passes the reading text by (it is read-only).
    void tabFollowsTheRows()
    {
        ModalRecorder modal;
        test::StudyWindow w(Cards);
        w.widget()->show();
        QVERIFY(QTest::qWaitForWindowActive(w.widget()));
        auto *first = test::control<QWidget>(*w.window, "cmbLevel");
        first->setFocus();
        QStringList chain{first->objectName()};
        // The loop stops when focus comes back to the first control after at least one Tab. It is
        // capped at 100 presses so that a focus trap ends the loop, and the last entry then shows
        // whether focus came round.
        for (int i = 0; i < 100 && (chain.size() == 1 || QApplication::focusWidget() != first); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            chain << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(chain.last(), QStringLiteral("cmbLevel"));  // round, nowhere trapped
        const QStringList rows{
            QStringLiteral("cmbLevel"),      QStringLiteral("CmbTerm"),         QStringLiteral("chkTable1"),
            QStringLiteral("cmbUnit"),       QStringLiteral("cmbChapter"),      QStringLiteral("ChkTable2"),
            QStringLiteral("cmdSmall"),      QStringLiteral("cmdSaveSetting"),  QStringLiteral("ChkCycleAuto"),
            QStringLiteral("cmdNext"),       QStringLiteral("ChkPron"),
            QStringLiteral("cmdStrokeOrder"), QStringLiteral("cmdSheet"),       QStringLiteral("cmdWrite"),
            QStringLiteral("chkPhrase"),     QStringLiteral("txtPhrase"),       QStringLiteral("chkSentence"),
            QStringLiteral("txtSentence"),   QStringLiteral("chkSameW"),        QStringLiteral("txtSame"),
            QStringLiteral("cmdDiffWord"),
            QStringLiteral("cmdCreWordDba"), QStringLiteral("cmdDictation"),    QStringLiteral("cmdOK")};
        // Each expected name is searched for after the previous match, so the rows must come in
        // this order. Other controls may stand between them.
        qsizetype at = -1;
        for (const QString &name : rows) {
            const qsizetype next = chain.indexOf(name, at + 1);
            QVERIFY2(next > at, qPrintable(name + QStringLiteral(" out of order in ") + chain.join(u' ')));
            at = next;
        }
        QVERIFY(!chain.contains(QStringLiteral("MainTxtBox")));
        auto *reading = test::control<QPlainTextEdit>(*w.window, "MainTxtBox");
        QVERIFY(reading->isReadOnly());
        QCOMPARE(reading->focusPolicy(), Qt::NoFocus);
    }

    // 发音 stands clear of every other control of the card frame, with its
    // caption, and is in the pop-up menu.
    void soundSwitchIsClearAndInTheMenu()
    {
        test::StudyWindow w(Cards);
        auto *sound = test::control<QCheckBox>(*w.window, "ChkSound");
        QCOMPARE(sound->text(), QStringLiteral("发音"));
        // Only direct children of the card frame that are not hidden are compared, by their
        // rectangles in the parent.
        for (QWidget *other : sound->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (other != sound && !other->isHidden())
                QVERIFY2(!other->geometry().intersects(sound->geometry()), qPrintable(where(other)));
        }
        // Emitting aboutToShow lets the menu bring its items up to date without opening it on
        // screen.
        Q_EMIT test::control<QMenu>(*w.window, "mnuPopupMenu")->aboutToShow();  // as when it opens
        auto *item = test::control<QAction>(*w.window, "mnSound");
        QCOMPARE(item->text(), QStringLiteral("发音"));
        QVERIFY(item->isCheckable());
        // The menu item is enabled exactly when the 发音 box would be visible in the window.
        QCOMPARE(item->isEnabled(), sound->isVisibleTo(w.widget()));
    }

    // Measures the normal layout, then the small layout, and clicks cmdSmall again to restore the
    // normal layout before opening the tree and the editor. Controls that fail in both layouts
    // report the same message twice, which is why duplicates are removed.
    void captionsFitTheirControls()
    {
        ModalRecorder modal;
        test::StudyWindow w(Cards);
        w.widget()->show();
        QStringList found = clippedCaptions(w.widget());
        test::control<QPushButton>(*w.window, "cmdSmall")->click();  // the small layout
        found += clippedCaptions(w.widget());
        test::control<QPushButton>(*w.window, "cmdSmall")->click();
        test::control<TreeFeature>(*w.window, "TreeFeature")->open();
        found += clippedCaptions(test::control<TreeFeature>(*w.window, "TreeFeature")->window());
        test::control<EditorFeature>(*w.window, "EditorFeature")->open();
        found += clippedCaptions(test::control<EditorFeature>(*w.window, "EditorFeature")->editor());
        found.removeDuplicates();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

// QTEST_MAIN builds a QApplication, which widgets need.
QTEST_MAIN(TestAccess)
#include "test_access.moc"
