#pragma once

#include <QHash>
#include <QString>

namespace zilumo {

class Database;

// Reviewed readings kept in the library beside table "word": table "reading"
// holds a text (a record's phrases or sentence) and the pinyin the program
// reads it with. Libraries without the table open as before; the table is
// made when the first reading is stored.
namespace ReviewedReadings {

inline const QString Table = QStringLiteral("reading");

// All reviewed readings, text -> pinyin; empty when the library has none.
QHash<QString, QString> load(Database &db);
// Stores the reading of a text (an empty pinyin removes it).
void store(Database &db, const QString &text, const QString &pinyin);
// Reads "text<TAB>pinyin" lines (UTF-8, "#" comments); throws RuntimeError
// naming the line of a reading that does not fit its text.
QHash<QString, QString> readFile(const QString &path);
QHash<QString, QString> parse(const QString &text, const QString &name);
// The readings as "text<TAB>pinyin" lines that parse() reads back to them;
// readings the program would not use (isValidReviewed) or a line cannot hold
// are left out.
QString format(const QHash<QString, QString> &readings);

}  // namespace ReviewedReadings
}  // namespace zilumo
