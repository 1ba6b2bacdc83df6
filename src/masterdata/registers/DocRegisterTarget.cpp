/*
 * Holds the rules for a document row's target without touching a table or window: which kind it
 * is, how its address is joined, which dialog filter its mask gives and which text explains a
 * failed opening.
 */
#include "masterdata/registers/DocRegisterTarget.h"

#include <QStringList>

// Checks the range before the cast, so that no value outside the enum arises: 4 gives Folder,
// while 0, -1 or 7 give File.
DocTargetType DocTargetTypeOf(int odType)
{
    return odType >= 1 && odType <= 5 ? static_cast<DocTargetType>(odType) : DocTargetType::File;
}

// Adds no separator, so the path must bring its own: "D:\Plan\" and "a.pdf" give D:\Plan\a.pdf.
QString BuildDokuTarget(
    const QString& prefix, const QString& path, const QString& fileName, const QString& suffix)
{
    return prefix + path + fileName + suffix;
}

QString MaskToDialogFilter(const QString& mask)
{
    if (mask.isEmpty())
        return {};
    QString filter;
    for (const QString& ext : mask.split(QLatin1Char(',')))
        filter += QStringLiteral("(*.%1)|*.%1|").arg(ext);
    return filter;
}

QString MaskToQtFilter(const QString& mask)
{
    if (mask.isEmpty())
        return {};
    QStringList parts;
    for (const QString& ext : mask.split(QLatin1Char(',')))
        parts << QStringLiteral("(*.%1)").arg(ext);
    return parts.join(QStringLiteral(";;"));
}

// DocRegister.cpp passes in only 2, 3 and 31. A code without a case of its own appears as a number
// in the last text, for example 4 as [4].
QString ShellErrorText(int result, const QString& target)
{
    switch (result) {
    case 0:
    case 8:
        return QStringLiteral("Nicht genug RAM-Speicher oder Resourcen");
    case 2:
        return QStringLiteral("Datei %1\rist nicht vorhanden!").arg(target);
    case 3:
        return QStringLiteral("Der Pfad %1\rist nicht vorhanden!").arg(target);
    case 5:
        return QStringLiteral("Zugriff wurde verweigert");
    case 11:
        return QStringLiteral("Fehler in Exedatei");
    case 26:
        return QStringLiteral("Es ist eine Zugriffs-Kollision aufgetreten (Share-Violation).");
    case 27:
        return QStringLiteral("Die Dateiverknüpfung ist ungültig.");
    case 28:
        return QStringLiteral("Die Zeitvorgabe für den dynamischen Datenaustausch wurde überschritten!");
    case 29:
        return QStringLiteral("Der dynamische Datenaustausch ist fehlgeschlagen!");
    case 30:
        return QStringLiteral("Der dynamische Datenaustausch ist überlastet!");
    case 31:
        return QStringLiteral("Zu der Datei besteht keine gültige Programmverknüpfung!");
    case 32:
        return QStringLiteral("Die erforderliche Programmbibliothek (DLL) wurde nicht gefunden!");
    default:
        return QStringLiteral("Unbekannte Fehlerursache [%1]").arg(result);
    }
}
