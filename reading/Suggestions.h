#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace zilumo {

class Database;
class ReferenceCards;
class FieldCodec;
struct SourceRecord;

// What a library already holds that suggestions prefer: the readings its
// cards give each character, the phrases they list, their sentences.
class SuggestionLibrary {
public:
    // One card of a Chinese character: its item, pinyin field (the first of
    // several readings counts), phrases ("，"-separated), sentence and lesson
    // (lessonKey; empty when not known).
    void add(const QString &character, const QString &pinyin, const QString &phrases, const QString &sentence,
             const QString &lesson = QString());
    static QString lessonKey(int grade, int term, int unit, const QString &lesson);
    // The Chinese-character cards among records, and those of an open library.
    static SuggestionLibrary fromRecords(const QList<SourceRecord> &records);
    static SuggestionLibrary load(Database &db, const FieldCodec &codec);

    bool contains(const QString &character) const { return m_characters.contains(character); }
    int size() const { return int(m_characters.size()); }

private:
    friend class Suggestions;
    struct Known {
        QStringList readings;  // tone-numbered, in card order, each once
        QStringList sentences;  // the sentences of its cards, each once
    };
    QHash<QString, Known> m_characters;
    QHash<QString, QStringList> m_phraseOwners;  // phrase -> the characters whose cards list it
    QHash<QString, QString> m_lessonReadings;    // lesson key + character -> its reading there
};

// The suggestions for one character, as the editor offers them.
struct CharacterSuggestion {
    QString character;
    QStringList readings;    // tone marks; the one to take first leads
    QStringList phrases;     // in the first reading, best first
    QStringList lookAlikes;  // look-alike, same-sound and near-sound characters
    QString sentence;        // a reviewed sentence that reads the character so, else empty
    bool needsReview() const { return readings.size() > 1; }
};

// What the lesson's own text says of a character: the reading it gives it
// and the word of the text that holds it (either may be empty).
struct TextClue {
    QString reading;  // tone marks or numbers
    QString phrase;
};

// Suggestions for the card of a character, from the reading dictionary
// (reading/words.txt), the character data (data/checks/characters.tsv:
// readings, components, radical) and the library:
//  - readings: the reading the lesson's text gives it (a TextClue), the
//    reading a card of the same lesson already gives the character (its
//    other table), the reading of the reference card nearest to the
//    lesson's term (ReferenceCards, when given), then the usual reading
//    (the dictionary's for the character alone), then the readings of the
//    library's other cards, then the others by how often words use them;
//  - phrases: the text's word first, then the reference cards' reviewed
//    phrases in the reading, then words of two to four characters with the
//    character in the chosen reading at every place it occurs, no names of
//    people or places, and (with a reference) only words whose other
//    characters a child knows by the next term; phrases of the library's
//    own cards first, then the others by frequency, a word made only of the
//    library's characters weighing four times as much and longer words less;
//  - the sentence: the library's or a reference card's that reads the
//    character in the chosen reading; madeSentence builds one otherwise;
//  - look-alikes among the library's characters and the common ones: two by
//    shape (a component both hold directly that is neither's radical, or one
//    character a component of the other with at least half its strokes),
//    one of the same syllable, one of a near syllable (z/zh c/ch s/sh n/l
//    en/eng in/ing, or another tone), more by sound to fill four. A shared
//    radical alone, or a part deep inside both, never counts.
class Suggestions {
public:
    explicit Suggestions(SuggestionLibrary library = SuggestionLibrary(),
                         std::shared_ptr<const ReferenceCards> reference = nullptr);

    static constexpr int MaxPhrases = 3;
    static constexpr int MaxPhraseChars = 40;  // the editor's limit for the phrases field
    static constexpr int MaxLookAlikes = 4;

    static bool isChinese(char32_t c);
    // The one Chinese character text holds (blanks around it ignored), else empty.
    static QString singleCharacter(const QString &text);

    // lesson: the lesson key of the card being made (empty when not known).
    CharacterSuggestion suggest(const QString &character, const QString &lesson = QString(),
                                const TextClue &clue = TextClue()) const;
    // Tone-marked readings, the one to take first leading.
    QStringList readings(const QString &character, const QString &lesson = QString()) const;
    // Phrases for a reading (tone marks or numbers), at the lesson's level.
    QStringList phrases(const QString &character, const QString &reading, const QString &lesson = QString()) const;
    // A reviewed sentence of the library or the reference that reads the
    // character in the reading; empty when none does.
    QString sentence(const QString &character, const QString &reading, const QString &lesson = QString()) const;
    // A sentence of a child's level built from one of the phrases (the first
    // that serves), in which the program reads the character as reading;
    // empty when no phrase serves.
    static QString madeSentence(const QString &character, const QString &reading, const QStringList &phrases);
    // Whether the program reads every occurrence of character in text as reading.
    static bool readsAs(const QString &text, const QString &character, const QString &reading);
    QStringList lookAlikes(const QString &character, const QString &reading) const;

    enum class Likeness { None, Shape, SameSound, NearSound };
    // Why other may stand beside character (read as reading) among its
    // look-alikes: by shape, the same syllable, a near one; None otherwise.
    Likeness likeness(const QString &character, const QString &reading, const QString &other) const;
    // Whether a word gives character (at one place) the reading: the same
    // syllable and tone, or a neutral tone, or any tone for 一 and 不 (their
    // tone changes with the next syllable). Both tone-numbered.
    static bool sameReading(const QString &character, const QString &syllable, const QString &reading);

    SuggestionLibrary &library() { return m_library; }
    const SuggestionLibrary &library() const { return m_library; }

private:
    QStringList numberedReadings(const QString &character, const QString &lesson, const QString &given = QString()) const;
    QStringList sounds(const QString &character) const;
    // levelled: only words whose other characters a child knows by the next term.
    QStringList phrasesAt(const QString &character, const QString &reading, const QString &lesson, bool levelled) const;  // tone-numbered readings a look-alike is heard with

    SuggestionLibrary m_library;
    std::shared_ptr<const ReferenceCards> m_reference;
};

}  // namespace zilumo
