#include "speech/SpVoice.h"

#include "app/RuntimeError.h"
#include "reading/Dictionary.h"
#include "speech/AudioFormats.h"
#include "speech/EspeakEngine.h"

#include <QAudioSink>
#include <QMediaDevices>
#include <QThreadPool>

namespace zilumo {

namespace {

const QString Source = QStringLiteral("Voice");

// The output's buffer. Each reading ends with this much silence: the sound
// server starts playing only once a buffer's worth is waiting, so a short
// reading would otherwise never be heard to its end.
constexpr int SinkBufferMs = 150;

// How often the voice feeds the output and looks at what it has played.
constexpr int TickMs = 10;

std::atomic<quint64> s_nextJobId{1};

RuntimeError invalidValue(const QString &what)
{
    return RuntimeError(ErrorNumber::InvalidPropertyValue, Source, QStringLiteral("Invalid property value: %1").arg(what));
}

// The sink format of a format number (an invalid QAudioFormat outside 4..39).
QAudioFormat sinkFormat(int number)
{
    QAudioFormat format;
    const AudioFormatType *type = AudioFormats::byNumber(number);
    if (!type)
        return format;
    format.setSampleRate(type->sampleRate);
    format.setChannelCount(type->channels);
    format.setSampleFormat(type->bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return format;
}

}  // namespace

struct SpVoice::Stream {
    struct Event {
        qint64 byte = 0;  // from the stream's start
        bool word = true;
        int position = 0;  // word: position, length; bookmark: index
        int length = 0;
    };

    int number = 0;
    quint64 jobId = 0;
    std::shared_ptr<std::atomic_bool> cancelled;
    QAudioDevice device;
    int format = 0;
    int bytesPerFrame = 1;
    QStringList bookmarks;

    QByteArray pending;      // converted audio not yet handed to the output
    qint64 speechBytes = 0;  // audio received, the closing silence not counted
    qint64 sinkStart = -1;   // where the stream begins in the output's bytes
    std::deque<Event> events;
    bool synthesised = false;
    bool started = false;
};

SpVoice::SpVoice(QObject *parent) : SpeechVoice(parent), m_format(AudioFormats::Default)
{
    qRegisterMetaType<zilumo::VoiceToken>();
    const QList<VoiceToken> voices = GetVoices();
    if (voices.isEmpty())
        throw RuntimeError(ErrorNumber::EngineError, Source, QStringLiteral("No voice is installed."));
    m_voice = voices.first();
    for (const VoiceToken &voice : voices) {
        if (voice.description.compare(PreferredVoiceDescription, Qt::CaseInsensitive) == 0)
            m_voice = voice;
    }
    m_output = QMediaDevices::defaultAudioOutput();
    // The reading dictionary is loaded now, beside the window's start, not
    // on the first reading.
    QThreadPool::globalInstance()->start([] { Dictionary::instance(); });
    m_tick.setInterval(TickMs);
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, &SpVoice::pump);
    connect(&EspeakEngine::instance(), &EspeakEngine::output, this, &SpVoice::onOutput, Qt::QueuedConnection);
}

SpVoice::~SpVoice()
{
    purge();
    closeSink();
}

QList<VoiceToken> SpVoice::GetVoices()
{
    QList<VoiceToken> tokens;
    for (const EngineVoice &voice : EspeakEngine::instance().voices())
        tokens.append({voice.identifier, voice.description});
    return tokens;
}

QList<AudioOutputToken> SpVoice::GetAudioOutputs()
{
    QList<AudioOutputToken> tokens;
    for (const QAudioDevice &device : QMediaDevices::audioOutputs())
        tokens.append({device});
    return tokens;
}

void SpVoice::setVoice(const VoiceToken &voice)
{
    if (voice.id.isEmpty())
        throw invalidValue(QStringLiteral("Voice"));
    const bool changed = !(voice == m_voice);
    m_voice = voice;
    if (changed && isBusy()) {
        const int stream = m_streams.front()->number;
        QMetaObject::invokeMethod(
            this, [this, stream, voice] { Q_EMIT VoiceChange(stream, 0, voice); }, Qt::QueuedConnection);
    }
}

void SpVoice::setAudioOutput(const AudioOutputToken &output)
{
    if (output.device.isNull())
        throw invalidValue(QStringLiteral("AudioOutput"));
    m_output = output.device;
}

void SpVoice::setAudioOutputAt(int index)
{
    const QList<AudioOutputToken> outputs = GetAudioOutputs();
    if (index < 0 || index >= outputs.size())
        throw invalidValue(QStringLiteral("AudioOutput"));
    setAudioOutput(outputs.at(index));
}

void SpVoice::setAudioFormat(int number)
{
    if (!AudioFormats::byNumber(number))
        throw invalidValue(QStringLiteral("Format.Type"));
    if (!m_output.isNull() && !m_output.isFormatSupported(sinkFormat(number)))
        throw invalidValue(QStringLiteral("Format.Type"));
    m_format = number;
}

void SpVoice::setRate(int rate)
{
    if (rate < -10 || rate > 10)
        throw invalidValue(QStringLiteral("Rate"));
    m_rate = rate;
}

void SpVoice::setVolume(int volume)
{
    if (volume < 0 || volume > 100)
        throw invalidValue(QStringLiteral("Volume"));
    m_volume = volume;
    if (m_sink)
        m_sink->setVolume(volume / 100.0);
}

int SpVoice::Speak(const QString &text, int flags, const PronunciationHint &hint)
{
    if (flags & SVSFPurgeBeforeSpeak)
        purge();

    const bool xml = (flags & SVSFIsXML) || (!(flags & SVSFIsNotXML) && text.trimmed().startsWith(u'<'));
    EngineText engineText;
    if (xml) {
        SapiXmlResult result = SapiXml::translate(text, hint, m_rate, readsPinyin());
        if (!result.ok)
            throw RuntimeError(ErrorNumber::InvalidProcedureCall, Source,
                               QStringLiteral("The text is not valid SAPI XML: %1").arg(result.error));
        engineText = std::move(result.text);
    } else {
        engineText = SapiXml::plainText(text, hint, readsPinyin());
    }
    if (m_output.isNull())
        throw RuntimeError(ErrorNumber::ObjectRequired, Source, QStringLiteral("There is no audio output."));

    auto stream = std::make_unique<Stream>();
    stream->number = ++m_lastStreamNumber;
    stream->jobId = s_nextJobId++;
    stream->cancelled = std::make_shared<std::atomic_bool>(false);
    stream->device = m_output;
    stream->format = m_format;
    stream->bytesPerFrame = sinkFormat(m_format).bytesPerFrame();
    for (const EngineText::Bookmark &mark : engineText.bookmarks)
        stream->bookmarks.append(mark.name);

    // With nothing ahead of it the reading gets its output now, so that a
    // missing or refusing output is reported to the caller.
    if (!engineText.ssml.isEmpty() && m_streams.empty()
        && (!m_sink || m_sinkDevice != stream->device || m_sinkFormat != stream->format)) {
        if (!openSink(*stream))
            throw RuntimeError(ErrorNumber::ObjectRequired, Source, QStringLiteral("The audio output cannot be opened."));
    }

    SynthesisJob job;
    job.id = stream->jobId;
    job.cancelled = stream->cancelled;
    job.text = std::move(engineText);
    job.voice = m_voice.id;
    job.rate = m_rate;
    job.formatNumber = m_format;
    const int number = stream->number;
    m_streams.push_back(std::move(stream));
    EspeakEngine::instance().queue(job);
    m_tick.start();
    return number;
}

bool SpVoice::readsPinyin() const
{
    return m_voice.description == PreferredVoiceDescription
        || m_voice.id.contains(QStringLiteral("pinyin"), Qt::CaseInsensitive);
}

void SpVoice::purge()
{
    if (m_streams.empty())
        return;
    for (const auto &stream : m_streams)
        stream->cancelled->store(true);
    m_streams.clear();
    // Sound already handed to the output is dropped with it.
    if (m_sink && processedBytes() < m_sinkWritten)
        closeSink();
}

void SpVoice::onOutput(const SynthesisOutput &piece)
{
    Stream *stream = nullptr;
    for (const auto &s : m_streams) {
        if (s->jobId == piece.jobId)
            stream = s.get();
    }
    if (!stream)
        return;  // purged, or another voice's
    stream->pending += piece.audio;
    stream->speechBytes += piece.audio.size();
    for (const SynthesisOutput::Event &event : piece.events)
        stream->events.push_back({event.frame * stream->bytesPerFrame, event.word, event.position, event.length});
    if (piece.finished) {
        stream->synthesised = true;
        if (stream->speechBytes == 0) {
            pump();
            return;
        }
        const QAudioFormat format = sinkFormat(stream->format);
        const char silence = format.sampleFormat() == QAudioFormat::UInt8 ? char(0x80) : char(0);
        stream->pending += QByteArray(format.bytesForDuration(SinkBufferMs * 1000), silence);
    }
    pump();
}

void SpVoice::pump()
{
    if (m_pumping)
        return;
    m_pumping = true;
    while (step()) {
    }
    m_pumping = false;
    if (m_streams.empty())
        m_tick.stop();
}

// One thing at a time, each ending in at most one event: a handler may speak
// again (and so change the streams) before the next step looks at them.
bool SpVoice::step()
{
    if (m_streams.empty())
        return false;
    Stream &head = *m_streams.front();
    // A reading without sound (an empty text) needs no output.
    const bool silent = head.synthesised && head.speechBytes == 0;
    if (!silent && (!m_sink || m_sinkDevice != head.device || m_sinkFormat != head.format)) {
        if (!openSink(head)) {
            failAll();
            return true;
        }
    }

    // Hand audio to the output, reading by reading in order.
    const qint64 free = m_sink ? m_sink->bytesFree() : 0;
    for (const auto &pointer : m_streams) {
        Stream &stream = *pointer;
        if (stream.synthesised && stream.speechBytes == 0)
            continue;
        if (!m_sink || stream.device != m_sinkDevice || stream.format != m_sinkFormat)
            break;
        if (!stream.pending.isEmpty()) {
            qint64 size = qMin<qint64>(free, stream.pending.size());
            size -= size % stream.bytesPerFrame;
            if (size <= 0)
                break;
            if (stream.sinkStart < 0)
                stream.sinkStart = m_sinkWritten;
            const qint64 written = m_sinkInput->write(stream.pending.constData(), size);
            if (written <= 0)
                break;
            stream.pending.remove(0, written);
            m_sinkWritten += written;
            Q_EMIT AudioWritten(stream.number, written);
            return true;
        }
        if (!stream.synthesised)
            break;
    }

    if (head.sinkStart < 0 && !silent)
        return false;
    if (!head.started) {
        head.started = true;
        Q_EMIT StartStream(head.number, 0);
        return true;
    }
    const qint64 played = silent ? 0 : processedBytes() - head.sinkStart;
    const bool ended = head.synthesised && head.pending.isEmpty() && played >= head.speechBytes;
    if (!head.events.empty() && (ended || head.events.front().byte <= played)) {
        const Stream::Event event = head.events.front();
        head.events.pop_front();
        const int number = head.number;
        if (event.word)
            Q_EMIT Word(number, event.byte, event.position, event.length);
        else if (event.position < head.bookmarks.size())
            Q_EMIT Bookmark(number, event.byte, head.bookmarks.at(event.position));
        return true;
    }
    if (ended) {
        const int number = head.number;
        const qint64 position = head.speechBytes;
        m_streams.pop_front();
        Q_EMIT EndStream(number, position);
        return true;
    }
    return false;
}

bool SpVoice::openSink(const Stream &stream)
{
    closeSink();
    const QAudioFormat format = sinkFormat(stream.format);
    if (stream.device.isNull() || !format.isValid())
        return false;
    // Not a child: its destructor runs the event loop, which must not happen
    // inside the voice's own destructor.
    m_sink = new QAudioSink(stream.device, format);
    m_sink->setBufferSize(format.bytesForDuration(SinkBufferMs * 1000));
    m_sink->setVolume(m_volume / 100.0);
    m_sinkInput = m_sink->start();
    if (!m_sinkInput || m_sink->error() != QAudio::NoError) {
        closeSink();
        return false;
    }
    m_sinkDevice = stream.device;
    m_sinkFormat = stream.format;
    m_sinkBytesPerSecond = format.bytesForDuration(1000000);
    m_sinkWritten = 0;
    connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && m_sink && m_sink->error() != QAudio::NoError)
            QMetaObject::invokeMethod(this, &SpVoice::failAll, Qt::QueuedConnection);
    });
    return true;
}

void SpVoice::closeSink()
{
    if (!m_sink)
        return;
    m_sink->disconnect(this);
    m_sink->stop();
    m_sink->deleteLater();  // its destructor runs the event loop: not from here
    m_sink = nullptr;
    m_sinkInput = nullptr;
    m_sinkDevice = QAudioDevice();
    m_sinkFormat = 0;
    m_sinkWritten = 0;
}

// The output failed: every reading ends, so that nobody waits for sound that
// will not come.
void SpVoice::failAll()
{
    closeSink();
    if (m_streams.empty())
        return;
    const int number = m_streams.front()->number;
    const bool started = m_streams.front()->started;
    for (const auto &stream : m_streams)
        stream->cancelled->store(true);
    m_streams.clear();
    if (!started)
        Q_EMIT StartStream(number, 0);
    Q_EMIT EndStream(number, 0);
}

qint64 SpVoice::processedBytes() const
{
    if (!m_sink)
        return 0;
    return m_sink->processedUSecs() * m_sinkBytesPerSecond / 1000000;
}

}  // namespace zilumo
