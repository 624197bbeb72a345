/*
 * Checks how LoadSettings and SaveSettings move the five-line settings file Setting.sys in the
 * program folder between disk and an MdlVar. Each test builds a fresh test::ProgramFolder and then
 * writes bytes or saves a state. It then compares either the exact file bytes or the sixteen
 * values that summary() joins with '|' against the Defaults and Changed strings. Loading is
 * checked to fall back to the default for each bad, cut, mistyped or out-of-range value, and not
 * to write back. Saving is checked for its byte format, for errors thrown as RuntimeError, and for
 * the files it leaves beside Setting.sys.
 */
#include "app/MdlVar.h"
#include "app/Program.h"
#include "app/RuntimeError.h"
#include "app/Settings.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace zilumo;

namespace {

// The sixteen values in file order, for comparisons that show every value.
QString summary(const MdlVar &state)
{
    // settingsPlaceFields supplies the first five values, which leaves the eleven settings below.
    // SmallScreen is shown as a word rather than 0 or 1, so a mix-up with a switch cannot pass
    // unnoticed.
    const AppSettings &a = state.settings;
    return (settingsPlaceFields(state.choice.place)
            + QStringList{QString::number(a.ShowPhrases),
                       QString::number(a.ShowSentence),  QString::number(a.ShowSimilar),
                       QString::number(a.CycleIntervalSec), QString::number(a.CardBackColor),
                       QString::number(a.CardForeColor), QString::number(a.GridColor),
                       QString::number(a.SpeechRate),    QString::number(a.SpeechVolume),
                       a.SpeechFormat,                   a.SmallScreen ? QStringLiteral("small") : QStringLiteral("large")})
        .join(u'|');
}

// The expected summary of a fresh MdlVar and of every value a load cannot use. SpeechFormat is the
// only empty field, so "||" occurs once, and replace() in the tests inserts a kept format at
// exactly that place.
const QString Defaults = QStringLiteral("1|上学期|1|1|2|1|1|1|5500|16777215|255|8421504|0|100||large");

// A state with every value away from its default.
MdlVar changedState()
{
    MdlVar state;
    // Changed shows these as 3|下学期|-1|全部|3. A unit below 1 comes out as -1, meaning every unit.
    // difficultOnly is not part of the file.
    state.choice = {{3, 2, 0, LessonPlace::EveryLesson, 3}, false};
    state.settings.ShowPhrases = 1;
    state.settings.ShowSentence = 0;
    state.settings.ShowSimilar = 1;
    state.settings.CycleIntervalSec = 12;
    state.settings.CardBackColor = 0;
    state.settings.CardForeColor = 65280;
    state.settings.GridColor = 16711680;
    state.settings.SpeechRate = -5;
    state.settings.SpeechVolume = 80;
    state.settings.SpeechFormat = QStringLiteral("8kHz 16Bit Mono");
    state.settings.SmallScreen = true;
    return state;
}
// ShowPhrases and ShowSimilar hold 1 here, as in Defaults. Rows that cut the file therefore cannot
// tell a loaded value from a default in those two fields.
const QString Changed = QStringLiteral("3|下学期|-1|全部|3|1|0|1|12|0|65280|16711680|-5|80|8kHz 16Bit Mono|small");

// The changed state as the file holds it, in code page 936 (下学期, 全部).
const QByteArray ChangedFile = QByteArray("3,\"\xcf\xc2\xd1\xa7\xc6\xda\",-1,\"\xc8\xab\xb2\xbf\",3\r\n"
                                          "1,0,1,12\r\n"
                                          "0,65280,16711680\r\n"
                                          "-5,80,\"8kHz 16Bit Mono\"\r\n"
                                          "#TRUE#\r\n");

// Truncate lets a short file replace a longer one. A failed open or a short write records a test
// failure.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty bytes rather than as an error.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

}  // namespace

// Each slot runs with its own ProgramFolder. Every _data slot supplies the rows for the slot of
// the same name.
class TestSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultsWithoutFile();
    void savedDefaultsHaveTheExactBytes();
    void saveAndReloadRestoresEveryValue();
    void handWrittenFiles_data();
    void handWrittenFiles();
    void randomBytesNeverFail();
    void directoryInPlaceOfTheFile();
    void saveIntoMissingFolderTellsWhy();
    void failedWriteKeepsTheOldFile();
    void lessonWithQuotationMarksRoundTrips_data();
    void lessonWithQuotationMarksRoundTrips();
    void saveRemovesCopiesLeftByAStoppedSave();
};

void TestSettings::defaultsWithoutFile()
{
    test::ProgramFolder folder;
    MdlVar state = changedState();
    // A format distinct from the default makes it visible that loading leaves SpeechFormat alone.
    state.settings.SpeechFormat = QStringLiteral("kept");
    state.choice.difficultOnly = true;
    // With no Setting.sys, every file value returns to its default. SpeechFormat and difficultOnly
    // keep what the state held, and loading creates no file.
    LoadSettings(state);
    QCOMPARE(summary(state), QString(Defaults).replace(QStringLiteral("||"), QStringLiteral("|kept|")));
    QCOMPARE(state.choice.difficultOnly, true);
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("Setting.sys"))));
}

void TestSettings::savedDefaultsHaveTheExactBytes()
{
    test::ProgramFolder folder;
    // In a saved default MdlVar, the lesson "1" is quoted as text while the unit 1 before it is
    // not. The empty SpeechFormat becomes two quotation marks, and SmallScreen false becomes
    // #FALSE#.
    SaveSettings(MdlVar{});
    QCOMPARE(readFile(folder.file(QStringLiteral("Setting.sys"))),
             QByteArray("1,\"\xc9\xcf\xd1\xa7\xc6\xda\",1,\"1\",2\r\n"
                        "1,1,1,5500\r\n"
                        "16777215,255,8421504\r\n"
                        "0,100,\"\"\r\n"
                        "#FALSE#\r\n"));
}

void TestSettings::saveAndReloadRestoresEveryValue()
{
    test::ProgramFolder folder;
    writeFile(folder.file(QStringLiteral("Setting.sys")), QByteArray(4000, 'x'));  // longer than the new file
    // If the save wrote over the old file without cutting it, a tail of x bytes would remain and
    // the comparison would fail.
    SaveSettings(changedState());
    QCOMPARE(readFile(folder.file(QStringLiteral("Setting.sys"))), ChangedFile);

    MdlVar reloaded;
    LoadSettings(reloaded);
    QCOMPARE(summary(reloaded), Changed);

    // Saved again unchanged, the file is the same.
    SaveSettings(reloaded);
    // Identical bytes from a second save show that load and save invert each other for all sixteen
    // values here.
    QCOMPARE(readFile(folder.file(QStringLiteral("Setting.sys"))), ChangedFile);
}

void TestSettings::handWrittenFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("exact format") << ChangedFile << Changed;
    // All line ends are turned into commas. The same values come back, so values are counted
    // across lines rather than per line.
    QTest::newRow("one line") << QByteArray(ChangedFile).replace("\r\n", ",") << Changed;
    // Spaces around values, a tab, a blank line, a lone LF or CR and a lower-case boolean are all
    // accepted. The comma before "\r\n" after 12 adds no value.
    QTest::newRow("LF and CR line ends, blank lines, blanks")
        << QByteArray("3 , \"\xcf\xc2\xd1\xa7\xc6\xda\"\n\n-1,\"\xc8\xab\xb2\xbf\"  ,3\r1,0,1,12,\r\n"
                      "0,65280,16711680\n-5,80,\"8kHz 16Bit Mono\"\n\t#true#")
        << Changed;
    // 12.5 rounds to 12 and 79.5 to 80, the even neighbour in both cases. The quoted "3" reads as
    // a number, unquoted texts read as texts, and 1 reads as true.
    QTest::newRow("unquoted texts, numbers in quotes, 1 for true, halves to even")
        << QByteArray("\"3\",\xcf\xc2\xd1\xa7\xc6\xda,-1,\xc8\xab\xb2\xbf,3,1,0,1,12.5,0,65280,16711680,-5,79.5,"
                      "8kHz 16Bit Mono,1")
        << Changed;
    // The quoted lesson "1,2" keeps its comma, and the bytes between a closing mark and the next
    // comma are dropped. 0,0,0 turns all three switches off.
    QTest::newRow("text with a comma, text after the closing mark dropped")
        << QByteArray("1,\"\xc9\xcf\xd1\xa7\xc6\xda\"junk,1,\"1,2\",2,0,0,0,5500,16777215,255,8421504,0,100,\"a,b\",#FALSE#")
        << QStringLiteral("1|上学期|1|1,2|2|0|0|0|5500|16777215|255|8421504|0|100|a,b|large");

    // An empty file gives every default.
    QTest::newRow("empty file") << QByteArray() << Defaults;
    // The first 27 bytes end after "1,0" on the second line. Grade, term, unit, lesson, table,
    // ShowPhrases and ShowSentence are read, and the nine values after them stay at their
    // defaults.
    QTest::newRow("cut after seven values") << QByteArray(ChangedFile).left(27)
                                            << QStringLiteral("3|下学期|-1|全部|3|1|0|1|5500|16777215|255|"
                                                              "8421504|0|100||large");
    // A term cut short falls back to 上学期 and everything after it stays at its default. The grade
    // before it is still read.
    QTest::newRow("cut inside a Chinese character")
        << QByteArray("3,\"\xcf\xc2\xd1") << QStringLiteral("3|上学期|1|1|2|1|1|1|5500|16777215|255|8421504|0|100||large");
    // Dropping the last four bytes leaves #TRU, which is not a boolean, so SmallScreen stays
    // false. Changed therefore loses its five letters "small" and gains "large".
    QTest::newRow("cut inside the last value")
        << QByteArray(ChangedFile).left(ChangedFile.size() - 4) << Changed.left(Changed.size() - 5) + QStringLiteral("large");
    // Each bad value falls back to its own default and no other value is touched. This covers abc
    // as the grade, an unknown term, unit 70000, table 9, the switches 2 and -1, 12abc, -1 and
    // 16777216 as colours, 1e3, rate 11, volume 101 and #MAYBE#. The valid lesson and format are
    // kept.
    QTest::newRow("wrong types and out of range")
        << QByteArray("abc,\"\xd6\xd0\xd1\xa7\xc6\xda\",70000,\"\xc8\xab\xb2\xbf\",9\r\n"
                      "2,-1,0x1,12abc\r\n"
                      "-1,16777216,1e3\r\n"
                      "11,101,\"8kHz 16Bit Mono\"\r\n"
                      "#MAYBE#\r\n")
        << QStringLiteral("1|上学期|1|全部|2|1|1|1|5500|16777215|255|8421504|0|100|8kHz 16Bit Mono|large");
    // The explicit length keeps the zero byte, at which a plain literal would end. The term, the
    // lesson and the first switch fall back to 上学期, "1" and 1, while the valid values around them
    // load as in Changed.
    QTest::newRow("garbage bytes in some values")
        << QByteArray("3,\"\xff\xfe\",-1,\"\x81\x30\",3\r\n") + QByteArray("\x80\x00\x01", 3)
               + QByteArray(",0,1,12\r\n0,65280,16711680\r\n-5,80,\"8kHz 16Bit Mono\"\r\n#TRUE#\r\n")
        << QStringLiteral("3|上学期|-1|1|3|1|0|1|12|0|65280|16711680|-5|80|8kHz 16Bit Mono|small");
    // Values after the sixteenth are ignored.
    QTest::newRow("extra values are ignored") << ChangedFile + "9,9,9\r\n" << Changed;
    // Older files marked "no library" with the unit -2 and the lesson "-2":
    // every unit and lesson. A unit below 1 is every unit, kept as -1.
    QTest::newRow("no library marks") << QByteArray("2,\"\xc9\xcf\xd1\xa7\xc6\xda\",-2,\"-2\",1")
                                      << QStringLiteral("2|上学期|-1|全部|1|1|1|1|5500|16777215|255|8421504|0|100||large");
    // Unit 0 becomes -1 as the comment above says. Unlike "-2", the lesson "3" is kept as it is.
    QTest::newRow("unit 0") << QByteArray("2,\"\xc9\xcf\xd1\xa7\xc6\xda\",0,\"3\",1")
                            << QStringLiteral("2|上学期|-1|3|1|1|1|1|5500|16777215|255|8421504|0|100||large");
}

void TestSettings::handWrittenFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    test::ProgramFolder folder;
    const QString path = folder.file(QStringLiteral("Setting.sys"));
    writeFile(path, bytes);
    MdlVar state;
    LoadSettings(state);
    QCOMPARE(summary(state), expected);
    QCOMPARE(readFile(path), bytes);  // nothing written back
}

void TestSettings::randomBytesNeverFail()
{
    // Random files made of the format's own characters and raw bytes: every
    // value that is taken lies in its range.
    test::ProgramFolder folder;
    // The alphabet holds the format's digits, signs, separators, quotation mark, boolean letters
    // and line ends, plus some high bytes, so most rounds come near a valid file.
    const QByteArray alphabet("0123456789-+.,\"#TRUEFALSE \r\n\xc9\xcf\xd1\xa7\xc6\xda\x81\xff");
    // A fixed seed makes every run try the same 300 files, so a failure can be repeated.
    QRandomGenerator random(20240503);
    for (int round = 0; round < 300; ++round) {
        // Lengths run from 1 to 199 bytes, because the upper end of bounded() is excluded.
        QByteArray bytes(random.bounded(1, 200), '\0');
        for (char &c : bytes)
            c = round % 3 == 0 ? char(random.bounded(256)) : alphabet.at(random.bounded(int(alphabet.size())));
        writeFile(folder.file(QStringLiteral("Setting.sys")), bytes);
        MdlVar state;
        LoadSettings(state);
        const LessonPlace &s = state.choice.place;
        const AppSettings &a = state.settings;
        // If the term is out of range, the failing file is printed in hex so it can be written
        // again by hand.
        QVERIFY2(s.term == 1 || s.term == 2, bytes.toHex().constData());
        QVERIFY(s.table >= 1 && s.table <= 3);
        QVERIFY(a.ShowPhrases >= 0 && a.ShowPhrases <= 1);
        QVERIFY(a.ShowSentence >= 0 && a.ShowSentence <= 1);
        QVERIFY(a.ShowSimilar >= 0 && a.ShowSimilar <= 1);
        QVERIFY(a.CardBackColor <= 0xFFFFFF && a.CardForeColor <= 0xFFFFFF && a.GridColor <= 0xFFFFFF);
        QVERIFY(a.SpeechRate >= -10 && a.SpeechRate <= 10);
        QVERIFY(a.SpeechVolume >= 0 && a.SpeechVolume <= 100);
        // A lesson or format decoded with replacement characters must not be kept. The load has to
        // fall back to the default instead.
        QVERIFY(!s.lesson.contains(QChar::ReplacementCharacter));
        QVERIFY(!a.SpeechFormat.contains(QChar::ReplacementCharacter));
    }
}

void TestSettings::directoryInPlaceOfTheFile()
{
    test::ProgramFolder folder;
    const QString path = folder.file(QStringLiteral("Setting.sys"));
    // A folder with content stands where the file would be, so it cannot simply be replaced.
    QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    MdlVar state = changedState();
    // The folder loads like a missing file: every value gets its default, and the state's
    // SpeechFormat is kept.
    LoadSettings(state);
    QCOMPARE(summary(state), QString(Defaults).replace(QStringLiteral("||"), QStringLiteral("|8kHz 16Bit Mono|")));

    try {
        SaveSettings(state);
        // QFAIL marks the test failed if the save returns without a RuntimeError.
        QFAIL("saving over a folder succeeded");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.number(), ErrorNumber::PathFileAccess);
        QVERIFY2(error.description().startsWith(QStringLiteral("设置没有保存！")), qPrintable(error.description()));
        QVERIFY2(error.description().contains(QStringLiteral("名为“Setting.sys”的文件夹")),
                 qPrintable(error.description()));
    }
    // A failed save must leave the folder and its content in place.
    QVERIFY(QFileInfo(path + QStringLiteral("/inside")).isDir());
}

void TestSettings::saveIntoMissingFolderTellsWhy()
{
    // The program folder lies below a plain file, so nothing can be created
    // there, whoever runs the test.
    test::ProgramFolder folder;
    writeFile(folder.file(QStringLiteral("plain")), "x");
    // For the rest of this test the program folder lies below a plain file, so it can never be
    // created.
    Program::setFolder(folder.file(QStringLiteral("plain/program")));
    try {
        SaveSettings(changedState());
        QFAIL("saving into a folder that cannot exist succeeded");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.number(), ErrorNumber::PathFileAccess);
        QVERIFY2(error.description().startsWith(QStringLiteral("设置没有保存！\r\n\r\n程序文件夹“")),
                 qPrintable(error.description()));
        QVERIFY2(error.description().contains(QStringLiteral("不存在")), qPrintable(error.description()));
    }
    // Loading from there is the first start.
    MdlVar state = changedState();
    // Loading keeps SpeechFormat, so only an empty one lets the summary match Defaults exactly.
    state.settings.SpeechFormat.clear();
    LoadSettings(state);
    QCOMPARE(summary(state), Defaults);
}

void TestSettings::failedWriteKeepsTheOldFile()
{
    // A file size limit makes the write itself fail, as a full disk would.
    test::ProgramFolder folder;
    const QString path = folder.file(QStringLiteral("Setting.sys"));
    // The first save writes the defaults and also creates the program's own file that the listing
    // at the end expects.
    SaveSettings(MdlVar{});
    const QByteArray old = readFile(path);

    rlimit previous{};
    // The size limit lets the save create its file but fails any write beyond byte 20. SIGXFSZ is
    // ignored because its default action would end the test process. With the signal ignored, the
    // write returns an error instead.
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 20;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString description;
    try {
        SaveSettings(changedState());
    } catch (const RuntimeError &error) {
        description = error.description();
    }
    // The limit and the handler are restored before any check, because a failing check returns
    // from the slot and would leave the process limited for later tests.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    // If the save did not throw, description stays empty and this check fails.
    QVERIFY2(description.startsWith(QStringLiteral("设置没有保存！\r\n\r\n写入设置文件时出错")), qPrintable(description));
    // The old bytes show that Setting.sys itself was never written into. The listing below shows
    // that no partial copy was left.
    QCOMPARE(readFile(path), old);
    // Beside it only the program's own file, written by the first save.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("Setting.sys"), QStringLiteral("Zilumo.ini")}));
}

void TestSettings::lessonWithQuotationMarksRoundTrips_data()
{
    QTest::addColumn<QString>("lesson");
    QTest::addColumn<QByteArray>("field");  // the lesson as saved (code page 936)
    // Marks inside the quoted field are doubled, so 小"蝌蚪" is saved as opening mark, 小, two marks,
    // 蝌蚪, two marks and closing mark.
    QTest::newRow("marks inside") << QStringLiteral("小\"蝌蚪\"") << QByteArray("\"\xd0\xa1\"\"\xf2\xf2\xf2\xbd\"\"\"");
    QTest::newRow("marks at the start") << QStringLiteral("\"小蝌蚪\"找妈妈")
                                        << QByteArray("\"\"\"\xd0\xa1\xf2\xf2\xf2\xbd\"\"\xd5\xd2\xc2\xe8\xc2\xe8\"");
    // A lone mark is saved as four: the opening one, the doubled one and the closing one.
    QTest::newRow("a mark alone") << QStringLiteral("\"") << QByteArray("\"\"\"\"");
    // On reload, the comma inside the quoted field stays part of the lesson and does not split it.
    QTest::newRow("mark and comma") << QStringLiteral("a\",b") << QByteArray("\"a\"\",b\"");
    // Without marks the file is as it always was.
    QTest::newRow("no marks") << QStringLiteral("小蝌蚪找妈妈") << QByteArray("\"\xd0\xa1\xf2\xf2\xf2\xbd\xd5\xd2\xc2\xe8\xc2\xe8\"");
}

void TestSettings::lessonWithQuotationMarksRoundTrips()
{
    QFETCH(QString, lesson);
    QFETCH(QByteArray, field);
    test::ProgramFolder folder;
    MdlVar state;
    state.choice.place.lesson = lesson;
    SaveSettings(state);
    const QByteArray saved = readFile(folder.file(QStringLiteral("Setting.sys")));
    // Only the first line is compared. Grade 1, the default term, unit 1 and table 2 surround the
    // lesson field.
    QCOMPARE(saved.left(saved.indexOf("\r\n")), QByteArray("1,\"\xc9\xcf\xd1\xa7\xc6\xda\",1,") + field + ",2");
    MdlVar reloaded;
    LoadSettings(reloaded);
    QCOMPARE(reloaded.choice.place.lesson, lesson);
    // Comparing whole summaries shows that the marks did not shift any later value.
    QCOMPARE(summary(reloaded), summary(state));
}

void TestSettings::saveRemovesCopiesLeftByAStoppedSave()
{
    // A save stopped between writing its copy and renaming it leaves a
    // complete "Setting.sys.XXXXXX"; the next save removes such copies and
    // nothing else.
    test::ProgramFolder folder;
    // Names made of Setting.sys, a dot and six letters or digits are removed.
    const QStringList leftovers{QStringLiteral("Setting.sys.a1B2c3"), QStringLiteral("Setting.sys.ZZZZZZ")};
    // Each of these differs from a leftover in one way: three characters, seven characters, a
    // character that is not a letter or digit, or another prefix. All of them must survive the
    // save.
    const QStringList others{QStringLiteral("Setting.sys.bak"), QStringLiteral("Setting.sys.a1B2c3d"),
                             QStringLiteral("Setting.sys.a1-2c3"), QStringLiteral("XSetting.sys.a1B2c3")};
    for (const QString &name : leftovers + others)
        writeFile(folder.file(name), ChangedFile);
    SaveSettings(MdlVar{});
    QStringList expected = others;
    expected << QStringLiteral("Setting.sys") << QStringLiteral("Zilumo.ini");
    expected.sort();
    // Hidden files are listed too, so a dot-named copy would also show up. Both lists are sorted
    // so that only their content is compared.
    QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    QCOMPARE(files, expected);
}

// The GUI-less main is used because these tests create no widgets.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
