#pragma once

#include "app/BackgroundJob.h"
#include "library/LessonPlace.h"

#include <QList>
#include <QString>

#include <memory>

namespace zilumo {

class Database;
class FieldCodec;
struct SelectQuery;

// One record of the library's human-readable source: the plain values of a
// row of table "word", in file order (which becomes the ID order).
struct SourceRecord {
    LessonPlace place{1, 1, 1, QString(), 2};  // grade 1 to 6, one unit, lesson and table (1 or 2)
    QString character;
    QString pinyin;
    QString phrases;
    QString sentence;
    QString similar;
    int type = 1;
    int difficult = 0;
    int line = 0;  // line in the source file, for messages

    bool operator==(const SourceRecord &other) const;
};

// The source table is text with one record a line and tab-separated (TSV) or
// comma-separated (CSV) columns under a header line naming them (年级 学期 单元
// 课 表12 生字 拼音 组词 造句 相近字 Type 难字, in any order), so a spreadsheet
// opens and saves it. Type and 难字 may be left out, as teachers write their
// tables: a record is then Chinese (Type 1) and not difficult. The header line decides the separator: a tab makes it a
// TSV table, else a comma a CSV table. A field may be quoted ("…", a doubled
// quote inside) to hold the separator, a quote or a line break. Lines starting
// with "#" and empty lines are comments. Files are UTF-8 (with or without a
// byte-order mark) or GB18030.
namespace SourceTable {

enum class Separator { Tab, Comma };

QStringList header();
// The columns and their meaning, for the user choosing a table.
QString columnsHelp();
// A table file larger than this is refused before it is read: the tables of
// all twelve books together are smaller than 1 MB.
inline constexpr qint64 MaxFileBytes = qint64(16) << 20;
// The text of a table file: UTF-8 when the bytes are valid UTF-8, else
// GB18030. Throws RuntimeError when they are neither.
QString decode(const QByteArray &bytes, const QString &name);
// Throws RuntimeError naming the line and the field of each fault (the first
// 20, one a line, with the number of the others): a row with fewer fields
// than the header, a number field that is not a whole number or out of its
// range, a missing character, a Type other than 0, 1 or 2; or, before any
// record is read, a missing or doubled column, an unclosed quote, lines
// ended by carriage returns alone. read() also refuses files larger than
// MaxFileBytes and says when a file is Big5 text.
QList<SourceRecord> read(const QString &path);
QList<SourceRecord> parse(const QString &text, const QString &name);
QString format(const QList<SourceRecord> &records, Separator separator = Separator::Tab);
// Writes a CSV table when the path ends in ".csv", else a TSV table.
void write(const QString &path, const QList<SourceRecord> &records);

// Appends the records to a library in one transaction, scrambling Type 1
// records with the codec: either all records are added or, on failure, none.
// report, when given, hears of every record stored; an exception it throws
// rolls the records back like any failure.
void store(Database &db, const FieldCodec &codec, const QList<SourceRecord> &records, const Progress &report = {});
// Reads all records of a library back, decoded, in ID order.
QList<SourceRecord> load(Database &db, const FieldCodec &codec, const Progress &report = {});
// Reads the records of a query on table "word" (a selection), decoded, in
// the query's order.
QList<SourceRecord> load(Database &db, const FieldCodec &codec, const SelectQuery &query,
                         const Progress &report = {});

// Reads a table file and adds its records to the library (all or none);
// returns how many were added.
int importFile(Database &db, const FieldCodec &codec, const QString &path);

}  // namespace SourceTable

}  // namespace zilumo
