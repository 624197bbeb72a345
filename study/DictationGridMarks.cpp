#include "study/DictationGridMarks.h"

#include <QStringList>

namespace zilumo {

DictationGridMarks::DictationGridMarks(DictationRun &run) : m_run(run) { m_run.setKeepMarks(true); }

int DictationGridMarks::written(bool right, const QList<int> &missedStrokes)
{
    if (m_run.finished() || !m_cardOnGrid)
        return -1;
    m_run.reveal();
    return add(right, missedStrokes);
}

int DictationGridMarks::markedByParent(bool right)
{
    if (m_run.finished() || !m_run.revealed())
        return -1;
    return add(right, {});
}

int DictationGridMarks::add(bool right, const QList<int> &missedStrokes)
{
    m_run.mark(right);
    m_missed.append(missedStrokes);
    return rows() - 1;
}

bool DictationGridMarks::right(int row) const { return m_run.markAt(row).value_or(false); }

QString DictationGridMarks::text(int row) const
{
    const DictationItem &item = m_run.item(row);
    QString text = item.character + QStringLiteral(" ") + item.pinyin + QStringLiteral("：")
                   + (right(row) ? QStringLiteral("对") : QStringLiteral("错"));
    const QList<int> &missed = m_missed.at(row);
    if (!missed.isEmpty()) {
        QStringList numbers;
        for (const int k : missed)
            numbers << QString::number(k + 1);
        text += QStringLiteral("（第 %1 笔写错过）").arg(numbers.join(QStringLiteral("、")));
    }
    return text;
}

bool DictationGridMarks::change(int row, bool right)
{
    return row >= 0 && row < rows() && m_run.changeMark(row, right);
}

}  // namespace zilumo
