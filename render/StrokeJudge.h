#pragma once

#include "render/StrokeData.h"

#include <QList>
#include <QPolygonF>

namespace zilumo {

// Written strokes are point lists in the writing grid's unit square: x to the
// right, y down, (0, 0) the grid's top-left corner and (1, 1) its
// bottom-right. The stroke file's 1024-unit square maps onto it as x / 1024
// and (900 - y) / 1024.
namespace Ink {

// A median of the stroke file in grid units.
QPolygonF fromStrokeUnits(const QPolygonF &median);
// The length of a polyline.
double length(const QPolygonF &line);
// n points (n >= 2) spaced evenly along the polyline by arc length, from its
// first point to its last; a line of one point gives n copies of it, an empty
// line an empty list.
QPolygonF resample(const QPolygonF &line, int n);

}  // namespace Ink

// Decides whether a written stroke is the next stroke of a character.
//
// The writer's character is taken to be the character of the stroke file
// drawn smaller or larger, shifted and turned a little as a whole: a
// similarity (scale, turn, shift) is fitted by least squares to the strokes
// accepted so far and the new stroke together, every stroke resampled to
// Samples points by arc length and paired point for point with its median.
// The turn is limited to MaxTurnDegrees and the scale to MinScale..MaxScale,
// so a stroke drawn backwards cannot be explained by turning the character
// round. Undoing that similarity brings the new stroke into the file's frame,
// where it must follow its median:
//   - direction: the mean angle between the stroke's and the median's
//     directions along Segments equal parts of their lengths;
//   - shape and place: the mean distance between paired points;
//   - start and end: the distances of its first and last points from the
//     median's;
// each within a tolerance that grows with the median's length (a long stroke
// may stray further than a dot). The accepted strokes must stay where the
// fitted similarity puts their medians too, so a new stroke that is right in
// shape but wrong in place (which pulls the fit away) is refused. For the
// first stroke nothing else is on the grid: its place is judged by the
// similarity alone (the character's centre may lie MaxFirstShift from the
// grid's centre), its size by the scale limits.
class StrokeJudge {
public:
    static constexpr int Samples = 32;
    static constexpr int Segments = 8;
    static constexpr double MaxTurnDegrees = 20;
    static constexpr double MinScale = 0.45;
    static constexpr double MaxScale = 1.7;
    static constexpr double MaxFirstShift = 0.15;

    // Why a stroke was refused.
    enum class Fault { None, Complete, Empty, Direction, Shape, Ends, Place, Size };

    struct Verdict {
        bool accepted = false;
        Fault fault = Fault::None;
        int stroke = 0;             // the stroke judged against (0-based)
        // The measures, in grid units of the file's frame (the writer's
        // scale undone) and degrees.
        double direction = 0;       // mean angle between directions
        double distance = 0;        // mean distance of paired points
        double startDistance = 0;
        double endDistance = 0;
        double acceptedDistance = 0;  // mean distance of the accepted strokes' points
        double scale = 1;           // the writer's fitted scale
        double turn = 0;            // the writer's fitted turn, degrees
    };

    StrokeJudge() = default;
    explicit StrokeJudge(const CharacterStrokes &strokes);

    int strokeCount() const { return int(m_medians.size()); }
    bool isEmpty() const { return m_medians.isEmpty(); }
    // Stroke k's median in grid units, as in the file.
    const QPolygonF &median(int k) const { return m_medians.at(k); }

    // Judges `stroke` as stroke number accepted.size() (0-based) of the
    // character, after the strokes accepted so far (as they were written).
    Verdict judge(const QList<QPolygonF> &accepted, const QPolygonF &stroke) const;

    // Where the writer's stroke k should start and which way it should go
    // (a unit vector), given the strokes accepted so far: the median's
    // start and first direction mapped through the similarity fitted to
    // them (the file's frame when nothing is accepted yet).
    QPointF expectedStart(const QList<QPolygonF> &accepted, int k, QPointF *direction = nullptr) const;

private:
    QList<QPolygonF> m_medians;   // grid units
    QList<QPolygonF> m_samples;   // the medians resampled to Samples points
    QList<double> m_lengths;
    QPointF m_centre;             // the middle of the character's medians
};

}  // namespace zilumo
