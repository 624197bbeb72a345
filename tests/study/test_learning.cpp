// The learning record and the dictation without a window: the spaced
// schedule, the dictation's marks, prompts and summary, the daily review, and
// the record surviving a restart and a killed program.

#include "app/MdlVar.h"
#include "library/Database.h"
#include "library/LibraryKeys.h"
#include "library/MdlDba.h"
#include "study/DictationGridMarks.h"
#include "study/DictationRun.h"
#include "study/LearningProgress.h"
#include "study/LearningRecord.h"
#include "study/StudySession.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QTest>

#include <algorithm>

using namespace zilumo;

namespace {
// Grade 1 上学期 unit 6: lesson 8 长 (marked 难字), 大, 小; lesson 9 天.
const QString Fixture = QStringLiteral(
    "1\t1\t6\t8\t2\t长\tzhǎng\t长短，长大，成长\t\t\t1\t1\n"
    "1\t1\t6\t8\t2\t大\tdà\t大小\t\t\t1\t0\n"
    "1\t1\t6\t8\t2\t小\txiǎo\t\t\t\t1\t0\n"
    "1\t1\t6\t9\t2\t天\ttiān\t天上\t\t\t1\t0\n");

// A fixed first day, so due dates can be compared as offsets from it.
const QDate Day1(2026, 12, 1);

// Members are built in the order declared, so state exists before the session that is built on it.
struct Session {
    test::ProgramFolder folder;
    MdlVar state;
    StudySession session{state};
    // With build false no library is made, and open() is still called on the folder.
    explicit Session(bool build = true)
    {
        if (build && !test::makeLibrary(folder.path(), Fixture))
            qFatal("fixture library");
        open();
    }
    void open()
    {
        session.openLibrary(folder.file(LibraryFileName), folder.file(KeyFileName));
        // Grade 1, term 1, unit 6, every lesson, both tables: all four fixture cards.
        session.choice().place = {1, 1, 6, LessonPlace::EveryLesson, 3};
        session.setToday(Day1);
        if (!session.openSelection())
            qFatal("fixture selection");
    }
    // Reopens the library as a new start of the program would.
    void restart()
    {
        state.CardRecordset.reset();
        state.LibraryDb.reset();
        open();
    }
    QList<DictationItem> items(DictationRun::Source source = DictationRun::Source::Selection)
    {
        return DictationRun::collect(session, source);
    }
    // One dictation of the named characters on day, marked by the answers.
    void dictate(const QDate &day, const QString &characters, const QString &answers)
    {
        session.setToday(day);
        QList<DictationItem> chosen;
        for (const DictationItem &item : items()) {
            if (characters.contains(item.character))
                chosen << item;
        }
        DictationRun run(session, chosen, DictationRun::Order::InOrder);
        for (const QChar answer : answers) {
            run.reveal();
            run.mark(answer == u'对');
        }
    }
    // Reads the 难字 column of the card's word row by its id. A character that is not in the
    // selection ends the test.
    bool difficultInLibrary(const QString &character)
    {
        for (const DictationItem &item : items()) {
            if (item.character == character) {
                auto rows = state.LibraryDb->openForwardOnly(
                    SelectQuery(QStringLiteral("select 难字 from word where ID = ?"), {item.id}));
                return rows->fieldInt16(0) != 0;
            }
        }
        qFatal("no such character");
    }
    // Gives the characters due on day in review order, or an empty string when openReview has
    // nothing to open. The review is cleared afterwards so that the session returns to the
    // selection.
    QString dueCharacters(const QDate &day)
    {
        session.setToday(day);
        QString due;
        if (!session.openReview())
            return due;
        session.move(MoveFirstRecord);
        for (int i = 0; i < session.count(); ++i, session.move(MoveNextRecord))
            due += session.card().CurCharacter;
        session.clearReview();
        return due;
    }
};
}  // namespace

class TestLearning : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scheduleSteps_data()
    {
        // Each character of answers is one day from Day1: 对 right, 错 wrong, '-' no review that
        // day.
        QTest::addColumn<QString>("answers");  // one answer a day from Day1, '-' no review
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("dueInDays");    // after the last review
        QTest::addColumn<int>("rightDays");
        QTest::newRow("wrong today, due tomorrow") << "错" << 0 << 1 << 0;
        QTest::newRow("right once") << "对" << 0 << 1 << 1;
        QTest::newRow("right three days") << "对对对" << 2 << 4 << 3;
        QTest::newRow("wrong sends back") << "对对对错" << 0 << 1 << 0;
        QTest::newRow("gaps count as days") << "对--对-对" << 2 << 4 << 3;
        QTest::newRow("last box stays") << "对对对对对对对对" << 5 << 30 << 8;
    }
    // Only reviewed days advance the state, and due is counted from the last of them. For example,
    // "对--对-对" reviews on days 0, 3 and 5 and ends like three days in a row: box 2, due day 9.
    void scheduleSteps()
    {
        QFETCH(QString, answers);
        QFETCH(int, box);
        QFETCH(int, dueInDays);
        QFETCH(int, rightDays);
        ReviewState state;
        QDate last;
        for (int day = 0; day < answers.size(); ++day) {
            if (answers[day] == u'-')
                continue;
            last = Day1.addDays(day);
            state = LearningRecord::advance(state, answers[day] == u'对', last);
        }
        QCOMPARE(state.box, box);
        QCOMPARE(state.due, last.addDays(dueInDays));
        QCOMPARE(state.rightDays, rightDays);
    }

    // A second right answer on the same day leaves the box and the right-day count as they were. A
    // wrong answer and then a right one on one day leaves rightDays at 0, with the card due the
    // next day.
    void sameDayAnswersMoveOnce()
    {
        ReviewState state = LearningRecord::advance({}, true, Day1);
        state = LearningRecord::advance(state, true, Day1);
        QCOMPARE(state.box, 0);
        QCOMPARE(state.rightDays, 1);
        state = LearningRecord::advance(state, false, Day1.addDays(1));
        state = LearningRecord::advance(state, true, Day1.addDays(1));  // told the answer, then right
        QCOMPARE(state.rightDays, 0);
        QCOMPARE(state.due, Day1.addDays(2));
    }

    // The prompt is the character, then the first phrase holding it, split at "，" or "、", followed
    // by 的 and the character again. With no phrase holding it, the prompt is the character alone.
    void promptsFromPhrases_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("phrases");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("first phrase holding it") << "长" << "长大，生长" << "长，长大的长";
        QTest::newRow("skips others") << "长" << "大人、成长" << "长，成长的长";
        QTest::newRow("no phrases") << "小" << "" << "小";
        QTest::newRow("none holds it") << "小" << "大人" << "小";
    }
    void promptsFromPhrases()
    {
        QFETCH(QString, character);
        QFETCH(QString, phrases);
        QFETCH(QString, prompt);
        QCOMPARE(DictationRun::prompt(character, phrases), prompt);
    }

    void dictationMarksAndSummary()
    {
        Session f;  // a library made without the learning table opens and gains it
        QCOMPARE(f.session.learning().markCount(), 0);
        DictationRun run(f.session, f.items(), DictationRun::Order::InOrder);
        QCOMPARE(run.count(), 4);
        // The first phrase of 长 is 长短, so the prompt takes it.
        QCOMPARE(run.currentPrompt(), QStringLiteral("长，长短的长"));
        QVERIFY(!run.revealed());
        run.reveal();
        QVERIFY(run.revealed());
        run.mark(false);  // 长
        QVERIFY(!run.revealed());
        QCOMPARE(run.currentPrompt(), QStringLiteral("大，大小的大"));
        run.mark(true);   // 大
        run.mark(false);  // 小
        run.end();        // 天 never asked
        QVERIFY(run.finished());
        // The score counts right answers over marked cards: three were marked, and 天 was never
        // asked.
        QCOMPARE(run.scoreText(), QStringLiteral("1 / 3 对"));
        QCOMPARE(run.misses().size(), 2);
        QCOMPARE(run.misses()[1].character, QStringLiteral("小"));
        QCOMPARE(f.session.learning().markCount(), 3);

        run.markMissesDifficult();  // 长 already was; 小 becomes one
        QVERIFY(f.difficultInLibrary(QStringLiteral("小")));
        QVERIFY(!f.difficultInLibrary(QStringLiteral("大")));
        // Making a miss difficult stores one more mark, so the count goes from 3 to 4.
        QCOMPARE(f.session.learning().markCount(), 4);

        // After a restart: the marks, the schedule and the 难字 list.
        f.restart();
        QCOMPARE(f.session.learning().markCount(), 4);
        QCOMPARE(f.dueCharacters(Day1), QString());
        // All three marked cards are due the day after Day1 and none on Day1 itself, which matches
        // box 0 in scheduleSteps.
        QCOMPARE(f.dueCharacters(Day1.addDays(1)), QStringLiteral("长大小"));
        QString difficult;
        for (const DictationItem &item : f.items(DictationRun::Source::DifficultOnly))
            difficult += item.character;
        QCOMPARE(difficult, QStringLiteral("长小"));
    }

    // Marks kept in the run (the program marked what the child wrote): none
    // stored until storeMarks, any of them changed before, none after.
    void keptMarksChangeUntilStored()
    {
        Session f;
        DictationRun run(f.session, f.items(), DictationRun::Order::InOrder);
        run.setKeepMarks(true);
        run.mark(false);  // 长
        run.mark(true);   // 大
        run.mark(true);   // 小
        // A card not yet asked has no mark and refuses a change. A mark can be changed only while
        // the run keeps its marks and has not stored them.
        QVERIFY(!run.markAt(3));
        QVERIFY(!run.changeMark(3, true));  // 天 not asked yet
        QCOMPARE(f.session.learning().markCount(), 0);
        QVERIFY(run.changeMark(0, true));
        QVERIFY(run.changeMark(2, false));
        QCOMPARE(run.markAt(0), std::optional<bool>(true));
        QCOMPARE(run.scoreText(), QStringLiteral("2 / 3 对"));
        QCOMPARE(run.misses().size(), 1);
        QCOMPARE(run.misses()[0].character, QStringLiteral("小"));
        run.end();
        run.storeMarks();
        QCOMPARE(f.session.learning().markCount(), 3);
        QVERIFY(!run.changeMark(0, false));
        QCOMPARE(run.scoreText(), QStringLiteral("2 / 3 对"));
        // Stored as finally given: 长 right, 小 wrong.
        const QList<DictationItem> items = f.items();
        QCOMPARE(f.session.learning().state(items[0].id).rightDays, 1);
        QCOMPARE(f.session.learning().state(items[2].id).rightDays, 0);
        QVERIFY(f.session.learning().state(items[2].id).seen());
    }

    // A run written on the grid: the judge marks what the child wrote, the
    // parent marks a card without stroke data after 显示, and the rows keep
    // the verdicts and the strokes that went wrong until the marks are stored.
    void gridMarksKeepVerdictsUntilStored()
    {
        Session f;
        DictationRun run(f.session, f.items(), DictationRun::Order::InOrder);
        DictationGridMarks marks(run);
        QCOMPARE(marks.markedByParent(true), -1);  // 长 not shown yet
        QCOMPARE(marks.written(true, {}), -1);     // 长 not on the grid
        marks.setCardOnGrid(true);
        QCOMPARE(marks.written(false, {0, 2}), 0);  // 长
        QCOMPARE(marks.written(true, {}), 1);       // 大
        marks.setCardOnGrid(false);
        run.reveal();
        QCOMPARE(marks.markedByParent(false), 2);   // 小
        QCOMPARE(marks.rows(), 3);
        QCOMPARE(marks.text(0), QStringLiteral("长 zhǎng：错（第 1、3 笔写错过）"));
        QCOMPARE(marks.text(1), QStringLiteral("大 dà：对"));
        QCOMPARE(marks.text(2), QStringLiteral("小 xiǎo：错"));
        QCOMPARE(f.session.learning().markCount(), 0);

        // A parent's tick changes a row's verdict, not its strokes.
        QVERIFY(marks.change(0, true));
        QVERIFY(marks.right(0));
        QCOMPARE(marks.text(0), QStringLiteral("长 zhǎng：对（第 1、3 笔写错过）"));
        QVERIFY(!marks.change(3, true));  // 天 not marked yet
        QCOMPARE(run.scoreText(), QStringLiteral("2 / 3 对"));

        run.end();
        run.storeMarks();
        QCOMPARE(f.session.learning().markCount(), 3);
        QVERIFY(!marks.change(2, true));
        QVERIFY(!marks.right(2));
    }

    // The injected shuffle reverses the cards, so the order asked is fixed and every card comes
    // exactly once.
    void shuffledRunAsksEveryCardOnce()
    {
        Session f;
        DictationRun run(f.session, f.items(), DictationRun::Order::Shuffled,
                         [](QList<DictationItem> &items) { std::reverse(items.begin(), items.end()); });
        QString asked;
        while (!run.finished()) {
            asked += run.current().character;
            run.mark(true);
        }
        QCOMPARE(asked, QStringLiteral("天小大长"));
        QCOMPARE(run.scoreText(), QStringLiteral("4 / 4 对"));
    }

    void rightOnThreeDaysLeavesDifficult_data()
    {
        QTest::addColumn<bool>("option");
        QTest::newRow("option on") << true;
        QTest::newRow("option off") << false;
    }
    // ask returns -1 unless the difficult-only list is exactly 长. Two answers on Day1 count as one
    // right day, and Day1 plus 1 is the second. Day1 plus 3 is the third right day, and only with
    // the option on does it take 长 off the 难字 list.
    void rightOnThreeDaysLeavesDifficult()
    {
        QFETCH(bool, option);
        Session f;
        const auto ask = [&](const QDate &day, bool right) -> qsizetype {
            f.session.setToday(day);
            DictationRun run(f.session, f.items(DictationRun::Source::DifficultOnly), DictationRun::Order::InOrder);
            run.setLeaveDifficult(option);
            if (run.count() != 1 || run.current().character != QStringLiteral("长"))
                return -1;
            run.mark(right);
            return run.leftDifficult().size();
        };
        QCOMPARE(ask(Day1, true), 0);
        QCOMPARE(ask(Day1, true), 0);  // the same day again
        QCOMPARE(ask(Day1.addDays(1), true), 0);
        QVERIFY(f.difficultInLibrary(QStringLiteral("长")));
        QCOMPARE(ask(Day1.addDays(3), true), option ? 1 : 0);
        QCOMPARE(f.difficultInLibrary(QStringLiteral("长")), !option);
    }

    // The wrong answer on day 2 puts 长 back in the first box. Right on day 3 moves it one step,
    // due 2 days later: due on day 5, not day 4.
    void wrongAfterTwoDaysStartsTheCountAgain()
    {
        Session f;
        f.dictate(Day1, QStringLiteral("长"), QStringLiteral("对"));
        f.dictate(Day1.addDays(1), QStringLiteral("长"), QStringLiteral("对"));
        f.dictate(Day1.addDays(2), QStringLiteral("长"), QStringLiteral("错"));
        f.dictate(Day1.addDays(3), QStringLiteral("长"), QStringLiteral("对"));
        QVERIFY(f.difficultInLibrary(QStringLiteral("长")));
        // Back in the first box on day 2, one step up (2 days) on day 3.
        QCOMPARE(f.dueCharacters(Day1.addDays(4)), QString());
        QCOMPARE(f.dueCharacters(Day1.addDays(5)), QStringLiteral("长"));
    }

    // Each row gives mastered/learning/not seen. 长 is right on four days and mastered; 大 was wrong
    // and is learning; 小 and 天 are unseen. That gives 1/1/2 for the term, 1/1/1 for lesson 8 and
    // 0/0/1 for lesson 9.
    void progressPerTermAndLesson()
    {
        Session f;
        f.dictate(Day1, QStringLiteral("长大"), QStringLiteral("对错"));
        for (int day = 1; day <= 3; ++day)
            f.dictate(Day1.addDays(day), QStringLiteral("长"), QStringLiteral("对"));
        const QList<ProgressRow> rows = learningProgress(*f.state.LibraryDb, f.session.learning().states());
        QStringList seen;
        for (const ProgressRow &row : rows)
            seen << QStringLiteral("%1 %2/%3/%4").arg(row.title()).arg(row.mastered).arg(row.learning).arg(row.notSeen);
        QCOMPARE(seen, (QStringList{QStringLiteral("一年级上学期 1/1/2"), QStringLiteral("第6单元 第8课 1/1/1"),
                                    QStringLiteral("第6单元 第9课 0/0/1")}));
    }

    // Marks of a character written on the grid count in the schedule, the
    // progress and the daily review as a dictation's marks do, and mix with
    // them.
    void writtenMarksCountAsDictation()
    {
        Session f;
        f.dictate(Day1, QStringLiteral("长"), QStringLiteral("对"));
        const QList<DictationItem> items = f.items();
        const auto id = [&](const QString &character) {
            return std::find_if(items.begin(), items.end(), [&](const DictationItem &i) {
                       return i.character == character;
                   })->id;
        };
        LearningRecord &record = f.session.learning();
        for (int day = 1; day <= 3; ++day)
            record.mark(id(QStringLiteral("长")), QStringLiteral("长"), LearningMark::WrittenRight, Day1.addDays(day));
        record.mark(id(QStringLiteral("大")), QStringLiteral("大"), LearningMark::WrittenRight, Day1);
        record.mark(id(QStringLiteral("大")), QStringLiteral("大"), LearningMark::WrittenWrong, Day1.addDays(1));
        QCOMPARE(record.state(id(QStringLiteral("长"))).box, ReviewState::MasteredBox);
        QCOMPARE(record.state(id(QStringLiteral("大"))).box, 0);
        QCOMPARE(f.dueCharacters(Day1.addDays(2)), QStringLiteral("大"));
        const QList<ProgressRow> rows = learningProgress(*f.state.LibraryDb, record.states());
        QStringList seen;
        for (const ProgressRow &row : rows)
            seen << QStringLiteral("%1 %2/%3/%4").arg(row.title()).arg(row.mastered).arg(row.learning).arg(row.notSeen);
        QCOMPARE(seen, (QStringList{QStringLiteral("一年级上学期 1/1/2"), QStringLiteral("第6单元 第8课 1/1/1"),
                                    QStringLiteral("第6单元 第9课 0/0/1")}));
    }

    // The parent closes the library so that each child writer opens it alone. The five rounds want
    // 3, 10, 17, 24 and 31 marks before the kill.
    void killBetweenMarksLosesNoMark()
    {
        Session f;
        f.state.CardRecordset.reset();
        f.state.LibraryDb.reset();
        int before = 0;
        for (int round = 0; round < 5; ++round) {
            QProcess writer;
            writer.start(QStringLiteral(ZILUMO_LEARNING_WRITER), {f.folder.path()});
            QVERIFY(writer.waitForStarted());
            QByteArray out;
            // Let the writer give a few marks, then kill it between two.
            const int wanted = 3 + round * 7;
            // One line more than wanted, because the writer prints "ready" before its first mark.
            while (out.count('\n') < wanted + 1) {
                QVERIFY2(writer.waitForReadyRead(60000), qPrintable(writer.readAllStandardError()));
                out += writer.readAllStandardOutput();
            }
            writer.kill();
            QVERIFY(writer.waitForFinished(60000));
            out += writer.readAllStandardOutput();
            const QList<QByteArray> lines = out.split('\n');
            qsizetype reported = 0;
            // The last piece after the final newline is left out, since it may be a half-written
            // line. Every line other than "ready" is one reported mark.
            for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
                if (lines[i] != "ready")
                    ++reported;
            }
            f.open();
            // SQLite's integrity_check gives the single row "ok" for a sound database after the
            // kill.
            auto check = f.state.LibraryDb->openForwardOnly(QStringLiteral("PRAGMA integrity_check"));
            QCOMPARE(check->fieldText(0), QStringLiteral("ok"));
            const int stored = f.session.learning().markCount();
            // Every reported mark is stored; at most one more was written
            // before its report.
            QVERIFY2(stored - before >= reported && stored - before <= reported + 1,
                     qPrintable(QStringLiteral("round %1: %2 reported, %3 stored").arg(round).arg(reported).arg(stored - before)));
            // The library keeps its marks across rounds, so each round compares only the marks it
            // added.
            before = stored;
            f.state.CardRecordset.reset();
            f.state.LibraryDb.reset();
        }
    }
};

// The tests use no widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestLearning)
#include "test_learning.moc"
