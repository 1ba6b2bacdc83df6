/*
 * Turns field types and index options into text and back. Each pair works from one source, the
 * switch in FieldTypeName and the table kOptionNames, so both directions agree on the spelling.
 * Reading a name ignores case and reports no error: an unknown type name gives ftUnknown, and an
 * unknown option name adds no bit.
 */
#include "platform/db/values/FieldTypes.h"

QString FieldTypeName(TFieldType type)
{
    switch (type) {
    case ftString:
        return QStringLiteral("ftString");
    case ftSmallint:
        return QStringLiteral("ftSmallint");
    case ftInteger:
        return QStringLiteral("ftInteger");
    case ftFloat:
        return QStringLiteral("ftFloat");
    case ftCurrency:
        return QStringLiteral("ftCurrency");
    case ftBoolean:
        return QStringLiteral("ftBoolean");
    case ftDate:
        return QStringLiteral("ftDate");
    case ftTime:
        return QStringLiteral("ftTime");
    case ftDateTime:
        return QStringLiteral("ftDateTime");
    case ftMemo:
        return QStringLiteral("ftMemo");
    case ftFmtMemo:
        return QStringLiteral("ftFmtMemo");
    case ftGraphic:
        return QStringLiteral("ftGraphic");
    case ftAutoInc:
        return QStringLiteral("ftAutoInc");
    case ftUnknown:
        break;
    }
    return QStringLiteral("ftUnknown");
}

TFieldType FieldTypeFromName(const QString& name)
{
    // Relies on the enum running without gaps from ftString to ftAutoInc. A type added after
    // ftAutoInc is found only if this bound moves with it.
    for (int t = ftString; t <= ftAutoInc; ++t) {
        if (FieldTypeName(TFieldType(t)).compare(name, Qt::CaseInsensitive) == 0)
            return TFieldType(t);
    }
    return ftUnknown;
}

namespace
{
struct OptionName {
    TIndexOption option;
    const char* name;
};
// The order here fixes the order of the names in the text, however the bits were combined.
constexpr OptionName kOptionNames[] = {
    {ixPrimary, "ixPrimary"},
    {ixUnique, "ixUnique"},
    {ixDescending, "ixDescending"},
    {ixCaseInsensitive, "ixCaseInsensitive"},
};
} // namespace

QString IndexOptionsText(TIndexOptions options)
{
    QStringList parts;
    for (const auto& o : kOptionNames) {
        if (options & o.option)
            parts << QLatin1String(o.name);
    }
    return parts.join(QLatin1Char(','));
}

TIndexOptions IndexOptionsFromText(const QString& text)
{
    TIndexOptions options = 0;
    // Stray commas and blanks do no harm: "ixPrimary, ixUnique," gives 1 | 2 = 3.
    const auto parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const auto& part : parts) {
        for (const auto& o : kOptionNames) {
            if (part.trimmed().compare(QLatin1String(o.name), Qt::CaseInsensitive) == 0)
                options |= o.option;
        }
    }
    return options;
}

bool IsTextFieldType(TFieldType type)
{
    return type == ftString || type == ftMemo || type == ftFmtMemo;
}
