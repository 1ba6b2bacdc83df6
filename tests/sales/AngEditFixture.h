/*
 * Prepares a client in which the quotation editor can run, and gives tests the means to drive it
 * and to read what it stored. EditAngebot blocks while its window is open, so work is handed to a
 * ModalScript: inEditor queues calls on the editor, and pick answers the record pickers these
 * calls open, in the order of the script. Afterwards rows, value and counter read the tables
 * directly. Rights and the environment variable are process-wide, so TearDown resets them.
 */
#pragma once

#include "core/data/Datamod1.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/source/DataSource.h"
#include "sales/quotations/AngEdit.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/WidgetFind.h"

#include <QPushButton>

#include <exception>
#include <functional>

// A fresh client with customer 12 and its object 7, an article at 7 % (key 2), a service at 19 %
// (key 1), the quotation range "AN0000" at 5 and every right; placements in a folder of the test.
class AngEditTest : public DataModuleFixture
{
protected:
    // The stock rows and the company's number range are stored before createModule, so the module
    // finds them when it is created. The rights are given after that, for functions 1 to 63.
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        addRow(QStringLiteral("Kunden.DB"),
            {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "MUSTER"}, {"K_Name1", "Muster GmbH"}});
        addRow(QStringLiteral("Objekte.DB"),
            {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 12}, {"O_Aktiv", true}, {"O_Match", "HAUS7"},
                {"O_Name1", "Haus Sieben"}});
        addRow(QStringLiteral("Artikel.DB"),
            {{"A_ID", 5}, {"A_ArtNo", "A5"}, {"A_ObjID", 0}, {"A_Bezeich1", "Reiniger"}, {"A_Preis1", 10.0},
                {"A_EkPreis", 6.0}, {"A_Mwst", 2}});
        // No VAT key is given for the service; its line is nevertheless expected to be summed
        // under key 1.
        addRow(QStringLiteral("Taetig.DB"),
            {{"T_ID", 3}, {"T_Nr", 30}, {"T_Match", "GLAS"}, {"T_BasisPreis", 100.0},
                {"T_BasisEinheit", "Std"}});
        // Counter 5 in the format AN0000 gives AN0005 for the next new quotation and then moves on
        // to 6.
        setCompany({{"F_NextNr02", 5}, {"F_FormatNr02", "AN0000"}});
        createModule();
        for (TRightFunction f = 1; f < 64; ++f)
            CurrentUser.rights[f] = AllRightBits;
        RegisterAngEditHooks();
    }

    void TearDown() override
    {
        CurrentUser = TUserRecord();
        qunsetenv("VERIMO_WINDIR");
        DataModuleFixture::TearDown();
    }

    // Opens a table of its own, so the count comes from the stored data and not from the editor's
    // current selection.
    static int rows(const QString& table)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.recordCount();
    }

    // Gives an invalid QVariant when no row has the key. Its toInt() is 0 and its toString()
    // empty, so a test that expects such a value cannot tell it from a missing row.
    static QVariant value(
        const QString& table, const QString& key, const QVariant& keyValue, const QString& field)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.locate(key, keyValue) ? t.fieldByName(field)->value() : QVariant();
    }

    static int counter() { return companyValue(QStringLiteral("F_NextNr02")).toInt(); }

    // Confirms the record picker on the row with that key.
    static ModalScript::Step pick(const QString& keyField, const QVariant& key)
    {
        // The key is captured by value because the step runs long after pick has returned. Moving
        // the dialog's own data set selects the row, and OK then takes it.
        return [keyField, key](QWidget* dlg) {
            EXPECT_EQ(dlg->objectName(), QStringLiteral("F_DbSelect"));
            Table* t = FindChildNamed<DataSource>(dlg, "DsSelect")->dataSet();
            EXPECT_TRUE(t->locate(keyField, key)) << keyField.toStdString();
            FindChildNamed<QPushButton>(dlg, "btnOK")->click();
        };
    }

    // A wrong window is reported but does not stop the step; the result is null if the widget is
    // not a TF_AngEdit.
    static TF_AngEdit* editor(QWidget* modal)
    {
        EXPECT_EQ(modal->objectName(), QStringLiteral("F_AngEdit"));
        return qobject_cast<TF_AngEdit*>(modal);
    }

    // Runs the work in the editor's own event loop once the step has returned, so that the
    // dialogs it opens are served by the following steps.
    static ModalScript::Step inEditor(std::function<void(TF_AngEdit*)> work)
    {
        return [work](QWidget* modal) {
            TF_AngEdit* ed = editor(modal);
            QMetaObject::invokeMethod(
                ed,
                [ed, work] {
                    // An exception must not travel through Qt's event loop. It is recorded as a
                    // failure and the editor is closed, so that EditAngebot returns instead of
                    // waiting for ever.
                    try {
                        work(ed);
                    } catch (const std::exception& e) {
                        ADD_FAILURE() << e.what();
                        ed->close();
                    }
                },
                Qt::QueuedConnection);
        };
    }

    // A quotation of object 7 with `count` lines of 10.00 at key 1, numbered 1, 2, ...
    static void addQuotation(int id, const QString& nr, int count, int objekt = 7)
    {
        addRow(QStringLiteral("Angkopf.DB"),
            {{"R_ID", id}, {"R_Nr", nr}, {"R_KundenNr", 12}, {"R_ObjektNr", objekt}, {"R_Creator", 1},
                {"R_DatumDruck", QDate::currentDate()}, {"R_PrintFormNo", 12001},
                {"R_Beschreibung", "Eigenes"}, {"R_Selected", false}, {"R_Drucke", 0}});
        for (int i = 1; i <= count; ++i)
            addRow(QStringLiteral("AngSatz.DB"),
                {{"S_ID", id * 100 + i}, {"S_Ref", id}, {"S_PosNr", i * 1000000}, {"S_PosArt", 0},
                    {"S_PosTyp", 4}, {"S_Menge", 1.0}, {"S_EPreis", 10.0}, {"S_MwstKz", 1}, {"S_Mwst", 19.0},
                    {"S_Netto", 10.0}, {"S_MwstBetrag", 1.9}, {"S_Brutto", 11.9}, {"S_Kurztext", "Zeile"}});
    }

    // The folder VERIMO_WINDIR points to; as a member it lasts until after TearDown.
    TempDir windir;
};
