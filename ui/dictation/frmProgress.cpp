/*
 * Shows learning progress per term and lesson. frmProgress asks learningProgress for rows built
 * from the library database and the learning states, hands them to ProgressChart, and copies the
 * same rows into a table. It then scrolls both the chart and the table to the term of the current
 * selection. showFigures reads chart->rows(), so setRows must run first. The chart's accessible
 * description carries one rowText line per row.
 */
#include "ui/dictation/frmProgress.h"

#include "app/MdlVar.h"
#include "study/StudySession.h"
#include "ui/app/Windows.h"

#include <QLabel>
#include <QPainter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zilumo {

namespace {
// These sizes fix the chart's geometry. For example, sizeHint is 150 + 320 + 120 = 590 wide, and
// with 10 rows 10 * 26 + 8 = 268 high.
constexpr int RowHeight = 26;
constexpr int TitleWidth = 150;
constexpr int BarWidth = 320;
const QColor Mastered(0x3c, 0xa0, 0x3c);
const QColor Learning(0xf0, 0x9a, 0x20);
const QColor NotSeen(0xc8, 0xc8, 0xc8);
}  // namespace

ProgressChart::ProgressChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chtProgress"));
    setAccessibleName(QStringLiteral("学习进度"));
}

// The minimum size is set to sizeHint, so inside the resizable scroll area the chart never shrinks
// below its rows and scroll bars appear instead.
void ProgressChart::setRows(QList<ProgressRow> rows)
{
    m_rows = std::move(rows);
    QStringList lines;
    for (const ProgressRow &row : m_rows)
        lines << rowText(row);
    setAccessibleDescription(lines.join(u'\n'));
    setMinimumSize(sizeHint());
    updateGeometry();
    update();
}

// This matches paintEvent, which starts at y = 4 and steps by RowHeight; for example, row 3 is
// drawn at 82.
int ProgressChart::rowTop(int row) { return 4 + row * RowHeight; }

QSize ProgressChart::sizeHint() const { return {TitleWidth + BarWidth + 120, int(m_rows.size()) * RowHeight + 8}; }

QString ProgressChart::rowText(const ProgressRow &row)
{
    return QStringLiteral("%1：掌握 %2，在学 %3，未学 %4").arg(row.title()).arg(row.mastered).arg(row.learning).arg(row.notSeen);
}

// Term rows are bold and indented 4 pixels; lesson rows are indented 20. Each bar is drawn left to
// right as mastered, learning, then not seen.
void ProgressChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    int y = 4;
    for (const ProgressRow &row : m_rows) {
        QFont font = painter.font();
        font.setBold(row.isTerm());
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::Text));
        const int indent = row.isTerm() ? 4 : 20;
        painter.drawText(QRect(indent, y, TitleWidth - indent, RowHeight - 4), Qt::AlignVCenter | Qt::AlignLeft, row.title());
        const int total = row.total();
        int x = TitleWidth;
        const QRect bar(TitleWidth, y + 4, BarWidth, RowHeight - 10);
        for (const auto &[count, colour] : {std::pair{row.mastered, Mastered}, std::pair{row.learning, Learning},
                                            std::pair{row.notSeen, NotSeen}}) {
            // qint64 keeps BarWidth * count from overflowing int. Widths are truncated: with 1, 1
            // and 1 each part is 320 / 3 = 106, so the parts end at x = 468.
            const int width = total == 0 ? 0 : int(qint64(BarWidth) * count / total);
            painter.fillRect(QRect(x, bar.top(), width, bar.height()), colour);
            x += width;
        }
        // Continuing that example, bar.right() is 469, so the 2 pixels from 468 are filled with
        // NotSeen. A row with a total of zero gets only the outline and 0/0.
        if (x < bar.right() + 1 && total > 0)  // what the rounding left over
            painter.fillRect(QRect(x, bar.top(), bar.right() + 1 - x, bar.height()), NotSeen);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(bar.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(TitleWidth + BarWidth + 8, y, 110, RowHeight - 4), Qt::AlignVCenter | Qt::AlignLeft,
                         QStringLiteral("%1/%2").arg(row.mastered).arg(total));
        y += RowHeight;
    }
}

// The chart is created without a parent; setWidget hands it to the scroll area. m_scroll is kept
// so showCurrentTerm can scroll it.
frmProgress::frmProgress(StudySession &session, QWidget *parent) : QWidget(parent, Qt::Window), m_session(session)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("学习进度"));
    Windows::announceAsWindow(this);
    lblLegend = new QLabel(QStringLiteral("<span style='color:#3ca03c'>■</span> 掌握　"
                                          "<span style='color:#f09a20'>■</span> 在学　"
                                          "<span style='color:#c8c8c8'>■</span> 未学（听写中还没出现）"),
                           this);
    lblLegend->setObjectName(QStringLiteral("lblLegend"));
    chart = new ProgressChart;
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(chart);
    scroll->setWidgetResizable(true);
    // The figures, one cell each, for reading item by item.
    tblFigures = new QTableWidget(0, 4, this);
    tblFigures->setObjectName(QStringLiteral("tblProgress"));
    tblFigures->setAccessibleName(QStringLiteral("学习进度表"));
    tblFigures->setHorizontalHeaderLabels(
        {QStringLiteral("学期和课文"), QStringLiteral("掌握"), QStringLiteral("在学"), QStringLiteral("未学")});
    tblFigures->verticalHeader()->hide();
    tblFigures->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblFigures->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblFigures->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_scroll = scroll;
    cmdClose = new QPushButton(QStringLiteral("关闭"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setToolTip(QStringLiteral("关闭学习进度（Esc 键）"));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblLegend);
    layout->addWidget(scroll, 1);
    layout->addWidget(tblFigures, 1);
    layout->addLayout(buttons);
    // The window is 60 pixels wider than the chart's hint (650) and starts 480 high.
    resize(chart->sizeHint().width() + 60, 480);
    refresh();
}

// Without a library both the chart and the table are emptied and the current term is not sought.
void frmProgress::refresh()
{
    if (!m_session.hasLibrary()) {
        chart->setRows({});
        showFigures();
        return;
    }
    chart->setRows(learningProgress(*m_session.state().LibraryDb, m_session.learning().states()));
    showFigures();
    showCurrentTerm();
}

// Table row i and chart row i describe the same row, so both are scrolled to the first term row
// with the selection's grade and term. With no match, nothing moves.
void frmProgress::showCurrentTerm()
{
    const LessonPlace &place = m_session.choice().place;
    const QList<ProgressRow> &rows = chart->rows();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].isTerm() && rows[i].grade == place.grade && rows[i].term == place.term) {
            tblFigures->setCurrentCell(i, 0);
            tblFigures->scrollToItem(tblFigures->item(i, 0), QAbstractItemView::PositionAtTop);
            m_scroll->verticalScrollBar()->setValue(chart->rowTop(i));
            return;
        }
    }
}

// setRowCount trims or grows the table to the chart's rows, and setItem replaces any earlier cell
// items.
void frmProgress::showFigures()
{
    const QList<ProgressRow> &rows = chart->rows();
    tblFigures->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const ProgressRow &row = rows[i];
        const QStringList cells{row.title(), QString::number(row.mastered), QString::number(row.learning),
                                QString::number(row.notSeen)};
        for (int column = 0; column < cells.size(); ++column)
            tblFigures->setItem(i, column, new QTableWidgetItem(cells[column]));
    }
}

}  // namespace zilumo
