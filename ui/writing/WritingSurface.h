#pragma once

#include "render/CardRenderer.h"
#include "render/WritingSession.h"

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace zilumo {

// The square writing grid a child writes a character on. Ink follows the
// pointer (a pen through tablet events, with its pressure; the mouse; a
// finger); each stroke is judged when the pointer lifts (WritingSession). An
// accepted stroke is drawn again as the glyph's own stroke in the card's ink,
// a refused one flashes and fades out. In 描红 (Trace) the character's
// strokes stand pale on the grid to be written over, in 默写 (Memory) the grid
// is empty. After three misses on a stroke its start and direction are
// shown. Esc asks to leave.
class WritingSurface : public QWidget {
    Q_OBJECT

public:
    enum class Mode { Trace, Memory };
    static constexpr int FadeMs = 600;

    explicit WritingSurface(QWidget *parent = nullptr);
    ~WritingSurface() override;

    // Starts writing a character; false (and an empty grid) without stroke data.
    bool setCharacter(const QString &character);
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    void setColors(const QColor &back, const QColor &ink, const QColor &grid);
    void setGridStyle(CardRenderer::GridStyle style);

    const WritingSession *session() const { return m_session.get(); }
    // The grid's square in the widget.
    QRectF gridRect() const;
    // The stroke being written, in the grid's unit square, and the pressure
    // of its last point (1 for mouse and touch without pressure).
    const QPolygonF &ink() const { return m_ink; }
    qreal lastPressure() const { return m_pressures.isEmpty() ? 0 : m_pressures.last(); }
    // A refused stroke still fading out.
    bool isFlashing() const { return !m_refused.isEmpty(); }

    QSize sizeHint() const override { return {320, 320}; }

Q_SIGNALS:
    // A stroke was judged: accepted or not, and the stroke (0-based) it was
    // judged against.
    void strokeJudged(bool accepted, int stroke);
    // The last stroke is written.
    void completed(int strokes, int misses);
    void leaveRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void tabletEvent(QTabletEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPointF toGrid(const QPointF &widgetPoint) const;
    // The widget's pixels that segment i of a line in grid units (from point
    // i - 1 to i) may touch.
    QRect segmentRect(const QPolygonF &points, qsizetype i) const;
    void begin(const QPointF &at, qreal pressure);
    void extend(const QPointF &at, qreal pressure);
    void finish();
    void fade();

    std::unique_ptr<WritingSession> m_session;
    CharacterStrokes m_strokes;  // the character's outlines, drawn as written
    Mode m_mode = Mode::Trace;
    QColor m_back = Qt::white;
    QColor m_inkColor = Qt::black;
    QColor m_gridColor = Qt::red;
    CardRenderer::GridStyle m_gridStyle = CardRenderer::GridStyle::Mi;
    bool m_writing = false;
    QPolygonF m_ink;
    QList<qreal> m_pressures;
    QPolygonF m_refused;
    QElapsedTimer m_fadeClock;
    QTimer m_fadeTimer;
};

}  // namespace zilumo
