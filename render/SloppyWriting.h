#pragma once

#include "render/StrokeJudge.h"

#include <QPointF>
#include <QPolygonF>

#include <random>

namespace zilumo {

// How one child writes one character: the stroke file's character drawn
// smaller or larger about the grid's centre, turned about it and shifted.
struct WriterStyle {
    double scale = 1;   // 0.6 .. 1.3
    double turn = 0;    // degrees, -10 .. 10
    QPointF shift;      // grid units, -0.1 .. 0.1 in x and in y
    QPointF map(const QPointF &p) const;
};

// Strokes as a child writes them, from the stroke file's medians (grid
// units), for measuring the stroke judge; the same seed gives the same
// strokes. A right stroke is the median
//   - with each end EndShare short or long at most (uniform, each end on its
//     own: a short end is cut off along the line, a long one goes on in the
//     direction of the stroke's first or last tenth);
//   - wobbling sideways by two waves of 0.5 to 2 periods a stroke, each of
//     amplitude up to WobbleAmplitude, and every point jittered by a normal
//     noise of deviation Jitter (grid units at the file's size);
//   - sampled at an uneven pace: the points lie along the line at gaps of
//     0.3 to 1.7 times an average of 0.015 (at least five points a stroke);
//   - written in the character's style (scale, turn, shift).
// Wrong strokes: the right one backwards; another stroke of the character,
// written the same way, in place of the expected one; the right one moved by
// MinMove to MaxMove of the writer's character size in any direction.
class SloppyWriter {
public:
    static constexpr double EndShare = 0.08;
    static constexpr double WobbleAmplitude = 0.008;
    static constexpr double Jitter = 0.002;
    static constexpr double MinMove = 0.2;
    static constexpr double MaxMove = 0.35;

    explicit SloppyWriter(quint32 seed) : m_random(seed) {}

    WriterStyle style();
    QPolygonF write(const QPolygonF &median, const WriterStyle &style);
    static QPolygonF backwards(const QPolygonF &stroke);
    QPolygonF moved(const QPolygonF &stroke, const WriterStyle &style);
    // A number in [low, high).
    double uniform(double low, double high);
    int pick(int count);

private:
    std::mt19937 m_random;
};

// The judge's rates over many characters: each character written in its own
// style, and at each stroke, after the right strokes before it, the right
// stroke, the stroke backwards, another stroke of the character and the
// right stroke moved. The first stroke, whose place nothing on the grid
// shows, is counted apart as well.
struct JudgeFigures {
    struct Count {
        int tried = 0;
        int passed = 0;  // accepted for right strokes, refused for wrong ones
        double rate() const { return tried ? double(passed) / tried : 0; }
        void add(bool pass)
        {
            ++tried;
            passed += pass ? 1 : 0;
        }
    };
    int characters = 0;
    Count right, backwards, other, moved;
    Count firstRight, firstBackwards, firstOther, firstMoved;
};

JudgeFigures measureJudge(const StrokeData &data, const QList<char32_t> &characters, quint32 seed);

}  // namespace zilumo
