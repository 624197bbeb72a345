#include "speech/SampleConverter.h"

#include "app/RuntimeError.h"

#include <soxr.h>

#include <cmath>
#include <vector>

namespace zilumo {

SampleConverter::SampleConverter(int inputRate, const AudioFormatType &target)
    : m_inputRate(inputRate), m_target(target)
{
    soxr_error_t error = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_MQ, 0);
    m_soxr = soxr_create(double(inputRate), double(target.sampleRate), 1, &error, &io, &quality, nullptr);
    if (error || !m_soxr)
        throw RuntimeError(ErrorNumber::EngineError, QStringLiteral("SampleConverter"),
                           QStringLiteral("Cannot convert to %1: %2").arg(target.name, QString::fromUtf8(error ? error : "")));
}

SampleConverter::~SampleConverter() { soxr_delete(m_soxr); }

qint64 SampleConverter::outputFrame(qint64 inputSample) const
{
    return qint64(std::llround(double(inputSample) * m_target.sampleRate / m_inputRate));
}

QByteArray SampleConverter::convert(const std::int16_t *samples, qsizetype count)
{
    if (count <= 0)
        return {};
    return process(samples, count);
}

QByteArray SampleConverter::flush() { return process(nullptr, 0); }

QByteArray SampleConverter::process(const std::int16_t *samples, qsizetype count)
{
    QByteArray out;
    const double ratio = double(m_target.sampleRate) / m_inputRate;
    std::vector<float> buffer(size_t(std::ceil(double(qMax<qsizetype>(count, 1024)) * ratio)) + 64);
    qsizetype offset = 0;
    while (true) {
        size_t used = 0;
        size_t made = 0;
        const soxr_error_t error = soxr_process(m_soxr, samples ? samples + offset : nullptr, size_t(count - offset),
                                                &used, buffer.data(), buffer.size(), &made);
        if (error)
            throw RuntimeError(ErrorNumber::EngineError, QStringLiteral("SampleConverter"), QString::fromUtf8(error));
        append(out, buffer.data(), qsizetype(made));
        offset += qsizetype(used);
        // Feeding: go on while input is left or the output was full.
        // Flushing: go on while something comes out.
        if (samples ? (offset >= count && made < buffer.size()) : made == 0)
            break;
    }
    return out;
}

void SampleConverter::append(QByteArray &out, const float *frames, qsizetype count) const
{
    const int channels = m_target.channels;
    if (m_target.bitsPerSample == 8) {
        const qsizetype start = out.size();
        out.resize(start + count * channels);
        auto *dest = reinterpret_cast<std::uint8_t *>(out.data() + start);
        for (qsizetype i = 0; i < count; ++i) {
            const long v = std::lround(qBound(-1.0f, frames[i], 1.0f) * 127.0f) + 128;
            for (int c = 0; c < channels; ++c)
                *dest++ = std::uint8_t(v);
        }
    } else {
        const qsizetype start = out.size();
        out.resize(start + count * channels * 2);
        auto *dest = reinterpret_cast<std::int16_t *>(out.data() + start);
        for (qsizetype i = 0; i < count; ++i) {
            const long v = std::lround(qBound(-1.0f, frames[i], 1.0f) * 32767.0f);
            for (int c = 0; c < channels; ++c)
                *dest++ = std::int16_t(v);
        }
    }
}

}  // namespace zilumo
