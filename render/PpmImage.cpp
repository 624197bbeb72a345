#include "render/PpmImage.h"

#include <QFile>
#include <QResource>

#include <cstring>
#include <optional>

namespace zilumo::PpmImage {

namespace {

// Reads the header's fields one by one: blanks and "#" comments between them.
class Header {
public:
    explicit Header(QByteArrayView bytes) : m_bytes(bytes) {}

    std::optional<int> number()
    {
        skipBlanks();
        qint64 value = 0;
        qsizetype digits = 0;
        while (m_pos < m_bytes.size() && m_bytes[m_pos] >= '0' && m_bytes[m_pos] <= '9') {
            value = value * 10 + (m_bytes[m_pos] - '0');
            if (value > 65535)
                return std::nullopt;
            ++m_pos;
            ++digits;
        }
        if (digits == 0)
            return std::nullopt;
        return int(value);
    }

    bool magic()
    {
        if (m_bytes.size() < 2 || m_bytes[0] != 'P' || m_bytes[1] != '6')
            return false;
        m_pos = 2;
        return true;
    }

    // The single blank that ends the header; the pixels follow it.
    std::optional<qsizetype> pixelsStart()
    {
        if (m_pos >= m_bytes.size() || !isBlank(m_bytes[m_pos]))
            return std::nullopt;
        return m_pos + 1;
    }

private:
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

    void skipBlanks()
    {
        while (m_pos < m_bytes.size()) {
            if (isBlank(m_bytes[m_pos])) {
                ++m_pos;
            } else if (m_bytes[m_pos] == '#') {
                while (m_pos < m_bytes.size() && m_bytes[m_pos] != '\n' && m_bytes[m_pos] != '\r')
                    ++m_pos;
            } else {
                return;
            }
        }
    }

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

}  // namespace

QImage read(QByteArrayView bytes)
{
    Header header(bytes);
    if (!header.magic())
        return {};
    const std::optional<int> width = header.number();
    const std::optional<int> height = header.number();
    const std::optional<int> maximum = header.number();
    if (!width || !height || !maximum || *width == 0 || *height == 0 || *maximum != 255)
        return {};
    const std::optional<qsizetype> start = header.pixelsStart();
    const qsizetype rowBytes = qsizetype(*width) * 3;
    if (!start || bytes.size() - *start < rowBytes * *height)
        return {};
    QImage image(*width, *height, QImage::Format_RGB888);
    if (image.isNull())
        return {};
    for (int y = 0; y < *height; ++y)
        std::memcpy(image.scanLine(y), bytes.data() + *start + rowBytes * y, size_t(rowBytes));
    return image;
}

QImage fromResource(const QString &path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return read(QByteArrayView(reinterpret_cast<const char *>(resource.data()), resource.size()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return read(file.readAll());
}

}  // namespace zilumo::PpmImage
