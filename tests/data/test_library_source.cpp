// Checks the source of the default character library (data/library.tsv): what
// every record must hold for the card to show it, and that the library tool
// builds it and gives the same records back.

#include "app/RuntimeError.h"
#include "library/SourceTable.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace zilumo;

namespace {

const QChar ListSeparator = u'，';

// Characters whose reading in a lesson may be a neutral tone (written
// without a tone mark).
const QString NeutralToneCharacters = QStringLiteral("的了么们吗吧呢啊呀地得着哪啦嘛");

QString where(const SourceRecord &r)
{
    return QStringLiteral("line %1 (%2-%3 单元%4 课%5 表%6 %7)")
        .arg(r.line)
        .arg(r.grade)
        .arg(r.term)
        .arg(r.unit)
        .arg(r.lesson)
        .arg(r.table)
        .arg(r.character);
}

bool isHan(const QString &text)
{
    static const QRegularExpression han(QStringLiteral("^\\p{Han}$"));
    return han.match(text).hasMatch();
}

// Each check returns one line for every fault it finds.
using Check = std::function<QStringList(const QList<SourceRecord> &)>;

QStringList incompleteRecords(const QList<SourceRecord> &records)
{
    QStringList faults;
    for (const SourceRecord &r : records) {
        if (r.grade < 1 || r.grade > 6 || (r.term != 1 && r.term != 2) || r.unit < 1 || r.lesson.trimmed().isEmpty()
            || r.lesson != r.lesson.trimmed() || (r.table != 1 && r.table != 2) || r.character.trimmed().isEmpty()
            || (r.type != 0 && r.type != 1) || (r.difficult != 0 && r.difficult != 1))
            faults << where(r) + QStringLiteral(": grade, term, unit, lesson, table, character or type missing");
    }
    return faults;
}

QStringList pinyinWithoutToneMarks(const QList<SourceRecord> &records)
{
    static const QString marked = QStringLiteral("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜ");
    static const QRegularExpression syllable(QStringLiteral("^[a-zü%1]+$").arg(marked));
    QStringList faults;
    for (const SourceRecord &r : records) {
        if (r.type != 1) {
            if (r.pinyin.trimmed().isEmpty())
                faults << where(r) + QStringLiteral(": pinyin item without pinyin");
            continue;
        }
        qsizetype marks = 0;
        for (const QChar c : r.pinyin)
            marks += marked.contains(c) ? 1 : 0;
        const bool neutral = marks == 0 && NeutralToneCharacters.contains(r.character);
        if (!syllable.match(r.pinyin).hasMatch() || (marks != 1 && !neutral))
            faults << where(r) + QStringLiteral(": pinyin \"%1\" is not one syllable with its tone mark").arg(r.pinyin);
    }
    return faults;
}

QStringList duplicatesInLessonTable(const QList<SourceRecord> &records)
{
    QStringList faults;
    QSet<QString> seen;
    for (const SourceRecord &r : records) {
        const QString key = QStringLiteral("%1/%2/%3/%4/%5/%6")
                                .arg(r.grade)
                                .arg(r.term)
                                .arg(r.unit)
                                .arg(r.lesson)
                                .arg(r.table)
                                .arg(r.character);
        if (seen.contains(key))
            faults << where(r) + QStringLiteral(": twice in its lesson table");
        seen.insert(key);
    }
    return faults;
}

QStringList phrasesWithoutTheirCharacter(const QList<SourceRecord> &records)
{
    QStringList faults;
    for (const SourceRecord &r : records) {
        if (r.type != 1)
            continue;
        if (r.phrases.isEmpty()) {
            faults << where(r) + QStringLiteral(": no phrases");
            continue;
        }
        for (const QString &phrase : r.phrases.split(ListSeparator)) {
            if (!phrase.contains(r.character) || phrase.contains(u','))
                faults << where(r) + QStringLiteral(": phrase \"%1\" lacks the character").arg(phrase);
        }
    }
    return faults;
}

QStringList wrongSentences(const QList<SourceRecord> &records)
{
    QStringList faults;
    for (const SourceRecord &r : records) {
        const bool wanted = r.type == 1 && r.table == 2;
        if (!wanted && !r.sentence.isEmpty())
            faults << where(r) + QStringLiteral(": only 表2 characters have a sentence");
        if (wanted && (!r.sentence.contains(r.character) || !r.sentence.endsWith(u'。')))
            faults << where(r) + QStringLiteral(": sentence \"%1\" lacks the character or the full stop").arg(r.sentence);
    }
    return faults;
}

QStringList similarListsWithoutOthers(const QList<SourceRecord> &records)
{
    QStringList faults;
    for (const SourceRecord &r : records) {
        if (r.similar.isEmpty())
            continue;
        const QStringList items = r.similar.split(ListSeparator);
        const QSet<QString> distinct(items.begin(), items.end());
        for (const QString &item : items) {
            if (!isHan(item) || item == r.character || distinct.size() != items.size()) {
                faults << where(r) + QStringLiteral(": 相近字 \"%1\" must list other characters once each").arg(r.similar);
                break;
            }
        }
    }
    return faults;
}

// The library editor's input limits: a record longer than these could not be
// typed again in its boxes.
QStringList fieldsBeyondTheEditor(const QList<SourceRecord> &records)
{
    QStringList faults;
    for (const SourceRecord &r : records) {
        if (r.character.size() > 4 || r.pinyin.size() > 10 || r.phrases.size() > 40 || r.sentence.size() > 40
            || r.similar.size() > 20)
            faults << where(r) + QStringLiteral(": a field is longer than the editor takes");
    }
    return faults;
}

QList<SourceRecord> fixture(const QString &rows)
{
    return SourceTable::parse(test::sourceHeader() + rows, QStringLiteral("fixture"));
}

}  // namespace

Q_DECLARE_METATYPE(Check)

class TestLibrarySource : public QObject {
    Q_OBJECT

    QList<SourceRecord> m_records;

private Q_SLOTS:
    void initTestCase()
    {
        try {
            m_records = SourceTable::read(QStringLiteral(ZILUMO_LIBRARY_SOURCE));
        } catch (const RuntimeError &error) {
            QFAIL(qPrintable(error.description()));
        }
        QVERIFY(m_records.size() > 2000);
    }

    // Each check on a record that is right and on one with a fault.
    void checksFindFaults_data()
    {
        QTest::addColumn<Check>("check");
        QTest::addColumn<QString>("good");
        QTest::addColumn<QString>("bad");
        const QString good = QStringLiteral("1\t1\t1\t识字1\t2\t天\ttiān\t今天，天空\t今天是晴天。\t大，夫\t1\t0\n");
        QTest::newRow("complete") << Check(incompleteRecords) << good
                                  << QStringLiteral("1\t1\t1\t\t2\t天\ttiān\t今天\t今天是晴天。\t\t1\t0\n");
        QTest::newRow("tone marks") << Check(pinyinWithoutToneMarks) << good
                                    << QStringLiteral("1\t1\t1\t1\t2\t天\ttian1\t今天\t今天是晴天。\t\t1\t0\n");
        QTest::newRow("neutral tone only for particles")
            << Check(pinyinWithoutToneMarks) << QStringLiteral("1\t1\t4\t1\t2\t了\tle\t好了\t秋天来了。\t\t1\t0\n")
            << QStringLiteral("1\t1\t1\t1\t2\t天\ttian\t今天\t今天是晴天。\t\t1\t0\n");
        QTest::newRow("duplicate") << Check(duplicatesInLessonTable)
                                   << good + QStringLiteral("1\t1\t1\t识字1\t1\t天\ttiān\t今天\t\t\t1\t0\n")
                                   << good + good;
        QTest::newRow("phrases") << Check(phrasesWithoutTheirCharacter) << good
                                 << QStringLiteral("1\t1\t1\t1\t2\t天\ttiān\t今天，白云\t今天是晴天。\t\t1\t0\n");
        QTest::newRow("half-width comma") << Check(phrasesWithoutTheirCharacter) << good
                                          << QStringLiteral("1\t1\t1\t1\t2\t天\ttiān\t今天,天空\t今天是晴天。\t\t1\t0\n");
        QTest::newRow("sentence stop") << Check(wrongSentences) << good
                                       << QStringLiteral("1\t1\t1\t1\t2\t天\ttiān\t今天\t今天是晴天\t\t1\t0\n");
        QTest::newRow("sentence character") << Check(wrongSentences) << good
                                            << QStringLiteral("1\t1\t1\t1\t2\t天\ttiān\t今天\t我是小学生。\t\t1\t0\n");
        QTest::newRow("no sentence in 表1") << Check(wrongSentences)
                                            << QStringLiteral("1\t1\t1\t1\t1\t天\ttiān\t今天\t\t\t1\t0\n")
                                            << QStringLiteral("1\t1\t1\t1\t1\t天\ttiān\t今天\t今天是晴天。\t\t1\t0\n");
        QTest::newRow("similar itself") << Check(similarListsWithoutOthers) << good
                                        << QStringLiteral("1\t1\t1\t1\t2\t天\ttiān\t今天\t今天是晴天。\t大，天\t1\t0\n");
        QTest::newRow("similar word") << Check(similarListsWithoutOthers) << good
                                      << QStringLiteral("1\t1\t1\t1\t2\t天\ttiān\t今天\t今天是晴天。\t大夫\t1\t0\n");
        QTest::newRow("editor limits") << Check(fieldsBeyondTheEditor) << good
                                       << QStringLiteral("1\t1\t1\t1\t2\t天\ttiān\t今天\t今天是晴天。\t大，夫，太，添，田，甜，填，舔，恬，忝，阗\t1\t0\n");
    }

    void checksFindFaults()
    {
        QFETCH(Check, check);
        QFETCH(QString, good);
        QFETCH(QString, bad);
        QCOMPARE(check(fixture(good)), QStringList());
        QCOMPARE(check(fixture(bad)).size(), 1);
    }

    void sourceIsValid_data()
    {
        QTest::addColumn<Check>("check");
        QTest::newRow("every record has grade, term, unit, lesson, table and character") << Check(incompleteRecords);
        QTest::newRow("pinyin has its tone mark") << Check(pinyinWithoutToneMarks);
        QTest::newRow("no character twice in one lesson table") << Check(duplicatesInLessonTable);
        QTest::newRow("phrases contain their character") << Check(phrasesWithoutTheirCharacter);
        QTest::newRow("表2 sentences contain their character and end with 。") << Check(wrongSentences);
        QTest::newRow("相近字 lists hold other characters") << Check(similarListsWithoutOthers);
        QTest::newRow("fields fit the editor") << Check(fieldsBeyondTheEditor);
    }

    void sourceIsValid()
    {
        QFETCH(Check, check);
        const QStringList faults = check(m_records);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(u'\n')));
    }

    // The 写字表 of each term holds as many characters as the textbook's.
    void writingTablesMatchTheTextbook_data()
    {
        QTest::addColumn<int>("grade");
        QTest::addColumn<int>("term");
        QTest::addColumn<int>("characters");
        QTest::newRow("一年级上册") << 1 << 1 << 100;
        QTest::newRow("一年级下册") << 1 << 2 << 200;
        QTest::newRow("二年级上册") << 2 << 1 << 250;
        QTest::newRow("二年级下册") << 2 << 2 << 250;
    }

    void writingTablesMatchTheTextbook()
    {
        QFETCH(int, grade);
        QFETCH(int, term);
        QFETCH(int, characters);
        QSet<QString> written;
        for (const SourceRecord &r : m_records) {
            if (r.grade == grade && r.term == term && r.table == 2 && r.type == 1)
                written.insert(r.character);
        }
        QCOMPARE(written.size(), characters);
    }

    void sourceRoundTripsThroughTheTool()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(test::runLibraryTool({QStringLiteral("--out"), dir.path(), QStringLiteral(ZILUMO_LIBRARY_SOURCE)}));
        const QString exported = QDir(dir.path()).filePath(QStringLiteral("exported.tsv"));
        QVERIFY(test::runLibraryTool({QStringLiteral("--export"), dir.path(), exported}));
        const QList<SourceRecord> back = SourceTable::read(exported);
        QCOMPARE(back.size(), m_records.size());
        for (qsizetype i = 0; i < back.size(); ++i)
            QVERIFY2(back[i] == m_records[i], qPrintable(where(m_records[i])));
    }
};

QTEST_GUILESS_MAIN(TestLibrarySource)
#include "test_library_source.moc"
