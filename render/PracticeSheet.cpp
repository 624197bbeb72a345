#include "render/PracticeSheet.h"

#include "app/MdlVar.h"
#include "render/Colors.h"
#include "render/StrokeData.h"
#include "render/StrokePainter.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace zilumo {

namespace {
// The copies to trace: the ink colour much lightened, still visible on paper.
QColor traceColor(const QColor &ink)
{
    const QColor grey(0xb8, 0xb8, 0xb8);
    return QColor((ink.red() + 3 * grey.red()) / 4, (ink.green() + 3 * grey.green()) / 4,
                  (ink.blue() + 3 * grey.blue()) / 4);
}

QRectF scaled(const QRectF &mm, qreal k)
{
    return QRectF(mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k);
}
}  // namespace

PracticeSheet::PracticeSheet(QList<SheetEntry> entries, QString title, const SheetOptions &options, QDate date)
    : m_entries(std::move(entries)), m_title(std::move(title)), m_layout(options), m_date(date),
      m_ink(Colors::fromBgr(AppSettings{}.CardForeColor)), m_grid(Colors::fromBgr(AppSettings{}.GridColor))
{
}

void PracticeSheet::setColors(const QColor &ink, const QColor &grid)
{
    m_ink = ink;
    m_grid = grid;
}

QString PracticeSheet::headerText() const
{
    return m_title + QStringLiteral("　　") + m_date.toString(QStringLiteral("yyyy年M月d日"));
}

QString PracticeSheet::pdfFileName() const
{
    QString name = m_title.simplified();
    for (QChar &c : name)
        if (c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'_';
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("练习字帖");
    return name + u' ' + m_date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".pdf");
}

void PracticeSheet::paintPage(QPainter &painter, int page, qreal k) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const SheetLayout &l = m_layout;
    const qreal line = 0.25 * k;  // grid lines a quarter millimetre wide

    // Header: title and date on the left, a line for the name on the right.
    const QRectF header = scaled(l.header(), k);
    painter.setPen(Qt::black);
    painter.setFont(CardRenderer::itemFont(0, 4.2 * k));
    painter.drawText(header, Qt::AlignLeft | Qt::AlignBottom, headerText());
    painter.drawText(header, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("姓名：＿＿＿＿＿＿"));
    painter.setPen(QPen(Qt::black, line));
    painter.drawLine(header.bottomLeft() + QPointF(0, 1.2 * k), header.bottomRight() + QPointF(0, 1.2 * k));

    const StrokeData &strokeData = m_strokes ? *m_strokes : StrokeData::shipped();
    const int first = l.firstOnPage(page);
    const int count = l.countOnPage(page, int(m_entries.size()));
    const QColor trace = traceColor(m_ink);
    for (int r = 0; r < count; ++r) {
        const SheetEntry &entry = m_entries.at(first + r);
        const SheetRow row = l.row(r);
        painter.setPen(m_ink);
        painter.setFont(CardRenderer::itemFont(0, 4.5 * k));
        painter.drawText(scaled(row.pinyin, k), Qt::AlignLeft | Qt::AlignVCenter, entry.pinyin);
        for (int b = 0; b < row.boxes.size(); ++b) {
            const QRectF box = scaled(row.boxes.at(b), k);
            CardRenderer::drawGrid(painter, box, l.options().grid, m_grid, line);
            if (b == 0)
                CardRenderer::drawCharacter(painter, box, entry.character, m_ink);
            else if (b <= l.options().traceCopies)
                CardRenderer::drawCharacter(painter, box, entry.character, trace);
        }
        if (l.options().strokeOrder) {
            const CharacterStrokes strokes = strokeData.strokes(entry.character);
            const QList<QRectF> boxes = l.stripBoxes(row, strokes.count());
            for (int s = 0; s < boxes.size(); ++s) {
                const QRectF box = scaled(boxes.at(s), k);
                CardRenderer::drawGrid(painter, box, l.options().grid, m_grid, line * 0.6);
                StrokePainter::draw(painter, strokes, box, s, 1.0, m_ink);
            }
        }
    }

    // Footer: page number.
    painter.setPen(Qt::black);
    painter.setFont(CardRenderer::itemFont(0, 3.5 * k));
    painter.drawText(scaled(l.footer(), k), Qt::AlignCenter,
                     QStringLiteral("第 %1 页 / 共 %2 页").arg(page + 1).arg(pageCount()));
    painter.restore();
}

bool PracticeSheet::paint(QPagedPaintDevice &device, QString *error) const
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("cannot paint on the output device");
        return false;
    }
    const qreal dotsPerMm = device.logicalDpiX() / 25.4;
    for (int page = 0; page < pageCount(); ++page) {
        if (page > 0 && !device.newPage()) {
            if (error)
                *error = QStringLiteral("cannot start page %1").arg(page + 1);
            return false;
        }
        paintPage(painter, page, dotsPerMm);
    }
    painter.end();
    return true;
}

bool PracticeSheet::savePdf(const QString &path, QString *error) const
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setTitle(m_title);
    writer.setCreator(QStringLiteral("Zilumo"));
    if (!paint(writer, error))
        return false;
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
        if (error)
            *error = path + QStringLiteral(": cannot be written");
        return false;
    }
    return true;
}

}  // namespace zilumo
