#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace zilumo {

struct SourceRecord;

// The reviewed cards of the shipped libraries (data/library.tsv, edition
// "default", and data/revised/library.tsv, edition "revised", built into the
// program) as a reference for the cards of a lesson no library holds: which
// reading a child of a grade meets a character in, the phrases and the
// sentence reviewed for it, and which characters a child knows by a grade.
class ReferenceCards {
public:
    struct Card {
        QString reading;  // tone-numbered
        QStringList phrases;
        QString sentence;
        int level = 0;
    };

    // A term's place in the school years: 0 for grade 1 上学期, 1 for its
    // 下学期, 2 for grade 2 上学期, ...
    static int level(int grade, int term) { return (grade - 1) * 2 + (term - 1); }
    // The level of a lesson key (SuggestionLibrary::lessonKey); -1 when it has none.
    static int levelOfLesson(const QString &lesson);

    void add(const QList<SourceRecord> &records);
    // The shipped libraries but the editions named in leaveOut ("default",
    // "revised"), read once per process.
    static std::shared_ptr<const ReferenceCards> shipped(const QStringList &leaveOut = {});
    static QStringList editions();
    // The records of a shipped library ("default", "revised"), as its table holds them.
    static QList<SourceRecord> shippedTable(const QString &edition);

    bool isEmpty() const { return m_cards.isEmpty(); }
    // The cards of a character, the ones nearest to level first (a card of
    // an earlier term before one as far after it).
    QList<Card> cards(const QString &character, int level) const;
    // Whether a card of the character stands at level or before (any
    // character when the reference is empty or level is -1).
    bool knownBy(const QString &character, int level) const;

private:
    QHash<QString, QList<Card>> m_cards;
    QHash<QString, int> m_firstLevel;
};

}  // namespace zilumo
