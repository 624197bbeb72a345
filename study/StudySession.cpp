/*
 * Runs a study session over one library. It opens the library with its keys, lists grades, units
 * and lessons for the filters, and opens a card set either by lesson choice or by the IDs of due
 * review cards. It then moves through that set and stores 难字 marks. Each mark goes to the word
 * table's 难字 column and to the learning record in one immediate write transaction, under a short
 * busy timeout. When the library is locked, the mark is appended to the PendingMarks file instead.
 * It is then written with the next mark, or when the library is opened again.
 */
#include "study/StudySession.h"

#include "app/Conversions.h"
#include "app/RuntimeError.h"
#include "library/FieldCodec.h"
#include "library/LibraryKeys.h"
#include "library/LibraryPrefetch.h"
#include "library/MdlDba.h"
#include "library/Readings.h"
#include "library/Schema.h"
#include "library/Scramble.h"
#include "reading/TextReader.h"
#include "study/CardText.h"
#include "study/RandomOrder.h"

#include <QtGlobal>

namespace zilumo {

namespace {
const QString WordTable = QStringLiteral("word");

// The library waits only a moment for another program while a mark is
// written, and as long as ever after.
class ShortWait {
public:
    // The constructor and destructor pair the short timeout with its restore, so the default
    // timeout comes back on every exit, including an exception.
    explicit ShortWait(Database &db) : m_db(db) { m_db.setBusyTimeout(StudySession::MarkWaitMs); }
    ~ShortWait() { m_db.setBusyTimeout(Database::BusyTimeoutMs); }
    ShortWait(const ShortWait &) = delete;
    ShortWait &operator=(const ShortWait &) = delete;

private:
    Database &m_db;
};

// Runs write in one transaction that takes the library for writing at once
// (so a held library fails before anything is written), rolled back on any
// failure.
template <typename Write>
void inWriteTransaction(Database &db, Write write)
{
    // BEGIN IMMEDIATE takes the write lock before anything is written; any exception rolls back
    // and is rethrown to the caller.
    db.execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        write();
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}
}  // namespace

void StudySession::openLibrary(const QString &libraryPath, const QString &keyPath)
{
    // Keys, database, titles and reviewed readings are all loaded into locals first, so a throw
    // here leaves the session on the previous library.
    const LibraryKeys keys = LibraryKeys::load(keyPath);
    auto codec = std::make_shared<FieldCodec>(keys);
    auto database = LibraryPrefetch::take(libraryPath, keys.password);
    if (!database)
        database = Database::open(libraryPath, keys.password);
    LessonTitles titles = LessonTitles::load(*database);
    const QHash<QString, QString> reviewed = ReviewedReadings::load(*database);
    // The card set of the old library is dropped before the database is replaced, and review IDs
    // from the old library are cleared.
    m_state.CardRecordset.reset();
    m_state.Codec = std::move(codec);
    m_state.LibraryDb = std::move(database);
    m_reviewIds.clear();
    m_titles = std::move(titles);
    TextReader::shared().setReviewed(reviewed);
    try {
        // Kept marks from an earlier locked write are stored as soon as the library opens.
        storePendingMarks();
    } catch (const RuntimeError &) {
        // The marks stay kept beside the library; the next mark tries again.
    }
}

QString StudySession::lessonTitle(const LessonPlace &place) const
{
    return m_titles.title(place.grade, place.term, place.unit, place.lesson);
}

QString StudySession::lessonName(const LessonPlace &place) const
{
    const QString lesson = place.lesson.trimmed();
    // An empty lesson or the every-lesson entry has no name.
    if (lesson.isEmpty() || Conversions::sameText(lesson, LessonPlace::EveryLesson))
        return {};
    return LessonTitles::lessonName(place.lesson, lessonTitle(place));
}

ListValues StudySession::grades() const
{
    // With grade NoCondition no Where clause is added, so every grade of the table is listed
    // whatever the term.
    return listValues(*m_state.LibraryDb, WordTable, Schema::Grade, m_state.choice.place.term, NoCondition, NoCondition);
}

ListValues StudySession::units(const LessonPlace &place) const
{
    return listValues(*m_state.LibraryDb, WordTable, Schema::Unit, place.term, place.grade, NoCondition);
}

ListValues StudySession::lessons(const LessonPlace &place) const
{
    // When every unit is chosen, the unit condition is dropped.
    return listValues(*m_state.LibraryDb, WordTable, Schema::Lesson, place.term, place.grade,
                      place.everyUnit() ? NoCondition : place.unit);
}

SelectQuery StudySession::query() const
{
    // Due review IDs take precedence over the lesson choice, with one placeholder per ID; three
    // IDs give "?, ?, ?".
    if (!m_reviewIds.isEmpty()) {
        QString marks;
        QVariantList ids;
        for (const qint64 id : m_reviewIds) {
            marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
            ids << id;
        }
        return SelectQuery(QStringLiteral("select * from Word where ID in (%1) order By ID Asc").arg(marks), ids);
    }
    return BuildSelectQuery(QStringLiteral("Word"), m_state.choice);
}

int StudySession::open(const LessonChoice &choice)
{
    if (!m_state.LibraryDb)
        throw RuntimeError(ErrorNumber::ObjectRequired, QStringLiteral("DAO.Database"), QStringLiteral("Object required"));
    m_state.choice = choice;
    m_state.CardRecordset = m_state.LibraryDb->openRecordset(query());
    const int cards = m_state.CardRecordset->recordCount();
    // An empty set returns 0 without reading a card, so m_state.card keeps its previous contents.
    if (cards == 0)
        return 0;
    m_state.CardRecordset->moveFirst();
    readCurrentCard();
    return cards;
}

std::optional<CharacterCard> StudySession::move(int mode, std::int32_t position)
{
    if (!MoveInRecordset(m_state.LibraryDb, m_state.CardRecordset, query(), mode, m_state.RecordPosState, true, position))
        return std::nullopt;
    readCurrentCard();
    return m_state.card;
}

std::int32_t StudySession::pickRandomPosition()
{
    // The count is clamped to 32767 because PickRandomPosition takes a 16-bit count.
    return PickRandomPosition(std::int16_t(qMin(count(), 32767)), m_state.LastRandomPos, RuntimeRandom::shared());
}

int StudySession::position() const
{
    return m_state.CardRecordset ? m_state.CardRecordset->absolutePosition() : -1;
}

int StudySession::count() const { return m_state.CardRecordset ? m_state.CardRecordset->recordCount() : 0; }

QString StudySession::counterText() const { return CardText::counterText(position(), count()); }

StudySession::MarkResult StudySession::markDifficult(bool difficult)
{
    const auto &set = m_state.CardRecordset;
    if (!set || set->absolutePosition() < 0)
        return MarkResult::NoCard;
    const std::int16_t flag = difficult ? 1 : 0;
    const PendingMarks::Mark mark{currentId(), difficult, today(), m_state.card.CurCharacter};
    const PendingMarks pending(m_state.LibraryDb->path());
    // Kept marks are read before the transaction and written ahead of the new mark in the same
    // transaction, so older marks stay first in the record.
    const QList<PendingMarks::Mark> kept = pending.read();
    Database &db = *m_state.LibraryDb;
    ShortWait wait(db);
    try {
        // The table is created before BEGIN IMMEDIATE, outside the transaction.
        learning().ensureTable();
        inWriteTransaction(db, [&] {
            writeMarks(kept);
            learning().mark(mark.wordId, mark.character,
                            difficult ? LearningMark::Difficult : LearningMark::NotDifficult, mark.day);
            set->edit();
            set->setField(Schema::Difficult, flag);
            try {
                set->update();
            } catch (const RuntimeError &) {
                // A failed update cancels the edit so the record set does not stay in edit mode;
                // the rethrow then rolls back the transaction.
                set->cancelUpdate();
                throw;
            }
        });
    } catch (const RuntimeError &error) {
        // Only a locked library leads to keeping the mark; any other error, or a failed append, is
        // rethrown. A kept mark still shows on the card at once.
        if (error.number() != ErrorNumber::LibraryLocked || !pending.add(mark))
            throw;
        m_state.card.CurDifficult = flag;
        return MarkResult::Kept;
    }
    // The file is deleted only after the commit that wrote its marks.
    if (!kept.isEmpty())
        pending.clear();
    m_state.card.CurDifficult = flag;
    return MarkResult::Stored;
}

void StudySession::markDifficultById(qint64 wordId, const QString &character, bool difficult)
{
    if (!m_state.LibraryDb)
        throw RuntimeError(ErrorNumber::ObjectRequired, QStringLiteral("DAO.Database"), QStringLiteral("Object required"));
    learning().ensureTable();
    // Writes by ID through SQL and leaves the open card set unchanged; it uses the default busy
    // timeout and does not write kept marks.
    inWriteTransaction(*m_state.LibraryDb, [&] { writeMarks({{wordId, difficult, today(), character}}); });
}

bool StudySession::storePendingMarks()
{
    if (!m_state.LibraryDb)
        return false;
    const PendingMarks pending(m_state.LibraryDb->path());
    const QList<PendingMarks::Mark> kept = pending.read();
    if (kept.isEmpty())
        return true;
    ShortWait wait(*m_state.LibraryDb);
    try {
        learning().ensureTable();
        inWriteTransaction(*m_state.LibraryDb, [&] { writeMarks(kept); });
    } catch (const RuntimeError &error) {
        // When the library is locked the marks stay in the file and false is returned; other
        // errors propagate.
        if (error.number() == ErrorNumber::LibraryLocked)
            return false;
        throw;
    }
    pending.clear();
    return true;
}

void StudySession::writeMarks(const QList<PendingMarks::Mark> &marks)
{
    for (const PendingMarks::Mark &mark : marks) {
        // This runs inside the caller's transaction, so the flag and its record row commit or roll
        // back together.
        m_state.LibraryDb->execute(QStringLiteral("UPDATE word SET 难字 = ? WHERE ID = ?"),
                                   {mark.difficult ? 1 : 0, mark.wordId});
        learning().mark(mark.wordId, mark.character,
                        mark.difficult ? LearningMark::Difficult : LearningMark::NotDifficult, mark.day);
    }
}

qint64 StudySession::currentId() const
{
    const auto &set = m_state.CardRecordset;
    if (!set || set->absolutePosition() < 0)
        return -1;
    return set->field(Schema::Id).toLongLong();
}

LearningRecord &StudySession::learning()
{
    if (!m_state.LibraryDb)
        throw RuntimeError(ErrorNumber::ObjectRequired, QStringLiteral("DAO.Database"), QStringLiteral("Object required"));
    // A new LearningRecord is made whenever openLibrary has replaced the database object, so the
    // record never writes to an old library.
    if (!m_learning || m_learningDb != m_state.LibraryDb.get()) {
        m_learning = std::make_unique<LearningRecord>(m_state.LibraryDb);
        m_learningDb = m_state.LibraryDb.get();
    }
    return *m_learning;
}

bool StudySession::openReview()
{
    const QList<qint64> due = learning().dueOn(today());
    if (due.isEmpty())
        return false;
    // The previous review IDs are restored when opening fails or finds none of the due cards.
    const QList<qint64> previous = m_reviewIds;
    m_reviewIds = due;
    try {
        if (openSelection())
            return true;
    } catch (...) {
        m_reviewIds = previous;
        throw;
    }
    m_reviewIds = previous;  // the due cards were deleted from the library
    return false;
}

// Decodes the current row into m_state.card through the library's field codec.
void StudySession::readCurrentCard() { CardText::readCard(*m_state.CardRecordset, m_state.Codec.get(), m_state.card); }

}  // namespace zilumo
