#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <map>
#include <memory>

namespace zilumo {

class Database;

// What happened to a card: right or wrong in a dictation, marked or unmarked
// as 难字, written on the grid right or wrong (judged stroke by stroke). A
// written mark counts in the schedule as a dictation's mark does.
enum class LearningMark { Right, Wrong, Difficult, NotDifficult, WrittenRight, WrittenWrong };

// A card's place in the spaced schedule, replayed from its marks.
struct ReviewState {
    int box = -1;           // -1 never reviewed, else 0..5 (1, 2, 4, 7, 15, 30 days)
    QDate lastReview;       // the day of the last right or wrong
    QDate due;              // the day the card is due again (invalid: never reviewed)
    int rightDays = 0;      // days with a right review since the last wrong
    bool seen() const { return box >= 0; }
    bool mastered() const { return box >= MasteredBox; }
    bool dueOn(const QDate &day) const { return due.isValid() && due <= day; }
    static constexpr int MasteredBox = 3;
};

// The learning record of a library: every mark with its day, per card (the
// record's ID in the table "word"), kept in the table "learning" of the
// library file itself. The table is created on first use, so a library made
// before it opens as ever; each mark is written and committed on its own.
class LearningRecord {
public:
    explicit LearningRecord(std::shared_ptr<Database> database);

    static const QString Table;
    // The days a card waits in each box of the schedule.
    static const QList<int> &boxDays();
    // Right reviews on this many different days take a card off the 难字 list
    // (when the option is on).
    static constexpr int RightDaysToLeaveDifficult = 3;

    // Stores one mark for the card with this ID and character on day.
    void mark(qint64 wordId, const QString &character, LearningMark mark, const QDate &day);

    // The schedule state of every card with marks, by ID.
    std::map<qint64, ReviewState> states() const;
    ReviewState state(qint64 wordId) const;
    // The IDs of the cards due on day, in ID order.
    QList<qint64> dueOn(const QDate &day) const;
    // The first day after day on which a card is due; invalid when none is.
    QDate nextDueAfter(const QDate &day) const;
    // The number of marks stored.
    int markCount() const;

    // The next state after a right or wrong review on day.
    static ReviewState advance(ReviewState state, bool right, const QDate &day);

    // Creates the table when the file has none yet; a mark stored inside a
    // transaction calls it before the transaction begins.
    void ensureTable() const;

private:
    std::shared_ptr<Database> m_db;
    mutable bool m_tableReady = false;
};

}  // namespace zilumo
