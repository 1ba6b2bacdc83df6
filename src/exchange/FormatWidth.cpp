/*
 * Reads the width out of an export's value format and words the message for a format that is too
 * wide.
 */
#include "exchange/FormatWidth.h"

namespace
{

constexpr int kShownLineLength = 80;

} // namespace

int FormatWidth(const QString& format)
{
    if (format.startsWith(QLatin1Char('L')) || format.startsWith(QLatin1Char('R'))) {
        bool ok = false;
        const int width = format.mid(1).toInt(&ok);
        // "L5" gives 5; "L0" and "Rab" fail this test and count by their length, 2 and 3.
        if (ok && width > 0)
            return width;
    }
    return int(format.size());
}

QString FormatTooWideText(const QString& where, int lineNumber, const QString& line)
{
    // A line of 100 characters is shown as its first 80 and "...".
    QString shown = line.left(kShownLineLength);
    if (line.size() > kShownLineLength)
        shown += QStringLiteral("...");
    return QStringLiteral("%1\renthält in Zeile %2 ein Format, das breiter als %3 Zeichen ist:\r%4")
        .arg(where)
        .arg(lineNumber)
        .arg(MaxFormatWidth)
        .arg(shown);
}
