// Ink within one frame: the cost from a pointer move delivered to the
// writing surface to the ink painted (the posted update processed, so the
// surface's dirty region is painted into the window's backing store), on a
// surface of the card's grid size in 描红 with a long stroke under way
// (Arg: the points already in the stroke). A frame at 60 Hz is 16.7 ms.

#include "render/CardRenderer.h"
#include "render/Twips.h"
#include "ui/writing/WritingSurface.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtMath>

#include <benchmark/benchmark.h>

using namespace zilumo;

namespace {

// Counts the paints the surface gets.
class PaintCounter : public QObject {
public:
    int paints = 0;
    QRect lastRect;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            lastRect = static_cast<QPaintEvent *>(event)->rect();
        }
        return false;
    }
};

void send(QWidget &w, QEvent::Type type, const QPointF &at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, w.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

// A point of a long scribble around the grid, i, at one pixel or two a move.
QPointF scribble(const QRectF &box, int i)
{
    const double t = i * 0.01;
    return box.center() + QPointF(std::cos(t) * 0.35 + 0.05 * std::sin(7 * t), std::sin(1.3 * t) * 0.35) * box.width();
}

void BM_InkMoveToPaint(benchmark::State &state)
{
    const int face = Twips::toPixels(CardRenderer::FaceTwips);
    WritingSurface surface;
    surface.setGeometry(0, 0, face + 1, face + 1);
    surface.setColors(Qt::white, Qt::black, QColor(0xe0, 0x90, 0x90));
    surface.setMode(WritingSurface::Mode::Trace);
    surface.setCharacter(QStringLiteral("赢"));
    surface.show();
    QApplication::processEvents();
    PaintCounter counter;
    surface.installEventFilter(&counter);

    const QRectF box = surface.gridRect();
    const int before = int(state.range(0));
    send(surface, QEvent::MouseButtonPress, scribble(box, 0), Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i < before; ++i)
        send(surface, QEvent::MouseMove, scribble(box, i), Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();

    int i = before;
    qint64 area = 0;
    const int paintsBefore = counter.paints;
    for (auto _ : state) {
        send(surface, QEvent::MouseMove, scribble(box, i++), Qt::NoButton, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        area += qint64(counter.lastRect.width()) * counter.lastRect.height();
    }
    const int paints = counter.paints - paintsBefore;
    if (paints < state.iterations())
        state.SkipWithError("a move was not painted before the next");
    state.counters["points"] = double(surface.ink().size());
    state.counters["painted_px"] = paints ? double(area) / paints : 0;
    send(surface, QEvent::MouseButtonRelease, scribble(box, i), Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_InkMoveToPaint)->Arg(10)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
