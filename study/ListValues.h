#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zilumo {

class Database;

// "No condition" for the grade and unit of listValues.
inline constexpr int NoCondition = -1234;

// The entries of a filter list: the distinct values of field (compared
// without case) under the given term (1 or 2), grade and unit, in the order of their
// first appearance, with "全部" first unless grade is NoCondition (then term
// and unit are no condition either). found is false when the query found no
// records; the list then holds only "全部" (or nothing).
struct ListValues {
    QStringList entries;
    bool found = false;
};
ListValues listValues(Database &database, const QString &table, const QString &field, int term, int grade,
                      int unit);

}  // namespace zilumo
