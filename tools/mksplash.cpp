// Draws the splash window's picture: two writing-grid squares (田字格) with a
// brush character each, the pinyin on four-line guides below them and a row of
// empty practice squares, in the program's card colours (white ground, red
// characters, grey grid). 500 x 239 pixels, 24-bit colour.
//
//   zilumo-mksplash OUTPUT.ppm
//
// The format follows the file name's ending. The picture in
// ui/frames/splash.ppm (binary PPM, which the program reads without image
// plugins) is made with this tool; the window texts are laid over the middle,
// which the drawing keeps free.

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cstdio>

namespace {

const QColor Ground(255, 255, 255);
const QColor Ink(255, 0, 0);        // 0x0000FF as the program stores it
const QColor Grid(128, 128, 128);   // 0x808080
const QString BrushFont = QStringLiteral("AR PL KaitiM GB");

QPen gridPen(qreal width, bool dotted)
{
    QPen pen(Grid);
    pen.setWidthF(width);
    pen.setCapStyle(Qt::FlatCap);
    if (dotted)
        pen.setDashPattern({1.5, 2.5});
    return pen;
}

// A 田字格: solid border, dotted centre lines and diagonals.
void drawGridSquare(QPainter &painter, const QRectF &square, qreal border)
{
    painter.setPen(gridPen(1.0, true));
    const QPointF centre = square.center();
    painter.drawLine(QPointF(square.left(), centre.y()), QPointF(square.right(), centre.y()));
    painter.drawLine(QPointF(centre.x(), square.top()), QPointF(centre.x(), square.bottom()));
    painter.drawLine(square.topLeft(), square.bottomRight());
    painter.drawLine(square.topRight(), square.bottomLeft());
    painter.setPen(gridPen(border, false));
    painter.drawRect(square);
}

void drawCharacter(QPainter &painter, const QRectF &square, const QString &character)
{
    QFont font(BrushFont);
    font.setPixelSize(int(square.height() * 0.86));
    painter.setFont(font);
    painter.setPen(Ink);
    painter.drawText(square, Qt::AlignCenter, character);
}

// Four guide lines with three spaces (四线三格), the pinyin sitting on the
// third line.
void drawPinyin(QPainter &painter, const QRectF &band, const QString &pinyin)
{
    const qreal step = band.height() / 3;
    for (int i = 0; i < 4; ++i) {
        painter.setPen(gridPen(1.0, i == 1 || i == 2));
        const qreal y = band.top() + i * step;
        painter.drawLine(QPointF(band.left(), y), QPointF(band.right(), y));
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(step * 1.9));
    painter.setFont(font);
    painter.setPen(Ink);
    const qreal width = QFontMetricsF(font).horizontalAdvance(pinyin);
    painter.drawText(QPointF(band.center().x() - width / 2, band.top() + 2 * step), pinyin);
}

QImage drawPicture()
{
    QImage image(500, 239, QImage::Format_RGB888);
    image.fill(Ground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QRectF left(14.5, 16.5, 140, 140);
    const QRectF right(337.5, 16.5, 140, 140);
    drawGridSquare(painter, left, 2.0);
    drawGridSquare(painter, right, 2.0);
    drawCharacter(painter, left, QStringLiteral("识"));
    drawCharacter(painter, right, QStringLiteral("字"));
    drawPinyin(painter, QRectF(left.left() + 30, 166.5, left.width() - 60, 30), QStringLiteral("shí"));
    drawPinyin(painter, QRectF(right.left() + 30, 166.5, right.width() - 60, 30), QStringLiteral("zì"));

    // Practice squares along the bottom right, waiting to be written in.
    for (int i = 0; i < 5; ++i)
        drawGridSquare(painter, QRectF(335.5 + i * 29, 204.5, 24, 24), 1.0);
    return image;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zilumo-mksplash OUTPUT.ppm\n");
        return 2;
    }
    if (QFontInfo(QFont(BrushFont)).family() != BrushFont) {
        std::fprintf(stderr, "zilumo-mksplash: the font \"%s\" is not installed\n", qPrintable(BrushFont));
        return 1;
    }
    if (!drawPicture().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "zilumo-mksplash: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
