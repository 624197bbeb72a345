#pragma once

#include "study/DictationRun.h"

#include <QList>
#include <QString>

namespace zilumo {

// The marks of a dictation the child writes on the grid, with no window: the
// program marks each character it has stroke data for from the stroke
// judge's verdict, the parent marks the others (显示, then 对 or 错), and a
// parent may change any mark until the run stores its marks. One row per
// character marked, in the order asked (row i is the run's item i), with the
// strokes that went wrong.
class DictationGridMarks {
public:
    // The run keeps its marks until DictationRun::storeMarks().
    explicit DictationGridMarks(DictationRun &run);

    // Whether the card asked now can be written on the grid (set for each
    // card asked).
    void setCardOnGrid(bool onGrid) { m_cardOnGrid = onGrid; }
    bool cardOnGrid() const { return m_cardOnGrid; }

    // The child finished the card asked on the grid: it is shown and marked
    // with the judge's verdict, with the strokes that went wrong (0-based).
    // Returns its row, or -1 when no card on the grid is asked.
    int written(bool right, const QList<int> &missedStrokes);
    // The parent marked the card asked, after 显示. Returns its row, or -1
    // when no card is asked or it is not shown.
    int markedByParent(bool right);

    int rows() const { return int(m_missed.size()); }
    // A row's text: "小 xiǎo：错（第 1、2 笔写错过）".
    QString text(int row) const;
    bool right(int row) const;
    // Changes a row's mark (the parent's tick); false for a row whose mark is
    // stored or that does not exist.
    bool change(int row, bool right);

private:
    int add(bool right, const QList<int> &missedStrokes);

    DictationRun &m_run;
    bool m_cardOnGrid = false;
    QList<QList<int>> m_missed;  // per row
};

}  // namespace zilumo
