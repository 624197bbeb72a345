#include "render/WritingSession.h"

#include <algorithm>

namespace zilumo {

WritingSession::WritingSession(const QString &character, const StrokeData &data)
    : m_character(character), m_judge(data.strokes(character))
{
    m_misses.fill(0, m_judge.strokeCount());
    m_refused.resize(m_judge.strokeCount());
}

StrokeJudge::Verdict WritingSession::write(const QPolygonF &stroke)
{
    const StrokeJudge::Verdict verdict = m_judge.judge(m_accepted, stroke);
    if (verdict.accepted)
        m_accepted << stroke;
    else if (verdict.fault != StrokeJudge::Fault::Complete) {
        ++m_misses[verdict.stroke];
        m_refused[verdict.stroke] = stroke;
    }
    return verdict;
}

WritingSession::Result WritingSession::result() const
{
    Result r;
    r.strokes = acceptedCount();
    for (const int m : m_misses)
        r.misses += m;
    return r;
}

std::optional<WritingSession::Hint> WritingSession::hint() const
{
    const int k = acceptedCount();
    if (isComplete() || !isValid() || m_misses[k] < MissesForHint)
        return std::nullopt;
    Hint h;
    h.stroke = k;
    h.start = m_judge.expectedStart(m_accepted, k, &h.direction);
    return h;
}

QList<int> WritingSession::missedStrokes() const
{
    QList<int> missed;
    for (int k = 0; k < m_misses.size(); ++k)
        if (m_misses[k] > 0)
            missed << k;
    return missed;
}

bool WritingSession::neededHint() const
{
    return std::any_of(m_misses.begin(), m_misses.end(), [](int m) { return m >= MissesForHint; });
}

}  // namespace zilumo
