#pragma once

#include "render/SheetLayout.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace zilumo {

class StrokeData;

// One character of a sheet.
struct SheetEntry {
    QString character;
    QString pinyin;
};

// Printable practice sheets (描红字帖): a page header naming the selection
// and the date, then one row a character: its pinyin, the character in solid
// ink, grey copies to trace, empty boxes, and optionally the stroke-order
// strip. The same pages go to a printer, a print preview or a PDF file.
class PracticeSheet {
public:
    PracticeSheet(QList<SheetEntry> entries, QString title, const SheetOptions &options = {},
                  QDate date = QDate::currentDate());

    // Ink and grid colours; the card's default colours unless set.
    void setColors(const QColor &ink, const QColor &grid);
    // Stroke data for the stroke-order strip (the shipped file unless set);
    // characters without data get an empty strip.
    void setStrokeData(const StrokeData *data) { m_strokes = data; }

    const SheetLayout &layout() const { return m_layout; }
    const QList<SheetEntry> &entries() const { return m_entries; }
    int pageCount() const { return m_layout.pageCount(int(m_entries.size())); }
    // The header line: the title and the date.
    QString headerText() const;
    // The file name proposed for the sheet as PDF: its title and its day,
    // "一年级上学期 第1单元 第5课 写字表 2026-12-14.pdf"; a character a file
    // name may not hold (a lesson title is the library's text) becomes "_".
    QString pdfFileName() const;

    // Paints one page onto a painter whose device is dotsPerMm dots a
    // millimetre, the page's top left at the origin.
    void paintPage(QPainter &painter, int page, qreal dotsPerMm) const;
    // Paints every page onto a printer or a PDF writer set to A4 (the painter
    // opens its first page; the others are added). False with a reason when
    // the device cannot be painted on.
    bool paint(QPagedPaintDevice &device, QString *error = nullptr) const;
    // Writes the sheets as an A4 PDF file.
    bool savePdf(const QString &path, QString *error = nullptr) const;

private:
    QList<SheetEntry> m_entries;
    QString m_title;
    SheetLayout m_layout;
    QDate m_date;
    QColor m_ink;   // the card's colours unless set
    QColor m_grid;
    const StrokeData *m_strokes = nullptr;
};

}  // namespace zilumo
