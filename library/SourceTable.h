#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace zilumo {

class Database;
class FieldCodec;

// One record of the library's human-readable source: the plain values of a
// row of table "word", in file order (which becomes the ID order).
struct SourceRecord {
    int grade = 0;
    int term = 1;
    int unit = 1;
    QString lesson;
    int table = 2;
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

// The source table is UTF-8 text with one record a line and tab-separated
// columns under a header line naming them (年级 学期 单元 课 表12 生字 拼音 组词
// 造句 相近字 Type 难字), so a spreadsheet opens and saves it. Lines starting
// with "#" and empty lines are comments.
namespace SourceTable {

QStringList header();
// Throws RuntimeError naming the line of the first fault.
QList<SourceRecord> read(const QString &path);
QList<SourceRecord> parse(const QString &text, const QString &name);
QString format(const QList<SourceRecord> &records);
void write(const QString &path, const QList<SourceRecord> &records);

// Appends the records to a library, scrambling Type 1 records with the codec.
void store(Database &db, const FieldCodec &codec, const QList<SourceRecord> &records);
// Reads all records of a library back, decoded, in ID order.
QList<SourceRecord> load(Database &db, const FieldCodec &codec);

}  // namespace SourceTable

}  // namespace zilumo
