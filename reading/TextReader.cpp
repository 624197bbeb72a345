#include "reading/TextReader.h"

#include "reading/Dictionary.h"
#include "reading/Pinyin.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace zilumo {

namespace {

constexpr int LongestWord = 8;  // characters

enum class Kind { Han, Number, Letters, Symbol, Pause, Space, Other };

// A code point of the text and where it stands.
struct Point {
    char32_t code = 0;
    int start = 0;
    int end = 0;
    Kind kind = Kind::Other;
};

// A word of the reading: its syllables, each with its place in the text.
struct Word {
    Kind kind = Kind::Han;
    QString text;  // Han words: the characters
    QStringList syllables;
    QList<QPair<int, int>> spans;
    QByteArray partOfSpeech;
    bool fixed = false;  // reviewed or the card's item: no rule changes it
    bool known = true;
};

bool isHan(char32_t c)
{
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF) || c == 0x3007;
}

int digitValue(char32_t c)
{
    if (c >= u'0' && c <= u'9')
        return int(c - u'0');
    if (c >= 0xFF10 && c <= 0xFF19)
        return int(c - 0xFF10);
    return -1;
}

// Latin letters (plain and full-width) and the pinyin vowels with marks.
char32_t latinLetter(char32_t c)
{
    if (c >= 0xFF21 && c <= 0xFF3A)
        return c - 0xFF21 + u'A';
    if (c >= 0xFF41 && c <= 0xFF5A)
        return c - 0xFF41 + u'a';
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
        return c;
    static const QString pinyinVowels = QStringLiteral("āáǎàōóǒòēéěèīíǐìūúǔùǖǘǚǜüĀÁǍÀŌÓǑÒĒÉĚÈĪÍǏÌŪÚǓÙÜ");
    if (c < 0x10000 && pinyinVowels.contains(QChar(char16_t(c))))
        return c;
    return 0;
}

// Long pauses end a sentence, short ones a clause.
QString pauseOf(char32_t c)
{
    switch (c) {
    case u'。': case u'！': case u'？': case u'!': case u'?': case u'…': case u'.': case u'\n': case u'\r':
        return QStringLiteral(".");
    case u'，': case u'、': case u'；': case u'：': case u',': case u';': case u':': case u'—': case u'～':
        return QStringLiteral(",");
    default:
        return QString();
    }
}

// Symbols read as words.
QStringList symbolReading(char32_t c)
{
    switch (c) {
    case u'+': case u'＋': return {QStringLiteral("jia1")};
    case u'=': case u'＝': return {QStringLiteral("deng3"), QStringLiteral("yu2")};
    case u'×': case u'*': return {QStringLiteral("cheng2")};
    case u'÷': return {QStringLiteral("chu2"), QStringLiteral("yi3")};
    case u'<': case u'＜': return {QStringLiteral("xiao3"), QStringLiteral("yu2")};
    case u'>': case u'＞': return {QStringLiteral("da4"), QStringLiteral("yu2")};
    case u'&': case u'＆': return {QStringLiteral("he2")};
    case u'%': case u'％': return {QStringLiteral("bai3"), QStringLiteral("fen1"), QStringLiteral("hao4")};
    case u'℃': return {QStringLiteral("she4"), QStringLiteral("shi4"), QStringLiteral("du4")};
    case u'°': return {QStringLiteral("du4")};
    case u'#': case u'＃': return {QStringLiteral("jing3"), QStringLiteral("hao4")};
    default: return {};
    }
}

// Letter names as Chinese speakers spell them.
QStringList letterName(char32_t upper)
{
    static const char *const names[26] = {
        "ei1",         "bi4",     "xi1",     "di4",     "yi4",      "ai2 fu5", "ji4",          "ai1 qi1", "ai4",
        "jie4",        "kai4",    "ai2 lu5", "ai2 mu5", "en1",      "ou1",     "pi4",          "qiu1",    "a4 er5",
        "ai2 si5",     "ti4",     "you1",    "wei1",    "da1 bu5 liu5", "ai2 ke4 si5", "wai4",    "zei4"};
    if (upper < u'A' || upper > u'Z')
        return {};
    return QString::fromLatin1(names[upper - u'A']).split(u' ');
}

Kind kindOf(char32_t c)
{
    if (isHan(c))
        return Kind::Han;
    if (digitValue(c) >= 0)
        return Kind::Number;
    if (latinLetter(c))
        return Kind::Letters;
    if (!pauseOf(c).isEmpty())
        return Kind::Pause;
    if (c == u' ' || c == u'\t' || c == 0x3000)
        return Kind::Space;
    if (!symbolReading(c).isEmpty())
        return Kind::Symbol;
    // Quotation marks, brackets and the like: kept, not heard.
    if (c < 0x10000 && QChar(char16_t(c)).isPunct())
        return Kind::Pause;
    return Kind::Other;
}

QList<Point> pointsOf(const QString &text)
{
    QList<Point> points;
    for (qsizetype i = 0; i < text.size();) {
        char32_t code = text.at(i).unicode();
        qsizetype step = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            step = 2;
        }
        points.append({code, int(i), int(i + step), kindOf(code)});
        i += step;
    }
    return points;
}

QString fromCode(char32_t c) { return QString::fromUcs4(&c, 1); }

// ------------------------------------------------------------------ numbers

const char *const Digits[10] = {"ling2", "yi1", "er4", "san1", "si4", "wu3", "liu4", "qi1", "ba1", "jiu3"};

// Measure words before which 2 is read 两.
bool isMeasureWord(char32_t c)
{
    static const QString measures = QStringLiteral("个只本条张块朵棵头匹位次件双对把支枝根片颗粒座间辆架台首句天岁斤米元角分层页群串封篇幅顶家场阵口");
    return c < 0x10000 && measures.contains(QChar(char16_t(c)));
}

// The reading of a whole number below 10^16 as Chinese numerals.
QStringList integerReading(const QList<int> &digits)
{
    static const char *const small[4] = {"", "shi2", "bai3", "qian1"};
    static const char *const big[4] = {"", "wan4", "yi4", "wan4"};
    // Groups of four digits, most significant first.
    QList<QList<int>> groups;
    const qsizetype first = digits.size() % 4 == 0 ? 4 : digits.size() % 4;
    groups.append(digits.mid(0, first));
    for (qsizetype i = first; i < digits.size(); i += 4)
        groups.append(digits.mid(i, 4));
    QStringList out;
    bool zeroPending = false;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const QList<int> &group = groups.at(g);
        bool any = false;
        for (qsizetype k = 0; k < group.size(); ++k) {
            const int d = group.at(k);
            const int place = int(group.size() - 1 - k);
            if (d == 0) {
                if (!out.isEmpty())
                    zeroPending = true;
                continue;
            }
            if (zeroPending)
                out.append(QStringLiteral("ling2"));
            zeroPending = false;
            out.append(QString::fromLatin1(Digits[d]));
            if (place > 0)
                out.append(QString::fromLatin1(small[place]));
            any = true;
        }
        const int bigPlace = int(groups.size() - 1 - g);
        if (any && bigPlace > 0)
            out.append(QString::fromLatin1(big[bigPlace]));
        if (bigPlace == 2 && any)
            zeroPending = false;
    }
    if (out.isEmpty())
        return {QStringLiteral("ling2")};
    // 10 to 19 begin with 十, not 一十.
    if (out.size() >= 2 && out.at(0) == u"yi1" && out.at(1) == u"shi2")
        out.removeFirst();
    // 一 before a unit changes its tone, 2 before 千 万 亿 is 两.
    for (qsizetype i = 0; i + 1 < out.size(); ++i) {
        const QString &next = out.at(i + 1);
        const bool unit = next == u"bai3" || next == u"qian1" || next == u"wan4" || next == u"yi4";
        if (out.at(i) == u"yi1" && unit)
            out[i] = Pinyin::tone(next) == 4 ? QStringLiteral("yi2") : QStringLiteral("yi4");
        else if (out.at(i) == u"er4" && (i == 0 || out.at(i - 1) != u"shi2")
                 && (next == u"qian1" || next == u"wan4" || next == u"yi4"))
            out[i] = QStringLiteral("liang3");
    }
    return out;
}

// Reads the number starting at points[i]; returns the point after it.
qsizetype readNumber(const QList<Point> &points, qsizetype i, QList<Word> &words)
{
    QList<int> integer;
    QList<QPair<int, int>> integerSpans;
    qsizetype j = i;
    while (j < points.size() && points.at(j).kind == Kind::Number) {
        integer.append(digitValue(points.at(j).code));
        integerSpans.append({points.at(j).start, points.at(j).end});
        ++j;
    }
    QList<int> fraction;
    QList<QPair<int, int>> fractionSpans;
    int pointStart = -1;
    if (j + 1 < points.size() && (points.at(j).code == u'.' || points.at(j).code == 0xFF0E)
        && points.at(j + 1).kind == Kind::Number) {
        pointStart = points.at(j).start;
        ++j;
        while (j < points.size() && points.at(j).kind == Kind::Number) {
            fraction.append(digitValue(points.at(j).code));
            fractionSpans.append({points.at(j).start, points.at(j).end});
            ++j;
        }
    }
    const bool percent = j < points.size() && (points.at(j).code == u'%' || points.at(j).code == 0xFF05);
    const char32_t after = j + (percent ? 1 : 0) < points.size() ? points.at(j + (percent ? 1 : 0)).code : 0;

    Word word;
    word.kind = Kind::Number;
    auto add = [&](const QString &syllable, QPair<int, int> span) {
        word.syllables.append(syllable);
        word.spans.append(span);
    };
    if (percent) {
        for (const char *s : {"bai3", "fen1", "zhi1"})
            add(QString::fromLatin1(s), {points.at(j).start, points.at(j).end});
    }
    // Years, numbers with a leading zero and very long numbers are read
    // digit by digit.
    const bool year = after == U'年' && fraction.isEmpty() && !percent && integer.size() >= 2 && integer.size() <= 4;
    const bool byDigit = year || (integer.size() > 1 && integer.first() == 0) || integer.size() > 16;
    if (byDigit) {
        for (qsizetype k = 0; k < integer.size(); ++k) {
            const int d = integer.at(k);
            add(d == 0 && year ? QStringLiteral("ling2") : QString::fromLatin1(Digits[d]), integerSpans.at(k));
        }
    } else {
        QStringList syllables = integerReading(integer);
        if (syllables == QStringList{QStringLiteral("er4")} && fraction.isEmpty() && !percent && isMeasureWord(after))
            syllables = {QStringLiteral("liang3")};
        for (const QString &s : syllables)
            add(s, {integerSpans.first().first, integerSpans.last().second});
    }
    if (!fraction.isEmpty()) {
        add(QStringLiteral("dian3"), {pointStart, pointStart + 1});
        for (qsizetype k = 0; k < fraction.size(); ++k)
            add(QString::fromLatin1(Digits[fraction.at(k)]), fractionSpans.at(k));
    }
    words.append(word);
    return percent ? j + 1 : j;
}

// ------------------------------------------------------------------ letters

qsizetype readLetters(const QList<Point> &points, qsizetype i, QList<Word> &words)
{
    qsizetype j = i;
    QString letters;
    while (j < points.size() && points.at(j).kind == Kind::Letters) {
        letters += fromCode(latinLetter(points.at(j).code));
        ++j;
    }
    // A tone number right after a syllable belongs to it ("zhang3").
    if (j < points.size() && points.at(j).code >= u'1' && points.at(j).code <= u'5'
        && (j + 1 >= points.size() || points.at(j + 1).kind != Kind::Number)) {
        const QString syllable = Pinyin::numbered(letters + fromCode(points.at(j).code));
        if (!syllable.isEmpty() && letters == letters.toLower()) {
            Word word;
            word.kind = Kind::Letters;
            word.syllables = {syllable};
            word.spans = {{points.at(i).start, points.at(j).end}};
            words.append(word);
            return j + 1;
        }
    }
    // Pinyin as written on cards: lower case (or with tone marks).
    const QString syllable = Pinyin::numbered(letters);
    bool marks = false;
    for (QChar c : letters)
        marks = marks || c.unicode() > 0x7F;
    if (!syllable.isEmpty() && (letters == letters.toLower() || marks)) {
        Word word;
        word.kind = Kind::Letters;
        word.syllables = {syllable};
        word.spans = {{points.at(i).start, points.at(j - 1).end}};
        words.append(word);
        return j;
    }
    // Anything else is spelled letter by letter.
    Word word;
    word.kind = Kind::Letters;
    for (qsizetype k = i; k < j; ++k) {
        const QString letter = fromCode(latinLetter(points.at(k).code)).toUpper();
        QStringList name = letter.size() == 1 ? letterName(letter.at(0).unicode()) : QStringList();
        if (name.isEmpty()) {
            // A vowel with a tone mark outside a syllable: its plain letter.
            const QString plain = Pinyin::numbered(letter.toLower());
            if (!plain.isEmpty())
                name = letterName(Pinyin::letters(plain).toString().toUpper().at(0).unicode());
        }
        for (const QString &s : name) {
            word.syllables.append(s);
            word.spans.append({points.at(k).start, points.at(k).end});
        }
    }
    words.append(word);
    return j;
}

// ------------------------------------------------------------------ Chinese

// The likeliest segmentation of a run of Han characters by word frequency,
// each word with its dictionary reading.
void segment(const QList<Point> &points, qsizetype from, qsizetype to, QList<Word> &words)
{
    const Dictionary &dictionary = Dictionary::instance();
    const qsizetype n = to - from;
    if (n <= 0)
        return;
    QList<int> byteAt(n + 1);
    QByteArray utf8;
    for (qsizetype k = 0; k < n; ++k) {
        byteAt[k] = int(utf8.size());
        utf8 += fromCode(points.at(from + k).code).toUtf8();
    }
    byteAt[n] = int(utf8.size());
    const double logTotal = std::log(double(qMax<qint64>(dictionary.total(), 1)));
    QList<double> best(n + 1, 0.0);
    QList<int> length(n + 1, 1);
    for (qsizetype k = n - 1; k >= 0; --k) {
        best[k] = -1e300;
        for (qsizetype len = 1; len <= LongestWord && k + len <= n; ++len) {
            bool longer = false;
            const qint64 frequency =
                dictionary.frequency(QByteArrayView(utf8).sliced(byteAt[k], byteAt[k + len] - byteAt[k]), &longer);
            if (frequency >= 0 || len == 1) {
                const double score = std::log(double(qMax<qint64>(frequency, 1))) - logTotal + best[k + len];
                if (score > best[k]) {
                    best[k] = score;
                    length[k] = int(len);
                }
            }
            if (!longer)
                break;
        }
    }
    for (qsizetype k = 0; k < n;) {
        const int len = length[k];
        Word word;
        Dictionary::Entry entry;
        const QByteArrayView bytes = QByteArrayView(utf8).sliced(byteAt[k], byteAt[k + len] - byteAt[k]);
        for (int c = 0; c < len; ++c) {
            word.text += fromCode(points.at(from + k + c).code);
            word.spans.append({points.at(from + k + c).start, points.at(from + k + c).end});
        }
        if (dictionary.find(bytes, entry) && entry.syllables.size() == len) {
            word.syllables = entry.syllables;
            word.partOfSpeech = entry.partOfSpeech;
        } else {
            // A character the dictionary lacks: the engine reads it itself.
            word.syllables = {word.text};
            word.known = false;
        }
        words.append(word);
        k += len;
    }
}

bool isReduplicated(const QString &text)
{
    const QList<uint> c = text.toUcs4();
    if (c.size() == 2)
        return c[0] == c[1];
    if (c.size() == 4)
        return (c[0] == c[1] && c[2] == c[3]) || (c[0] == c[2] && c[1] == c[3]);
    return false;
}

bool posStarts(const Word &word, const char *tags)
{
    if (word.partOfSpeech.isEmpty())
        return false;
    return QByteArray(tags).contains(word.partOfSpeech.at(0));
}

// The rules for single characters whose reading depends on their neighbours.
void applyRules(QList<Word> &words, const QString &cardChar, const QStringList &cardSyllables)
{
    static const QString kin = QStringLiteral("妈爸哥姐弟妹爷奶叔婶姑舅伯公婆姥宝娃星");
    auto hanAt = [&](qsizetype k) -> const Word * {
        return k >= 0 && k < words.size() && words.at(k).kind == Kind::Han && words.at(k).known ? &words.at(k) : nullptr;
    };
    for (qsizetype k = 0; k < words.size(); ++k) {
        Word &word = words[k];
        if (word.kind != Kind::Han || word.fixed || !word.known)
            continue;
        // Reduplicated kinship words: the second syllable is neutral.
        if (word.text.size() == 2 && word.text.at(0) == word.text.at(1) && kin.contains(word.text.at(0)))
            word.syllables[1] = Pinyin::withTone(word.syllables.at(1), 5);
        // 一 before a measure word inside a word ("一层") changes its tone.
        for (qsizetype c = 0; c + 1 < word.text.size() && c + 1 < word.syllables.size(); ++c) {
            if (word.text.at(c) == u'一' && word.syllables.at(c) == u"yi1" && isMeasureWord(word.text.at(c + 1).unicode())
                && (c == 0 || !QStringLiteral("第十初").contains(word.text.at(c - 1))))
                word.syllables[c] = Pinyin::tone(word.syllables.at(c + 1)) >= 4 ? QStringLiteral("yi2") : QStringLiteral("yi4");
        }
        const Word *prev = hanAt(k - 1);
        const Word *next = hanAt(k + 1);
        const bool isCard = !cardSyllables.isEmpty() && cardSyllables.size() == 1 && cardChar.size() > 0;
        // The card's character: its own reading, except where a word of the
        // dictionary has a reading of other letters for it.
        if (isCard && word.text.contains(cardChar)) {
            const QString &card = cardSyllables.first();
            const bool contextual = QStringLiteral("一不地得着了").contains(cardChar);
            for (qsizetype c = 0; c < word.text.size(); ++c) {
                if (word.text.mid(c, cardChar.size()) != cardChar || c >= word.syllables.size())
                    continue;
                const QString &own = word.syllables.at(c);
                if (word.text.size() == cardChar.size()) {
                    if (!contextual || (!prev && !next)) {
                        word.syllables[c] = card;
                        word.fixed = true;
                    }
                } else if (Pinyin::letters(own) != Pinyin::letters(card) && Pinyin::tone(own) != 5) {
                    word.syllables[c] = card;
                }
            }
            if (word.fixed)
                continue;
        }
        // A word that is an adverbial with 地 ("伤心地") before a verb.
        if (word.text.size() >= 3 && word.text.endsWith(u'地') && next && posStarts(*next, "v")
            && Dictionary::instance().contains(word.text.chopped(1)))
            word.syllables.last() = QStringLiteral("de5");
        if (word.text.size() != 1)
            continue;
        const QChar c = word.text.at(0);
        if (c == u'一' || c == u'不') {
            const bool ordinal = prev && (prev->text.endsWith(u'第') || prev->text.endsWith(u'初'));
            if (!next || ordinal || QStringLiteral("一二三四五六七八九十百千万亿零").contains(next->text.at(0))) {
                word.syllables[0] = c == u'一' ? QStringLiteral("yi1") : QStringLiteral("bu4");
                continue;
            }
            const bool between = prev && prev->text == next->text;
            const int after = Pinyin::tone(next->syllables.first());
            if (c == u'一')
                word.syllables[0] = between ? QStringLiteral("yi5") : (after >= 4 ? QStringLiteral("yi2") : QStringLiteral("yi4"));
            else
                word.syllables[0] = between ? QStringLiteral("bu5") : (after == 4 ? QStringLiteral("bu2") : QStringLiteral("bu4"));
        } else if (c == u'地') {
            // de after an adverbial word, or before a verb; the ground after a
            // preposition, verb or measure word.
            // "一颗一颗地", "一次又一次地": a repeated measure is adverbial too.
            QString before;
            for (qsizetype b = k - 1; b >= 0 && b >= k - 4 && hanAt(b); --b)
                before.prepend(words.at(b).text);
            static const QRegularExpression repeated(QStringLiteral("一(.)又?一\\1$"));
            const bool adverbial = prev && (isReduplicated(prev->text) || posStarts(*prev, "adzilb")
                                            || repeated.match(before).hasMatch());
            const bool beforeVerb = prev && next && posStarts(*next, "v") && !posStarts(*prev, "pvqmfr");
            word.syllables[0] = adverbial || beforeVerb ? QStringLiteral("de5") : QStringLiteral("di4");
        } else if (c == u'得') {
            if (prev && !posStarts(*prev, "r") && !(next && next->text == u"了"))
                word.syllables[0] = QStringLiteral("de5");
            else if (prev && next && posStarts(*next, "v") && next->text != u"了" && next->text != u"到")
                word.syllables[0] = QStringLiteral("dei3");
            else
                word.syllables[0] = QStringLiteral("de2");
        } else if (c == u'了') {
            // "吃不了", "忘不了": the verb 了 liǎo after 不.
            const bool cannot = prev && prev->text == u"不" && hanAt(k - 2);
            word.syllables[0] = cannot ? QStringLiteral("liao3") : QStringLiteral("le5");
        } else if (c == u'着') {
            // "睡不着", "火着了": the verb 着 zháo; else the particle.
            const bool verb = (prev && prev->text == u"不" && hanAt(k - 2)) || (next && next->text == u"了");
            word.syllables[0] = verb ? QStringLiteral("zhao2") : QStringLiteral("zhe5");
        } else if (c == u'只' || c == u'种') {
            // A measure word after a numeral or demonstrative, else the
            // adverb 只 zhǐ and the verb 种 zhòng.
            const bool counted = prev && (QStringLiteral("这那哪几两每一二三四五六七八九十百千万各某多").contains(prev->text.back())
                                          || posStarts(*prev, "m"));
            const bool number = k > 0 && words.at(k - 1).kind == Kind::Number;
            if (c == u'只')
                word.syllables[0] = counted || number ? QStringLiteral("zhi1") : QStringLiteral("zhi3");
            else
                word.syllables[0] = counted || number ? QStringLiteral("zhong3") : QStringLiteral("zhong4");
        } else if (c == u'长') {
            // Growing: 长高 长大 长满 长着 ...
            static const QStringList growing = {QStringLiteral("高"), QStringLiteral("大"), QStringLiteral("满"),
                                                QStringLiteral("着"), QStringLiteral("出"), QStringLiteral("成"),
                                                QStringLiteral("肥"), QStringLiteral("胖"), QStringLiteral("得"),
                                                QStringLiteral("出来"), QStringLiteral("起来")};
            const Word *afterNot = next && next->text == u"不" ? hanAt(k + 2) : nullptr;
            if ((next && growing.contains(next->text)) || (afterNot && growing.contains(afterNot->text)))
                word.syllables[0] = QStringLiteral("zhang3");
        }
    }
    // A question "A不A" ("行不行", "要不要") and a verb tried "V一V" ("等一等")
    // read the middle syllable in the neutral tone, also where the dictionary
    // joins it to one side ("不行", "一等"); "一步一步" is not such a verb.
    QList<QPair<QChar, QString *>> chars;
    auto settle = [&chars]() {
        for (qsizetype i = 1; i + 1 < chars.size(); ++i) {
            const QChar middle = chars.at(i).first;
            if ((middle != u'不' && middle != u'一') || chars.at(i - 1).first != chars.at(i + 1).first
                || chars.at(i - 1).first == u'不' || chars.at(i - 1).first == u'一')
                continue;
            if (middle == u'一' && i >= 2 && chars.at(i - 2).first == u'一')
                continue;
            *chars.at(i).second = middle == u'不' ? QStringLiteral("bu5") : QStringLiteral("yi5");
        }
        chars.clear();
    };
    for (Word &word : words) {
        if (word.kind != Kind::Han || !word.known || word.fixed || word.syllables.size() != word.text.size()) {
            settle();
            continue;
        }
        for (qsizetype c = 0; c < word.text.size(); ++c)
            chars.append({word.text.at(c), &word.syllables[c]});
    }
    settle();
}

}  // namespace

TextReader &TextReader::shared()
{
    static TextReader reader;
    return reader;
}

bool TextReader::isValidReviewed(const QString &text, const QString &pinyin)
{
    qsizetype han = 0;
    for (const Point &p : pointsOf(text))
        han += p.kind == Kind::Han ? 1 : 0;
    QStringList syllables;
    QString cleaned = pinyin;
    for (QChar &c : cleaned) {
        if (!c.isLetterOrNumber() && c != u':')
            c = u' ';
    }
    for (const QString &part : cleaned.split(u' ', Qt::SkipEmptyParts)) {
        if (Pinyin::numbered(part).isEmpty())
            return false;
        syllables.append(part);
    }
    return han > 0 && syllables.size() == han;
}

void TextReader::setReviewed(const QHash<QString, QString> &reviewed)
{
    m_reviewed.clear();
    m_reviewedByFirst.clear();
    for (auto it = reviewed.begin(); it != reviewed.end(); ++it) {
        const QString text = it.key().trimmed();
        if (text.isEmpty() || !isValidReviewed(text, it.value()))
            continue;
        QString cleaned = it.value();
        for (QChar &c : cleaned) {
            if (!c.isLetterOrNumber() && c != u':')
                c = u' ';
        }
        QStringList syllables;
        for (const QString &part : cleaned.split(u' ', Qt::SkipEmptyParts))
            syllables.append(Pinyin::numbered(part));
        m_reviewed.insert(text, syllables);
        m_reviewedByFirst[text.at(0)].append(text);
    }
    for (QStringList &list : m_reviewedByFirst)
        std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
}

QList<ReadSyllable> TextReader::read(const QString &text, const QString &cardText, const QString &cardReading) const
{
    const QList<Point> points = pointsOf(text);
    const QString card = cardText.trimmed();
    const QStringList cardSyllables = card.isEmpty() ? QStringList() : Pinyin::firstReading(cardReading.trimmed());

    // Reviewed readings, and a card item of several characters, fix the
    // reading of their characters.
    QList<QString> fixedReading(points.size());
    auto fix = [&](const QString &item, const QStringList &syllables) {
        for (qsizetype from = text.indexOf(item); from >= 0; from = text.indexOf(item, from + item.size())) {
            qsizetype p = 0;
            while (p < points.size() && points.at(p).start < from)
                ++p;
            qsizetype s = 0;
            bool free = true;
            for (qsizetype q = p; q < points.size() && points.at(q).start < from + item.size(); ++q)
                free = free && fixedReading.at(q).isEmpty();
            if (!free)
                continue;
            for (qsizetype q = p; q < points.size() && points.at(q).start < from + item.size(); ++q) {
                if (points.at(q).kind == Kind::Han && s < syllables.size())
                    fixedReading[q] = syllables.at(s++);
            }
        }
    };
    if (!m_reviewed.isEmpty()) {
        QSet<QChar> seen;
        for (QChar c : text) {
            if (seen.contains(c))
                continue;
            seen.insert(c);
            const auto it = m_reviewedByFirst.constFind(c);
            if (it == m_reviewedByFirst.cend())
                continue;
            for (const QString &item : *it) {
                if (text.contains(item))
                    fix(item, m_reviewed.value(item));
            }
        }
    }
    if (card.size() > 1 && cardSyllables.size() > 1) {
        qsizetype han = 0;
        for (const Point &p : pointsOf(card))
            han += p.kind == Kind::Han ? 1 : 0;
        if (han == cardSyllables.size())
            fix(card, cardSyllables);
    }

    QList<Word> words;
    for (qsizetype i = 0; i < points.size();) {
        const Point &p = points.at(i);
        switch (p.kind) {
        case Kind::Han: {
            qsizetype j = i;
            while (j < points.size() && points.at(j).kind == Kind::Han && fixedReading.at(j).isEmpty())
                ++j;
            if (j == i) {
                Word word;
                word.text = fromCode(p.code);
                word.syllables = {fixedReading.at(i)};
                word.spans = {{p.start, p.end}};
                word.fixed = true;
                words.append(word);
                ++i;
            } else {
                segment(points, i, j, words);
                i = j;
            }
            break;
        }
        case Kind::Number:
            i = readNumber(points, i, words);
            break;
        case Kind::Letters:
            i = readLetters(points, i, words);
            break;
        case Kind::Symbol: {
            Word word;
            word.kind = Kind::Symbol;
            word.syllables = symbolReading(p.code);
            for (qsizetype k = 0; k < word.syllables.size(); ++k)
                word.spans.append({p.start, p.end});
            words.append(word);
            ++i;
            break;
        }
        case Kind::Pause: {
            Word word;
            word.kind = Kind::Pause;
            word.syllables = {pauseOf(p.code)};
            word.spans = {{p.start, p.end}};
            words.append(word);
            ++i;
            break;
        }
        case Kind::Space:
        case Kind::Other:
            ++i;
            break;
        }
    }

    applyRules(words, card.size() == 1 || (card.size() == 2 && card.at(0).isHighSurrogate()) ? card : QString(),
               cardSyllables);

    QList<ReadSyllable> result;
    for (const Word &word : words) {
        for (qsizetype k = 0; k < word.syllables.size(); ++k) {
            const QPair<int, int> span = word.spans.value(k, word.spans.isEmpty() ? QPair<int, int>() : word.spans.last());
            if (word.kind == Kind::Pause) {
                // One pause for a run of punctuation, the longest of them
                // (an empty pause is a mark that is not heard).
                if (!result.isEmpty() && result.last().pause) {
                    if (word.syllables.at(k) == u"." || result.last().pinyin.isEmpty())
                        result.last().pinyin = word.syllables.at(k);
                    result.last().end = span.second;
                    continue;
                }
                result.append({word.syllables.at(k), span.first, span.second, true, true});
            } else {
                result.append({word.syllables.at(k), span.first, span.second, false, word.known});
            }
        }
    }
    return result;
}

QList<QPair<int, int>> TextReader::words(const QString &text)
{
    const QList<Point> points = pointsOf(text);
    QList<QPair<int, int>> result;
    for (qsizetype i = 0; i < points.size();) {
        if (points.at(i).kind != Kind::Han) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < points.size() && points.at(j).kind == Kind::Han)
            ++j;
        QList<Word> words;
        segment(points, i, j, words);
        for (const Word &word : words)
            result.append({word.spans.first().first, word.spans.last().second});
        i = j;
    }
    return result;
}

QString TextReader::line(const QString &text, const QList<ReadSyllable> &reading, bool toneMarks)
{
    QString out;
    bool afterSyllable = false;
    for (const ReadSyllable &syllable : reading) {
        if (syllable.pause) {
            out += text.mid(syllable.start, syllable.end - syllable.start).simplified().remove(u' ');
            afterSyllable = false;
            continue;
        }
        if (afterSyllable)
            out += u' ';
        out += toneMarks && syllable.known ? Pinyin::marked(syllable.pinyin) : syllable.pinyin;
        afterSyllable = true;
    }
    return out;
}

}  // namespace zilumo
