#include "speech/LinkedVoiceLayer.h"

#include "speech/SpVoice.h"

namespace zilumo {

namespace {

class LinkedVoiceLayer final : public VoiceLayer {
public:
    QList<VoiceToken> voices() override { return SpVoice::GetVoices(); }

    QStringList audioOutputs() override
    {
        QStringList descriptions;
        for (const AudioOutputToken &output : SpVoice::GetAudioOutputs())
            descriptions << output.GetDescription();
        return descriptions;
    }

    std::unique_ptr<SpeechVoice> newVoice() override { return std::make_unique<SpVoice>(); }
};

}  // namespace

VoiceLayer &linkedVoiceLayer()
{
    static LinkedVoiceLayer layer;
    return layer;
}

}  // namespace zilumo
