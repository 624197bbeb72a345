#pragma once

#include "study/LearningRecord.h"

#include <QList>
#include <QString>

#include <map>

namespace zilumo {

class Database;

// How many cards of a term or a lesson are mastered, being learnt, or not yet
// seen in a dictation.
struct ProgressRow {
    int grade = 0;
    int term = 0;      // 1 上学期, 2 下学期
    int unit = 0;      // 0 on a term's row
    QString lesson;    // empty on a term's row
    QString lessonTitle;  // the lesson's title (课题), empty when the library has none
    int mastered = 0;
    int learning = 0;
    int notSeen = 0;
    bool isTerm() const { return lesson.isEmpty(); }
    int total() const { return mastered + learning + notSeen; }
    // "一年级上学期" on a term's row, "第3单元 第8课 小小的船" on a lesson's
    // ("第3单元 第8课" without a title).
    QString title() const;
};

// The progress of every term (by grade and term) followed by its lessons in
// record order, from the library's cards and the schedule states by ID.
QList<ProgressRow> learningProgress(Database &database, const std::map<qint64, ReviewState> &states);

}  // namespace zilumo
