#include "library/Scramble.h"

#include "app/Conversions.h"
#include "app/MessageBox.h"
#include "app/RuntimeError.h"

#include <QCryptographicHash>
#include <QTime>

#include <bit>
#include <cmath>
#include <cstring>

namespace zilumo {

// ---- RuntimeRandom -----------------------------------------------------------

float RuntimeRandom::next()
{
    m_state = std::uint32_t((std::uint64_t(m_state) * 1140671485u + 12820163u) & 0xFFFFFFu);
    return float(m_state) / 16777216.0f;
}

float RuntimeRandom::reseedNegative(double x)
{
    const float single = static_cast<float>(x);  // round to nearest, ties to even
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(single);
    m_state = (bits + (bits >> 24)) & 0xFFFFFFu;
    return next();
}

void RuntimeRandom::reseedFromClock()
{
    const QTime now = QTime::currentTime();
    const float seconds = float(now.msecsSinceStartOfDay()) / 1000.0f;
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(seconds);
    // Keep the low byte of the state and mix the time into the two above it.
    const std::uint32_t mixed = ((bits & 0xFFFFu) ^ (bits >> 16)) << 8;
    m_state = ((m_state & 0xFFu) | (mixed & 0xFFFF00u)) & 0xFFFFFFu;
}

RuntimeRandom &RuntimeRandom::shared()
{
    static RuntimeRandom generator;
    return generator;
}

// ---- XOR methods ---------------------------------------------------------

void XorWithKey(QString &text, const QString &key)
{
    if (key.isEmpty())
        throw RuntimeError(ErrorNumber::InvalidProcedureCall, QStringLiteral("XorWithKey"),
                           QStringLiteral("Invalid procedure call or argument"));
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(text[i].unicode() ^ key[i % key.size()].unicode()));
}

QString XorWithSeededRandom(const QString &text, std::int32_t seed)
{
    try {
        const std::int64_t positive = seed < 0 ? -std::int64_t(seed) : std::int64_t(seed);
        RuntimeRandom &random = RuntimeRandom::shared();
        random.reseedNegative(-double(positive));
        QString result;
        result.reserve(text.size());
        for (const QChar c : text) {
            int k = 0;
            do {
                random.next();
                k = int((127u * random.state()) >> 24);  // the integer part of next value × 127, exactly
            } while (k < 30 || k > 100);
            result.append(QChar(char16_t(c.unicode() ^ k)));
        }
        return result;
    } catch (const RuntimeError &error) {
        msgBox(QString::number(error.number()) + u'\\' + error.description(), {}, MsgButtons::Ok);
        return {};
    }
}

// ---- StringCipher --------------------------------------------------------
//
// A character's 16-bit code is passed through a keyed four-round Feistel
// permutation (8-bit halves) that also depends on the character's place in
// the text. The result's four nibbles become four stored characters in the
// CJK block: each carries one nibble in its low four bits and keyed noise in
// the bits above, so the stored text looks like unrelated characters and
// never holds a control character, a surrogate or NUL.

namespace {
constexpr char16_t StoredBase = 0x4E00;  // 4096 code points from here are CJK ideographs
}

StringCipher::StringCipher(const QString &keyA, const QString &keyB)
{
    const QByteArray material = (keyA + u'\x1F' + keyB).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(material, QCryptographicHash::Sha256);
    for (int i = 0; i < 8; ++i) {
        std::uint32_t word = 0;
        std::memcpy(&word, digest.constData() + 4 * i, 4);
        m_roundKeys[i] = word;
    }
    m_maskKey = m_roundKeys[0] ^ std::rotl(m_roundKeys[7], 13);
}

std::uint8_t StringCipher::roundFunction(std::uint8_t half, int round, int position) const
{
    std::uint32_t x = half ^ m_roundKeys[round & 7] ^ (std::uint32_t(position) * 0x9E3779B9u);
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return std::uint8_t(x);
}

std::uint16_t StringCipher::permute(std::uint16_t value, int position, bool inverse) const
{
    std::uint8_t left = std::uint8_t(value >> 8);
    std::uint8_t right = std::uint8_t(value);
    constexpr int Rounds = 4;
    if (!inverse) {
        for (int r = 0; r < Rounds; ++r) {
            const std::uint8_t next = left ^ roundFunction(right, r, position);
            left = right;
            right = next;
        }
    } else {
        for (int r = Rounds - 1; r >= 0; --r) {
            const std::uint8_t previous = right ^ roundFunction(left, r, position);
            right = left;
            left = previous;
        }
    }
    return std::uint16_t((left << 8) | right);
}

QString StringCipher::encrypt(const QString &plain) const
{
    QString stored;
    stored.reserve(plain.size() * 4);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const std::uint16_t mixed = permute(plain[i].unicode(), int(i), false);
        for (int j = 0; j < 4; ++j) {
            const std::uint16_t nibble = (mixed >> (12 - 4 * j)) & 0xF;
            // The noise above the nibble depends on the key and the whole
            // mixed value, so equal nibbles rarely give equal characters.
            const std::uint32_t noise = (std::uint32_t(mixed) * 0x2545F491u) ^ std::rotl(m_maskKey, 5 * j + int(i));
            const std::uint16_t high = std::uint16_t((noise >> (8 * j)) & 0xFF);
            stored.append(QChar(char16_t(StoredBase + ((high << 4) | nibble))));
        }
    }
    return stored;
}

QString StringCipher::decrypt(const QString &stored) const
{
    const qsizetype length = Conversions::roundHalfEven(double(stored.size()) / 4.0);
    QString plain;
    plain.reserve(length);
    for (qsizetype i = 0; i < length; ++i) {
        if (4 * i + 3 >= stored.size()) {
            plain.append(u' ');
            continue;
        }
        std::uint16_t mixed = 0;
        for (int j = 0; j < 4; ++j)
            mixed = std::uint16_t((mixed << 4) | ((stored[4 * i + j].unicode() - StoredBase) & 0xF));
        plain.append(QChar(char16_t(permute(mixed, int(i), true))));
    }
    return plain;
}

}  // namespace zilumo
