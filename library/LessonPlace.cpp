#include "library/LessonPlace.h"

#include "app/Conversions.h"

#include <QStringList>

namespace zilumo {

bool LessonPlace::everyLesson() const { return Conversions::sameText(lesson, EveryLesson); }

QString LessonPlace::gradeName(int grade)
{
    static const QStringList names = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                      QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六")};
    return (grade >= 1 && grade <= 6 ? names.at(grade - 1) : QString::number(grade)) + QStringLiteral("年级");
}

QString LessonPlace::termName(int term) { return term == 1 ? QStringLiteral("上学期") : QStringLiteral("下学期"); }

QString LessonPlace::tableName(int table)
{
    return table == 1 ? QStringLiteral("识字表") : table == 2 ? QStringLiteral("写字表") : QString();
}

QString LessonPlace::title() const
{
    QString text = gradeName(grade) + termName(term);
    text += everyUnit() ? QStringLiteral(" 全部单元") : QStringLiteral(" 第%1单元").arg(unit);
    const QString name = lesson.trimmed();
    bool number = false;
    name.toInt(&number);
    if (number)
        text += QStringLiteral(" 第%1课").arg(name);
    else if (!name.isEmpty() && name != EveryLesson)
        text += u' ' + name;
    if (singleTable() != 0)
        text += u' ' + tableName(table);
    return text;
}

QString LessonChoice::title() const
{
    return difficultOnly ? place.title() + QStringLiteral(" 难字") : place.title();
}

}  // namespace zilumo
