#pragma once

#include "library/LessonPlace.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace zilumo {

class Database;
class Recordset;
class FieldCodec;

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

// The user's remembered choices besides the lesson choice (the settings file
// holds these and the choice's place).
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
    LessonChoice choice;  // the lesson chosen; the settings file keeps its place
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
