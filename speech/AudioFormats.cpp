#include "speech/AudioFormats.h"

namespace zilumo::AudioFormats {

namespace {

QList<AudioFormatType> buildList()
{
    struct Rate {
        int label;  // as the name writes it
        int hertz;
    };
    static constexpr Rate rates[] = {{8, 8000},   {11, 11025}, {12, 12000}, {16, 16000}, {22, 22050},
                                     {24, 24000}, {32, 32000}, {44, 44100}, {48, 48000}};
    QList<AudioFormatType> list;
    int number = First;
    for (const Rate &rate : rates) {
        for (int bits : {8, 16}) {
            for (int channels : {1, 2}) {
                AudioFormatType type;
                type.name = QStringLiteral("SAFT%1kHz%2Bit%3")
                                .arg(rate.label)
                                .arg(bits)
                                .arg(channels == 1 ? QStringLiteral("Mono") : QStringLiteral("Stereo"));
                type.shownName = QStringLiteral("%1 kHz %2 位 %3")
                                     .arg(rate.label)
                                     .arg(bits)
                                     .arg(channels == 1 ? QStringLiteral("单声道") : QStringLiteral("立体声"));
                type.number = number++;
                type.sampleRate = rate.hertz;
                type.bitsPerSample = bits;
                type.channels = channels;
                list.append(type);
            }
        }
    }
    return list;
}

}  // namespace

const QList<AudioFormatType> &all()
{
    static const QList<AudioFormatType> list = buildList();
    return list;
}

const AudioFormatType *byNumber(int number)
{
    if (number < First || number > Last)
        return nullptr;
    return &all().at(number - First);
}

const AudioFormatType *byName(const QString &name)
{
    for (const AudioFormatType &type : all())
        if (type.name.compare(name, Qt::CaseInsensitive) == 0)
            return &type;
    return nullptr;
}

QString defaultName() { return byNumber(Default)->name; }

}  // namespace zilumo::AudioFormats
