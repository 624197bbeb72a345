#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace zilumo {

class Database;
class Recordset;
class FieldCodec;

// What the filters have chosen; turned into a query by BuildSelectQuery.
struct Selection {
    std::int16_t SelGrade = 1;
    QString SelTerm = QStringLiteral("上学期");
    std::int16_t SelUnit = 1;          // -1 all units ("全部"), -2 no library ("没有字库")
    QString SelLesson = QStringLiteral("1");  // "全部" all lessons, "-2" no library
    std::int16_t TableMode = 2;        // 1 table 1, 2 table 2, 3 both
    std::int16_t DifficultOnly = 0;    // 1 difficult characters only
};

// The card last shown.
struct CharacterCard {
    QString CurCharacter;
    QString CurPinyin;
    QString CurPhrases;
    QString CurSentence;
    QString CurSimilar;
    std::int16_t CurType = 0;
    std::int16_t CurTable = 0;  // 1 or 2: the table the character belongs to
    std::int16_t CurDifficult = 0;
};

// The user's remembered choices besides the selection (the settings file holds
// these and the selection).
struct AppSettings {
    // A fresh start shows the whole card: phrases, sentence, look-alikes.
    std::int16_t ShowPhrases = 1;
    std::int16_t ShowSentence = 1;
    std::int16_t ShowSimilar = 1;
    std::int32_t CycleIntervalSec = 5500;
    std::uint32_t CardBackColor = 16777215;
    std::uint32_t CardForeColor = 255;
    std::uint32_t GridColor = 8421504;
    std::int16_t SpeechRate = 0;
    std::int16_t SpeechVolume = 100;
    QString SpeechFormat;
    bool SmallScreen = false;
    // Kept in the program's own settings file beside the five lines.
    bool ReadAloud = false;     // 发音 ticked
    bool ShowProgress = false;  // 显示进度条 ticked
};

// The program-wide state: created once by Main and handed to the windows.
struct MdlVar {
    Selection selection;
    CharacterCard card;
    AppSettings settings;

    std::shared_ptr<Database> LibraryDb;
    std::shared_ptr<Recordset> CardRecordset;
    std::shared_ptr<FieldCodec> Codec;  // the library's keys, for the scrambled fields
    std::int16_t RecordPosState = 0;
    std::int16_t ListHasData = 0;
    std::int16_t LastRandomPos = 0;
    double CycleElapsed = 0;  // milliseconds counted in the current cycling period

    std::int16_t VoiceReady = 0;
    std::int16_t IsSpeaking = 0;  // -1 while the voice reads
    std::int16_t SoundOn = 0;     // 1 when each new card is read aloud

    std::int16_t TreeOpen = 0;    // -1 while the lesson tree window is open
};

}  // namespace zilumo
