#pragma once

#include "core/base/DateValue.h"

#include <QString>

// Read-only services of the master data that the table rules need: VAT rates, address numbers,
// staff names.

// The VAT key of lines without one and of new documents; the rate when no VAT row fits.
inline constexpr int DefaultMwstKz = 1;
inline constexpr double DefaultMwstSatz = 16.0;

// The first row of MwstSatz.DB in key order with the VAT key whose period (both days included;
// an empty bound or an empty date is open) holds the date; without one DefaultMwstSatz and empty
// texts.
void LookupMwst(int mwstKz, double& satz, QString& kurz, QString& lang, TDateTime date);
double GetMwstSatz(int mwstKz, TDateTime date);
void GetMwstSaetze(double& satz0, double& satz1, double& satz2, TDateTime date);
// The rate of DefaultMwstKz today.
double GetDefaultMwstSatz();
// amount × rate ÷ 100, rounded to cents.
double CalcMwstBetrag(double satz, double betrag);

// A_ID of the address with that A_Nr, A_Nr of the address with that A_ID; 0 when none.
int GetAdressID(int adressNr);
int GetAdressNr(int adressId);
// P_Name1 of the staff member (moves TabPersonal to them); empty when there is none.
void GetPersonalName(int personalNr, QString& text);
