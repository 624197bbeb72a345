#pragma once

#include <QFont>
#include <QPoint>
#include <QRectF>
#include <QString>

#include <cstdint>

class QPainter;

namespace zilumo {

struct CharacterCard;

// The colours of a card, as 0x00BBGGRR values (as the settings keep them).
struct CardColors {
    std::uint32_t back = 0xFFFFFF;
    std::uint32_t fore = 0x0000FF;
    std::uint32_t grid = 0x808080;
};

// What a whole card shows besides its face.
struct CardParts {
    bool pinyin = true;
    bool phrases = false;
    bool sentence = false;
    bool similar = false;
};

// Draws character cards onto any QPainter at any size: the one home of the
// card's look. The face is the writing grid with the item on it: for a
// Chinese character (Type 1) a square with dotted diagonals and centre
// lines, for pinyin items four dotted guide lines. Its natural size is
// FaceTwips square (FacePixels at one logical pixel per 15 twips); drawn
// into another rectangle it is scaled.
namespace CardRenderer {

inline constexpr int FaceTwips = 4200;
inline constexpr int FacePixels = 280;

// The font of the item: "楷体_GB2312" 210 points for Type 1, "华文细黑" 90
// points otherwise, sized in pixels at the natural size.
QFont itemFont(int itemType);
// Where the item's text cell starts on the face, in twips.
QPoint itemOrigin(int itemType, int charCount);

// Draws the grid of the face at its natural size from the painter's origin.
void drawGrid(QPainter &painter, int itemType, std::uint32_t gridColor);
// Draws the item text at its place on the face at natural size.
void drawItem(QPainter &painter, const QString &text, int itemType, std::uint32_t foreColor);

// The whole face (background, grid, item) into target.
void drawFace(QPainter &painter, const QRectF &target, const CharacterCard &card, const CardColors &colors);

// The natural size of a whole card with the given parts, in pixels.
QSizeF cardSize(const CardParts &parts);
// A whole card into target (scaled from cardSize): the pinyin on its guide
// lines above the face, then the phrases, the sentence and the look-alike
// characters that parts asks for, each in one wrapped block.
void drawCard(QPainter &painter, const QRectF &target, const CharacterCard &card, const CardColors &colors,
              const CardParts &parts);

}  // namespace CardRenderer

}  // namespace zilumo
