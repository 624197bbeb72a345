#include "reading/Suggestions.h"

#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/FieldCodec.h"
#include "library/SourceTable.h"
#include "reading/Dictionary.h"
#include "reading/Pinyin.h"
#include "reading/ReferenceCards.h"
#include "reading/TextReader.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace zilumo {

namespace {

const QString Comma = QStringLiteral("，");

// A character of the character data: its readings (tone-numbered), its
// components (radical and parts too small to tell characters apart left out)
// and the larger components inside those.
struct CharacterInfo {
    QStringList readings;
    QStringList parts;
    QStringList inner;
    QString radical;  // the component that is its radical, when one is
    int strokes = 0;
    QString usual;          // the dictionary's reading of it alone (tone-numbered)
    qint64 frequency = 0;   // the dictionary's frequency of it alone
};

constexpr qint64 CommonCharacter = 2000;  // fewest occurrences of a common character

class CharacterData {
public:
    static const CharacterData &instance()
    {
        static const CharacterData data;
        return data;
    }
    const CharacterInfo *find(const QString &character) const
    {
        const auto it = m_info.constFind(character);
        return it == m_info.cend() ? nullptr : &it.value();
    }
    const QHash<QString, CharacterInfo> &all() const { return m_info; }
    // The common characters, most frequent first.
    const QList<QPair<QString, const CharacterInfo *>> &common() const { return m_common; }

private:
    CharacterData()
    {
        QFile file(QStringLiteral(":/reading/characters.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            throw RuntimeError(ErrorNumber::FileNotFound, QStringLiteral("Suggestions"),
                               QStringLiteral("The character data is missing."));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        m_info.reserve(lines.size());
        for (const QString &line : lines) {
            if (line.startsWith(u'#'))
                continue;
            const QStringList cells = line.split(u'\t');
            if (cells.size() < 6)
                continue;
            CharacterInfo info;
            for (const QString &reading : cells.at(1).split(u' ', Qt::SkipEmptyParts)) {
                const QString numbered = Pinyin::numbered(reading);
                if (!numbered.isEmpty() && !info.readings.contains(numbered))
                    info.readings.append(numbered);
            }
            for (const QString &part : cells.at(2).split(u' ', Qt::SkipEmptyParts)) {
                if (part.startsWith(u'*'))
                    info.radical = part.mid(1);
                else if (!part.startsWith(u'~'))
                    info.parts.append(part);
            }
            info.inner = cells.at(4).split(u' ', Qt::SkipEmptyParts);
            info.strokes = cells.at(5).trimmed().toInt();
            Dictionary::Entry single;
            if (Dictionary::instance().find(cells.at(0).toUtf8(), single) && single.syllables.size() == 1) {
                info.usual = single.syllables.first();
                info.frequency = single.frequency;
            }
            m_info.insert(cells.at(0), info);
        }
        for (auto it = m_info.cbegin(); it != m_info.cend(); ++it) {
            if (it->frequency >= CommonCharacter)
                m_common.append({it.key(), &it.value()});
        }
        std::sort(m_common.begin(), m_common.end(), [](const auto &a, const auto &b) {
            return a.second->frequency != b.second->frequency ? a.second->frequency > b.second->frequency
                                                              : a.first < b.first;
        });
    }
    QHash<QString, CharacterInfo> m_info;
    QList<QPair<QString, const CharacterInfo *>> m_common;
};

// The dictionary's words of two to four characters by the characters they hold.
class WordIndex {
public:
    static const WordIndex &instance()
    {
        static const WordIndex index;
        return index;
    }
    QList<qsizetype> linesWith(const QString &character) const { return m_lines.value(character); }

private:
    WordIndex()
    {
        const Dictionary &dictionary = Dictionary::instance();
        for (qsizetype line = 0; line < dictionary.size(); ++line) {
            const QByteArrayView key = dictionary.wordAt(line);
            const QList<uint> text = QString::fromUtf8(key).toUcs4();
            if (text.size() < 2 || text.size() > 4)
                continue;
            QList<uint> seen;
            for (uint c : text) {
                if (seen.contains(c))
                    continue;
                seen.append(c);
                const char32_t code = c;
                m_lines[QString::fromUcs4(&code, 1)].append(line);
            }
        }
    }
    QHash<QString, QList<qsizetype>> m_lines;
};

// Parts of speech that mark names of people, places, organisations and other
// proper nouns.
bool isProperNoun(const QByteArray &tag)
{
    static const QSet<QByteArray> tags{"nr", "nrfg", "nrt", "ns", "nt", "nz", "x", "eng"};
    return tags.contains(tag);
}

// Words of the dictionaries that do not belong on a child's card, alone or inside longer words.
bool isExcluded(const QString &word)
{
    static const QSet<QString> words{
        QStringLiteral("奶子"), QStringLiteral("二奶"), QStringLiteral("二妈"), QStringLiteral("小三"),
        QStringLiteral("妈的"), QStringLiteral("他妈"), QStringLiteral("你妈"), QStringLiteral("屁眼"),
        QStringLiteral("鸡巴"), QStringLiteral("小鸡鸡")};
    return std::any_of(words.cbegin(), words.cend(), [&](const QString &bad) { return word.contains(bad); });
}

constexpr qint64 CommonWord = 20;  // fewest occurrences of a common word
constexpr double KnownWordBonus = 4;  // weight of a word made of the library's characters

QString toNumbered(const QString &reading)
{
    const QString numbered = Pinyin::numbered(reading.trimmed());
    return numbered;
}

// The confusable initials and finals folded onto one form.
QString nearKey(QString letters)
{
    for (const auto &[retroflex, flat] : {std::pair{"zh", "z"}, std::pair{"ch", "c"}, std::pair{"sh", "s"}}) {
        if (letters.startsWith(QLatin1String(retroflex))) {
            letters = QLatin1String(flat) + letters.mid(2);
            break;
        }
    }
    if (letters.startsWith(u'n'))
        letters[0] = u'l';
    if (letters.endsWith(QLatin1String("eng")) || letters.endsWith(QLatin1String("ing")))
        letters.chop(1);
    return letters;
}

QStringList characters(const QString &word)
{
    QStringList result;
    for (uint c : word.toUcs4()) {
        const char32_t code = c;
        result.append(QString::fromUcs4(&code, 1));
    }
    return result;
}

}  // namespace

// ------------------------------------------------------------ the library

QString SuggestionLibrary::lessonKey(int grade, int term, int unit, const QString &lesson)
{
    return QStringLiteral("%1/%2/%3/%4").arg(grade).arg(term).arg(unit).arg(lesson.trimmed());
}

void SuggestionLibrary::add(const QString &character, const QString &pinyin, const QString &phrases,
                            const QString &sentence, const QString &lesson)
{
    const QString item = Suggestions::singleCharacter(character);
    if (item.isEmpty())
        return;
    Known &known = m_characters[item];
    const QStringList reading = Pinyin::firstReading(pinyin);
    if (reading.size() == 1 && !known.readings.contains(reading.first()))
        known.readings.append(reading.first());
    if (reading.size() == 1 && !lesson.isEmpty())
        m_lessonReadings.insert(lesson + u'|' + item, reading.first());
    if (!sentence.trimmed().isEmpty() && !known.sentences.contains(sentence.trimmed()))
        known.sentences.append(sentence.trimmed());
    for (QString phrase : phrases.split(QRegularExpression(QStringLiteral("[，,、；;\\s]+")), Qt::SkipEmptyParts)) {
        QStringList &owners = m_phraseOwners[phrase];
        if (!owners.contains(item))
            owners.append(item);
    }
}

SuggestionLibrary SuggestionLibrary::fromRecords(const QList<SourceRecord> &records)
{
    SuggestionLibrary library;
    for (const SourceRecord &record : records) {
        if (record.type == 1)
            library.add(record.character, record.pinyin, record.phrases, record.sentence,
                        lessonKey(record.place.grade, record.place.term, record.place.unit, record.place.lesson));
    }
    return library;
}

SuggestionLibrary SuggestionLibrary::load(Database &db, const FieldCodec &codec)
{
    return fromRecords(SourceTable::load(db, codec));
}

// ------------------------------------------------------------ suggestions

Suggestions::Suggestions(SuggestionLibrary library, std::shared_ptr<const ReferenceCards> reference)
    : m_library(std::move(library)), m_reference(std::move(reference))
{
    // Loaded now, so the first suggestion is as quick as the others.
    CharacterData::instance();
    WordIndex::instance();
}

bool Suggestions::isChinese(char32_t c)
{
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0x20000 && c <= 0x3FFFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           c == 0x3007;
}

QString Suggestions::singleCharacter(const QString &text)
{
    const QList<uint> code = text.trimmed().toUcs4();
    if (code.size() != 1 || !isChinese(code.first()))
        return QString();
    return text.trimmed();
}

bool Suggestions::sameReading(const QString &character, const QString &syllable, const QString &reading)
{
    if (syllable == reading)
        return true;
    if (Pinyin::letters(syllable) != Pinyin::letters(reading))
        return false;
    return Pinyin::tone(syllable) == 5 || character == QStringLiteral("一") || character == QStringLiteral("不");
}

QStringList Suggestions::numberedReadings(const QString &character, const QString &lesson, const QString &given) const
{
    QStringList result;
    if (!given.isEmpty())
        result.append(given);
    if (!lesson.isEmpty()) {
        const QString there = m_library.m_lessonReadings.value(lesson + u'|' + character);
        if (!there.isEmpty() && !result.contains(there))
            result.append(there);
    }
    QList<ReferenceCards::Card> referenceCards;
    if (m_reference) {
        referenceCards = m_reference->cards(character, ReferenceCards::levelOfLesson(lesson));
        if (!referenceCards.isEmpty() && !result.contains(referenceCards.first().reading))
            result.append(referenceCards.first().reading);
    }
    Dictionary::Entry single;
    const Dictionary &dictionary = Dictionary::instance();
    if (dictionary.find(character.toUtf8(), single) && single.syllables.size() == 1 &&
        !result.contains(single.syllables.first()))
        result.append(single.syllables.first());
    const auto known = m_library.m_characters.constFind(character);
    if (known != m_library.m_characters.cend()) {
        for (const QString &reading : known->readings) {
            if (!result.contains(reading))
                result.append(reading);
        }
    }
    for (const ReferenceCards::Card &card : referenceCards) {
        if (!result.contains(card.reading))
            result.append(card.reading);
    }
    // The other readings of the character data, by how often words use them.
    const CharacterInfo *info = CharacterData::instance().find(character);
    if (!info)
        return result;
    QHash<QString, qint64> use;
    for (qsizetype line : WordIndex::instance().linesWith(character)) {
        Dictionary::Entry entry;
        if (!dictionary.entryAt(line, entry))
            continue;
        const QStringList chars = characters(QString::fromUtf8(dictionary.wordAt(line)));
        for (int i = 0; i < chars.size() && i < entry.syllables.size(); ++i) {
            if (chars.at(i) == character)
                use[entry.syllables.at(i)] += entry.frequency + 1;
        }
    }
    QStringList others;
    for (const QString &reading : info->readings) {
        if (!result.contains(reading))
            others.append(reading);
    }
    std::stable_sort(others.begin(), others.end(),
                     [&](const QString &a, const QString &b) { return use.value(a) > use.value(b); });
    return result + others;
}

QStringList Suggestions::readings(const QString &character, const QString &lesson) const
{
    QStringList result;
    for (const QString &reading : numberedReadings(character, lesson))
        result.append(Pinyin::marked(reading));
    return result;
}

// The program's text reader, reading the text on its own, may read a word
// otherwise than the dictionary lists it (its rules beyond the dictionary: 了
// after 不, the changes of 一 and 不, the neighbours of 地 得 着).
bool Suggestions::readsAs(const QString &text, const QString &character, const QString &readingText)
{
    static const TextReader reader;
    const QString reading = toNumbered(readingText);
    const QList<ReadSyllable> syllables = reader.read(text);
    bool found = false;
    const bool right = std::all_of(syllables.cbegin(), syllables.cend(), [&](const ReadSyllable &s) {
        if (text.mid(s.start, s.end - s.start) != character)
            return true;
        found = true;
        return Suggestions::sameReading(character, s.pinyin, reading);
    });
    return right && found;
}

QStringList Suggestions::phrases(const QString &character, const QString &reading, const QString &lesson) const
{
    // Words beyond the lesson's level only when none at its level serves.
    QStringList picked = phrasesAt(character, reading, lesson, true);
    if (picked.isEmpty() && m_reference)
        picked = phrasesAt(character, reading, lesson, false);
    return picked;
}

QStringList Suggestions::phrasesAt(const QString &character, const QString &readingText, const QString &lesson,
                                   bool levelled) const
{
    const QString reading = toNumbered(readingText);
    if (reading.isEmpty())
        return {};
    struct Candidate {
        QString word;
        int group = 0;  // -1 a reference card's phrase, 0 a phrase of the library's cards, 1 other words
        double weight = 0;
    };
    QList<Candidate> candidates;
    const int level = ReferenceCards::levelOfLesson(lesson);
    if (m_reference) {
        double rank = 0;
        for (const ReferenceCards::Card &card : m_reference->cards(character, level)) {
            if (card.reading != reading)
                continue;
            for (const QString &phrase : card.phrases) {
                if (phrase.contains(character))
                    candidates.append({phrase, -1, -rank++});  // in the cards' order
            }
        }
    }
    // A word at the lesson's level: its other characters are the library's
    // or met by the next term.
    auto atLevel = [&](const QString &c) {
        return !m_reference || !levelled || m_library.m_characters.contains(c) ||
               m_reference->knownBy(c, level < 0 ? -1 : level + 1);
    };
    const Dictionary &dictionary = Dictionary::instance();
    for (qsizetype line : WordIndex::instance().linesWith(character)) {
        const QString word = QString::fromUtf8(dictionary.wordAt(line));
        Dictionary::Entry entry;
        if (!dictionary.entryAt(line, entry))
            continue;
        const QStringList chars = characters(word);
        if (chars.size() != entry.syllables.size() || isExcluded(word))
            continue;
        bool fits = true;
        bool known = true;
        for (int i = 0; i < chars.size() && fits; ++i) {
            if (chars.at(i) == character)
                fits = sameReading(character, entry.syllables.at(i), reading);
            else if (!m_library.m_characters.contains(chars.at(i)))
                known = false;
            if (chars.at(i) != character && !atLevel(chars.at(i)))
                fits = false;
            if (!isChinese(chars.at(i).toUcs4().value(0)))
                fits = false;
        }
        if (!fits)
            continue;
        const bool listed = m_library.m_phraseOwners.contains(word);
        if (!listed && (entry.frequency < CommonWord || isProperNoun(entry.partOfSpeech)))
            continue;
        // A word of characters the child has met weighs more, yet a far more
        // common word still comes first: early cards have few such words.
        const double length = chars.size() == 2 ? 1 : chars.size() == 3 ? 3 : 6;
        const double bonus = known ? KnownWordBonus : 1;
        candidates.append({word, listed ? 0 : 1, double(entry.frequency) * bonus / length});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return a.group != b.group ? a.group < b.group : a.weight != b.weight ? a.weight > b.weight : a.word < b.word;
    });
    // The reference cards' phrases take turns with the others, a reference
    // phrase first: another book's card and the commonest words each give
    // some of a child's words.
    const auto others = std::find_if(candidates.cbegin(), candidates.cend(), [](const Candidate &c) { return c.group >= 0; });
    const QList<Candidate> fromReference(candidates.cbegin(), others);
    const QList<Candidate> fromElsewhere(others, candidates.cend());
    candidates.clear();
    for (qsizetype i = 0; i < qMax(fromReference.size(), fromElsewhere.size()); ++i) {
        if (i < fromReference.size())
            candidates.append(fromReference.at(i));
        if (i < fromElsewhere.size())
            candidates.append(fromElsewhere.at(i));
    }
    QStringList picked;
    for (const Candidate &candidate : candidates) {
        if (picked.size() == MaxPhrases)
            break;
        if (picked.contains(candidate.word))
            continue;
        const bool overlaps = std::any_of(picked.cbegin(), picked.cend(), [&](const QString &p) {
            return p.contains(candidate.word) || candidate.word.contains(p);
        });
        if (overlaps)
            continue;
        if ((picked + QStringList{candidate.word}).join(Comma).size() > MaxPhraseChars)
            break;
        if (!readsAs(candidate.word, character, reading))
            continue;
        picked.append(candidate.word);
    }
    return picked;
}

QStringList Suggestions::sounds(const QString &character) const
{
    const auto known = m_library.m_characters.constFind(character);
    if (known != m_library.m_characters.cend() && !known->readings.isEmpty())
        return known->readings;
    const CharacterInfo *info = CharacterData::instance().find(character);
    if (info && !info->usual.isEmpty())
        return {info->usual};
    Dictionary::Entry single;
    if (Dictionary::instance().find(character.toUtf8(), single) && single.syllables.size() == 1)
        return single.syllables;
    return {};
}

namespace {

// Alike in shape: a component both hold directly that is neither's radical
// (parts of one or two strokes are not kept), or one character a component
// of the other (at any depth) with at least half its strokes. A part deep
// inside both (日 in 提 and 都) does not make them look alike.
bool alikeInShape(const QString &character, const CharacterInfo &one, const QString &other, const CharacterInfo &two)
{
    auto shared = [&](const QString &part) { return part != two.radical && part != one.radical && two.parts.contains(part); };
    auto holds = [](const CharacterInfo &whole, const QString &part, const CharacterInfo &partInfo) {
        return (whole.parts.contains(part) || whole.inner.contains(part)) && 2 * partInfo.strokes >= whole.strokes;
    };
    return std::any_of(one.parts.cbegin(), one.parts.cend(), shared) || holds(one, other, two) ||
           holds(two, character, one);
}

// Alike in sound: the same syllable (any tone), or a near one.
Suggestions::Likeness alikeInSound(QStringView letters, const QString &nearLetters, const QStringList &sounds)
{
    Suggestions::Likeness result = Suggestions::Likeness::None;
    for (const QString &sound : sounds) {
        const QStringView its = Pinyin::letters(sound);
        if (its == letters)
            return Suggestions::Likeness::SameSound;
        if (nearKey(its.toString()) == nearLetters)
            result = Suggestions::Likeness::NearSound;
    }
    return result;
}

}  // namespace

Suggestions::Likeness Suggestions::likeness(const QString &character, const QString &readingText,
                                            const QString &other) const
{
    if (other == character)
        return Likeness::None;
    const CharacterData &data = CharacterData::instance();
    const CharacterInfo *one = data.find(character);
    const CharacterInfo *two = data.find(other);
    if (one && two && alikeInShape(character, *one, other, *two))
        return Likeness::Shape;
    const QString reading = toNumbered(readingText);
    if (reading.isEmpty())
        return Likeness::None;
    const QStringView letters = Pinyin::letters(reading);
    return alikeInSound(letters, nearKey(letters.toString()), sounds(other));
}

QStringList Suggestions::lookAlikes(const QString &character, const QString &readingText) const
{
    const QString reading = toNumbered(readingText);
    const QStringView letters = Pinyin::letters(reading);
    const QString nearLetters = nearKey(letters.toString());
    const CharacterData &data = CharacterData::instance();
    const CharacterInfo *one = data.find(character);
    struct Candidate {
        QString character;
        Likeness likeness;
        bool sameTone;
        qint64 frequency;
    };
    // The library's characters first, then the common ones, each by frequency.
    QList<Candidate> candidates;
    auto consider = [&](const QString &other, const CharacterInfo *two, const QStringList &sounds) {
        if (other == character)
            return;
        Likeness likeness = Likeness::None;
        if (one && two && alikeInShape(character, *one, other, *two))
            likeness = Likeness::Shape;
        else if (!reading.isEmpty())
            likeness = alikeInSound(letters, nearLetters, sounds);
        if (likeness != Likeness::None)
            candidates.append({other, likeness, likeness == Likeness::SameSound && sounds.contains(reading),
                               two ? two->frequency : 0});
    };
    for (auto it = m_library.m_characters.cbegin(); it != m_library.m_characters.cend(); ++it)
        consider(it.key(), data.find(it.key()), it->readings);
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return a.frequency != b.frequency ? a.frequency > b.frequency : a.character < b.character;
    });
    for (const auto &[other, info] : data.common()) {
        if (!m_library.m_characters.contains(other))
            consider(other, info, info->usual.isEmpty() ? QStringList() : QStringList{info->usual});
    }
    QStringList picked;
    auto take = [&](auto accept, int count) {
        for (const Candidate &c : candidates) {
            if (count == 0 || picked.size() == MaxLookAlikes)
                return;
            if (accept(c) && !picked.contains(c.character)) {
                picked.append(c.character);
                --count;
            }
        }
    };
    take([](const Candidate &c) { return c.likeness == Likeness::Shape; }, 2);
    take([](const Candidate &c) { return c.likeness == Likeness::SameSound && c.sameTone; }, 1);
    take([](const Candidate &c) { return c.likeness == Likeness::SameSound; }, 1);
    take([](const Candidate &c) { return c.likeness == Likeness::NearSound; }, 1);
    take([](const Candidate &c) { return c.likeness != Likeness::None; }, MaxLookAlikes);
    return picked;
}

CharacterSuggestion Suggestions::suggest(const QString &text, const QString &lesson, const TextClue &clue) const
{
    CharacterSuggestion result;
    result.character = singleCharacter(text);
    if (result.character.isEmpty())
        return result;
    for (const QString &reading : numberedReadings(result.character, lesson, toNumbered(clue.reading)))
        result.readings.append(Pinyin::marked(reading));
    if (!result.readings.isEmpty()) {
        const QString reading = result.readings.first();
        result.phrases = phrases(result.character, reading, lesson);
        if (!clue.phrase.isEmpty() && readsAs(clue.phrase, result.character, reading)) {
            result.phrases.removeAll(clue.phrase);
            result.phrases.prepend(clue.phrase);
            while (result.phrases.size() > MaxPhrases || result.phrases.join(Comma).size() > MaxPhraseChars)
                result.phrases.removeLast();
        }
        result.lookAlikes = lookAlikes(result.character, reading);
        result.sentence = sentence(result.character, reading, lesson);
    }
    return result;
}

QString Suggestions::sentence(const QString &character, const QString &readingText, const QString &lesson) const
{
    const QString reading = toNumbered(readingText);
    if (reading.isEmpty())
        return QString();
    QStringList candidates = m_library.m_characters.value(character).sentences;
    if (m_reference) {
        for (const ReferenceCards::Card &card : m_reference->cards(character, ReferenceCards::levelOfLesson(lesson))) {
            if (card.reading == reading && !card.sentence.isEmpty())
                candidates.append(card.sentence);
        }
    }
    for (const QString &candidate : candidates) {
        if (readsAs(candidate, character, reading))
            return candidate;
    }
    return QString();
}

QString Suggestions::madeSentence(const QString &character, const QString &readingText, const QStringList &phrases)
{
    // Patterns of a child's level; the phrase stands in quotes, so it is read
    // as the word it is. By the phrase's part of speech: things, doings, the
    // rest.
    static const QStringList things{QStringLiteral("我认识了一个新词：“%1”。"),
                                    QStringLiteral("“%1”这个词，我会读也会写。")};
    static const QStringList doings{QStringLiteral("老师教我们读“%1”这个词。"),
                                    QStringLiteral("“%1”这个词，我会读也会写。")};
    static const QStringList others{QStringLiteral("“%1”这个词，我会读也会写。"),
                                    QStringLiteral("我认识了一个新词：“%1”。")};
    const QString reading = toNumbered(readingText);
    if (reading.isEmpty())
        return QString();
    for (const QString &phrase : phrases) {
        if (!phrase.contains(character))
            continue;
        Dictionary::Entry entry;
        const bool listed = Dictionary::instance().find(phrase.toUtf8(), entry);
        const QByteArray tag = listed ? entry.partOfSpeech : QByteArray();
        const QStringList &patterns = tag.startsWith('n') ? things : tag.startsWith('v') ? doings : others;
        for (const QString &pattern : patterns) {
            const QString made = pattern.arg(phrase);
            if (readsAs(made, character, reading))
                return made;
        }
    }
    return QString();
}

}  // namespace zilumo
