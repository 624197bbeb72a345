#pragma once

// The voice as the windows use it, apart from the engine and the audio output
// that make it: the windows reach the voice layer only through VoiceLayer and
// SpeechVoice, so that a program can load the layer (espeak-ng, Qt Multimedia)
// after its start instead of at it.

#include "speech/SapiXml.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace zilumo {

// The voice the program prefers, by its description: the engine's Mandarin
// voice that reads Han characters and pinyin items ("bā") as Mandarin
// syllables with their tones. (The engine's plain "cmn" voice spells pinyin
// out as English letters.)
inline const QString PreferredVoiceDescription = QStringLiteral("Chinese (Mandarin, latin as Pinyin)");

// An installed voice.
struct VoiceToken {
    QString id;           // the engine's identifier
    QString description;  // the display name
    QString GetDescription() const { return description; }
    bool operator==(const VoiceToken &other) const { return id == other.id; }
};

// The program's voice (SpVoice.h tells how it reads and when its events
// come). Every setter throws a RuntimeError for a value it refuses.
class SpeechVoice : public QObject {
    Q_OBJECT
public:
    enum SpeakFlags {
        SVSFDefault = 0,
        SVSFlagsAsync = 1,
        SVSFPurgeBeforeSpeak = 2,
        SVSFIsXML = 8,
        SVSFIsNotXML = 16,
    };

    using QObject::QObject;

    virtual VoiceToken Voice() const = 0;
    virtual void setVoice(const VoiceToken &voice) = 0;
    // The output at that index of VoiceLayer::audioOutputs().
    virtual void setAudioOutputAt(int index) = 0;
    virtual int AudioFormat() const = 0;
    virtual void setAudioFormat(int number) = 0;
    virtual int Rate() const = 0;
    virtual void setRate(int rate) = 0;
    virtual int Volume() const = 0;
    virtual void setVolume(int volume) = 0;
    virtual int Speak(const QString &text, int flags, const PronunciationHint &hint = {}) = 0;
    virtual bool readsPinyin() const = 0;
    virtual bool isBusy() const = 0;

Q_SIGNALS:
    void StartStream(int streamNumber, qint64 streamPosition);
    void EndStream(int streamNumber, qint64 streamPosition);
    void Word(int streamNumber, qint64 streamPosition, int characterPosition, int length);
    void Bookmark(int streamNumber, qint64 streamPosition, const QString &bookmark);
    void VoiceChange(int streamNumber, qint64 streamPosition, const zilumo::VoiceToken &voice);
    // Audio of a reading handed to the output (bytes in the reading's format).
    void AudioWritten(int streamNumber, qint64 bytes);
};

// The voice layer: the engine, its voices, the sound server's outputs and the
// voices made of them. Throws a RuntimeError when the engine cannot start or
// the layer cannot be loaded.
class VoiceLayer {
public:
    virtual ~VoiceLayer() = default;

    // The installed voices and the descriptions of the sound server's
    // outputs, in the same order on every call.
    virtual QList<VoiceToken> voices() = 0;
    virtual QStringList audioOutputs() = 0;
    // A voice on the preferred voice (SpVoice's constructor).
    virtual std::unique_ptr<SpeechVoice> newVoice() = 0;
};

// The program's voice layer, made on first use. A program gets it linked in
// with zilumo_speech (the tests, the tools) or loaded from the voice module
// the first time it is asked for (zilumo_voice_loader: the program, which
// asks only after its first card is painted).
VoiceLayer &voiceLayer();

}  // namespace zilumo

Q_DECLARE_METATYPE(zilumo::VoiceToken)
