#include "library/Database.h"
#include "library/FieldCodec.h"
#include "library/LibraryKeys.h"
#include "library/SourceTable.h"
#include "reading/Pinyin.h"
#include "reading/SuggestionFigures.h"
#include "reading/Suggestions.h"
#include "reading/TextReader.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <iterator>

using namespace zilumo;

namespace {

QString text(const char *utf8) { return QString::fromUtf8(utf8); }

// The syllable the text reader gives character inside phrase.
QString readingIn(const QString &phrase, const QString &character)
{
    for (const ReadSyllable &s : TextReader().read(phrase)) {
        if (phrase.mid(s.start, s.end - s.start) == character)
            return s.pinyin;
    }
    return QString();
}

}  // namespace

class TestSuggestions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readings_data();
    void readings();
    void lessonReadingLeads();
    void phrasesKeepTheChosenReading_data();
    void phrasesKeepTheChosenReading();
    void libraryPhrasesComeFirstAndSentencesAreNeverMadeUp();
    void likeness_data();
    void likeness();
    void lookAlikesAreAlike();
    void onlyOneChineseCharacterGetsSuggestions();
    void defaultLibraryMadeAgain();
};

void TestSuggestions::readings_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("also");  // another reading offered, empty for a character of one reading
    QTest::newRow("长") << text("长") << text("cháng") << text("zhǎng");
    QTest::newRow("行") << text("行") << text("xíng") << text("háng");
    QTest::newRow("的") << text("的") << text("de") << text("dì");
    QTest::newRow("还") << text("还") << text("hái") << text("huán");
    QTest::newRow("天") << text("天") << text("tiān") << QString();
    QTest::newRow("rare") << text("㑇") << text("zhòu") << QString();
}

void TestSuggestions::readings()
{
    QFETCH(QString, character);
    QFETCH(QString, first);
    QFETCH(QString, also);
    const CharacterSuggestion s = Suggestions().suggest(character);
    QVERIFY(!s.readings.isEmpty());
    QCOMPARE(s.readings.first(), first);
    QCOMPARE(s.readings.count(first), 1);
    QCOMPARE(s.needsReview(), !also.isEmpty());
    if (!also.isEmpty())
        QVERIFY2(s.readings.contains(also), qPrintable(s.readings.join(u' ')));
}

void TestSuggestions::lessonReadingLeads()
{
    // The lesson's other table already reads 长 zhǎng; another lesson does not
    // change the usual reading, but its reading comes before the rarer ones.
    const QString lesson = SuggestionLibrary::lessonKey(2, 1, 3, text("7"));
    SuggestionLibrary library;
    library.add(text("长"), text("zhǎng"), text("长大"), QString(), lesson);
    library.add(text("行"), text("háng"), text("银行"), QString(), lesson);
    const Suggestions suggestions(library);
    QCOMPARE(suggestions.readings(text("长"), lesson), (QStringList{text("zhǎng"), text("cháng")}));
    QCOMPARE(suggestions.readings(text("长"), SuggestionLibrary::lessonKey(2, 1, 3, text("8"))),
             (QStringList{text("cháng"), text("zhǎng")}));
    QCOMPARE(suggestions.readings(text("行")).value(1), text("háng"));
}

void TestSuggestions::phrasesKeepTheChosenReading_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("reading");
    QTest::newRow("长 cháng") << text("长") << text("cháng");
    QTest::newRow("长 zhǎng") << text("长") << text("zhǎng");
    QTest::newRow("行 háng") << text("行") << text("háng");
    QTest::newRow("行 xíng") << text("行") << text("xíng");
    QTest::newRow("重 chóng") << text("重") << text("chóng");
    QTest::newRow("一 (tone changes)") << text("一") << text("yī");
    QTest::newRow("numbered reading") << text("乐") << text("yue4");
}

void TestSuggestions::phrasesKeepTheChosenReading()
{
    QFETCH(QString, character);
    QFETCH(QString, reading);
    const QStringList phrases = Suggestions().phrases(character, reading);
    QVERIFY2(phrases.size() >= 2, qPrintable(phrases.join(u'，')));
    QVERIFY(phrases.join(text("，")).size() <= Suggestions::MaxPhraseChars);
    const QString numbered = Pinyin::numbered(reading);
    for (const QString &phrase : phrases) {
        QVERIFY(phrase.contains(character));
        QVERIFY(phrase.size() >= 2 && phrase.size() <= 4);
        QVERIFY2(Suggestions::sameReading(character, readingIn(phrase, character), numbered),
                 qPrintable(phrase + u' ' + readingIn(phrase, character)));
    }
}

void TestSuggestions::libraryPhrasesComeFirstAndSentencesAreNeverMadeUp()
{
    // 天鹅 is far rarer than 今天 or 天气, yet a card of the library lists it.
    SuggestionLibrary library;
    library.add(text("鹅"), text("é"), text("天鹅，白鹅"), text("湖里有一只白鹅。"));
    const Suggestions suggestions(library);
    QCOMPARE(suggestions.phrases(text("天"), text("tiān")).value(0), text("天鹅"));
    QCOMPARE(suggestions.suggest(text("鹅")).sentence, text("湖里有一只白鹅。"));
    QCOMPARE(suggestions.suggest(text("天")).sentence, QString());
    QCOMPARE(Suggestions().suggest(text("鹅")).sentence, QString());
}

void TestSuggestions::likeness_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("other");
    QTest::addColumn<int>("likeness");
    using L = Suggestions::Likeness;
    QTest::newRow("shared component 青") << text("清") << text("qīng") << text("睛") << int(L::Shape);
    QTest::newRow("a component of the other") << text("请") << text("qǐng") << text("青") << int(L::Shape);
    QTest::newRow("radical 氵 alone") << text("清") << text("qīng") << text("河") << int(L::None);
    QTest::newRow("radical 木 alone") << text("村") << text("cūn") << text("树") << int(L::None);
    QTest::newRow("same syllable") << text("是") << text("shì") << text("事") << int(L::SameSound);
    QTest::newRow("same syllable, other tone") << text("他") << text("tā") << text("塔") << int(L::SameSound);
    QTest::newRow("a component, also the same syllable") << text("妈") << text("mā") << text("马") << int(L::Shape);
    QTest::newRow("in/ing") << text("心") << text("xīn") << text("星") << int(L::NearSound);
    QTest::newRow("zh/z") << text("字") << text("zì") << text("只") << int(L::NearSound);
    QTest::newRow("n/l") << text("你") << text("nǐ") << text("里") << int(L::NearSound);
    QTest::newRow("a whole part of the other") << text("座") << text("zuò") << text("坐") << int(L::Shape);
    QTest::newRow("a part deep inside both (从)") << text("座") << text("zuò") << text("两") << int(L::None);
    QTest::newRow("a part deep inside both (日)") << text("提") << text("tí") << text("都") << int(L::None);
    QTest::newRow("a small part of the other") << text("座") << text("zuò") << text("从") << int(L::None);
    QTest::newRow("unrelated") << text("天") << text("tiān") << text("我") << int(L::None);
    QTest::newRow("itself") << text("天") << text("tiān") << text("天") << int(L::None);
}

void TestSuggestions::likeness()
{
    QFETCH(QString, character);
    QFETCH(QString, reading);
    QFETCH(QString, other);
    QFETCH(int, likeness);
    QCOMPARE(int(Suggestions().likeness(character, reading, other)), likeness);
}

void TestSuggestions::lookAlikesAreAlike()
{
    SuggestionLibrary library;
    for (const char *c : {"清", "请", "晴", "情", "河", "湖", "海", "亲", "轻", "青"})
        library.add(text(c), Suggestions().readings(text(c)).first(), QString(), QString());
    const Suggestions suggestions(library);
    const QStringList alike = suggestions.lookAlikes(text("清"), text("qīng"));
    QCOMPARE(alike.size(), int(Suggestions::MaxLookAlikes));
    // Two by shape, the library's characters first; 河 shares only the radical.
    QCOMPARE(int(suggestions.likeness(text("清"), text("qīng"), alike.at(0))), int(Suggestions::Likeness::Shape));
    QCOMPARE(int(suggestions.likeness(text("清"), text("qīng"), alike.at(1))), int(Suggestions::Likeness::Shape));
    for (const char *c : {"河", "清"})
        QVERIFY(!alike.contains(text(c)));
    QVERIFY(alike.contains(text("轻")) || alike.contains(text("青")));
}

void TestSuggestions::onlyOneChineseCharacterGetsSuggestions()
{
    const Suggestions suggestions;
    for (const QString &input : {QString(), text("a"), text("天空"), text("，"), text("ā")})
        QVERIFY2(suggestions.suggest(input).readings.isEmpty(), qPrintable(input));
    QCOMPARE(suggestions.suggest(text(" 天 ")).character, text("天"));
}

void TestSuggestions::defaultLibraryMadeAgain()
{
    // The default library, built by the library tool and read back, its
    // cards made again as if their characters were typed anew.
    test::ProgramFolder folder;
    QFile source(QStringLiteral(ZILUMO_LIBRARY_SOURCE));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QVERIFY(test::makeLibrary(folder.path(), QString::fromUtf8(source.readAll())));
    const LibraryKeys keys = LibraryKeys::load(keyFilePathIn(folder.path()));
    auto db = Database::open(libraryPathIn(folder.path()), keys.password);
    const QList<SourceRecord> records = SourceTable::load(*db, FieldCodec(keys));
    const SuggestionFigures figures = SuggestionFigures::measure(records);
    qInfo().noquote() << figures.summary();
    // Grades 1 and 2, the cards the suggestions were first measured on, hold
    // their figure; the whole library (grades 3 to 6 with their rarer
    // readings) holds today's.
    QList<SourceRecord> lower;
    std::copy_if(records.begin(), records.end(), std::back_inserter(lower),
                 [](const SourceRecord &r) { return r.place.grade <= 2; });
    const SuggestionFigures lowerFigures = SuggestionFigures::measure(lower);
    qInfo().noquote() << "grades 1 and 2:" << lowerFigures.summary();
    QVERIFY2(lowerFigures.percent(lowerFigures.firstReading) >= 97.0, qPrintable(lowerFigures.summary()));
    // The faults the checks below hold to zero first, then a sample of the rest.
    QStringList faults = figures.faults.filter(QStringLiteral(" reads it "));
    faults += figures.faults.filter(QStringLiteral(" is not alike"));
    for (const QString &fault : faults + figures.faults.mid(0, 40))
        qInfo().noquote() << fault;
    QVERIFY(figures.cards > 1000);
    QVERIFY2(figures.percent(figures.firstReading) >= 96.0, qPrintable(figures.summary()));
    QVERIFY2(figures.percent(figures.sharedPhrase) >= 90.0, qPrintable(figures.summary()));
    QCOMPARE(figures.phraseOtherReading, 0);
    QCOMPARE(figures.lookAlikeFaults, 0);
}

QTEST_GUILESS_MAIN(TestSuggestions)
#include "test_suggestions.moc"
