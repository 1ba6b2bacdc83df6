/*
 * Translates document codes and source letters into German names; a code's place in the code list
 * is also its place in the name list.
 */
#include "shell/viewers/DocTypeNames.h"

#include <QStringList>

namespace
{

const QString kCodes = QStringLiteral("AN;AU;AR;LS;GS;OP;ER;OE;BE");

} // namespace

int GetDocTypeIndex(const QString& code)
{
    const int at = code.isEmpty() ? -1 : int(kCodes.indexOf(code));
    // Counts the separators before the match: "LS" is found at 9, after three of them, giving 3.
    return at < 0 ? 0 : int(kCodes.left(at).count(QLatin1Char(';')));
}

QString GetDocTypeName(const QString& code)
{
    static const QStringList names = {QStringLiteral("Angebot"), QStringLiteral("Auftrag"),
        QStringLiteral("Ausgangsrechnung"), QStringLiteral("Lieferschein"), QStringLiteral("Gutschrift"),
        QStringLiteral("Offene AR (OP)"), QStringLiteral("Eingangsrechnung"),
        QStringLiteral("Offene ER (OP)"), QStringLiteral("Bestellung")};
    return names.value(GetDocTypeIndex(code));
}

QString GetDocSourceName(QChar source)
{
    return source == QLatin1Char('B') ? QStringLiteral("Bewegungsdaten") : QStringLiteral("Archivdaten");
}
