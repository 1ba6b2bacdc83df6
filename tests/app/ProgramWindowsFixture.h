#pragma once

#include "accounts/credit/GsEdit.h"
#include "accounts/incoming/RecheinED.h"
#include "accounts/templates/RgvEdit.h"
#include "app/AppWiring.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "shell/dialogs/Kalender.h"
#include "support/ModalScript.h"
#include "support/ProgramWindowsGone.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTest>

#include <functional>

// The check run on a window.
using Check = std::function<void(QWidget* window)>;
using Open = std::function<void(const Check&)>;

// A window shown by the program's own entry; the check runs on it, then it is closed.
template <class Form> inline Open NonModal(std::function<void()> show, QPointer<Form>& form)
{
    return [show, &form](const Check& check) {
        show();
        ASSERT_TRUE(form);
        QApplication::setActiveWindow(form);
        QApplication::processEvents();
        check(form);
        form->close();
    };
}

// A modal window: the check runs inside its loop once the window is active (its activation
// handlers run first, as they do before a user's input reaches it), then the window is closed.
inline Open Modal(std::function<void()> show)
{
    return [show](const Check& check) {
        ModalScript script{[check](QWidget* modal) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(modal)) << modal->objectName().toStdString();
            check(modal);
            modal->close();
        }};
        show();
        EXPECT_EQ(script.remaining(), 0);
    };
}

// A fresh client with one row of each kind the windows show (customer 12, object 7 with a
// service, article 5, service 30, staff 1, supplier 1, emergency service 1, an address, tour 1
// with object and staff, cost type 400, and document 1 of each kind with one line), every right,
// every hook wired.
class ProgramWindows : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        // The program's calendar exists from the start on, as in the program.
        CreateKalenderForm();
        addRow("Kunden.DB", {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "MUSTER"}, {"K_Name1", "Muster GmbH"}});
        addRow("Objekte.DB",
            {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 12}, {"O_Aktiv", true}, {"O_Match", "HAUS7"}});
        addRow("Artikel.DB",
            {{"A_ID", 5}, {"A_ArtNo", "A5"}, {"A_ObjID", 0}, {"A_Bezeich1", "Reiniger"}, {"A_Preis1", 10.0}});
        addRow("Taetig.DB", {{"T_ID", 3}, {"T_Nr", 30}, {"T_Match", "GLAS"}, {"T_BasisPreis", 100.0}});
        addRow("ObjTaet.db", {{"TS_ID", 1}, {"TS_Objekt", 7}, {"TS_Taetigkeit", 30}, {"TS_Modus", 1}});
        addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 1}, {"P_Match", "MEIER"}, {"P_Name1", "Meier"}});
        addRow("Liefrnt.DB", {{"K_ID", 1}, {"K_Nr", 1}, {"K_Match", "LIEFER"}});
        addRow("Notdnst.DB", {{"ND_ID", 1}, {"ND_Nr", 1}, {"ND_Match", "NOT"}});
        addRow("Adress.DB", {{"A_ID", 1}, {"A_Match", "ADRESSE"}});
        addRow("Touren.DB", {{"TO_ID", 1}, {"TO_Nr", 1}, {"TO_Beschreibung", "Nord"}, {"TO_Wochentag", 1}});
        addRow("TourObj.db", {{"T_TourID", 1}, {"TO_TourNr", 1}, {"TO_Objekt", 7}});
        addRow("TourPers.DB", {{"TP_ID", 1}, {"TP_TourNr", 1}, {"TP_Pnr", 1}});
        addRow("Kostart.DB", {{"A_ID", 1}, {"A_Nr", 400}, {"A_Text", "Erlöse"}, {"A_RubrikNr", 1}});
        const QDate today = QDate::currentDate();
        const struct {
            const char* header;
            const char* lines;
            const char* nr;
        } documents[] = {{"Angkopf.DB", "AngSatz.DB", "AN1"}, {"Auftkopf.DB", "AuftSatz.DB", "AU1"},
            {"LSkopf.DB", "LSsatz.DB", "LS1"}, {"Rechkopf.DB", "RechSatz.DB", "*000001"},
            {"Gskopf.DB", "GsSatz.DB", "GS1"}, {"Rgvkopf.DB", "RgvSatz.DB", "V1"}};
        for (const auto& d : documents) {
            addRow(QString::fromLatin1(d.header),
                {{"R_ID", 1}, {"R_Nr", d.nr}, {"R_KundenNr", 12}, {"R_ObjektNr", 7}, {"R_Creator", 1},
                    {"R_DatumDruck", today}, {"R_DatumErstell", today}});
            addRow(QString::fromLatin1(d.lines),
                {{"S_ID", 1}, {"S_Ref", 1}, {"S_PosNr", 1000000}, {"S_PosArt", 0}, {"S_Menge", 1.0},
                    {"S_EPreis", 10.0}, {"S_Kurztext", "Zeile"}});
        }
        addRow("ERKopf.DB", {{"R_ID", 1}, {"R_Nr", "ER1"}, {"R_KundenNr", 1}, {"R_DatumDruck", today}});
        addRow("ERSatz.DB",
            {{"S_ID", 1}, {"S_Ref", 1}, {"S_ObjID", 70}, {"S_Menge", 1.0}, {"S_Netto", 10.0},
                {"S_Kurztext", "Zeile"}});
        createModule();
        for (TRightFunction f = 1; f < 64; ++f)
            CurrentUser.rights[f] = AllRightBits;
        WireSubsystems();
    }

    void TearDown() override
    {
        DeleteProgramWindows();
        FreeKalenderForm();
        CurrentUser = TUserRecord();
        qunsetenv("VERIMO_WINDIR");
        DataModuleFixture::TearDown();
    }

    static int storedRows(const Table* t)
    {
        Table all(t->databaseName(), t->tableName());
        all.open();
        return all.recordCount();
    }

    TempDir windir;
};
