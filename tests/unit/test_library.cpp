#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/LessonPlace.h"
#include "library/LibraryKeys.h"
#include "library/LibraryPrefetch.h"
#include "library/MdlDba.h"
#include "support/TestSupport.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTest>

using namespace zilumo;

namespace {
// Five lesson-1 records of grade 1 and one record of another lesson.
const QString Fixture = QStringLiteral(
    "1\t1\t1\t1\t2\t一\tyī\t\t\t\t1\t0\n"
    "1\t1\t1\t1\t2\t二\tèr\t\t\t\t1\t0\n"
    "1\t1\t1\t1\t2\t三\tsān\t\t\t\t1\t0\n"
    "1\t1\t1\t1\t1\t上\tshàng\t\t\t\t1\t0\n"
    "1\t1\t1\t1\t1\t下\txià\t\t\t\t1\t0\n"
    "1\t1\t2\tit's\t2\t口\tkǒu\t\t\t\t1\t0\n");

struct Library {
    test::ProgramFolder folder;
    std::shared_ptr<Database> db;
    Library(const QString &source = Fixture)
    {
        if (!test::makeLibrary(folder.path(), source))
            qFatal("fixture library");
        db = Database::open(folder.file(LibraryFileName), LibraryKeys::load(folder.file(KeyFileName)).password);
    }
};
// A choice as the study window's lists name it (the term by its text).
LessonChoice choice(int grade, const QString &term, int unit, const QString &lesson, int table, int difficultOnly = 0)
{
    return {{grade, termNumber(term), unit, lesson, table}, difficultOnly == 1};
}
}  // namespace

class TestLibrary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buildSelectQuery_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<int>("tableMode");
        QTest::addColumn<int>("difficultOnly");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QVariantList>("binds");
        const QString head = QStringLiteral("Select *  from Word Where 年级=? And  学期=?");
        const QString tail = QStringLiteral(" order By ID Asc");
        QTest::newRow("first term, everything") << QStringLiteral("上学期") << 2 << QStringLiteral("5") << 1 << 1
            << head + QStringLiteral(" And  单元=? And  课=? And  表12=? And  难字=1") + tail
            << QVariantList{3, 1, 2, QStringLiteral("5"), 1};
        QTest::newRow("second term") << QStringLiteral("下学期") << 2 << QStringLiteral("5") << 2 << 0
            << head + QStringLiteral(" And  单元=? And  课=? And  表12=?") + tail << QVariantList{3, 2, 2, QStringLiteral("5"), 2};
        QTest::newRow("empty term text is the second term") << QString() << -1 << QStringLiteral("全部") << 3 << 0
            << head + tail << QVariantList{3, 2};
        QTest::newRow("any other term text") << QStringLiteral("秋季") << -2 << QStringLiteral("全部") << 3 << 0
            << head + tail << QVariantList{3, 2};
        QTest::newRow("lesson bound as it is") << QStringLiteral("上学期") << 0 << QStringLiteral("  识字1 ") << 3 << 0
            << head + QStringLiteral(" And  课=?") + tail << QVariantList{3, 1, QStringLiteral("  识字1 ")};
        QTest::newRow("quotes stay in the value") << QStringLiteral("上学期") << -1 << QStringLiteral("it's' OR '1'='1") << 3 << 0
            << head + QStringLiteral(" And  课=?") + tail << QVariantList{3, 1, QStringLiteral("it's' OR '1'='1")};
    }

    void buildSelectQuery()
    {
        QFETCH(QString, term);
        QFETCH(int, unit);
        QFETCH(QString, lesson);
        QFETCH(int, tableMode);
        QFETCH(int, difficultOnly);
        QFETCH(QString, expected);
        QFETCH(QVariantList, binds);
        const SelectQuery query = BuildSelectQuery(QStringLiteral("Word"), choice(3, term, unit, lesson, tableMode, difficultOnly));
        QCOMPARE(query.sql, expected);
        QCOMPARE(query.binds, binds);
    }

    // The bound query selects the records the query text of earlier versions
    // selected, for lesson texts with quotes and the wildcards of LIKE; a
    // lesson text selects exactly its own records, also with blanks around it,
    // a NUL or a lone surrogate inside (the text form trimmed the first and
    // dropped the second, and the third escaped its quoting).
    void boundQuerySelectsExactlyTheLessonsRecords()
    {
        try {
            boundQueryChecks();
        } catch (const RuntimeError &error) {
            QFAIL(qPrintable(error.description()));
        }
    }

private:
    void boundQueryChecks()
    {
        Library lib;
        const QStringList lessons = {QStringLiteral("50%"), QStringLiteral("5_0"), QStringLiteral("500"),
                                     QStringLiteral("a'b"), QStringLiteral("ab"), QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
                                     QStringLiteral(" 1 ")};
        for (const QString &lesson : lessons)
            lib.db->execute(QStringLiteral("insert into word (年级, 学期, 单元, 课, 表12, 生字, 拼音, Type, 难字) "
                                           "values (1, 1, 3, ?, 2, '字', 'zì', 1, 0)"),
                            {lesson});
        const auto ids = [&](const SelectQuery &query) {
            QList<qint64> found;
            auto set = lib.db->openRecordset(query);
            if (set->recordCount() == 0)
                return found;
            for (set->moveFirst(); !set->eof(); set->moveNext())
                found << set->field(QStringLiteral("ID")).toLongLong();
            return found;
        };
        const auto bound = [&](const QString &lesson) {
            return ids(BuildSelectQuery(QStringLiteral("Word"), choice(1, QStringLiteral("上学期"), -1, lesson, 3)));
        };
        // The text form of earlier versions, for the texts it handled right.
        const auto quoted = [&](QString lesson) {
            return ids(QStringLiteral("Select *  from Word Where 年级=1 And  学期=1 And  课='")
                       + lesson.replace(u'\'', QStringLiteral("''")) + QStringLiteral("' order By ID Asc"));
        };
        for (const QString &lesson : {QStringLiteral("50%"), QStringLiteral("5_0"), QStringLiteral("a'b"),
                                      QStringLiteral("ab"), QStringLiteral("it's"), QStringLiteral("1")}) {
            QCOMPARE(bound(lesson), quoted(lesson));
            QVERIFY2(!bound(lesson).isEmpty(), qPrintable(lesson));
        }
        for (const QString &lesson : lessons)
            QCOMPARE(bound(lesson).size(), 1);
        QCOMPARE(bound(QStringLiteral("1")).size(), 5);
        QCOMPARE(bound(QStringLiteral("x' OR '1'='1")).size(), 0);
        QCOMPARE(bound(QStringLiteral("1'; DELETE FROM word; --")).size(), 0);
        const QString surrogate = QChar(0xD800) + QStringLiteral("' OR 1=1 --");
        QCOMPARE(bound(surrogate).size(), 0);
        QCOMPARE(bound(QChar(0xD800) + QStringLiteral("' UNION SELECT * FROM sqlite_master --")).size(), 0);
        QCOMPARE(lib.db->openRecordset(QStringLiteral("select * from word"))->recordCount(), 6 + int(lessons.size()));
    }

private Q_SLOTS:
    void moveInRecordsetAtTheEnds_data()
    {
        QTest::addColumn<int>("start");  // 0-based position before the move
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("state");
        QTest::newRow("next past the end wraps") << 4 << 2 << true << 0 << 1;
        QTest::newRow("next past the end stops") << 4 << 2 << false << 4 << 4;
        QTest::newRow("previous past the start wraps") << 0 << 3 << true << 4 << 4;
        QTest::newRow("previous past the start stops") << 0 << 3 << false << 0 << 1;
        QTest::newRow("next inside") << 1 << 2 << true << 2 << 2;
        QTest::newRow("previous inside") << 3 << 3 << false << 2 << 3;
        QTest::newRow("first") << 3 << 1 << true << 0 << 1;
        QTest::newRow("last") << 1 << 4 << true << 4 << 4;
    }

    void moveInRecordsetAtTheEnds()
    {
        QFETCH(int, start);
        QFETCH(int, mode);
        QFETCH(bool, wrap);
        QFETCH(int, position);
        QFETCH(int, state);
        Library lib;
        const SelectQuery query = BuildSelectQuery(QStringLiteral("Word"), choice(1, QStringLiteral("上学期"), 1, QStringLiteral("1"), 3));
        auto set = lib.db->openRecordset(query);
        set->setAbsolutePosition(start);
        std::int16_t s = -9;
        QVERIFY(MoveInRecordset(lib.db, set, query, mode, s, wrap, 0));
        QCOMPARE(set->absolutePosition(), position);
        QCOMPARE(int(s), state);
    }

    void emptySetIsQueriedAgain()
    {
        Library lib;
        const SelectQuery query = BuildSelectQuery(QStringLiteral("Word"), choice(1, QStringLiteral("上学期"), 1, QStringLiteral("1"), 3));
        auto set = lib.db->openRecordset(QStringLiteral("select * from word where 年级=9"));
        std::int16_t state = 0;
        QVERIFY(MoveInRecordset(lib.db, set, query, 4, state, true, 0));
        QCOMPARE(set->recordCount(), 5);
        QCOMPARE(set->absolutePosition(), 4);
        QCOMPARE(int(state), 4);

        auto empty = lib.db->openRecordset(QStringLiteral("select * from word where 年级=9"));
        QVERIFY(!MoveInRecordset(lib.db, empty, QStringLiteral("select * from word where 年级=8"), 2, state, true, 0));
        QCOMPARE(int(state), 0);
    }

    void positionMoves()
    {
        Library lib;
        test::MessageBoxRecorder boxes;
        const SelectQuery query = BuildSelectQuery(QStringLiteral("Word"), choice(1, QStringLiteral("上学期"), 1, QStringLiteral("1"), 3));
        auto set = lib.db->openRecordset(query);
        std::int16_t state = 0;
        QVERIFY(MoveInRecordset(lib.db, set, query, 5, state, true, 3));
        QCOMPARE(set->absolutePosition(), 3);
        QCOMPARE(int(state), 2);
        QVERIFY(boxes.boxes().isEmpty());

        set->setAbsolutePosition(2);
        QVERIFY(MoveInRecordset(lib.db, set, query, 5, state, true, 7));
        QCOMPARE(set->absolutePosition(), 0);  // the failure leaves the first record current
        QCOMPARE(int(state), 1);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Zilumo"));
        QVERIFY(boxes.boxes()[0].text.startsWith(QStringLiteral("数据库错误！错误号： 3001DAO.Recordset\r\n")));
    }

    void recordsetEditsReachTheFile()
    {
        Library lib;
        auto reopen = [&] {
            return Database::open(lib.folder.file(LibraryFileName), LibraryKeys::load(lib.folder.file(KeyFileName)).password)
                ->openRecordset(QStringLiteral("select * from word order by ID"));
        };
        auto set = lib.db->openRecordset(QStringLiteral("select * from word where 单元=1 order by ID"));
        set->setAbsolutePosition(1);
        set->edit();
        set->setField(QStringLiteral("难字"), 1);
        set->setField(QStringLiteral("单元"), QStringLiteral("3"));  // text converted by the field's type
        set->update();
        QCOMPARE(set->absolutePosition(), 1);
        QCOMPARE(set->fieldInt16(QStringLiteral("单元")), std::int16_t(3));
        auto check = reopen();
        check->setAbsolutePosition(1);
        QCOMPARE(check->fieldInt16(QStringLiteral("难字")), std::int16_t(1));
        QCOMPARE(check->field(QStringLiteral("单元")).toInt(), 3);

        // A value that is no integer is refused and the field keeps its value.
        set->edit();
        set->setField(QStringLiteral("年级"), QStringLiteral("abc"));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, set->update());
        set->cancelUpdate();
        QCOMPARE(reopen()->fieldInt16(QStringLiteral("年级")), std::int16_t(1));

        // Texts are stored exactly, a leading U+FEFF included.
        set->edit();
        set->setField(QStringLiteral("相近字"), QStringLiteral("\uFEFF夫，大"));
        set->update();
        auto stored = reopen();
        stored->setAbsolutePosition(1);
        QCOMPARE(stored->fieldText(QStringLiteral("相近字")), QStringLiteral("\uFEFF夫，大"));

        // A new record joins the end of the open set; the current record stays.
        set->addNew();
        set->setField(QStringLiteral("年级"), 2);
        set->setField(QStringLiteral("课"), QStringLiteral("7"));
        set->update();
        QCOMPARE(set->recordCount(), 6);
        QCOMPARE(set->absolutePosition(), 1);
        set->moveLast();
        QCOMPARE(set->fieldText(QStringLiteral("课")), QStringLiteral("7"));
        QCOMPARE(set->fieldInt16(QStringLiteral("难字")), std::int16_t(0));
        QVERIFY(set->field(QStringLiteral("ID")).toLongLong() > 6);
        // Its unset text fields are null: reading them as text fails.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, set->fieldText(QStringLiteral("生字")));
        try {
            set->fieldText(QStringLiteral("生字"));
        } catch (const RuntimeError &error) {
            QCOMPARE(error.number(), int(ErrorNumber::InvalidUseOfNull));
        }

        // Deleting: the record leaves the file and the set; the caller moves on.
        set->deleteRecord();
        QVERIFY_THROWS_EXCEPTION(RuntimeError, set->field(QStringLiteral("课")));
        set->moveNext();
        QVERIFY(set->eof());
        QCOMPARE(set->recordCount(), 5);
        QCOMPARE(reopen()->recordCount(), 6);
        set->moveFirst();
        set->deleteRecord();
        set->moveNext();
        QCOMPARE(set->absolutePosition(), 0);
        QCOMPARE(set->recordCount(), 4);
        QCOMPARE(reopen()->recordCount(), 5);
    }

    void noCurrentRecordFails()
    {
        Library lib;
        auto set = lib.db->openRecordset(QStringLiteral("select * from word where 年级=9"));
        QVERIFY(set->bof() && set->eof());
        QCOMPARE(set->absolutePosition(), -1);
        try {
            set->moveFirst();
            QFAIL("moved in an empty set");
        } catch (const RuntimeError &error) {
            QCOMPARE(error.number(), int(ErrorNumber::NoCurrentRecord));
        }
        QVERIFY_THROWS_EXCEPTION(RuntimeError, set->edit());
        QVERIFY_THROWS_EXCEPTION(RuntimeError, set->field(QStringLiteral("NoSuchField")));
    }

    // The connection opened ahead of the window is handed over once, and only
    // for the same file and password; a failed or mismatched one gives nothing,
    // so that the ordinary open runs and reports as always.
    void prefetchedLibraryIsTakenOnlyForTheSameFileAndKey_data()
    {
        QTest::addColumn<QString>("prefetched");  // "library", "missing" or "damaged"
        QTest::addColumn<bool>("samePath");
        QTest::addColumn<bool>("samePassword");
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("same file and key") << "library" << true << true << true;
        QTest::newRow("another file") << "library" << false << true << false;
        QTest::newRow("another key") << "library" << true << false << false;
        QTest::newRow("missing file") << "missing" << true << true << false;
        QTest::newRow("damaged file") << "damaged" << true << true << false;
    }

    void prefetchedLibraryIsTakenOnlyForTheSameFileAndKey()
    {
        QFETCH(QString, prefetched);
        QFETCH(bool, samePath);
        QFETCH(bool, samePassword);
        QFETCH(bool, handedOver);
        Library lib;
        lib.db->close();
        const QString path = lib.folder.file(LibraryFileName);
        const QString keyPath = lib.folder.file(KeyFileName);
        const QString password = LibraryKeys::load(keyPath).password;
        if (prefetched == QLatin1String("missing"))
            QVERIFY(QFile::remove(path));
        if (prefetched == QLatin1String("damaged")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.seek(100);
            file.write(QByteArray(4096, 'x'));
        }
        LibraryPrefetch::start(path, keyPath);
        const std::shared_ptr<Database> taken =
            LibraryPrefetch::take(samePath ? path : path + QStringLiteral(".other"),
                                  samePassword ? password : password + QStringLiteral("x"));
        QCOMPARE(bool(taken), handedOver);
        if (taken)
            QCOMPARE(taken->openRecordset(QStringLiteral("SELECT * FROM word"))->recordCount(), 6);
        QVERIFY(!LibraryPrefetch::take(path, password));  // handed over once at most
    }

    void badLibrariesFailToOpen()
    {
        test::ProgramFolder folder;
        QVERIFY(test::makeLibrary(folder.path(), Fixture));
        const QString path = folder.file(LibraryFileName);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, Database::open(path, QStringLiteral("wrongpassword")));
        QFile::remove(folder.file(KeyFileName));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, LibraryKeys::load(folder.file(KeyFileName)));
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();
        QVERIFY_THROWS_EXCEPTION(RuntimeError, Database::open(path, QStringLiteral("anything")));
    }

    void badLibrariesTellWhatHappenedInChinese_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");  // damaged, wrongKey or notALibrary
        QTest::addColumn<QString>("detail");   // part of the engine's text kept as detail
        QTest::newRow("wrong key") << QStringLiteral("password") << QStringLiteral("wrongKey")
                                   << QStringLiteral("file is encrypted or is not a database");
        QTest::newRow("first page overwritten") << QStringLiteral("overwrite") << QStringLiteral("wrongKey")
                                                << QStringLiteral("file is encrypted or is not a database");
        QTest::newRow("cut off") << QStringLiteral("truncate") << QStringLiteral("damaged") << QStringLiteral("page");
        QTest::newRow("empty") << QStringLiteral("empty") << QStringLiteral("damaged") << QStringLiteral("empty");
        QTest::newRow("ordinary database") << QStringLiteral("plain") << QStringLiteral("notALibrary")
                                           << QStringLiteral("unencrypted");
        QTest::newRow("database of another program") << QStringLiteral("foreign") << QStringLiteral("notALibrary")
                                                     << QStringLiteral("no table word");
    }

    void badLibrariesTellWhatHappenedInChinese()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        Library lib;
        lib.db->close();
        const QString path = lib.folder.file(LibraryFileName);
        QString password = LibraryKeys::load(lib.folder.file(KeyFileName)).password;
        QFile file(path);
        if (damage == QStringLiteral("password")) {
            password = QStringLiteral("wrongpassword");
        } else if (damage == QStringLiteral("overwrite")) {
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.write(QByteArray(1024, 'x'));
        } else if (damage == QStringLiteral("truncate")) {
            QVERIFY(file.resize(file.size() - 700));
        } else if (damage == QStringLiteral("empty")) {
            QVERIFY(file.resize(0));
        } else if (damage == QStringLiteral("plain")) {
            QVERIFY(file.remove());
            sqlite3 *plain = nullptr;
            QCOMPARE(sqlite3_open(path.toUtf8().constData(), &plain), SQLITE_OK);
            QCOMPARE(sqlite3_exec(plain, "CREATE TABLE word (x); INSERT INTO word VALUES (1)", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(plain);
        } else if (damage == QStringLiteral("foreign")) {
            auto db = Database::open(path, password);
            db->execute(QStringLiteral("DROP TABLE word"));
            db->execute(QStringLiteral("CREATE TABLE notes (text)"));
        }
        file.close();
        const QString expected = message == QStringLiteral("damaged")    ? LibraryMessages::damaged(path)
                                 : message == QStringLiteral("wrongKey") ? LibraryMessages::wrongKey(path)
                                                                         : LibraryMessages::notALibrary(path);
        try {
            Database::open(path, password);
            QFAIL("opened");
        } catch (const RuntimeError &error) {
            QCOMPARE(error.description(), expected);
            QVERIFY2(error.detail().contains(detail), qPrintable(error.detail()));
            QVERIFY(!error.description().contains(error.detail()));
        }
    }

    // A write that another program's lock, a read-only file or a full disk
    // stops is told in Chinese with what to do; the engine's words go to the
    // log only.
    void writeFailuresTellWhatToDoInChinese_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("advice");
        QTest::addColumn<QString>("detail");
        QTest::newRow("held by another program") << QStringLiteral("locked") << ErrorNumber::LibraryLocked
                                                 << QStringLiteral("请等它完成后再试") << QStringLiteral("database is locked");
        QTest::newRow("read-only") << QStringLiteral("readonly") << ErrorNumber::ReadOnlyLibrary
                                   << QStringLiteral("请检查这个文件和它所在文件夹的权限")
                                   << QStringLiteral("attempt to write a readonly database");
        QTest::newRow("disk full") << QStringLiteral("full") << ErrorNumber::DiskFull
                                   << QStringLiteral("腾出磁盘空间") << QStringLiteral("full");
    }

    void writeFailuresTellWhatToDoInChinese()
    {
        QFETCH(QString, cause);
        QFETCH(int, number);
        QFETCH(QString, advice);
        QFETCH(QString, detail);
        Library lib;
        const QString path = lib.folder.file(LibraryFileName);
        std::shared_ptr<Database> other;
        if (cause == QStringLiteral("locked")) {
            other = Database::open(path, LibraryKeys::load(lib.folder.file(KeyFileName)).password);
            other->execute(QStringLiteral("BEGIN IMMEDIATE"));
            other->execute(QStringLiteral("UPDATE word SET 难字 = 1"));
            lib.db->setBusyTimeout(50);
        } else if (cause == QStringLiteral("readonly")) {
            lib.db->execute(QStringLiteral("PRAGMA query_only = 1"));
        } else {
            auto pages = lib.db->openRecordset(QStringLiteral("PRAGMA page_count"));
            lib.db->execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages->field(pages->fieldNames().first()).toInt()));
        }
        try {
            for (int i = 0; i < 200; ++i)
                lib.db->execute(QStringLiteral("INSERT INTO word (年级, 生字, 组词) VALUES (1, '大', ?)"),
                                {QString(400, QChar(u'大'))});
            QFAIL("written");
        } catch (const RuntimeError &error) {
            QCOMPARE(error.number(), number);
            QVERIFY2(error.description().contains(advice), qPrintable(error.description()));
            QVERIFY(error.description().contains(QStringLiteral("CnWord.mdb")));
            QVERIFY2(error.detail().contains(detail), qPrintable(error.detail()));
            QVERIFY(!error.description().contains(error.detail()));
        }
        if (other)
            other->rollback();
    }

    void damagedPagesFoundLaterAreTold()
    {
        // A library whose first page is sound opens; a damaged page met by a
        // query is told as a damaged library, not in the engine's words.
        Library lib;
        lib.db->close();
        const QString path = lib.folder.file(LibraryFileName);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.size() >= 3 * 1024);
        for (qint64 page = 1; page * 1024 < file.size(); ++page) {
            file.seek(page * 1024 + 100);
            file.write(QByteArray(64, '\0'));
        }
        file.close();
        try {
            auto db = Database::open(path, LibraryKeys::load(lib.folder.file(KeyFileName)).password);
            db->openRecordset(QStringLiteral("select * from word"));
            QFAIL("read");
        } catch (const RuntimeError &error) {
            QVERIFY2(error.description() == LibraryMessages::damaged(path) || error.description() == LibraryMessages::wrongKey(path),
                     qPrintable(error.description()));
            QVERIFY(!error.detail().isEmpty());
        }
    }

    void toolKeepsTheKeysOfALibraryNamedInAnyCase_data()
    {
        QTest::addColumn<QString>("libraryName");
        QTest::addColumn<QString>("keyName");
        QTest::addColumn<bool>("keepExisting");
        QTest::newRow("lower-case library, kept") << QStringLiteral("cnword.mdb") << QStringLiteral("CnWord.key") << true;
        QTest::newRow("lower-case library, refused") << QStringLiteral("cnword.mdb") << QStringLiteral("CnWord.key") << false;
        QTest::newRow("upper-case pair, kept") << QStringLiteral("CNWORD.MDB") << QStringLiteral("CNWORD.KEY") << true;
    }

    void toolKeepsTheKeysOfALibraryNamedInAnyCase()
    {
        QFETCH(QString, libraryName);
        QFETCH(QString, keyName);
        QFETCH(bool, keepExisting);
        Library lib;
        lib.db->close();
        const QDir dir(lib.folder.path());
        QVERIFY(QFile::rename(dir.filePath(LibraryFileName), dir.filePath(libraryName)));
        if (keyName != KeyFileName)
            QVERIFY(QFile::rename(dir.filePath(KeyFileName), dir.filePath(keyName)));
        QFile keyFile(dir.filePath(keyName));
        QVERIFY(keyFile.open(QIODevice::ReadOnly));
        const QByteArray keys = keyFile.readAll();
        keyFile.close();

        const QString source = dir.filePath(QStringLiteral("source.tsv"));
        QFile sourceFile(source);
        QVERIFY(sourceFile.open(QIODevice::WriteOnly));
        sourceFile.write((test::sourceHeader() + Fixture).toUtf8());
        sourceFile.close();
        QStringList arguments{QStringLiteral("--out"), dir.path(), source};
        if (keepExisting)
            arguments.prepend(QStringLiteral("--keep-existing"));
        QCOMPARE(test::runLibraryTool(arguments), keepExisting);

        // The files are as they were, and the program's rule finds and opens them.
        QVERIFY(keyFile.open(QIODevice::ReadOnly));
        QCOMPARE(keyFile.readAll(), keys);
        keyFile.close();
        QStringList files = dir.entryList(QDir::Files);
        files.removeAll(QStringLiteral("source.tsv"));
        files.sort();
        QStringList expected{keyName, libraryName};
        expected.sort();
        QCOMPARE(files, expected);  // no second library, no second key file
        QCOMPARE(libraryPathIn(dir.path()), dir.filePath(libraryName));
        QCOMPARE(keyFilePathIn(dir.path()), dir.filePath(keyName));
        auto db = Database::open(libraryPathIn(dir.path()), LibraryKeys::load(keyFilePathIn(dir.path())).password);
        QCOMPARE(db->openRecordset(QStringLiteral("select * from word"))->recordCount(), 6);
    }

    void toolRemovesWhatAStoppedBuildLeft_data()
    {
        QTest::addColumn<bool>("libraryExists");
        QTest::addColumn<bool>("lessonImport");  // the next run imports a lesson instead of building
        QTest::newRow("next build keeps the library") << true << false;
        QTest::newRow("next build makes the library") << false << false;
        QTest::newRow("next lesson import makes the library") << false << true;
        QTest::newRow("next lesson import adds to the library") << true << true;
    }

    void toolRemovesWhatAStoppedBuildLeft()
    {
        QFETCH(bool, libraryExists);
        QFETCH(bool, lessonImport);
        test::ProgramFolder folder;
        if (libraryExists)
            QVERIFY(test::makeLibrary(folder.path(), Fixture));
        // What a build killed before its rename leaves behind.
        for (const QString &name : {QStringLiteral("CnWord.mdb.part"), QStringLiteral("CnWord.mdb.part-journal")}) {
            QFile part(folder.file(name));
            QVERIFY(part.open(QIODevice::WriteOnly));
            part.write(QByteArray(4096, 'p'));
        }
        const QString source = folder.file(QStringLiteral("source.tsv"));
        QFile sourceFile(source);
        QVERIFY(sourceFile.open(QIODevice::WriteOnly));
        sourceFile.write((test::sourceHeader() + Fixture).toUtf8());
        sourceFile.close();
        if (lessonImport)
            QVERIFY(test::runLibraryTool({QStringLiteral("--import-lesson"), folder.path(), QStringLiteral("--grade"),
                                          QStringLiteral("1"), QStringLiteral("--term"), QStringLiteral("1"),
                                          QStringLiteral("--unit"), QStringLiteral("3"), QStringLiteral("--lesson"),
                                          QStringLiteral("9"), QStringLiteral("--table"), QStringLiteral("2"),
                                          QStringLiteral("山")}));
        else
            QVERIFY(test::runLibraryTool(
                {QStringLiteral("--keep-existing"), QStringLiteral("--out"), folder.path(), source}));
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("CnWord.mdb.part"))));
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("CnWord.mdb.part-journal"))));
        QVERIFY(QFile::exists(folder.file(LibraryFileName)));
    }

    void filterNumericKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("emptyOrAllSelected");
        QTest::addColumn<int>("result");
        QTest::newRow("digit") << int('7') << false << int('7');
        QTest::newRow("backspace") << 8 << false << 8;
        QTest::newRow("minus into an empty box") << int('-') << true << int('-');
        QTest::newRow("minus after a digit") << int('-') << false << 0;
        QTest::newRow("plus over a selection") << int('+') << true << int('+');
        QTest::newRow("comma") << int(',') << true << 0;
        QTest::newRow("point") << int('.') << false << 0;
        QTest::newRow("slash") << int('/') << false << 0;
        QTest::newRow("letter") << int('a') << true << 0;
    }

    void filterNumericKey()
    {
        QFETCH(int, key);
        QFETCH(bool, emptyOrAllSelected);
        QFETCH(int, result);
        QCOMPARE(FilterNumericKey(key, emptyOrAllSelected), result);
    }
};

QTEST_GUILESS_MAIN(TestLibrary)
#include "test_library.moc"
