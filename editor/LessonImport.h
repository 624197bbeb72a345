#pragma once

#include "library/LessonPlace.h"
#include "library/SourceTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zilumo {

class Database;
class FieldCodec;
class Suggestions;
struct TextClue;

// A lesson's characters as pasted: blanks, line breaks and punctuation
// between them are left out, a character given twice is taken once.
struct LessonPaste {
    QStringList characters;  // in order, each once
    QStringList repeated;    // characters given more than once
    QStringList refused;     // what is neither a Chinese character, a blank nor punctuation
    bool isEmpty() const { return characters.isEmpty() && refused.isEmpty(); }
    // Why the paste cannot be taken ("" when it can).
    QString problem() const;

    static LessonPaste parse(const QString &text);
};

// The lesson's own text (课文) as a judge of its characters: the reading the
// program gives each character there (the reading dictionary segments the
// text into words) and the word of the text that holds it in that reading.
class LessonText {
public:
    explicit LessonText(const QString &text);
    bool isEmpty() const { return m_text.trimmed().isEmpty(); }
    // The reading most of the character's places in the text give it (the
    // first place on a tie; a neutral tone counts as the character's full
    // reading of the same syllable, 一 and 不 keep their own tone) and the
    // text's word of two to four characters holding it so; empty when the
    // text lacks the character.
    TextClue clue(const QString &character) const;

private:
    QString m_text;
    QList<QPair<int, int>> m_words;
    QList<QPair<int, QString>> m_syllables;  // start and tone-numbered reading of each Chinese character
};

// The records a lesson import adds: one per character in order, filled with
// the suggestions (first reading, its phrases, look-alikes and a sentence).
// With the lesson's text, the text decides each character's reading and its
// first phrase. A character without a reviewed sentence gets one the program
// made (madeSentences), for the user to look at.
struct LessonImport {
    QList<SourceRecord> records;
    QStringList alreadyThere;  // characters the lesson table already holds: refused
    QStringList review;        // characters of several readings the text did not decide, to be checked
    QStringList madeSentences; // characters whose sentence the program made
    QString title;             // the lesson's title (课题), stored with the records when given
    LessonPlace place;  // one unit, lesson and table (1 or 2)

    // The records for characters at place, given the library's records.
    // progress (when given) hears of each character before it is made and
    // of the end; when it returns false the preparation stops with nothing.
    // text: the lesson's text (empty when not given).
    static LessonImport prepare(const QList<SourceRecord> &library, const LessonPlace &place,
                                const QStringList &characters, const Suggestions &suggestions,
                                const std::function<bool(int done, int total)> &progress = {},
                                const QString &text = QString());
    // The suggestions an import uses: the library's cards and the shipped
    // libraries' reviewed cards as reference.
    static Suggestions suggestionsFor(const QList<SourceRecord> &library);
    // Prepares the import against the open library and adds its records in
    // one transaction (none when a write fails), then the title.
    static LessonImport run(Database &db, const FieldCodec &codec, const LessonPlace &place,
                            const QStringList &characters, const QString &text = QString(),
                            const QString &title = QString());
    // Adds the prepared records in one transaction (none when a write fails),
    // then the lesson's title when there is one.
    void store(Database &db, const FieldCodec &codec) const;
    // A report for the user: what was added, refused, and what to review.
    QString report() const;
};

}  // namespace zilumo
