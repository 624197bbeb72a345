/*
 * Tests the lesson import in two ways. The first runs in memory: LessonPaste::parse splits pasted
 * text into characters, LessonImport::prepare turns those characters into SourceRecords for one
 * lesson place, and Suggestions chooses readings, phrases and sentences from a library, from
 * reference cards by grade, or from the lesson text. The second runs the command-line tool at
 * ZILUMO_MKLIB as a child process with --import-lesson in a fresh program folder. It then reads
 * the stored library back through its key file, Database, SourceTable and FieldCodec. The tool
 * tests compare records by position, so they rely on the order in which the tool stores them.
 */
#include "editor/LessonImport.h"
#include "library/Database.h"
#include "library/FieldCodec.h"
#include "library/LessonTitles.h"
#include "library/LibraryKeys.h"
#include "library/SourceTable.h"
#include "reading/ReferenceCards.h"
#include "reading/Suggestions.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace zilumo;

namespace {

// QString::fromUtf8 decodes the literal's bytes as UTF-8, so the Chinese characters and the
// tone-marked pinyin in the test data reach the checks unchanged.
QString text(const char *utf8) { return QString::fromUtf8(utf8); }

// The outcome of one tool run. exitCode stays -1, and out and err stay empty, when the run did not
// finish normally.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The tool is called with --import-lesson, the library folder, the place options and any extra
// options, and finally the characters as a single argument. It waits up to 60 seconds. Output is
// read only after the process has ended.
ToolRun importLesson(const QString &dir, const QStringList &place, const QString &characters)
{
    QProcess tool;
    tool.start(QStringLiteral(ZILUMO_MKLIB),
               QStringList{QStringLiteral("--import-lesson"), dir} + place + QStringList{characters});
    ToolRun run;
    // On a timeout or a crash, the default ToolRun is returned, with exit code -1 and no output.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = tool.exitCode();
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    run.err = QString::fromUtf8(tool.readAllStandardError());
    return run;
}

// Builds the five place options in the order grade, term, unit, lesson, table. The values stay
// strings, so the bad-input rows can pass words such as "one".
QStringList place(const char *grade, const char *term, const char *unit, const char *lesson, const char *table)
{
    return {QStringLiteral("--grade"), QString::fromUtf8(grade), QStringLiteral("--term"), QString::fromUtf8(term),
            QStringLiteral("--unit"), QString::fromUtf8(unit), QStringLiteral("--lesson"),
            QString::fromUtf8(lesson), QStringLiteral("--table"), QString::fromUtf8(table)};
}

// Loads the keys from the folder's key file and opens the library with their password. It then
// decodes the source table with a FieldCodec made from those same keys.
QList<SourceRecord> records(const QString &dir)
{
    const LibraryKeys keys = LibraryKeys::load(keyFilePathIn(dir));
    auto db = Database::open(libraryPathIn(dir), keys.password);
    return SourceTable::load(*db, FieldCodec(keys));
}

}  // namespace

class TestLessonImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paste_data();
    void paste();
    void importFillsRecordsInOrder();
    void textDecidesTheReading_data();
    void textDecidesTheReading();
    void referenceGivesTheGradesReadingAndPhrases();
    void toolCreatesTheLibraryAndRefusesRepeats();
    void toolTakesTheTextAndTheTitle();
    void toolRefusesBadInput_data();
    void toolRefusesBadInput();
};

// Each row gives the pasted text, the characters taken in first-seen order, each repeated
// character listed once, and the refused non-Chinese characters. For example, "上 下 上 上" gives 上下,
// with 上 repeated. The "beyond 16 bits" row checks that 𠮷, a surrogate pair in QString, is kept as
// one character.
void TestLessonImport::paste_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("characters");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<QString>("refused");
    QTest::newRow("no blanks") << text("天地人") << text("天地人") << QString() << QString();
    QTest::newRow("blanks, lines, punctuation")
        << text(" 天　地，人、\n你;我\t他。“一”") << text("天地人你我他一") << QString() << QString();
    QTest::newRow("repeated") << text("上 下 上 上") << text("上下") << text("上") << QString();
    QTest::newRow("not Chinese") << text("天 a 地 3 ā") << text("天地") << QString() << text("a3ā");
    QTest::newRow("empty") << QString() << QString() << QString() << QString();
    QTest::newRow("blanks only") << text(" ，\n ") << QString() << QString() << QString();
    QTest::newRow("beyond 16 bits") << text("𠮷 天") << text("𠮷天") << QString() << QString();
}

void TestLessonImport::paste()
{
    QFETCH(QString, pasted);
    QFETCH(QString, characters);
    QFETCH(QString, repeated);
    QFETCH(QString, refused);
    const LessonPaste paste = LessonPaste::parse(pasted);
    // Joining with an empty separator compares each whole list as a single string.
    QCOMPARE(paste.characters.join(QString()), characters);
    QCOMPARE(paste.repeated.join(QString()), repeated);
    QCOMPARE(paste.refused.join(QString()), refused);
    // Something to take, or a reason why not.
    QCOMPARE(paste.problem().isEmpty(), refused.isEmpty() && !characters.isEmpty());
    // Only the first refused character has to appear in the message; for "a3ā" that is "a".
    if (!refused.isEmpty())
        QVERIFY(paste.problem().contains(refused.left(1)));
}

// The library holds 天 in grade 1, table 2. Importing 长, 天 and 蝴 into grade 3, term 2, unit 4,
// lesson "12", table 1 must give three records in the pasted order, each placed there with type 1
// and filled fields.
void TestLessonImport::importFillsRecordsInOrder()
{
    SourceRecord known;
    known.place.grade = 1;
    known.place.lesson = text("识字1");
    known.place.table = 2;
    known.character = text("天");
    known.pinyin = text("tiān");
    known.phrases = text("天空，今天");
    known.sentence = text("天上有白云。");
    // The fields are in the order grade, term, unit, lesson, table, matching the checks in the
    // loop below.
    const LessonPlace place{3, 2, 4, text("12"), 1};
    const QList<SourceRecord> library{known};
    SuggestionLibrary suggestionLibrary;
    suggestionLibrary.add(known.character, known.pinyin, known.phrases, known.sentence);
    const LessonImport result =
        LessonImport::prepare(library, place, {text("长"), text("天"), text("蝴")}, Suggestions(suggestionLibrary));
    QCOMPARE(result.records.size(), 3);
    QCOMPARE(result.records.at(0).character, text("长"));
    QCOMPARE(result.records.at(2).character, text("蝴"));
    for (const SourceRecord &r : result.records) {
        QCOMPARE(r.place.grade, 3);
        QCOMPARE(r.place.term, 2);
        QCOMPARE(r.place.unit, 4);
        QCOMPARE(r.place.lesson, text("12"));
        QCOMPARE(r.place.table, 1);
        QCOMPARE(r.type, 1);
        QVERIFY(!r.pinyin.isEmpty());
        QVERIFY2(r.phrases.contains(r.character), qPrintable(r.phrases));
        QVERIFY(!r.similar.isEmpty());
    }
    // The library's own sentence where it has one; the others are made from
    // the card's first phrase, read in the card's reading, and listed.
    QCOMPARE(result.records.at(1).sentence, known.sentence);
    // 长 and 蝴 have no library card, so their sentences are made; 天 keeps the library's sentence.
    QCOMPARE(result.madeSentences, (QStringList{text("长"), text("蝴")}));
    for (const int made : {0, 2}) {
        const SourceRecord &r = result.records.at(made);
        // section with the full-width comma and indices 0, 0 takes the first phrase, the text
        // before the first "，".
        QVERIFY2(r.sentence.contains(r.phrases.section(text("，"), 0, 0)), qPrintable(r.sentence));
        QVERIFY2(Suggestions::readsAs(r.sentence, r.character, r.pinyin), qPrintable(r.sentence));
    }
    // Only 长 is left for review. With no lesson text given, nothing decides its reading.
    QCOMPARE(result.review, QStringList{text("长")});
    // The same character in another lesson table is no repeat.
    QVERIFY(result.alreadyThere.isEmpty());
}

// Each row gives the lesson text, the character, the reading expected from the text and the phrase
// expected first. In "most places decide", 长 occurs five times: 长江, 很长, 很长 and 长江 read cháng, and
// only 长大 reads zhǎng, so cháng wins with 长江. In the last row, 桌子 is expected as zǐ.
void TestLessonImport::textDecidesTheReading_data()
{
    QTest::addColumn<QString>("lessonText");
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("phrase");
    QTest::newRow("长 growing") << text("春天来了，小树苗一天天长大。") << text("长") << text("zhǎng") << text("长大");
    QTest::newRow("长 length") << text("两根绳子比一比长短。") << text("长") << text("cháng") << text("长短");
    QTest::newRow("兴 glad") << text("见到奶奶，我真高兴！") << text("兴") << text("xìng") << text("高兴");
    QTest::newRow("兴 thriving") << text("村里的果园越来越兴旺。") << text("兴") << text("xīng") << text("兴旺");
    QTest::newRow("most places decide") << text("长江很长很长，长大后我要去看长江。") << text("长") << text("cháng")
                                        << text("长江");
    QTest::newRow("neutral tone in the text") << text("桌子上有一本书。") << text("子") << text("zǐ") << text("桌子");
}

void TestLessonImport::textDecidesTheReading()
{
    QFETCH(QString, lessonText);
    QFETCH(QString, character);
    QFETCH(QString, reading);
    QFETCH(QString, phrase);
    // The library's card reads 长 zhǎng: its sentence serves that reading only.
    SourceRecord known;
    known.character = text("长");
    known.pinyin = text("zhǎng");
    known.phrases = text("长高");
    known.sentence = text("小树长高了。");
    known.place.lesson = text("1");
    const LessonPlace place{2, 1, 3, text("7"), 2};
    // Both the library and the suggestions hold only the 长 zhǎng card. The argument before the
    // lesson text is left empty.
    const LessonImport result = LessonImport::prepare({known}, place, {character}, Suggestions(SuggestionLibrary::fromRecords({known})),
                                                      {}, lessonText);
    QCOMPARE(result.records.size(), 1);
    const SourceRecord &r = result.records.first();
    QCOMPARE(r.pinyin, reading);
    QCOMPARE(r.phrases.section(text("，"), 0, 0), phrase);
    // 长高 is a phrase of the zhǎng card, so it may appear only when that reading was chosen.
    QVERIFY2(!r.phrases.contains(text("长高")) || reading == text("zhǎng"), qPrintable(r.phrases));
    QVERIFY(result.review.isEmpty());  // the text decided
    QVERIFY2(Suggestions::readsAs(r.sentence, character, reading), qPrintable(r.sentence));
    // The library's sentence is reused exactly when the character and the reading both match its
    // card; any other row gets a sentence of its own.
    QCOMPARE(r.sentence == known.sentence, character == known.character && reading == known.pinyin);

    // Without the text, or with a text that lacks the character, a
    // character of several readings is left for review.
    if (character != text("子")) {
        // The text 天上有白云。 contains none of the tested characters, so it cannot decide a reading.
        const LessonImport without = LessonImport::prepare({}, place, {character}, Suggestions(), {}, text("天上有白云。"));
        QCOMPARE(without.review, QStringList{character});
    }
}

// Suggestions must follow the reading card of the lesson's grade, and must keep out phrases that
// hold characters met only in later grades.
void TestLessonImport::referenceGivesTheGradesReadingAndPhrases()
{
    // 长 is read cháng in grade 1 and zhǎng in grade 3; 鲸 is met in grade 4 only.
    auto card = [](int grade, const char *character, const char *pinyin, const char *phrases, const char *sentence) {
        SourceRecord r;
        r.place.grade = grade;
        r.character = text(character);
        r.pinyin = text(pinyin);
        r.phrases = text(phrases);
        r.sentence = text(sentence);
        return r;
    };
    auto reference = std::make_shared<ReferenceCards>();
    reference->add({card(1, "长", "cháng", "长短", "这条路很长。"), card(1, "大", "dà", "大小", "大象很大。"),
                    card(1, "鱼", "yú", "小鱼", "河里有小鱼。"), card(3, "长", "zhǎng", "生长，成长", "禾苗长高了。"),
                    card(4, "鲸", "jīng", "鲸鱼", "鲸鱼很大。")});
    // Without any library records, the reference cards alone supply the suggestions.
    const Suggestions suggestions(SuggestionLibrary(), reference);
    // lessonKey is given grade, term, unit and lesson; only the grade differs between these two
    // keys.
    const QString grade1 = SuggestionLibrary::lessonKey(1, 2, 1, text("3"));
    const QString grade3 = SuggestionLibrary::lessonKey(3, 1, 1, text("3"));
    CharacterSuggestion s = suggestions.suggest(text("长"), grade1);
    QCOMPARE(s.readings.value(0), text("cháng"));
    QCOMPARE(s.phrases.value(0), text("长短"));
    QCOMPARE(s.sentence, text("这条路很长。"));
    s = suggestions.suggest(text("长"), grade3);
    QCOMPARE(s.readings.value(0), text("zhǎng"));
    QCOMPARE(s.phrases.value(0), text("生长"));
    QVERIFY2(s.phrases.contains(text("成长")), qPrintable(s.phrases.join(u' ')));
    QCOMPARE(s.sentence, text("禾苗长高了。"));
    // A word with a character the child meets only later stays out while
    // others serve; the word of known characters does not.
    const QStringList fish = suggestions.phrases(text("鱼"), text("yú"), grade1);
    QVERIFY2(!fish.contains(text("鲸鱼")), qPrintable(fish.join(u' ')));
    QVERIFY2(fish.contains(text("小鱼")), qPrintable(fish.join(u' ')));
    // At a grade 4 key, 鲸 is already known, so 鲸鱼 is allowed.
    QVERIFY(suggestions.phrases(text("鱼"), text("yú"), SuggestionLibrary::lessonKey(4, 2, 1, text("3"))).contains(text("鲸鱼")));
}

// The first run creates the library and its key file in a new folder. It lists 长 and 行 for review,
// and stores the three characters in pasted order, with the blank and the comma dropped.
void TestLessonImport::toolCreatesTheLibraryAndRefusesRepeats()
{
    test::ProgramFolder folder;
    const QString dir = folder.file(QStringLiteral("new"));
    ToolRun run = importLesson(dir, place("2", "1", "3", "7", "2"), text("长 行，江"));
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFileInfo::exists(libraryPathIn(dir)));
    QVERIFY(QFileInfo::exists(keyFilePathIn(dir)));
    QVERIFY2(run.out.contains(text("长")) && run.out.contains(text("行")), qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("review")), qPrintable(run.out));
    QList<SourceRecord> stored = records(dir);
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored.at(0).character + stored.at(1).character + stored.at(2).character, text("长行江"));
    // 江 is stored with jiāng, the reading it keeps when it is not left for review.
    QCOMPARE(stored.at(2).pinyin, text("jiāng"));
    QCOMPARE(stored.at(0).place.lesson, text("7"));
    QCOMPARE(stored.at(0).place.table, 2);

    // Again into the same lesson table: 江 is refused, 河 added; table 1 takes 江.
    run = importLesson(dir, place("2", "1", "3", "7", "2"), text("江河"));
    // The run still succeeds when one character is refused; the refusal of 江 is reported on
    // standard error.
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains(text("江")), qPrintable(run.err));
    run = importLesson(dir, place("2", "1", "3", "7", "1"), text("江"));
    QCOMPARE(run.exitCode, 0);
    stored = records(dir);
    // The five records are the first three, then 河 from the second run, then 江 from the table 1
    // run.
    QCOMPARE(stored.size(), 5);
    QCOMPARE(stored.at(3).character, text("河"));
    QCOMPARE(stored.at(4).character, text("江"));
    QCOMPARE(stored.at(4).place.table, 1);
}

// --text supplies the lesson text that decides readings. --title is stored trimmed of its blanks
// and is looked up by grade, term, unit and lesson.
void TestLessonImport::toolTakesTheTextAndTheTitle()
{
    test::ProgramFolder folder;
    const QString dir = folder.file(QStringLiteral("lib"));
    const QString textPath = folder.file(QStringLiteral("lesson.txt"));
    QFile file(textPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text("两根绳子比一比长短，高兴的小朋友跳起来。").toUtf8());
    file.close();
    const ToolRun run = importLesson(dir,
                                     place("2", "1", "3", "7", "2") +
                                         QStringList{QStringLiteral("--text"), textPath, QStringLiteral("--title"),
                                                     text(" 比长短 ")},
                                     text("长兴"));
    QCOMPARE(run.exitCode, 0);
    // The run's output has no "several readings" notice, because the lesson text decided the
    // readings of both 长 and 兴.
    QVERIFY2(!run.out.contains(QStringLiteral("several readings")), qPrintable(run.out));  // the text decided
    const QList<SourceRecord> stored = records(dir);
    QCOMPARE(stored.size(), 2);
    // In the lesson text, 长 is in 长短 (cháng) and 兴 is in 高兴 (xìng).
    QCOMPARE(stored.at(0).pinyin, text("cháng"));
    QVERIFY2(stored.at(0).phrases.startsWith(text("长短")), qPrintable(stored.at(0).phrases));
    QCOMPARE(stored.at(1).pinyin, text("xìng"));
    QVERIFY2(stored.at(1).phrases.startsWith(text("高兴")), qPrintable(stored.at(1).phrases));
    for (const SourceRecord &r : stored)
        QVERIFY2(!r.sentence.isEmpty(), qPrintable(r.character));
    const LibraryKeys keys = LibraryKeys::load(keyFilePathIn(dir));
    auto db = Database::open(libraryPathIn(dir), keys.password);
    QCOMPARE(LessonTitles::load(*db).title(2, 1, 3, text("7")), text("比长短"));
}

// Each row is one bad call: a non-Chinese character, nothing to take, table 3, term 0, a grade
// given as a word, term before grade, a missing text file, --text given twice, a blank title, and
// --title with no value.
void TestLessonImport::toolRefusesBadInput_data()
{
    QTest::addColumn<QStringList>("place");
    QTest::addColumn<QString>("characters");
    QTest::newRow("not Chinese") << place("1", "1", "1", "1", "1") << text("天x");
    QTest::newRow("nothing") << place("1", "1", "1", "1", "1") << text(" ，");
    QTest::newRow("table 3") << place("1", "1", "1", "1", "3") << text("天");
    QTest::newRow("term 0") << place("1", "0", "1", "1", "1") << text("天");
    QTest::newRow("grade word") << place("one", "1", "1", "1", "1") << text("天");
    QTest::newRow("options out of order") << QStringList{QStringLiteral("--term"), QStringLiteral("1"),
                                                          QStringLiteral("--grade"), QStringLiteral("1"),
                                                          QStringLiteral("--unit"), QStringLiteral("1"),
                                                          QStringLiteral("--lesson"), QStringLiteral("1"),
                                                          QStringLiteral("--table"), QStringLiteral("1")}
                                          << text("天");
    const QStringList lesson = place("1", "1", "1", "1", "1");
    QTest::newRow("text file missing") << lesson + QStringList{QStringLiteral("--text"), QStringLiteral("/nonexistent/lesson.txt")}
                                       << text("天");
    QTest::newRow("text twice") << lesson + QStringList{QStringLiteral("--text"), QStringLiteral("a"), QStringLiteral("--text"),
                                                        QStringLiteral("b")}
                                << text("天");
    QTest::newRow("empty title") << lesson + QStringList{QStringLiteral("--title"), QStringLiteral(" ")} << text("天");
    QTest::newRow("title without value") << lesson + QStringList{QStringLiteral("--title")} << text("天");
}

// Every bad call must end with a non-zero exit code and a message on standard error, and must
// leave no library file behind.
void TestLessonImport::toolRefusesBadInput()
{
    QFETCH(QStringList, place);
    QFETCH(QString, characters);
    test::ProgramFolder folder;
    const QString dir = folder.file(QStringLiteral("lib"));
    const ToolRun run = importLesson(dir, place, characters);
    QVERIFY(run.exitCode != 0);
    QVERIFY(!run.err.isEmpty());
    QVERIFY(!QFileInfo::exists(libraryPathIn(dir)));
}

QTEST_GUILESS_MAIN(TestLessonImport)
#include "test_lessonimport.moc"
