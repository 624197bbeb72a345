#pragma once

#include "render/StrokeData.h"

#include <QColor>

class QPainter;

namespace zilumo::StrokePainter {

// Draws a character's strokes in box: the first `done` strokes in ink, the
// next one written up to `fraction` (0..1) of its length along its median, and,
// when pending is valid, the strokes not yet written in pending.
void draw(QPainter &painter, const CharacterStrokes &strokes, const QRectF &box, int done, qreal fraction,
          const QColor &ink, const QColor &pending = QColor());

// Fills the strokes numbered in `which` (0-based) in colour, over whatever
// is drawn already.
void drawStrokes(QPainter &painter, const CharacterStrokes &strokes, const QRectF &box, const QList<int> &which,
                 const QColor &colour);

// The part of a stroke's outline written after `fraction` of its median: the
// outline clipped to a broad pen following the median that far.
QPainterPath partialStroke(const QPainterPath &outline, const QPolygonF &median, qreal fraction);

}  // namespace zilumo::StrokePainter
