/*
 * Proposes numbers for new records by joining a lower limit from the company row with a search for
 * the first free number. CompanyMinimum supplies the limit, and FirstFreeNumber searches the
 * numeric keys, while article numbers, compared as text, are searched here. GetNextArtNo reserves
 * nothing, so two calls before a record is stored give the same number.
 */
#include "core/data/NumberProposals.h"

#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"

#include <QSet>

namespace
{

int CompanyMinimum(const char* fieldName)
{
    // The order counts: the table is asked for rows only once it is known to exist and to be
    // active.
    if (!DataModule1 || !DataModule1->TabFirmen->isActive() || DataModule1->TabFirmen->isEmpty())
        return 1;
    return FieldAsIntDef(DataModule1->TabFirmen, QString::fromLatin1(fieldName), 1);
}

} // namespace

int GetMinNrAdress()
{
    return CompanyMinimum("F_MinNrAdress");
}

int GetMinNrKostart()
{
    return CompanyMinimum("F_MinNrKostart");
}

int GetMinNrObjekt()
{
    return CompanyMinimum("F_MinNrObjekt");
}

int GetMinNrTaetig()
{
    return CompanyMinimum("F_MinNrTaetig");
}

int GetNextKundenNr()
{
    return FirstFreeNumber(
        kTuloDB, QStringLiteral("Kunden.DB"), QStringLiteral("K_Nr"), CompanyMinimum("F_MinNrKunden"));
}

int GetNextLieferantNr()
{
    return FirstFreeNumber(
        kTuloDB, QStringLiteral("Liefrnt.db"), QStringLiteral("K_Nr"), CompanyMinimum("F_MinNrProjekt"));
}

int GetNextNotdienstNr()
{
    return FirstFreeNumber(
        kTuloDB, QStringLiteral("Notdnst.DB"), QStringLiteral("ND_Nr"), CompanyMinimum("F_MinNrNotdienst"));
}

int GetNextPersonalNr()
{
    return FirstFreeNumber(
        kTuloDB, QStringLiteral("Personal.DB"), QStringLiteral("P_Nr"), CompanyMinimum("F_MinNrPersonal"));
}

void GetNextArtNo(QString& text)
{
    // One read of every article number, then count up in memory.
    QSet<QString> used;
    {
        Table articles(kTuloDB, QStringLiteral("Artikel.db"));
        articles.open();
        const int column = articles.fieldByName(QStringLiteral("A_ArtNo"))->index();
        for (int row = 0; row < articles.rowCount(); ++row)
            used.insert(articles.valueAt(row, column).toString());
    }
    int n = CompanyMinimum("F_MinNrArtikel");
    // The padded text is compared, so with a minimum of 100 and 000100 taken the result is 000101,
    // while an article stored as 100 blocks nothing.
    while (used.contains(IntToStrZero(n, 6)))
        ++n;
    text = IntToStrZero(n, 6);
}
