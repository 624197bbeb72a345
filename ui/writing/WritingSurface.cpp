#include "ui/writing/WritingSurface.h"

#include "render/StrokePainter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabletEvent>
#include <QTouchEvent>

#include <algorithm>

namespace zilumo {

namespace {
// The ink's width at full pressure, as a share of the grid's side.
constexpr qreal InkWidth = 0.035;
const QColor Refused(0xd0, 0x20, 0x20);
constexpr int FadeFrameMs = 16;
}  // namespace

WritingSurface::WritingSurface(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("写字"));
    m_fadeTimer.setInterval(FadeFrameMs);
    // The fade repaints on every tick: the paint path stays direct.
    connect(&m_fadeTimer, &QTimer::timeout, this, &WritingSurface::fade);
}

WritingSurface::~WritingSurface() = default;

bool WritingSurface::setCharacter(const QString &character)
{
    m_session = std::make_unique<WritingSession>(character);
    m_strokes = StrokeData::shipped().strokes(character);
    m_writing = false;
    m_ink.clear();
    m_pressures.clear();
    m_refused.clear();
    m_fadeTimer.stop();
    update();
    return m_session->isValid();
}

void WritingSurface::setMode(Mode mode)
{
    m_mode = mode;
    update();
}

void WritingSurface::setColors(const QColor &back, const QColor &ink, const QColor &grid)
{
    m_back = back;
    m_inkColor = ink;
    m_gridColor = grid;
    update();
}

void WritingSurface::setGridStyle(CardRenderer::GridStyle style)
{
    m_gridStyle = style;
    update();
}

QRectF WritingSurface::gridRect() const
{
    const qreal side = std::max(0, std::min(width(), height()) - 2);
    return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
}

QPointF WritingSurface::toGrid(const QPointF &p) const
{
    const QRectF box = gridRect();
    return box.width() > 0 ? (p - box.topLeft()) / box.width() : QPointF();
}

void WritingSurface::begin(const QPointF &at, qreal pressure)
{
    if (!m_session || !m_session->isValid() || m_session->isComplete())
        return;
    m_writing = true;
    m_ink = QPolygonF{toGrid(at)};
    m_pressures = {pressure};
    update();
}

void WritingSurface::extend(const QPointF &at, qreal pressure)
{
    if (!m_writing)
        return;
    m_ink << toGrid(at);
    m_pressures << pressure;
    // Only the new segment is painted again: the ink of a long stroke costs
    // no more than that of a short one.
    update(segmentRect(m_ink, m_ink.size() - 1));
}

QRect WritingSurface::segmentRect(const QPolygonF &points, qsizetype i) const
{
    const QRectF box = gridRect();
    const QPointF a = box.topLeft() + points.at(std::max<qsizetype>(0, i - 1)) * box.width();
    const QPointF b = box.topLeft() + points.at(i) * box.width();
    const qreal reach = InkWidth * box.width() / 2 + 2;  // half the widest pen and the antialiased edge
    return QRectF(a, b).normalized().adjusted(-reach, -reach, reach, reach).toAlignedRect();
}

void WritingSurface::finish()
{
    if (!m_writing)
        return;
    m_writing = false;
    const StrokeJudge::Verdict verdict = m_session->write(m_ink);
    if (!verdict.accepted) {
        m_refused = m_ink;
        m_fadeClock.start();
        m_fadeTimer.start();
    }
    m_ink.clear();
    m_pressures.clear();
    update();
    Q_EMIT strokeJudged(verdict.accepted, verdict.stroke);
    if (verdict.accepted && m_session->isComplete()) {
        const WritingSession::Result r = m_session->result();
        Q_EMIT completed(r.strokes, r.misses);
    }
}

void WritingSurface::fade()
{
    if (m_fadeClock.elapsed() >= FadeMs) {
        m_refused.clear();
        m_fadeTimer.stop();
    }
    update();
}

void WritingSurface::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        begin(event->position(), 1);
    event->accept();
}

void WritingSurface::mouseMoveEvent(QMouseEvent *event)
{
    extend(event->position(), 1);
    event->accept();
}

void WritingSurface::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        extend(event->position(), 1);
        finish();
    }
    event->accept();
}

// A pen's events are taken here, so no mouse events are made from them.
void WritingSurface::tabletEvent(QTabletEvent *event)
{
    switch (event->type()) {
    case QEvent::TabletPress:
        begin(event->position(), event->pressure());
        break;
    case QEvent::TabletMove:
        extend(event->position(), event->pressure());
        break;
    case QEvent::TabletRelease:
        extend(event->position(), event->pressure());
        finish();
        break;
    default:
        break;
    }
    event->accept();
}

// The first finger writes; taking touch events keeps Qt from making mouse
// events of them.
bool WritingSurface::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto *touch = static_cast<QTouchEvent *>(event);
        if (!touch->points().isEmpty()) {
            const QEventPoint &point = touch->points().first();
            const qreal pressure = point.pressure() > 0 ? point.pressure() : 1;
            if (event->type() == QEvent::TouchBegin)
                begin(point.position(), pressure);
            else
                extend(point.position(), pressure);
            if (event->type() == QEvent::TouchEnd)
                finish();
        }
        event->accept();
        return true;
    }
    case QEvent::TouchCancel:
        m_writing = false;
        m_ink.clear();
        m_pressures.clear();
        update();
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

void WritingSurface::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT leaveRequested();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WritingSurface::paintEvent(QPaintEvent *event)
{
    const QRect dirty = event->rect();
    QPainter painter(this);
    painter.fillRect(rect(), m_back);
    const QRectF box = gridRect();
    CardRenderer::drawGrid(painter, box, m_gridStyle, m_gridColor, 1);
    if (!m_session || !m_session->isValid())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    // The accepted strokes as the glyph has them; in 描红 the rest pale.
    QColor pale = m_inkColor;
    pale.setAlphaF(0.18f);
    StrokePainter::draw(painter, m_strokes, box, m_session->acceptedCount(), 0, m_inkColor,
                        m_mode == Mode::Trace ? pale : QColor());
    // Only the segments in the part painted again.
    const auto line = [&](const QPolygonF &points, const QList<qreal> &pressures, const QColor &colour) {
        for (qsizetype i = 1; i < points.size(); ++i) {
            if (!segmentRect(points, i).intersects(dirty))
                continue;
            const qreal pressure = i < pressures.size() ? pressures[i] : 1;
            painter.setPen(QPen(colour, std::max<qreal>(1, InkWidth * box.width() * (0.4 + 0.6 * pressure)),
                                Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawLine(box.topLeft() + points[i - 1] * box.width(), box.topLeft() + points[i] * box.width());
        }
    };
    if (!m_refused.isEmpty()) {
        QColor flash = Refused;
        flash.setAlphaF(float(std::clamp(1.0 - double(m_fadeClock.elapsed()) / FadeMs, 0.0, 1.0)));
        line(m_refused, {}, flash);
    }
    line(m_ink, m_pressures, m_inkColor);
    if (const auto hint = m_session->hint()) {
        const QPointF start = box.topLeft() + hint->start * box.width();
        const QPointF ahead = start + hint->direction * box.width() * 0.12;
        painter.setPen(QPen(Refused, 2));
        painter.setBrush(Refused);
        painter.drawEllipse(start, box.width() * 0.02, box.width() * 0.02);
        painter.drawLine(start, ahead);
        const QPointF back = -hint->direction * box.width() * 0.03;
        const QPointF side(-hint->direction.y() * box.width() * 0.02, hint->direction.x() * box.width() * 0.02);
        painter.drawPolygon(QPolygonF{ahead, ahead + back + side, ahead + back - side});
    }
}

}  // namespace zilumo
