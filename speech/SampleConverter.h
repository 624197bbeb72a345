#pragma once

#include "speech/AudioFormats.h"

#include <QByteArray>

#include <cstdint>

struct soxr;

namespace zilumo {

// Turns the engine's mono 16-bit samples into one of the 36 audio formats:
// resampled with libsoxr, written as 8-bit unsigned or 16-bit signed samples,
// copied to both channels for stereo. Fed piece by piece; flush() gives what
// the resampler still holds at the end.
class SampleConverter {
public:
    // Throws a RuntimeError when the resampler cannot be set up.
    SampleConverter(int inputRate, const AudioFormatType &target);
    ~SampleConverter();
    SampleConverter(const SampleConverter &) = delete;
    SampleConverter &operator=(const SampleConverter &) = delete;

    QByteArray convert(const std::int16_t *samples, qsizetype count);
    QByteArray flush();

    const AudioFormatType &target() const { return m_target; }
    int bytesPerFrame() const { return m_target.channels * m_target.bitsPerSample / 8; }
    // Output frame for an input sample index (the resampler keeps time aligned).
    qint64 outputFrame(qint64 inputSample) const;

private:
    QByteArray process(const std::int16_t *samples, qsizetype count);
    void append(QByteArray &out, const float *frames, qsizetype count) const;

    int m_inputRate;
    AudioFormatType m_target;
    soxr *m_soxr = nullptr;
};

}  // namespace zilumo
