#include "render/PracticeSheet.h"
#include "render/SheetLayout.h"
#include "SheetFixture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDate>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QProcess>
#include <QTest>

using namespace zilumo;

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun runSheet(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(ZILUMO_SHEET), arguments);
    ToolRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

int pdfPages(const QString &pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(30000);
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// Page `page` (1-based) of a PDF rendered at dpi by pdftoppm.
QImage renderPage(const QString &pdf, int page, int dpi)
{
    const QString prefix = pdf + QStringLiteral("-page");
    QProcess ppm;
    ppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                           QString::number(page), QStringLiteral("-l"), QString::number(page),
                                           QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    ppm.waitForFinished(60000);
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Pixels in a rectangle (millimetres on the page) that are the full ink
// colour (red), reddish (ink or the paler copies to trace), grey (grid) or
// anything not white.
struct Ink {
    int solid = 0;
    int red = 0;
    int grey = 0;
    int marked = 0;
};

Ink inkIn(const QImage &image, const QRectF &mm, int dpi, qreal inset = 0.8)
{
    const qreal k = dpi / 25.4;
    const QRect r = QRectF((mm.left() + inset) * k, (mm.top() + inset) * k, (mm.width() - 2 * inset) * k,
                           (mm.height() - 2 * inset) * k)
                        .toRect();
    Ink ink;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 200 && c.blue() > 200)
                continue;
            ++ink.marked;
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                ++ink.solid;
            if (c.red() > c.green() + 40)
                ++ink.red;
            else if (qAbs(c.red() - c.green()) < 20 && qAbs(c.green() - c.blue()) < 20)
                ++ink.grey;
        }
    }
    return ink;
}

// A paint device that keeps every text drawn on it with its font and draws
// nothing else.
class TextRecorder : public QPaintDevice, public QPaintEngine {
public:
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QList<std::pair<QString, QFont>> texts;

    QPaintEngine *paintEngine() const override { return const_cast<TextRecorder *>(this); }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &, const QTextItem &item) override { texts.append({item.text(), item.font()}); }
    Type type() const override { return QPaintEngine::User; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 2480;  // A4 at 300 dpi
        case PdmHeight:
            return 3508;
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 300;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

}  // namespace

class TestSheet : public QObject {
    Q_OBJECT

    test::ProgramFolder m_folder;

private Q_SLOTS:
    void initTestCase() { QVERIFY(test::makeLibrary(m_folder.path(), test::sheetFixture())); }

    void layoutPaginates_data()
    {
        QTest::addColumn<int>("characters");
        QTest::addColumn<bool>("strokeOrder");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("17") << 17 << false << QList<int>{9, 8};
        QTest::newRow("17 with strokes") << 17 << true << QList<int>{6, 6, 5};
        QTest::newRow("none") << 0 << false << QList<int>{0};
        QTest::newRow("one page full") << 9 << false << QList<int>{9};
        QTest::newRow("one over") << 10 << false << QList<int>{9, 1};
        QTest::newRow("30") << 30 << false << QList<int>{9, 9, 9, 3};
    }

    void layoutPaginates()
    {
        QFETCH(int, characters);
        QFETCH(bool, strokeOrder);
        QFETCH(QList<int>, rows);
        SheetOptions options;
        options.strokeOrder = strokeOrder;
        const SheetLayout layout(options);
        QCOMPARE(layout.boxesPerRow(), 11);
        QCOMPARE(layout.pageCount(characters), rows.size());
        for (int page = 0; page < rows.size(); ++page)
            QCOMPARE(layout.countOnPage(page, characters), rows.at(page));
        // Every row lies on the page between header and footer, below the one before.
        const QRectF page(QPointF(0, 0), layout.pageSize());
        qreal previousBottom = layout.header().bottom();
        for (int r = 0; r < layout.rowsPerPage(); ++r) {
            const SheetRow row = layout.row(r);
            QVERIFY(row.pinyin.top() >= previousBottom);
            QCOMPARE(row.boxes.size(), 11);
            QVERIFY(page.contains(row.boxes.last()));
            previousBottom = strokeOrder ? row.strip.bottom() : row.boxes.first().bottom();
            QCOMPARE(row.strip.isEmpty(), !strokeOrder);
        }
        QVERIFY(previousBottom <= layout.footer().top());
        if (strokeOrder) {
            const SheetRow row = layout.row(0);
            QCOMPARE(layout.stripBoxes(row, 5).size(), 5);
            const QList<QRectF> many = layout.stripBoxes(row, 30);
            QVERIFY(row.strip.contains(many.last()));
            QVERIFY(many.first().width() < SheetLayout::StripHeight);
        }
    }

    // The PDF name proposed: the title and the day; a title from the
    // library cannot lead the name out of its folder or hold what a file
    // name may not.
    void pdfFileName_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("lesson") << "一年级上学期 第1单元 第5课 写字表" << "一年级上学期 第1单元 第5课 写字表 2026-12-14.pdf";
        QTest::newRow("dictation") << "二年级下学期 全部单元 听写错字" << "二年级下学期 全部单元 听写错字 2026-12-14.pdf";
        QTest::newRow("separators") << "../识字1/2: 小\"猫\"?" << "_识字1_2_ 小_猫__ 2026-12-14.pdf";
        QTest::newRow("control and spaces") << "  天\t地\n人  " << "天 地 人 2026-12-14.pdf";
        QTest::newRow("empty") << "" << "练习字帖 2026-12-14.pdf";
    }

    void pdfFileName()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        const PracticeSheet sheet({{QStringLiteral("天"), QStringLiteral("tiān")}}, title, {}, QDate(2026, 12, 14));
        QCOMPARE(sheet.pdfFileName(), name);
    }

    // The pinyin above each row is drawn in the one pinyin font; the
    // characters in the card's 楷体, the same face as the card's (this test
    // installs no font substitutions, as a tool might not).
    void pinyinInThePinyinFont()
    {
        const PracticeSheet sheet({{QStringLiteral("绿"), QStringLiteral("lǜ")}, {QStringLiteral("长"), QStringLiteral("zhǎng")}},
                                  QStringLiteral("练习"));
        TextRecorder device;
        QPainter painter(&device);
        sheet.paintPage(painter, 0, 300 / 25.4);
        painter.end();
        QStringList pinyin;
        QStringList characters;
        for (const auto &[text, font] : device.texts) {
            if (text == QStringLiteral("lǜ") || text == QStringLiteral("zhǎng")) {
                pinyin << text;
                QCOMPARE(font.families().value(0), QString::fromLatin1(CardRenderer::PinyinFamily));
                QCOMPARE(QFontInfo(font).family(), QString::fromLatin1(CardRenderer::PinyinFamily));
            } else if (text == QStringLiteral("绿") || text == QStringLiteral("长")) {
                characters << text;
                QCOMPARE(QFontInfo(font).family(), QFontInfo(CardRenderer::itemFont(1)).family());
                QCOMPARE(QFontInfo(font).family(), QString::fromLatin1(CardRenderer::KaiFamily));
            }
        }
        QCOMPARE(pinyin, (QStringList{QStringLiteral("lǜ"), QStringLiteral("zhǎng")}));
        QCOMPARE(characters.size(), 2 * (1 + SheetOptions{}.traceCopies));
    }

    // The command writes the 17-character lesson on two A4 pages; the first
    // page shows the grid and, per row, the character in ink, grey copies and
    // empty boxes.
    void commandWritesLessonSheet()
    {
        const QString pdf = m_folder.file(QStringLiteral("lesson.pdf"));
        const ToolRun run = runSheet({QStringLiteral("--library"), m_folder.path(), QStringLiteral("--grade"),
                                      QStringLiteral("1"), QStringLiteral("--term"), QStringLiteral("1"),
                                      QStringLiteral("--lesson"), QStringLiteral("识字2"), QStringLiteral("--out"), pdf});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("17 characters on 2 pages")), qPrintable(run.out));
        QCOMPARE(pdfPages(pdf), 2);

        const int dpi = 60;
        const QImage page = renderPage(pdf, 2, dpi);
        QVERIFY(!page.isNull());
        QCOMPARE(page.width(), qRound(210 / 25.4 * dpi));
        const SheetLayout layout;
        // Page 2 holds rows 10 to 17: eight rows, the ninth place is empty.
        for (int r = 0; r < 8; ++r) {
            const SheetRow row = layout.row(r);
            const Ink solid = inkIn(page, row.boxes.at(0), dpi, 2.5);
            const Ink copy = inkIn(page, row.boxes.at(1), dpi, 2.5);
            const Ink empty = inkIn(page, row.boxes.at(8), dpi, 2.5);
            QVERIFY2(solid.solid > 20, qPrintable(QStringLiteral("row %1: %2").arg(r).arg(solid.solid)));
            QCOMPARE(copy.solid, 0);
            QVERIFY2(copy.red > 20, qPrintable(QStringLiteral("row %1: %2").arg(r).arg(copy.red)));
            QCOMPARE(empty.red, 0);
            QVERIFY2(empty.marked > 0, "the dotted grid lines run through the empty box");
            // The solid box edge: a grey line across the box top.
            const int y = qRound(row.boxes.at(8).top() * dpi / 25.4);
            int greyAlongTop = 0;
            for (int x = qRound(row.boxes.at(8).left() * dpi / 25.4) + 2;
                 x < qRound(row.boxes.at(8).right() * dpi / 25.4) - 2; ++x) {
                for (int dy = -1; dy <= 1; ++dy) {
                    const QColor c = page.pixelColor(x, y + dy);
                    if (c.red() < 220 && qAbs(c.red() - c.blue()) < 20) {
                        ++greyAlongTop;
                        break;
                    }
                }
            }
            QVERIFY2(greyAlongTop > 8, qPrintable(QStringLiteral("row %1: %2").arg(r).arg(greyAlongTop)));
        }
        QCOMPARE(inkIn(page, layout.row(8).boxes.at(0), dpi, 0).marked, 0);
    }

    void commandSelects_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("summary");
        QTest::newRow("term") << QStringList{} << "19 characters on 3 pages";
        QTest::newRow("unit") << QStringList{QStringLiteral("--unit"), QStringLiteral("2")} << "2 characters on 1 pages";
        QTest::newRow("both tables") << QStringList{QStringLiteral("--lesson"), QStringLiteral("识字2"),
                                                    QStringLiteral("--table"), QStringLiteral("3")}
                                     << "18 characters on 2 pages";
        QTest::newRow("difficult") << QStringList{QStringLiteral("--difficult")} << "3 characters on 1 pages";
        QTest::newRow("strokes") << QStringList{QStringLiteral("--stroke-order"), QStringLiteral("--grid"),
                                                QStringLiteral("tian")}
                                 << "19 characters on 4 pages";
    }

    void commandSelects()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, summary);
        const QString pdf = m_folder.file(QStringLiteral("select.pdf"));
        const ToolRun run = runSheet(QStringList{QStringLiteral("--library"), m_folder.path(), QStringLiteral("--grade"),
                                                 QStringLiteral("1"), QStringLiteral("--term"), QStringLiteral("1"),
                                                 QStringLiteral("--out"), pdf}
                                     + arguments);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(summary), qPrintable(run.out));
    }

    // The 难字 sheet holds the marked characters only; the stroke-order strip
    // shows the character built up in its boxes.
    void difficultSheetWithStrokeOrder()
    {
        const QString pdf = m_folder.file(QStringLiteral("difficult.pdf"));
        const ToolRun run = runSheet({QStringLiteral("--library"), m_folder.path(), QStringLiteral("--grade"),
                                      QStringLiteral("1"), QStringLiteral("--term"), QStringLiteral("1"),
                                      QStringLiteral("--difficult"), QStringLiteral("--stroke-order"),
                                      QStringLiteral("--out"), pdf});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.out.contains(QStringLiteral("难字")));
        const int dpi = 100;
        const QImage page = renderPage(pdf, 1, dpi);
        SheetOptions options;
        options.strokeOrder = true;
        const SheetLayout layout(options);
        // 天 has 4 strokes: 4 strip boxes, each with more ink than the one before.
        const QList<QRectF> boxes = layout.stripBoxes(layout.row(0), 4);
        int previous = 0;
        for (const QRectF &box : boxes) {
            const int red = inkIn(page, box, dpi, 0.5).solid;
            QVERIFY2(red > previous, qPrintable(QString::number(red)));
            previous = red;
        }
        QCOMPARE(inkIn(page, layout.row(3).boxes.at(0), dpi, 0).marked, 0);  // three rows only
    }

    void commandRefusesBadInput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString lib = m_folder.path();
        QTest::newRow("no term") << QStringList{QStringLiteral("--library"), lib, QStringLiteral("--grade"),
                                                QStringLiteral("1")}
                                 << "required";
        QTest::newRow("term 3") << QStringList{QStringLiteral("--library"), lib, QStringLiteral("--grade"),
                                               QStringLiteral("1"), QStringLiteral("--term"), QStringLiteral("3")}
                                << "--term must be";
        QTest::newRow("table x") << QStringList{QStringLiteral("--library"), lib, QStringLiteral("--grade"),
                                                QStringLiteral("1"), QStringLiteral("--term"), QStringLiteral("1"),
                                                QStringLiteral("--table"), QStringLiteral("x")}
                                 << "--table must be";
        QTest::newRow("grid") << QStringList{QStringLiteral("--library"), lib, QStringLiteral("--grade"),
                                             QStringLiteral("1"), QStringLiteral("--term"), QStringLiteral("1"),
                                             QStringLiteral("--grid"), QStringLiteral("round")}
                              << "--grid must be";
        QTest::newRow("no library") << QStringList{QStringLiteral("--library"), lib + QStringLiteral("/none"),
                                                   QStringLiteral("--grade"), QStringLiteral("1"),
                                                   QStringLiteral("--term"), QStringLiteral("1")}
                                    << "cannot read the library";
        QTest::newRow("empty lesson") << QStringList{QStringLiteral("--library"), lib, QStringLiteral("--grade"),
                                                     QStringLiteral("2"), QStringLiteral("--term"),
                                                     QStringLiteral("1")}
                                      << "no characters in 二年级上学期";
    }

    void commandRefusesBadInput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const QString pdf = m_folder.file(QStringLiteral("bad.pdf"));
        QFile::remove(pdf);
        const ToolRun run = runSheet(arguments + QStringList{QStringLiteral("--out"), pdf});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(!QFile::exists(pdf));
    }

    void unwritableOutputFails()
    {
        const ToolRun run = runSheet({QStringLiteral("--library"), m_folder.path(), QStringLiteral("--grade"),
                                      QStringLiteral("1"), QStringLiteral("--term"), QStringLiteral("1"),
                                      QStringLiteral("--out"), m_folder.file(QStringLiteral("no/such/dir/x.pdf"))});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(!run.err.isEmpty());
    }
};

QTEST_MAIN(TestSheet)
#include "test_sheet.moc"
