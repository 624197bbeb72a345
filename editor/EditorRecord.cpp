#include "editor/EditorRecord.h"

#include "app/Conversions.h"
#include "library/FieldCodec.h"
#include "library/MdlDba.h"
#include "library/Schema.h"

#include <QRegularExpression>

#include <algorithm>

namespace zilumo {

namespace {

// A filter number as the query takes it: the leading number, rounded, held in
// 16 bits (clamped at the ends of the range).
std::int16_t filterNumber(const QString &text)
{
    const std::int64_t number = Conversions::roundHalfEven(Conversions::leadingNumber(text));
    return std::int16_t(std::clamp<std::int64_t>(number, -32768, 32767));
}

// The unit of a record written under this filter, when the filter names one.
std::optional<qint64> namedUnit(const QString &unitText)
{
    const std::optional<qint64> unit = wholeNumber(unitText);
    if (unit && *unit >= 1 && *unit <= 32767)
        return unit;
    return std::nullopt;
}

// Texts are written as texts, an empty one included (never as a null value).
QVariant text(const QString &value) { return value.isNull() ? QStringLiteral("") : value; }

}  // namespace

LessonPlace EditorFilter::place() const
{
    return LessonPlace{filterNumber(grade), termNumber(term), std::max(0, int(filterNumber(unit))), lesson, tableNumber()};
}

SelectQuery EditorFilter::query() const { return BuildSelectQuery(QStringLiteral("Word"), LessonChoice{place(), false}); }

std::int16_t EditorFilter::tableNumber() const
{
    return Conversions::sameText(table, QStringLiteral("表1")) ? 1 : 2;
}

std::optional<EditorFilter> filterOfRecord(Database &library, qint64 id)
{
    const auto record = library.openRecordset(SelectQuery(
        QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 = ?")
            .arg(Schema::Grade, Schema::Term, Schema::Unit, Schema::Lesson, Schema::CharTable, Schema::Table, Schema::Id),
        {id}));
    if (record->recordCount() == 0)
        return std::nullopt;
    record->moveFirst();
    const std::int16_t term = record->fieldInt16(Schema::Term);
    return EditorFilter{QString::number(record->fieldInt16(Schema::Grade)),
                        term == 2 ? QStringLiteral("下学期") : QStringLiteral("上学期"),
                        QString::number(record->fieldInt16(Schema::Unit)), record->fieldText(Schema::Lesson),
                        record->fieldInt16(Schema::CharTable) == 1 ? QStringLiteral("表1") : QStringLiteral("表2")};
}

std::optional<qint64> wholeNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?\d{1,18}\s*$)"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    return text.trimmed().toLongLong();
}

QString refusalToAdd(const EditorFilter &filter)
{
    if (!namedUnit(filter.unit))
        return QStringLiteral("“单元”中不是单元的数字，不能增加记录。\r\n请在“单元”中输入第几单元（1 到 32767 之间的数字），然后再单击“增加”。");
    return {};
}

QString refusalToSave(const EditorTexts &texts)
{
    if (texts.word.trimmed().isEmpty())
        return QStringLiteral("“生字”是空的，不能保存。\r\n请输入生字，或单击“取  消”放弃本记录。");
    return {};
}

namespace {

// 年级, 学期, 单元, 课 and 表12 from the filter. Where the filter names no
// single place (a grade or unit that is no number, all units, or, for a record
// being saved, all lessons), the field is left out and keeps what it holds.
void appendPlace(FieldValues &fields, const EditorFilter &filter, bool newRecord)
{
    if (const auto grade = wholeNumber(filter.grade))
        fields.append({Schema::Grade, *grade});
    fields.append({Schema::Term, termNumber(filter.term)});
    if (const auto unit = namedUnit(filter.unit))
        fields.append({Schema::Unit, *unit});
    const QString lesson = filter.lesson.trimmed();
    if (newRecord || !Conversions::sameText(lesson, LessonPlace::EveryLesson))
        fields.append({Schema::Lesson, text(lesson)});
    fields.append({Schema::CharTable, filter.tableNumber()});
}

}  // namespace

FieldValues newRecordFields(const EditorFilter &filter)
{
    FieldValues fields;
    appendPlace(fields, filter, true);
    for (const QString &field : {Schema::Character, Schema::Pinyin, Schema::Phrases, Schema::Sentence, Schema::Similar})
        fields.append({field, text({})});
    fields.append({Schema::Type, 0});
    fields.append({Schema::Difficult, 0});
    return fields;
}

FieldValues savedRecordFields(const EditorFilter &filter, const EditorTexts &texts, bool chinese,
                              const FieldCodec *codec)
{
    FieldValues fields;
    appendPlace(fields, filter, false);
    if (!chinese) {
        fields.append({Schema::Character, text(texts.word)});
        fields.append({Schema::Phrases, text(texts.phrases)});
        fields.append({Schema::Sentence, text(texts.sentence)});
    } else if (codec) {
        fields.append({Schema::Character, text(codec->encodeCharacter(texts.word))});
        fields.append({Schema::Phrases, text(codec->encodePhrases(texts.phrases))});
        fields.append({Schema::Sentence, text(codec->encodeSentence(texts.sentence))});
    }
    fields.append({Schema::Similar, text(texts.similar)});
    fields.append({Schema::Pinyin, text(texts.pinyin)});
    fields.append({Schema::Type, chinese ? 1 : 0});
    fields.append({Schema::Difficult, 0});
    return fields;
}

MoveButtonStates moveButtonStates(int recordPosState, int recordCount)
{
    MoveButtonStates states;
    auto set = [&](bool top, bool previous, bool next, bool bottom, bool modify, bool remove) {
        states = {top, previous, next, bottom, modify, remove};
    };
    switch (recordPosState) {
    case 0:
        set(false, false, false, false, false, false);
        break;
    case 1:
        set(false, false, true, true, true, true);
        break;
    case 2:
    case 3:
        set(true, true, true, true, true, true);
        break;
    case 4:
        set(true, true, false, false, true, true);
        break;
    default:
        break;
    }
    if (recordCount <= 1)
        states.top = states.previous = states.next = states.bottom = false;
    return states;
}

}  // namespace zilumo
