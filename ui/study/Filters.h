#pragma once

#include <QString>

#include <cstdint>

namespace zilumo {

class Database;
class DropList;

// "No condition" for the grade and unit of AddItemToComb.
inline constexpr std::int16_t NoCondition = -1234;

// Refills list with the distinct values of field under the given term, grade
// and unit, in the order of their first appearance, "全部" first unless the
// grade is NoCondition. Returns 1 when the query found records, else 0.
std::int16_t AddItemToComb(Database &Dba, const QString &TabStr, DropList &cmbObj, const QString &StrField,
                           const QString &strTerm, std::int16_t nLevel, std::int16_t nUnit);

// Selects the first entry equal to the trimmed text (case-insensitive), else the
// first entry; the selection raises the list's click().
void SelectListEntry(DropList &list, const QString &text);

}  // namespace zilumo
