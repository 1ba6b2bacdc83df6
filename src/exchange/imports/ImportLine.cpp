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
        if (quoted && e > b && line.at(b) == delimiter)
            ++b;
        if (quoted && e > b && line.at(e - 1) == delimiter)
            --e;
        values << line.mid(b, e - b);
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line.at(i);
        if (quoted && c == delimiter) {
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
