#pragma once

#include "speech/VoiceLayer.h"

#include <QAudioDevice>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <deque>
#include <memory>

class QAudioSink;
class QIODevice;

namespace zilumo {

struct SynthesisOutput;

// An audio output of the sound server.
struct AudioOutputToken {
    QAudioDevice device;
    QString GetDescription() const { return device.description(); }
};

// The program's voice: what it reads, with which voice, how fast and loud, to
// which output and in which audio format.
//
// Speak() returns at once. The engine synthesises on its own thread; the
// sound is converted to the chosen format and played on the chosen output.
// The events come on the voice's thread as ordinary queued events, never
// inside Speak(): StartStream when the reading's first sound goes to the
// output, Word when the output has played up to a word (its position and
// length count UTF-16 units of the text given to Speak, from 0), EndStream
// when the reading has been played to its end. A reading dropped by a purge
// sends nothing more.
class SpVoice : public SpeechVoice {
    Q_OBJECT
public:
    // A voice on the preferred voice if it is installed (else the engine's
    // first), the default output and format 22. Throws a RuntimeError when the
    // engine cannot start.
    explicit SpVoice(QObject *parent = nullptr);
    ~SpVoice() override;

    // The installed voices and the sound server's outputs, in the same order
    // on every call. GetVoices throws when the engine cannot start.
    static QList<VoiceToken> GetVoices();
    static QList<AudioOutputToken> GetAudioOutputs();

    VoiceToken Voice() const override { return m_voice; }
    void setVoice(const VoiceToken &voice) override;
    AudioOutputToken AudioOutput() const { return {m_output}; }
    void setAudioOutput(const AudioOutputToken &output);
    // GetAudioOutputs().at(index); error 380 for an index outside the list.
    void setAudioOutputAt(int index) override;

    // The audio format by its number, 4 to 39 (error 380 otherwise, or when
    // the output cannot play it); applies from the next reading.
    int AudioFormat() const override { return m_format; }
    void setAudioFormat(int number) override;

    // -10 to 10 (10 about three times, -10 about a third of the normal speed);
    // applies from the next reading. Error 380 outside the range.
    int Rate() const override { return m_rate; }
    void setRate(int rate) override;
    // 0 to 100; applies at once. Error 380 outside the range.
    int Volume() const override { return m_volume; }
    void setVolume(int volume) override;

    // Reads text. Flags: SVSFPurgeBeforeSpeak drops whatever is being read or
    // waiting; SVSFIsXML reads the text as SAPI XML, SVSFIsNotXML as plain
    // text, neither as XML when it begins with "<". Reading is always
    // asynchronous. The hint gives the reading of the card's own item. The
    // preferred voice is given the program's own reading of the text
    // (TextReader: tone-numbered pinyin, one engine word per syllable, so
    // that Word events still place the characters read). Throws a RuntimeError (nothing is read) for malformed markup or when
    // there is no audio output. Returns the reading's stream number.
    int Speak(const QString &text, int flags, const PronunciationHint &hint = {}) override;

    // Whether the voice is given the program's own reading (tone-numbered
    // pinyin, TextReader) rather than the text: true for the preferred voice.
    bool readsPinyin() const override;

    // True while readings are being synthesised or played.
    bool isBusy() const override { return !m_streams.empty(); }

private:
    struct Stream;

    void purge();
    void onOutput(const SynthesisOutput &piece);
    void pump();
    bool step();
    bool openSink(const Stream &stream);
    void closeSink();
    void failAll();
    qint64 processedBytes() const;

    VoiceToken m_voice;
    QAudioDevice m_output;
    int m_format;
    int m_rate = 0;
    int m_volume = 100;

    std::deque<std::unique_ptr<Stream>> m_streams;
    int m_lastStreamNumber = 0;

    QAudioSink *m_sink = nullptr;
    QIODevice *m_sinkInput = nullptr;
    QAudioDevice m_sinkDevice;
    int m_sinkFormat = 0;
    int m_sinkBytesPerSecond = 0;
    qint64 m_sinkWritten = 0;  // bytes handed to the sink since it was opened
    QTimer m_tick;
    bool m_pumping = false;
};

}  // namespace zilumo
