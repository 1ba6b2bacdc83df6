/*
 * Maps a TFieldType to the spelling of its enumerator, as text.
 */
#include "platform/db/FieldTypes.h"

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
    // The switch has no default label, so compilers that check enum switches can warn about an
    // enumerator not listed here. A number outside the enum ends at the same return.
    case ftUnknown:
        break;
    }
    return QStringLiteral("ftUnknown");
}
