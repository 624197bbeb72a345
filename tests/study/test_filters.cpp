/*
 * Checks how the study window fills its grade, term, unit and lesson lists from the library, and
 * how it restores a saved selection or falls back when the library no longer holds it. Each test
 * builds a test::StudyWindow from tab-separated records and, where given, a saved LessonPlace. It
 * then reads the lists' entries, the current character and the word count label, changes a list or
 * table box, and reads them again. 全部 stands for every unit or lesson of the current term.
 */
#include "StudyFixture.h"

#include "library/MdlDba.h"

#include "ui/app/CheckBox.h"
#include "ui/app/DropList.h"

#include <QLabel>
#include <QTest>

using namespace zilumo;

namespace {
// Record order chosen to show the rules: grade 2 before grade 1, unit 2 before
// unit 1, the literacy lesson before lesson 1; grade 2 has no second term.
const QString Source = QStringLiteral(
    "2\t1\t3\t1\t2\t山\tshān\t\t\t\t1\t0\n"
    "1\t1\t2\t识字1\t1\t天\ttiān\t\t\t\t1\t0\n"
    "1\t1\t2\t识字1\t2\t地\tdì\t\t\t\t1\t0\n"
    "1\t1\t2\t1\t2\t人\trén\t\t\t\t1\t0\n"
    "1\t1\t1\t1\t2\t一\tyī\t\t\t\t1\t0\n"
    "1\t1\t1\t1\t1\t二\tèr\t\t\t\t1\t0\n"
    "1\t1\t1\t2\t2\t三\tsān\t\t\t\t1\t0\n"
    "1\t2\t1\t1\t2\t四\tsì\t\t\t\t1\t0\n");

// tableMode picks the tables: 1 is table 1 only, 2 is table 2 only, and 3 is both, as tableBoxes
// shows. The term is given by its caption and turned into its number.
LessonPlace saved(int grade, const QString &term, int unit, const QString &lesson, int tableMode = 2)
{
    return LessonPlace{grade, termNumber(term), unit, lesson, tableMode};
}
}  // namespace

class TestFilters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The lists keep the order in which values first appear in the records, not sorted order.
    // Table 2 of grade 1, term 1, unit 2, lesson 识字1 holds only 地, because 天 is in table 1.
    void listsFollowTheRecordOrder()
    {
        test::StudyWindow w(Source, saved(1, QStringLiteral("上学期"), 2, QStringLiteral("识字1")));
        QVERIFY(w.loadFailures.isEmpty());
        QCOMPARE(test::StudyWindow::entries(*test::control<DropList>(*w.window, "cmbLevel")), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
        QCOMPARE(test::StudyWindow::entries(*test::control<DropList>(*w.window, "cmbUnit")),
                 (QStringList{QStringLiteral("全部"), QStringLiteral("2"), QStringLiteral("1")}));
        QCOMPARE(test::StudyWindow::entries(*test::control<DropList>(*w.window, "cmbChapter")),
                 (QStringList{QStringLiteral("全部"), QStringLiteral("识字1"), QStringLiteral("1")}));
        QCOMPARE(w.character(), QStringLiteral("地"));  // table 2 of 识字1
        QCOMPARE(test::control<QLabel>(*w.window, "lblWordCount")->text(), QStringLiteral(" 1/ 1"));
    }

    // Grade 2 has no record in 下学期. Choosing that term leaves only 全部 in the unit and lesson
    // lists, clears ListHasData, and shows " 0/ 0".
    void termWithoutRecords()
    {
        test::StudyWindow w(Source, saved(2, QStringLiteral("上学期"), 3, QStringLiteral("1")));
        QCOMPARE(w.character(), QStringLiteral("山"));
        test::control<DropList>(*w.window, "CmbTerm")->setText(QStringLiteral("下学期"));
        QCOMPARE(test::StudyWindow::entries(*test::control<DropList>(*w.window, "cmbUnit")), QStringList{QStringLiteral("全部")});
        QCOMPARE(test::StudyWindow::entries(*test::control<DropList>(*w.window, "cmbChapter")), QStringList{QStringLiteral("全部")});
        QCOMPARE(w.state.ListHasData, std::int16_t(0));
        QCOMPARE(test::control<QLabel>(*w.window, "lblWordCount")->text(), QStringLiteral(" 0/ 0"));
    }

    void gradeChangeKeepsTheUnitWhenItCan()
    {
        test::StudyWindow w(Source, saved(2, QStringLiteral("上学期"), 3, QStringLiteral("1")));
        // Grade 1 has no unit 3: all units, and then all lessons of them.
        test::control<DropList>(*w.window, "cmbLevel")->setText(QStringLiteral("1"));
        QCOMPARE(test::control<DropList>(*w.window, "cmbUnit")->text(), QStringLiteral("全部"));
        QVERIFY(w.state.choice.place.everyUnit());
        QCOMPARE(test::control<DropList>(*w.window, "cmbChapter")->text(), QStringLiteral("1"));  // lesson 1 exists in the units of grade 1
        // With all units of grade 1 and lesson 1 in table 2, the cards are 人 from unit 2 and 一
        // from unit 1; 二 is in table 1. That gives " 1/ 2".
        QCOMPARE(test::control<QLabel>(*w.window, "lblWordCount")->text(), QStringLiteral(" 1/ 2"));

        test::control<DropList>(*w.window, "cmbUnit")->setText(QStringLiteral("1"));
        test::control<DropList>(*w.window, "cmbChapter")->setText(QStringLiteral("2"));
        QCOMPARE(w.character(), QStringLiteral("三"));
        // Back to grade 2: unit 1 is missing there, so 全部; lesson 2 too.
        test::control<DropList>(*w.window, "cmbLevel")->setText(QStringLiteral("2"));
        QCOMPARE(test::control<DropList>(*w.window, "cmbUnit")->text(), QStringLiteral("全部"));
        QCOMPARE(test::control<DropList>(*w.window, "cmbChapter")->text(), QStringLiteral("全部"));
        QCOMPARE(w.character(), QStringLiteral("山"));
        // And to grade 1 again: unit 全部 stays 全部, lesson 全部 stays: every
        // table-2 card of the first term.
        test::control<DropList>(*w.window, "cmbLevel")->setText(QStringLiteral("1"));
        // Table 2 of grade 1, term 1 in every unit and lesson gives 地, 人, 一 and 三. 天 and 二 are in
        // table 1 and 四 is in term 2, so the count is " 1/ 4".
        QCOMPARE(test::control<QLabel>(*w.window, "lblWordCount")->text(), QStringLiteral(" 1/ 4"));
    }

    // Unit 1, lesson 1 with both tables holds 一 (table 2) and 二 (table 1). Unticking table 2
    // leaves table 1 and shows 二. Unticking table 1 as well falls back to table 2, which shows 一
    // alone.
    void tableBoxes()
    {
        test::StudyWindow w(Source, saved(1, QStringLiteral("上学期"), 1, QStringLiteral("1"), 3));
        QCOMPARE(test::control<CheckBox>(*w.window, "chkTable1")->value(), 1);
        QCOMPARE(test::control<CheckBox>(*w.window, "ChkTable2")->value(), 1);
        QCOMPARE(test::control<QLabel>(*w.window, "lblWordCount")->text(), QStringLiteral(" 1/ 2"));
        test::control<CheckBox>(*w.window, "ChkTable2")->setValue(0);
        QCOMPARE(w.state.choice.place.table, int(1));
        QCOMPARE(w.character(), QStringLiteral("二"));
        test::control<CheckBox>(*w.window, "chkTable1")->setValue(0);  // neither ticked: table 2
        QCOMPARE(w.state.choice.place.table, int(2));
        QCOMPARE(w.character(), QStringLiteral("一"));
        QCOMPARE(test::control<QLabel>(*w.window, "lblWordCount")->text(), QStringLiteral(" 1/ 1"));
    }

    // An index of -1 followed by validate must select the first entry, 全部. That gives lesson 1 (一)
    // and lesson 2 (三) of unit 1 in table 2, shown as " 1/ 2".
    void leavingAnEmptyLessonListSelectsItsFirstEntry()
    {
        test::StudyWindow w(Source, saved(1, QStringLiteral("上学期"), 1, QStringLiteral("2")));
        QCOMPARE(w.character(), QStringLiteral("三"));
        test::control<DropList>(*w.window, "cmbChapter")->setListIndex(-1);
        Q_EMIT test::control<DropList>(*w.window, "cmbChapter")->validate();
        QCOMPARE(test::control<DropList>(*w.window, "cmbChapter")->text(), QStringLiteral("全部"));
        QCOMPARE(test::control<QLabel>(*w.window, "lblWordCount")->text(), QStringLiteral(" 1/ 2"));
    }

    // Columns one to three are the saved grade, unit and lesson; the rest are the texts the lists
    // must show. A missing grade falls back to the first grade in record order, 2. A missing unit
    // becomes 全部 while the lesson is kept. A missing lesson becomes 全部. The row with -2 ends with
    // both lists at 全部.
    void savedSelectionNoLongerInTheLibrary_data()
    {
        QTest::addColumn<int>("grade");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("unitText");
        QTest::addColumn<QString>("lessonText");
        QTest::newRow("grade deleted") << 5 << 1 << QStringLiteral("1") << QStringLiteral("2") << QStringLiteral("全部") << QStringLiteral("1");
        QTest::newRow("unit deleted") << 1 << 9 << QStringLiteral("2") << QStringLiteral("1") << QStringLiteral("全部") << QStringLiteral("2");
        QTest::newRow("lesson deleted") << 1 << 1 << QStringLiteral("7") << QStringLiteral("1") << QStringLiteral("1") << QStringLiteral("全部");
        QTest::newRow("no library marks") << 1 << -2 << QStringLiteral("-2") << QStringLiteral("1") << QStringLiteral("全部") << QStringLiteral("全部");
    }

    void savedSelectionNoLongerInTheLibrary()
    {
        QFETCH(int, grade);
        QFETCH(int, unit);
        QFETCH(QString, lesson);
        QFETCH(QString, level);
        QFETCH(QString, unitText);
        QFETCH(QString, lessonText);
        test::StudyWindow w(Source, saved(grade, QStringLiteral("上学期"), unit, lesson));
        QVERIFY(w.loadFailures.isEmpty());
        QCOMPARE(test::control<DropList>(*w.window, "cmbLevel")->text(), level);
        QCOMPARE(test::control<DropList>(*w.window, "cmbUnit")->text(), unitText);
        QCOMPARE(test::control<DropList>(*w.window, "cmbChapter")->text(), lessonText);
        // The label is only required to be non-empty, which shows that loading went on past the
        // fallback.
        QVERIFY(!test::control<QLabel>(*w.window, "lblWordCount")->text().isEmpty());  // the load went on to the first card
    }

    // An empty source is no load failure. It leaves the grade list empty, ListHasData at 0, and
    // the count at " 0/ 0".
    void emptyLibrary()
    {
        test::StudyWindow w(QString(""));
        QVERIFY(w.loadFailures.isEmpty());
        QCOMPARE(test::control<DropList>(*w.window, "cmbLevel")->entryCount(), 0);
        QCOMPARE(w.state.ListHasData, std::int16_t(0));
        QCOMPARE(test::control<QLabel>(*w.window, "lblWordCount")->text(), QStringLiteral(" 0/ 0"));
    }
};

// The windows are widgets, so QTEST_MAIN gives the test a QApplication.
QTEST_MAIN(TestFilters)
#include "test_filters.moc"
