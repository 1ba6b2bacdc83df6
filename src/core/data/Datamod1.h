#pragma once

#include "core/base/DateValue.h"
#include "core/base/Hook.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

class DataSource;
class Field;
class QTimer;
class Table;

// While true, OpenTableLogged shows its status in the splash window; the main menu switches it.
extern bool SplashStatusOn;

// The program's central data module: the connections TuloDB (working data) and AblageDB (archive)
// of the current client, one table component per working table shared by all windows, one data
// source per table, the persistent lookup and calculated fields, the rule flags and the 15-second
// timer.
//
// Components carry their name as objectName (tables "TabKunden", data sources "DsKunden").
// The constructor builds the components and installs the table rules (DataModuleRules.h); it
// opens nothing. DataModuleCreate opens the databases and the always-open tables.
class TDataModule1 : public QObject
{
    Q_OBJECT
public:
    explicit TDataModule1(QObject* parent = nullptr);
    ~TDataModule1() override;

    // ---- Life cycle ----
    // Opens the client's working database (the template client's while the client has no company
    // record yet), the always-open tables, clears the flags, switches the refresh on and starts
    // the timer.
    void DataModuleCreate();
    void DataModule1Destroy();
    // (Re)opens TuloDB on the folder and AblageDB on the client's archive folder, first finishing
    // a move into the archive an interruption left (FinishInterruptedArchiveMove). A database
    // that cannot be opened is reported and ends the program.
    void OpenWorkDatabase(const QString& folder);
    void OpenArchiveDatabase(const QString& folder);
    // Opens the always-open tables in their fixed order; the result is that of the last one.
    bool OpenMainTables();
    // Closes both databases (every table on them).
    void CloseDatabases();

    // ---- Refresh switch and flags ----
    bool GetAutoRefresh() const { return AutoRefreshFlag; }
    void EnableAutoRefresh() { AutoRefreshFlag = true; }
    void DisableAutoRefresh() { AutoRefreshFlag = false; }
    void SetImportMode(bool on) { ImportModeFlag = on; }
    void SetLineCalcLock(bool on) { LineCalcLock = on; }
    bool GetNewRecordFlag() const { return NewRecordFlag; }
    bool GetLineCalcLock() const { return LineCalcLock; }
    bool GetImportMode() const { return ImportModeFlag; }

    // ---- Table operations ----
    // Switches the read-only state of an open table in place; the current row stays.
    void SetTableReadOnly(Table* table, bool readOnly);
    // Deletes every row the table shows (of a detail: those of the master's current row) in one
    // transaction; opens a closed table for the call.
    void DeleteAllRecords(Table* table);
    // The internal id of a document by its number; the kind chooses header table and database.
    bool FindDocIdByNr(int docKind, const QString& nr, int& id);
    bool GetObjektUseKundenAdresse(int objektNr);
    void CalcArtikelPreis1();
    void CalcArtikelAufschlag1();
    // Shows article list objId in TabArtikel (0 = the general list).
    void SetArtikelObjFilter(int objId);

    // ---- Timer ----
    // Every 15 s: the hourly log mark and, while the refresh switch is on,
    // the appointment check every fifth tick and the refresh of the visible windows' tables.
    void Timer1Timer();
    int TimestampCounter() const { return timestampCounter_; }
    int AlarmCounter() const { return alarmCounter_; }
    // The appointment reminder the timer runs; assigned by the appointment-alarm rules.
    Hook<void()> CheckTerminAlarms{"CheckTerminAlarms"};

    // ---- Handlers of the module ----
    void TabKUmsatzU_MonatsNameGetText(Field& sender, QString& text, bool displayText);
    void TabAUmsatzU_MonatsnameGetText(Field& sender, QString& text, bool displayText);
    void DsKundenDataChange(Field* field);
    void DsArtikelDataChange(Field* field);
    void TabAUmsatzNewRecord(Table& dataSet);

    // ---- Look-ups: one field of the record found by a key; a fixed answer when none is ----
    int GetTaetigNrById(int taetigId);
    int GetObjektIdByNr(int objektNr);
    int GetObjektNrById(int objektId);
    void GetObjektMatch(int objektNr, QString& text);
    int GetObjektKundeById(int objektId);
    int GetObjektKunde(int objektNr);
    // Does not move TabObjekt.
    int LookupObjektKunde(int objektNr);
    int GetKundenIdByNr(int kundenNr);
    void GetKundenKostenstellen(int kundenNr, int& kostenstelle1, int& kostenstelle2, int& zahlart);
    bool GetKundenMahnsperre(int kundenNr);
    void GetKundenMatch(int kundenNr, QString& text);
    void GetKundenBriefAnrede(int kundenNr, QString& text);
    // Moves TabPersonal.
    int GetPersonalIdByNr(int personalNr);
    void GetZeitartText(int zeitartType, QString& text);
    int GetArtikelIdByArtNo(int objId, const QString& artNo);
    void GetArtikelArtNo(int artikelId, QString& text);
    int GetArtikelObjId(int artikelId);
    int GetArtikelKostart(int artikelId);
    int GetFremdLeistKostart(int fremdLeistId);
    // Moves TabTaetig.
    int GetTaetigKostart(int taetigId);
    void GetZahlIntervText(int zahlIntervId, QString& text);
    void GetIvDefComment(int defNo, QString& text);
    // These three move TabLieferant.
    void GetLieferantMatchById(int lieferantId, QString& text);
    void GetLieferantMatch(int lieferantNr, QString& text);
    int GetLieferantIdByNr(int lieferantNr);
    void GetLiefArtNo(int lieferantId, const QString& artNo, QString& text);
    void GetLieferscheinNr(int lieferscheinId, QString& text);
    void GetOpenLieferscheinNr(int lieferscheinId, QString& text);
    int FindOpenLieferschein(int objektNr, int lsTyp, QString& text);
    // Moves TabKostart.
    bool LocateKostart(int kostartNr);
    void GetVeKurz(int veId, QString& text);
    void GetVeLang(int veId, QString& text);
    // Leaves the outs as they were when the payment term does not exist.
    bool GetZahlbedDaten(int zahlbedId, QString& text, double& skonto1, int& tage1, double& skonto2,
        int& tage2, int& nettoTage);

    // Runs setup once, right after the table's first open, when its data fields exist: the place
    // for field events and field settings (a table keeps its field objects across close and
    // open). Runs at once when the table has been open before.
    void WhenFieldsReady(Table* table, std::function<void(Table&)> setup);

    // ---- State of the table rules ----
    // Set while a new-record rule fills in defaults: change rules and totals do nothing.
    bool NewRecordFlag = false;
    // The timer work runs only while set.
    bool AutoRefreshFlag = false;
    // Set around a data import: master rules skip their questions and cascades.
    bool ImportModeFlag = false;
    // Stops the document-line rules while lines are written in bulk.
    bool LineCalcLock = false;
    // Numbers remembered before a change, for the number-change cascade.
    int OldKundenNr = 0;
    int OldLieferantNr = 0;
    int OldTaetigNr = 0;
    int OldObjektNr = 0;
    int OldTourNr = 0;
    int OldPersonalNr = 0;
    QString OldArtikelArtNo;
    // The article list TabArtikel shows (SetArtikelObjFilter).
    int ArtikelListObjID = 0;

    // Further state of one rule group: one default-constructed T per module, made on first use
    // and freed with the module (so a new module starts with cleared state).
    template <class T> T& ruleState()
    {
        std::shared_ptr<void>& slot = ruleStates_[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // ---- Components ----
    QTimer* Timer1 = nullptr;

    // Table components in the module's order, all on TuloDB. Several tables have a second
    // component: an independent cursor for look-ups ("LU") or a master-detail view.
    Table* TabKunden = nullptr;
    Table* TabKUmsatz = nullptr;
    Table* TabBanken = nullptr;
    Table* TabZahlbed = nullptr;
    Table* TabZahlart = nullptr;
    Table* TabArtikel = nullptr;
    Table* TabMwst = nullptr;
    Table* TabAUmsatz = nullptr;
    Table* TabArtLU = nullptr;
    Table* TabTaetig = nullptr;
    Table* TabPersonal = nullptr;
    Table* TabKrankenkassen = nullptr;
    Table* TabObjTaetig = nullptr;
    Table* TabTour = nullptr;
    Table* TabWochentage = nullptr;
    Table* TabKundObj = nullptr;
    Table* TabZahlinterv = nullptr;
    Table* TabTourObj = nullptr;
    Table* TabTourTaetig = nullptr;
    Table* TabLUTour = nullptr;
    Table* TabLUKunden = nullptr;
    Table* TabLUObjekt = nullptr;
    Table* TabLUTaetig = nullptr;
    Table* TabVE = nullptr;
    Table* TabLUTgLState = nullptr;
    Table* TabLUTgLSource = nullptr;
    Table* TabRechKopf = nullptr;
    Table* TabRechSatz = nullptr;
    Table* TabOposten = nullptr;
    Table* TabBerMod = nullptr;
    Table* TabBerUnerl = nullptr;
    Table* TabAusfInterv = nullptr;
    Table* TabBerText = nullptr;
    Table* TabObjTour = nullptr;
    Table* TabTermObj = nullptr;
    Table* TabKostart = nullptr;
    Table* TabRubrik = nullptr;
    Table* TabNotdienst = nullptr;
    Table* TabFirmen = nullptr;
    Table* TabObjND = nullptr;
    Table* TabMieter = nullptr;
    Table* TabSchluessel = nullptr;
    Table* TabTourPers = nullptr;
    Table* TabAngKopf = nullptr;
    Table* TabAngSatz = nullptr;
    Table* TabPosArt = nullptr;
    Table* TabAuftKopf = nullptr;
    Table* TabAuftSatz = nullptr;
    Table* TabLieferant = nullptr;
    Table* TabLUmsatz = nullptr;
    Table* TabLiefArt = nullptr;
    Table* TabERKopf = nullptr;
    Table* TabERSatz = nullptr;
    Table* TabKosten = nullptr;
    Table* TabFremdLeist = nullptr;
    Table* TabLSKopf = nullptr;
    Table* TabLSSatz = nullptr;
    Table* TabOPSatz = nullptr;
    Table* TabOErKopf = nullptr;
    Table* TabOErSatz = nullptr;
    Table* TabTglTour = nullptr;
    Table* TabTglObjekt = nullptr;
    Table* TabTglTaetig = nullptr;
    Table* TabDefYear = nullptr;
    Table* TabDefYearH = nullptr;
    Table* TabKostH = nullptr;
    Table* TabKostD = nullptr;
    Table* TabZeitart = nullptr;
    Table* TabTglFixTerm = nullptr;
    Table* TabCalcIV = nullptr;
    Table* TabRAListe = nullptr;
    Table* TabZeitsumme = nullptr;
    Table* TabGsKopf = nullptr;
    Table* TabGsSatz = nullptr;
    Table* TabRechMode = nullptr;
    Table* TabTFunc = nullptr;
    Table* TabFunclist = nullptr;
    Table* TabObjDV = nullptr;
    Table* TabDvGroups = nullptr;
    Table* TabKdDV = nullptr;
    Table* TabPersDV = nullptr;
    Table* TabObjekt = nullptr;
    Table* TabBestMode = nullptr;
    Table* TabBestObj = nullptr;
    Table* TabBestKopf = nullptr;
    Table* TabBestSatz = nullptr;
    Table* TabBvListe = nullptr;
    Table* TabBvObj = nullptr;
    Table* TabApNames = nullptr;
    Table* TabAdress = nullptr;
    Table* TabLUAdress = nullptr;
    Table* TabFDUser = nullptr;
    Table* TabPlz = nullptr;

    // One data source per table but TabLUTgLState, TabLUTgLSource, TabZeitsumme, TabLUAdress and
    // TabFDUser.
    DataSource* DsKunden = nullptr;
    DataSource* DsKUmsatz = nullptr;
    DataSource* DsBanken = nullptr;
    DataSource* DsZahlbed = nullptr;
    DataSource* DsZahlart = nullptr;
    DataSource* DsArtikel = nullptr;
    DataSource* DsMwst = nullptr;
    DataSource* DsAUmsatz = nullptr;
    DataSource* DsArtLU = nullptr;
    DataSource* DsTaetig = nullptr;
    DataSource* DsPersonal = nullptr;
    DataSource* DsKrankenkassen = nullptr;
    DataSource* DsObjTaetig = nullptr;
    DataSource* DsTour = nullptr;
    DataSource* DsWochentage = nullptr;
    DataSource* DsKundObj = nullptr;
    DataSource* DsZahlinterv = nullptr;
    DataSource* DsTourObj = nullptr;
    DataSource* DsTourTaetig = nullptr;
    DataSource* DsLUTour = nullptr;
    DataSource* DsLUKunden = nullptr;
    DataSource* DsLUObjekt = nullptr;
    DataSource* DsLUTaetig = nullptr;
    DataSource* DsVE = nullptr;
    DataSource* DsRechkopf = nullptr;
    DataSource* DsRechsatz = nullptr;
    DataSource* DsOPosten = nullptr;
    DataSource* DsBerMod = nullptr;
    DataSource* DsBerUnerl = nullptr;
    DataSource* DsAusfInterv = nullptr;
    DataSource* DsBerText = nullptr;
    DataSource* DsObjTour = nullptr;
    DataSource* DsTermObj = nullptr;
    DataSource* DsKostart = nullptr;
    DataSource* DsRubrik = nullptr;
    DataSource* DsNotdienst = nullptr;
    DataSource* DsFirmen = nullptr;
    DataSource* DsObjND = nullptr;
    DataSource* DsMieter = nullptr;
    DataSource* DsSchluessel = nullptr;
    DataSource* DsTourPers = nullptr;
    DataSource* DsAngKopf = nullptr;
    DataSource* DsAngSatz = nullptr;
    DataSource* DsPosArt = nullptr;
    DataSource* DsAuftKopf = nullptr;
    DataSource* DsAuftSatz = nullptr;
    DataSource* DsLieferant = nullptr;
    DataSource* DsLumsatz = nullptr;
    DataSource* DsLiefart = nullptr;
    DataSource* DsERKopf = nullptr;
    DataSource* DsERSatz = nullptr;
    DataSource* DsKosten = nullptr;
    DataSource* DsFremdleist = nullptr;
    DataSource* DsLSKopf = nullptr;
    DataSource* DsLSSatz = nullptr;
    DataSource* DsOPSatz = nullptr;
    DataSource* DsOErKopf = nullptr;
    DataSource* DsOErSatz = nullptr;
    DataSource* DsTglTour = nullptr;
    DataSource* DsTglObjekt = nullptr;
    DataSource* DsTglTaetig = nullptr;
    DataSource* DsDefYear = nullptr;
    DataSource* DsDefYearH = nullptr;
    DataSource* DsKostH = nullptr;
    DataSource* DsKostD = nullptr;
    DataSource* DsZeitart = nullptr;
    DataSource* DsTglFixTerm = nullptr;
    DataSource* DsCalcIV = nullptr;
    DataSource* DsRAListe = nullptr;
    DataSource* DsGsKopf = nullptr;
    DataSource* DsGsSatz = nullptr;
    DataSource* DsRechMode = nullptr;
    DataSource* DsTFunc = nullptr;
    DataSource* DsFunclist = nullptr;
    DataSource* DsObjDV = nullptr;
    DataSource* DsDvGroups = nullptr;
    DataSource* DsKdDV = nullptr;
    DataSource* DsPersDV = nullptr;
    DataSource* DsObjekt = nullptr;
    DataSource* DsBestmode = nullptr;
    DataSource* DsBestObj = nullptr;
    DataSource* DsBestkopf = nullptr;
    DataSource* DsBestsatz = nullptr;
    DataSource* DsBvListe = nullptr;
    DataSource* DsBvObj = nullptr;
    DataSource* DsApNames = nullptr;
    DataSource* DsAdress = nullptr;
    DataSource* DsPlz = nullptr;

private:
    void CreateComponents(); // Datamod1Tables.cpp
    void ApplyFieldSettings(Table* table); // Datamod1Tables.cpp
    void ClearFlags();
    void FieldsReady(Table* table);
    void RefreshVisibleWindows();

    int timestampCounter_ = 0;
    int alarmCounter_ = 0;
    bool inTimer_ = false;
    std::unordered_map<std::type_index, std::shared_ptr<void>> ruleStates_;
    std::unordered_map<Table*, std::vector<std::function<void(Table&)>>> fieldSetups_;
    std::unordered_map<Table*, bool> fieldsReady_;
};

// The module of the running program; null before CreateDataModule and after FreeDataModule.
extern TDataModule1* DataModule1;
// The module, or EDatabaseError "Das Datenmodul ist nicht angelegt." while there is none.
TDataModule1& RequireDataModule();

// Entry points the program wires into AppHooks().dataModule. Those that need the module do
// nothing (the refresh switch, closing) or throw EDatabaseError (opening) while there is none.
void CreateDataModule();
void FreeDataModule();
void DisableAutoRefresh();
void EnableAutoRefresh();
bool GetAutoRefresh();
void CloseDatabases();
void OpenWorkDatabase(const QString& dataPath);
bool OpenMainTables();
// The company record's F_NameIntern; "" without one.
QString CompanyShortName();

// Opens a table of the working database, showing "Öffnen: " and its name in the splash window;
// a failure is reported in a box and in the log, and the table stays closed. True when open.
bool OpenTableLogged(Table* table);

// Holds the data module's LineCalcLock while it lives (when `on`), so that the line rules do not
// recalculate half-written lines; the state before comes back on every way out, or earlier with
// release(). A missing data module is left alone.
class LineCalcLockScope
{
public:
    explicit LineCalcLockScope(TDataModule1* dm, bool on = true)
        : dm_(dm)
        , previous_(dm && dm->GetLineCalcLock())
    {
        if (dm_ && on)
            dm_->SetLineCalcLock(true);
    }
    explicit LineCalcLockScope(TDataModule1& dm, bool on = true)
        : LineCalcLockScope(&dm, on)
    {
    }
    ~LineCalcLockScope() { release(); }
    LineCalcLockScope(const LineCalcLockScope&) = delete;
    LineCalcLockScope& operator=(const LineCalcLockScope&) = delete;
    void release()
    {
        if (dm_)
            dm_->SetLineCalcLock(previous_);
        dm_ = nullptr;
    }

private:
    TDataModule1* dm_;
    bool previous_;
};
