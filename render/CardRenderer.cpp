/*
 * Draws character cards with QPainter, working in twips converted to pixels, or in natural pixels,
 * with the painter scaled to the target. Fonts, grid and text origin are all chosen by the item
 * type: type 1 is a character on a mi-grid in a 楷体 face, types 0 and 2 are text on four pinyin
 * guide lines, and any other type is treated as a character for its font. drawCard stacks an
 * optional pinyin band, the face and up to three text blocks. cardSize gives the natural height
 * that drawCard scales into its target, so both must add the same parts in the same amounts.
 * pinyinFamily settles its choice once per process.
 */
#include "render/CardRenderer.h"

#include "app/MdlVar.h"
#include "render/Colors.h"
#include "render/Twips.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>
#include <QPen>

#include <algorithm>

namespace zilumo::CardRenderer {

namespace {

// The pen is cosmetic, so it stays one device pixel wide however far the painter is scaled. The
// dotted pattern is one unit on and two off.
QPen gridPen(const QColor &color, bool dotted)
{
    QPen pen(color);
    pen.setWidth(1);
    pen.setCosmetic(true);
    if (dotted)
        pen.setDashPattern({1.0, 2.0});
    return pen;
}

// Takes twip coordinates and converts each end to pixels before drawing.
void line(QPainter &painter, int x1, int y1, int x2, int y2)
{
    painter.drawLine(Twips::toPixels(x1), Twips::toPixels(y1), Twips::toPixels(x2), Twips::toPixels(y2));
}

// The four guide lines of pinyin, at natural size.
void drawGuideLines(QPainter &painter, std::uint32_t gridColor)
{
    // Each of the four lines spans the full face width at a fixed twip height, so their order does
    // not matter.
    painter.setPen(gridPen(Colors::fromBgr(gridColor), true));
    for (const int y : {2300, 3100, 1300, 500})
        line(painter, 0, y, FaceTwips, y);
}

// Each shown text block takes two lines of TextHeight plus one BlockGap, e.g. all three blocks add
// 3 × (60 + 6) = 198 natural pixels.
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

// Every vowel with each of its tone marks, plus plain ü: the set a pinyin face must cover.
QString toneVowels() { return QStringLiteral("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜü"); }

bool coversToneVowels(const QString &family)
{
    // Qt would silently fall back to another face, so the family is first checked against the
    // installed list. The raw font's own family name is then compared, which rejects a face that
    // resolved to something else.
    if (!QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        return false;
    QFont font(family);
    font.setPixelSize(20);
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || raw.familyName().compare(family, Qt::CaseInsensitive) != 0)
        return false;
    const QString vowels = toneVowels();
    return std::all_of(vowels.begin(), vowels.end(), [&](QChar c) { return raw.supportsCharacter(c); });
}

QString pinyinFamily()
{
    // The lambda runs only once per process, so fonts installed later are not considered.
    static const QString chosen = [] {
        // Faces with the whole set in the system's usual fonts, the
        // textbook's forms first.
        const QStringList faces{QString::fromLatin1(PinyinFamily), QStringLiteral("Noto Sans"),
                                QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("FreeSans")};
        for (const QString &face : faces)
            if (coversToneVowels(face))
                return face;
        // When no candidate covers every vowel, the first face is used anyway.
        return QString::fromLatin1(PinyinFamily);
    }();
    return chosen;
}

QFont pinyinFont(const QFont &chinese)
{
    QFont font(chinese);
    QStringList families{pinyinFamily()};
    // The pinyin face comes first, and the Chinese font's families follow as fallbacks for glyphs
    // it lacks. An empty families() list falls back to the single family().
    families += chinese.families().isEmpty() ? QStringList{chinese.family()} : chinese.families();
    font.setFamilies(families);
    return font;
}

QFont itemFont(int itemType)
{
    // Only types 0 and 2 count as text; every other value gets the character face.
    const bool character = !(itemType == 0 || itemType == 2);
    QFont font(character ? QStringLiteral("楷体_GB2312") : QStringLiteral("华文细黑"));
    // The 楷体 that stands for the card's face comes next, so that whatever
    // draws a character (the card, a practice sheet, a PDF) gets the same
    // hand, with or without the substitutions installed.
    if (character)
        font.setFamilies({QStringLiteral("楷体_GB2312"), QString::fromLatin1(KaiFamily)});
    // Independent of the screen's resolution, so that 210 points fill the
    // 4200-twip square.
    font.setPixelSize(qMax(1, Twips::pointsToPixels(character ? 210 : 90)));
    return character ? font : pinyinFont(font);
}

QFont itemFont(int itemType, qreal pixelSize)
{
    QFont font = itemFont(itemType);
    // Rounds, then clamps to at least 1, e.g. 0.4 rounds to 0 and is drawn at 1 pixel.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    return font;
}

void installFontSubstitutions()
{
    const QString kai = QString::fromLatin1(KaiFamily);
    QFont::insertSubstitution(QStringLiteral("楷体_GB2312"), kai);
    QFont::insertSubstitution(QStringLiteral("华文行楷"), kai);
    QFont::insertSubstitution(QStringLiteral("华文新魏"), kai);
    QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("AR PL SungtiL GB"));
    QFont::insertSubstitution(QStringLiteral("华文细黑"), QStringLiteral("Noto Sans CJK SC Light"));
    // A second substitute for the same family is appended after the first, so the Light face is
    // tried first and the regular face second.
    QFont::insertSubstitution(QStringLiteral("华文细黑"), QStringLiteral("Noto Sans CJK SC"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
}

// Origins are in twips. Type 1 starts at the corner, while other items start 700 twips down and
// further right the shorter they are, e.g. one character at x 1300 and three at 600. charCount is
// the UTF-16 length.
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

void drawGrid(QPainter &painter, const QRectF &box, GridStyle style, const QColor &color, qreal width)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    QPen solid = gridPen(color, false);
    QPen dotted = gridPen(color, true);
    // A positive width replaces the cosmetic pens with pens that scale with the painter, the
    // dotted one at 0.6 of the width.
    if (width > 0) {
        solid = QPen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        dotted = QPen(color, width * 0.6, Qt::DotLine, Qt::FlatCap, Qt::MiterJoin);
    }
    // The outline runs through both corners.
    painter.setPen(solid);
    painter.drawRect(box);
    painter.setPen(dotted);
    if (style == GridStyle::Mi) {
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.bottomLeft(), box.topRight());
    }
    // The centre cross is drawn in both styles; only Mi adds the diagonals.
    const QPointF c = box.center();
    painter.drawLine(QPointF(c.x(), box.bottom()), QPointF(c.x(), box.top()));
    painter.drawLine(QPointF(box.left(), c.y()), QPointF(box.right(), c.y()));
    painter.restore();
}

void drawGrid(QPainter &painter, int itemType, std::uint32_t gridColor)
{
    if (itemType == 1) {
        const int size = Twips::toPixels(FaceTwips);
        drawGrid(painter, QRectF(0, 0, size, size), GridStyle::Mi, Colors::fromBgr(gridColor));
        return;
    }
    // Saved and restored so that the guide lines' pen does not carry over to the caller.
    painter.save();
    drawGuideLines(painter, gridColor);
    painter.restore();
}

void drawCharacter(QPainter &painter, const QRectF &box, const QString &character, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The pixel size is 0.86 of the box height, e.g. a 100-pixel box gives 86-pixel text.
    painter.setFont(itemFont(1, box.height() * 0.86));
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, character);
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
    // drawText at a point places the baseline there, so the ascent is added to make the origin the
    // top of the text.
    painter.drawText(QPoint(Twips::toPixels(origin.x()), Twips::toPixels(origin.y()) + QFontMetrics(font).ascent()),
                     text);
    painter.restore();
}

void drawFace(QPainter &painter, const QRectF &target, const CharacterCard &card, const CardColors &colors)
{
    painter.save();
    painter.translate(target.topLeft());
    // Scales the natural FacePixels square to fill the target, independently in x and y.
    painter.scale(target.width() / FacePixels, target.height() / FacePixels);
    painter.fillRect(QRectF(0, 0, FacePixels, FacePixels), Colors::fromBgr(colors.back));
    drawGrid(painter, card.CurType, colors.grid);
    drawItem(painter, card.CurCharacter, card.CurType, colors.fore);
    painter.restore();
}

QSizeF cardSize(const CardParts &parts)
{
    // E.g. with pinyin and sentence shown, the height is FacePixels + 110 + 66.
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
    // Everything after this works in natural pixels, with y as the running top of the next part.
    painter.scale(target.width() / natural.width(), target.height() / natural.height());
    painter.fillRect(QRectF(QPointF(0, 0), natural), Colors::fromBgr(colors.back));
    double y = 0;
    if (parts.pinyin) {
        // The pinyin on its guide lines, as on a pinyin face, scaled to the
        // band and centred.
        painter.save();
        // Maps 3600 twips onto the 110-pixel band. The translation then moves twip 300 to the
        // band's top, so the band shows twips 300 to 3900. The width is divided by the scale so
        // the lines still span the face.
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
        // Centred by the text's advance, with its top at 700 twips, the same y that itemOrigin
        // gives pinyin items.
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
    // Advances the shared y by exactly what cardSize adds for a shown block, so the blocks land
    // inside the scaled height.
    const auto block = [&](bool shown, const QString &text) {
        if (!shown)
            return;
        y += BlockGap;
        painter.drawText(QRectF(4, y, FacePixels - 8, TextHeight * 2), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                         text);
        y += TextHeight * 2;
    };
    // The order phrases, sentence, similar fixes where each block appears from top to bottom.
    block(parts.phrases, card.CurPhrases);
    block(parts.sentence, card.CurSentence);
    block(parts.similar, card.CurSimilar);
    painter.restore();
}

}  // namespace zilumo::CardRenderer
