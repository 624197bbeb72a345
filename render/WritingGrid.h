#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;

namespace zilumo::WritingGrid {

// 田字格: a square with dotted centre lines; 米字格 adds the dotted
// diagonals, as the study card draws it.
enum class Style { Tian, Mi };

// Draws the grid in box with lines width wide (device units).
void draw(QPainter &painter, const QRectF &box, Style style, const QColor &color, qreal width);

// The font of a character in the grid (楷体, the card's character font) and
// of the pinyin above it (the card's pinyin font), pixelSize high.
QFont characterFont(qreal pixelSize);
QFont pinyinFont(qreal pixelSize);

// Draws a character centred in box in the character font, filling about
// nine tenths of it.
void drawCharacter(QPainter &painter, const QRectF &box, const QString &character, const QColor &color);

}  // namespace zilumo::WritingGrid
