// The study window as a parent uses it for an evening: Enter in the filter
// lists, the keyboard in the small layout, the status messages and tool tips
// that belong to the card shown, and the look of the card's boxes.

#include "StudyFixture.h"

#include "ui/app/Start.h"
#include "ui/app/CheckBox.h"
#include "ui/app/DropList.h"

#include "app/Program.h"
#include "app/Settings.h"

#include <QApplication>
#include <QFile>
#include <QProgressBar>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace zilumo;

namespace {
// Lesson 1: two table-2 cards (the second with many look-alikes) and a
// table-1 card without a sentence; lesson 2: two table-2 cards; lesson 3 only
// a table-1 card.
const QString Source = QStringLiteral(
    "1\t1\t1\t1\t2\t一\tyī\t一个\t我有一个苹果。\t二\t1\t0\n"
    "1\t1\t1\t1\t2\t天\ttiān\t天空\t天很蓝。\t夫 失 矢 大 太 犬 木 本 未 末 禾 米\t1\t0\n"
    "1\t1\t1\t1\t1\t木\tmù\t木头\t\t本\t1\t0\n"
    "1\t1\t1\t2\t2\t山\tshān\t山水\t山很高。\t出\t1\t0\n"
    "1\t1\t1\t2\t2\t水\tshuǐ\t水果\t水很清。\t冰\t1\t0\n"
    "1\t1\t1\t3\t1\t火\thuǒ\t火山\t\t人\t1\t0\n");

// Text of the card counter, such as " 1/ 2".
QString counter(const test::StudyWindow &w) { return test::control<QLabel>(*w.window, "lblWordCount")->text(); }
// Text of the status label, empty when no message belongs to the card or selection.
QString status(const test::StudyWindow &w) { return test::control<QLabel>(*w.window, "StatusPanel")->text(); }

// Shows the window and waits until it is active, so key clicks reach the focused control; fails if
// it never becomes active.
void showActive(test::StudyWindow &w)
{
    w.widget()->show();
    QVERIFY(QTest::qWaitForWindowActive(w.widget()));
}
}  // namespace

class TestWindowManners : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void enterInAFilterListOnlyConfirmsIt()
    {
        test::StudyWindow w(Source);
        showActive(w);
        // The lesson list starts on lesson 1.
        auto *lessons = test::control<DropList>(*w.window, "cmbChapter");
        lessons->setFocus();
        QCOMPARE(lessons->text(), QStringLiteral("1"));
        QTest::keyClick(lessons, Qt::Key_Down);  // the arrow chooses lesson 2 and opens it
        QCOMPARE(lessons->text(), QStringLiteral("2"));
        QCOMPARE(w.character(), QStringLiteral("山"));
        // Both Return and Enter keep lesson 2 open on its first card: the counter stays at 1 of
        // its 2 cards and the character at 山.
        for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(lessons, key);
            QCOMPARE(counter(w), QStringLiteral(" 1/ 2"));
            QCOMPARE(w.character(), QStringLiteral("山"));
        }
        // Anywhere else Enter still moves on.
        test::control<QPushButton>(*w.window, "cmdNext")->setFocus();
        // The key goes to the window rather than the button, and still advances from 山 to 水.
        QTest::keyClick(w.widget(), Qt::Key_Return);
        QCOMPARE(w.character(), QStringLiteral("水"));
    }

    void smallLayoutKeepsTheKeysOnTheCard()
    {
        test::StudyWindow w(Source);
        showActive(w);
        auto *lessons = test::control<DropList>(*w.window, "cmbChapter");
        // Saved so the check at the end can confirm that leaving the small layout restores the
        // list's own policy.
        const Qt::FocusPolicy listPolicy = lessons->focusPolicy();
        lessons->setFocus();
        // Switching to the small layout moves the focus from the list to cmdNext.
        test::control<QPushButton>(*w.window, "cmdSmall")->click();
        auto *next = test::control<QPushButton>(*w.window, "cmdNext");
        QCOMPARE(QApplication::focusWidget(), next);
        // Down on the focused button must not reach the lesson list, which stays on lesson 1.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(lessons->text(), QStringLiteral("1"));
        // No control out of view takes the focus, by Tab or otherwise.
        const QRect view = w.widget()->rect();
        for (QWidget *control : w.widget()->findChildren<QWidget *>()) {
            // Each child's rectangle in window coordinates, built from its mapped origin and its
            // size.
            const QRect at(control->mapTo(w.widget(), QPoint(0, 0)), control->size());
            // cmdNext is exempt, and separate windows are skipped because their position is not
            // within this window's rect.
            if (control != next && !control->isWindow() && !view.intersects(at))
                QVERIFY2(control->focusPolicy() == Qt::NoFocus, qPrintable(control->objectName()));
        }
        // Forty Tab presses; every stop must be cmdNext or a control at least partly in view.
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus == next || view.intersects(QRect(focus->mapTo(w.widget(), QPoint(0, 0)), focus->size())));
        }
        // No Tab stop changed the lesson.
        QCOMPARE(lessons->text(), QStringLiteral("1"));
        // Back in the large layout every control takes the focus as before.
        test::control<QPushButton>(*w.window, "cmdSmall")->click();
        // After the second click on cmdSmall, the list regains the focus policy it had before the
        // small layout.
        QCOMPARE(lessons->focusPolicy(), listPolicy);
    }

    void statusMessagesBelongToTheSelection()
    {
        test::StudyWindow w(Source);
        auto *lessons = test::control<DropList>(*w.window, "cmbChapter");
        lessons->setText(QStringLiteral("3"));  // only table 1 there: nothing to mark
        // Lesson 3 has no table-2 card, so the counter shows none.
        QCOMPARE(counter(w), QStringLiteral(" 0/ 0"));
        // Marking with no card shown leaves a message in the status.
        test::control<QPushButton>(*w.window, "cmdDiffWord")->click();
        QVERIFY(status(w).contains(QStringLiteral("没有可标记的生字")));
        // Changing the lesson clears the old message.
        lessons->setText(QStringLiteral("1"));
        QCOMPARE(status(w), QString());
        // Saving the settings reports it, and moving to the next card clears that report.
        test::control<QPushButton>(*w.window, "cmdSaveSetting")->click();
        QCOMPARE(status(w), QStringLiteral("设置已保存"));
        test::control<QPushButton>(*w.window, "cmdNext")->click();
        QCOMPARE(status(w), QString());

        // Difficult characters only, in a lesson without any.
        test::control<CheckBox>(*w.window, "chkDiffWord")->setValue(1);
        // Lesson 1 has no card marked difficult, so the filter leaves none and the status says so;
        // unticking clears the message.
        QCOMPARE(counter(w), QStringLiteral(" 0/ 0"));
        QCOMPARE(status(w), QStringLiteral("本课还没有难字"));
        test::control<CheckBox>(*w.window, "chkDiffWord")->setValue(0);
        QCOMPARE(status(w), QString());
    }

    void cardFrameNamesTheTableAndTheSentenceTipExplainsTable1()
    {
        test::StudyWindow w(Source);
        test::control<CheckBox>(*w.window, "chkTable1")->setValue(1);  // both tables
        auto *frame = test::control<QGroupBox>(*w.window, "fraWord");
        auto *sentence = test::control<CheckBox>(*w.window, "chkSentence");
        // Each entry joins the character with the frame title, so card order and table are checked
        // together.
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            seen << w.character() + frame->title();
            // 木 is lesson 1's only table-1 card, and its sentence field is empty. Only for it does
            // the sentence box's tip mention table 1 and the sentence box stay empty.
            const bool table1 = w.character() == QStringLiteral("木");
            QCOMPARE(sentence->toolTip().contains(QStringLiteral("表1")), table1);
            QCOMPARE(test::control<QPlainTextEdit>(*w.window, "txtSentence")->toPlainText().isEmpty(), table1);
            test::control<QPushButton>(*w.window, "cmdNext")->click();
        }
        // Cards come in source order 一, 天, 木, with frame titles 表2, 表2, 表1.
        QCOMPARE(seen, (QStringList{"一表2", "天表2", "木表1"}));
    }

    void readAloudAndProgressBarComeBack()
    {
        test::StudyWindow w(Source);
        test::control<CheckBox>(*w.window, "ChkDispProgress")->setValue(1);
        test::control<CheckBox>(*w.window, "ChkSound")->setValue(1);
        test::control<QPushButton>(*w.window, "cmdSaveSetting")->click();
        QCOMPARE(status(w), QStringLiteral("设置已保存"));
        // The saved settings are read from Setting.sys in the program folder.
        QFile lines(Program::pathInFolder(QStringLiteral("Setting.sys")));
        QVERIFY(lines.open(QIODevice::ReadOnly));
        QCOMPARE(int(lines.readAll().split('\n').size()), 6);  // five lines, each ended

        // A fresh state read back from the file, as after a restart.
        MdlVar restarted;
        LoadSettings(restarted);
        QVERIFY(restarted.settings.ShowProgress);
        QVERIFY(restarted.settings.ReadAloud);
        const auto again = Start::studyWindow(restarted);
        again->Form_Load();
        QCOMPARE(test::control<CheckBox>(*again, "ChkDispProgress")->value(), 1);
        QVERIFY(!test::control<QProgressBar>(*again, "ProgBarSpeed")->isVisibleTo(again->widget()));  // not cycling yet
        // Read-aloud shows ticked only when restarted.VoiceReady is 1, so the check holds with or
        // without a voice on the machine.
        QCOMPARE(test::control<CheckBox>(*again, "ChkSound")->value(), restarted.VoiceReady == 1 ? 1 : 0);

        // Unticked and saved again, they stay unticked.
        test::control<CheckBox>(*again, "ChkDispProgress")->setValue(0);
        test::control<CheckBox>(*again, "ChkSound")->setValue(0);
        test::control<QPushButton>(*again, "cmdSaveSetting")->click();
        // A third load reads back the unticked values.
        MdlVar third;
        LoadSettings(third);
        QVERIFY(!third.settings.ShowProgress);
        QVERIFY(!third.settings.ReadAloud);
    }

    void lookAlikesShowWholeAndTheMarkButtonKeepsItsFont()
    {
        test::StudyWindow w(Source);
        showActive(w);
        auto *same = test::control<QPlainTextEdit>(*w.window, "txtSame");
        auto *mark = test::control<QPushButton>(*w.window, "cmdDiffWord");
        // cmdOK's font is the reference for an ordinary button.
        const QFont buttonFont = test::control<QPushButton>(*w.window, "cmdOK")->font();
        QCOMPARE(mark->font(), buttonFont);
        // Font size of the look-alike box on the first card, 一, which has a single look-alike.
        const double oneCharacter = same->font().pointSizeF();
        test::control<QPushButton>(*w.window, "cmdNext")->click();  // 天, twelve look-alikes
        // Runs pending events before the font and scroll bar are read.
        QCoreApplication::processEvents();
        // Twelve look-alikes for 天 shrink the font until all of them fit, so the box cannot
        // scroll: its maximum is 0.
        QVERIFY(same->font().pointSizeF() < oneCharacter);
        QCOMPARE(same->verticalScrollBar()->maximum(), 0);
        mark->click();
        // Marking changes the button's text but not its font.
        QCOMPARE(mark->text(), QStringLiteral("<- 难字"));
        QCOMPARE(mark->font(), buttonFont);
        test::control<QPushButton>(*w.window, "cmdPrev")->click();
        // Back on 一, the look-alike font returns to its first size.
        QCOMPARE(same->font().pointSizeF(), oneCharacter);
        QCOMPARE(mark->font(), buttonFont);
    }

    void lessonTitlesNameTheChosenLesson()
    {
        // Lesson 3 has no title; a library without the table works as before.
        const QString titles = QStringLiteral("1 1 1 1 小小的船\n1 1 1 2 江南\n");
        // Built with a default LessonPlace and the titles text.
        test::StudyWindow w(Source, LessonPlace(), titles);
        auto *lessons = test::control<DropList>(*w.window, "cmbChapter");
        // Lesson 1 is chosen at start, so its title appears both in the status and in the list's
        // tip.
        QCOMPARE(status(w), QStringLiteral("第1课 小小的船"));
        QCOMPARE(lessons->toolTip(), QStringLiteral("第1课 小小的船"));
        // Tips of the list entries at indexes 1 to 3, one per lesson; lesson 3's tip is empty.
        const QStringList entryTips{lessons->itemData(1, Qt::ToolTipRole).toString(),
                                    lessons->itemData(2, Qt::ToolTipRole).toString(),
                                    lessons->itemData(3, Qt::ToolTipRole).toString()};
        QCOMPARE(entryTips, (QStringList{"第1课 小小的船", "第2课 江南", ""}));
        lessons->setText(QStringLiteral("2"));
        QCOMPARE(status(w), QStringLiteral("第2课 江南"));
        // The title stays while the cards of the lesson change.
        test::control<QPushButton>(*w.window, "cmdNext")->click();
        QCOMPARE(w.character(), QStringLiteral("水"));
        QCOMPARE(status(w), QStringLiteral("第2课 江南"));
        // For untitled lesson 3, the status clears and the tip falls back to the plain prompt;
        // choosing 全部 also leaves no status.
        lessons->setText(QStringLiteral("3"));
        QCOMPARE(status(w), QString());
        QCOMPARE(lessons->toolTip(), QStringLiteral("选择第几课"));
        lessons->setText(QStringLiteral("全部"));
        QCOMPARE(status(w), QString());

        // A window made without a titles text shows no title and keeps the plain prompt.
        test::StudyWindow plain(Source);
        QCOMPARE(status(plain), QString());
        QCOMPARE(test::control<DropList>(*plain.window, "cmbChapter")->toolTip(), QStringLiteral("选择第几课"));
    }
};

QTEST_MAIN(TestWindowManners)
#include "test_window_manners.moc"
