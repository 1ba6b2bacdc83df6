/*
 * Scans text lines for "@" markers and adds up quantity times price, a flag telling which of the
 * two comes next.
 */
#include "shell/texts/TextAmountMarkers.h"

#include "core/base/Money.h"

namespace
{

bool isMarkerChar(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('+') || c == QLatin1Char(',') || c == QLatin1Char('-')
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

TextAmount SumTextAmountMarkers(const QStringList& lines)
{
    TextAmount result;
    // Both outlive a line, so a quantity may find its price on a later line; a last quantity
    // without a price adds nothing.
    bool quantityNext = true;
    double quantity = 0;
    for (const QString& line : lines) {
        qsizetype pos = 0;
        for (;;) {
            const qsizetype at = line.indexOf(QLatin1Char('@'), pos);
            if (at < 0)
                break;
            pos = at + 1;
            // Blanks are dropped, not treated as an end: "@1 250,5" is read as 1250.5.
            QString number;
            while (pos < line.size() && isMarkerChar(line[pos])) {
                const QChar c = line[pos++];
                if (c != QLatin1Char(' '))
                    number += c == QLatin1Char(',') ? QLatin1Char('.') : c;
            }
            bool ok = false;
            double value = number.toDouble(&ok);
            // The marker still takes its turn in the pair.
            if (!ok)
                value = 0;
            if (quantityNext) {
                quantity = value;
            } else {
                result.sum = RoundMoney(result.sum + quantity * value);
                ++result.pairs;
            }
            quantityNext = !quantityNext;
        }
    }
    return result;
}
