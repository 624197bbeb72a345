#pragma once

#include "speech/SapiXml.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace zilumo {

// A voice of the engine.
struct EngineVoice {
    QString identifier;   // what selects it ("sit/cmn-Latn-pinyin")
    QString description;  // its display name ("Chinese (Mandarin, latin as Pinyin)")
    QString language;     // its first language ("cmn-latn-pinyin")
};

// One reading for the engine to synthesise.
struct SynthesisJob {
    quint64 id = 0;
    std::shared_ptr<std::atomic_bool> cancelled = std::make_shared<std::atomic_bool>(false);
    EngineText text;
    QString voice;       // EngineVoice::identifier
    int rate = 0;        // -10..10
    int formatNumber = 0;  // 4..39
};

// What the engine has made of a job so far: audio in the job's format and the
// words and bookmarks within it, in the engine's order, placed by output frame
// from the job's start.
struct SynthesisOutput {
    struct Event {
        bool word = true;  // a word, else a bookmark
        int position = 0;  // word: position in the text given to Speak; bookmark: index into EngineText::bookmarks
        int length = 0;    // word: length
        qint64 frame = 0;
    };
    quint64 jobId = 0;
    QByteArray audio;
    QList<Event> events;
    bool finished = false;  // the last piece of the job
    QString error;          // set when synthesis failed (finished is then true)
};

// The speech engine (libespeak-ng) on a thread of its own. The engine keeps
// global state and is not re-entrant, so there is one engine thread for the
// process and every engine call runs there; jobs run one after another in the
// order they were queued. Results come back through output(), which is emitted
// on the engine thread: receivers connect with a queued connection.
class EspeakEngine : public QObject {
    Q_OBJECT
public:
    // The one engine, created on first use (a QCoreApplication must exist)
    // and stopped when the application object goes.
    static EspeakEngine &instance();

    // Installed voices in the engine's order. Throws a RuntimeError when the
    // engine cannot start (no data, say). Once the engine runs, the answer
    // never waits for a synthesis in progress.
    QList<EngineVoice> voices();

    // The phonemes the engine makes of text with a voice (espeak's own
    // notation, language switches shown as "(en)"). Throws on failure.
    QString phonemes(const QString &voice, const QString &text);

    // Queues a job; its output arrives through output(). A cancelled job stops
    // at the next piece and sends nothing more.
    void queue(const SynthesisJob &job);

    // Runs a job on the engine thread and waits for it, handing each piece to
    // consumer on that thread (for measurements; never from the window's
    // event handlers).
    void runNow(const SynthesisJob &job, const std::function<void(const SynthesisOutput &)> &consumer);

    // Engine speed settings for a rate step: words per minute, and a pause
    // between words (units of 10 ms) where the engine's slowest speed is not
    // slow enough.
    struct Speed {
        int wordsPerMinute = 175;
        int wordGap = 0;
    };
    static Speed speedFor(int rate);

Q_SIGNALS:
    void output(const zilumo::SynthesisOutput &piece);

private:
    EspeakEngine();
    ~EspeakEngine() override;
    static void shutDown();

    void ensureStarted();  // on the engine thread; throws
    void synthesize(const SynthesisJob &job, const std::function<void(const SynthesisOutput &)> &consumer);
    template <class F>
    void runBlocking(F &&work);

    QThread *m_thread = nullptr;
    QObject *m_worker = nullptr;  // lives on the engine thread
    bool m_started = false;  // engine thread only
    QString m_startError;
    int m_sampleRate = 0;
    QList<EngineVoice> m_voices;  // written once, before m_ready
    std::atomic_bool m_ready{false};
};

}  // namespace zilumo

Q_DECLARE_METATYPE(zilumo::SynthesisOutput)
