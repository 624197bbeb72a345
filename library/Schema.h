#pragma once

#include <QString>
#include <QStringList>

// The character library's table and fields in one place.
namespace zilumo::Schema {

inline const QString Table = QStringLiteral("word");

inline const QString Grade = QStringLiteral("年级");
inline const QString Term = QStringLiteral("学期");
inline const QString Unit = QStringLiteral("单元");
inline const QString Lesson = QStringLiteral("课");
inline const QString CharTable = QStringLiteral("表12");
inline const QString Character = QStringLiteral("生字");
inline const QString Pinyin = QStringLiteral("拼音");
inline const QString Phrases = QStringLiteral("组词");
inline const QString Sentence = QStringLiteral("造句");
inline const QString Similar = QStringLiteral("相近字");
inline const QString Difficult = QStringLiteral("难字");
inline const QString Type = QStringLiteral("Type");
inline const QString Id = QStringLiteral("ID");

// Fields in the table's order, ID last.
QStringList fieldNames();

// True for the fields that hold integers (compared without case).
bool isIntegerField(const QString &name);

// The statement that creates the table. Integer fields refuse values that are
// not integers, so a failed write leaves the field as it was.
QString createTableSql();

// The index that serves the selection query and the list fills.
QString createIndexSql();

}  // namespace zilumo::Schema
