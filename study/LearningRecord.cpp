/*
 * Stores every mark as an appended row of the table "learning" and derives the spaced schedule by
 * replaying those rows. states() reads all rows in insertion order (序号), keeps only right and
 * wrong marks from dictation or writing, and folds them per ID through advance(). state(), dueOn()
 * and nextDueAfter() each rebuild the whole map on every call. ensureTable() runs before each read
 * or write, but its statements run only once per object.
 */
#include "study/LearningRecord.h"

#include "library/Database.h"

#include <QVariantList>

#include <algorithm>

namespace zilumo {

const QString LearningRecord::Table = QStringLiteral("learning");

namespace {
QString markName(LearningMark mark)
{
    switch (mark) {
    case LearningMark::Right:
        return QStringLiteral("对");
    case LearningMark::Wrong:
        return QStringLiteral("错");
    case LearningMark::Difficult:
        return QStringLiteral("难字");
    case LearningMark::NotDifficult:
        return QStringLiteral("非难字");
    case LearningMark::WrittenRight:
        return QStringLiteral("写对");
    case LearningMark::WrittenWrong:
        return QStringLiteral("写错");
    }
    return {};
}
}  // namespace

LearningRecord::LearningRecord(std::shared_ptr<Database> database) : m_db(std::move(database)) {}

const QList<int> &LearningRecord::boxDays()
{
    // The index is the box: box 0 waits 1 day and box 5 waits 30, the last box.
    static const QList<int> days{1, 2, 4, 7, 15, 30};
    return days;
}

void LearningRecord::ensureTable() const
{
    // m_tableReady is mutable, so const readers such as states() can still create the table.
    if (m_tableReady)
        return;
    m_db->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS learning (序号 INTEGER PRIMARY KEY AUTOINCREMENT, "
                                 "ID INTEGER NOT NULL, 生字 TEXT, 日期 TEXT NOT NULL, 标记 TEXT NOT NULL)"));
    // The index on (ID, 序号) serves lookups of one card's marks in order.
    m_db->execute(QStringLiteral("CREATE INDEX IF NOT EXISTS learning_id ON learning (ID, 序号)"));
    m_tableReady = true;
}

void LearningRecord::mark(qint64 wordId, const QString &character, LearningMark mark, const QDate &day)
{
    ensureTable();
    // One statement outside any transaction: the engine commits it before
    // the call returns.
    m_db->execute(QStringLiteral("INSERT INTO learning (ID, 生字, 日期, 标记) VALUES (?, ?, ?, ?)"),
                  {wordId, character, day.toString(Qt::ISODate), markName(mark)});
}

// Starting from the default box -1, a right answer on day D gives box 0, rightDays 1 and a due
// date of D+1. A right answer the next day gives box 1, due two days later. A wrong answer at any
// time resets the card to box 0, due the next day.
ReviewState LearningRecord::advance(ReviewState state, bool right, const QDate &day)
{
    // The box is capped at the last index (5), so further right days keep the card at 30 days.
    const int lastBox = int(boxDays().size()) - 1;
    if (!right) {
        state.box = 0;
        state.rightDays = 0;
    } else if (state.lastReview != day || !state.seen()) {
        // One step a day: a second right answer on the same day, or a right
        // answer on the day the card was missed, moves nothing.
        state.box = std::min(state.box + 1, lastBox);
        ++state.rightDays;
    }
    state.lastReview = day;
    // After a same-day repeat the box and day are unchanged, so the due date comes out the same as
    // before.
    state.due = day.addDays(boxDays().at(state.box));
    return state;
}

std::map<qint64, ReviewState> LearningRecord::states() const
{
    ensureTable();
    std::map<qint64, ReviewState> result;
    auto rows = m_db->openForwardOnly(QStringLiteral("SELECT ID, 日期, 标记 FROM learning ORDER BY 序号"));
    // A card written on the grid is reviewed as in a dictation.
    const QStringList right{markName(LearningMark::Right), markName(LearningMark::WrittenRight)};
    const QStringList wrong{markName(LearningMark::Wrong), markName(LearningMark::WrittenWrong)};
    for (; !rows->eof(); rows->moveNext()) {
        const QString what = rows->fieldText(2);
        const bool isRight = right.contains(what);
        // 难字 and 非难字 marks do not touch the schedule.
        if (!isRight && !wrong.contains(what))
            continue;
        const qint64 id = rows->field(0).toLongLong();
        const QDate day = QDate::fromString(rows->fieldText(1), Qt::ISODate);
        // On an ID's first mark, result[id] default-constructs a state with box -1 (unseen).
        result[id] = advance(result[id], isRight, day);
    }
    return result;
}

ReviewState LearningRecord::state(qint64 wordId) const
{
    const auto all = states();
    const auto found = all.find(wordId);
    // A card without right or wrong marks gets the default, unseen state.
    return found == all.end() ? ReviewState{} : found->second;
}

QList<qint64> LearningRecord::dueOn(const QDate &day) const
{
    QList<qint64> due;
    for (const auto &[id, state] : states()) {
        if (state.dueOn(day))
            due << id;
    }
    return due;
}

QDate LearningRecord::nextDueAfter(const QDate &day) const
{
    QDate next;
    for (const auto &[id, state] : states()) {
        // Finds the earliest due date strictly after day; cards due on day or earlier are ignored.
        if (state.due.isValid() && state.due > day && (!next.isValid() || state.due < next))
            next = state.due;
    }
    return next;
}

int LearningRecord::markCount() const
{
    ensureTable();
    auto rows = m_db->openForwardOnly(QStringLiteral("SELECT count(*) FROM learning"));
    // A count query returns one row; the eof check only guards against an empty result.
    return rows->eof() ? 0 : rows->field(0).toInt();
}

}  // namespace zilumo
