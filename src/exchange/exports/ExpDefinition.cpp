#include "exchange/exports/ExpDefinition.h"

#include "core/base/Common.h"
#include "exchange/ExchangeText.h"

void ReadExpLine(ExpDefinition& definition, const QString& line)
{
    if (const int colon = DefinitionEntryColon(line); colon >= 0) {
        const QString entry = line.mid(colon + 1);
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq < 0)
            return;
        const qsizetype gt = entry.indexOf(QLatin1Char('>'), eq + 1);
        if (gt < 0)
            return; // without ">" there is no B, so the entry does not count
        ExpEntry e{
            TrimText(entry.left(eq)), TrimText(entry.mid(eq + 1, gt - eq - 1)), TrimText(entry.mid(gt + 1))};
        if (!e.a.isEmpty() && !e.b.isEmpty())
            definition.entries.append(e);
        return;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return;
    const QString key = UpperText(line.left(eq));
    const QString value = line.mid(eq + 1);
    if (key == QLatin1String("DELIM")) {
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
}

ExpDefinition ParseExpDefinition(const QStringList& lines)
{
    ExpDefinition definition;
    for (const QString& line : lines)
        ReadExpLine(definition, line);
    return definition;
}
