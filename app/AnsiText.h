#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The program's own text files ("Setting.sys", "datelog.txt") are written in
// the Chinese ANSI code page. GB18030 is its superset: every code page 936
// file reads the same, and a character outside code page 936 still survives a
// save and a reload.
namespace zilumo::AnsiText {

QByteArray encode(const QString &text);

// Decodes bytes on their own (no state kept between calls); invalid or cut-off
// sequences become U+FFFD or are dropped, and set *ok to false.
QString decode(QByteArrayView bytes, bool *ok = nullptr);

}  // namespace zilumo::AnsiText
