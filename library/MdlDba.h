#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace zilumo {

class Database;
class Recordset;
class RuntimeError;

// Move modes of MoveInRecordset.
enum MoveMode : int { MoveFirstRecord = 1, MoveNextRecord = 2, MovePreviousRecord = 3, MoveLastRecord = 4, MoveToPosition = 5 };

// The selection query of the study window and the editor. The lesson goes in
// as a text literal with every quote doubled, so no lesson text can end the
// literal or change the query.
QString BuildSelectQuery(const QString &table, std::int16_t grade, const QString &termText, std::int16_t unit,
                         const QString &lesson, std::int16_t tableMode, std::int16_t difficultOnly);

// The term number of a term text: 1 for "上学期", else 2.
int termNumber(const QString &termText);

// Moves in recordSet (reopening it from queryText when it holds no records)
// and returns true when it holds records afterwards. Failures are shown in the
// "数据库错误！错误号：" box, after which the first record is current.
bool MoveInRecordset(const std::shared_ptr<Database> &database, std::shared_ptr<Recordset> &recordSet,
                     const QString &queryText, int mode, std::int16_t &state, bool wrap, std::int32_t position);

// The "数据库错误！错误号：" box of a failed database operation.
void ShowDatabaseError(const RuntimeError &error);

// The key filter of a numeric box: the key code to pass on, or 0 to swallow it.
// wholeTextSelected is true when the box is empty or all its text is selected.
int FilterNumericKey(int keyCode, bool boxEmptyOrAllSelected);

}  // namespace zilumo
