#include "render/StrokePainter.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPathStroker>

namespace zilumo::StrokePainter {

namespace {
// Wider than any stroke of the data (in its 1024 units), so the pen along
// the median covers the whole breadth of the stroke.
constexpr qreal BrushWidth = 180;
}  // namespace

QPainterPath partialStroke(const QPainterPath &outline, const QPolygonF &median, qreal fraction)
{
    if (fraction >= 1.0 || median.size() < 2)
        return fraction > 0 ? outline : QPainterPath();
    if (fraction <= 0)
        return {};
    qreal total = 0;
    for (int i = 1; i < median.size(); ++i)
        total += QLineF(median[i - 1], median[i]).length();
    qreal left = total * fraction;
    QPainterPath pen(median.first());
    for (int i = 1; i < median.size() && left > 0; ++i) {
        const QLineF segment(median[i - 1], median[i]);
        if (segment.length() <= left) {
            pen.lineTo(median[i]);
            left -= segment.length();
        } else {
            pen.lineTo(segment.pointAt(left / segment.length()));
            left = 0;
        }
    }
    QPainterPathStroker stroker;
    stroker.setWidth(BrushWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return outline.intersected(stroker.createStroke(pen));
}

void draw(QPainter &painter, const CharacterStrokes &strokes, const QRectF &box, int done, qreal fraction,
          const QColor &ink, const QColor &pending)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setTransform(StrokeData::transformTo(box), true);
    // Two paths, one call each: far fewer drawing calls on a printer or PDF.
    QPainterPath written;
    QPainterPath waiting;
    for (int i = 0; i < strokes.count(); ++i) {
        if (i < done)
            written.addPath(strokes.outlines[i]);
        else if (pending.isValid())
            waiting.addPath(strokes.outlines[i]);
    }
    if (!waiting.isEmpty()) {
        painter.setBrush(pending);
        painter.drawPath(waiting);
    }
    if (done < strokes.count() && fraction > 0)
        written.addPath(partialStroke(strokes.outlines[done], strokes.medians[done], fraction));
    painter.setBrush(ink);
    painter.drawPath(written);
    painter.restore();
}

void drawStrokes(QPainter &painter, const CharacterStrokes &strokes, const QRectF &box, const QList<int> &which,
                 const QColor &colour)
{
    QPainterPath chosen;
    for (const int k : which)
        if (k >= 0 && k < strokes.count())
            chosen.addPath(strokes.outlines[k]);
    if (chosen.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setTransform(StrokeData::transformTo(box), true);
    painter.setBrush(colour);
    painter.drawPath(chosen);
    painter.restore();
}

}  // namespace zilumo::StrokePainter
