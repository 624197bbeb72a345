#include "library/MdlDba.h"

#include "app/Conversions.h"
#include "app/MessageBox.h"
#include "app/Program.h"
#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/LessonPlace.h"

namespace zilumo {

int termNumber(const QString &termText)
{
    return Conversions::sameText(termText, QStringLiteral("上学期")) ? 1 : 2;
}

SelectQuery BuildSelectQuery(const QString &table, const LessonChoice &choice)
{
    const LessonPlace &place = choice.place;
    SelectQuery query;
    query.sql = QStringLiteral("Select *  from ") + table + QStringLiteral(" Where 年级=? And  学期=?");
    query.binds << place.grade << place.term;
    if (!place.everyUnit()) {
        query.sql += QStringLiteral(" And  单元=?");
        query.binds << place.unit;
    }
    if (!place.everyLesson()) {
        query.sql += QStringLiteral(" And  课=?");
        query.binds << (place.lesson.isNull() ? QStringLiteral("") : place.lesson);
    }
    if (place.singleTable() != 0) {
        query.sql += QStringLiteral(" And  表12=?");
        query.binds << place.singleTable();
    }
    if (choice.difficultOnly)
        query.sql += QStringLiteral(" And  难字=1");
    query.sql += QStringLiteral(" order By ID Asc");
    return query;
}

bool MoveInRecordset(const std::shared_ptr<Database> &database, std::shared_ptr<Recordset> &recordSet,
                     const SelectQuery &query, int mode, std::int16_t &state, bool wrap, std::int32_t position)
{
    bool result = false;
    try {
        state = RecordPosition::MovedForward;
        if (!recordSet || recordSet->recordCount() == 0) {
            if (!database)
                throw RuntimeError(ErrorNumber::ObjectRequired, QStringLiteral("DAO.Database"), QStringLiteral("Object required"));
            recordSet = database->openRecordset(query);
            state = RecordPosition::Opened;
        }
        if (recordSet->recordCount() == 0)
            return false;
        result = true;
        switch (mode) {
        case MoveFirstRecord:
            recordSet->moveFirst();
            state = RecordPosition::AtFirst;
            break;
        case MoveNextRecord:
            recordSet->moveNext();
            if (recordSet->eof()) {
                if (wrap) {
                    recordSet->moveFirst();
                    state = RecordPosition::AtFirst;
                } else {
                    recordSet->moveLast();
                    state = RecordPosition::AtLast;
                }
            } else {
                state = RecordPosition::MovedForward;
            }
            break;
        case MovePreviousRecord:
            recordSet->movePrevious();
            if (recordSet->bof()) {
                if (wrap) {
                    recordSet->moveLast();
                    state = RecordPosition::AtLast;
                } else {
                    recordSet->moveFirst();
                    state = RecordPosition::AtFirst;
                }
            } else {
                state = RecordPosition::MovedBack;
            }
            break;
        case MoveLastRecord:
            recordSet->moveLast();
            state = RecordPosition::AtLast;
            break;
        case MoveToPosition:
            if (position > recordSet->recordCount())
                recordSet->moveLast();
            recordSet->setAbsolutePosition(position);
            break;
        default:
            break;
        }
        return true;
    } catch (const RuntimeError &error) {
        ShowDatabaseError(error);
        try {
            if (!recordSet)
                return false;
            recordSet->moveFirst();
            state = RecordPosition::AtFirst;
        } catch (const RuntimeError &) {
            return false;
        }
        return result;
    }
}

void ShowDatabaseError(const RuntimeError &error)
{
    msgBox(QStringLiteral("数据库错误！错误号：") + Conversions::signedNumberText(error.number()) + error.source()
               + QStringLiteral("\r\n") + error.description(),
           Program::title(), MsgButtons::Ok);
}

int FilterNumericKey(int keyCode, bool boxEmptyOrAllSelected)
{
    if ((keyCode >= 48 && keyCode <= 57) || keyCode == 8)
        return keyCode;
    if (keyCode == 43 || keyCode == 45)
        return boxEmptyOrAllSelected ? keyCode : 0;
    return 0;
}

}  // namespace zilumo
