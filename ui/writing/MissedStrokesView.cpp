#include "ui/writing/MissedStrokesView.h"

#include "render/StrokePainter.h"
#include "render/WritingSession.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace zilumo {

const QColor MissedStrokesView::Warning(0xf0, 0x8c, 0x00);
const QColor MissedStrokesView::Refused(0xd0, 0x20, 0x20);

namespace {
constexpr qreal Gap = 8;
}  // namespace

MissedStrokesView::MissedStrokesView(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("写错的笔画"));
    setMinimumSize(160, 80);
}

void MissedStrokesView::showWritten(const WritingSession &session)
{
    m_character = session.character();
    m_strokes = StrokeData::shipped().strokes(m_character);
    m_missed = session.missedStrokes();
    m_refused.clear();
    QStringList numbers;
    for (const int k : m_missed) {
        m_refused << session.lastRefusal(k);
        numbers << QString::number(k + 1);
    }
    setToolTip(m_missed.isEmpty()
                   ? QStringLiteral("“%1”每一笔都写对了。").arg(m_character)
                   : QStringLiteral("左边橙色是“%1”写错过的笔画（第 %2 笔），右边红色是孩子在那里写的。")
                         .arg(m_character, numbers.join(QStringLiteral("、"))));
    setAccessibleDescription(toolTip());
    update();
}

void MissedStrokesView::clear()
{
    m_character.clear();
    m_strokes = {};
    m_missed.clear();
    m_refused.clear();
    setToolTip({});
    setAccessibleDescription({});
    update();
}

void MissedStrokesView::setColors(const QColor &back, const QColor &ink, const QColor &grid)
{
    m_back = back;
    m_ink = ink;
    m_grid = grid;
    update();
}

QRectF MissedStrokesView::glyphRect() const
{
    const qreal side = std::max<qreal>(0, std::min<qreal>((width() - Gap) / 2, height()) - 2);
    const qreal left = (width() - 2 * side - Gap) / 2;
    return QRectF(left, (height() - side) / 2, side, side);
}

QRectF MissedStrokesView::writtenRect() const
{
    return glyphRect().translated(glyphRect().width() + Gap, 0);
}

void MissedStrokesView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_back);
    if (m_strokes.isEmpty())
        return;
    const QRectF glyph = glyphRect();
    const QRectF written = writtenRect();
    CardRenderer::drawGrid(painter, glyph, CardRenderer::GridStyle::Mi, m_grid, 1);
    CardRenderer::drawGrid(painter, written, CardRenderer::GridStyle::Mi, m_grid, 1);

    // Left: the character, the strokes that went wrong in the warning colour.
    StrokePainter::draw(painter, m_strokes, glyph, m_strokes.count(), 0, m_ink);
    StrokePainter::drawStrokes(painter, m_strokes, glyph, m_missed, Warning);

    // Right: the character pale, the child's refused tries over it.
    QColor pale = m_ink;
    pale.setAlphaF(0.15f);
    StrokePainter::draw(painter, m_strokes, written, 0, 0, m_ink, pale);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = std::max<qreal>(1.5, written.width() * 0.03);
    for (const QPolygonF &ink : m_refused) {
        if (ink.isEmpty())
            continue;
        QPolygonF line;
        for (const QPointF &p : ink)
            line << written.topLeft() + p * written.width();
        painter.setPen(QPen(Refused, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(line);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Refused);
        painter.drawEllipse(line.first(), width * 1.2, width * 1.2);
    }
}

}  // namespace zilumo
