/*
 * Cuts import text in two steps: first a file's text into records, then a record into values. Both
 * scans use the same toggle to know whether they are inside delimiters, so they must be given the
 * same delimiter, or a record could end in the middle of a value.
 */
#include "exchange/imports/ImportLine.h"

QStringList SplitImportLine(const QString& line, QChar delimiter, QChar separator)
{
    QStringList values;
    const bool quoted = !delimiter.isNull();
    const qsizetype n = line.size();
    qsizetype start = 0;
    bool inside = false;
    const auto take = [&](qsizetype end) {
        qsizetype b = start;
        qsizetype e = end;
        const bool delimited = quoted && e > b && line.at(b) == delimiter;
        if (delimited)
            ++b;
        // The length is tested again, so a value of one single delimiter becomes empty instead of
        // losing the same character twice.
        if (quoted && e > b && line.at(e - 1) == delimiter)
            --e;
        QString value = line.mid(b, e - b);
        // Done after the outer pair is gone: "x""y" becomes x""y and then x"y.
        if (delimited)
            value.replace(QString(2, delimiter), QString(delimiter));
        values << value;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line.at(i);
        if (quoted && c == delimiter) {
            // A doubled delimiter toggles twice and so leaves the state unchanged.
            inside = !inside;
        } else if (c == separator && !inside) {
            take(i);
            start = i + 1;
        }
    }
    // A line not ended by the separator has one appended, so its last value counts. Text left
    // inside an unclosed delimiter ends at no separator and is dropped.
    if ((n == 0 || line.at(n - 1) != separator) && !inside)
        take(n);
    return values;
}

QStringList SplitImportRecords(const QString& text, QChar delimiter)
{
    QStringList records;
    const bool quoted = !delimiter.isNull();
    const qsizetype n = text.size();
    qsizetype start = 0;
    bool inside = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted && c == delimiter) {
            inside = !inside;
            continue;
        }
        if (inside || (c != QLatin1Char('\r') && c != QLatin1Char('\n')))
            continue;
        records << text.mid(start, i - start);
        // CR and LF together are one line end; without this step each would end a record and an
        // empty one would follow.
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        records << text.mid(start);
    return records;
}
