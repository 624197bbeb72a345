/*
 * Drives the study window that the fixture builds from four library rows, three of which form the
 * opened selection, and checks how each input moves through those cards: the navigation buttons
 * and the Enter key, releases on the bare window surface, the popup menu and its actions, the
 * random order and the 难字 button. Positions are read straight from the card recordset and count
 * from zero, while the counter label and LastRandomPos count from one.
 */
#include "StudyFixture.h"

#include "support/ShownMenus.h"
#include "ui/app/CheckBox.h"
#include "ui/app/DropList.h"
#include "ui/app/PictureBox.h"
#include "render/Twips.h"
#include "library/Database.h"
#include "library/LibraryKeys.h"
#include "library/Schema.h"
#include "study/StudySession.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace zilumo;

namespace {
// Four rows for the fixture: the first three share lesson 1 and form the selection the window
// opens with, and the fourth, in lesson 2, is reached only by choosing chapter 2.
const QString ThreeCards = QStringLiteral(
    "1\t1\t1\t1\t2\t一\tyī\t\t\t\t1\t0\n"
    "1\t1\t1\t1\t2\tb\tb\t\t\t\t0\t0\n"
    "1\t1\t1\t1\t2\t三\tsān\t\t\t\t1\t0\n"
    "1\t1\t1\t2\t2\t四\tsì\t\t\t\t1\t0\n");

// Zero-based, so the third card reads 2 here while the counter label shows " 3/ 3".
int position(const test::StudyWindow &w) { return w.state.CardRecordset->absolutePosition(); }

void releaseOnSurface(QWidget *window, Qt::MouseButton button)
{
    // A point of the window's own surface, outside every control.
    const QPoint free(Twips::toPixels(9950) - 2, Twips::toPixels(1200));
    // Guards the tests below: if a control ever covered this point, the release would reach that
    // control instead of the window surface.
    QVERIFY(window->childAt(free) == nullptr);
    QTest::mouseRelease(window, button, Qt::NoModifier, free);
}
}  // namespace

class TestNavigation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttonsWrapAtBothEnds()
    {
        test::StudyWindow w(ThreeCards);
        QCOMPARE(position(w), 0);
        // From the first card, going back wraps round to the last card, index 2.
        test::control<QPushButton>(*w.window, "cmdPrev")->click();
        QCOMPARE(position(w), 2);
        QCOMPARE(test::control<QLabel>(*w.window, "lblWordCount")->text(), QStringLiteral(" 3/ 3"));
        // From the last card, going forward wraps round to index 0.
        test::control<QPushButton>(*w.window, "cmdNext")->click();
        QCOMPARE(position(w), 0);
        test::control<QPushButton>(*w.window, "cmdButtom")->click();
        QCOMPARE(position(w), 2);
        test::control<QPushButton>(*w.window, "cmdTop")->click();
        QCOMPARE(position(w), 0);
        // The key test needs a shown, active window, or the Return press would not reach the
        // focused button.
        w.widget()->show();
        QVERIFY(QTest::qWaitForWindowActive(w.widget()));
        test::control<QPushButton>(*w.window, "cmdNext")->setFocus();  // not in a filter list
        QTest::keyClick(w.widget(), Qt::Key_Return);  // Enter presses 下一字
        QCOMPARE(position(w), 1);
    }

    void surfaceClicksAndTheMenu()
    {
        test::StudyWindow w(ThreeCards);
        const test::ShownMenus menus;
        // A left release on the surface moves one card forward, from 0 to 1.
        releaseOnSurface(w.widget(), Qt::LeftButton);
        QCOMPARE(position(w), 1);
        // A right release opens the popup menu, which ShownMenus records, and leaves the card
        // where it was.
        releaseOnSurface(w.widget(), Qt::RightButton);
        QCOMPARE(menus.last, test::control<QMenu>(*w.window, "mnuPopupMenu"));
        QCOMPARE(position(w), 1);
        // A click on a control is not a click on the window.
        QTest::mouseRelease(test::control<PictureBox>(*w.window, "PicMain"), Qt::LeftButton);
        QCOMPARE(position(w), 1);
        QStringList items;
        // Separators are written as "-" so that the whole menu layout is checked in order.
        for (const QAction *action : test::control<QMenu>(*w.window, "mnuPopupMenu")->actions())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(items, (QStringList{"首字", "前一字", "下一字", "末字", "-", "自动", "随机顺序", "显示进度条", "发音", "-",
                                     "仅显示“难字”", "笔顺", "笔顺逐笔", "练习字帖...", "写一写", "写完自动下一个", "选择字库...", "导入字表...", "导出字表...", "分享字库...", "-", "课文选择", "听写", "今日复习", "学习进度",
                                     "-", "关于..."}));
        // The bottom entry goes from index 1 to the last card, index 2.
        test::control<QAction>(*w.window, "mnBottum")->trigger();
        QCOMPARE(position(w), 2);
    }

    void speakingBlocksMenuAndSurfaceButNotButtons()
    {
        test::StudyWindow w(ThreeCards);
        // With IsSpeaking set, the menu actions and the surface click below are ignored and the
        // card stays at 0, while the button still moves it to 1.
        w.state.IsSpeaking = -1;
        test::control<QAction>(*w.window, "mnNext")->trigger();
        test::control<QAction>(*w.window, "mnBottum")->trigger();
        releaseOnSurface(w.widget(), Qt::LeftButton);
        QCOMPARE(position(w), 0);
        test::control<QPushButton>(*w.window, "cmdNext")->click();
        QCOMPARE(position(w), 1);
    }

    void randomMovesNeverRepeat()
    {
        test::StudyWindow w(ThreeCards);
        // The box is enabled first, and then its value is set to turn random order on.
        test::control<CheckBox>(*w.window, "chkRandom")->setEnabled(true);
        test::control<CheckBox>(*w.window, "chkRandom")->setValue(1);
        int last = position(w);
        QSet<int> seen;
        for (int i = 0; i < 60; ++i) {
            releaseOnSurface(w.widget(), Qt::LeftButton);
            // The first pick is exempt, so it may land on the card shown at the start; each later
            // pick must leave the current card.
            QVERIFY(position(w) != last || i == 0);
            // LastRandomPos is one-based: position 2 is stored as 3.
            QCOMPARE(int(w.state.LastRandomPos), position(w) + 1);
            last = position(w);
            seen << last;
        }
        // Sixty picks must visit all three cards.
        QCOMPARE(seen.size(), 3);
    }

    void randomWithOneCard()
    {
        test::StudyWindow w(ThreeCards);
        // Chapter 2 holds only the 四 row, so the only random pick possible is position 1, however
        // often it is drawn.
        test::control<DropList>(*w.window, "cmbChapter")->setText(QStringLiteral("2"));
        test::control<CheckBox>(*w.window, "chkRandom")->setValue(1);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(w.window->session().pickRandomPosition(), 1);
        }
    }

    void difficultMarkIsSavedAndShown()
    {
        test::StudyWindow w(ThreeCards);
        // "->" offers to mark the card; after a click, "<-" offers to take the mark away.
        QCOMPARE(test::control<QPushButton>(*w.window, "cmdDiffWord")->text(), QStringLiteral("-> 难字"));
        test::control<QPushButton>(*w.window, "cmdDiffWord")->click();
        QCOMPARE(test::control<QPushButton>(*w.window, "cmdDiffWord")->text(), QStringLiteral("<- 难字"));
        test::control<QPushButton>(*w.window, "cmdNext")->click();
        // The mark belongs to the card: the next card shows unmarked, and going back shows the
        // mark again in red.
        QCOMPARE(test::control<QPushButton>(*w.window, "cmdDiffWord")->text(), QStringLiteral("-> 难字"));
        test::control<QPushButton>(*w.window, "cmdPrev")->click();
        QCOMPARE(test::control<QPushButton>(*w.window, "cmdDiffWord")->text(), QStringLiteral("<- 难字"));
        QVERIFY(test::control<QPushButton>(*w.window, "cmdDiffWord")->styleSheet().contains(QStringLiteral("#ff0000")));
        // The mark is in the library file.
        auto db = Database::open(w.folder->file(LibraryFileName), LibraryKeys::load(w.folder->file(KeyFileName)).password);
        auto marked = db->openRecordset(QStringLiteral("select * from word where 难字=1"));
        QCOMPARE(marked->recordCount(), 1);
        QCOMPARE(marked->fieldText(Schema::Pinyin), QStringLiteral("yī"));
    }

    void difficultOnly()
    {
        test::StudyWindow w(ThreeCards);
        // Goes to the last card, 三, so that the difficult-only selection has exactly one card.
        test::control<QPushButton>(*w.window, "cmdButtom")->click();
        test::control<QPushButton>(*w.window, "cmdDiffWord")->click();  // mark 三
        // The menu action and the checkbox stay in step either way: the action sets the box here,
        // and the box clears the action below.
        test::control<QAction>(*w.window, "mnDispDiffWord")->trigger();
        QCOMPARE(test::control<CheckBox>(*w.window, "chkDiffWord")->value(), 1);
        QVERIFY(test::control<QAction>(*w.window, "mnDispDiffWord")->isChecked());
        QCOMPARE(test::control<QLabel>(*w.window, "lblWordCount")->text(), QStringLiteral(" 1/ 1"));
        QCOMPARE(w.character(), QStringLiteral("三"));
        // Taking the mark away keeps the card until the selection is reopened.
        test::control<QPushButton>(*w.window, "cmdDiffWord")->click();
        // With one card, the next move wraps round to the same card.
        test::control<QPushButton>(*w.window, "cmdNext")->click();
        QCOMPARE(w.character(), QStringLiteral("三"));
        test::control<CheckBox>(*w.window, "chkDiffWord")->setValue(0);
        QVERIFY(!test::control<QAction>(*w.window, "mnDispDiffWord")->isChecked());
        // Turning the box off and on again reopens the selection, which no longer holds the
        // unmarked 三.
        test::control<CheckBox>(*w.window, "chkDiffWord")->setValue(1);
        QCOMPARE(test::control<QLabel>(*w.window, "lblWordCount")->text(), QStringLiteral(" 0/ 0"));
        // On an empty selection the button changes nothing and says so.
        test::control<QPushButton>(*w.window, "cmdDiffWord")->click();
        QVERIFY(!test::control<QLabel>(*w.window, "StatusPanel")->text().isEmpty());
        // The notice goes to the status panel rather than to a message box.
        QVERIFY(w.boxes.boxes().isEmpty());
    }
};

QTEST_MAIN(TestNavigation)
#include "test_navigation.moc"
