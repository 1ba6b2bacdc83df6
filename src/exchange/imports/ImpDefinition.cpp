/*
 * Turns the text lines of an import definition into field entries and run settings. Each line is
 * read on its own and changes only what it names, so settings without a line keep their defaults,
 * and lines that fit no form are skipped.
 */
#include "exchange/imports/ImpDefinition.h"

#include "core/base/Common.h"
#include "exchange/ExchangeText.h"

void ReadImpLine(ImpDefinition& definition, const QString& line)
{
    if (const int colon = DefinitionEntryColon(line); colon >= 0) {
        const QString entry = line.mid(colon + 1);
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq < 0)
            return;
        // Only the first "=" divides, so a source may contain more of them. After the colon,
        // "NAME=Firma>3" gives the field NAME and the source Firma.
        QString source = entry.mid(eq + 1);
        // The column number after ">" is found from the title at run time.
        if (const qsizetype gt = source.indexOf(QLatin1Char('>')); gt >= 0)
            source.truncate(gt);
        definition.entries.append({entry.left(eq), source});
        return;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return;
    const QString key = UpperText(line.left(eq));
    const QString value = line.mid(eq + 1);
    if (key == QLatin1String("DELIM")) {
        // An empty DELIM switches quoting off, while an empty SEPAR below leaves the separator as
        // it was.
        definition.hasDelimiter = !value.isEmpty();
        definition.delimiter = value.isEmpty() ? QChar() : value.at(0);
    } else if (key == QLatin1String("SEPAR")) {
        // "#" introduces a character code: "#9" makes the tab the separator.
        if (value.startsWith(QLatin1Char('#')))
            definition.separator = QChar(char16_t(StrToIntZero(value.mid(1))));
        else if (!value.isEmpty())
            definition.separator = value.at(0);
    } else if (key == QLatin1String("SFILE")) {
        if (!value.isEmpty())
            definition.dataFile = value;
    }
}

ImpDefinition ParseImpDefinition(const QStringList& lines)
{
    ImpDefinition definition;
    for (const QString& line : lines)
        ReadImpLine(definition, line);
    return definition;
}
