#include "ui/app/ButtonPictures.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zilumo::ButtonPictures {

namespace {

// Draws the move pictures as shapes in whatever rectangle is asked for.
class MoveEngine : public QIconEngine {
public:
    explicit MoveEngine(Move which) : m_which(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // A square in the middle of the rectangle, in units of a tenth.
        const qreal side = qMin(rect.width(), rect.height());
        const QPointF origin = QRectF(rect).center() - QPointF(side / 2, side / 2);
        const qreal unit = side / 10;
        const bool forward = m_which == Move::Next || m_which == Move::Last;
        const bool toTheEnd = m_which == Move::First || m_which == Move::Last;
        // Drawn pointing forward; the backward pictures are mirrored.
        auto at = [&](qreal x, qreal y) {
            return origin + QPointF((forward ? x : 10 - x) * unit, y * unit);
        };
        QPainterPath shape;
        const qreal left = toTheEnd ? 1.2 : 1.5;
        const qreal width = toTheEnd ? 3.2 : 3.5;
        for (int i = 0; i < 2; ++i) {
            const qreal x = left + i * width;
            shape.moveTo(at(x, 2.5));
            shape.lineTo(at(x + width, 5));
            shape.lineTo(at(x, 7.5));
            shape.closeSubpath();
        }
        if (toTheEnd) {
            const QPointF a = at(7.8, 2.5);
            const QPointF b = at(8.8, 7.5);
            shape.addRect(QRectF(a, b).normalized());
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(mode == QIcon::Disabled ? QColor(0xa0, 0xa0, 0xa0) : QColor(0x30, 0x30, 0x30));
        painter->drawPath(shape);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return picture;
    }

    QIconEngine *clone() const override { return new MoveEngine(m_which); }

private:
    Move m_which;
};

}  // namespace

QIcon move(Move which) { return QIcon(new MoveEngine(which)); }

QIcon plus()
{
    QPixmap pixmap(21, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2e, 0x8b, 0x3a));
    painter.drawRect(8, 3, 5, 14);
    painter.drawRect(3, 8, 15, 4);
    return QIcon(pixmap);
}

}  // namespace zilumo::ButtonPictures
