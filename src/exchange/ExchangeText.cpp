/*
 * Turns the bytes of exchange files into text and lines and text back into bytes, and holds two
 * small helpers for delimited values and definition lines. Reading picks the encoding from the
 * content of the whole file, so the bytes must be passed complete, not in pieces. Writing uses
 * code page 1252 whatever the source was.
 */
#include "exchange/ExchangeText.h"

#include "core/base/Common.h"
#include "platform/rtf/Codepage1252.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace
{

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// True when the bytes are UTF-8 and not plain ASCII: a file saved as UTF-8 by another program
// (umlauts in Windows text are single bytes that rarely form valid UTF-8 sequences).
bool MultiByteUtf8(const QByteArray& bytes)
{
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char b) { return (b & 0x80) == 0; });
    if (ascii)
        return false;
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
    // call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens in this conversion to QString; hasError would tell nothing without it.
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString Cp1252Text(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes)
        *out++ = Cp1252ToUnicode(static_cast<unsigned char>(b));
    return text;
}

} // namespace

QString ExchangeTextFromBytes(const QByteArray& bytes)
{
    // The mark decides before the content is looked at, so a marked file of plain ASCII loses its
    // mark too.
    if (bytes.startsWith(kUtf8Mark))
        return QString::fromUtf8(bytes.mid(kUtf8Mark.size()));
    // "ü" stored as C3 BC is taken as UTF-8; a lone FC is invalid there and falls through to the
    // code page.
    if (MultiByteUtf8(bytes))
        return QString::fromUtf8(bytes);
    return Cp1252Text(bytes);
}

QByteArray ExchangeTextToBytes(const QString& text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : text) {
        const unsigned char b = UnicodeToCp1252(c);
        *out++ = (b == 0 && !c.isNull()) ? '?' : char(b);
    }
    return bytes;
}

QStringList ExchangeLinesFromBytes(const QByteArray& bytes)
{
    return SplitTextLines(ExchangeTextFromBytes(bytes));
}

bool ReadExchangeLines(const QString& path, QStringList& lines)
{
    lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    lines = ExchangeLinesFromBytes(file.readAll());
    // A read error also gives false, and lines may then hold the part read before it.
    return file.error() == QFileDevice::NoError;
}

QString DelimitedValue(const QString& text, const QString& delimiter)
{
    // Replacing an empty string would insert text between the characters.
    if (delimiter.isEmpty())
        return text;
    QString doubled = text;
    // With the delimiter ", the value a"b becomes "a""b".
    doubled.replace(delimiter, delimiter + delimiter);
    return delimiter + doubled + delimiter;
}

int DefinitionEntryColon(const QString& line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    // The first colon decides: "AB:x" gives 2, while ":x" and "ABCDE:x" give -1.
    return colon >= 1 && colon <= 4 ? int(colon) : -1;
}
