#include "render/CardRenderer.h"

#include "app/MdlVar.h"
#include "render/Colors.h"
#include "render/Twips.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace zilumo::CardRenderer {

namespace {

QPen gridPen(std::uint32_t bgr, bool dotted)
{
    QPen pen(Colors::fromBgr(bgr));
    pen.setWidth(1);
    pen.setCosmetic(true);
    if (dotted)
        pen.setDashPattern({1.0, 2.0});
    return pen;
}

void line(QPainter &painter, int x1, int y1, int x2, int y2)
{
    painter.drawLine(Twips::toPixels(x1), Twips::toPixels(y1), Twips::toPixels(x2), Twips::toPixels(y2));
}

// The four guide lines of pinyin, at natural size.
void drawGuideLines(QPainter &painter, std::uint32_t gridColor)
{
    painter.setPen(gridPen(gridColor, true));
    for (const int y : {2300, 3100, 1300, 500})
        line(painter, 0, y, FaceTwips, y);
}

constexpr double TextHeight = 30;   // one block of text, natural pixels
constexpr double BlockGap = 6;
constexpr double PinyinBand = 110;  // the pinyin line above the face

QFont textFont()
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(18);
    return font;
}

}  // namespace

QFont itemFont(int itemType)
{
    const bool character = !(itemType == 0 || itemType == 2);
    QFont font(character ? QStringLiteral("楷体_GB2312") : QStringLiteral("华文细黑"));
    // Independent of the screen's resolution, so that 210 points fill the
    // 4200-twip square.
    font.setPixelSize(qMax(1, Twips::pointsToPixels(character ? 210 : 90)));
    return font;
}

QPoint itemOrigin(int itemType, int charCount)
{
    if (itemType == 1)
        return {0, 0};
    switch (charCount) {
    case 0:
        return {160, 700};
    case 1:
        return {1300, 700};
    case 2:
        return {1000, 700};
    case 3:
        return {600, 700};
    default:
        return {10, 700};
    }
}

void drawGrid(QPainter &painter, int itemType, std::uint32_t gridColor)
{
    painter.save();
    if (itemType == 1) {
        // The outline runs through both corners.
        painter.setPen(gridPen(gridColor, false));
        painter.setBrush(Qt::NoBrush);
        const int size = Twips::toPixels(FaceTwips);
        painter.drawRect(QRect(0, 0, size, size));
        painter.setPen(gridPen(gridColor, true));
        line(painter, 0, 0, FaceTwips, FaceTwips);
        line(painter, 0, FaceTwips, FaceTwips, 0);
        line(painter, FaceTwips / 2, FaceTwips, FaceTwips / 2, 0);
        line(painter, 0, FaceTwips / 2, FaceTwips, FaceTwips / 2);
    } else {
        drawGuideLines(painter, gridColor);
    }
    painter.restore();
}

void drawItem(QPainter &painter, const QString &text, int itemType, std::uint32_t foreColor)
{
    if (text.isEmpty())
        return;
    painter.save();
    const QFont font = itemFont(itemType);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Colors::fromBgr(foreColor));
    const QPoint origin = itemOrigin(itemType, int(text.size()));
    painter.drawText(QPoint(Twips::toPixels(origin.x()), Twips::toPixels(origin.y()) + QFontMetrics(font).ascent()),
                     text);
    painter.restore();
}

void drawFace(QPainter &painter, const QRectF &target, const CharacterCard &card, const CardColors &colors)
{
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / FacePixels, target.height() / FacePixels);
    painter.fillRect(QRectF(0, 0, FacePixels, FacePixels), Colors::fromBgr(colors.back));
    drawGrid(painter, card.CurType, colors.grid);
    drawItem(painter, card.CurCharacter, card.CurType, colors.fore);
    painter.restore();
}

QSizeF cardSize(const CardParts &parts)
{
    double height = FacePixels;
    if (parts.pinyin)
        height += PinyinBand;
    for (const bool shown : {parts.phrases, parts.sentence, parts.similar})
        height += shown ? TextHeight * 2 + BlockGap : 0;
    return {double(FacePixels), height};
}

void drawCard(QPainter &painter, const QRectF &target, const CharacterCard &card, const CardColors &colors,
              const CardParts &parts)
{
    const QSizeF natural = cardSize(parts);
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / natural.width(), target.height() / natural.height());
    painter.fillRect(QRectF(QPointF(0, 0), natural), Colors::fromBgr(colors.back));
    double y = 0;
    if (parts.pinyin) {
        // The pinyin on its guide lines, as on a pinyin face, scaled to the
        // band and centred.
        painter.save();
        const double scale = PinyinBand / Twips::toPixels(3600);
        painter.scale(scale, scale);
        painter.translate(0, -Twips::toPixels(300));
        const double width = FacePixels / scale;
        painter.setPen(gridPen(colors.grid, true));
        for (const int lineY : {500, 1300, 2300, 3100})
            painter.drawLine(QPointF(0, Twips::toPixels(lineY)), QPointF(width, Twips::toPixels(lineY)));
        const QFont font = itemFont(0);
        const QFontMetrics metrics(font);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(Colors::fromBgr(colors.fore));
        painter.drawText(QPointF((width - metrics.horizontalAdvance(card.CurPinyin)) / 2,
                                 Twips::toPixels(700) + metrics.ascent()),
                         card.CurPinyin);
        painter.restore();
        y += PinyinBand;
    }
    drawFace(painter, QRectF(0, y, FacePixels, FacePixels), card, colors);
    y += FacePixels;
    painter.setPen(Colors::fromBgr(colors.fore));
    painter.setFont(textFont());
    const auto block = [&](bool shown, const QString &text) {
        if (!shown)
            return;
        y += BlockGap;
        painter.drawText(QRectF(4, y, FacePixels - 8, TextHeight * 2), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                         text);
        y += TextHeight * 2;
    };
    block(parts.phrases, card.CurPhrases);
    block(parts.sentence, card.CurSentence);
    block(parts.similar, card.CurSimilar);
    painter.restore();
}

}  // namespace zilumo::CardRenderer
