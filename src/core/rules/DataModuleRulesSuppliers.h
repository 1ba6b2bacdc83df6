#pragma once

#include "core/base/Hook.h"

#include <QString>

class TDataModule1;
class Table;

// Rules of suppliers, their turnover rows and articles, the address book and the postcode look-ups
// (InstallSupplierRules in DataModuleRules.h).

// Calls into the master-data windows; src/app assigns them. Unset: the window does not exist.
struct SupplierUiHooks {
    // F_Lieferant: when its page "&Umsatz" is visible, the turnover chart re-reads its series.
    VERIMO_HOOK(void(), RefreshLieferantUmsatzChart);
    // F_Adress: shows the record number and count in its label lbReccount.
    VERIMO_HOOK(void(int recNo, int recordCount), ShowAdressRecordPosition);
    // The address window's phone filter on the address record under test; unset: every record passes.
    VERIMO_HOOK(bool(Table& adress), MatchAdressPhoneFilter);
};
SupplierUiHooks& SupplierUi();

// Brings the turnover rows of the statistics year under the current supplier (K_Aktjahr); after a
// scroll, and when the window's turnover page is shown.
void ShowLieferantUmsatzYear(TDataModule1& dm);

// Shows the articles of one supplier (its K_ID) in TabLiefArt; new supplier articles get this
// supplier. A filter that fails is reported and the table shown unfiltered.
void SetLiefArtFilter(TDataModule1& dm, int lieferantId);
// Shows the suppliers of one article number in TabLiefArt; the supplier of new rows stays.
void SetLiefArtArtNoFilter(TDataModule1& dm, const QString& artNo);
// The supplier of the current supplier-article filter (0 before the first).
int LiefArtSupplierID(TDataModule1& dm);
// The current supplier article must name an article of Artikel.db; otherwise an error box and a
// silent abort. Nothing while a new record is filled.
void CheckLiefArtArtNo(TDataModule1& dm);

// Postcode and town of a PLZ.DB row; empty when there is none (or no postcode table).
QString GetPlzById(int plzId);
QString GetOrtById(int plzId);
// The P_ID for "postcode|town" (without "|" the whole text is the town): postcode and town
// together, else the postcode alone, else the town alone; 0 when none fits.
int FindPlzId(const QString& plzOrt);
