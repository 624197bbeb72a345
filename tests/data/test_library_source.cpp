// Checks a source table of the character library (data/library.tsv, or the
// table named by ZILUMO_LIBRARY_SOURCE): what every record must hold for the
// card to show it, that its phrases, sentences and look-alikes are right by
// the reference data committed beside it (data/checks, written by
// tools/libcheckdata.py), that each term stays within the book's printed
// totals (ZILUMO_LIBRARY_TOTALS), and that the library tool builds it and
// gives the same records back.

#include "app/RuntimeError.h"
#include "library/SourceTable.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <utility>

using namespace zilumo;

namespace {

// Separates the items of the phrase and 相近字 cells. Because it is the full-width comma, an ASCII
// comma left in a phrase stays inside one item, and phrasesWithoutTheirCharacter reports it.
const QChar ListSeparator = u'，';

// Characters whose reading in a lesson may be a neutral tone (written
// without a tone mark).
const QString NeutralToneCharacters = QStringLiteral("的了么们吗吧呢啊呀地得着哪啦嘛");

// Builds the prefix of every fault line: the record's source line, then its grade-term, unit,
// lesson, table and character. A fault can then be found both in the file and in the book.
QString where(const SourceRecord &r)
{
    return QStringLiteral("line %1 (%2-%3 单元%4 课%5 表%6 %7)")
        .arg(r.line)
        .arg(r.place.grade)
        .arg(r.place.term)
        .arg(r.place.unit)
        .arg(r.place.lesson)
        .arg(r.place.table)
        .arg(r.character);
}

// The pattern is anchored at both ends, so the text must be exactly one Han code point. A
// two-character word such as 大夫, punctuation or an empty item all fail. The expression is compiled
// once and kept.
bool isHan(const QString &text)
{
    static const QRegularExpression han(QStringLiteral("^\\p{Han}$"));
    return han.match(text).hasMatch();
}

// ------------------------------------------------------------ reference data

struct Syllable {
    // The syllable with its tone marks replaced by bare vowels, so readings can be compared apart
    // from their tone.
    QString plain;
    int tone = 0;  // 0: neutral
};

// Splits a pinyin syllable into its bare letters and a tone number. marks holds four tone forms
// per vowel, in the order of bases, so index / 4 picks the vowel and index % 4 + 1 the tone. For
// example, ǎ at index 2 gives a and tone 3, and ǘ at 21 gives ü and tone 2. A syllable without a
// mark keeps tone 0.
Syllable splitTone(const QString &syllable)
{
    static const QString marks = QStringLiteral("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜ");
    static const QString bases = QStringLiteral("aeiouü");
    Syllable result;
    // NFC joins a vowel and a combining tone mark into the one precomposed letter that marks can
    // find. Lowering the case lets capitalised syllables compare equal.
    for (const QChar c : syllable.normalized(QString::NormalizationForm_C).toLower()) {
        const qsizetype at = marks.indexOf(c);
        if (at >= 0) {
            result.plain += bases.at(at / 4);
            result.tone = int(at % 4) + 1;
        } else {
            // v is taken as the keyboard spelling of ü, so "lv" and "lǜ" reduce to the same plain
            // form.
            result.plain += c == u'v' ? QChar(u'ü') : c;
        }
    }
    return result;
}

// Folds the syllables a child confuses onto one form: z/zh, c/ch, s/sh, n/l,
// en/eng, in/ing.
QString nearKey(QString plain)
{
    // Only the first matching initial is replaced, then the loop stops: "zhang" becomes "zang" and
    // "shi" becomes "si".
    for (const auto &[retroflex, flat] : {std::pair{"zh", "z"}, std::pair{"ch", "c"}, std::pair{"sh", "s"}}) {
        if (plain.startsWith(QLatin1String(retroflex))) {
            plain = QLatin1String(flat) + plain.mid(2);
            break;
        }
    }
    // n is folded onto l after the retroflex step, so "nan" and "lan" share a key.
    if (plain.startsWith(u'n'))
        plain = u'l' + plain.mid(1);
    // Dropping the final g joins eng with en and ing with in. "ning" becomes "ling" and then
    // "lin", the same key as "lin".
    if (plain.endsWith(QLatin1String("eng")) || plain.endsWith(QLatin1String("ing")))
        plain.chop(1);
    return plain;
}

// The syllable a word gives a character matches the card's reading: the same,
// or the neutral tone inside a word, or the tone changes of 一 and 不.
bool syllableMatches(const QString &inWord, const QString &reading, const QString &character)
{
    // The bare letters must always be equal. Any tone is accepted for 一 and 不, and tone 0 in the
    // word is accepted for a neutral syllable.
    const Syllable word = splitTone(inWord);
    const Syllable card = splitTone(reading);
    return word.plain == card.plain
           && (word.tone == card.tone || word.tone == 0 || character == u"一" || character == u"不");
}

// Facts about one character as loaded from characters.tsv by loadReference. looksAlike and
// soundsAlike compare two of these.
struct CharacterFacts {
    // Every reading of the character, with tone marks. readingsNotOfTheCharacter and
    // phrasesInAnotherReading test a card's pinyin against them.
    QStringList readings;
    // Holds every part, including the radical and the small ones, with their prefixes stripped.
    QStringList parts;       // direct components
    QSet<QString> radicals;  // the part that is the character's radical
    QSet<QString> small;     // parts too small to make two characters alike
    QStringList inner;       // the parts of its parts but the radical
    QString radical;         // radical number
    // Stays -1 when the radical cell is not of the form number.strokes, and looksAlike then skips
    // the shared-radical rule.
    int strokesBeyond = -1;  // strokes beyond the radical
    int strokes = 0;
};

// Loaded once from the checks folder. Checks either report a character missing here or read it as
// a default-constructed CharacterFacts with no readings or parts.
struct Reference {
    QHash<QString, CharacterFacts> characters;
    QHash<QString, QStringList> phrases;  // word -> syllables
    // Set when either file cannot be read, and initTestCase fails on it before any check runs.
    QString error;
};

// Returns the lines of a UTF-8 table, leaving out empty lines and lines starting with #. If the
// file cannot be opened, it writes a message to error and returns an empty list. It never clears
// error, so a failure from an earlier call stays.
QStringList dataLines(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return {};
    }
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.isEmpty() && !line.startsWith(u'#'))
            lines << line;
    }
    return lines;
}

// Cells of characters.tsv by index: 0 is the character, 1 its readings, 2 its parts, 3 the radical
// number and the strokes beyond it joined by a dot, 4 the inner parts and 5 the stroke count.
// Missing cells read as empty through value(), which gives empty lists and zero strokes.
Reference loadReference(const QString &folder)
{
    Reference reference;
    for (const QString &line : dataLines(folder + QStringLiteral("/characters.tsv"), reference.error)) {
        const QStringList cells = line.split(u'\t');
        CharacterFacts facts;
        facts.readings = cells.value(1).split(u' ', Qt::SkipEmptyParts);
        // part is a copy, so remove() strips the * or ~ prefix before the part is put into its set
        // and appended to parts.
        for (QString part : cells.value(2).split(u' ', Qt::SkipEmptyParts)) {
            if (part.startsWith(u'*'))
                facts.radicals.insert(part.remove(0, 1));
            else if (part.startsWith(u'~'))
                facts.small.insert(part.remove(0, 1));
            facts.parts << part;
        }
        facts.inner = cells.value(4).split(u' ', Qt::SkipEmptyParts);
        facts.strokes = cells.value(5).toInt();
        // A cell such as "32.1" gives radical 32 and one stroke beyond. A cell without exactly one
        // dot leaves the defaults.
        const QStringList radical = cells.value(3).split(u'.');
        if (radical.size() == 2) {
            facts.radical = radical[0];
            facts.strokesBeyond = radical[1].toInt();
        }
        // A character listed twice keeps the facts of its later line, because insert replaces.
        reference.characters.insert(cells.value(0), facts);
    }
    for (const QString &line : dataLines(folder + QStringLiteral("/phrases.tsv"), reference.error)) {
        const QStringList cells = line.split(u'\t');
        // Maps a word to its syllables in order, one per character. phrasesInAnotherReading and
        // readsNeutral pair them with the word's characters by position.
        reference.phrases.insert(cells.value(0), cells.value(1).split(u' ', Qt::SkipEmptyParts));
    }
    return reference;
}

// A function-local static, so the data is read once on first use and shared by every check and
// every data row.
const Reference &reference()
{
    static const Reference loaded = loadReference(QStringLiteral(ZILUMO_LIBRARY_CHECKS));
    return loaded;
}

// Returns true when any reading of the other character has the same bare syllable as the card's
// reading, ignoring tone, or the same key after nearKey. qǐng and qīng match directly; zhī and zī
// match only through the key.
bool soundsAlike(const QString &reading, const CharacterFacts &other)
{
    const QString plain = splitTone(reading).plain;
    for (const QString &candidate : other.readings) {
        const QString otherPlain = splitTone(candidate).plain;
        if (otherPlain == plain || nearKey(otherPlain) == nearKey(plain))
            return true;
    }
    return false;
}

// One holds the other with at least half its strokes (大 太, not 口 锅), they
// share a part that is neither the radical of either nor too small, or both
// are their radical and at most one stroke (大 太 天).
bool looksAlike(const QString &one, const CharacterFacts &a, const QString &other, const CharacterFacts &b)
{
    // outer holds the other character when that character is a direct or inner part of outer and
    // has at least half of outer's strokes. With 大 at three strokes and 太 at four, 6 >= 4 holds;
    // with 口 at three in 锅 at twelve, 6 < 12 does not.
    const auto holds = [](const CharacterFacts &outer, const QString &part, const CharacterFacts &inner) {
        return (outer.parts.contains(part) || outer.inner.contains(part)) && 2 * inner.strokes >= outer.strokes;
    };
    // Tried in both directions, since either character may be the larger one.
    if (holds(a, other, b) || holds(b, one, a))
        return true;
    // A part that is the radical of either character, or is marked small for either, cannot make
    // the pair alike by itself.
    const QSet<QString> shut = a.radicals + b.radicals + a.small + b.small;
    for (const QString &part : a.parts) {
        if (b.parts.contains(part) && !shut.contains(part))
            return true;
    }
    // The last rule needs equal radical numbers and both characters at most one stroke beyond
    // them. A strokesBeyond of -1 from a malformed radical cell fails it.
    return !a.radical.isEmpty() && a.radical == b.radical && a.strokesBeyond >= 0 && a.strokesBeyond <= 1
           && b.strokesBeyond >= 0 && b.strokesBeyond <= 1;
}

// ------------------------------------------------------------------- checks

// Each check returns one line for every fault it finds.
using Check = std::function<QStringList(const QList<SourceRecord> &)>;

// Reports a record for any of these: a grade outside 1 to 6, a term or table other than 1 or 2, a
// unit below 1, a lesson that is blank or has surrounding spaces, a blank character, or a type or
// difficult other than 0 or 1. It gives one line per record however many fields fail.
QStringList incompleteRecords(const QList<SourceRecord> &records)
{
    QStringList faults;
    for (const SourceRecord &r : records) {
        if (r.place.grade < 1 || r.place.grade > 6 || (r.place.term != 1 && r.place.term != 2) || r.place.unit < 1 || r.place.lesson.trimmed().isEmpty()
            || r.place.lesson != r.place.lesson.trimmed() || (r.place.table != 1 && r.place.table != 2) || r.character.trimmed().isEmpty()
            || (r.type != 0 && r.type != 1) || (r.difficult != 0 && r.difficult != 1))
            faults << where(r) + QStringLiteral(": grade, term, unit, lesson, table, character or type missing");
    }
    return faults;
}

// The second syllable of a word that the books print in the neutral tone
// (衣裳, 钥匙, 萝卜, 疙瘩): one of the card's phrases reads the character so.
bool readsNeutral(const SourceRecord &r)
{
    // Splits with SkipEmptyParts, so a trailing comma adds no empty phrase here. A phrase absent
    // from phrases.tsv gives no evidence and is passed over.
    for (const QString &phrase : r.phrases.split(ListSeparator, Qt::SkipEmptyParts)) {
        const auto syllables = reference().phrases.constFind(phrase);
        if (syllables == reference().phrases.constEnd())
            continue;
        // The loop starts at 1, so only the second or a later syllable of a word counts. The
        // listed syllable must equal the card's pinyin exactly: 衣裳 listed as yī shang accepts
        // shang for 裳, but not shāng.
        for (qsizetype i = 1; i < phrase.size() && i < syllables->size(); ++i) {
            if (QStringView(phrase).mid(i, 1) == r.character && syllables->at(i) == r.pinyin)
                return true;
        }
    }
    return false;
}

// Pinyin of a record whose type is not 1 only needs to be present. A type 1 reading must hold only
// lowercase letters, ü and marked vowels, and must carry exactly one tone mark. It may carry none
// when the character is in NeutralToneCharacters or readsNeutral finds a phrase that prints it so.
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
        // neutral only matters when marks is zero. With two marks the record is reported whatever
        // the character.
        const bool neutral = marks == 0 && (NeutralToneCharacters.contains(r.character) || readsNeutral(r));
        // "tian1" fails the pattern on its digit. "tian" for 天 passes the pattern but has no mark
        // and no neutral reason, so it is reported too.
        if (!syllable.match(r.pinyin).hasMatch() || (marks != 1 && !neutral))
            faults << where(r) + QStringLiteral(": pinyin \"%1\" is not one syllable with its tone mark").arg(r.pinyin);
    }
    return faults;
}

// The key is the full place plus the character, so the same character may appear in both table 1
// and table 2 of a lesson. The first record of a key passes and each later one is reported, so
// good + good gives exactly one fault.
QStringList duplicatesInLessonTable(const QList<SourceRecord> &records)
{
    QStringList faults;
    QSet<QString> seen;
    for (const SourceRecord &r : records) {
        const QString key = QStringLiteral("%1/%2/%3/%4/%5/%6")
                                .arg(r.place.grade)
                                .arg(r.place.term)
                                .arg(r.place.unit)
                                .arg(r.place.lesson)
                                .arg(r.place.table)
                                .arg(r.character);
        if (seen.contains(key))
            faults << where(r) + QStringLiteral(": twice in its lesson table");
        seen.insert(key);
    }
    return faults;
}

// Phrases are required only for type 1 records. Splitting keeps empty items, so a trailing or
// doubled full-width comma yields an empty phrase, which lacks the character and is reported.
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
            // An ASCII comma means two phrases were joined into one item. "今天,天空" contains 天 but
            // is still reported, once.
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
        // Only type 1 records of table 2 want a sentence, and any other record that has one is
        // reported.
        const bool wanted = r.type == 1 && r.place.table == 2;
        if (!wanted && !r.sentence.isEmpty())
            faults << where(r) + QStringLiteral(": only 表2 characters have a sentence");
        // Built once, on the first pass through the loop, although it is declared inside it.
        static const QString ends = QStringLiteral("。！？");
        // The contains test comes first and an empty sentence fails it, so back() is never reached
        // on an empty string.
        if (wanted && (!r.sentence.contains(r.character) || r.sentence.isEmpty() || !ends.contains(r.sentence.back())))
            faults << where(r) + QStringLiteral(": sentence \"%1\" lacks the character or the closing 。！？").arg(r.sentence);
    }
    return faults;
}

// Reports at most one fault per record, because the loop stops at the first bad item. Comparing
// the set size with the list size catches a repeated item, so "大，大" is reported as well as 大夫 or
// the character itself.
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

QStringList readingsNotOfTheCharacter(const QList<SourceRecord> &records)
{
    QStringList faults;
    for (const SourceRecord &r : records) {
        if (r.type != 1)
            continue;
        // A type 1 record whose character is not in the reference is reported and skipped.
        const auto facts = reference().characters.constFind(r.character);
        if (facts == reference().characters.constEnd()) {
            faults << where(r) + QStringLiteral(": not a character of the reference list");
            continue;
        }
        // The reading with its tone, or in the neutral tone.
        const Syllable card = splitTone(r.pinyin);
        // A marked card reading must match a listed reading in both letters and tone. An unmarked
        // one matches any tone of the same letters, so 么 "me" passes while 天 "tiàn" fails against
        // tiān.
        const bool known = std::any_of(facts->readings.begin(), facts->readings.end(), [&](const QString &reading) {
            const Syllable listed = splitTone(reading);
            return listed.plain == card.plain && (card.tone == 0 || listed.tone == card.tone);
        });
        if (!known)
            faults << where(r) + QStringLiteral(": %1 is not a reading of the character (%2)")
                                     .arg(r.pinyin, facts->readings.join(u' '));
    }
    return faults;
}

// A phrase of the dictionary must read the character as the card does; a
// phrase beyond it is taken only for a character of one reading, or for a
// particle read in the neutral tone that ends it (好了, 慢慢地).
QStringList phrasesInAnotherReading(const QList<SourceRecord> &records)
{
    QStringList faults;
    for (const SourceRecord &r : records) {
        if (r.type != 1 || r.phrases.isEmpty())
            continue;
        // value() returns empty facts for an unknown character, so that character's phrases beyond
        // the list count as having a single reading and pass. readingsNotOfTheCharacter reports
        // such a character.
        const CharacterFacts facts = reference().characters.value(r.character);
        for (const QString &phrase : r.phrases.split(ListSeparator)) {
            const auto syllables = reference().phrases.constFind(phrase);
            if (syllables == reference().phrases.constEnd()) {
                // Accepts, for example, 好了 for 了 read "le": the character is a particle, its
                // reading is unmarked, and it ends the phrase.
                const bool particle = NeutralToneCharacters.contains(r.character) && splitTone(r.pinyin).tone == 0
                                      && phrase.endsWith(r.character);
                if (facts.readings.size() > 1 && !particle)
                    faults << where(r) + QStringLiteral(": phrase \"%1\" is not in the reading list and %2 has "
                                                        "several readings (tools/libcheckdata.py)")
                                             .arg(phrase, r.character);
                continue;
            }
            bool matches = false;
            // Each occurrence of the character is paired with the syllable at the same index, up
            // to the shorter of the two lengths. One matching occurrence is enough for the phrase
            // to pass.
            for (qsizetype i = 0; i < phrase.size() && i < syllables->size(); ++i) {
                if (QStringView(phrase).mid(i, 1) == r.character)
                    matches = matches || syllableMatches(syllables->at(i), r.pinyin, r.character);
            }
            if (!matches)
                faults << where(r) + QStringLiteral(": phrase \"%1\" (%2) reads the character otherwise than %3")
                                         .arg(phrase, syllables->join(u' '), r.pinyin);
        }
    }
    return faults;
}

QStringList sentencesUsedTwice(const QList<SourceRecord> &records)
{
    QStringList faults;
    // Keeps the character of the first record with each sentence and reports every later record
    // that reuses it, naming that first character. Empty sentences are ignored.
    QHash<QString, QString> seen;
    for (const SourceRecord &r : records) {
        if (r.sentence.isEmpty())
            continue;
        if (seen.contains(r.sentence))
            faults << where(r) + QStringLiteral(": sentence \"%1\" is already the sentence of %2")
                                     .arg(r.sentence, seen.value(r.sentence));
        else
            seen.insert(r.sentence, r.character);
    }
    return faults;
}

// Every 相近字 looks like the character (a part in common, not a radical
// alone) or sounds like it (the same or a near syllable).
QStringList similarNeitherInShapeNorSound(const QList<SourceRecord> &records)
{
    QStringList faults;
    for (const SourceRecord &r : records) {
        if (r.type != 1 || r.similar.isEmpty())
            continue;
        // As in phrasesInAnotherReading, an unknown card character gives empty facts. The sound
        // test uses only the card's pinyin, so it still applies.
        const CharacterFacts facts = reference().characters.value(r.character);
        for (const QString &item : r.similar.split(ListSeparator)) {
            const auto other = reference().characters.constFind(item);
            if (other == reference().characters.constEnd()) {
                faults << where(r) + QStringLiteral(": 相近字 %1 is not in the reference list").arg(item);
                continue;
            }
            // An item passes if either test holds, so 机 with 几 passes on sound alone. An item
            // missing from the reference was reported above.
            if (!soundsAlike(r.pinyin, *other) && !looksAlike(r.character, facts, item, *other))
                faults << where(r) + QStringLiteral(": 相近字 %1 neither looks nor sounds like it").arg(item);
        }
    }
    return faults;
}

// Lessons are labelled as the book numbers them; numbered lessons of a term
// come in order; 口语交际 brings no characters.
QStringList malformedLessonLabels(const QList<SourceRecord> &records)
{
    // Group 1 takes the whole label, group 2 the number after 识字 and group 3 the number after 拼音.
    // At most one of groups 2 and 3 is set, so their concatenation is the number whenever it is
    // not empty.
    static const QRegularExpression label(QStringLiteral("^([1-9][0-9]*|识字([1-9][0-9]*)|拼音([1-9][0-9]*)|语文园地)$"));
    QStringList faults;
    QHash<QString, int> lastNumber;  // "grade/term/kind" -> last number met
    for (const SourceRecord &r : records) {
        // Checked before the pattern, so a 口语交际 record gets its own message instead of the label
        // message.
        if (r.place.lesson.contains(QStringLiteral("口语交际"))) {
            faults << where(r) + QStringLiteral(": 口语交际 has no characters");
            continue;
        }
        const QRegularExpressionMatch match = label.match(r.place.lesson);
        if (!match.hasMatch()) {
            faults << where(r) + QStringLiteral(": lesson label \"%1\" is not a number, 识字N, 拼音N or 语文园地")
                                     .arg(r.place.lesson);
            continue;
        }
        // 语文园地 has no number and stays out of the ordering.
        if (r.place.lesson == QStringLiteral("语文园地"))
            continue;
        // Numbered lessons, 识字 and 拼音 each keep their own sequence: "12" takes kind 课 and "识字3"
        // takes kind 识字.
        const QString kind = r.place.lesson.left(2).at(0).isDigit() ? QStringLiteral("课") : r.place.lesson.left(2);
        // "12" gives 12 from group 1, and "识字3" gives 3 from group 2.
        const int number = (match.captured(2) + match.captured(3)).isEmpty()
                               ? match.captured(1).toInt()
                               : (match.captured(2) + match.captured(3)).toInt();
        // The unit is not in the key, so numbers run on across the units of a term: lesson 12 in
        // unit 2 after lesson 3 in unit 1 is in order.
        const QString key = QStringLiteral("%1/%2/%3").arg(r.place.grade).arg(r.place.term).arg(kind);
        // Only a drop below the highest number so far is reported. The same number again, as for
        // table 1 and table 2 of lesson 3, passes.
        if (number < lastNumber.value(key, 0))
            faults << where(r) + QStringLiteral(": lesson %1 comes after %2").arg(r.place.lesson).arg(lastNumber.value(key));
        lastNumber.insert(key, std::max(number, lastNumber.value(key, 0)));
    }
    return faults;
}

// Characters of a term's 识字表 not in an earlier term's, and of its 写字表.
struct TermCount {
    int recognise = 0;
    int write = 0;
};

// Counts only type 1 records. Terms are visited in the order they first appear in the records. A
// term's recognise count leaves out characters recognised in any term visited before it, and its
// write count takes every distinct character of its records outside table 1.
QHash<QString, TermCount> termCounts(const QList<SourceRecord> &records)
{
    QHash<QString, QSet<QString>> recognised, written;
    QList<QString> order;
    for (const SourceRecord &r : records) {
        if (r.type != 1)
            continue;
        const QString term = QStringLiteral("%1/%2").arg(r.place.grade).arg(r.place.term);
        if (!order.contains(term))
            order << term;
        (r.place.table == 1 ? recognised : written)[term].insert(r.character);
    }
    QHash<QString, TermCount> counts;
    QSet<QString> earlier;
    for (const QString &term : order) {
        // A set difference against the union of the earlier terms' 识字表, which is then widened with
        // this term's own characters.
        const QSet<QString> fresh = recognised.value(term) - earlier;
        counts.insert(term, {int(fresh.size()), int(written.value(term).size())});
        earlier.unite(recognised.value(term));
    }
    return counts;
}

// The library editor's input limits: a record longer than these could not be
// typed again in its boxes.
QStringList fieldsBeyondTheEditor(const QList<SourceRecord> &records)
{
    QStringList faults;
    for (const SourceRecord &r : records) {
        // Lengths are QString sizes in UTF-16 units, compared with the limits of 4, 10, 40, 40 and
        // 20.
        if (r.character.size() > 4 || r.pinyin.size() > 10 || r.phrases.size() > 40 || r.sentence.size() > 40
            || r.similar.size() > 20)
            faults << where(r) + QStringLiteral(": a field is longer than the editor takes");
    }
    return faults;
}

// Prepends the shared header from TestSupport, so each data row needs to give only record lines.
// "fixture" is passed as the source name.
QList<SourceRecord> fixture(const QString &rows)
{
    return SourceTable::parse(test::sourceHeader() + rows, QStringLiteral("fixture"));
}

}  // namespace

// Lets QTest data columns hold a Check, which is a std::function and not a Qt metatype by itself.
Q_DECLARE_METATYPE(Check)

class TestLibrarySource : public QObject {
    Q_OBJECT

    QList<SourceRecord> m_records;

private Q_SLOTS:
    // Reads the table once for all test functions. A RuntimeError from reading becomes a test
    // failure carrying its description, and the reference data must have loaded before any check
    // runs.
    void initTestCase()
    {
        try {
            m_records = SourceTable::read(QStringLiteral(ZILUMO_LIBRARY_SOURCE));
        } catch (const RuntimeError &error) {
            // QFAIL returns from initTestCase, which stops the whole test case.
            QFAIL(qPrintable(error.description()));
        }
        QVERIFY(!m_records.isEmpty());
        QVERIFY2(reference().error.isEmpty(), qPrintable(reference().error));
    }

    // Each check on a record that is right and on one with a fault.
    void checksFindFaults_data()
    {
        // Each row pairs a check with a table where it must find nothing and a table where it must
        // find exactly one fault.
        QTest::addColumn<Check>("check");
        QTest::addColumn<QString>("good");
        QTest::addColumn<QString>("bad");
        // A 表2 character whose sentence holds it and ends in 。, with two phrases holding 天 and two
        // 相近字 other than 天.
        const QString good = QStringLiteral("1\t1\t1\t识字1\t2\t天\ttiān\t今天，天空\t今天是晴天。\t大，夫\t1\t0\n");
        QTest::newRow("complete") << Check(incompleteRecords) << good
                                  << QStringLiteral("1\t1\t1\t\t2\t天\ttiān\t今天\t今天是晴天。\t\t1\t0\n");
        QTest::newRow("tone marks") << Check(pinyinWithoutToneMarks) << good
                                    << QStringLiteral("1\t1\t1\t1\t2\t天\ttian1\t今天\t今天是晴天。\t\t1\t0\n");
        // 了 read "le" passes as a particle. 天 read "tian" has no mark and no neutral reason.
        QTest::newRow("neutral tone only for particles")
            << Check(pinyinWithoutToneMarks) << QStringLiteral("1\t1\t4\t1\t2\t了\tle\t好了\t秋天来了。\t\t1\t0\n")
            << QStringLiteral("1\t1\t1\t1\t2\t天\ttian\t今天\t今天是晴天。\t\t1\t0\n");
        // The good row needs phrases.tsv to list 衣裳 with an unmarked second syllable "shang". 今天
        // gives 天 no such reading.
        QTest::newRow("neutral tone of a word's second syllable")
            << Check(pinyinWithoutToneMarks) << QStringLiteral("3\t1\t1\t2\t1\t裳\tshang\t衣裳\t\t\t1\t0\n")
            << QStringLiteral("1\t1\t1\t1\t1\t天\ttian\t今天\t\t\t1\t0\n");
        // The good addition repeats 天 in table 1 of the same lesson, which the key tells apart.
        QTest::newRow("duplicate") << Check(duplicatesInLessonTable)
                                   << good + QStringLiteral("1\t1\t1\t识字1\t1\t天\ttiān\t今天\t\t\t1\t0\n")
                                   << good + good;
        QTest::newRow("phrases") << Check(phrasesWithoutTheirCharacter) << good
                                 << QStringLiteral("1\t1\t1\t1\t2\t天\ttiān\t今天，白云\t今天是晴天。\t\t1\t0\n");
        QTest::newRow("half-width comma") << Check(phrasesWithoutTheirCharacter) << good
                                          << QStringLiteral("1\t1\t1\t1\t2\t天\ttiān\t今天,天空\t今天是晴天。\t\t1\t0\n");
        QTest::newRow("sentence stop") << Check(wrongSentences)
                                       << QStringLiteral("1\t1\t1\t1\t2\t天\ttiān\t今天\t今天天气真好！\t\t1\t0\n")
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
        QTest::newRow("reading of the character") << Check(readingsNotOfTheCharacter) << good
                                                  << QStringLiteral("1\t1\t1\t1\t2\t天\tdiān\t今天\t今天是晴天。\t\t1\t0\n");
        QTest::newRow("tone of the reading")
            << Check(readingsNotOfTheCharacter) << QStringLiteral("1\t1\t1\t1\t1\t么\tme\t什么\t\t\t1\t0\n")
            << QStringLiteral("1\t1\t1\t1\t2\t天\ttiàn\t今天\t今天是晴天。\t\t1\t0\n");
        // The good row needs phrases.tsv to read 兴 as xìng in 兴趣, and the bad row needs another
        // reading of 兴 in 兴奋.
        QTest::newRow("phrase in another reading")
            << Check(phrasesInAnotherReading) << QStringLiteral("1\t2\t1\t1\t1\t兴\txìng\t高兴，兴趣\t\t\t1\t0\n")
            << QStringLiteral("1\t2\t1\t1\t1\t兴\txìng\t高兴，兴奋\t\t\t1\t0\n");
        QTest::newRow("neutral tone and 一 in a phrase")
            << Check(phrasesInAnotherReading)
            << QStringLiteral("1\t1\t1\t1\t1\t服\tfú\t衣服\t\t\t1\t0\n1\t1\t1\t1\t2\t一\tyī\t一下，一个\t我有一本书。\t\t1\t0\n")
            << QStringLiteral("1\t1\t1\t1\t1\t答\tdá\t回答，答应\t\t\t1\t0\n");
        // 蹲着 passes if 蹲 has one listed reading. 好了 and 走了 pass through the particle rule.
        QTest::newRow("phrase beyond the list")
            << Check(phrasesInAnotherReading)
            << QStringLiteral("1\t1\t1\t1\t1\t蹲\tdūn\t蹲着\t\t\t1\t0\n1\t1\t1\t1\t1\t了\tle\t好了，走了\t\t\t1\t0\n")
            << QStringLiteral("1\t1\t1\t1\t1\t长\tcháng\t长长久久久\t\t\t1\t0\n");
        QTest::newRow("sentence twice") << Check(sentencesUsedTwice)
                                        << good + QStringLiteral("1\t1\t1\t1\t2\t晴\tqíng\t晴天\t天晴了。\t\t1\t0\n")
                                        << good + QStringLiteral("1\t1\t1\t1\t2\t晴\tqíng\t晴天\t今天是晴天。\t\t1\t0\n");
        QTest::newRow("look-alikes by part, strokes and sound")
            << Check(similarNeitherInShapeNorSound)
            << QStringLiteral("1\t1\t1\t1\t1\t请\tqǐng\t请问\t\t清，情，青，亲\t1\t0\n"
                              "1\t1\t1\t1\t1\t太\ttài\t太阳\t\t大，天\t1\t0\n"
                              "1\t1\t1\t1\t1\t日\trì\t日子\t\t目，白\t1\t0\n")
            << QStringLiteral("1\t1\t1\t1\t1\t机\tjī\t飞机\t\t几，才，鸡\t1\t0\n");
        QTest::newRow("phonetic series of the traditional form")
            << Check(similarNeitherInShapeNorSound) << QStringLiteral("1\t1\t1\t1\t1\t弓\tgōng\t弓箭\t\t引，公\t1\t0\n")
            << QStringLiteral("1\t1\t1\t1\t1\t弓\tgōng\t弓箭\t\t引，穷\t1\t0\n");
        QTest::newRow("a small part held") << Check(similarNeitherInShapeNorSound)
                                           << QStringLiteral("1\t1\t1\t1\t1\t锅\tguō\t铁锅\t\t窝，过\t1\t0\n")
                                           << QStringLiteral("1\t1\t1\t1\t1\t锅\tguō\t铁锅\t\t口，过\t1\t0\n");
        QTest::newRow("shared radical alone") << Check(similarNeitherInShapeNorSound)
                                              << QStringLiteral("1\t1\t1\t1\t1\t江\tjiāng\t长江\t\t红，讲\t1\t0\n")
                                              << QStringLiteral("1\t1\t1\t1\t1\t江\tjiāng\t长江\t\t河，讲\t1\t0\n");
        QTest::newRow("lesson labels")
            << Check(malformedLessonLabels)
            << QStringLiteral("1\t1\t1\t拼音2\t1\t天\ttiān\t今天\t\t\t1\t0\n1\t1\t1\t识字1\t1\t天\ttiān\t今天\t\t\t1\t0\n"
                              "1\t1\t1\t3\t1\t天\ttiān\t今天\t\t\t1\t0\n1\t1\t1\t语文园地\t1\t天\ttiān\t今天\t\t\t1\t0\n"
                              "1\t1\t2\t12\t1\t天\ttiān\t今天\t\t\t1\t0\n")
            << QStringLiteral("1\t1\t1\t口语交际\t1\t天\ttiān\t今天\t\t\t1\t0\n");
        QTest::newRow("lessons in order")
            << Check(malformedLessonLabels)
            << QStringLiteral("1\t1\t1\t3\t1\t天\ttiān\t今天\t\t\t1\t0\n1\t1\t1\t3\t2\t天\ttiān\t今天\t\t\t1\t0\n")
            << QStringLiteral("1\t1\t1\t3\t1\t天\ttiān\t今天\t\t\t1\t0\n1\t1\t1\t2\t1\t地\tdì\t天地\t\t\t1\t0\n");
        // A space inside the label breaks the anchored pattern.
        QTest::newRow("label spelling") << Check(malformedLessonLabels)
                                        << QStringLiteral("1\t1\t1\t识字3\t1\t天\ttiān\t今天\t\t\t1\t0\n")
                                        << QStringLiteral("1\t1\t1\t识字 3\t1\t天\ttiān\t今天\t\t\t1\t0\n");
        // This 相近字 cell of eleven characters and ten commas is 21 UTF-16 units, one over the limit
        // of 20.
        QTest::newRow("editor limits") << Check(fieldsBeyondTheEditor) << good
                                       << QStringLiteral("1\t1\t1\t1\t2\t天\ttiān\t今天\t今天是晴天。\t大，夫，太，添，田，甜，填，舔，恬，忝，阗\t1\t0\n");
    }

    // Parses both tables anew for each row. The bad table must yield exactly one line, so a check
    // that reports the same fault twice fails here.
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
        QTest::newRow("readings are readings of the character") << Check(readingsNotOfTheCharacter);
        QTest::newRow("phrases read the character as the card") << Check(phrasesInAnotherReading);
        QTest::newRow("no sentence serves two characters") << Check(sentencesUsedTwice);
        QTest::newRow("相近字 look or sound alike") << Check(similarNeitherInShapeNorSound);
        QTest::newRow("lesson labels as the book numbers them") << Check(malformedLessonLabels);
    }

    void sourceIsValid()
    {
        QFETCH(Check, check);
        const QStringList faults = check(m_records);
        // Only the first 20 fault lines go into the message, but any fault at all fails the check.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(u'\n')));
    }

    // Each term of the table stays within the book's printed totals (the file
    // beside the table): characters new to its 识字表 and those of its 写字表,
    // not above the total and not below nine tenths of it ("-": the book has
    // no such table). Terms without records yet are skipped.
    void termsWithinThePrintedTotals_data()
    {
        QTest::addColumn<int>("grade");
        QTest::addColumn<int>("term");
        QTest::addColumn<int>("recognise");
        QTest::addColumn<int>("write");
        QString error;
        // Each totals line holds grade, term, the 识字表 total and the 写字表 total. A line with any
        // other number of cells aborts the data function.
        const QStringList lines = dataLines(QStringLiteral(ZILUMO_LIBRARY_TOTALS), error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const QString &line : lines) {
            const QStringList cells = line.split(u'\t');
            QVERIFY2(cells.size() == 4, qPrintable(line));
            // "-" becomes -1, which within treats as no bound.
            const auto total = [](const QString &cell) { return cell == u"-" ? -1 : cell.toInt(); };
            // Row names carry grade and term, so a failing term is named in the output.
            QTest::addRow("grade %s term %s", qPrintable(cells[0]), qPrintable(cells[1]))
                << cells[0].toInt() << cells[1].toInt() << total(cells[2]) << total(cells[3]);
        }
    }

    void termsWithinThePrintedTotals()
    {
        QFETCH(int, grade);
        QFETCH(int, term);
        QFETCH(int, recognise);
        QFETCH(int, write);
        const QHash<QString, TermCount> counts = termCounts(m_records);
        const QString key = QStringLiteral("%1/%2").arg(grade).arg(term);
        // A term in the totals file for which the source has no type 1 records is skipped rather
        // than failed.
        if (!counts.contains(key))
            QSKIP("no records for this term yet");
        const TermCount count = counts.value(key);
        const QString figures = QStringLiteral("识字表 %1 of %2, 写字表 %3 of %4")
                                    .arg(count.recognise)
                                    .arg(recognise)
                                    .arg(count.write)
                                    .arg(write);
        // Accepts counts from nine tenths of the total up to the total, using integers only. With
        // a total of 300, counts from 270 to 300 pass, and 269 fails because 2690 < 2700.
        const auto within = [](int count, int total) { return total < 0 || (count <= total && count * 10 >= total * 9); };
        QVERIFY2(within(count.recognise, recognise), qPrintable(figures));
        QVERIFY2(within(count.write, write), qPrintable(figures));
    }

    // The counting itself, on a small table: a character counts in the first
    // term whose 识字表 has it.
    void termCountsCountNewCharacters()
    {
        const QHash<QString, TermCount> counts = termCounts(fixture(QStringLiteral(
            "1\t1\t1\t1\t1\t天\ttiān\t今天\t\t\t1\t0\n1\t1\t1\t1\t2\t天\ttiān\t今天\t天晴了。\t\t1\t0\n"
            "1\t1\t1\t2\t1\t长\tcháng\t长短\t\t\t1\t0\n1\t2\t1\t1\t1\t长\tzhǎng\t长大\t\t\t1\t0\n"
            "1\t2\t1\t1\t1\t地\tdì\t天地\t\t\t1\t0\n1\t2\t1\t1\t2\t天\ttiān\t天空\t天很蓝。\t\t1\t0\n")));
        // Term 1/1 recognises 天 and 长, giving 2, and writes 天, giving 1. Term 1/2 recognises 长 and
        // 地, but 长 was met in 1/1, which leaves 1, and it writes 天, giving 1.
        QCOMPARE(counts.value(QStringLiteral("1/1")).recognise, 2);
        QCOMPARE(counts.value(QStringLiteral("1/1")).write, 1);
        QCOMPARE(counts.value(QStringLiteral("1/2")).recognise, 1);
        QCOMPARE(counts.value(QStringLiteral("1/2")).write, 1);
    }

    void sourceRoundTripsThroughTheTool()
    {
        // The temporary directory and everything the tool writes into it are removed when dir goes
        // out of scope.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Builds the library from the source into the directory and then exports it back to a
        // table; both runs must succeed.
        QVERIFY(test::runLibraryTool({QStringLiteral("--out"), dir.path(), QStringLiteral(ZILUMO_LIBRARY_SOURCE)}));
        const QString exported = QDir(dir.path()).filePath(QStringLiteral("exported.tsv"));
        QVERIFY(test::runLibraryTool({QStringLiteral("--export"), dir.path(), exported}));
        // Record order must survive the round trip, because records are compared index by index
        // with those read in initTestCase.
        const QList<SourceRecord> back = SourceTable::read(exported);
        QCOMPARE(back.size(), m_records.size());
        for (qsizetype i = 0; i < back.size(); ++i)
            QVERIFY2(back[i] == m_records[i], qPrintable(where(m_records[i])));
    }
};

// Runs without a GUI application object, since these checks open no window.
QTEST_GUILESS_MAIN(TestLibrarySource)
#include "test_library_source.moc"
