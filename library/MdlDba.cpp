#include "library/MdlDba.h"

#include "app/Conversions.h"
#include "app/MessageBox.h"
#include "app/Program.h"
#include "app/RuntimeError.h"
#include "library/Database.h"

namespace zilumo {

int termNumber(const QString &termText)
{
    return Conversions::sameText(termText, QStringLiteral("上学期")) ? 1 : 2;
}

QString BuildSelectQuery(const QString &table, std::int16_t grade, const QString &termText, std::int16_t unit,
                         const QString &lesson, std::int16_t tableMode, std::int16_t difficultOnly)
{
    QString sql = QStringLiteral("Select *  from ") + table + QStringLiteral(" Where 年级=") + QString::number(grade);
    sql += QStringLiteral(" And  学期=") + QString::number(termNumber(termText));
    if (unit > 0)
        sql += QStringLiteral(" And  单元=") + QString::number(unit);
    if (!Conversions::sameText(lesson, QStringLiteral("全部"))) {
        QString literal = lesson.trimmed();
        literal.remove(QChar(0));  // the engine would end the statement there
        literal.replace(u'\'', QStringLiteral("''"));
        sql += QStringLiteral(" And  课='") + literal + u'\'';
    }
    if (tableMode == 1 || tableMode == 2)
        sql += QStringLiteral(" And  表12=") + QString::number(tableMode);
    if (difficultOnly == 1)
        sql += QStringLiteral(" And  难字=1");
    sql += QStringLiteral(" order By ID Asc");
    return sql;
}

bool MoveInRecordset(const std::shared_ptr<Database> &database, std::shared_ptr<Recordset> &recordSet,
                     const QString &queryText, int mode, std::int16_t &state, bool wrap, std::int32_t position)
{
    bool result = false;
    try {
        state = 2;
        if (!recordSet || recordSet->recordCount() == 0) {
            if (!database)
                throw RuntimeError(ErrorNumber::ObjectRequired, QStringLiteral("DAO.Database"), QStringLiteral("Object required"));
            recordSet = database->openRecordset(queryText);
            state = 0;
        }
        if (recordSet->recordCount() == 0)
            return false;
        result = true;
        switch (mode) {
        case MoveFirstRecord:
            recordSet->moveFirst();
            state = 1;
            break;
        case MoveNextRecord:
            recordSet->moveNext();
            if (recordSet->eof()) {
                if (wrap) {
                    recordSet->moveFirst();
                    state = 1;
                } else {
                    recordSet->moveLast();
                    state = 4;
                }
            } else {
                state = 2;
            }
            break;
        case MovePreviousRecord:
            recordSet->movePrevious();
            if (recordSet->bof()) {
                if (wrap) {
                    recordSet->moveLast();
                    state = 4;
                } else {
                    recordSet->moveFirst();
                    state = 1;
                }
            } else {
                state = 3;
            }
            break;
        case MoveLastRecord:
            recordSet->moveLast();
            state = 4;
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
            state = 1;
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
