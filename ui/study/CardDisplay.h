#pragma once

#include <QString>

#include <cstdint>

namespace zilumo {

struct CharacterCard;
class FieldCodec;
class PictureBox;
class Recordset;

// The steps of showing a card that need no window.
namespace CardDisplay {

// Reads the current record into card: the texts emptied first, Type, the
// three scrambled fields decoded for Type 1 (plain otherwise), pinyin,
// look-alikes and the difficult mark. Every step that fails is skipped; the
// integers keep their previous values then.
void readCard(const Recordset &record, const FieldCodec *codec, CharacterCard &card);

// The text read aloud: the character, then "；", a blank line and the phrases
// when shown and not empty, then the same for the sentence.
QString readingText(const CharacterCard &card, bool showPhrases, bool showSentence);

// The counter: 1-based position and count, each with the sign blank
// (" 1/ 5"; " 0/ 0" for an empty selection).
QString counterText(int absolutePosition, int recordCount);

// Draws the writing grid in gridColor: the square with dotted diagonals and
// centre lines for a Chinese character (itemType 1), four dotted guide lines
// for pinyin otherwise. Leaves the drawing position where the item is printed.
void DrawCharacterGrid(PictureBox &picture, int itemType, int charCount, std::uint32_t gridColor);

// Font of the printed item: "楷体_GB2312" 210 points for Type 1, "华文细黑" 90 otherwise.
void applyItemFont(PictureBox &picture, int itemType);

}  // namespace CardDisplay

}  // namespace zilumo
