// Tables in and out of a library: the columns named by the header in any
// order, TSV and CSV with quoted fields, GB18030 files, faults named by line
// and field, imports that add all records or none, and the library tool's
// import into an existing library and export of a selection.

#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/FieldCodec.h"
#include "library/LibraryKeys.h"
#include "library/SourceTable.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTest>

using namespace zilumo;

namespace {

// Five records with no header line, each with twelve tab-separated fields in the column order of
// the CSV header used below: grade, term, unit, lesson, table, character, pinyin, phrases,
// sentence, similar, Type, difficult. The export cases below depend on their differences: 人 is the
// only term 2 record, 上 is in unit 2, 上 and ā are in table 1, and 二 alone is marked difficult.
const QString Fixture = QStringLiteral(
    "1\t1\t1\t1\t2\t一\tyī\t一个\t一是数字。\t二\t1\t0\n"
    "1\t1\t1\t2\t2\t二\tèr\t二月\t\t\t1\t1\n"
    "1\t1\t2\t3\t1\t上\tshàng\t上下\t\t\t1\t0\n"
    "1\t2\t1\t1\t2\t人\trén\t\t\t\t1\t0\n"
    "1\t1\t1\t1\t1\tā\tā\t\t\t\t0\t0\n");

// Each instance builds its own library in a fresh program folder. The keys are loaded before the
// database is opened because the database password comes from them. records() decodes with a codec
// built from the same keys.
struct Library {
    test::ProgramFolder folder;
    LibraryKeys keys;
    std::shared_ptr<Database> db;
    explicit Library(const QString &source = Fixture)
    {
        // A fixture that cannot be built ends the whole run rather than failing a single test.
        if (!test::makeLibrary(folder.path(), source))
            qFatal("fixture library");
        keys = LibraryKeys::load(folder.file(KeyFileName));
        db = Database::open(folder.file(LibraryFileName), keys.password);
    }
    QList<SourceRecord> records() { return SourceTable::load(*db, FieldCodec(keys)); }
    // Writes the bytes exactly as given, with no encoding step, so tests can supply GB18030, Big5
    // or malformed bytes. A partial write stops the run.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.file(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
};

// Keeps record order, so comparisons against these lists also check the order in which records
// were stored or exported.
QStringList characters(const QList<SourceRecord> &records)
{
    QStringList list;
    for (const SourceRecord &r : records)
        list << r.character;
    return list;
}

// Only a RuntimeError is caught; any other exception escapes to the test. When the action
// succeeds, the marker string is what QVERIFY2 prints in place of a description.
QString failure(const std::function<void()> &action)
{
    try {
        action();
    } catch (const RuntimeError &error) {
        return error.description();
    }
    return QStringLiteral("<no failure>");
}

}  // namespace

class TestImportExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row describes the same single record in a different layout. The assertions in
    // tablesAreReadByTheirHeader check the same values for every row.
    void tablesAreReadByTheirHeader_data()
    {
        QTest::addColumn<QString>("text");
        // In this TSV row the quotes inside the sentence do not start a field, so they are taken
        // literally. The lesson cell "7课" shows that the lesson is kept as text, not as a number.
        QTest::newRow("TSV, columns reordered")
            << QStringLiteral("生字\t年级\t学期\t单元\t课\t表12\t拼音\t组词\t造句\t相近字\tType\t难字\n"
                              "天\t2\t1\t3\t7课\t2\ttiān\t天上,天气\t天\"蓝\"了。\t夫\t1\t1\n");
        // CSV quoting: the comma inside the quoted phrases is data, and each doubled quote inside
        // a quoted field reads back as one quote.
        QTest::newRow("CSV, quoted comma and quote, CRLF")
            << QStringLiteral("年级,学期,单元,课,表12,生字,拼音,组词,造句,相近字,Type,难字\r\n"
                              "2,1,3,7课,2,天,tiān,\"天上,天气\",\"天\"\"蓝\"\"了。\",夫,1,1\r\n");
        // The line starting with # comes before the header and is not taken as the header. The
        // columns are in fully reversed order.
        QTest::newRow("CSV, quoted line break keeps the next line's number")
            << QStringLiteral("# comment\n难字,Type,相近字,造句,组词,拼音,生字,表12,课,单元,学期,年级\n"
                              "1,1,夫,\"天\"\"蓝\"\"了。\",\"天上,天气\",tiān,天,2,7课,3,1,2\n");
    }
    void tablesAreReadByTheirHeader()
    {
        QFETCH(QString, text);
        const QList<SourceRecord> records = SourceTable::parse(text, QStringLiteral("t"));
        QCOMPARE(records.size(), 1);
        const SourceRecord &r = records.first();
        QCOMPARE(r.place.grade, 2);
        QCOMPARE(r.place.unit, 3);
        QCOMPARE(r.place.lesson, QStringLiteral("7课"));
        QCOMPARE(r.character, QStringLiteral("天"));
        QCOMPARE(r.phrases, QStringLiteral("天上,天气"));
        QCOMPARE(r.sentence, QStringLiteral("天\"蓝\"了。"));
        QCOMPARE(r.similar, QStringLiteral("夫"));
        QCOMPARE(r.difficult, 1);
    }

    // Writing and then parsing must give back equal records with either separator, even when
    // fields contain tabs, commas, quotes and a line break.
    void writtenTablesReadBackUnchanged()
    {
        SourceRecord awkward;
        awkward.character = QStringLiteral("天");
        awkward.phrases = QStringLiteral("a,b\t\"c\"");
        awkward.sentence = QStringLiteral("two\nlines");
        awkward.place.lesson = QStringLiteral("\"quoted\"");
        SourceRecord plain;
        plain.character = QStringLiteral("ā");
        plain.type = 0;
        const QList<SourceRecord> records = {awkward, plain};
        for (auto separator : {SourceTable::Separator::Tab, SourceTable::Separator::Comma}) {
            const QList<SourceRecord> back =
                SourceTable::parse(SourceTable::format(records, separator), QStringLiteral("t"));
            QCOMPARE(back.size(), 2);
            QVERIFY(back[0] == awkward);
            QVERIFY(back[1] == plain);
            QCOMPARE(back[1].line, 4);  // the sentence's line break counts
        }
    }

    // Cells a spreadsheet would run as formulas are written as text (after an
    // apostrophe), and the table read back through a library gives the same
    // records; blanks around the character, phrases and sentence are read as
    // the library stores them.
    void formulaCellsAreWrittenAsTextAndReadBack()
    {
        // Formula-like cells, cells that already start with an apostrophe, and an ordinary value.
        // All of them must read back unchanged, so the reader must remove exactly the apostrophes
        // the writer adds and no others.
        const QStringList cells = {QStringLiteral("=cmd|' /C calc'!A0"), QStringLiteral("=HYPERLINK(\"x\")"),
                                   QStringLiteral("+1+1"), QStringLiteral("@SUM(1)"), QStringLiteral("-2+3"),
                                   QStringLiteral("'=already"), QStringLiteral("'plain"), QStringLiteral("''"),
                                   QStringLiteral("天，地")};
        QList<SourceRecord> records;
        for (const QString &cell : cells) {
            SourceRecord r;
            r.character = QStringLiteral("天");
            r.pinyin = cell;
            r.phrases = cell;
            r.sentence = cell;
            r.similar = cell;
            r.place.lesson = cell;
            records << r;
        }
        for (auto separator : {SourceTable::Separator::Tab, SourceTable::Separator::Comma}) {
            const QString text = SourceTable::format(records, separator);
            // A rough check: each line is split on the separator and any opening quote is dropped.
            // No field may then start with a formula character.
            for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
                const QChar sep = separator == SourceTable::Separator::Tab ? u'\t' : u',';
                for (QString field : line.split(sep)) {
                    if (field.startsWith(u'"'))
                        field = field.mid(1);
                    QVERIFY2(!QStringLiteral("=+-@").contains(field.left(1)), qPrintable(line));
                }
            }
            const QList<SourceRecord> back = SourceTable::parse(text, QStringLiteral("t"));
            QCOMPARE(back.size(), records.size());
            for (qsizetype i = 0; i < back.size(); ++i)
                QVERIFY2(back[i] == records[i], qPrintable(cells[i]));
        }
        Library library;
        // A row with blanks around the character, phrases and sentence.
        const QString path = library.write(QStringLiteral("blanks.tsv"),
                                           (test::sourceHeader()
                                            + QStringLiteral("1\t1\t1\t1\t2\t 山 \tshān\t 大山 \t 山很高。 \t\t1\t0\n"))
                                               .toUtf8());
        // The file is read before it is imported, so the library's stored fields can be compared
        // with what the reader returns for the same file.
        const QList<SourceRecord> read = SourceTable::read(path);
        SourceTable::importFile(*library.db, FieldCodec(library.keys), path);
        const QList<SourceRecord> stored = library.records();
        // The blanks around the character are gone once it is stored.
        QCOMPARE(stored.last().character, QStringLiteral("山"));
        QCOMPARE(stored.last().phrases, read.last().phrases);
        QCOMPARE(stored.last().sentence, read.last().sentence);
    }

    void gb18030FilesAreRecognised()
    {
        Library library;
        const QString text = test::sourceHeader() + QStringLiteral("1\t1\t1\t1\t2\t鑫\txīn\t鑫鑫\t\t\t1\t0\n");
        QStringEncoder gb18030("GB18030");
        QVERIFY(gb18030.isValid());
        const QByteArray bytes = gb18030.encode(text);
        // The encoded bytes must differ from UTF-8; otherwise this test would pass without ever
        // decoding GB18030.
        QVERIFY(bytes != text.toUtf8());
        const QString path = library.write(QStringLiteral("gb.tsv"), bytes);
        const QList<SourceRecord> records = SourceTable::read(path);
        QCOMPARE(characters(records), QStringList{QStringLiteral("鑫")});
        QCOMPARE(records.first().phrases, QStringLiteral("鑫鑫"));
        // Neither encoding: said so, nothing read.
        const QString bad = library.write(QStringLiteral("bad.tsv"), QByteArray("\xff\xff\xff\x30\x81", 5));
        QVERIFY(failure([&] { SourceTable::read(bad); }).contains(QStringLiteral("既不是 UTF-8 也不是 GB18030")));
    }

    void badLinesAreNamedAndNothingIsAdded_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("unit not a number") << "1\t1\tx\t1\t2\t山\tshān\t\t\t\t1\t0"
                                           << "bad.tsv:3: 单元 必须是整数，不能是“x”";
        // A character cell holding only a blank counts as missing.
        QTest::newRow("missing character") << "1\t1\t1\t1\t2\t \tshān\t\t\t\t1\t0" << "bad.tsv:3: 缺少生字";
        QTest::newRow("unknown type") << "1\t1\t1\t1\t2\t山\tshān\t\t\t\t7\t0"
                                      << "bad.tsv:3: Type 必须是 0、1 或 2，不能是“7”";
        QTest::newRow("unclosed quote") << "1\t1\t1\t1\t2\t山\t\"shān\t\t\t\t1\t0"
                                        << "bad.tsv:3: 引号开始的字段没有结束引号";
        // The library keeps one character a Chinese record: two are refused,
        // never cut to the first.
        QTest::newRow("two characters") << "1\t1\t1\t1\t2\t天地\ttiān\t\t\t\t1\t0"
                                        << "bad.tsv:3: 生字 必须是一个汉字，不能是“天地”";
        // Numbers outside the books' range, which the lists could not show.
        QTest::newRow("grade 40000") << "40000\t1\t1\t1\t2\t山\tshān\t\t\t\t1\t0"
                                     << "bad.tsv:3: 年级 必须是 1 到 6，不能是“40000”";
        // The accepted ranges appear in the messages: grade 1 to 6, term and table 1 to 2, unit at
        // least 1.
        QTest::newRow("term 7") << "1\t7\t1\t1\t2\t山\tshān\t\t\t\t1\t0" << "bad.tsv:3: 学期 必须是 1 到 2，不能是“7”";
        QTest::newRow("unit 0") << "1\t1\t0\t1\t2\t山\tshān\t\t\t\t1\t0" << "bad.tsv:3: 单元 至少是 1，不能是“0”";
        QTest::newRow("table 3") << "1\t1\t1\t1\t3\t山\tshān\t\t\t\t1\t0" << "bad.tsv:3: 表12 必须是 1 到 2，不能是“3”";
        // A value past the last column belongs to none; empty cells there are let be.
        QTest::newRow("cell beyond the header") << "1\t1\t1\t1\t2\t山\tshān\t\t\t\t1\t0\t\t备注"
                                                << "bad.tsv:3: 第 14 个字段“备注”在标题行的列以外";
        QTest::newRow("duplicated column") << "年级\t生字" << "bad.tsv:1: 标题行里“年级”这一列出现了两次";
    }
    void badLinesAreNamedAndNothingIsAdded()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        Library library;
        const QList<SourceRecord> before = library.records();
        // A line of column names goes on the header line.
        const QString header = line.startsWith(u'年') ? test::sourceHeader().trimmed() + u'\t' + line + u'\n'
                                                     : test::sourceHeader();
        // When the bad line has been moved into the header, no data line is added for it.
        const QString rest = header == test::sourceHeader() ? line + u'\n' : QString();
        const QString path = library.write(
            QStringLiteral("bad.tsv"),
            (header + QStringLiteral("1\t1\t1\t1\t2\t木\tmù\t\t\t\t1\t0\n") + rest).toUtf8());
        const QString description =
            failure([&] { SourceTable::importFile(*library.db, FieldCodec(library.keys), path); });
        QVERIFY2(description.endsWith(message), qPrintable(description));
        QVERIFY(library.records() == before);
        // The library tool says the same and adds nothing either.
        QVERIFY(!test::runLibraryTool({QStringLiteral("--import"), library.folder.path(), path}));
        // The tool also fails here, and it too leaves the records unchanged.
        QVERIFY(library.records() == before);
    }

    // A table as teachers write it: the ten natural columns, no Type and no
    // 难字; the records are Chinese and not difficult.
    void teachersTablesNeedNoTypeOrDifficultColumn()
    {
        // The table has ten columns and CRLF line ends; the Type and 难字 columns are absent.
        Library library;
        const QString path = library.write(
            QStringLiteral("teacher.csv"),
            QStringLiteral("年级,学期,单元,课,表12,生字,拼音,组词,造句,相近字\r\n"
                           "2,1,3,识字1,2,秋,qiū,秋天,秋天来了。,和\r\n"
                           "2,1,3,识字1,1,气,qì,天气,,\r\n")
                .toUtf8());
        const QList<SourceRecord> read = SourceTable::read(path);
        QCOMPARE(characters(read), (QStringList{QStringLiteral("秋"), QStringLiteral("气")}));
        for (const SourceRecord &r : read) {
            QCOMPARE(r.type, 1);
            QCOMPARE(r.difficult, 0);
        }
        QCOMPARE(read.first().place.lesson, QStringLiteral("识字1"));
        QCOMPARE(read.first().similar, QStringLiteral("和"));
        // importFile returns the number of records it added.
        QCOMPARE(SourceTable::importFile(*library.db, FieldCodec(library.keys), path), 2);
        QCOMPARE(library.records().last().character, QStringLiteral("气"));
    }

    // Every fault of a table is told at once, each with its line and field,
    // the first twenty of them; a short row says how many fields it has.
    void allFaultsAreToldAtOnce()
    {
        QString text = test::sourceHeader() + QStringLiteral("1\t1\t1\t1\t2\t木\tmù\t\t\t\t1\t0\n");
        text += QStringLiteral("1\t1\tx\t1\t2\t山\tshān\t\t\t\t9\t0\n");  // line 3: two faults
        text += QStringLiteral("1\t1\t1\t1\t2\t山\tshān\t\t\t\n");          // line 4: 10 fields
        for (int i = 0; i < 22; ++i)
            text += QStringLiteral("7\t1\t1\t1\t2\t水\tshuǐ\t\t\t\t1\t0\n");  // lines 5..26
        const QString told = failure([&] { SourceTable::parse(text, QStringLiteral("t.tsv")); });
        const QStringList lines = told.split(u'\n');
        QCOMPARE(lines.first(), QStringLiteral("字表有 25 处错误："));
        QCOMPARE(lines.at(1), QStringLiteral("t.tsv:3: 单元 必须是整数，不能是“x”"));
        QCOMPARE(lines.at(2), QStringLiteral("t.tsv:3: Type 必须是 0、1 或 2，不能是“9”"));
        QCOMPARE(lines.at(3), QStringLiteral("t.tsv:4: 第 4 行有 10 个字段，标题行有 12 个"));
        QCOMPARE(lines.at(4), QStringLiteral("t.tsv:5: 年级 必须是 1 到 6，不能是“7”"));
        // The first 20 faults are listed (2 + 1 + 17 lines), between the heading line and one
        // closing line that reports the 5 left unlisted.
        QCOMPARE(lines.size(), 1 + 20 + 1);
        QCOMPARE(lines.last(), QStringLiteral("……另外还有 5 处错误没有列出。"));
    }

    // Files the reader cannot take are told as what they are, not as a
    // table without its columns.
    void unreadableFilesAreToldAsWhatTheyAre_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("told");
        const QString table = test::sourceHeader() + QStringLiteral("1\t1\t1\t1\t2\t秋\tqiū\t秋天\t\t\t1\t0\n");
        QString carriageReturns = table;
        // Every line end becomes a lone CR, so the whole file reaches the reader as a single line.
        carriageReturns.replace(u'\n', u'\r');
        QTest::newRow("lines ended by CR alone") << carriageReturns.toUtf8() << QStringLiteral("单独的回车符（CR");
        QStringEncoder big5("Big5");
        QString traditional = table;
        // The column names are changed to their traditional forms in the text that is then encoded
        // as Big5.
        traditional.replace(QStringLiteral("年级"), QStringLiteral("年級"))
            .replace(QStringLiteral("单元"), QStringLiteral("單元"))
            .replace(QStringLiteral("组词"), QStringLiteral("組詞"));
        QTest::newRow("Big5") << QByteArray(big5.encode(traditional)) << QStringLiteral("Big5 编码");
    }

    void unreadableFilesAreToldAsWhatTheyAre()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, told);
        Library library;
        const QString description = failure([&] { SourceTable::read(library.write(QStringLiteral("t.tsv"), bytes)); });
        QVERIFY2(description.contains(told), qPrintable(description));
        // Column faults, such as the duplicated-column message, contain this phrase. Its absence
        // shows the file was not reported as a table with bad columns.
        QVERIFY2(!description.contains(QStringLiteral("这一列")), qPrintable(description));
    }

    // A file far larger than any table is refused before it is read.
    void hugeFilesAreRefusedUnread()
    {
        Library library;
        const QString path = library.write(QStringLiteral("huge.tsv"), test::sourceHeader().toUtf8());
        QFile file(path);
        // resize extends the file to one byte past the limit. The check must depend on the file's
        // size, because its content is only a header.
        QVERIFY(file.resize(SourceTable::MaxFileBytes + 1));
        const QString description = failure([&] { SourceTable::read(path); });
        QVERIFY2(description.contains(QStringLiteral("超过了 16 MB 的上限")), qPrintable(description));
    }

    void aFailingWriteRollsTheWholeImportBack()
    {
        Library library;
        const QList<SourceRecord> before = library.records();
        // The trigger aborts any insert whose pinyin is 'fail', so 木 is inserted first and the 水
        // row then fails. The assertion after the import checks that the earlier insert was undone
        // as well.
        library.db->execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON word WHEN NEW.拼音='fail' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const QString path = library.write(QStringLiteral("t.tsv"),
                                           (test::sourceHeader() + QStringLiteral("1\t1\t1\t1\t2\t木\tmù\t\t\t\t1\t0\n"
                                                                                  "1\t1\t1\t1\t2\t水\tfail\t\t\t\t1\t0\n"))
                                               .toUtf8());
        QVERIFY(failure([&] { SourceTable::importFile(*library.db, FieldCodec(library.keys), path); })
                    .contains(QStringLiteral("refused")));
        QVERIFY(library.records() == before);
        // The library stays usable: the next import goes in.
        library.db->execute(QStringLiteral("DROP TRIGGER refuse"));
        // The same file, now without the trigger, adds both rows. The failed import therefore left
        // the database able to take the next one.
        QCOMPARE(SourceTable::importFile(*library.db, FieldCodec(library.keys), path), 2);
        QCOMPARE(library.records().size(), before.size() + 2);
    }

    void theToolImportsIntoALibraryAndExportsASelection()
    {
        Library library;
        const QString added = library.write(
            QStringLiteral("added.csv"),
            QStringLiteral("年级,学期,单元,课,表12,生字,拼音,组词,造句,相近字,Type,难字\n1,1,1,2,2,木,mù,\"树木,木头\",,,1,0\n")
                .toUtf8());
        // The tool appends to the existing library: 木 comes after the five fixture records.
        QVERIFY(test::runLibraryTool({QStringLiteral("--import"), library.folder.path(), added}));
        QCOMPARE(characters(library.records()), QStringLiteral("一 二 上 人 ā 木").split(u' '));
        QCOMPARE(library.records().last().phrases, QStringLiteral("树木,木头"));

        struct Case {
            QStringList options;
            QString expected;
        };
        // Traced against the fixture and 木: a grade limits the export to term 1 unless --term is
        // given, which is why 人 (term 2) appears only with --term 2. No options export every
        // record.
        const QList<Case> cases = {
            {{"--grade", "1"}, "一 二 上 ā 木"},
            {{"--grade", "1", "--unit", "1"}, "一 二 ā 木"},
            {{"--grade", "1", "--lesson", "2"}, "二 木"},
            {{"--grade", "1", "--table", "1"}, "上 ā"},
            {{"--grade", "1", "--term", "2"}, "人"},
            {{"--grade", "1", "--difficult"}, "二"},
            {{}, "一 二 上 人 ā 木"},
        };
        for (const Case &c : cases) {
            // Each case writes the same file again, and the export result is read back with the
            // same reader used for imports.
            const QString out = library.folder.file(QStringLiteral("out.csv"));
            QVERIFY(test::runLibraryTool(QStringList{QStringLiteral("--export"), library.folder.path(), out} + c.options));
            QCOMPARE(characters(SourceTable::read(out)).join(u' '), c.expected);
        }
        // An export that names a unit but no grade must fail.
        QVERIFY(!test::runLibraryTool({QStringLiteral("--export"), library.folder.path(),
                                       library.folder.file(QStringLiteral("x.tsv")), QStringLiteral("--unit"),
                                       QStringLiteral("1")}));
    }

    void theDefaultLibraryRoundTripsThroughExportAndImport()
    {
        // Built from the shipped source, exported as CSV, imported into a new
        // empty library: the same records.
        QTemporaryDir original;
        QTemporaryDir copy;
        QVERIFY(original.isValid() && copy.isValid());
        QVERIFY(test::runLibraryTool({QStringLiteral("--out"), original.path(), QStringLiteral(ZILUMO_LIBRARY_SOURCE)}));
        const QString table = QDir(original.path()).filePath(QStringLiteral("library.csv"));
        QVERIFY(test::runLibraryTool({QStringLiteral("--export"), original.path(), table}));
        QVERIFY(test::makeLibrary(copy.path(), QString()));
        QVERIFY(test::runLibraryTool({QStringLiteral("--import"), copy.path(), table}));
        // The same steps as the Library constructor: load the keys first, then open the database
        // with their password.
        auto load = [](const QString &dir) {
            const LibraryKeys keys = LibraryKeys::load(QDir(dir).filePath(KeyFileName));
            auto db = Database::open(QDir(dir).filePath(LibraryFileName), keys.password);
            return SourceTable::load(*db, FieldCodec(keys));
        };
        const QList<SourceRecord> expected = load(original.path());
        // The size check stops the comparison from passing trivially on two empty libraries.
        QVERIFY(expected.size() > 2000);
        QVERIFY(load(copy.path()) == expected);
        // The library built by the tool must match the source table read directly, not only its
        // own export.
        QVERIFY(expected == SourceTable::read(QStringLiteral(ZILUMO_LIBRARY_SOURCE)));
    }
};

QTEST_GUILESS_MAIN(TestImportExport)
#include "test_import_export.moc"
