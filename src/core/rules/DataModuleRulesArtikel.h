#pragma once

#include "core/base/Hook.h"

class TDataModule1;

// Rules of the article table TabArtikel and the staff table TabPersonal
// (InstallArtikelPersonalRules in DataModuleRules.h).

// Calls into the article window; src/app assigns them. Unset: the window does not exist.
struct ArtikelPersonalUiHooks {
    // TF_Artikel.ShowRecordPosition: record count and number of TabArtikel in the window's labels.
    VERIMO_HOOK(void(), ShowArtikelRecordPosition);
};
ArtikelPersonalUiHooks& ArtikelPersonalUi();

// The hourly rates of the current staff record. Each does nothing while it is already running.
// P_Einstandspreis := P_Gemeinkosten + P_LNebenkosten + P_Bruttolohn.
void CalcPersonalEinstandspreis(TDataModule1& dm);
// P_LohnVkPreis := P_Selbstkostenpreis + P_Gewinnaufschlag.
void CalcPersonalLohnVkPreis(TDataModule1& dm);
// P_Gewinnaufschlag := P_LohnVkPreis - P_Selbstkostenpreis.
void CalcPersonalGewinnaufschlag(TDataModule1& dm);
// Overhead and wage extras per hour from the company's yearly costs (nothing without yearly hours),
// then the cost price. A record being edited is written in place; a record only shown is written
// and stored at once, and only when the user may change it and no other session holds it.
void CalcPersonalKostensaetze(TDataModule1& dm);
