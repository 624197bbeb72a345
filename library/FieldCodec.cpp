#include "library/FieldCodec.h"

namespace zilumo {

FieldCodec::FieldCodec(const LibraryKeys &keys) : m_keys(keys), m_cipher(keys.keyA, keys.keyB) {}

QString FieldCodec::decodeCharacter(const QString &stored) const
{
    const QString text = stored.trimmed();
    return text.isEmpty() ? QString() : m_cipher.decrypt(text);
}

QString FieldCodec::decodePhrases(const QString &stored) const
{
    const QString text = stored.trimmed();
    return text.isEmpty() ? QString() : XorWithSeededRandom(text, m_keys.seed);
}

QString FieldCodec::decodeSentence(const QString &stored) const
{
    QString text = stored.trimmed();
    if (!text.isEmpty())
        XorWithKey(text, m_keys.keyC);
    return text;
}

QString FieldCodec::encodeCharacter(const QString &plain) const
{
    const QString text = plain.trimmed();
    return text.isEmpty() ? QString() : m_cipher.encrypt(text.left(1));
}

QString FieldCodec::encodePhrases(const QString &plain) const
{
    const QString text = plain.trimmed();
    return text.isEmpty() ? QString() : XorWithSeededRandom(text, m_keys.seed);
}

QString FieldCodec::encodeSentence(const QString &plain) const
{
    QString text = plain.trimmed();
    if (!text.isEmpty())
        XorWithKey(text, m_keys.keyC);
    return text;
}

}  // namespace zilumo
