#pragma once

#include <QString>
#include <QTemporaryDir>

namespace zilumo::bench {

// A program folder holding a library of `records` realistic records (grades
// 1-6, two terms, 8 units, 10 lessons, both tables), built with the library
// tool's own code. The study window's default selection (grade 1, first term,
// unit 1, lesson 1, table 2) has cards in it.
class BenchLibrary {
public:
    explicit BenchLibrary(int records);
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

}  // namespace zilumo::bench
