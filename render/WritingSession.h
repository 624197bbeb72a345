#pragma once

#include "render/StrokeJudge.h"
#include "study/LearningRecord.h"

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QString>

#include <optional>

namespace zilumo {

// One character written on the grid, stroke by stroke, without widgets: the
// strokes accepted so far, the misses on each stroke, a hint once the same
// stroke is missed MissesForHint times (where it starts and which way it
// goes), and the result. Strokes are in the grid's unit square (y down).
class WritingSession {
public:
    static constexpr int MissesForHint = 3;

    struct Hint {
        int stroke = 0;       // 0-based
        QPointF start;        // in the grid's unit square
        QPointF direction;    // a unit vector
    };
    struct Result {
        int strokes = 0;      // strokes accepted
        int misses = 0;
    };

    explicit WritingSession(const QString &character, const StrokeData &data = StrokeData::shipped());

    const QString &character() const { return m_character; }
    // False for a character without stroke data: nothing can be written.
    bool isValid() const { return !m_judge.isEmpty(); }
    int strokeCount() const { return m_judge.strokeCount(); }
    const StrokeJudge &judge() const { return m_judge; }

    // Judges a written stroke against the next one; an accepted stroke is
    // kept, a refused one counts as a miss on the stroke expected. After the
    // last stroke nothing is judged or counted (the verdict says Complete).
    StrokeJudge::Verdict write(const QPolygonF &stroke);

    const QList<QPolygonF> &accepted() const { return m_accepted; }
    int acceptedCount() const { return int(m_accepted.size()); }
    bool isComplete() const { return isValid() && acceptedCount() == strokeCount(); }
    // The misses on stroke k (0-based), and in all.
    int missesAt(int k) const { return k >= 0 && k < m_misses.size() ? m_misses[k] : 0; }
    Result result() const;
    // The hint for the expected stroke, once it has been missed
    // MissesForHint times.
    std::optional<Hint> hint() const;
    // A stroke that needed a hint makes the character written wrong.
    bool neededHint() const;
    // The strokes (0-based) missed at least once before they were written.
    QList<int> missedStrokes() const;
    // The child's last refused try at stroke k (empty when k was never
    // missed), in the grid's unit square: what the child wrote in its place.
    QPolygonF lastRefusal(int k) const { return m_refused.value(k); }
    // A dictation's verdict: right when every stroke was accepted and at most
    // one stroke needed a second try (one miss in all).
    bool rightInDictation() const { return isComplete() && result().misses <= 1; }
    // The learning record's mark for a complete character.
    LearningMark mark() const { return neededHint() ? LearningMark::WrittenWrong : LearningMark::WrittenRight; }

private:
    QString m_character;
    StrokeJudge m_judge;
    QList<QPolygonF> m_accepted;
    QList<int> m_misses;
    QList<QPolygonF> m_refused;  // the last refused try at each stroke
};

}  // namespace zilumo
