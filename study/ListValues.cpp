#include "study/ListValues.h"

#include "library/Database.h"
#include "library/MdlDba.h"

namespace zilumo {

ListValues listValues(Database &database, const QString &table, const QString &field, int term, int grade,
                      int unit)
{
    // Only the listed field is read: the same records in the same order as
    // "Select *", without reading every field of a large library.
    SelectQuery query(QStringLiteral("Select [") + field + QStringLiteral("]  from ") + table);
    if (grade != NoCondition) {
        query.sql += QStringLiteral(" Where 学期=? And  年级=?");
        query.binds << term << grade;
    }
    if (unit != NoCondition) {
        query.sql += QStringLiteral(" And  单元=?");
        query.binds << unit;
    }
    query.sql += QStringLiteral(" order By [ID] Asc");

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
