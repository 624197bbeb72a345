#pragma once

#include "library/Database.h"
#include "library/LibraryKeys.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <memory>

namespace zilumo::test {

// One line of a fixture source table: a Chinese-character record of the given
// grade, term, unit, lesson and table.
inline QString record(int grade, int term, int unit, const QString &lesson, int table,
                      const QString &character = QStringLiteral("天"))
{
    return QStringList{QString::number(grade), QString::number(term), QString::number(unit), lesson,
                       QString::number(table), character, QStringLiteral("tiān"), QStringLiteral("天空"),
                       QStringLiteral("今天天气很好。"), QStringLiteral("夫"), QStringLiteral("1"), QStringLiteral("0")}
               .join(u'\t')
           + u'\n';
}

// Opens the library that makeLibrary built in dir.
inline std::shared_ptr<Database> openLibrary(const QString &dir)
{
    const LibraryKeys keys = LibraryKeys::load(QDir(dir).filePath(KeyFileName));
    return Database::open(QDir(dir).filePath(LibraryFileName), keys.password);
}

}  // namespace zilumo::test
