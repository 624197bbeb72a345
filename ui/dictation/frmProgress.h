#pragma once

#include "study/LearningProgress.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;

namespace zilumo {

class StudySession;

// The bars of the progress window: one a row, the term's rows bold, each bar
// split into mastered (green), learning (orange) and not seen (grey).
class ProgressChart : public QWidget {
    Q_OBJECT
public:
    explicit ProgressChart(QWidget *parent = nullptr);
    void setRows(QList<ProgressRow> rows);
    const QList<ProgressRow> &rows() const { return m_rows; }
    QSize sizeHint() const override;
    // The row's line as read out: "一年级上学期：掌握 1，在学 1，未学 2".
    static QString rowText(const ProgressRow &row);
    // Where a row is drawn, from the chart's top.
    static int rowTop(int row);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<ProgressRow> m_rows;
};

// The progress window "学习进度": per term and lesson, how many characters
// are mastered, being learnt and not yet seen: the bars, and the figures in a
// table that a screen reader reads cell by cell. It opens at the term of the
// study window's selection; 关闭 or Esc closes it.
class frmProgress : public QWidget {
    Q_OBJECT
public:
    explicit frmProgress(StudySession &session, QWidget *parent = nullptr);
    // Reads the library and the learning record again.
    void refresh();

private:
    void showFigures();
    // The rows of the selection's term in view and current.
    void showCurrentTerm();

    StudySession &m_session;
    ProgressChart *chart = nullptr;
    QLabel *lblLegend = nullptr;
    QTableWidget *tblFigures = nullptr;  // the chart's figures as a table
    QScrollArea *m_scroll = nullptr;
    QPushButton *cmdClose = nullptr;
};

}  // namespace zilumo
