#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include "library/Database.h"
#include "library/LessonPlace.h"

#include <cstdint>
#include <optional>

namespace zilumo {

class FieldCodec;

// The library editor's filter: the texts of its five filter boxes.
struct EditorFilter {
    QString grade;   // cmbLevel
    QString term;    // CmbTerm
    QString unit;    // TxtUnit
    QString lesson;  // cmbChapter
    QString table;   // CmbTable

    // The place the boxes name: a grade or unit is the box's leading number,
    // rounded and held in 16 bits (the nearest value in range beyond it; a
    // unit below 1 is every unit), the term 1 for "上学期" and 2 for any other
    // text, the lesson the box's text as it is, the table tableNumber().
    LessonPlace place() const;
    // The selection query of the filter: every record of the lesson table,
    // difficult or not.
    SelectQuery query() const;
    // 1 for "表1", else 2 (also when no table is chosen).
    std::int16_t tableNumber() const;
};

// The filter of the lesson table that holds the record with this ID (its
// grade, term, unit, lesson and table, as the filter boxes show them);
// nothing when the library has no such record.
std::optional<EditorFilter> filterOfRecord(Database &library, qint64 id);

// The texts of the five record boxes.
struct EditorTexts {
    QString word;      // txtWord
    QString pinyin;    // txtPron
    QString phrases;   // txtPhase
    QString sentence;  // txtSentence
    QString similar;   // txtSame
};

using FieldValues = QList<QPair<QString, QVariant>>;

// A whole number written in a box ("12", "+3", "-1"), nothing for any other text.
std::optional<qint64> wholeNumber(const QString &text);

// Why a new record cannot be added under this filter (its unit names no unit
// of the library), or an empty text when it can.
QString refusalToAdd(const EditorFilter &filter);

// Why the boxes cannot be saved (no character), or an empty text when they can.
QString refusalToSave(const EditorTexts &texts);

// The fields of a new, empty record of the filter's lesson table, in the order
// they are written. The filter must have passed refusalToAdd.
FieldValues newRecordFields(const EditorFilter &filter);

// The fields 保存 writes, in order. A Chinese-character record (chinese) gets
// its character, phrases and sentence trimmed and scrambled with the codec;
// otherwise the boxes are stored exactly. A grade or unit that is no number,
// a unit filter that shows all units and the lesson "全部" name no place for
// the record: those fields keep what the record holds.
FieldValues savedRecordFields(const EditorFilter &filter, const EditorTexts &texts, bool chinese,
                              const FieldCodec *codec);

// What EnableMoveButtons sets for a move state and record count: 首字, 前一字,
// 下一字, 末字, 修改 and 删除; an empty value leaves that button as it is.
struct MoveButtonStates {
    std::optional<bool> top;
    std::optional<bool> previous;
    std::optional<bool> next;
    std::optional<bool> bottom;
    std::optional<bool> modify;
    std::optional<bool> remove;
};
MoveButtonStates moveButtonStates(int recordPosState, int recordCount);

}  // namespace zilumo
