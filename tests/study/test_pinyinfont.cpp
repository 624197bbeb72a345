// Pinyin is drawn by the pinyin font itself: every tone-marked vowel of the
// shipped library's pinyin has a glyph of its own in it (no fallback font),
// on the card and in the pinyin boxes, while Chinese keeps its font.

#include "render/CardRenderer.h"

#include <QFile>
#include <QFontInfo>
#include <QPainterPath>
#include <QRawFont>
#include <QSet>
#include <QTest>

using namespace zilumo;

namespace {

// The characters of the library's pinyin column that are not plain letters.
QSet<QChar> markedVowels(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("%s cannot be read", qPrintable(path));
    QSet<QChar> marked;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    int column = -1;
    for (const QString &line : lines) {
        if (line.startsWith(u'#') || line.isEmpty())
            continue;
        const QStringList fields = line.split(u'\t');
        if (column < 0) {
            column = int(fields.indexOf(QStringLiteral("拼音")));
            continue;
        }
        if (column >= fields.size())
            continue;
        for (const QChar c : fields[column])
            if (c.isLetter() && c.unicode() > 0x7F && c.script() == QChar::Script_Latin)
                marked.insert(c);
    }
    return marked;
}

}  // namespace

class TestPinyinFont : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyMarkedVowelIsInThePinyinFont()
    {
        const QString every = QStringLiteral("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜüêɑɡ");
        QSet<QChar> wanted(every.begin(), every.end());
        const QSet<QChar> used = markedVowels(QStringLiteral(ZILUMO_SOURCE_DIR "/data/library.tsv"));
        QVERIFY(used.size() >= 20);  // the file was read and its pinyin found
        wanted.unite(used);

        QFont chinese(QStringLiteral("宋体"));
        chinese.setPointSizeF(26.25);
        const QFont fonts[] = {CardRenderer::pinyinFont(chinese), CardRenderer::itemFont(2), CardRenderer::itemFont(0)};
        for (const QFont &font : fonts) {
            QCOMPARE(QFontInfo(font).family(), QString::fromLatin1(CardRenderer::PinyinFamily));
            const QRawFont raw = QRawFont::fromFont(font);
            QVERIFY(raw.isValid());
            QCOMPARE(raw.familyName(), QString::fromLatin1(CardRenderer::PinyinFamily));
            for (const QChar c : wanted)
                QVERIFY2(raw.supportsCharacter(c), qPrintable(QStringLiteral("%1 U+%2").arg(c).arg(c.unicode(), 4, 16)));
        }
        // Chinese in a pinyin text falls back to the Chinese font, not to any font.
        QCOMPARE(CardRenderer::pinyinFont(chinese).families().value(1), QStringLiteral("宋体"));
        QVERIFY(!QRawFont::fromFont(fonts[0]).supportsCharacter(QChar(0x5929)));  // 天 comes from the next family
    }

    // The face is chosen from the font database, not from whichever face the
    // font system falls back to: it draws every tone vowel itself, and a
    // family that is not installed is never taken for one (the font system
    // would hand out another face under its name).
    void theChosenFaceDrawsEveryToneVowel()
    {
        const QString face = CardRenderer::pinyinFamily();
        QCOMPARE(face, QString::fromLatin1(CardRenderer::PinyinFamily));  // installed with the program
        QVERIFY(CardRenderer::coversToneVowels(face));
        QFont font = CardRenderer::pinyinFont(QFont(QStringLiteral("宋体")));
        font.setPixelSize(24);
        const QRawFont raw = QRawFont::fromFont(font);
        QCOMPARE(raw.familyName(), face);
        for (const QChar c : CardRenderer::toneVowels())
            QVERIFY2(raw.supportsCharacter(c), qPrintable(QStringLiteral("%1 U+%2").arg(c).arg(c.unicode(), 4, 16)));
        QCOMPARE(CardRenderer::toneVowels().size(), 25);
        QVERIFY(!CardRenderer::coversToneVowels(QStringLiteral("Zilumo No Such Face")));
    }

    void aAndGHaveTheTextbookForms()
    {
        // The single-storey a and g: the pinyin font draws "a" as "ɑ" and "g" as "ɡ".
        const QRawFont raw = QRawFont::fromFont(CardRenderer::itemFont(2));
        auto outline = [&](const QString &text) {
            const QList<quint32> glyphs = raw.glyphIndexesForString(text);
            return glyphs.size() == 1 ? raw.pathForGlyph(glyphs[0]) : QPainterPath();
        };
        QCOMPARE(outline(QStringLiteral("a")), outline(QStringLiteral("ɑ")));
        QCOMPARE(outline(QStringLiteral("g")), outline(QStringLiteral("ɡ")));
        QVERIFY(outline(QStringLiteral("a")) != outline(QStringLiteral("o")));
    }
};

QTEST_MAIN(TestPinyinFont)
#include "test_pinyinfont.moc"
