#include "render/StrokeJudge.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zilumo {

namespace Ink {

QPolygonF fromStrokeUnits(const QPolygonF &median)
{
    QPolygonF grid;
    grid.reserve(median.size());
    for (const QPointF &p : median)
        grid << QPointF(p.x() / 1024.0, (900.0 - p.y()) / 1024.0);
    return grid;
}

double length(const QPolygonF &line)
{
    double total = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        total += QLineF(line[i - 1], line[i]).length();
    return total;
}

QPolygonF resample(const QPolygonF &line, int n)
{
    QPolygonF out;
    if (line.isEmpty() || n < 2)
        return out;
    out.reserve(n);
    const double total = length(line);
    if (total <= 0) {
        out.fill(line.first(), n);
        return out;
    }
    const double step = total / (n - 1);
    out << line.first();
    qsizetype i = 1;
    double before = 0;  // arc length up to line[i - 1]
    double segment = QLineF(line[0], line[1]).length();
    for (int k = 1; k < n - 1; ++k) {
        const double at = k * step;
        while (before + segment < at && i < line.size() - 1) {
            before += segment;
            ++i;
            segment = QLineF(line[i - 1], line[i]).length();
        }
        const double t = segment > 0 ? std::clamp((at - before) / segment, 0.0, 1.0) : 0.0;
        out << line[i - 1] + (line[i] - line[i - 1]) * t;
    }
    out << line.last();
    return out;
}

}  // namespace Ink

namespace {

constexpr double Pi = std::numbers::pi;
// Each accepted stroke weighs this much in the fit against the new one, so a
// misplaced new stroke cannot pull the writer's frame over to itself.
constexpr double AcceptedWeight = 8.0;

// Tolerances in grid units of the file's frame: a base and a share of the
// median's length.
constexpr double DistanceBase = 0.04;
constexpr double DistanceShare = 0.08;
constexpr double EndBase = 0.07;
constexpr double EndShare = 0.22;
constexpr double MaxDirectionDegrees = 42;
// A direction is measured over parts of the stroke at least this long, so the
// wobble of a short stroke does not turn it.
constexpr double MinPartLength = 0.05;

// w ≈ scale · R(turn) · m + shift, fitted to weighted pairs of point lists.
struct Similarity {
    double scale = 1;
    double turn = 0;  // radians
    QPointF shift;

    QPointF map(const QPointF &m) const
    {
        const double c = std::cos(turn), s = std::sin(turn);
        return QPointF(scale * (c * m.x() - s * m.y()), scale * (s * m.x() + c * m.y())) + shift;
    }
    QPointF unmap(const QPointF &w) const
    {
        const QPointF d = w - shift;
        const double c = std::cos(turn), s = std::sin(turn);
        return QPointF((c * d.x() + s * d.y()) / scale, (-s * d.x() + c * d.y()) / scale);
    }
};

struct Pair {
    const QPolygonF *model;
    QPolygonF written;
    double weight;
};

Similarity fit(const QList<Pair> &pairs)
{
    double weights = 0;
    QPointF mMean, wMean;
    for (const Pair &p : pairs) {
        for (qsizetype i = 0; i < p.written.size(); ++i) {
            mMean += p.model->at(i) * p.weight;
            wMean += p.written[i] * p.weight;
            weights += p.weight;
        }
    }
    Similarity result;
    if (weights <= 0)
        return result;
    mMean /= weights;
    wMean /= weights;
    double a = 0, b = 0, mm = 0;
    for (const Pair &p : pairs) {
        for (qsizetype i = 0; i < p.written.size(); ++i) {
            const QPointF m = p.model->at(i) - mMean;
            const QPointF w = p.written[i] - wMean;
            a += p.weight * (m.x() * w.x() + m.y() * w.y());
            b += p.weight * (m.x() * w.y() - m.y() * w.x());
            mm += p.weight * (m.x() * m.x() + m.y() * m.y());
        }
    }
    const double maxTurn = StrokeJudge::MaxTurnDegrees * Pi / 180;
    if (mm > 1e-9 * weights) {
        result.turn = std::clamp(std::atan2(b, a), -maxTurn, maxTurn);
        result.scale = std::clamp((a * std::cos(result.turn) + b * std::sin(result.turn)) / mm,
                                  StrokeJudge::MinScale, StrokeJudge::MaxScale);
    }
    result.shift = wMean - Similarity{result.scale, result.turn, QPointF()}.map(mMean);
    return result;
}

double meanDistance(const QPolygonF &a, const QPolygonF &b)
{
    double sum = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        sum += QLineF(a[i], b[i]).length();
    return a.isEmpty() ? 0 : sum / double(a.size());
}

// The mean angle (degrees) between the directions of parts of equal length
// of two lines resampled to the same number of points.
double meanTurn(const QPolygonF &model, const QPolygonF &written, double modelLength)
{
    const int last = int(model.size()) - 1;
    const int parts = std::clamp(int(modelLength / MinPartLength), 1, StrokeJudge::Segments);
    double sum = 0;
    double weights = 0;
    for (int j = 0; j < parts; ++j) {
        const int from = j * last / parts;
        const int to = (j + 1) * last / parts;
        const QPointF m = model[to] - model[from];
        const QPointF w = written[to] - written[from];
        const double mLength = std::hypot(m.x(), m.y());
        if (mLength <= 0)
            continue;
        double angle = 180;  // a written part without extent has no direction
        if (std::hypot(w.x(), w.y()) > 0) {
            angle = std::abs(std::atan2(m.x() * w.y() - m.y() * w.x(), m.x() * w.x() + m.y() * w.y())) * 180 / Pi;
        }
        sum += angle * mLength;
        weights += mLength;
    }
    return weights > 0 ? sum / weights : 0;
}

QPointF centroid(const QPolygonF &points)
{
    QPointF sum;
    for (const QPointF &p : points)
        sum += p;
    return points.isEmpty() ? sum : sum / double(points.size());
}

}  // namespace

StrokeJudge::StrokeJudge(const CharacterStrokes &strokes)
{
    for (const QPolygonF &median : strokes.medians) {
        const QPolygonF grid = Ink::fromStrokeUnits(median);
        m_medians << grid;
        m_samples << Ink::resample(grid, Samples);
        m_lengths << Ink::length(grid);
    }
    QPolygonF all;
    for (const QPolygonF &m : m_medians)
        all << m;
    m_centre = all.boundingRect().center();
}

StrokeJudge::Verdict StrokeJudge::judge(const QList<QPolygonF> &accepted, const QPolygonF &stroke) const
{
    Verdict verdict;
    const int k = int(accepted.size());
    verdict.stroke = k;
    if (k >= strokeCount()) {
        verdict.fault = Fault::Complete;
        return verdict;
    }
    if (stroke.size() < 2 || Ink::length(stroke) <= 0) {
        verdict.fault = Fault::Empty;
        return verdict;
    }

    QList<Pair> pairs;
    pairs.reserve(k + 1);
    for (int i = 0; i < k; ++i)
        pairs.append({&m_samples[i], Ink::resample(accepted[i], Samples), AcceptedWeight});
    pairs.append({&m_samples[k], Ink::resample(stroke, Samples), 1.0});
    const Similarity writer = fit(pairs);
    verdict.scale = writer.scale;
    verdict.turn = writer.turn * 180 / Pi;

    QPolygonF back;
    back.reserve(Samples);
    for (const QPointF &w : pairs.last().written)
        back << writer.unmap(w);
    const QPolygonF &model = m_samples[k];
    const double length = m_lengths[k];
    verdict.direction = meanTurn(model, back, length);
    verdict.distance = meanDistance(model, back);
    verdict.startDistance = QLineF(model.first(), back.first()).length();
    verdict.endDistance = QLineF(model.last(), back.last()).length();
    double acceptedSum = 0;
    for (int i = 0; i < k; ++i) {
        QPolygonF mapped;
        for (const QPointF &w : pairs[i].written)
            mapped << writer.unmap(w);
        acceptedSum += meanDistance(m_samples[i], mapped);
    }
    verdict.acceptedDistance = k > 0 ? acceptedSum / k : 0;

    const double distanceLimit = DistanceBase + DistanceShare * length;
    const double endLimit = EndBase + EndShare * length;
    // The same shape moved: its points all off by about the same amount.
    const QPointF offset = centroid(back) - centroid(model);
    QPolygonF moved = back;
    moved.translate(-offset);
    const bool shapeFits = meanDistance(model, moved) <= distanceLimit;

    if (verdict.direction > MaxDirectionDegrees)
        verdict.fault = Fault::Direction;
    else if (writer.scale <= MinScale || writer.scale >= MaxScale)
        verdict.fault = Fault::Size;
    else if (verdict.distance > distanceLimit || verdict.acceptedDistance > distanceLimit + DistanceBase)
        verdict.fault = shapeFits ? Fault::Place : Fault::Shape;
    else if (verdict.startDistance > endLimit || verdict.endDistance > endLimit)
        verdict.fault = Fault::Ends;
    else if (k == 0) {
        // Nothing else on the grid yet: the character this stroke implies
        // must lie near the grid's middle.
        const QPointF moved = writer.map(m_centre) - m_centre;
        if (std::abs(moved.x()) > MaxFirstShift || std::abs(moved.y()) > MaxFirstShift)
            verdict.fault = Fault::Place;
    }
    verdict.accepted = verdict.fault == Fault::None;
    return verdict;
}

QPointF StrokeJudge::expectedStart(const QList<QPolygonF> &accepted, int k, QPointF *direction) const
{
    QList<Pair> pairs;
    for (int i = 0; i < std::min(int(accepted.size()), strokeCount()); ++i)
        pairs.append({&m_samples[i], Ink::resample(accepted[i], Samples), 1.0});
    const Similarity writer = fit(pairs);
    const QPolygonF &model = m_samples.at(k);
    const QPointF start = writer.map(model.first());
    if (direction) {
        const QPointF ahead = writer.map(model[Samples / Segments]) - start;
        const double norm = std::hypot(ahead.x(), ahead.y());
        *direction = norm > 0 ? ahead / norm : QPointF();
    }
    return start;
}

}  // namespace zilumo
