/*
 * Turns the lines of an export definition into an ExpDefinition. A line where DefinitionEntryColon
 * finds a colon is split into A, B and C and appended in file order; other lines may set the
 * delimiter, separator, data file or header switch. Incomplete lines and unknown keys are skipped
 * as if read, so only a format that is too wide makes ReadExpLine return false.
 */
#include "exchange/exports/ExpDefinition.h"

#include "core/base/Common.h"
#include "exchange/ExchangeText.h"
#include "exchange/FormatWidth.h"

namespace
{

// Keywords whose C is a text of their own or nothing, never a format.
bool TakesNoFormat(const QString& a)
{
    const QString key = UpperText(a);
    return key == QLatin1String("CONST") || key == QLatin1String("CTRL") || key == QLatin1String("IFVAL")
        || key == QLatin1String("IFNUL") || key == QLatin1String("ENDIF");
}

bool FormatsFit(const ExpEntry& e)
{
    if (TakesNoFormat(e.a))
        return true;
    for (const QString& format : e.c.split(QLatin1Char('|')))
        if (FormatWidth(format) > MaxFormatWidth)
            return false;
    return true;
}

} // namespace

bool ReadExpLine(ExpDefinition& definition, const QString& line)
{
    if (const int colon = DefinitionEntryColon(line); colon >= 0) {
        const QString entry = line.mid(colon + 1);
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq < 0)
            return true;
        // The search starts behind the "=", so a ">" inside A does not split the entry:
        // "NAME=Titel>0000" gives A "NAME", B "Titel" and C "0000".
        const qsizetype gt = entry.indexOf(QLatin1Char('>'), eq + 1);
        if (gt < 0)
            return true; // without ">" there is no B, so the entry does not count
        ExpEntry e{
            TrimText(entry.left(eq)), TrimText(entry.mid(eq + 1, gt - eq - 1)), TrimText(entry.mid(gt + 1))};
        if (e.a.isEmpty() || e.b.isEmpty())
            return true;
        if (!FormatsFit(e))
            return false;
        definition.entries.append(e);
        return true;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return true;
    const QString key = UpperText(line.left(eq));
    const QString value = line.mid(eq + 1);
    if (key == QLatin1String("DELIM")) {
        // An empty value switches the delimiter off, while an empty SEPAR, SFILE or NOHEADER
        // leaves the setting as it was.
        definition.hasDelimiter = !value.isEmpty();
        definition.delimiter = value.isEmpty() ? QChar() : value.at(0);
    } else if (key == QLatin1String("SEPAR")) {
        if (!value.isEmpty())
            definition.separator = value.at(0);
    } else if (key == QLatin1String("SFILE")) {
        if (const QString path = TrimText(value); !path.isEmpty())
            definition.dataFile = path;
    } else if (key == QLatin1String("NOHEADER")) {
        if (!value.isEmpty())
            definition.header = UpperText(value) != QLatin1String("TRUE");
    }
    return true;
}

ExpDefinition ParseExpDefinition(const QStringList& lines)
{
    ExpDefinition definition;
    // The result is ignored here: an entry with a format that is too wide is left out and the
    // following lines still count.
    for (const QString& line : lines)
        ReadExpLine(definition, line);
    return definition;
}
