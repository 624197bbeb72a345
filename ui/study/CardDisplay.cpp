#include "ui/study/CardDisplay.h"

#include "app/Conversions.h"
#include "app/MdlVar.h"
#include "ui/app/PictureBox.h"
#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/FieldCodec.h"
#include "library/Schema.h"

namespace zilumo::CardDisplay {

namespace {
template <class F>
void step(F &&f)
{
    try {
        f();
    } catch (const RuntimeError &) {
        // A field that cannot be read leaves its value; the card goes on.
    }
}

QString requireCodec(const FieldCodec *codec)
{
    if (!codec)
        throw RuntimeError(ErrorNumber::ObjectRequired, QStringLiteral("FieldCodec"), QStringLiteral("No library keys"));
    return {};
}
}  // namespace

void readCard(const Recordset &record, const FieldCodec *codec, CharacterCard &card)
{
    card.CurCharacter.clear();
    card.CurPinyin.clear();
    card.CurPhrases.clear();
    card.CurSentence.clear();
    card.CurSimilar.clear();
    step([&] { card.CurType = record.fieldInt16(Schema::Type); });
    if (card.CurType == 1) {
        step([&] {
            requireCodec(codec);
            card.CurCharacter = codec->decodeCharacter(record.fieldText(Schema::Character));
        });
        step([&] {
            requireCodec(codec);
            card.CurPhrases = codec->decodePhrases(record.fieldText(Schema::Phrases));
        });
        step([&] {
            requireCodec(codec);
            card.CurSentence = codec->decodeSentence(record.fieldText(Schema::Sentence));
        });
    } else {
        step([&] { card.CurCharacter = record.fieldText(Schema::Character); });
        step([&] { card.CurPhrases = record.fieldText(Schema::Phrases); });
        step([&] { card.CurSentence = record.fieldText(Schema::Sentence); });
    }
    step([&] { card.CurPinyin = record.fieldText(Schema::Pinyin); });
    step([&] { card.CurSimilar = record.fieldText(Schema::Similar); });
    step([&] { card.CurDifficult = record.fieldInt16(Schema::Difficult); });
}

QString readingText(const CharacterCard &card, bool showPhrases, bool showSentence)
{
    const QString separator = QStringLiteral("；\r\n\r\n");
    QString text = card.CurCharacter;
    if (showPhrases && !card.CurPhrases.isEmpty())
        text += separator + card.CurPhrases;
    if (showSentence && !card.CurSentence.isEmpty())
        text += separator + card.CurSentence;
    return text;
}

QString counterText(int absolutePosition, int recordCount)
{
    return Conversions::signedNumberText(absolutePosition + 1) + u'/' + Conversions::signedNumberText(recordCount);
}

void DrawCharacterGrid(PictureBox &picture, int itemType, int charCount, std::uint32_t gridColor)
{
    picture.setDrawStyle(PictureBox::DrawStyle::Solid);
    if (itemType == 1) {
        picture.box(0, 0, 4200, 4200, gridColor);
        picture.setDrawStyle(PictureBox::DrawStyle::Dot);
        picture.line(0, 0, 4200, 4200, gridColor);
        picture.line(0, 4200, 4200, 0, gridColor);
        picture.line(2100, 4200, 2100, 0, gridColor);
        picture.line(0, 2100, 4200, 2100, gridColor);
        picture.setCurrentX(0);
        picture.setCurrentY(0);
        return;
    }
    picture.setDrawStyle(PictureBox::DrawStyle::Dot);
    for (const int y : {2300, 3100, 1300, 500})
        picture.line(0, y, 4200, y, gridColor);
    picture.setCurrentX(160);
    picture.setCurrentY(700);
    switch (charCount) {
    case 0:
        break;
    case 1:
        picture.setCurrentX(1300);
        break;
    case 2:
        picture.setCurrentX(1000);
        break;
    case 3:
        picture.setCurrentX(600);
        break;
    default:
        picture.setCurrentX(10);
        break;
    }
}

void applyItemFont(PictureBox &picture, int itemType)
{
    if (itemType == 0 || itemType == 2) {
        picture.setFontSize(90);
        picture.setFontName(QStringLiteral("华文细黑"));
    } else {
        picture.setFontSize(210);
        picture.setFontName(QStringLiteral("楷体_GB2312"));
    }
}

}  // namespace zilumo::CardDisplay
