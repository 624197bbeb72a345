// The study session without a window: the filter lists, the selection and its
// fallbacks, the moves with wrapping, the random order, the 难字 marks and the
// open library's reviewed readings.

#include "app/MdlVar.h"
#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/LibraryKeys.h"
#include "library/MdlDba.h"
#include "library/Readings.h"
#include "library/Scramble.h"
#include "reading/TextReader.h"
#include "study/PendingMarks.h"
#include "study/StudySession.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace zilumo;

namespace {
// Grade 1 上学期 unit 1 lesson 1 (表2 一二三, 表1 上下), unit 1 lesson 2 (表2 口),
// unit 2 lesson 识字1 (表2 日月); grade 2 下学期 unit 3 lesson 5 (表2 山).
const QString Fixture = QStringLiteral(
    "1\t1\t1\t1\t2\t一\tyī\t一个\t\t\t1\t0\n"
    "1\t1\t1\t1\t2\t二\tèr\t\t\t\t1\t0\n"
    "1\t1\t1\t1\t2\t三\tsān\t\t\t\t1\t0\n"
    "1\t1\t1\t1\t1\t上\tshàng\t\t\t\t1\t0\n"
    "1\t1\t1\t1\t1\t下\txià\t\t\t\t1\t0\n"
    "1\t1\t1\t2\t2\t口\tkǒu\t\t\t\t1\t0\n"
    "1\t1\t2\t识字1\t2\t日\trì\t\t\t\t1\t0\n"
    "1\t1\t2\t识字1\t2\t月\tyuè\t\t\t\t1\t0\n"
    "2\t2\t3\t5\t2\t山\tshān\t\t\t\t1\t1\n");

// Gives each test a fresh library built from Fixture. The member order matters: state must be
// constructed before session, which holds on to it.
struct Session {
    test::ProgramFolder folder;
    MdlVar state;
    StudySession session{state};
    Session()
    {
        // makeLibrary builds the library and its key file in the temporary folder; the session
        // then opens them by their standard file names.
        if (!test::makeLibrary(folder.path(), Fixture))
            qFatal("fixture library");
        session.openLibrary(folder.file(LibraryFileName), folder.file(KeyFileName));
    }
    void select(int grade, const QString &term, int unit, const QString &lesson, int table)
    {
        // The term is passed as text and turned into its number, so tests can name 上学期 and 下学期
        // directly.
        session.choice().place = {grade, termNumber(term), unit, lesson, table};
    }
    QString characters()
    {
        QString seen;
        session.move(MoveFirstRecord);
        // Walks count() cards from the first; because moves wrap, the walk ends on the first card
        // again. An empty selection yields an empty string.
        for (int i = 0; i < session.count(); ++i) {
            seen += session.card().CurCharacter;
            session.move(MoveNextRecord);
        }
        return seen;
    }
};
}  // namespace

class TestSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filterListsFollowTheSelection()
    {
        Session f;
        // Grades come from every row: 1 and 2.
        QCOMPARE(f.session.grades().entries, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        f.select(1, QStringLiteral("上学期"), 1, QStringLiteral("全部"), 2);
        // Units and lessons lists start with 全部, followed by the values found for the place.
        QCOMPARE(f.session.units(f.session.choice().place).entries, (QStringList{QStringLiteral("全部"), QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(f.session.lessons(f.session.choice().place).entries, (QStringList{QStringLiteral("全部"), QStringLiteral("1"), QStringLiteral("2")}));
        f.select(1, QStringLiteral("上学期"), -1, QStringLiteral("全部"), 2);
        // Unit -1 means all units, so the lesson list gains unit 2's 识字1.
        QCOMPARE(f.session.lessons(f.session.choice().place).entries.size(), 4);  // 全部, 1, 2, 识字1
        f.select(1, QStringLiteral("下学期"), 1, QStringLiteral("全部"), 2);
        const ListValues none = f.session.units(f.session.choice().place);
        // Grade 1 下学期 has no rows, so found is false and the list keeps only 全部.
        QVERIFY(!none.found);
        QCOMPARE(none.entries, QStringList{QStringLiteral("全部")});
    }

    void selectionOpensItsCards_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("cards");
        QTest::newRow("lesson, 表2") << 1 << QStringLiteral("1") << 2 << QStringLiteral("一二三");
        QTest::newRow("lesson, 表1") << 1 << QStringLiteral("1") << 1 << QStringLiteral("上下");
        // Table 3 takes both tables: the three 表2 cards followed by the two 表1 cards.
        QTest::newRow("lesson, both") << 1 << QStringLiteral("1") << 3 << QStringLiteral("一二三上下");
        QTest::newRow("unit, all lessons") << 1 << QStringLiteral("全部") << 2 << QStringLiteral("一二三口");
        // All units with all lessons in 表2: 一二三 and 口 from unit 1, then 日月 from unit 2.
        QTest::newRow("all units") << -1 << QStringLiteral("全部") << 2 << QStringLiteral("一二三口日月");
        // 识字1 exists only in unit 2, so asking for it under unit 1 finds nothing.
        QTest::newRow("lesson of another unit") << 1 << QStringLiteral("识字1") << 2 << QString();
        QTest::newRow("no such lesson") << 1 << QStringLiteral("9") << 3 << QString();
    }

    void selectionOpensItsCards()
    {
        QFETCH(int, unit);
        QFETCH(QString, lesson);
        QFETCH(int, table);
        QFETCH(QString, cards);
        Session f;
        f.select(1, QStringLiteral("上学期"), unit, lesson, table);
        // openSelection reports whether any card was found, and count, hasCard and the character
        // walk must all agree with it.
        QCOMPARE(f.session.openSelection(), !cards.isEmpty());
        QCOMPARE(f.session.count(), int(cards.size()));
        QCOMPARE(f.session.hasCard(), !cards.isEmpty());
        QCOMPARE(f.characters(), cards);
    }

    void movesWrapAtBothEnds()
    {
        Session f;
        test::MessageBoxRecorder boxes;
        f.select(1, QStringLiteral("上学期"), 1, QStringLiteral("1"), 2);
        QVERIFY(f.session.openSelection());
        QCOMPARE(f.session.card().CurCharacter, QStringLiteral("一"));
        // CurPhrases comes back as plain text, not as it is stored.
        QCOMPARE(f.session.card().CurPhrases, QStringLiteral("一个"));  // unscrambled
        QCOMPARE(f.session.counterText(), QStringLiteral(" 1/ 3"));
        // Each step gives the move, the card it must reach and the RecordPosState it leaves;
        // previous from the first card lands AtLast, and next from the last lands AtFirst.
        const struct {
            int mode;
            const char *character;
            std::int16_t state;
        } steps[] = {
            {MovePreviousRecord, "三", RecordPosition::AtLast},  {MoveNextRecord, "一", RecordPosition::AtFirst},
            {MoveNextRecord, "二", RecordPosition::MovedForward}, {MoveLastRecord, "三", RecordPosition::AtLast},
            {MoveFirstRecord, "一", RecordPosition::AtFirst},     {MovePreviousRecord, "三", RecordPosition::AtLast},
            {MovePreviousRecord, "二", RecordPosition::MovedBack},
        };
        for (const auto &step : steps) {
            const std::optional<CharacterCard> card = f.session.move(step.mode);
            QVERIFY(card);
            QCOMPARE(card->CurCharacter, QString::fromUtf8(step.character));  // the card reached is returned
            QCOMPARE(f.session.card().CurCharacter, QString::fromUtf8(step.character));
            QCOMPARE(f.state.RecordPosState, step.state);
        }
        // MoveToPosition takes a zero-based index: 2 is the third card, so the counter reads " 3/
        // 3".
        QVERIFY(f.session.move(MoveToPosition, 2));
        QCOMPARE(f.session.counterText(), QStringLiteral(" 3/ 3"));
        // Neither wrapping round nor a direct jump may raise a message box.
        QVERIFY(boxes.boxes().isEmpty());
    }

    // Opening a choice makes it the current one (the one the settings file
    // saves) and counts its cards, none included.
    void openingAChoiceMakesItCurrent()
    {
        Session f;
        // Grade 1, term 1, unit 1, lesson "1", table 3: the five cards 一二三上下.
        const LessonChoice lesson{{1, 1, 1, QStringLiteral("1"), 3}, false};
        QCOMPARE(f.session.open(lesson), 5);
        QVERIFY(f.state.choice == lesson);
        QCOMPARE(f.session.card().CurCharacter, QStringLiteral("一"));
        const LessonChoice empty{{1, 2, 1, QStringLiteral("1"), 2}, false};
        // A choice with no cards still becomes current; open returns 0 and no card is loaded.
        QCOMPARE(f.session.open(empty), 0);
        QVERIFY(f.state.choice == empty);
        QVERIFY(!f.session.hasCard());
    }

    void emptySelectionHasNoCardAndNoMoves()
    {
        Session f;
        f.select(1, QStringLiteral("下学期"), 1, QStringLiteral("1"), 2);
        QVERIFY(!f.session.openSelection());
        QCOMPARE(f.session.counterText(), QStringLiteral(" 0/ 0"));
        // With nothing opened, a move returns no card, and a mark is refused with NoCard instead
        // of writing anything.
        QVERIFY(!f.session.move(MoveNextRecord));
        QCOMPARE(f.session.markDifficult(true), StudySession::MarkResult::NoCard);
    }

    void randomOrderNeverRepeatsTheLastCard()
    {
        Session f;
        // All of grade 1 上学期 in both tables gives the eight cards 一二三上下口日月.
        f.select(1, QStringLiteral("上学期"), -1, QStringLiteral("全部"), 3);
        QVERIFY(f.session.openSelection());
        QCOMPARE(f.session.count(), 8);
        QSet<int> seen;
        // Starts at 0, which is never a valid one-based pick, so the first draw is unconstrained.
        std::int32_t last = 0;
        for (int i = 0; i < 400; ++i) {
            const std::int32_t next = f.session.pickRandomPosition();
            QVERIFY(next >= 1 && next <= 8);
            // Each pick must differ from the previous one and be stored in LastRandomPos; after
            // 400 draws all eight positions must have come up.
            QVERIFY(next != last);
            QCOMPARE(std::int32_t(f.state.LastRandomPos), next);
            seen << next;
            last = next;
        }
        QCOMPARE(seen.size(), 8);

        // One card: always that card.
        f.select(1, QStringLiteral("上学期"), 1, QStringLiteral("2"), 2);
        QVERIFY(f.session.openSelection());
        QCOMPARE(f.session.pickRandomPosition(), 1);
        QCOMPARE(f.session.pickRandomPosition(), 1);
    }

    void difficultMarksAreWrittenAndSelected()
    {
        Session f;
        f.select(1, QStringLiteral("上学期"), 1, QStringLiteral("1"), 2);
        QVERIFY(f.session.openSelection());
        // The mark goes on the second card, 二.
        QVERIFY(f.session.move(MoveNextRecord));
        QCOMPARE(f.session.markDifficult(true), StudySession::MarkResult::Stored);
        QCOMPARE(f.session.card().CurDifficult, std::int16_t(1));

        // A session on the same file sees the mark; the difficult-only
        // selection holds just that card.
        MdlVar other;
        // A second session with its own state reads the same file, so it can only see the mark if
        // the mark was written there.
        StudySession again(other);
        again.openLibrary(f.folder.file(LibraryFileName), f.folder.file(KeyFileName));
        other.choice = f.state.choice;
        other.choice.difficultOnly = true;
        QVERIFY(again.openSelection());
        QCOMPARE(again.count(), 1);
        QCOMPARE(again.card().CurCharacter, QStringLiteral("二"));
        QCOMPARE(again.markDifficult(false), StudySession::MarkResult::Stored);
        // After the mark is taken away, the difficult-only selection is empty.
        QVERIFY(!again.openSelection());
    }

    // Another program that holds the library (an import) does not freeze the
    // mark: it is kept beside the library and stored with the next mark, or
    // when the library is opened again.
    void marksOnAHeldLibraryAreKeptAndStoredLater()
    {
        Session f;
        f.select(1, QStringLiteral("上学期"), 1, QStringLiteral("1"), 2);
        QVERIFY(f.session.openSelection());
        const QString path = f.folder.file(LibraryFileName);
        const QString password = LibraryKeys::load(f.folder.file(KeyFileName)).password;
        auto importer = Database::open(path, password);
        // A BEGIN IMMEDIATE transaction with a no-op update keeps the library's write lock held by
        // the importer connection until commit.
        auto hold = [&] {
            importer->execute(QStringLiteral("BEGIN IMMEDIATE"));
            importer->execute(QStringLiteral("UPDATE word SET 组词 = 组词"));
        };
        auto difficult = [&] {
            // Reads marked IDs through the importer's connection; the grade filter limits them to
            // the grade-1 rows that this selection opened.
            auto rows = importer->openRecordset(QStringLiteral("SELECT ID FROM word WHERE 难字 = 1 AND 年级 = 1 ORDER BY ID"));
            QList<qint64> marked;
            for (; rows->recordCount() > 0 && !rows->eof(); rows->moveNext())
                marked << rows->field(QStringLiteral("ID")).toLongLong();
            return marked;
        };
        const PendingMarks pending(path);

        hold();
        // While the lock is held the mark is Kept: the card shows it at once and it waits as one
        // entry in the pending file beside the library.
        QCOMPARE(f.session.markDifficult(true), StudySession::MarkResult::Kept);
        QCOMPARE(f.session.card().CurDifficult, std::int16_t(1));
        QCOMPARE(pending.read().size(), 1);
        importer->commit();
        // Committing only releases the lock; the kept mark is not yet in the library.
        QCOMPARE(difficult(), QList<qint64>());
        const qint64 first = f.session.currentId();
        QVERIFY(f.session.move(MoveNextRecord));
        // The next mark that can be stored carries the kept one with it: both IDs appear, two
        // learning marks are counted, and the pending file is deleted.
        QCOMPARE(f.session.markDifficult(true), StudySession::MarkResult::Stored);
        QCOMPARE(difficult(), (QList<qint64>{first, f.session.currentId()}));
        QCOMPARE(f.session.learning().markCount(), 2);
        QVERIFY(!QFile::exists(pending.path()));

        hold();
        QCOMPARE(f.session.markDifficult(false), StudySession::MarkResult::Kept);
        importer->commit();
        MdlVar other;
        StudySession again(other);
        // Opening the library in a new session stores the kept removal, so only the first mark is
        // left and a third learning mark is counted.
        again.openLibrary(path, f.folder.file(KeyFileName));
        QCOMPARE(difficult(), QList<qint64>{first});
        QCOMPARE(again.learning().markCount(), 3);
        QVERIFY(!QFile::exists(pending.path()));
    }

    // The 难字 flag and its learning mark are stored together or not at all.
    void aMarkIsStoredWholeOrNotAtAll()
    {
        Session f;
        f.select(1, QStringLiteral("上学期"), 1, QStringLiteral("1"), 2);
        QVERIFY(f.session.openSelection());
        // A learning table with an unrelated column makes storing the learning mark fail.
        f.state.LibraryDb->execute(QStringLiteral("CREATE TABLE learning (other TEXT)"));
        // Both ways of marking must throw RuntimeError.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, f.session.markDifficult(true));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, f.session.markDifficultById(f.session.currentId(), QStringLiteral("一"), true));
        auto rows = f.state.LibraryDb->openRecordset(QStringLiteral("SELECT count(*) AS n FROM word WHERE 难字 = 1 AND 年级 = 1"));
        // The failure must also leave the 难字 flag unwritten and the shown card unmarked, so the
        // flag never gets ahead of its learning mark.
        QCOMPARE(rows->field(QStringLiteral("n")).toInt(), 0);
        QCOMPARE(f.session.card().CurDifficult, std::int16_t(0));
    }

    void failedOpenKeepsTheOpenLibrary()
    {
        Session f;
        // A missing library file throws RuntimeError, and the library that was already open stays
        // open and still opens selections.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, f.session.openLibrary(f.folder.file(QStringLiteral("none.mdb")),
                                                                     f.folder.file(KeyFileName)));
        QVERIFY(f.session.hasLibrary());
        f.select(1, QStringLiteral("上学期"), 1, QStringLiteral("1"), 2);
        QVERIFY(f.session.openSelection());
    }

    // The voice reads with the reviewed readings of the library open: they
    // come and go with it, and stay when another fails to open.
    void openLibraryBringsItsReviewedReadings()
    {
        // With no reviewed reading, 长大 reads zhang3 da4; a library that stores chang2 da4 changes
        // the reading for as long as it is the open one.
        const QString text = QStringLiteral("长大");
        auto reading = [&] {
            QStringList syllables;
            for (const ReadSyllable &syllable : TextReader::shared().read(text))
                syllables << syllable.pinyin;
            return syllables;
        };
        Session f;
        const QStringList natural{QStringLiteral("zhang3"), QStringLiteral("da4")};
        QCOMPARE(reading(), natural);

        QTemporaryDir other;
        QVERIFY(test::makeLibrary(other.path(), Fixture));
        const QString otherLibrary = libraryPathIn(other.path());
        // The reviewed reading is stored in the other library's file before that library is opened
        // by the session.
        ReviewedReadings::store(*Database::open(otherLibrary, LibraryKeys::load(keyFilePathIn(other.path())).password),
                                text, QStringLiteral("chang2 da4"));
        f.session.openLibrary(otherLibrary, keyFilePathIn(other.path()));
        const QStringList reviewed{QStringLiteral("chang2"), QStringLiteral("da4")};
        QCOMPARE(reading(), reviewed);

        QVERIFY_THROWS_EXCEPTION(RuntimeError, f.session.openLibrary(f.folder.file(QStringLiteral("none.mdb")),
                                                                     f.folder.file(KeyFileName)));
        // A failed open leaves the other library open, so its reviewed reading stays in effect.
        QCOMPARE(reading(), reviewed);
        f.session.openLibrary(f.folder.file(LibraryFileName), f.folder.file(KeyFileName));
        // Reopening the first library drops the reviewed reading again.
        QCOMPARE(reading(), natural);
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "test_session.moc"
