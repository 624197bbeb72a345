#pragma once

#include <QString>

namespace zilumo {

struct CharacterCard;
class FieldCodec;
class Recordset;

// The texts of a card, read from its record.
namespace CardText {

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

}  // namespace CardText

}  // namespace zilumo
