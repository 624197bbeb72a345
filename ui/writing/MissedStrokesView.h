#pragma once

#include "render/CardRenderer.h"
#include "render/StrokeData.h"

#include <QColor>
#include <QList>
#include <QPolygonF>
#include <QString>
#include <QWidget>

namespace zilumo {

class WritingSession;

// A written character looked over: two grids side by side. On the left the
// character as it should be written, its strokes in ink and the strokes that
// went wrong in a warning colour; on the right what the child wrote in their
// place (the last refused try at each, in red, with a dot where it began),
// over the character drawn pale. A character written without a miss shows
// its strokes in ink alone.
class MissedStrokesView : public QWidget {
    Q_OBJECT

public:
    static const QColor Warning;
    static const QColor Refused;

    explicit MissedStrokesView(QWidget *parent = nullptr);

    // Shows the character as the session wrote it; an empty view for a
    // character without stroke data.
    void showWritten(const WritingSession &session);
    void clear();
    void setColors(const QColor &back, const QColor &ink, const QColor &grid);

    const QString &character() const { return m_character; }
    const QList<int> &missed() const { return m_missed; }
    // The two grids' squares in the widget.
    QRectF glyphRect() const;
    QRectF writtenRect() const;

    QSize sizeHint() const override { return {240, 130}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_character;
    CharacterStrokes m_strokes;
    QList<int> m_missed;
    QList<QPolygonF> m_refused;  // in the grid's unit square, one per missed stroke
    QColor m_back = Qt::white;
    QColor m_ink = Qt::black;
    QColor m_grid = QColor(0xe0, 0x90, 0x90);
};

}  // namespace zilumo
