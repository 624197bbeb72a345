#include "editor/EditorSuggestion.h"

#include "library/MdlDba.h"
#include "reading/Suggestions.h"

namespace zilumo {

namespace {
const QString Comma = QStringLiteral("，");
}  // namespace

QString suggestionLessonKey(const EditorFilter &filter)
{
    const auto grade = wholeNumber(filter.grade);
    const auto unit = wholeNumber(filter.unit);
    if (!grade || !unit)
        return QString();
    return SuggestionLibrary::lessonKey(int(*grade), termNumber(filter.term), int(*unit), filter.lesson);
}

std::optional<LessonPlace> lessonPlace(const EditorFilter &filter, QString &refusal)
{
    const auto grade = wholeNumber(filter.grade);
    const auto unit = wholeNumber(filter.unit);
    const QString lesson = filter.lesson.trimmed();
    if (!grade || *grade < 0 || *grade > 6)
        refusal = QStringLiteral("请选择年级（0 到 6）。");
    else if (!unit || *unit < 1 || *unit > 32767)
        refusal = QStringLiteral("“单元”中不是单元的数字。\n请输入第几单元（1 到 32767 之间的数字）。");
    else if (lesson.isEmpty() || lesson == LessonPlace::EveryLesson)
        refusal = QStringLiteral("请输入第几课，或选择“识字”、“语文园地”。");
    else
        refusal.clear();
    if (!refusal.isEmpty())
        return std::nullopt;
    return LessonPlace{int(*grade), termNumber(filter.term), int(*unit), lesson, filter.tableNumber()};
}

EditorTexts acceptedTexts(const EditorTexts &current, const QString &reading, const QStringList &phrases,
                          const QStringList &lookAlikes, const QString &librarySentence)
{
    EditorTexts texts = current;
    texts.pinyin = reading;
    texts.phrases = phrases.join(Comma);
    texts.similar = lookAlikes.join(Comma);
    if (texts.sentence.trimmed().isEmpty())
        texts.sentence = librarySentence;
    return texts;
}

}  // namespace zilumo
