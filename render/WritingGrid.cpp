#include "render/WritingGrid.h"

#include <QPainter>
#include <QPen>

namespace zilumo::WritingGrid {

void draw(QPainter &painter, const QRectF &box, Style style, const QColor &color, qreal width)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(box);
    pen.setStyle(Qt::DotLine);
    pen.setWidthF(width * 0.6);
    painter.setPen(pen);
    const QPointF c = box.center();
    painter.drawLine(QPointF(box.left(), c.y()), QPointF(box.right(), c.y()));
    painter.drawLine(QPointF(c.x(), box.top()), QPointF(c.x(), box.bottom()));
    if (style == Style::Mi) {
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.bottomLeft(), box.topRight());
    }
    painter.restore();
}

QFont characterFont(qreal pixelSize)
{
    // The card's name for the font first, then the font it stands for here.
    QFont font;
    font.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("AR PL KaitiM GB"), QStringLiteral("AR PL UKai CN")});
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    return font;
}

QFont pinyinFont(qreal pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("华文细黑"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    return font;
}

void drawCharacter(QPainter &painter, const QRectF &box, const QString &character, const QColor &color)
{
    painter.save();
    painter.setFont(characterFont(box.height() * 0.86));
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, character);
    painter.restore();
}

}  // namespace zilumo::WritingGrid
