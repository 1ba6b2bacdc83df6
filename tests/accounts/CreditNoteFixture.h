#pragma once

#include "accounts/AccountsMenu.h"
#include "accounts/AuslagMove.h"
#include "accounts/credit/Gutschrift.h"
#include "accounts/credit/GutschriftRules.h"
#include "core/data/Datamod1.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/ReportFormFrame.h"
#include "shell/main/MenuRegistry.h"
#include "support/TempDir.h"

#include <QDate>
#include <QList>

#include <memory>

// A client with customer 4711 (object 7), the open item of invoice RG-1 over 119.00 and the
// unbooked credit note GS-1 of part of it: one normal line of net 50.00 (59.50 gross) and one
// text line. The user holds every right of the credit notes and their archive; printing a credit
// note only records its id.
class CreditNoteFixture : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        addRow(QStringLiteral("Kunden"), {{"K_ID", 1}, {"K_Nr", 4711}, {"K_Match", "HAUSMEISTER"}});
        addRow(QStringLiteral("Objekte.DB"), {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 4711}});
        addRow(QStringLiteral("OpKopf.DB"),
            {{"R_ID", 1}, {"R_Nr", "RG-1"}, {"R_KundenNr", 4711}, {"R_ObjektNr", 7}, {"R_Brutto", 119.0},
                {"R_Netto", 100.0}, {"R_DatumDruck", QDate(2026, 1, 10)}, {"O_ZahlSumme", 0.0},
                {"O_OffenSumme", 119.0}, {"O_Erledigt", false}, {"O_Mahnungen", 0}});
        addRow(QStringLiteral("Kunden"), {{"K_ID", 2}, {"K_Nr", 4712}, {"K_Match", "ANDERER"}});
        addCreditNote(MandantDataPath, 10, "GS-1", "RG-1", 50.0);
        createModule();
        ClearMenuActions();
        RegisterAccountsMenuActions();
        CurrentUser.rights[kGutschriftRight] = 63;
        CurrentUser.rights[kGsAblageRight] = 63;
        ReportEntries().PrintGutschriftReport
            = [this](int rId, bool, bool, const QString&) { printed << rId; };
        // Printed forms go nowhere real, so a machine without a printer prints them too.
        previousOutput_ = SetReportOutputHandler([](Report&, bool) {});
        // Kunden K_Rechoffen as the recount says before anything is booked.
        setKunde("K_Rechoffen", 119.0);
    }

    void TearDown() override
    {
        window_.reset();
        ReportEntries().PrintGutschriftReport.reset();
        SetReportOutputHandler(previousOutput_);
        CurrentUser = TUserRecord();
        ClearMenuActions();
        qunsetenv("VERIMO_WINDIR");
        DataModuleFixture::TearDown();
    }

    // A credit note of customer 4711 and object 7 with a normal line of that net amount (19 %)
    // and a text line, in the working data (MandantDataPath) or the archive (MandantAblgPath).
    static void addCreditNote(
        const QString& folder, int id, const char* nr, const char* rechNr, double net, int buchung = 0)
    {
        const double gross = net * 1.19;
        Table h(folder, QStringLiteral("GSkopf.DB"));
        h.open();
        h.append();
        const QVariantMap values{{"R_ID", id}, {"R_Nr", nr}, {"R_ANr", rechNr}, {"R_KundenNr", 4711},
            {"R_ObjektNr", 7}, {"R_Netto", net}, {"R_Netto1", net}, {"R_Mwst", gross - net},
            {"R_Brutto", gross}, {"R_Buchung", buchung}, {"R_Drucke", 0}, {"R_Selected", false},
            {"R_PlanDatum", QDate(2026, 1, 10)}, {"R_DatumDruck", QDate(2026, 2, 1)}, {"R_RgState", 3},
            {"R_Creator", 1}};
        for (auto it = values.begin(); it != values.end(); ++it)
            h.fieldByName(it.key())->setValue(it.value());
        h.post();
        Table l(folder, QStringLiteral("GSSatz.DB"));
        l.open();
        const QList<QVariantMap> lines{
            {{"S_ID", id * 10 + 1}, {"S_Ref", id}, {"S_PosNr", 1000000}, {"S_PosArt", 0}, {"S_PosTyp", 4},
                {"S_Menge", 1.0}, {"S_EPreis", net}, {"S_Netto", net}, {"S_Brutto", gross}, {"S_MwstKz", 1},
                {"S_Mwst", 19.0}, {"S_ErloesKonto", 8400}},
            {{"S_ID", id * 10 + 2}, {"S_Ref", id}, {"S_PosNr", 2000000}, {"S_PosArt", 3}, {"S_PosTyp", 4},
                {"S_Kurztext", "Hinweis"}}};
        for (const QVariantMap& line : lines) {
            l.append();
            for (auto it = line.begin(); it != line.end(); ++it)
                l.fieldByName(it.key())->setValue(it.value());
            l.post();
        }
    }

    static QVariant stored(const QString& folder, const QString& table, const char* keyField,
        const QVariant& key, const char* field)
    {
        Table t(folder, table);
        t.open();
        if (!t.locate(QString::fromLatin1(keyField), key))
            return {};
        return t.fieldByName(QString::fromLatin1(field))->value();
    }
    static QVariant kunde(const char* field)
    {
        return stored(MandantDataPath, QStringLiteral("Kunden"), "K_Nr", 4711, field);
    }
    static void setKunde(const char* field, const QVariant& value)
    {
        Table t(MandantDataPath, QStringLiteral("Kunden"));
        t.open();
        t.locate(QStringLiteral("K_Nr"), 4711);
        t.edit();
        t.fieldByName(QString::fromLatin1(field))->setValue(value);
        t.post();
    }
    static QVariant note(const char* nr, const char* field, const QString& folder = MandantDataPath)
    {
        return stored(folder, QStringLiteral("GSkopf.DB"), "R_Nr", QString::fromLatin1(nr), field);
    }
    static QVariant openItem(const char* field)
    {
        return stored(MandantDataPath, QStringLiteral("OpKopf.DB"), "R_Nr", QStringLiteral("RG-1"), field);
    }
    static int rowsOf(const QString& folder, const QString& table)
    {
        Table t(folder, table);
        t.open();
        return t.recordCount();
    }

    // The list window, shown without its modal loop, on the note.
    TF_Gutschrift& list(const char* nr = "GS-1")
    {
        OpenGsTables(dm());
        window_ = std::make_unique<TF_Gutschrift>();
        window_->show();
        EXPECT_TRUE(dm().TabGsKopf->locate(QStringLiteral("R_Nr"), QString::fromLatin1(nr)));
        return *window_;
    }

    // Marks the note through the list's own table.
    void mark(const char* nr)
    {
        Table* h = dm().TabGsKopf;
        ASSERT_TRUE(h->locate(QStringLiteral("R_Nr"), QString::fromLatin1(nr)));
        h->edit();
        h->fieldByName(QStringLiteral("R_Selected"))->setAsBoolean(true);
        h->post();
    }

    QList<int> printed;
    ReportOutputHandler previousOutput_;
    std::unique_ptr<TF_Gutschrift> window_;
    TempDir windir;
};
