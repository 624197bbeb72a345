#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace zilumo {

class Database;
class Recordset;
class RuntimeError;
struct SelectQuery;
struct LessonChoice;

// The record-position state after a move: the set was opened again, or the
// current record is the first, reached moving forward, reached moving back,
// or the last.
namespace RecordPosition {
enum : std::int16_t { Opened = 0, AtFirst = 1, MovedForward = 2, MovedBack = 3, AtLast = 4 };
}

// Move modes of MoveInRecordset.
enum MoveMode : int { MoveFirstRecord = 1, MoveNextRecord = 2, MovePreviousRecord = 3, MoveLastRecord = 4, MoveToPosition = 5 };

// The selection query of the study window, the editor and the sheets: the
// records of the choice's grade and term, and of its unit, lesson and single
// table when it names them, and only the 难字 when it asks so, in record
// order. Every value is bound, and a lesson selects exactly the records whose
// lesson text equals it.
SelectQuery BuildSelectQuery(const QString &table, const LessonChoice &choice);

// The term number of a term text: 1 for "上学期", else 2.
int termNumber(const QString &termText);

// Moves in recordSet (reopening it from queryText when it holds no records)
// and returns true when it holds records afterwards. Failures are shown in the
// "数据库错误！错误号：" box, after which the first record is current.
// state receives the record-position state (RecordPosition).
bool MoveInRecordset(const std::shared_ptr<Database> &database, std::shared_ptr<Recordset> &recordSet,
                     const SelectQuery &query, int mode, std::int16_t &state, bool wrap, std::int32_t position);

// The "数据库错误！错误号：" box of a failed database operation.
void ShowDatabaseError(const RuntimeError &error);

// The key filter of a numeric box: the key code to pass on, or 0 to swallow it.
// wholeTextSelected is true when the box is empty or all its text is selected.
int FilterNumericKey(int keyCode, bool boxEmptyOrAllSelected);

}  // namespace zilumo
