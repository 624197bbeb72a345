#include "editor/EditorRecord.h"
#include "library/Database.h"
#include "library/FieldCodec.h"
#include "library/LibraryKeys.h"
#include "library/Scramble.h"
#include "library/SourceTable.h"
#include "support/TestSupport.h"

#include <QStringDecoder>
#include <QTest>

#include <algorithm>

using namespace zilumo;

class TestScramble : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void generatorSequence()
    {
        RuntimeRandom random;
        const double expected[] = {0.7055475, 0.533424, 0.5795186, 0.2895625, 0.301948};
        for (const double value : expected)
            QVERIFY(qAbs(random.next() - value) < 1e-6);
        QVERIFY(qAbs(random.reseedNegative(-1) - 0.224007) < 1e-6);
    }

    void xorRoundTrips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("chinese") << QStringLiteral("今天天气很好，我们去公园玩。");
        QTest::newRow("ascii") << QStringLiteral("The quick brown fox, 12345!");
        QTest::newRow("longer than the key") << QStringLiteral("一二三四五六七八九十一二三四五六七八九十abcdefghijklmnopqrstuvwxyz");
        QTest::newRow("empty") << QString();
    }

    void xorRoundTrips()
    {
        QFETCH(QString, text);
        const QString key = QStringLiteral("abcdefghijklm");
        QString once = text;
        XorWithKey(once, key);
        QCOMPARE(once.size(), text.size());
        if (!text.isEmpty())
            QVERIFY(once != text);
        QString twice = once;
        XorWithKey(twice, key);
        QCOMPARE(twice, text);

        const QString scrambled = XorWithSeededRandom(text, 182879739);
        QCOMPARE(scrambled.size(), text.size());
        QCOMPARE(XorWithSeededRandom(scrambled, 182879739), text);
        QCOMPARE(XorWithSeededRandom(scrambled, -182879739), text);  // a negative seed counts as its absolute value
        for (qsizetype i = 0; i < text.size(); ++i) {
            const int k = text[i].unicode() ^ scrambled[i].unicode();
            QVERIFY(k >= 30 && k <= 100);  // only the low seven bits change
        }
    }

    void xorKeyIsUsedCyclicallyFromItsStart()
    {
        QString text(5, QChar(0));
        XorWithKey(text, QStringLiteral("ab"));
        QCOMPARE(text, QStringLiteral("ababa"));
    }

    void controlCharactersSurviveTheLibraryFile()
    {
        // "a" XOR "a" is NUL, and small codes become control characters.
        test::ProgramFolder folder;
        QVERIFY(test::makeLibrary(folder.path(), QString()));
        const LibraryKeys keys = LibraryKeys::load(folder.file(KeyFileName));
        auto db = Database::open(folder.file(LibraryFileName), keys.password);
        QString sentence = keys.keyC.left(3) + QStringLiteral("\t\r\n天");
        XorWithKey(sentence, keys.keyC);
        QVERIFY(sentence.contains(QChar(0)));
        db->execute(QStringLiteral("INSERT INTO word (造句, Type) VALUES (?, 1)"), {sentence});
        auto set = db->openRecordset(QStringLiteral("select * from word"));
        QCOMPARE(set->fieldText(QStringLiteral("造句")), sentence);
        QCOMPARE(FieldCodec(keys).decodeSentence(set->fieldText(QStringLiteral("造句"))),
                 keys.keyC.left(3) + QStringLiteral("\t\r\n天"));
    }

    void cipherRoundTripsEveryCharacterOfTheCodePage()
    {
        // Every character of the Chinese code page: ASCII and every two-byte
        // code (lead 0x81-0xFE, trail 0x40-0xFE without 0x7F).
        QStringDecoder decoder("GB18030");
        QVERIFY(decoder.isValid());
        QString all;
        for (int c = 1; c < 0x80; ++c)
            all += QChar(c);
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F)
                    continue;
                const char bytes[2] = {char(lead), char(trail)};
                const QString decoded = decoder.decode(QByteArrayView(bytes, 2));
                if (decoded.size() == 1 && decoded[0] != QChar::ReplacementCharacter)
                    all += decoded;
            }
        }
        QVERIFY(all.size() > 20000);
        const StringCipher cipher(QStringLiteral("天地abcdefgh"), QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNO-PQR"));
        int unchanged = 0;
        for (const QChar c : all) {
            const QString stored = cipher.encrypt(QString(c));
            QCOMPARE(stored.size(), 4);
            if (stored.contains(c))
                ++unchanged;
            QCOMPARE(cipher.decrypt(stored), QString(c));
        }
        QVERIFY(unchanged < all.size() / 100);  // the stored text does not carry the character itself
    }

    void cipherDependsOnTheKeysAndDecodesByRoundedLength()
    {
        const StringCipher one(QStringLiteral("天地abcdefgh"), QStringLiteral("key-one"));
        const StringCipher two(QStringLiteral("天地abcdefgh"), QStringLiteral("key-two"));
        QVERIFY(one.encrypt(QStringLiteral("天")) != two.encrypt(QStringLiteral("天")));
        const QString stored = one.encrypt(QStringLiteral("天地"));
        QCOMPARE(stored.size(), 8);
        QCOMPARE(one.decrypt(stored), QStringLiteral("天地"));
        QCOMPARE(one.decrypt(stored.left(6)), QStringLiteral("天 "));  // 6 / 4 rounds to 2; one whole group
        QCOMPARE(one.decrypt(stored.left(2)), QString());              // 2 / 4 rounds to 0 (halves to even)
    }

    void builtLibraryHoldsNoPlainCharacter()
    {
        test::ProgramFolder folder;
        QVERIFY(test::makeLibrary(folder.path(),
                                  QStringLiteral("1\t1\t1\t1\t2\t天\ttiān\t天空，白天\t今天天气很好。\t夫，大\t1\t0\n"
                                                 "1\t1\t1\t拼音1\t2\ta\tā\t\t\t\t0\t0\n")));
        const LibraryKeys keys = LibraryKeys::load(folder.file(KeyFileName));
        auto db = Database::open(folder.file(LibraryFileName), keys.password);
        auto set = db->openRecordset(QStringLiteral("select * from word order by ID"));
        const QString character = set->fieldText(QStringLiteral("生字"));
        QCOMPARE(character.size(), 4);
        for (const QString &field : {QStringLiteral("生字"), QStringLiteral("组词"), QStringLiteral("造句")})
            QVERIFY2(!set->fieldText(field).contains(u'天'), qPrintable(field));
        const FieldCodec codec(keys);
        QCOMPARE(codec.decodeCharacter(character), QStringLiteral("天"));
        QCOMPARE(codec.decodePhrases(set->fieldText(QStringLiteral("组词"))), QStringLiteral("天空，白天"));
        set->moveNext();
        QCOMPARE(set->fieldText(QStringLiteral("生字")), QStringLiteral("a"));  // pinyin items stay plain
    }

    void scrambledTextsWhoseStoredFormStartsOrEndsWithABlankReadBack()
    {
        // One record for each printable ASCII character at both ends of the
        // phrases and the sentence: whatever the keys, some of them scramble
        // to a blank or a line break at an end of the stored text.
        QString source;
        QList<SourceRecord> expected;
        for (char16_t c = 0x21; c < 0x7F; ++c) {
            SourceRecord r;
            r.place.lesson = QStringLiteral("1");
            r.character = QStringLiteral("天");
            r.pinyin = QStringLiteral("tiān");
            r.phrases = QChar(c) + QStringLiteral("天");
            r.sentence = QChar(c) + QStringLiteral("天。") + QChar(c);
            r.place.grade = 1;
            expected << r;
        }
        test::ProgramFolder folder;
        QVERIFY(test::makeLibrary(folder.path(), SourceTable::format(expected)));
        const LibraryKeys keys = LibraryKeys::load(folder.file(KeyFileName));
        auto db = Database::open(folder.file(LibraryFileName), keys.password);
        const QList<SourceRecord> read = SourceTable::load(*db, FieldCodec(keys));
        QCOMPARE(read.size(), expected.size());
        int blankEnds = 0;
        auto set = db->openRecordset(QStringLiteral("select * from word order by ID"));
        for (qsizetype i = 0; i < read.size(); ++i, set->moveNext()) {
            QCOMPARE(read[i].phrases, expected[i].phrases);
            QCOMPARE(read[i].sentence, expected[i].sentence);
            for (const QString &field : {QStringLiteral("组词"), QStringLiteral("造句")}) {
                const QString stored = set->fieldText(field);
                if (stored.trimmed() != stored)
                    ++blankEnds;
            }
        }
        QVERIFY(blankEnds > 0);  // the fixture reaches the case
    }

    void charactersBeyondSixteenBitsAreStoredWhole()
    {
        // 𠮷 is a surrogate pair: stored by the library tool and by the
        // editor's save, it reads back as itself.
        const QString character = QStringLiteral("\U00020BB7");
        test::ProgramFolder folder;
        SourceRecord record;
        record.place.grade = 1;
        record.place.lesson = QStringLiteral("1");
        record.character = character;
        record.pinyin = QStringLiteral("jí");
        record.phrases = character + QStringLiteral("祥");
        QVERIFY(test::makeLibrary(folder.path(), SourceTable::format({record})));
        const LibraryKeys keys = LibraryKeys::load(folder.file(KeyFileName));
        const FieldCodec codec(keys);
        auto db = Database::open(folder.file(LibraryFileName), keys.password);
        const QList<SourceRecord> read = SourceTable::load(*db, codec);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].character, character);
        QCOMPARE(read[0].phrases, record.phrases);

        const EditorFilter filter{QStringLiteral("1"), QStringLiteral("上学期"), QStringLiteral("1"), QStringLiteral("1"),
                                  QStringLiteral("表2")};
        const FieldValues fields = savedRecordFields(filter, {character + QStringLiteral("天"), QStringLiteral("jí"), {}, {}, {}},
                                                     true, &codec);
        const auto stored = std::find_if(fields.begin(), fields.end(),
                                         [](const auto &field) { return field.first == QStringLiteral("生字"); });
        QVERIFY(stored != fields.end());
        QCOMPARE(stored->second.toString().size(), 8);
        QCOMPARE(codec.decodeCharacter(stored->second.toString()), character);
    }
};

QTEST_GUILESS_MAIN(TestScramble)
#include "test_scramble.moc"
