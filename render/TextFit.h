#pragma once

#include <QFont>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>

namespace zilumo::TextFit {

// The largest point size from maxPoints down to minPoints (in steps of
// 0.75 points) at which text, set in font and wrapped at the box's width,
// fits into the box's height; minPoints when none does.
double fittingPointSize(const QString &text, QFont font, QSize box, double maxPoints, double minPoints);

// Chinese text may break between any two characters. A text shown with a
// word joiner (U+2060, drawn as nothing) between the characters of each of
// its words breaks only between words, at any width.
inline constexpr char16_t WordJoiner = 0x2060;
// text with a word joiner inside each of words (each a begin and an
// exclusive end in text, in UTF-16 units).
QString joinWords(const QString &text, const QList<QPair<int, int>> &words);
// A joined text as it is read: without its joiners.
QString withoutJoiners(const QString &text);
// Where the character at position of the text without joiners stands in
// joined; joined's length for a position at or past the end.
int joinedPosition(const QString &joined, int position);

}  // namespace zilumo::TextFit
