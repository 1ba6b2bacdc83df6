#pragma once

#include "core/base/Hook.h"

#include <QDate>
#include <QString>

#include <functional>

class QWidget;

// Calls from the core into higher subsystems. Each struct belongs to one subsystem; src/app
// assigns its members at start-up. Names are those of the functions they stand for.

struct ShellHooks {
    // Splash window: created once by the start-up, shown unless "Nosplash" exists.
    VERIMO_HOOK(void(bool show), CreateSplashForm);
    VERIMO_HOOK(void(const QString& text), SetSplashStatus);
    VERIMO_HOOK(void(), HideSplashLoadingElements);
    VERIMO_HOOK(void(), ShowSplashImage2);
    VERIMO_HOOK(void(), FreeSplashForm);
    VERIMO_HOOK(void(), RunPendingCleanups);
    // Creates F_TuloMain; its login runs during creation. False when the login failed.
    VERIMO_HOOK(bool(bool loginAtLoad), CreateMainWindow);
    VERIMO_HOOK(void(), CreateKalenderForm);
    VERIMO_HOOK(void(int mandantNr, bool announce, bool ensureOnly), SelectMandant);
    // Reopens the current client as after a switch from another one (the upgrade runs if due).
    VERIMO_HOOK(void(bool announce), ReactivateMandant);
    VERIMO_HOOK(int(), RunMessageLoop);
};

struct SchemaHooks {
    // Rebuilds the client's databases in the work folders and swaps them in together with
    // Version.Dat = 240; on false nothing was swapped in (the error has been shown). beforeSwap
    // (may be empty) runs once the rebuild succeeded, right before the folders are replaced.
    VERIMO_HOOK(bool(const QString& dataPath, const QString& dataTempPath, const QString& ablgPath,
                    const QString& ablgTempPath, const std::function<void()>& beforeSwap),
        UpgradeMandantDatabases);
};

struct DataModuleHooks {
    // Creates DataModule1, which opens both databases and the always-open tables.
    VERIMO_HOOK(void(), CreateDataModule);
    VERIMO_HOOK(void(), FreeDataModule);
    VERIMO_HOOK(void(), DisableAutoRefresh);
    VERIMO_HOOK(void(), EnableAutoRefresh);
    // Closes both databases of the data module (before a client switch or a folder swap).
    VERIMO_HOOK(void(), CloseDatabases);
    // Opens the working database on the folder and the archive database of the client.
    VERIMO_HOOK(void(const QString& dataPath), OpenWorkDatabase);
    VERIMO_HOOK(void(), OpenMainTables);
    // The company record's F_NameIntern, "" without one.
    VERIMO_HOOK(QString(), CompanyShortName);
};

struct PrintFormHooks {
    VERIMO_HOOK(void(), RegisterPrintForms);
    // Writes the default variant files the layout folder lacks; false when one could not be written.
    VERIMO_HOOK(bool(const QString& folder), CreateDefaultPrintForms);
};

struct SalesHooks {
    VERIMO_HOOK(void(), RepairRAListe);
    // The invoice editor on the invoice with that number, a new invoice for "".
    VERIMO_HOOK(bool(const QString& rechNr), EditRechnung);
    // The recurring-invoice run (plan mode fills the invoice plan); the number of invoices made.
    VERIMO_HOOK(int(bool planMode), RunDauerrechnungen);
    // The invoice plan, modal.
    VERIMO_HOOK(void(), ShowRechplanForm);
    // The invoice list's commands of the transfer to open items and the outgoing-invoice list;
    // the list window is passed for placement.
    VERIMO_HOOK(void(QWidget* list), btnRg2OPClick);
    VERIMO_HOOK(void(QWidget* list), OPUebergabe1Click);
    VERIMO_HOOK(void(QWidget* list), sBtnRAListeClick);
    // Transfers every marked invoice header of Rechkopf.DB into the open items and the
    // outgoing-invoice list; count (the marked invoices) goes into the question. Reports itself.
    VERIMO_HOOK(void(int count), TransferRechnungToOP);
    // The calculation sheet of the quotation being edited, modal; its modal result.
    VERIMO_HOOK(int(int rId, const QString& angNr), ShowCalcForm);
};

struct MasterDataHooks {
    // F_Taetig, F_Objekt, F_Adress, F_Artikel, F_Personal, F_Kunden, F_Notdienst, F_Lieferant.
    VERIMO_HOOK(void(), CreatePreCreatedForms);
    // Opens the address window's tables when TabAdress is closed (after a client switch).
    VERIMO_HOOK(void(), OpenAdressTables);
};

struct PlanningHooks {
    VERIMO_HOOK(void(), CreateTourForm); // F_Tour
    // Brings every tour's next date forward; false when the tour window does not exist yet.
    VERIMO_HOOK(bool(), UpdateAllNextDates);
    // The execution-date preview: created (false when it could not be), filled for a tour (0: every
    // tour visiting the object when allTours) and one object service, then shown.
    VERIMO_HOOK(bool(), CreateTermPrevForm);
    VERIMO_HOOK(void(int tourNr, int objektNr, int taetigNr, bool allTours), FillTermPrev);
    VERIMO_HOOK(void(), ShowTermPrevForm);
    // The list of object services that can never be planned.
    VERIMO_HOOK(void(), ShowPlanCheckForm);
    // The day-list window's "Erzeugen": asks the date range and generates its day lists; shown is
    // the date the window shows, whose progress panel stands over it.
    VERIMO_HOOK(void(QWidget* window, const QDate& shown), StartTaglistGeneration);
    // The fixed execution days of a tour's object service, modal; true when the user saved.
    VERIMO_HOOK(bool(int tourNr, int objektNr, int taetigNr, int tourWeekday), EditFixTermine);
    // Moves the fixed-date month strings of passed months one year on.
    VERIMO_HOOK(void(), RollFixTermine);
    // The monthly tour plan of the date's month, modal.
    VERIMO_HOOK(void(const QDate& date), ShowMonTourForm);
    // The immediate completion of open activities of past days, modal.
    VERIMO_HOOK(void(), ShowOpenlistForm);
};

struct AccountsHooks {
    // The recurring-invoice template list, modal.
    VERIMO_HOOK(void(), ShowRgvListForm);
    // The recurring-invoice template editor on the template with that id (0: a new template),
    // modal; the id of the template shown last.
    VERIMO_HOOK(int(int rId), EditRgv);
    // Moves the marked headers (R_Selected) of the working tables with their lines into the
    // archive tables; the caller sees the outcome in the marked rows left behind.
    VERIMO_HOOK(
        void(const QString& srcKopf, const QString& srcSatz, const QString& dstKopf, const QString& dstSatz),
        StartAuslagerung);
};

struct Hooks {
    ShellHooks shell;
    SchemaHooks schema;
    DataModuleHooks dataModule;
    PrintFormHooks printForms;
    AccountsHooks accounts;
    SalesHooks sales;
    MasterDataHooks masterData;
    PlanningHooks planning;
};

// The program-wide hook registry.
Hooks& AppHooks();
