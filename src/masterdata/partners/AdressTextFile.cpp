/*
 * Converts lines of text to and from code page 1252 and reads or writes them as whole files.
 * Reading tells a missing file from an unreadable one, so callers can word the message themselves
 * for the first case.
 */
#include "masterdata/partners/AdressTextFile.h"

#include "core/base/SmallFiles.h"
#include "platform/rtf/Codepage1252.h"

#include <QFile>

QByteArray AdressLinesToCp1252(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        for (const QChar c : line) {
            // A result of 0 means the code page has no such character, except for the NUL
            // character itself, which is kept.
            const unsigned char b = UnicodeToCp1252(c);
            bytes += (b == 0 && c != QChar(0)) ? '?' : char(b);
        }
        bytes += "\r\n";
    }
    return bytes;
}

QStringList AdressLinesFromCp1252(const QByteArray& bytes)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char b = bytes.at(i);
        if (b == '\r' || b == '\n') {
            lines << line;
            line.clear();
            // CR LF is one line end: "a\r\n\r\nb" gives "a", "" and "b".
            if (b == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
                ++i;
            continue;
        }
        line += Cp1252ToUnicode(static_cast<unsigned char>(b));
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

AdressFileRead ReadAdressTextFile(const QString& path, QStringList& lines, QString* errorText)
{
    lines.clear();
    QFile file(path);
    if (!file.exists())
        return AdressFileRead::Missing;
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // Catches both a failed open and an error during readAll, so a partly read file never reaches
    // the caller as lines.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        if (errorText)
            *errorText = FileNotReadableText(path);
        return AdressFileRead::Unreadable;
    }
    lines = AdressLinesFromCp1252(bytes);
    return AdressFileRead::Ok;
}

bool WriteAdressTextFile(const QString& path, const QStringList& lines, QString* errorText)
{
    return WriteFileReplacing(path, AdressLinesToCp1252(lines), errorText);
}
