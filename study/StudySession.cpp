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
}

void StudySession::openLibrary(const QString &libraryPath, const QString &keyPath)
{
    const LibraryKeys keys = LibraryKeys::load(keyPath);
    auto codec = std::make_shared<FieldCodec>(keys);
    auto database = LibraryPrefetch::take(libraryPath, keys.password);
    if (!database)
        database = Database::open(libraryPath, keys.password);
    LessonTitles titles = LessonTitles::load(*database);
    const QHash<QString, QString> reviewed = ReviewedReadings::load(*database);
    m_state.CardRecordset.reset();
    m_state.Codec = std::move(codec);
    m_state.LibraryDb = std::move(database);
    m_reviewIds.clear();
    m_titles = std::move(titles);
    TextReader::shared().setReviewed(reviewed);
}

QString StudySession::lessonTitle(const QString &lesson) const
{
    const Selection &s = m_state.selection;
    return m_titles.title(s.SelGrade, termNumber(s.SelTerm), s.SelUnit, lesson);
}

QString StudySession::lessonName(const QString &lesson) const
{
    if (lesson.trimmed().isEmpty() || Conversions::sameText(lesson.trimmed(), QStringLiteral("全部")))
        return {};
    return LessonTitles::lessonName(lesson, lessonTitle(lesson));
}

ListValues StudySession::grades() const
{
    return listValues(*m_state.LibraryDb, WordTable, Schema::Grade, m_state.selection.SelTerm, NoCondition, NoCondition);
}

ListValues StudySession::units() const
{
    const Selection &s = m_state.selection;
    return listValues(*m_state.LibraryDb, WordTable, Schema::Unit, s.SelTerm, s.SelGrade, NoCondition);
}

ListValues StudySession::lessons() const
{
    const Selection &s = m_state.selection;
    return listValues(*m_state.LibraryDb, WordTable, Schema::Lesson, s.SelTerm, s.SelGrade, s.SelUnit);
}

SelectQuery StudySession::query() const
{
    if (!m_reviewIds.isEmpty()) {
        QString marks;
        QVariantList ids;
        for (const qint64 id : m_reviewIds) {
            marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
            ids << id;
        }
        return SelectQuery(QStringLiteral("select * from Word where ID in (%1) order By ID Asc").arg(marks), ids);
    }
    const Selection &s = m_state.selection;
    return BuildSelectQuery(QStringLiteral("Word"), s.SelGrade, s.SelTerm, s.SelUnit, s.SelLesson, s.TableMode,
                            s.DifficultOnly);
}

bool StudySession::openSelection()
{
    if (!m_state.LibraryDb)
        throw RuntimeError(ErrorNumber::ObjectRequired, QStringLiteral("DAO.Database"), QStringLiteral("Object required"));
    m_state.CardRecordset = m_state.LibraryDb->openRecordset(query());
    if (m_state.CardRecordset->recordCount() == 0)
        return false;
    m_state.CardRecordset->moveFirst();
    readCurrentCard();
    return true;
}

bool StudySession::move(int mode, std::int32_t position)
{
    if (!MoveInRecordset(m_state.LibraryDb, m_state.CardRecordset, query(), mode, m_state.RecordPosState, true, position))
        return false;
    readCurrentCard();
    return true;
}

std::int32_t StudySession::pickRandomPosition()
{
    return PickRandomPosition(std::int16_t(qMin(count(), 32767)), m_state.LastRandomPos, RuntimeRandom::shared());
}

int StudySession::position() const
{
    return m_state.CardRecordset ? m_state.CardRecordset->absolutePosition() : -1;
}

int StudySession::count() const { return m_state.CardRecordset ? m_state.CardRecordset->recordCount() : 0; }

QString StudySession::counterText() const { return CardText::counterText(position(), count()); }

bool StudySession::markDifficult(bool difficult)
{
    const auto &set = m_state.CardRecordset;
    if (!set || set->absolutePosition() < 0)
        return false;
    const std::int16_t mark = difficult ? 1 : 0;
    set->edit();
    set->setField(Schema::Difficult, mark);
    try {
        set->update();
    } catch (const RuntimeError &) {
        set->cancelUpdate();
        throw;
    }
    m_state.card.CurDifficult = mark;
    learning().mark(currentId(), m_state.card.CurCharacter,
                    difficult ? LearningMark::Difficult : LearningMark::NotDifficult, today());
    return true;
}

void StudySession::markDifficultById(qint64 wordId, const QString &character, bool difficult)
{
    if (!m_state.LibraryDb)
        throw RuntimeError(ErrorNumber::ObjectRequired, QStringLiteral("DAO.Database"), QStringLiteral("Object required"));
    m_state.LibraryDb->execute(QStringLiteral("UPDATE word SET 难字 = ? WHERE ID = ?"), {difficult ? 1 : 0, wordId});
    learning().mark(wordId, character, difficult ? LearningMark::Difficult : LearningMark::NotDifficult, today());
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

void StudySession::readCurrentCard() { CardText::readCard(*m_state.CardRecordset, m_state.Codec.get(), m_state.card); }

}  // namespace zilumo
