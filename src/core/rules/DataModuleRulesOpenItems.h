#pragma once

#include "core/base/DateValue.h"
#include "core/base/Hook.h"

#include <QString>

class TDataModule1;
class Table;

// Rules of the open receivables (OpKopf/OPSatz with their payments OPZahl) and open payables
// (OERkopf/OERsatz with ERZahl), and the program-wide open-item filter (InstallOpenItemRules in
// DataModuleRules.h).

// Modes of the open-item filter.
enum TOPFilterMode : int {
    OPFilterAll = 0, // filter off
    OPFilterOpen = 1,
    OPFilterSettled = 2,
    OPFilterObjekt = 3,
    OPFilterKunde = 4,
    OPFilterMonth = 5,
    OPFilterSearch = 99,
};

// The filter the open-receivables window sets; the open-item list reports read the same record.
struct TOpFilterParams {
    int OPFilterMode = OPFilterAll;
    int ObjektNr = 0;
    int KundenNr = 0;
    int Monat = 0; // 1 to 12
    int Jahr = 0;
    int SearchColumn = 0; // 3: the object short name R_OMatch, else the customer short name R_KMatch
    QString SearchText; // stored unchanged (the window passes it upper-cased)
    TDateTime PeriodStart = NoDate; // first day of the month
    TDateTime PeriodEnd = NoDate; // last day of the month
};

// Program-wide; starts zeroed (filter off) and keeps the last filter.
extern TOpFilterParams OpFilterParams;

// Stores the filter and applies it to TabOposten (Filtered := mode is not 0, then a refresh). A
// year outside 0 to 65535 or a month outside 0 to 255 throws std::out_of_range after mode,
// numbers, month and year were stored and before period, search values and the table change.
void SetOpostenFilter(TDataModule1& dm, int mode, int objektNr, int kundenNr, int jahr, int monat,
    int searchColumn, const QString& searchText);

// Whether an OpKopf.DB row (the current record of the table) passes the filter. Reads only.
bool AcceptOposten(const TOpFilterParams& params, const Table& row);
// The record filter of the open-item list reports: the row by the current OpFilterParams.
bool MatchOPFilter(const Table& row);

// Calls into the open-item windows; src/app assigns them. Unset: the window does not exist.
struct OpenItemUiHooks {
    // TF_Oposten exists and is visible.
    VERIMO_HOOK(bool(), OpostenShown);
    // TF_Oposten.ShowRecordPosition and TF_Oposten.RefreshSalden.
    VERIMO_HOOK(void(), ShowOpostenRecordPosition);
    VERIMO_HOOK(void(), RefreshOpostenSalden);
    // TF_OpER exists and is visible; TF_OpER.ShowRecordPosition.
    VERIMO_HOOK(bool(), OpERShown);
    VERIMO_HOOK(void(), ShowOpERRecordPosition);
};
OpenItemUiHooks& OpenItemUi();
