#pragma once

#include "BookingFixture.h"
#include "core/rules/DataModuleRulesIncomingInvoices.h"

#include <QStringList>

// Supplier 501 (id 3) with its number for article 000001; the general articles 000001 and 000003,
// article 000002 kept at object 7 (id 70, customer 12) and in the main store, article 000005 only
// at the object; cost types
// material (10) and wages (20); incoming invoice 1 ("ER-1") of 10.03.2006 from supplier 501.
class IncomingInvoiceFixture : public BookingFixture
{
protected:
    void SetUp() override
    {
        BookingFixture::SetUp();
        addKostart(10, 2);
        addKostart(20, 1);
        addObjekt(70, 7, 12);
        addRow(QStringLiteral("Liefrnt.db"), {{"K_ID", 3}, {"K_Nr", 501}});
        addRow(QStringLiteral("Liefart.db"),
            {{"A_ID", 1}, {"A_LieferantID", 3}, {"A_ArtNo", "000001"}, {"A_LiefArtNo", "L-4711"}});
        addRow(QStringLiteral("Artikel.DB"),
            {{"A_ID", 1}, {"A_ArtNo", "000001"}, {"A_ObjID", 0}, {"A_Kostart", 10},
                {"A_Bezeich1", "Reiniger"}, {"A_Beschreibung", "Reiniger 5 l"}, {"A_Mwst", 2}});
        addRow(QStringLiteral("Artikel.DB"),
            {{"A_ID", 2}, {"A_ArtNo", "000002"}, {"A_ObjID", 70}, {"A_Kostart", 10}, {"A_Bezeich1", "Tuch"},
                {"A_Lagermenge", 0.0}, {"A_Lagerwert", 0.0}});
        addRow(QStringLiteral("Artikel.DB"), {{"A_ID", 3}, {"A_ArtNo", "000003"}, {"A_ObjID", 0}});
        addRow(QStringLiteral("Artikel.DB"), {{"A_ID", 5}, {"A_ArtNo", "000005"}, {"A_ObjID", 70}});
        addRow(QStringLiteral("Artikel.DB"),
            {{"A_ID", 4}, {"A_ArtNo", "000002"}, {"A_ObjID", 0}, {"A_Kostart", 10}, {"A_Lagermenge", 20.0},
                {"A_Lagerwert", 200.0}});
        addRow(QStringLiteral("ERkopf.DB"),
            {{"R_ID", 1}, {"R_Nr", "ER-1"}, {"R_KundenNr", 501}, {"R_DatumErstell", d(10, 3, 2006)},
                {"R_DatumDruck", d(10, 3, 2006)}});
        dm().TabERKopf->open();
        dm().TabERSatz->open();
        showRow(dm().TabERKopf, QStringLiteral("R_ID"), 1);
    }
    void TearDown() override
    {
        IncomingInvoiceUi() = IncomingInvoiceUiHooks{};
        BookingFixture::TearDown();
    }

    Table& lines() { return *dm().TabERSatz; }
    Table& header() { return *dm().TabERKopf; }

    // Appends a line to invoice 1, writes the fields in the order given and posts it.
    int postLine(const QList<QPair<QString, QVariant>>& fields)
    {
        Table& t = lines();
        t.append();
        for (const auto& [name, value] : fields)
            t.fieldByName(name)->setValue(value);
        t.post();
        return t.fieldByName(QStringLiteral("S_ID"))->asInteger();
    }

    // Edits line id: writes the fields and posts.
    void editLine(int id, const QList<QPair<QString, QVariant>>& fields)
    {
        showRow(&lines(), QStringLiteral("S_ID"), id);
        lines().edit();
        for (const auto& [name, value] : fields)
            lines().fieldByName(name)->setValue(value);
        lines().post();
    }

    static QVariant line(int id, const char* field)
    {
        return valueOf(QStringLiteral("ERsatz.db"), QStringLiteral("S_ID"), {id}, QString::fromLatin1(field));
    }
    static QVariant artikel(int id, const char* field)
    {
        return valueOf(
            QStringLiteral("Artikel.DB"), QStringLiteral("A_ID"), {id}, QString::fromLatin1(field));
    }
    // K_Zugang of the all-time row of cost type and object.
    static double allTime(int kostart, int objektId)
    {
        return valueOf(QStringLiteral("KostSumD.db"), QStringLiteral("K_Jahr;K_Monat;K_Kostart;K_ObjektID"),
            {0, 0, kostart, objektId}, QStringLiteral("K_Zugang"))
            .toDouble();
    }
};
