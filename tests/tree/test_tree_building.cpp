// Building the lesson tree from fixture libraries: keys, texts, parents and
// order of the nodes, and the failures that stop the build.

#include "TreeFixture.h"
#include "support/TestSupport.h"
#include "tree/LessonTree.h"

#include "app/RuntimeError.h"
#include "library/LessonTitles.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using namespace zilumo;

namespace {

// The tree as "key text <parent key" lines in node order.
QStringList dump(const LessonTree &tree)
{
    QStringList lines;
    for (const LessonNode &node : tree.nodes()) {
        QString line = node.key + u' ' + node.text;
        if (node.parent >= 0)
            line += QStringLiteral(" <") + tree.node(node.parent).key;
        lines << line;
    }
    return lines;
}

const QString Root = QStringLiteral("R Zilumo");

}  // namespace

class TestTreeBuilding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void build_data();
    void build();
    void stopsAtFailingRecord_data();
    void stopsAtFailingRecord();
    void addRefusesBadNodes();
    void lessonTitlesFollowTheLabel();
    void titlesFileFaults_data();
    void titlesFileFaults();
};

void TestTreeBuilding::build_data()
{
    QTest::addColumn<QString>("records");
    QTest::addColumn<QStringList>("nodes");

    QTest::newRow("one record gives the five levels")
        << test::record(3, 1, 2, QStringLiteral("5"), 1)
        << QStringList{Root, "L-3 3年级 <R", "T-1-3 上学期 <L-3", "T-2-3 下学期 <L-3", "U-3-1-2 单元2 <T-1-3",
                       "C-3-1-2-5 第5课 <U-3-1-2", "B-3-1-2-5-1 表1 <C-3-1-2-5"};

    QTest::newRow("units in the order of their first record")
        << test::record(1, 1, 3, "1", 2) + test::record(1, 1, 1, "1", 2) + test::record(1, 1, 2, "1", 2)
               + test::record(1, 1, 3, "2", 2)
        << QStringList{Root, "L-1 1年级 <R", "T-1-1 上学期 <L-1", "T-2-1 下学期 <L-1",
                       "U-1-1-3 单元3 <T-1-1", "C-1-1-3-1 第1课 <U-1-1-3", "B-1-1-3-1-2 表2 <C-1-1-3-1",
                       "U-1-1-1 单元1 <T-1-1", "C-1-1-1-1 第1课 <U-1-1-1", "B-1-1-1-1-2 表2 <C-1-1-1-1",
                       "U-1-1-2 单元2 <T-1-1", "C-1-1-2-1 第1课 <U-1-1-2", "B-1-1-2-1-2 表2 <C-1-1-2-1",
                       "C-1-1-3-2 第2课 <U-1-1-3", "B-1-1-3-2-2 表2 <C-1-1-3-2"};

    QTest::newRow("grades in the order of their first record")
        << test::record(2, 1, 1, "1", 2) + test::record(1, 2, 1, "1", 2) + test::record(2, 2, 1, "1", 2)
        << QStringList{Root, "L-2 2年级 <R", "T-1-2 上学期 <L-2", "T-2-2 下学期 <L-2",
                       "U-2-1-1 单元1 <T-1-2", "C-2-1-1-1 第1课 <U-2-1-1", "B-2-1-1-1-2 表2 <C-2-1-1-1",
                       "L-1 1年级 <R", "T-1-1 上学期 <L-1", "T-2-1 下学期 <L-1",
                       "U-1-2-1 单元1 <T-2-1", "C-1-2-1-1 第1课 <U-1-2-1", "B-1-2-1-1-2 表2 <C-1-2-1-1",
                       "U-2-2-1 单元1 <T-2-2", "C-2-2-1-1 第1课 <U-2-2-1", "B-2-2-1-1-2 表2 <C-2-2-1-1"};

    QTest::newRow("a grade with the second term only has both term nodes")
        << test::record(3, 2, 1, "1", 2)
        << QStringList{Root, "L-3 3年级 <R", "T-1-3 上学期 <L-3", "T-2-3 下学期 <L-3", "U-3-2-1 单元1 <T-2-3",
                       "C-3-2-1-1 第1课 <U-3-2-1", "B-3-2-1-1-2 表2 <C-3-2-1-1"};

    QTest::newRow("the same record twice, then another table")
        << test::record(3, 1, 2, "5", 1) + test::record(3, 1, 2, "5", 1, "地") + test::record(3, 1, 2, "5", 2)
        << QStringList{Root, "L-3 3年级 <R", "T-1-3 上学期 <L-3", "T-2-3 下学期 <L-3", "U-3-1-2 单元2 <T-1-3",
                       "C-3-1-2-5 第5课 <U-3-1-2", "B-3-1-2-5-1 表1 <C-3-1-2-5", "B-3-1-2-5-2 表2 <C-3-1-2-5"};

    const QStringList lessonRoot{Root, "L-1 1年级 <R", "T-1-1 上学期 <L-1", "T-2-1 下学期 <L-1", "U-1-1-1 单元1 <T-1-1"};
    QTest::newRow("blanks around a lesson do not count")
        << test::record(1, 1, 1, "5", 2) + test::record(1, 1, 1, " 5 ", 2)
        << lessonRoot + QStringList{"C-1-1-1-5 第5课 <U-1-1-1", "B-1-1-1-5-2 表2 <C-1-1-1-5"};
    QTest::newRow("a leading zero makes another lesson")
        << test::record(1, 1, 1, "5", 2) + test::record(1, 1, 1, "05", 2)
        << lessonRoot + QStringList{"C-1-1-1-5 第5课 <U-1-1-1", "B-1-1-1-5-2 表2 <C-1-1-1-5",
                                    "C-1-1-1-05 第05课 <U-1-1-1", "B-1-1-1-05-2 表2 <C-1-1-1-05"};
    QTest::newRow("a lesson that is no number is shown by its label")
        << test::record(1, 1, 1, "识字1", 2) + test::record(1, 1, 1, "语文园地", 2) + test::record(1, 1, 1, "5-1", 2)
        << lessonRoot + QStringList{"C-1-1-1-识字1 识字1 <U-1-1-1", "B-1-1-1-识字1-2 表2 <C-1-1-1-识字1",
                                    "C-1-1-1-语文园地 语文园地 <U-1-1-1", "B-1-1-1-语文园地-2 表2 <C-1-1-1-语文园地",
                                    "C-1-1-1-5-1 5-1 <U-1-1-1", "B-1-1-1-5-1-2 表2 <C-1-1-1-5-1"};
    QTest::newRow("lessons differing in case only share a node")
        << test::record(1, 1, 1, "äb", 2) + test::record(1, 1, 1, "ÄB", 1) + test::record(1, 1, 1, "äc", 1)
        << lessonRoot + QStringList{"C-1-1-1-äb äb <U-1-1-1", "B-1-1-1-äb-2 表2 <C-1-1-1-äb",
                                    "B-1-1-1-ÄB-1 表1 <C-1-1-1-äb", "C-1-1-1-äc äc <U-1-1-1",
                                    "B-1-1-1-äc-1 表1 <C-1-1-1-äc"};

    QTest::newRow("an empty library gives the root alone") << QString() << QStringList{Root};
}

void TestTreeBuilding::build()
{
    QFETCH(QString, records);
    QFETCH(QStringList, nodes);
    test::ProgramFolder folder;
    QVERIFY(test::makeLibrary(folder.path(), records));
    LessonTree tree;
    tree.build(*test::openLibrary(folder.path()));
    QCOMPARE(dump(tree), nodes);
}

void TestTreeBuilding::stopsAtFailingRecord_data()
{
    QTest::addColumn<QString>("records");
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("nodes");

    const QString good = test::record(3, 1, 2, "5", 1);
    const QStringList goodNodes{Root, "L-3 3年级 <R", "T-1-3 上学期 <L-3", "T-2-3 下学期 <L-3", "U-3-1-2 单元2 <T-1-3",
                                "C-3-1-2-5 第5课 <U-3-1-2", "B-3-1-2-5-1 表1 <C-3-1-2-5"};
    // A term of 3 has no term node to hold its unit; the new grade's nodes stay.
    // A table with such a record is refused, so the records are written into
    // the built library (below) where a placeholder lesson stands.
    QTest::newRow("term 3") << good + test::record(4, 2, 1, "<term 3>", 2) + test::record(5, 1, 1, "1", 2)
                            << LessonKeys::ElementNotFound
                            << goodNodes + QStringList{"L-4 4年级 <R", "T-1-4 上学期 <L-4", "T-2-4 下学期 <L-4"};
    // "<null>" is written as an empty field after the library is built.
    QTest::newRow("empty lesson") << good + test::record(3, 1, 2, "<null>", 2) + test::record(5, 1, 1, "1", 2)
                                  << int(ErrorNumber::InvalidUseOfNull) << goodNodes;
    QTest::newRow("grade beyond 16 bits") << good + test::record(6, 1, 1, "<grade 40000>", 2)
                                          << int(ErrorNumber::Overflow) << goodNodes;
}

void TestTreeBuilding::stopsAtFailingRecord()
{
    QFETCH(QString, records);
    QFETCH(int, number);
    QFETCH(QStringList, nodes);
    test::ProgramFolder folder;
    QVERIFY(test::makeLibrary(folder.path(), records));
    auto library = test::openLibrary(folder.path());
    library->execute(QStringLiteral("UPDATE word SET 课 = NULL WHERE 课 = '<null>'"));
    library->execute(QStringLiteral("UPDATE word SET 学期 = 3, 课 = '1' WHERE 课 = '<term 3>'"));
    library->execute(QStringLiteral("UPDATE word SET 年级 = 40000, 课 = '1' WHERE 课 = '<grade 40000>'"));

    LessonTree tree;
    try {
        tree.build(*library);
        QFAIL("the build went through");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.number(), number);
    }
    QCOMPARE(dump(tree), nodes);
}

void TestTreeBuilding::addRefusesBadNodes()
{
    LessonTree tree;
    tree.add(QString(), {"R"}, "Zilumo");
    tree.add("r", {"L", "3"}, "3年级");  // parent keys match case-insensitively
    auto failsWith = [&](int number, const QString &parent, const QStringList &parts) {
        try {
            tree.add(parent, parts, "x");
        } catch (const RuntimeError &error) {
            return error.number() == number;
        }
        return false;
    };
    QVERIFY(failsWith(LessonKeys::ElementNotFound, "T-1-3", {"U", "3", "1", "1"}));
    QVERIFY(failsWith(LessonKeys::KeyNotUnique, "R", {"l", "3"}));
    QCOMPARE(tree.count(), 2);

    while (tree.count() < LessonTree::MaxNodes)
        tree.add("L-3", {"X", QString::number(tree.count())}, "x");
    QVERIFY(failsWith(ErrorNumber::Overflow, "L-3", {"X", "last"}));
    QCOMPARE(tree.count(), LessonTree::MaxNodes);
    QCOMPARE(tree.find("x-100"), 100);
    QCOMPARE(tree.find("X-last"), -1);
}

void TestTreeBuilding::lessonTitlesFollowTheLabel()
{
    const QString records = test::record(2, 1, 1, "1", 2) + test::record(2, 1, 2, "识字1", 2)
                            + test::record(2, 1, 2, "语文园地", 2) + test::record(2, 2, 1, "1", 2)
                            + test::record(1, 1, 2, "拼音1", 2);
    // Titles are found by the lesson's place: the same label in the other
    // term, a lesson without a title.
    const QString titles = QStringLiteral("# titles\n"
                                          "2 1 1 1 小蝌蚪找妈妈\n"
                                          "2  1 2   识字1\t场景歌 \n"
                                          "1 1 2 拼音1 a o e\n");
    const QStringList lessons{"C-2-1-1-1 第1课 小蝌蚪找妈妈 <U-2-1-1", "C-2-1-2-识字1 识字1 场景歌 <U-2-1-2",
                              "C-2-1-2-语文园地 语文园地 <U-2-1-2", "C-2-2-1-1 第1课 <U-2-2-1",
                              "C-1-1-2-拼音1 拼音1 a o e <U-1-1-2"};
    auto lessonNodes = [](const LessonTree &tree) {
        QStringList found;
        for (const QString &line : dump(tree))
            if (line.startsWith(QStringLiteral("C-")))
                found << line;
        return found;
    };
    test::ProgramFolder folder;
    QVERIFY(test::makeLibrary(folder.path(), records, titles));
    LessonTree tree;
    tree.build(*test::openLibrary(folder.path()));
    QCOMPARE(lessonNodes(tree), lessons);
    QCOMPARE(LessonTitles::load(*test::openLibrary(folder.path())).title(2, 1, 2, QStringLiteral(" 识字1 ")),
             QStringLiteral("场景歌"));

    // The same library without titles shows the labels, as before.
    test::ProgramFolder plain;
    QVERIFY(test::makeLibrary(plain.path(), records));
    LessonTree untitled;
    untitled.build(*test::openLibrary(plain.path()));
    QCOMPARE(lessonNodes(untitled),
             (QStringList{"C-2-1-1-1 第1课 <U-2-1-1", "C-2-1-2-识字1 识字1 <U-2-1-2", "C-2-1-2-语文园地 语文园地 <U-2-1-2",
                          "C-2-2-1-1 第1课 <U-2-2-1", "C-1-1-2-拼音1 拼音1 <U-1-1-2"}));
    QVERIFY(LessonTitles::load(*test::openLibrary(plain.path())).isEmpty());
}

void TestTreeBuilding::titlesFileFaults_data()
{
    QTest::addColumn<QString>("titles");
    QTest::addColumn<int>("line");
    QTest::newRow("no title") << "2 1 1 1 小蝌蚪找妈妈\n2 1 1 2\n" << 2;
    QTest::newRow("grade no number") << "二 1 1 1 小蝌蚪找妈妈\n" << 1;
    QTest::newRow("term 3") << "# c\n\n2 3 1 1 小蝌蚪找妈妈\n" << 3;
    QTest::newRow("lesson twice") << "2 1 1 1 小蝌蚪找妈妈\n2 1 1 1 我是什么\n" << 2;
}

void TestTreeBuilding::titlesFileFaults()
{
    QFETCH(QString, titles);
    QFETCH(int, line);
    try {
        LessonTitles::parse(titles, QStringLiteral("titles.tsv"));
        QFAIL("the titles were read");
    } catch (const RuntimeError &error) {
        QVERIFY2(error.description().startsWith(QStringLiteral("titles.tsv line %1:").arg(line)),
                 qPrintable(error.description()));
    }
    // The library tool builds no library from them, nor from a title whose
    // lesson has no records.
    test::ProgramFolder folder;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("line %1:").arg(line)));
    QVERIFY(!test::makeLibrary(folder.path(), test::record(2, 1, 1, "1", 2), titles));
    QVERIFY(!QFileInfo::exists(folder.file(LibraryFileName)));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("line 1: no records for lesson 2 1 1 5")));
    QVERIFY(!test::makeLibrary(folder.path(), test::record(2, 1, 1, "1", 2), QStringLiteral("2 1 1 5 坐井观天\n")));
}

QTEST_GUILESS_MAIN(TestTreeBuilding)
#include "test_tree_building.moc"
