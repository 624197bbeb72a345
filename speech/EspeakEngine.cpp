#include "speech/EspeakEngine.h"

#include "app/RuntimeError.h"
#include "app/StartTrace.h"
#include "speech/AudioFormats.h"
#include "speech/SampleConverter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <espeak-ng/speak_lib.h>

#include <cmath>
#include <exception>
#include <optional>

namespace zilumo {

namespace {

const QString Source = QStringLiteral("Voice");

// Length of the sound pieces the engine hands over, in milliseconds: short
// enough that the first sound of a reading is ready at once.
constexpr int PieceMs = 50;

EspeakEngine *s_instance = nullptr;

// The job being synthesised; only the engine thread touches it.
struct Running {
    const SynthesisJob *job = nullptr;
    SampleConverter *converter = nullptr;
    const std::function<void(const SynthesisOutput &)> *consumer = nullptr;
    std::exception_ptr failure;
};
Running *s_running = nullptr;

int synthCallback(short *wav, int count, espeak_EVENT *events)
{
    Running *run = s_running;
    if (!run || run->job->cancelled->load())
        return 1;  // stops the synthesis
    try {
        SynthesisOutput piece;
        piece.jobId = run->job->id;
        if (wav && count > 0)
            piece.audio = run->converter->convert(reinterpret_cast<const std::int16_t *>(wav), count);
        for (const espeak_EVENT *e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
            const qint64 frame = run->converter->outputFrame(e->sample);
            // After a stopped synthesis the engine sends empty words of the
            // old text; a real word has a length.
            if (e->type == espeakEVENT_WORD && e->length > 0) {
                int position = 0;
                int length = 0;
                if (run->job->text.sourceSpan(e->text_position - 1, e->length, position, length))
                    piece.events.append({true, position, length, frame});
            } else if (e->type == espeakEVENT_MARK && e->id.name) {
                bool ok = false;
                const int index = QString::fromUtf8(e->id.name).toInt(&ok);
                if (ok && index >= 0 && index < run->job->text.bookmarks.size())
                    piece.events.append({false, index, 0, frame});
            }
        }
        if (!piece.audio.isEmpty() || !piece.events.isEmpty())
            (*run->consumer)(piece);
    } catch (...) {
        run->failure = std::current_exception();
        return 1;
    }
    return 0;
}

}  // namespace

EspeakEngine &EspeakEngine::instance()
{
    if (!s_instance) {
        qRegisterMetaType<zilumo::SynthesisOutput>();
        s_instance = new EspeakEngine;
        qAddPostRoutine(&EspeakEngine::shutDown);
    }
    return *s_instance;
}

EspeakEngine::EspeakEngine()
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("speech engine"));
    m_worker = new QObject;
    m_worker->moveToThread(m_thread);
    m_thread->start();
}

EspeakEngine::~EspeakEngine()
{
    if (m_started)
        runBlocking([] { espeak_Terminate(); });
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
    delete m_thread;
}

void EspeakEngine::shutDown()
{
    delete s_instance;
    s_instance = nullptr;
}

template <class F>
void EspeakEngine::runBlocking(F &&work)
{
    std::exception_ptr failure;
    auto call = [&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    };
    if (QThread::currentThread() == m_thread)
        call();
    else
        QMetaObject::invokeMethod(m_worker, call, Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}

void EspeakEngine::ensureStarted()
{
    if (m_started)
        return;
    if (!m_startError.isEmpty())
        throw RuntimeError(ErrorNumber::EngineError, Source, m_startError);
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, PieceMs, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
        m_startError = QStringLiteral("The speech engine could not be started (no voice data).");
        throw RuntimeError(ErrorNumber::EngineError, Source, m_startError);
    }
    m_sampleRate = rate;
    espeak_SetSynthCallback(synthCallback);
    const espeak_VOICE **list = espeak_ListVoices(nullptr);
    for (int i = 0; list && list[i]; ++i) {
        EngineVoice voice;
        voice.identifier = QString::fromUtf8(list[i]->identifier);
        voice.description = QString::fromUtf8(list[i]->name);
        // languages: a priority byte, then the language name.
        if (list[i]->languages && list[i]->languages[0])
            voice.language = QString::fromUtf8(list[i]->languages + 1);
        m_voices.append(voice);
    }
    m_started = true;
    m_ready.store(true);
    StartTrace::mark("voice engine started");
}

QList<EngineVoice> EspeakEngine::voices()
{
    if (!m_ready.load())
        runBlocking([this] { ensureStarted(); });
    return m_voices;
}

QString EspeakEngine::phonemes(const QString &voice, const QString &text)
{
    QString result;
    runBlocking([&] {
        ensureStarted();
        if (espeak_SetVoiceByName(voice.toUtf8().constData()) != EE_OK)
            throw RuntimeError(ErrorNumber::EngineError, Source, QStringLiteral("No voice %1").arg(voice));
        const QByteArray utf8 = text.toUtf8();
        const void *position = utf8.constData();
        while (position) {
            const char *clause = espeak_TextToPhonemes(&position, espeakCHARS_UTF8, 0);
            if (!clause)
                break;
            if (!result.isEmpty())
                result += u' ';
            result += QString::fromUtf8(clause);
        }
    });
    return result;
}

EspeakEngine::Speed EspeakEngine::speedFor(int rate)
{
    const double factor = SapiXml::rateFactor(qBound(-10, rate, 10));
    Speed speed;
    speed.wordsPerMinute = int(std::lround(espeakRATE_NORMAL * factor));
    if (speed.wordsPerMinute < espeakRATE_MINIMUM) {
        // The engine goes no slower than its minimum; the rest of the slowing
        // down is a pause between words (about 10 units make up a third of
        // the minimum speed for Mandarin syllables).
        speed.wordGap = int(std::lround(10.0 * (1.0 / factor - double(espeakRATE_NORMAL) / espeakRATE_MINIMUM)));
        speed.wordsPerMinute = espeakRATE_MINIMUM;
    }
    return speed;
}

void EspeakEngine::synthesize(const SynthesisJob &job, const std::function<void(const SynthesisOutput &)> &consumer)
{
    auto fail = [&](const QString &why) {
        SynthesisOutput last;
        last.jobId = job.id;
        last.finished = true;
        last.error = why;
        consumer(last);
    };
    try {
        ensureStarted();
        const AudioFormatType *format = AudioFormats::byNumber(job.formatNumber);
        if (!format)
            throw RuntimeError(ErrorNumber::InvalidArgument, Source, QStringLiteral("No audio format %1").arg(job.formatNumber));
        if (espeak_SetVoiceByName(job.voice.toUtf8().constData()) != EE_OK)
            throw RuntimeError(ErrorNumber::EngineError, Source, QStringLiteral("No voice %1").arg(job.voice));
        const Speed speed = speedFor(job.rate);
        espeak_SetParameter(espeakRATE, speed.wordsPerMinute, 0);
        espeak_SetParameter(espeakWORDGAP, speed.wordGap, 0);
        espeak_SetParameter(espeakVOLUME, 100, 0);

        SampleConverter converter(m_sampleRate, *format);
        Running run{&job, &converter, &consumer, nullptr};
        s_running = &run;
        const QByteArray text = job.text.ssml.toUtf8();
        const espeak_ERROR status = espeak_Synth(text.constData(), size_t(text.size()) + 1, 0, POS_CHARACTER, 0,
                                                 espeakCHARS_UTF8 | espeakSSML, nullptr, nullptr);
        s_running = nullptr;
        if (run.failure)
            std::rethrow_exception(run.failure);
        if (job.cancelled->load())
            return;
        if (status != EE_OK)
            throw RuntimeError(ErrorNumber::EngineError, Source, QStringLiteral("The engine refused the text."));
        SynthesisOutput last;
        last.jobId = job.id;
        last.audio = converter.flush();
        last.finished = true;
        consumer(last);
    } catch (const RuntimeError &error) {
        s_running = nullptr;
        fail(error.description());
    }
}

void EspeakEngine::queue(const SynthesisJob &job)
{
    QMetaObject::invokeMethod(
        m_worker,
        [this, job] {
            if (job.cancelled->load())
                return;
            synthesize(job, [this](const SynthesisOutput &piece) { Q_EMIT output(piece); });
        },
        Qt::QueuedConnection);
}

void EspeakEngine::runNow(const SynthesisJob &job, const std::function<void(const SynthesisOutput &)> &consumer)
{
    runBlocking([&] { synthesize(job, consumer); });
}

}  // namespace zilumo
