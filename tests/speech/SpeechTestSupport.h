#pragma once

#include <QProcess>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace zilumo {
class SpeechVoice;
}

namespace zilumo::test {

// Every event of a voice, in order, with the time it arrived.
class VoiceEventLog : public QObject {
    Q_OBJECT
public:
    enum Kind { Start, Word, Bookmark, End, Written };
    struct Entry {
        Kind kind = Start;
        int stream = 0;
        qint64 streamPosition = 0;
        int position = 0;  // Word: character position; Written: bytes
        int length = 0;
        QString name;      // Bookmark
        qint64 msecs = 0;  // since the log was made
    };

    explicit VoiceEventLog(SpeechVoice &voice);

    const QList<Entry> &entries() const { return m_entries; }
    QList<Entry> of(int stream, Kind kind) const;
    QList<Entry> of(int stream) const;  // every kind but Written
    bool ended(int stream) const { return !of(stream, End).isEmpty(); }
    qint64 bytesWritten(int stream) const;
    void clear() { m_entries.clear(); }

private:
    void add(Kind kind, int stream, qint64 at, int position = 0, int length = 0, const QString &name = {});

    QList<Entry> m_entries;
    QElapsedTimer m_clock;
};

// Records what the test sound server's null sink plays (from its monitor).
class SinkRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr int Rate = 22050;

    SinkRecorder();
    ~SinkRecorder() override;
    bool isRecording() const;
    qsizetype mark() const { return qsizetype(m_samples.size()); }
    // Samples from mark `from` (to the end) that are clearly not silence.
    qsizetype loudSamples(qsizetype from = 0, qsizetype to = -1) const;
    double rms(qsizetype from, qsizetype to = -1) const;

private:
    void read();

    QProcess m_parec;
    QByteArray m_pending;
    std::vector<std::int16_t> m_samples;
};

// The check of a test run: the sound server the speech tests need answers
// and has the null sink.
bool soundServerReady(QString &why);

}  // namespace zilumo::test
