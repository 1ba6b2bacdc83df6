#include "exchange/ExchangeText.h"

#include "core/base/Common.h"
#include "platform/rtf/Codepage1252.h"

#include <QFile>

QString ExchangeTextFromBytes(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes)
        *out++ = Cp1252ToUnicode(static_cast<unsigned char>(b));
    return text;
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
    return file.error() == QFileDevice::NoError;
}

QString DelimitedValue(const QString& text, const QString& delimiter)
{
    if (delimiter.isEmpty())
        return text;
    QString doubled = text;
    doubled.replace(delimiter, delimiter + delimiter);
    return delimiter + doubled + delimiter;
}

int DefinitionEntryColon(const QString& line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    return colon >= 1 && colon <= 4 ? int(colon) : -1;
}
