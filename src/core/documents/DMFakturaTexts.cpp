/*
 * Supplies the texts around a printed document and the amounts its print form hides. A form is
 * recognised by the five characters before its layout file's extension, which are looked for in
 * each line of a settings file.
 */
#include "core/documents/DMFakturaTexts.h"

#include "core/data/MasterDataLookups.h"
#include "core/startup/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

void LoadKopfFussText(int definitionId, QString& kopfText, QString& fussText)
{
    kopfText.clear();
    fussText.clear();
    // A document without a definition has no texts, whatever the definition row 0 holds.
    if (definitionId != 0)
        GetKopfFussText(definitionId, kopfText, fussText);
}

QString GetFormCode(const QString& fileName)
{
    const qsizetype at = fileName.toUpper().indexOf(QLatin1String(".QFD"));
    // Covers a missing extension (-1) as well as a short name: "A1.QFD" gives 2.
    if (at < 5)
        return QStringLiteral("?????????");
    return fileName.mid(at - 5, 5);
}

void ReadSuppressFlags(const QString& layoutFileName, bool& hideNetto, bool& hideBrutto, bool& hideMwst)
{
    QFile file(QDir(GetProgramFolder()).filePath(QStringLiteral("Suppress.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QString code = GetFormCode(layoutFileName);
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().toUpper();
        if (!line.contains(code))
            continue;
        // Each matching line sets all three flags afresh: "10001 NETTO" followed by "10001 MWST"
        // leaves only hideMwst true.
        hideNetto = line.contains(QLatin1String("NETTO"));
        hideBrutto = line.contains(QLatin1String("BRUTTO"));
        hideMwst = line.contains(QLatin1String("MWST"));
    }
}
