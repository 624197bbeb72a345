// The first start on the default library: the saved selection of a new
// installation (grade 1, 上学期, unit 1, lesson "1", 表2) meets unit 1 of
// grade 1, whose lessons are 识字1 to 识字5 and 语文园地, so the lesson list
// falls back to "全部" and the window opens on the unit's 表2 characters.

#include "library/Database.h"
#include "study/StudyFixture.h"

#include <QFile>
#include <QTest>

using namespace zilumo;

class TestDefaultLibraryStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartOpensTheFirstUnit()
    {
        QFile source(QStringLiteral(ZILUMO_LIBRARY_SOURCE));
        QVERIFY(source.open(QIODevice::ReadOnly));
        test::StudyWindow study(QString::fromUtf8(source.readAll()));
        QCOMPARE(study.loadFailures, QStringList());
        StudyShell &w = *study.window;
        QCOMPARE(test::control<DropList>(w, "cmbLevel")->currentText(), QStringLiteral("1"));
        QCOMPARE(test::control<DropList>(w, "CmbTerm")->currentText(), QStringLiteral("上学期"));
        QCOMPARE(test::control<DropList>(w, "cmbUnit")->currentText(), QStringLiteral("1"));
        QCOMPARE(test::StudyWindow::entries(*test::control<DropList>(w, "cmbChapter")),
                 QStringList({QStringLiteral("全部"), QStringLiteral("识字1"), QStringLiteral("识字2"),
                              QStringLiteral("识字3"), QStringLiteral("识字4"), QStringLiteral("识字5"),
                              QStringLiteral("语文园地")}));
        QCOMPARE(test::control<DropList>(w, "cmbChapter")->currentText(), QStringLiteral("全部"));
        QCOMPARE(study.character(), QStringLiteral("一"));
        QCOMPARE(study.state.card.CurPinyin, QStringLiteral("yī"));
        QVERIFY(!study.state.card.CurSentence.isEmpty());
        QVERIFY(test::control<QLabel>(w, "lblWordCount")->text().startsWith(QStringLiteral(" 1/")));
        study.state.CardRecordset->moveLast();
        QCOMPARE(study.state.CardRecordset->recordCount(), 17);  // 一二三上 口目耳手 日田禾火 虫云山 八十
    }
};

QTEST_MAIN(TestDefaultLibraryStart)
#include "test_default_library_start.moc"
