#include "study/ListValues.h"

#include "library/Database.h"
#include "library/MdlDba.h"

namespace zilumo {

ListValues listValues(Database &database, const QString &table, const QString &field, const QString &termText,
                      std::int16_t grade, std::int16_t unit)
{
    // Only the listed field is read, each value once with the ID of its first
    // record (the engine groups them, not thousands of rows here): the values
    // of "Select *" in the order they first appear.
    SelectQuery query(QStringLiteral("Select [") + field + QStringLiteral("], Min([ID]) As FirstID from ") + table);
    if (grade != NoCondition) {
        query.sql += QStringLiteral(" Where 学期=? And  年级=?");
        query.binds << termNumber(termText) << int(grade);
    }
    if (unit != NoCondition && unit != -1) {
        query.sql += QStringLiteral(" And  单元=?");
        query.binds << int(unit);
    }
    query.sql += QStringLiteral(" Group By [") + field + QStringLiteral("] Order By FirstID Asc");

    ListValues result;
    if (grade != NoCondition)
        result.entries << QStringLiteral("全部");
    auto records = database.openRecordset(query);
    if (records->recordCount() == 0)
        return result;
    result.found = true;
    for (records->moveFirst(); !records->eof(); records->moveNext()) {
        const QString value = records->fieldText(field);
        if (!result.entries.contains(value, Qt::CaseInsensitive))
            result.entries << value;
    }
    return result;
}

}  // namespace zilumo
