#include "render/SloppyWriting.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zilumo {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int Dense = 128;
constexpr double AverageGap = 0.015;
constexpr int MinPoints = 5;

QPointF unit(const QPointF &v)
{
    const double n = std::hypot(v.x(), v.y());
    return n > 0 ? v / n : QPointF(1, 0);
}

// The part of a dense line between arc lengths from and to (to may pass its
// end and from its start: the line goes on straight).
QPolygonF cut(const QPolygonF &dense, double from, double to)
{
    const double total = Ink::length(dense);
    const int tenth = std::max(1, int(dense.size()) / 10);
    const QPointF startDirection = unit(dense[tenth] - dense[0]);
    const QPointF endDirection = unit(dense.last() - dense[dense.size() - 1 - tenth]);
    QPolygonF out;
    if (from < 0)
        out << dense.first() + startDirection * from;
    double at = 0;
    for (qsizetype i = 0; i < dense.size(); ++i) {
        if (i > 0)
            at += QLineF(dense[i - 1], dense[i]).length();
        if (at >= from && at <= to)
            out << dense[i];
    }
    if (to > total)
        out << dense.last() + endDirection * (to - total);
    if (out.size() < 2)
        out = QPolygonF{dense.first(), dense.last()};
    return out;
}

}  // namespace

QPointF WriterStyle::map(const QPointF &p) const
{
    const QPointF centre(0.5, 0.5);
    const double a = turn * Pi / 180;
    const QPointF d = p - centre;
    return centre + scale * QPointF(std::cos(a) * d.x() - std::sin(a) * d.y(), std::sin(a) * d.x() + std::cos(a) * d.y()) +
           shift;
}

double SloppyWriter::uniform(double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(m_random);
}

int SloppyWriter::pick(int count)
{
    return std::uniform_int_distribution<int>(0, count - 1)(m_random);
}

WriterStyle SloppyWriter::style()
{
    WriterStyle s;
    s.scale = uniform(0.6, 1.3);
    s.turn = uniform(-10, 10);
    s.shift = QPointF(uniform(-0.1, 0.1), uniform(-0.1, 0.1));
    return s;
}

QPolygonF SloppyWriter::write(const QPolygonF &median, const WriterStyle &style)
{
    const QPolygonF dense = Ink::resample(median, Dense);
    const double total = Ink::length(dense);
    const QPolygonF line = Ink::resample(cut(dense, -total * uniform(-EndShare, EndShare),
                                             total * (1 + uniform(-EndShare, EndShare))),
                                         Dense);
    // Sideways wobble: two waves along the line.
    QPolygonF wobbly = line;
    double amplitude[2], periods[2], phase[2];
    for (int w = 0; w < 2; ++w) {
        amplitude[w] = uniform(0, WobbleAmplitude);
        periods[w] = uniform(0.5, 2);
        phase[w] = uniform(0, 2 * Pi);
    }
    for (int i = 0; i < Dense; ++i) {
        const QPointF along = unit(line[std::min(i + 1, Dense - 1)] - line[std::max(i - 1, 0)]);
        const QPointF normal(-along.y(), along.x());
        const double t = double(i) / (Dense - 1);
        double offset = 0;
        for (int w = 0; w < 2; ++w)
            offset += amplitude[w] * std::sin(2 * Pi * periods[w] * t + phase[w]);
        wobbly[i] += normal * offset;
    }
    // An uneven pace: points at irregular gaps along the line.
    const double length = Ink::length(wobbly);
    const double gap = std::min(AverageGap, length / MinPoints);
    QList<double> stops{0};
    while (stops.last() + gap * 0.3 < length)
        stops << stops.last() + gap * uniform(0.3, 1.7);
    stops.last() = length;
    if (stops.size() < MinPoints) {
        stops.clear();
        for (int i = 0; i < MinPoints; ++i)
            stops << length * i / (MinPoints - 1);
    }
    std::normal_distribution<double> jitter(0, Jitter);
    QPolygonF out;
    qsizetype i = 1;
    double before = 0;
    for (const double at : stops) {
        while (i < wobbly.size() - 1 && before + QLineF(wobbly[i - 1], wobbly[i]).length() < at) {
            before += QLineF(wobbly[i - 1], wobbly[i]).length();
            ++i;
        }
        const double segment = QLineF(wobbly[i - 1], wobbly[i]).length();
        const double t = segment > 0 ? std::clamp((at - before) / segment, 0.0, 1.0) : 0.0;
        const QPointF p = wobbly[i - 1] + (wobbly[i] - wobbly[i - 1]) * t;
        out << style.map(p + QPointF(jitter(m_random), jitter(m_random)));
    }
    return out;
}

QPolygonF SloppyWriter::backwards(const QPolygonF &stroke)
{
    QPolygonF out(stroke);
    std::reverse(out.begin(), out.end());
    return out;
}

QPolygonF SloppyWriter::moved(const QPolygonF &stroke, const WriterStyle &style)
{
    const double distance = uniform(MinMove, MaxMove) * style.scale;
    const double angle = uniform(0, 2 * Pi);
    return stroke.translated(distance * std::cos(angle), distance * std::sin(angle));
}

JudgeFigures measureJudge(const StrokeData &data, const QList<char32_t> &characters, quint32 seed)
{
    JudgeFigures figures;
    SloppyWriter writer(seed);
    for (const char32_t c : characters) {
        const StrokeJudge judge(data.strokes(c));
        if (judge.isEmpty())
            continue;
        ++figures.characters;
        const WriterStyle style = writer.style();
        QList<QPolygonF> written;
        for (int k = 0; k < judge.strokeCount(); ++k)
            written << writer.write(judge.median(k), style);
        for (int k = 0; k < judge.strokeCount(); ++k) {
            const QList<QPolygonF> accepted = written.mid(0, k);
            const bool first = k == 0;
            const bool right = judge.judge(accepted, written[k]).accepted;
            const bool backwards = !judge.judge(accepted, SloppyWriter::backwards(written[k])).accepted;
            const bool moved = !judge.judge(accepted, writer.moved(written[k], style)).accepted;
            figures.right.add(right);
            figures.backwards.add(backwards);
            figures.moved.add(moved);
            if (first) {
                figures.firstRight.add(right);
                figures.firstBackwards.add(backwards);
                figures.firstMoved.add(moved);
            }
            if (judge.strokeCount() > 1) {
                int j = writer.pick(judge.strokeCount() - 1);
                if (j >= k)
                    ++j;
                const bool other = !judge.judge(accepted, written[j]).accepted;
                figures.other.add(other);
                if (first)
                    figures.firstOther.add(other);
            }
        }
    }
    return figures;
}

}  // namespace zilumo
