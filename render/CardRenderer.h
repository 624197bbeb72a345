#pragma once

#include <QColor>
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

// The family pinyin is drawn in: a proportional font with every tone-marked
// vowel (ā á ǎ à … ǖ ǘ ǚ ǜ) and the single-storey a and g of the textbook.
inline constexpr const char *PinyinFamily = "Andika";
// Every tone-marked vowel of pinyin, and ü.
QString toneVowels();
// Whether the installed family draws every tone-marked vowel with a glyph of
// its own (no other face filling in).
bool coversToneVowels(const QString &family);
// The face pinyin is drawn in: PinyinFamily, or where it is not installed or
// lacks a tone vowel the first installed face that has them all; chosen once
// from the font database, so every box and card of a run draws pinyin in the
// same face, whatever was drawn before.
QString pinyinFamily();
// The pinyin font at the size of chinese; Chinese characters in a pinyin
// text are still drawn in chinese's family.
QFont pinyinFont(const QFont &chinese);

// The 楷体 installed here that stands for the card's "楷体_GB2312" (and its
// other brush faces): every character drawn in the card's hand is drawn in it.
inline constexpr const char *KaiFamily = "AR PL KaitiM GB";

// The font of the item: "楷体_GB2312" 210 points for Type 1, "华文细黑" 90
// points otherwise (in the pinyin font, with "华文细黑" for any Chinese
// characters), sized in pixels at the natural size.
QFont itemFont(int itemType);
// Where the item's text cell starts on the face, in twips.
QPoint itemOrigin(int itemType, int charCount);

// The names the card's fonts are given and the fonts that stand for them
// here; the program and every tool that draws cards install them first.
void installFontSubstitutions();
// The item font at pixelSize (a practice sheet, the stroke-order view).
QFont itemFont(int itemType, qreal pixelSize);

// The writing grid of a Chinese character: 田字格 (a square with dotted
// centre lines) or 米字格 (with the dotted diagonals too, as the face has it).
enum class GridStyle { Tian, Mi };
// The writing grid in box: the outline width wide, the dotted lines 0.6 of
// it (device units); width 0 draws the face's one-pixel lines.
void drawGrid(QPainter &painter, const QRectF &box, GridStyle style, const QColor &color, qreal width = 0);
// Draws the grid of the face at its natural size from the painter's origin.
void drawGrid(QPainter &painter, int itemType, std::uint32_t gridColor);
// A character centred in box in the item font, filling nine tenths of it.
void drawCharacter(QPainter &painter, const QRectF &box, const QString &character, const QColor &color);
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
