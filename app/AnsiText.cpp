#include "app/AnsiText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace zilumo::AnsiText {

namespace {
constexpr const char *CodecName = "GB18030";
}

QByteArray encode(const QString &text)
{
    QStringEncoder encoder(CodecName);
    return encoder.encode(text);
}

QString decode(QByteArrayView bytes, bool *ok)
{
    QStringDecoder decoder(CodecName, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (ok)
        *ok = !decoder.hasError();
    return text;
}

}  // namespace zilumo::AnsiText
