#include "SpeechTestSupport.h"

#include "speech/VoiceLayer.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>

#include <cmath>
#include <cstdlib>

namespace zilumo::test {

VoiceEventLog::VoiceEventLog(SpeechVoice &voice)
{
    m_clock.start();
    connect(&voice, &SpeechVoice::StartStream, this, [this](int stream, qint64 at) { add(Start, stream, at); });
    connect(&voice, &SpeechVoice::EndStream, this, [this](int stream, qint64 at) { add(End, stream, at); });
    connect(&voice, &SpeechVoice::Word, this, [this](int stream, qint64 at, int position, int length) {
        add(Word, stream, at, position, length);
    });
    connect(&voice, &SpeechVoice::Bookmark, this,
            [this](int stream, qint64 at, const QString &name) { add(Bookmark, stream, at, 0, 0, name); });
    connect(&voice, &SpeechVoice::AudioWritten, this, [this](int stream, qint64 bytes) { add(Written, stream, 0, int(bytes)); });
}

void VoiceEventLog::add(Kind kind, int stream, qint64 at, int position, int length, const QString &name)
{
    Entry entry;
    entry.kind = kind;
    entry.stream = stream;
    entry.streamPosition = at;
    entry.position = position;
    entry.length = length;
    entry.name = name;
    entry.msecs = m_clock.elapsed();
    m_entries.append(entry);
}

QList<VoiceEventLog::Entry> VoiceEventLog::of(int stream, Kind kind) const
{
    QList<Entry> result;
    for (const Entry &entry : m_entries) {
        if (entry.stream == stream && entry.kind == kind)
            result.append(entry);
    }
    return result;
}

QList<VoiceEventLog::Entry> VoiceEventLog::of(int stream) const
{
    QList<Entry> result;
    for (const Entry &entry : m_entries) {
        if (entry.stream == stream && entry.kind != Written)
            result.append(entry);
    }
    return result;
}

qint64 VoiceEventLog::bytesWritten(int stream) const
{
    qint64 total = 0;
    for (const Entry &entry : of(stream, Written))
        total += entry.position;
    return total;
}

SinkRecorder::SinkRecorder()
{
    // The sound server's own recorder: Qt does not list monitor sources.
    m_parec.setProgram(QStringLiteral("parec"));
    m_parec.setArguments({QStringLiteral("--device=zilumo_null.monitor"), QStringLiteral("--raw"),
                          QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                          QStringLiteral("--rate=%1").arg(Rate), QStringLiteral("--latency-msec=20")});
    connect(&m_parec, &QProcess::readyReadStandardOutput, this, &SinkRecorder::read);
    m_parec.start();
    if (!m_parec.waitForStarted(5000))
        return;
    // Recording has begun once the first samples (silence) come in.
    QElapsedTimer waited;
    waited.start();
    while (m_samples.empty() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

SinkRecorder::~SinkRecorder()
{
    m_parec.kill();
    m_parec.waitForFinished(2000);
}

bool SinkRecorder::isRecording() const { return m_parec.state() == QProcess::Running && !m_samples.empty(); }

void SinkRecorder::read()
{
    m_pending += m_parec.readAllStandardOutput();
    const qsizetype usable = m_pending.size() / 2 * 2;
    const auto *samples = reinterpret_cast<const std::int16_t *>(m_pending.constData());
    m_samples.insert(m_samples.end(), samples, samples + usable / 2);
    m_pending.remove(0, usable);
}

qsizetype SinkRecorder::loudSamples(qsizetype from, qsizetype to) const
{
    if (to < 0 || to > mark())
        to = mark();
    qsizetype loud = 0;
    for (qsizetype i = from; i < to; ++i) {
        if (std::abs(int(m_samples[size_t(i)])) > 300)
            ++loud;
    }
    return loud;
}

double SinkRecorder::rms(qsizetype from, qsizetype to) const
{
    if (to < 0 || to > mark())
        to = mark();
    if (to <= from)
        return 0;
    double sum = 0;
    for (qsizetype i = from; i < to; ++i)
        sum += double(m_samples[size_t(i)]) * m_samples[size_t(i)];
    return std::sqrt(sum / double(to - from));
}

bool soundServerReady(QString &why)
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        why = QStringLiteral("PULSE_SERVER is not set: run the speech tests through ctest or "
                             "tools/with-sound-server.sh (or source tools/sound-server.sh and call "
                             "start_test_sound_server)");
        return false;
    }
    for (const QAudioDevice &device : QMediaDevices::audioOutputs()) {
        if (device.id() == "zilumo_null")
            return true;
    }
    why = QStringLiteral("the sound server at %1 has no null sink zilumo_null").arg(qEnvironmentVariable("PULSE_SERVER"));
    return false;
}

}  // namespace zilumo::test
