#pragma once

#include <QString>

namespace zilumo {

// Where a lesson's characters stand in the library: grade, term (1 上学期,
// 2 下学期), unit (0 every unit), lesson (its label, "1", "识字1", or
// EveryLesson) and table (1 识字表, 2 写字表, 3 both). The one home of a
// lesson's place: the settings file and the library's columns convert their
// own encodings to and from it where they are read and written.
struct LessonPlace {
    // The lesson label that stands for every lesson of the unit; compared
    // without case, as the library's lesson labels are.
    static inline const QString EveryLesson = QStringLiteral("全部");

    int grade = 1;
    int term = 1;
    int unit = 1;
    QString lesson = QStringLiteral("1");
    int table = 2;

    bool everyUnit() const { return unit <= 0; }
    bool everyLesson() const;
    // The table number of a single table (1 or 2), 0 for both.
    int singleTable() const { return table == 1 || table == 2 ? table : 0; }

    // "一年级", "上学期", "识字表"; a grade outside 1 to 6 as its number.
    static QString gradeName(int grade);
    static QString termName(int term);
    static QString tableName(int table);

    // "一年级上学期 第1单元 第4课 写字表", "… 全部单元 识字2 …": every
    // lesson and both tables add nothing.
    QString title() const;

    bool operator==(const LessonPlace &other) const = default;
};

// A choice of characters to study: a place, and only its 难字 or all.
struct LessonChoice {
    LessonPlace place;
    bool difficultOnly = false;

    // The place's title, with " 难字" for the 难字 alone.
    QString title() const;

    bool operator==(const LessonChoice &other) const = default;
};

}  // namespace zilumo
