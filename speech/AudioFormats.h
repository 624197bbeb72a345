#pragma once

#include <QList>
#include <QString>

namespace zilumo {

// The 36 audio formats the voice can be told to use, by their format number
// (4 to 39): nine sample rates, each as 8-bit mono, 8-bit stereo, 16-bit mono
// and 16-bit stereo. Their names ("SAFT22kHz16BitMono") are what the settings
// file keeps; the format list shows each by its shown name
// ("22 kHz 16 位 单声道").
struct AudioFormatType {
    QString name;
    QString shownName;
    int number = 0;
    int sampleRate = 0;     // Hz; "11kHz" is 11025, "22kHz" 22050, "44kHz" 44100
    int bitsPerSample = 0;  // 8 (unsigned) or 16 (signed)
    int channels = 0;       // 1 or 2
};

namespace AudioFormats {

inline constexpr int First = 4;
inline constexpr int Last = 39;
inline constexpr int Default = 22;  // "SAFT22kHz16BitMono"

// All 36, in list order (number 4 first).
const QList<AudioFormatType> &all();

// The format with that number; nullptr outside 4..39.
const AudioFormatType *byNumber(int number);

// The format with that name (case-insensitive); nullptr when there is none.
const AudioFormatType *byName(const QString &name);

QString defaultName();

}  // namespace AudioFormats
}  // namespace zilumo
