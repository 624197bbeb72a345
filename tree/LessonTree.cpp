#include "tree/LessonTree.h"

#include "app/Program.h"
#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/Schema.h"

namespace zilumo {

namespace {
const QString Source = QStringLiteral("LessonTree");
const QString Separator = QStringLiteral("-");

// The key as the index holds it: case-folded as the case-insensitive
// comparison folds it, code point by code point, with a short way for ASCII.
QString indexKey(const QString &key)
{
    QString folded = key;
    QChar *chars = folded.data();
    const qsizetype size = folded.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i].unicode();
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z')
                chars[i] = QChar(char16_t(c + 0x20));
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && chars[i + 1].isLowSurrogate()) {
            const char32_t point = QChar::toCaseFolded(QChar::surrogateToUcs4(c, chars[i + 1].unicode()));
            chars[i] = QChar(QChar::highSurrogate(point));
            chars[++i] = QChar(QChar::lowSurrogate(point));
        } else {
            chars[i] = QChar(char16_t(QChar::toCaseFolded(char32_t(c))));
        }
    }
    return folded;
}

}  // namespace

int LessonTree::find(const QString &key) const { return m_index.value(indexKey(key), -1); }

void LessonTree::add(const QString &parentKey, const QStringList &parts, const QString &text)
{
    int parent = -1;
    if (!parentKey.isEmpty()) {
        parent = find(parentKey);
        if (parent < 0)
            throw RuntimeError(LessonKeys::ElementNotFound, Source, QStringLiteral("Element not found"));
    }
    LessonNode node{parts, parts.join(Separator), text, parent};
    const QString folded = indexKey(node.key);
    if (m_index.contains(folded))
        throw RuntimeError(LessonKeys::KeyNotUnique, Source, QStringLiteral("Key is not unique in collection"));
    if (count() >= MaxNodes)
        throw RuntimeError(ErrorNumber::Overflow, Source, QStringLiteral("Overflow"));
    m_index.insert(folded, count());
    m_nodes.push_back(std::move(node));
}

void LessonTree::build(Database &library)
{
    auto records = library.openForwardOnly(QStringLiteral("select * from word"));
    add(QString(), {LessonKeys::Root}, Program::title());
    const int gradeField = records->fieldIndex(Schema::Grade);
    const int termField = records->fieldIndex(Schema::Term);
    const int unitField = records->fieldIndex(Schema::Unit);
    const int lessonField = records->fieldIndex(Schema::Lesson);
    const int tableField = records->fieldIndex(Schema::CharTable);
    std::int16_t last[4] = {};
    QString lastLesson;
    bool any = false;
    for (; !records->eof(); records->moveNext()) {
        const std::int16_t grade = records->fieldInt16(gradeField);
        const std::int16_t term = records->fieldInt16(termField);
        const std::int16_t unit = records->fieldInt16(unitField);
        const QString lesson = records->fieldText(lessonField).trimmed();
        const std::int16_t table = records->fieldInt16(tableField);
        // The records of a lesson's table mostly follow each other: one like
        // the last has all its nodes already.
        if (any && grade == last[0] && term == last[1] && unit == last[2] && table == last[3] && lesson == lastLesson)
            continue;
        addRecord(QString::number(grade), QString::number(term), QString::number(unit), lesson,
                  QString::number(table));
        last[0] = grade;
        last[1] = term;
        last[2] = unit;
        last[3] = table;
        lastLesson = lesson;
        any = true;
    }
}

void LessonTree::addRecord(const QString &grade, const QString &term, const QString &unit, const QString &lesson,
                           const QString &table)
{
    const QStringList gradeParts{QStringLiteral("L"), grade};
    const QString gradeKey = gradeParts.join(Separator);
    if (find(gradeKey) < 0) {
        // Both terms of a grade get their node, with records or without.
        add(LessonKeys::Root, gradeParts, grade + QStringLiteral("年级"));
        add(gradeKey, {QStringLiteral("T"), QStringLiteral("1"), grade}, QStringLiteral("上学期"));
        add(gradeKey, {QStringLiteral("T"), QStringLiteral("2"), grade}, QStringLiteral("下学期"));
    }
    const QString termKey = QStringList{QStringLiteral("T"), term, grade}.join(Separator);
    const QString unitKey = addIfMissing(termKey, {QStringLiteral("U"), grade, term, unit}, QStringLiteral("单元") + unit);
    const QString lessonKey = addIfMissing(unitKey, {QStringLiteral("C"), grade, term, unit, lesson},
                                           QStringLiteral("第") + lesson + QStringLiteral("课"));
    addIfMissing(lessonKey, {QStringLiteral("B"), grade, term, unit, lesson, table}, QStringLiteral("表") + table);
}

QString LessonTree::addIfMissing(const QString &parentKey, const QStringList &parts, const QString &text)
{
    const QString key = parts.join(Separator);
    if (find(key) < 0)
        add(parentKey, parts, text);
    return key;
}

}  // namespace zilumo
