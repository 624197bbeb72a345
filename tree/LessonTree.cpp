#include "tree/LessonTree.h"

#include "app/Program.h"
#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/Schema.h"

#include <algorithm>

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

void LessonTree::build(Database &library) { build(library, Program::title()); }

void LessonTree::build(Database &library, const QString &rootText)
{
    m_titles = LessonTitles::load(library);
    auto records = library.openForwardOnly(QStringLiteral("select * from word"));
    add(QString(), {LessonKeys::Root}, rootText);
    const int gradeField = records->fieldIndex(Schema::Grade);
    const int termField = records->fieldIndex(Schema::Term);
    const int unitField = records->fieldIndex(Schema::Unit);
    const int lessonField = records->fieldIndex(Schema::Lesson);
    const int tableField = records->fieldIndex(Schema::CharTable);
    Path last;
    bool first = true;
    for (; !records->eof(); records->moveNext()) {
        Path path;
        path.grade = records->fieldInt16(gradeField);
        path.term = records->fieldInt16(termField);
        path.unit = records->fieldInt16(unitField);
        path.lesson = records->fieldText(lessonField).trimmed();
        path.table = records->fieldInt16(tableField);
        // The records of a lesson mostly follow each other: the levels a record
        // shares with the last have their nodes already.
        int known = 0;
        if (!first && path.grade == last.grade) {
            known = 1;
            if (path.term == last.term && path.unit == last.unit) {
                known = 2;
                if (path.lesson == last.lesson)
                    known = path.table == last.table ? 4 : 3;
            }
        }
        if (known == 4)
            continue;
        addPath(path, known, last);
        last = std::move(path);
        first = false;
    }
}

void LessonTree::addPath(Path &path, int known, const Path &last)
{
    const QString grade = QString::number(path.grade);
    const QString term = QString::number(path.term);
    const QString unit = QString::number(path.unit);
    const QString &lesson = path.lesson;
    const QString table = QString::number(path.table);

    path.gradeKey = last.gradeKey;
    if (known < 1) {
        const QStringList gradeParts{QStringLiteral("L"), grade};
        path.gradeKey = gradeParts.join(Separator);
        if (find(path.gradeKey) < 0) {
            // Both terms of a grade get their node, with records or without.
            add(LessonKeys::Root, gradeParts, grade + QStringLiteral("年级"));
            add(path.gradeKey, {QStringLiteral("T"), QStringLiteral("1"), grade}, QStringLiteral("上学期"));
            add(path.gradeKey, {QStringLiteral("T"), QStringLiteral("2"), grade}, QStringLiteral("下学期"));
        }
    }
    path.unitKey = known < 2 ? addIfMissing(QStringList{QStringLiteral("T"), term, grade}.join(Separator),
                                            {QStringLiteral("U"), grade, term, unit}, QStringLiteral("单元") + unit)
                             : last.unitKey;
    path.lessonKey = known < 3 ? addIfMissing(path.unitKey, {QStringLiteral("C"), grade, term, unit, lesson},
                                              LessonTitles::lessonName(lesson, m_titles.title(path.grade, path.term,
                                                                                              path.unit, lesson)))
                               : last.lessonKey;
    addIfMissing(path.lessonKey, {QStringLiteral("B"), grade, term, unit, lesson, table}, QStringLiteral("表") + table);
}

QString LessonTree::addIfMissing(const QString &parentKey, const QStringList &parts, const QString &text)
{
    const QString key = parts.join(Separator);
    if (find(key) < 0)
        add(parentKey, parts, text);
    return key;
}

}  // namespace zilumo
