/*
 * Builds the progress table from the word table and the replayed schedule states. Every card is
 * read in ID order and counted into its lesson, a lesson being a (unit, lesson) pair inside a
 * (grade, term) key. Each card counts as not seen, mastered or learning. Each term then yields its
 * total row followed by its lesson rows. Term rows are told apart only by an empty lesson name.
 */
#include "study/LearningProgress.h"

#include "library/Database.h"
#include "library/LessonPlace.h"
#include "library/LessonTitles.h"

#include <algorithm>
#include <utility>

namespace zilumo {

QString ProgressRow::title() const
{
    if (isTerm())
        return LessonPlace::gradeName(grade) + LessonPlace::termName(term);
    // The unit part ends in a space so that lessonName follows it directly, as in "第3单元 第8课 小小的船".
    return QStringLiteral("第%1单元 ").arg(unit) + LessonTitles::lessonName(lesson, lessonTitle);
}

QList<ProgressRow> learningProgress(Database &database, const std::map<qint64, ReviewState> &states)
{
    // Terms in (grade, term) order; lessons of a term in the order their
    // first card appears.
    std::map<std::pair<int, int>, QList<ProgressRow>> terms;
    const LessonTitles titles = LessonTitles::load(database);
    auto rows = database.openForwardOnly(QStringLiteral("SELECT ID, 年级, 学期, 单元, 课 FROM word ORDER BY ID"));
    for (; !rows->eof(); rows->moveNext()) {
        const qint64 id = rows->field(0).toLongLong();
        const int grade = rows->field(1).toInt();
        const int term = rows->field(2).toInt();
        const int unit = rows->field(3).toInt();
        const QString lesson = rows->field(4).toString();
        // operator[] creates an empty lesson list the first time a (grade, term) pair is met.
        QList<ProgressRow> &lessons = terms[{grade, term}];
        // Linear search within the term; a new lesson is appended, so lessons keep the order of
        // their first card.
        auto found = std::find_if(lessons.begin(), lessons.end(),
                                  [&](const ProgressRow &row) { return row.unit == unit && row.lesson == lesson; });
        if (found == lessons.end()) {
            ProgressRow row;
            row.grade = grade;
            row.term = term;
            row.unit = unit;
            // An empty lesson name is stored as "-", since isTerm() would otherwise take this
            // lesson row for a term row.
            row.lesson = lesson.isEmpty() ? QStringLiteral("-") : lesson;
            row.lessonTitle = titles.title(grade, term, unit, lesson);
            lessons.append(row);
            // The iterator is taken again after append, because appending may reallocate the list
            // and leave the old one dangling.
            found = lessons.end() - 1;
        }
        const auto state = states.find(id);
        // A card with no marks, or a state with box -1, is not seen; a seen card is mastered from
        // box 3 up and learning below it.
        if (state == states.end() || !state->second.seen())
            ++found->notSeen;
        else if (state->second.mastered())
            ++found->mastered;
        else
            ++found->learning;
    }
    QList<ProgressRow> result;
    for (const auto &[key, lessons] : terms) {
        // The total row keeps unit 0 and an empty lesson, so isTerm() is true for it. For example,
        // lessons counting 3/1/0 and 2/0/4 (mastered/learning/not seen) give a total of 5/1/4.
        ProgressRow total;
        total.grade = key.first;
        total.term = key.second;
        for (const ProgressRow &row : lessons) {
            total.mastered += row.mastered;
            total.learning += row.learning;
            total.notSeen += row.notSeen;
        }
        // std::map iterates keys in ascending order, so grade 1 term 1 comes before grade 1 term
        // 2, which comes before grade 2.
        result << total << lessons;
    }
    return result;
}

}  // namespace zilumo
