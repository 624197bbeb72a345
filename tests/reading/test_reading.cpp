#include "reading/Pinyin.h"
#include "reading/TextReader.h"
#include "library/Database.h"
#include "library/LibraryKeys.h"
#include "library/Readings.h"
#include "library/SourceTable.h"
#include "speech/SapiXml.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace zilumo;

namespace {

QString readingLine(const QString &text, const QString &item = {}, const QString &pinyin = {})
{
    TextReader reader;
    return TextReader::line(text, reader.read(text, item, pinyin), true);
}

// The syllables of a line, punctuation left out.
QStringList syllablesOf(const QString &line)
{
    static const QRegularExpression notSyllable(QStringLiteral("[^\\p{L}0-9]+"));
    return line.split(notSyllable, Qt::SkipEmptyParts);
}

QString runRead(const QStringList &arguments, const QByteArray &input, int &exitCode, QString *errors = nullptr)
{
    QProcess process;
    process.start(QStringLiteral(ZILUMO_READ), arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return QStringLiteral("(timed out)");
    exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (errors)
        *errors = QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

class TestReading : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void agreesWithTheReviewedList();
    void cardsWithoutToneAreReadWithTheirSyllable();
    void rulesAndTypedText_data();
    void rulesAndTypedText();
    void reviewedReadingsWin();
    void voiceGetsNumberedPinyinPlacedOnTheCharacters();
    void readCommand();
    void libraryKeepsReviewedReadings();
};

// The reviewed list of the library's phrases and sentences: the share read
// right, syllable and tone, must stay at 99 % of phrases and 98 % of sentences
// (a sentence counts only when every syllable is right).
void TestReading::agreesWithTheReviewedList()
{
    QFile file(QStringLiteral(ZILUMO_READINGS));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    int total[2] = {0, 0};
    int right[2] = {0, 0};
    QStringList errors;
    TextReader reader;
    for (const QString &line : lines) {
        if (line.startsWith(u'#'))
            continue;
        const QStringList f = line.split(u'\t');
        QCOMPARE(f.size(), 4);
        const int kind = f.at(0) == u"S" ? 1 : 0;
        const qsizetype colon = f.at(1).indexOf(u':');
        const QString got = TextReader::line(f.at(2), reader.read(f.at(2), f.at(1).left(colon), f.at(1).mid(colon + 1)), true);
        ++total[kind];
        if (syllablesOf(got) == syllablesOf(f.at(3)))
            ++right[kind];
        else
            errors.append(QStringLiteral("%1 %2: %3 (reviewed: %4)").arg(f.at(0), f.at(2), got, f.at(3)));
    }
    QVERIFY(total[0] >= 1500);
    QVERIFY(total[1] >= 400);
    const double phrases = 100.0 * right[0] / total[0];
    const double sentences = 100.0 * right[1] / total[1];
    qInfo("phrases %d/%d (%.2f %%), sentences %d/%d (%.2f %%)", right[0], total[0], phrases, right[1], total[1],
          sentences);
    for (const QString &error : errors)
        qInfo("%s", qPrintable(error));
    QVERIFY2(phrases >= 99.0, qPrintable(QString::number(phrases)));
    QVERIFY2(sentences >= 98.0, qPrintable(QString::number(sentences)));
}

// Every card of the default library whose pinyin has no tone mark, and 啊, is
// read with its own syllable in the neutral tone, alone and as the card's text
// begins, never as a letter name.
void TestReading::cardsWithoutToneAreReadWithTheirSyllable()
{
    int toneless = 0;
    for (const SourceRecord &record : SourceTable::read(QStringLiteral(ZILUMO_LIBRARY_SOURCE))) {
        const QString pinyin = record.pinyin.trimmed();
        const QStringList syllables = Pinyin::firstReading(pinyin);
        if (syllables.size() != 1 || Pinyin::tone(syllables.first()) != 5)
            continue;
        ++toneless;
        const QString cardText = record.character + QStringLiteral("；\r\n\r\n") + record.phrases;
        TextReader reader;
        const QList<ReadSyllable> reading = reader.read(cardText, record.character, pinyin);
        QVERIFY(!reading.isEmpty());
        QCOMPARE(reading.first().pinyin, syllables.first());
        const EngineText engine = SapiXml::plainText(record.character, {record.character, pinyin}, true);
        QCOMPARE(engine.ssml.trimmed(), syllables.first());
    }
    QCOMPARE(toneless, 32);
    QCOMPARE(readingLine(QStringLiteral("啊"), QStringLiteral("啊"), QStringLiteral("a")), QStringLiteral("a"));
    QCOMPARE(SapiXml::plainText(QStringLiteral("啊"), {QStringLiteral("啊"), QStringLiteral("a")}, true).ssml.trimmed(),
             QStringLiteral("a5"));
}

void TestReading::rulesAndTypedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *name, const char *text, const char *card, const char *expected) {
        QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(card) << QString::fromUtf8(expected);
    };
    row("decimal", "3.5", "", "sān diǎn wǔ");
    row("percent", "50%", "", "bǎi fēn zhī wǔ shí");
    row("full-width year", "２０２６年", "", "èr líng èr liù nián");
    row("letters spelled", "ABC", "", "ēi bì xī");
    row("numbers in a sentence", "我有2个苹果，他有12个。", "", "wǒ yǒu liǎng gè píng guǒ，tā yǒu shí èr gè。");
    row("large numbers", "1200 10086 100", "", "yì qiān èr bǎi yí wàn líng bā shí liù yì bǎi");
    row("decimal percent", "12.05%", "", "bǎi fēn zhī shí èr diǎn líng wǔ");
    row("pinyin typed", "zhǎng ma5", "", "zhǎng ma");
    row("yi and bu", "一个，一天，第一，看一看，不是，不好，好不好", "", "yí gè，yì tiān，dì yī，kàn yi kàn，bú shì，bù hǎo，hǎo bu hǎo");
    row("de", "他高兴地跑了，跑得很快，土地", "", "tā gāo xìng de pǎo le，pǎo de hěn kuài，tǔ dì");
    row("card reading", "长；\r\n\r\n长大，校长", "长:zhǎng", "zhǎng；zhǎng dà，xiào zhǎng");
    row("no card", "长，长短", "", "cháng，cháng duǎn");
    row("card of several readings", "长", "长:cháng，zhǎng", "cháng");
    row("growing", "我长高了，那只小猫，种树", "", "wǒ zhǎng gāo le，nà zhī xiǎo māo，zhòng shù");
    row("kinship", "妈妈和姐姐", "", "mā ma hé jiě jie");
    row("quotes kept", "他说：“好！”", "", "tā shuō：“hǎo！”");
    row("a-not-a and v-yi-v across words", "行不行，要不要，等一等，一步一步", "",
        "xíng bu xíng，yào bu yào，děng yi děng，yí bù yí bù");
    row("zhao and liao after bu", "睡不着，火着了，吃不了，穿着", "", "shuì bù zháo，huǒ zháo le，chī bù liǎo，chuān zhe");
    row("repeated measure with de", "一颗一颗地放，一次又一次地跳", "", "yì kē yì kē de fàng，yí cì yòu yí cì de tiào");
}

void TestReading::rulesAndTypedText()
{
    QFETCH(QString, text);
    QFETCH(QString, card);
    QFETCH(QString, expected);
    const qsizetype colon = card.indexOf(u':');
    QCOMPARE(readingLine(text, colon > 0 ? card.left(colon) : QString(), colon > 0 ? card.mid(colon + 1) : QString()),
             expected);
}

// A reviewed reading of a phrase or sentence is taken as it stands; one that
// does not fit its text is left out.
void TestReading::reviewedReadingsWin()
{
    TextReader reader;
    reader.setReviewed({{QStringLiteral("长大"), QStringLiteral("cháng dà")},
                        {QStringLiteral("校长"), QStringLiteral("xiào")},
                        {QStringLiteral("我们走吧。"), QStringLiteral("wo3 men5 zou3 ba5")}});
    QCOMPARE(TextReader::line(QStringLiteral("长大，校长"), reader.read(QStringLiteral("长大，校长")), true),
             QStringLiteral("cháng dà，xiào zhǎng"));
    QCOMPARE(TextReader::line(QStringLiteral("我们走吧。"), reader.read(QStringLiteral("我们走吧。")), false),
             QStringLiteral("wo3 men5 zou3 ba5。"));
    QVERIFY(!TextReader::isValidReviewed(QStringLiteral("校长"), QStringLiteral("xiào")));
    QVERIFY(!TextReader::isValidReviewed(QStringLiteral("校长"), QStringLiteral("xiào zzz")));
    QVERIFY(TextReader::isValidReviewed(QStringLiteral("校长。"), QStringLiteral("xiào zhǎng")));
}

// The engine is given one tone-numbered syllable per word, and each maps back
// to its character; markup around the text still works.
void TestReading::voiceGetsNumberedPinyinPlacedOnTheCharacters()
{
    const QString text = QStringLiteral("长；\r\n\r\n长大，3.5");
    const EngineText engine = SapiXml::plainText(text, {QStringLiteral("长"), QStringLiteral("zhǎng")}, true);
    QCOMPARE(engine.ssml, QStringLiteral("zhang3 . zhang3 da4 , san1 dian3 wu3 "));
    const QStringList words = engine.ssml.split(u' ', Qt::SkipEmptyParts);
    const QStringList sources = {QStringLiteral("长"), QStringLiteral("；\r\n\r\n"), QStringLiteral("长"), QStringLiteral("大"),
                                 QStringLiteral("，"), QStringLiteral("3"), QStringLiteral("."), QStringLiteral("5")};
    int at = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        int position = -1;
        int length = -1;
        QVERIFY(engine.sourceSpan(at, int(words.at(i).size()), position, length));
        QCOMPARE(text.mid(position, length), sources.at(i));
        at += int(words.at(i).size()) + 1;
    }
    const SapiXmlResult markup = SapiXml::translate(QStringLiteral("<emph>长大</emph>了"), {}, 0, true);
    QVERIFY(markup.ok);
    QCOMPARE(markup.text.ssml, QStringLiteral("<emphasis>zhang3 da4 </emphasis>le5 "));
}

void TestReading::readCommand()
{
    int code = -1;
    QCOMPARE(runRead({QStringLiteral("长"), QStringLiteral("校长。")}, {}, code), QStringLiteral("cháng\nxiào zhǎng。\n"));
    QCOMPARE(code, 0);
    QCOMPARE(runRead({QStringLiteral("--card"), QStringLiteral("长:zhǎng"), QStringLiteral("长")}, {}, code),
             QStringLiteral("zhǎng\n"));
    QCOMPARE(code, 0);
    QCOMPARE(runRead({QStringLiteral("--numbers")}, QByteArray("地:de\t地\n地\n3.5\n"), code), QStringLiteral("de5\ndi4\nsan1 dian3 wu3\n"));
    QCOMPARE(code, 0);
    QString errors;
    runRead({}, QByteArray("好\n\xff\xfe\n"), code, &errors);
    QCOMPARE(code, 1);
    QVERIFY2(errors.contains(QStringLiteral("line 2 is not UTF-8")), qPrintable(errors));
    runRead({QStringLiteral("--card"), QStringLiteral("长")}, {}, code, &errors);
    QCOMPARE(code, 2);

    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("read.wav"));
    QCOMPARE(runRead({QStringLiteral("--wav"), wav, QStringLiteral("你好")}, {}, code, &errors), QStringLiteral("nǐ hǎo\n"));
    QVERIFY2(code == 0, qPrintable(errors));
    QFile file(wav);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE");
    QVERIFY(bytes.size() > 44 + 22050 / 10);  // a tenth of a second or more
}

// The library tool stores reviewed readings in table "reading" beside "word";
// a library without the table has none; a reading that does not fit its text
// stops the tool before a library is written.
void TestReading::libraryKeepsReviewedReadings()
{
    test::ProgramFolder folder;
    const QString source = folder.file(QStringLiteral("source.tsv"));
    const QString readings = folder.file(QStringLiteral("readings.tsv"));
    auto write = [](const QString &path, const QString &text) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    };
    write(source, test::sourceHeader() + QStringLiteral("\n1\t1\t1\t1\t2\t干\tgàn\t干活\t休息一下再接着干吧。\t千\t1\t0\n"));
    write(readings, QStringLiteral("# reviewed\n休息一下再接着干吧。\txiū xi yí xià zài jiē zhe gàn ba。\n"));

    QVERIFY(test::makeLibrary(folder.path(), QStringLiteral("1\t1\t1\t1\t2\t天\ttiān\t天空\t\t\t1\t0\n")));
    {
        const LibraryKeys keys = LibraryKeys::load(folder.file(KeyFileName));
        auto db = Database::open(folder.file(LibraryFileName), keys.password);
        QVERIFY(ReviewedReadings::load(*db).isEmpty());
    }
    QFile::remove(folder.file(LibraryFileName));
    QVERIFY(test::runLibraryTool({QStringLiteral("--readings"), readings, QStringLiteral("--out"), folder.path(), source}));
    const LibraryKeys keys = LibraryKeys::load(folder.file(KeyFileName));
    auto db = Database::open(folder.file(LibraryFileName), keys.password);
    QCOMPARE(ReviewedReadings::load(*db),
             (QHash<QString, QString>{{QStringLiteral("休息一下再接着干吧。"), QStringLiteral("xiū xi yí xià zài jiē zhe gàn ba。")}}));
    db->close();

    QFile::remove(folder.file(LibraryFileName));
    write(readings, QStringLiteral("干活\tgàn\n"));
    QVERIFY(!test::runLibraryTool({QStringLiteral("--readings"), readings, QStringLiteral("--out"), folder.path(), source}));
    QVERIFY(!QFile::exists(folder.file(LibraryFileName)));
}

QTEST_GUILESS_MAIN(TestReading)
#include "test_reading.moc"
