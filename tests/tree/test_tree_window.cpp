// The lesson tree window beside a real study window: opening, hiding and
// discarding, the layout, a failing build, and checking nodes, which sets the
// study window's filters.

#include "StudyFixture.h"
#include "TreeFixture.h"
#include "ui/tree/frmTreeContent.h"

#include "ui/app/CheckBox.h"
#include "render/Colors.h"
#include "ui/app/DropList.h"
#include "app/MdlVar.h"
#include "render/Twips.h"
#include "ui/speech/SpeechController.h"
#include "ui/tree/TreeFeature.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace zilumo;

namespace {

const QString Building = QStringLiteral("正在搜索字库，请稍候...");

// Grades 3 to 6. Unit 2 of grade 3 comes first; lesson " 7 " is stored with
// blanks; lesson "5-1" holds the key's separator.
QString fixtureRecords()
{
    return test::record(3, 1, 2, "5", 1, "天") + test::record(3, 1, 2, "5", 2, "地")
           + test::record(3, 1, 2, "6", 2, "人") + test::record(3, 1, 1, "1", 2, "你")
           + test::record(3, 2, 1, "1", 2, "我") + test::record(4, 1, 1, "1", 2, "他")
           + test::record(4, 1, 1, "2", 1, "她") + test::record(4, 1, 1, "2", 2, "它")
           + test::record(5, 1, 1, " 7 ", 1, "山") + test::record(6, 1, 1, "5-1", 2, "水");
}

bool isMarked(const QTreeWidgetItem *item)
{
    return item->checkState(0) == Qt::Checked && item->background(0).color() == Colors::system(Colors::SysButtonFace);
}

bool isCleared(const QTreeWidgetItem *item)
{
    return item->checkState(0) == Qt::Unchecked && item->background(0).color() == QColor(255, 255, 255);
}

QList<QTreeWidgetItem *> allItems(QTreeWidget *tree)
{
    QList<QTreeWidgetItem *> items;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        items << *it;
    return items;
}

}  // namespace

class TestTreeWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();

    void opensBuiltTree();
    void namedLessonsShownWholeAndEscCloses();
    void aTitleWiderThanTheScreenKeepsTheWindowOnIt();
    void choosingAgainWhileOpenDoesNothing();
    void reopening_data();
    void reopening();
    void failedBuildIsLoggedAndShowsNodesSoFar();
    void emptyLibraryGivesExpandedRoot();
    void layoutFollowsTheWindowSize();

    void checkingSetsFilters_data();
    void checkingSetsFilters();
    void marksFollowTheCheckedNode();
    void speechStopsAndOneReadingFollows_data();
    void speechStopsAndOneReadingFollows();
    void failingStepIsSkipped();
    void lessonHoldingTheSeparator();

private:
    StudyShell &loadStudyWindow(const QString &records, const QString &titles = {});
    frmTreeContent *chooseLessons();
    void showStartFilters();
    void logEvents();
    void toggle(const QString &key);
    QStringList filters() const;

    std::unique_ptr<test::StudyWindow> m_study;
    StudyShell *m_main = nullptr;
    MdlVar *m_state = nullptr;
    QStringList m_log;
};

void TestTreeWindow::cleanup()
{
    m_study.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_log.clear();
}

StudyShell &TestTreeWindow::loadStudyWindow(const QString &records, const QString &titles)
{
    m_study = std::make_unique<test::StudyWindow>(test::sourceHeader() + records, LessonPlace(), titles);
    m_main = m_study->window.get();
    m_state = &m_study->state;
    m_main->widget()->show();
    return *m_main;
}

frmTreeContent *TestTreeWindow::chooseLessons()
{
    test::control<QAction>(*m_main, "mnContent")->trigger();
    return test::control<TreeFeature>(*m_main, "TreeFeature")->window();
}

// The study window at grade 3, 上学期, unit 2, lesson 5 with table 1 only.
void TestTreeWindow::showStartFilters()
{
    test::control<DropList>(*m_main, "cmbLevel")->setText("3");
    test::control<DropList>(*m_main, "CmbTerm")->setText("上学期");
    test::control<DropList>(*m_main, "cmbUnit")->setText("2");
    test::control<DropList>(*m_main, "cmbChapter")->setText("5");
    test::control<CheckBox>(*m_main, "chkTable1")->setValue(1);
    test::control<CheckBox>(*m_main, "ChkTable2")->setValue(0);
}

// Logs every selection in the filter lists and boxes (after its handler has
// run), every reading and every stop. A selection made while SoundOn is set
// is flagged.
void TestTreeWindow::logEvents()
{
    for (DropList *list : {test::control<DropList>(*m_main, "cmbLevel"), test::control<DropList>(*m_main, "CmbTerm"), test::control<DropList>(*m_main, "cmbUnit"), test::control<DropList>(*m_main, "cmbChapter")}) {
        connect(list, &DropList::click, this, [this, list] {
            m_log << list->objectName() + u'=' + list->text();
            if (m_state->SoundOn != 0)
                m_log << QStringLiteral("sound on");
        });
    }
    for (CheckBox *box : {test::control<CheckBox>(*m_main, "chkTable1"), test::control<CheckBox>(*m_main, "ChkTable2")}) {
        connect(box, &CheckBox::click, this,
                [this, box] { m_log << box->objectName() + u'=' + QString::number(box->value()); });
    }
    connect(&m_main->speech(), &SpeechController::speakCommandCalled, this,
            [this] { m_log << QStringLiteral("speak ") + test::control<QPlainTextEdit>(*m_main, "MainTxtBox")->toPlainText().left(1); });
    connect(&m_main->speech(), &SpeechController::stopSpeakCommandCalled, this, [this] { m_log << QStringLiteral("stop"); });
}

// Toggles a node's check box as the user's click does.
void TestTreeWindow::toggle(const QString &key)
{
    QTreeWidgetItem *item = test::control<TreeFeature>(*m_main, "TreeFeature")->window()->node(key);
    QVERIFY2(item, qPrintable(key));
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

QStringList TestTreeWindow::filters() const
{
    return {test::control<DropList>(*m_main, "cmbLevel")->text(), test::control<DropList>(*m_main, "CmbTerm")->text(), test::control<DropList>(*m_main, "cmbUnit")->text(), test::control<DropList>(*m_main, "cmbChapter")->text(),
            QString::number(test::control<CheckBox>(*m_main, "chkTable1")->value()), QString::number(test::control<CheckBox>(*m_main, "ChkTable2")->value())};
}

// ---- Opening, hiding and discarding ----------------------------------------

void TestTreeWindow::opensBuiltTree()
{
    loadStudyWindow(fixtureRecords());
    frmTreeContent *window = chooseLessons();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isModal());
    QVERIFY(m_main->widget()->isEnabled());
    QCOMPARE(m_state->TreeOpen, -1);
    QCOMPARE(test::control<QLabel>(*m_main, "StatusPanel2")->text(), QString());
    QCOMPARE(window->windowTitle(), QStringLiteral("章节树型结构"));
    QCOMPARE(window->TVWContent->toolTip(), QStringLiteral("选择章节"));
    QCOMPARE(window->cmdClose->text(), QStringLiteral("关  闭"));
    QCOMPARE(window->cmdClose->toolTip(), QStringLiteral("关闭本窗口"));

    // Every node has a check box, unchecked, in the tree's own colour; only
    // the root is expanded.
    const QList<QTreeWidgetItem *> items = allItems(window->TVWContent);
    QCOMPARE(items.size(), 37);
    QCOMPARE(window->TVWContent->topLevelItemCount(), 1);
    QTreeWidgetItem *root = window->TVWContent->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("默认字库"));  // the open library, as the chooser names it
    QCOMPARE(window->nodeKey(root), QStringLiteral("R"));
    for (QTreeWidgetItem *item : items) {
        QVERIFY(item->flags() & Qt::ItemIsUserCheckable);
        QCOMPARE(item->checkState(0), Qt::Unchecked);
        QCOMPARE(item->background(0).style(), Qt::NoBrush);
        QCOMPARE(item->isExpanded(), item == root);
    }
    QStringList grades;
    for (int i = 0; i < root->childCount(); ++i)
        grades << root->child(i)->text(0);
    QCOMPARE(grades, (QStringList{"3年级", "4年级", "5年级", "6年级"}));
    QCOMPARE(window->node("u-3-1-2")->text(0), QStringLiteral("单元2"));
}

void TestTreeWindow::namedLessonsShownWholeAndEscCloses()
{
    loadStudyWindow(test::record(1, 1, 1, "识字1", 2) + test::record(1, 1, 1, "语文园地", 2)
                        + test::record(1, 1, 1, "5", 2),
                    QStringLiteral("1 1 1 5 小猴子下山摘了桃子又摘了西瓜最后什么也没有拿到\n"));
    frmTreeContent *window = chooseLessons();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The window is as wide as its longest lesson title: expanded, the
    // tree shows every title whole without scrolling sideways.
    window->TVWContent->expandAll();
    QCoreApplication::processEvents();
    QCOMPARE(window->TVWContent->horizontalScrollBar()->maximum(), 0);
    QVERIFY(window->width() > Twips::toPixels(2880));
    QStringList lessons;
    for (QTreeWidgetItem *item : allItems(window->TVWContent)) {
        if (window->nodeKey(item).startsWith(QStringLiteral("C-")))
            lessons << item->text(0);
    }
    QCOMPARE(lessons, (QStringList{"识字1", "语文园地", "第5课 小猴子下山摘了桃子又摘了西瓜最后什么也没有拿到"}));
    // The column is as wide as its widest node, so no text is cut off.
    QCoreApplication::processEvents();
    const QFontMetrics metrics(window->TVWContent->font());
    for (QTreeWidgetItem *item : allItems(window->TVWContent)) {
        const QRect place = window->TVWContent->visualItemRect(item);
        QVERIFY2(place.width() > metrics.horizontalAdvance(item->text(0)), qPrintable(item->text(0)));
    }
    QCOMPARE(window->TVWContent->textElideMode(), Qt::ElideNone);

    QTest::keyClick(window->TVWContent, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QCOMPARE(m_state->TreeOpen, 0);
}

void TestTreeWindow::aTitleWiderThanTheScreenKeepsTheWindowOnIt()
{
    loadStudyWindow(test::record(1, 1, 1, "5", 2), QStringLiteral("1 1 1 5 %1\n").arg(QString(200, u'长')));
    frmTreeContent *window = chooseLessons();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect screen = m_main->widget()->screen()->availableGeometry();
    QVERIFY2(screen.contains(window->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3 wide").arg(window->frameGeometry().x()).arg(window->frameGeometry().y()).arg(window->frameGeometry().width())));
}

void TestTreeWindow::choosingAgainWhileOpenDoesNothing()
{
    loadStudyWindow(fixtureRecords());
    frmTreeContent *window = chooseLessons();
    test::control<QLabel>(*m_main, "StatusPanel2")->setText("other");
    QCOMPARE(chooseLessons(), window);
    QCOMPARE(test::control<QLabel>(*m_main, "StatusPanel2")->text(), QStringLiteral("other"));
    QCOMPARE(m_state->TreeOpen, -1);
}

void TestTreeWindow::reopening_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("sameTree");
    QTest::newRow("关  闭 hides") << "cmdClose" << true;
    QTest::newRow("the close box discards") << "close box" << false;
    QTest::newRow("the library editor discards") << "editor" << false;
}

void TestTreeWindow::reopening()
{
    QFETCH(QString, how);
    QFETCH(bool, sameTree);
    loadStudyWindow(fixtureRecords());
    QPointer<frmTreeContent> window = chooseLessons();
    toggle("C-4-1-1-2");
    // A record added now shows only in a tree built anew.
    m_state->LibraryDb->execute(
        "INSERT INTO word (年级, 学期, 单元, 课, 表12, Type) VALUES (9, 1, 1, '1', 2, 0)");

    if (how == "cmdClose")
        QTest::mouseClick(window->cmdClose, Qt::LeftButton);
    else if (how == "close box")
        window->close();
    else
        test::control<TreeFeature>(*m_main, "TreeFeature")->discard();
    QCOMPARE(m_state->TreeOpen, 0);
    QVERIFY(!window || !window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(bool(window), sameTree);

    test::control<QLabel>(*m_main, "StatusPanel2")->clear();
    frmTreeContent *again = chooseLessons();
    QVERIFY(again && again->isVisible());
    QCOMPARE(m_state->TreeOpen, -1);
    QCOMPARE(test::control<QLabel>(*m_main, "StatusPanel2")->text(), QString());
    QCOMPARE(again == window, sameTree);
    QCOMPARE(again->node("L-9") == nullptr, sameTree);
    QCOMPARE(again->node("C-4-1-1-2")->checkState(0), sameTree ? Qt::Checked : Qt::Unchecked);
    QCOMPARE(isMarked(again->node("U-4-1-1")), sameTree);
}

void TestTreeWindow::failedBuildIsLoggedAndShowsNodesSoFar()
{
    // A term of 3 cannot come in through a table: it is written into the
    // library the window has open.
    loadStudyWindow(test::record(3, 1, 2, "5", 1) + test::record(4, 2, 1, "<term 3>", 2) + test::record(5, 1, 1, "1", 2));
    test::openLibrary(m_study->folder->path())
        ->execute(QStringLiteral("UPDATE word SET 学期 = 3, 课 = '1' WHERE 课 = '<term 3>'"));
    // The status text stands while the tree is built, so the error box, shown
    // during the build, finds it.
    QList<MessageBoxRequest> boxes;
    QString panelDuringBuild;
    const MessageBoxHandler recorder = setMessageBoxHandler([&](const MessageBoxRequest &request) {
        panelDuringBuild = test::control<QLabel>(*m_main, "StatusPanel2")->text();
        boxes << request;
        return MsgResult::Ok;
    });
    frmTreeContent *window = chooseLessons();
    setMessageBoxHandler(recorder);

    QCOMPARE(boxes.size(), 1);
    const MessageBoxRequest &box = boxes.first();
    QVERIFY(box.title.startsWith(QStringLiteral("错误！ 软件版本：")));
    QVERIFY2(box.text.contains(QStringLiteral("错误模块：frmTreeContent")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("错误过程或函数：Form_Load")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("错误号：35601")), qPrintable(box.text));
    QCOMPARE(panelDuringBuild, Building);
    QCOMPARE(test::control<QLabel>(*m_main, "StatusPanel2")->text(), QString());
    QCOMPARE(test::loggedErrors(m_study->folder->path()), QStringList{"frmTreeContent/Form_Load/35601"});

    QVERIFY(window->isVisible());
    QCOMPARE(allItems(window->TVWContent).size(), 10);
    QVERIFY(window->node("T-2-4"));
    QVERIFY(!window->node("L-5"));
    QVERIFY(!window->TVWContent->topLevelItem(0)->isExpanded());
}

void TestTreeWindow::emptyLibraryGivesExpandedRoot()
{
    loadStudyWindow(QString());
    frmTreeContent *window = chooseLessons();
    QCOMPARE(m_study->boxes.boxes().size(), 0);
    QCOMPARE(allItems(window->TVWContent).size(), 1);
    QVERIFY(window->TVWContent->topLevelItem(0)->isExpanded());
}

void TestTreeWindow::layoutFollowsTheWindowSize()
{
    loadStudyWindow(test::record(3, 1, 2, "5", 1));
    frmTreeContent *window = chooseLessons();
    auto twips = [](const QRect &r) {
        return QList<int>{Twips::fromPixels(r.x()), Twips::fromPixels(r.y()), Twips::fromPixels(r.width()),
                          Twips::fromPixels(r.height())};
    };
    // The window as designed (client 6975 high, at least 2880 wide: as wide
    // as its nodes need), the tree and the button at the designed margins.
    QCOMPARE(window->height(), Twips::toPixels(6975));
    QVERIFY(window->width() >= Twips::toPixels(2880));
    const QRect tree = window->TVWContent->geometry();
    QCOMPARE(tree.topLeft(), Twips::rect(120, 120, 0, 0).topLeft());
    QCOMPARE(tree.height(), Twips::toPixels(6255));
    QCOMPARE(window->width() - tree.right() - 1, Twips::toPixels(2880 - 120 - 2655));
    const QRect close = window->cmdClose->geometry();
    QCOMPARE(close.y(), Twips::toPixels(6480));
    QCOMPARE(close.size(), Twips::rect(0, 0, 975, 375).size());
    QCOMPARE(window->width() - close.right() - 1, Twips::toPixels(2880 - 1680 - 975));

    window->resize(Twips::toPixels(4500), Twips::toPixels(9000));
    QCOMPARE(twips(window->TVWContent->geometry()), (QList<int>{120, 120, 4275, 8280}));
    QCOMPARE(twips(window->cmdClose->geometry()), (QList<int>{3300, 8505, 975, 375}));

    // Lower than the tree's margins: the tree keeps its last height while the
    // button still moves (above the window's top).
    window->resize(Twips::toPixels(4500), Twips::toPixels(300));
    QCOMPARE(twips(window->TVWContent->geometry()), (QList<int>{120, 120, 4275, 8280}));
    QCOMPARE(twips(window->cmdClose->geometry()), (QList<int>{3300, -195, 975, 375}));
    QCOMPARE(m_study->boxes.boxes().size(), 0);
}

// ---- Checking nodes ---------------------------------------------------------

void TestTreeWindow::checkingSetsFilters_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("log");  // selections made, in order when exact
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QStringList>("after");  // grade, term, unit, lesson, 表1, 表2; "*" any

    // The study window starts at grade 3, 上学期, unit 2, lesson 5, table 1 only.
    QTest::newRow("table node of the lesson shown")
        << "B-3-1-2-5-2" << QStringList{"chkTable1=0", "ChkTable2=1"} << true
        << QStringList{"3", "上学期", "2", "5", "0", "1"};
    QTest::newRow("lesson node") << "C-3-1-2-6" << QStringList{"cmbChapter=6"} << true
                                 << QStringList{"3", "上学期", "2", "6", "1", "0"};
    QTest::newRow("term node of the grade shown")
        << "T-2-3" << QStringList{"cmbLevel=3", "CmbTerm=下学期"} << false
        << QStringList{"3", "下学期", "全部", "*", "1", "0"};
    QTest::newRow("first-term node of the term shown")
        << "T-1-3" << QStringList{"cmbLevel=3", "cmbUnit=全部"} << false
        << QStringList{"3", "上学期", "全部", "*", "1", "0"};
    QTest::newRow("grade node of the grade shown") << "L-3" << QStringList{} << true
                                                   << QStringList{"3", "上学期", "2", "5", "1", "0"};
    QTest::newRow("root") << "R" << QStringList{} << true << QStringList{"3", "上学期", "2", "5", "1", "0"};
    QTest::newRow("unit node of the other term") << "U-3-2-1" << QStringList{"CmbTerm=下学期"} << false
                                                 << QStringList{"3", "下学期", "1", "*", "1", "0"};
    QTest::newRow("table node in another grade")
        << "B-4-1-1-2-1" << QStringList{"cmbLevel=4"} << false << QStringList{"4", "上学期", "1", "2", "1", "0"};
}

void TestTreeWindow::checkingSetsFilters()
{
    QFETCH(QString, key);
    QFETCH(QStringList, log);
    QFETCH(bool, exact);
    QFETCH(QStringList, after);
    loadStudyWindow(fixtureRecords());
    chooseLessons();
    showStartFilters();
    logEvents();

    toggle(key);
    QStringList selections = m_log;
    selections.removeIf([](const QString &entry) { return entry == "stop" || entry.startsWith("speak"); });
    if (exact) {
        QCOMPARE(selections, log);
    } else {
        for (const QString &entry : log)
            QVERIFY2(selections.contains(entry), qPrintable(selections.join(", ")));
    }
    const QStringList shown = filters();
    for (int i = 0; i < after.size(); ++i) {
        if (after[i] != "*")
            QCOMPARE(shown[i], after[i]);
    }
    QCOMPARE(m_study->boxes.boxes().size(), 0);
}

void TestTreeWindow::marksFollowTheCheckedNode()
{
    loadStudyWindow(fixtureRecords());
    frmTreeContent *window = chooseLessons();
    const QStringList firstPath{"R", "L-3", "T-1-3", "U-3-1-2", "C-3-1-2-5"};
    const QStringList secondPath{"R", "L-4", "T-1-4", "U-4-1-1"};
    // The marked nodes; any other node but the one toggled last must be clear.
    QString toggled;
    auto markedKeys = [&] {
        QStringList keys;
        for (QTreeWidgetItem *item : allItems(window->TVWContent)) {
            if (window->nodeKey(item) == toggled)
                continue;
            if (isMarked(item))
                keys << window->nodeKey(item);
            else if (!isCleared(item))
                keys << QStringLiteral("odd ") + window->nodeKey(item);
        }
        return keys;
    };

    toggled = "B-3-1-2-5-1";
    toggle(toggled);
    QCOMPARE(markedKeys(), firstPath);
    QTreeWidgetItem *end = window->node("B-3-1-2-5-1");
    QCOMPARE(end->checkState(0), Qt::Checked);
    QCOMPARE(end->background(0).style(), Qt::NoBrush);  // the checked node keeps its colour
    QVERIFY(isCleared(window->node("T-2-3")));

    // Another grade's lesson: the old path turns white and unchecked.
    toggled = "C-4-1-1-2";
    toggle(toggled);
    QCOMPARE(markedKeys(), secondPath);
    QVERIFY(isCleared(end));
    for (const QString &key : firstPath.mid(1))
        QVERIFY(isCleared(window->node(key)));
    QCOMPARE(window->node("C-4-1-1-2")->checkState(0), Qt::Checked);

    // Unchecking the end node leaves it unchecked and white, keeps the path
    // and applies its filters again.
    test::control<DropList>(*m_main, "cmbChapter")->setText("1");
    toggle("C-4-1-1-2");
    QCOMPARE(markedKeys(), secondPath);
    QVERIFY(isCleared(window->node("C-4-1-1-2")));
    QCOMPARE(test::control<DropList>(*m_main, "cmbChapter")->text(), QStringLiteral("2"));

    // The root (marked, so the click unchecks it) unmarks everything else.
    toggled = "R";
    toggle(toggled);
    QCOMPARE(markedKeys(), QStringList());
    QCOMPARE(window->node("R")->checkState(0), Qt::Unchecked);
}

void TestTreeWindow::speechStopsAndOneReadingFollows_data()
{
    QTest::addColumn<int>("soundOn");
    QTest::addColumn<int>("isSpeaking");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("read");  // the character read at the end, empty for none

    // From table 1 of lesson 5 (天) to table 2 of lesson 2 of grade 4 (它): the
    // study window shows several cards on the way.
    QTest::newRow("reading on, speaking, filters change") << 1 << -1 << "B-4-1-1-2-2" << "它";
    QTest::newRow("reading on, speaking, nothing changes") << 1 << -1 << "L-3" << "天";
    QTest::newRow("reading on, silent, nothing changes") << 1 << 0 << "L-3" << "天";
    QTest::newRow("reading off, speaking, filters change") << 0 << -1 << "B-4-1-1-2-2" << "";
    QTest::newRow("reading off, silent, nothing changes") << 0 << 0 << "L-3" << "";
}

void TestTreeWindow::speechStopsAndOneReadingFollows()
{
    QFETCH(int, soundOn);
    QFETCH(int, isSpeaking);
    QFETCH(QString, key);
    QFETCH(QString, read);
    loadStudyWindow(fixtureRecords());
    chooseLessons();
    showStartFilters();
    logEvents();
    m_state->SoundOn = std::int16_t(soundOn);
    m_state->IsSpeaking = std::int16_t(isSpeaking);

    toggle(key);
    const QString log = m_log.join(", ");
    QVERIFY2(!m_log.contains("sound on"), qPrintable(log));  // no card is read on the way
    QCOMPARE(m_state->SoundOn, soundOn);
    QCOMPARE(m_log.filter("speak").size(), read.isEmpty() ? 0 : 1);
    if (!read.isEmpty())
        QCOMPARE(m_log.last(), QStringLiteral("speak ") + read);
    if (isSpeaking)
        QCOMPARE(m_log.value(0), QStringLiteral("stop"));  // before any filter changes
    if (key == "L-3")
        QCOMPARE(m_log.contains("stop"), bool(isSpeaking));
}

void TestTreeWindow::failingStepIsSkipped()
{
    // The node's lesson "7" is not an entry of the study window's list, which
    // holds " 7 ": that step is skipped and the boxes are still set.
    loadStudyWindow(fixtureRecords());
    chooseLessons();
    showStartFilters();
    test::control<CheckBox>(*m_main, "ChkTable2")->setValue(1);
    m_state->SoundOn = 1;
    logEvents();
    toggle("B-5-1-1-7-1");
    QCOMPARE(test::control<DropList>(*m_main, "cmbLevel")->text(), QStringLiteral("5"));
    QCOMPARE(test::control<CheckBox>(*m_main, "chkTable1")->value(), 1);
    QCOMPARE(test::control<CheckBox>(*m_main, "ChkTable2")->value(), 0);
    QCOMPARE(m_state->SoundOn, 1);
    QCOMPARE(m_log.last(), QStringLiteral("speak ") + test::control<QPlainTextEdit>(*m_main, "MainTxtBox")->toPlainText().left(1));
    QCOMPARE(m_study->boxes.boxes().size(), 0);
}

void TestTreeWindow::lessonHoldingTheSeparator()
{
    // Lesson "5-1": the node's own values choose the lesson and the table, not
    // the pieces of its key cut at every "-".
    loadStudyWindow(fixtureRecords());
    chooseLessons();
    showStartFilters();
    toggle("B-6-1-1-5-1-2");
    QCOMPARE(filters(), (QStringList{"6", "上学期", "1", "5-1", "0", "1"}));
}

QTEST_MAIN(TestTreeWindow)
#include "test_tree_window.moc"
