/*
 * Holds the one RTF codec the whole program shares and turns stored text into the bytes it reads.
 */
#include "platform/ui/controls/RichTextCodec.h"

#include <QString>

#include <stdexcept>

namespace
{

RichTextCodec& installed()
{
    static RichTextCodec codec;
    return codec;
}

} // namespace

void SetRichTextCodec(RichTextCodec codec)
{
    installed() = std::move(codec);
}

const RichTextCodec& GetRichTextCodec()
{
    const RichTextCodec& codec = installed();
    if (!codec.read || !codec.write)
        throw std::logic_error("Funktion nicht verfügbar: RichTextCodec");
    return codec;
}

QByteArray StoredRtfBytes(const QString& stored)
{
    QByteArray bytes;
    bytes.reserve(stored.size());
    for (const QChar c : stored) {
        if (c.unicode() < 0x100)
            bytes += char(c.unicode());
        else
            bytes += "\\u" + QByteArray::number(qint16(c.unicode())) + '?';
    }
    return bytes;
}
