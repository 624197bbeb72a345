#include "tree/LessonTree.h"

#include "app/Program.h"
#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/Schema.h"

namespace zilumo {

namespace {
const QString Source = QStringLiteral("LessonTree");
const QString Separator = QStringLiteral("-");
}  // namespace

int LessonTree::find(const QString &key) const { return m_index.value(key.toCaseFolded(), -1); }

void LessonTree::add(const QString &parentKey, const QStringList &parts, const QString &text)
{
    int parent = -1;
    if (!parentKey.isEmpty()) {
        parent = find(parentKey);
        if (parent < 0)
            throw RuntimeError(LessonKeys::ElementNotFound, Source, QStringLiteral("Element not found"));
    }
    LessonNode node{parts, parts.join(Separator), text, parent};
    const QString folded = node.key.toCaseFolded();
    if (m_index.contains(folded))
        throw RuntimeError(LessonKeys::KeyNotUnique, Source, QStringLiteral("Key is not unique in collection"));
    if (count() >= MaxNodes)
        throw RuntimeError(ErrorNumber::Overflow, Source, QStringLiteral("Overflow"));
    m_index.insert(folded, count());
    m_nodes.push_back(std::move(node));
}

void LessonTree::build(Database &library)
{
    auto records = library.openRecordset(QStringLiteral("select * from word"));
    add(QString(), {LessonKeys::Root}, Program::title());
    for (; !records->eof(); records->moveNext()) {
        const QString grade = QString::number(records->fieldInt16(Schema::Grade));
        const QString term = QString::number(records->fieldInt16(Schema::Term));
        const QString unit = QString::number(records->fieldInt16(Schema::Unit));
        const QString lesson = records->fieldText(Schema::Lesson).trimmed();
        const QString table = QString::number(records->fieldInt16(Schema::CharTable));

        const QStringList gradeParts{QStringLiteral("L"), grade};
        const QString gradeKey = gradeParts.join(Separator);
        if (find(gradeKey) < 0) {
            // Both terms of a grade get their node, with records or without.
            add(LessonKeys::Root, gradeParts, grade + QStringLiteral("年级"));
            add(gradeKey, {QStringLiteral("T"), QStringLiteral("1"), grade}, QStringLiteral("上学期"));
            add(gradeKey, {QStringLiteral("T"), QStringLiteral("2"), grade}, QStringLiteral("下学期"));
        }
        const QStringList unitParts{QStringLiteral("U"), grade, term, unit};
        const QString unitKey = unitParts.join(Separator);
        if (find(unitKey) < 0)
            add(QStringList{QStringLiteral("T"), term, grade}.join(Separator), unitParts, QStringLiteral("单元") + unit);

        const QStringList lessonParts{QStringLiteral("C"), grade, term, unit, lesson};
        const QString lessonKey = lessonParts.join(Separator);
        if (find(lessonKey) < 0)
            add(unitKey, lessonParts, QStringLiteral("第") + lesson + QStringLiteral("课"));

        const QStringList tableParts{QStringLiteral("B"), grade, term, unit, lesson, table};
        if (find(tableParts.join(Separator)) < 0)
            add(lessonKey, tableParts, QStringLiteral("表") + table);
    }
}

}  // namespace zilumo
