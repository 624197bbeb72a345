#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace zilumo {

// One syllable of a reading (or a pause), placed in the text it was read from.
struct ReadSyllable {
    QString pinyin;     // tone-numbered ("zhang3", neutral "ma5"); for a pause "," or "."
    int start = 0;      // the part of the text it stands for, in UTF-16 units
    int end = 0;        // exclusive
    bool pause = false;
    bool known = true;  // false: a character the dictionary lacks (pinyin holds the character)
};

// The reading the program gives a text: Chinese words by the reading
// dictionary (the likeliest segmentation by word frequency), the card's own
// reading for the card's character, reviewed readings of whole texts, the
// rules a dictionary cannot hold (一 and 不 before another syllable, 地 得 着
// 了 by their neighbours, neutral tones of reduplicated kinship words),
// numbers (digits, full-width digits, decimals, percentages, years) read in
// Chinese, Latin letters spelled the Chinese way (pinyin syllables read as
// pinyin), punctuation kept as pauses.
class TextReader {
public:
    // Reviewed readings: a text (phrase or sentence) and its pinyin (tone
    // marks or numbers, one syllable per Chinese character). Wherever such a
    // text occurs, its reading is taken as it stands. Entries whose syllables
    // do not match the text's characters are left out (see isValidReviewed).
    void setReviewed(const QHash<QString, QString> &reviewed);
    static bool isValidReviewed(const QString &text, const QString &pinyin);

    // The reading of text. cardText and cardReading are the card's item and
    // its pinyin field (the first of several readings is used); the card's
    // character is read that way wherever a word does not clearly say
    // otherwise.
    QList<ReadSyllable> read(const QString &text, const QString &cardText = QString(),
                             const QString &cardReading = QString()) const;

    // The words of the text's runs of Chinese characters as the reading
    // segments them by the dictionary (reviewed readings and rules left
    // aside): where each begins and ends (exclusive), in UTF-16 units.
    static QList<QPair<int, int>> words(const QString &text);

    // A reading as a line: syllables separated by blanks, with tone marks
    // (else tone numbers), punctuation of the text kept in place.
    static QString line(const QString &text, const QList<ReadSyllable> &reading, bool toneMarks);

    // The process's reader, with the reviewed readings of the open library.
    static TextReader &shared();

private:
    QHash<QString, QStringList> m_reviewed;
    QHash<QChar, QStringList> m_reviewedByFirst;  // reviewed texts by first character, longest first
};

}  // namespace zilumo
