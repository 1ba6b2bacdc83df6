/*
 * Trims and checks mail addresses by plain character tests. IsValidMailAddress trims its own copy,
 * so a caller that goes on to use the address has to call TrimMailAddress itself.
 */
#include "exchange/mail/MailAddress.h"

#include <QStringList>

namespace
{

bool allowedMailCharacter(QChar c)
{
    // Compares code units instead of asking for letters, since QChar would also count "ä" as one.
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '_'
        || u == '.' || u == '@';
}

// A name or domain: not empty, its dots only between other characters.
bool wellDotted(const QString& part)
{
    return !part.isEmpty() && !part.startsWith(QLatin1Char('.')) && !part.endsWith(QLatin1Char('.'))
        && !part.contains(QStringLiteral(".."));
}

} // namespace

QString TrimMailAddress(const QString& address)
{
    qsizetype start = 0;
    qsizetype end = address.size();
    // The bound start < end lets an address of nothing but blanks end as an empty text.
    while (start < end && address.at(start).unicode() <= ' ')
        ++start;
    while (end > start && address.at(end - 1).unicode() <= ' ')
        --end;
    return address.mid(start, end - start);
}

bool IsValidMailAddress(const QString& address)
{
    const QString a = TrimMailAddress(address);
    if (a.size() < 9)
        return false;
    for (QChar c : a) {
        if (!allowedMailCharacter(c))
            return false;
    }
    const QStringList parts = a.split(QLatin1Char('@'));
    if (parts.size() != 2)
        return false;
    const QString& name = parts[0];
    const QString& domain = parts[1];
    return wellDotted(name) && wellDotted(domain) && domain.contains(QLatin1Char('.'));
}
