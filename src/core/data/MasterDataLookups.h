#pragma once

#include "core/base/DateValue.h"
#include "core/data/MwstLookup.h"

#include <QString>

// Read-only services of the master data that the table rules and the documents need: VAT rates,
// address numbers, staff names, head and foot texts, the billing data of a customer.

// A_ID of the address with that A_Nr, A_Nr of the address with that A_ID; 0 when none.
int GetAdressID(int adressNr);
int GetAdressNr(int adressId);
// P_Name1 of the staff member (moves TabPersonal to them); empty when there is none.
void GetPersonalName(int personalNr, QString& text);

class Field;

// The display text of an address-ID reference field: the A_Nr of that address as plain digits,
// empty for 0, an empty field or an address that is gone. Nothing without a field.
void GetAdressNrText(const Field* field, QString& text, bool displayText);
// RH_KopfText and RH_FussText of the ORgHDef.DB row with that RH_ID (through a cursor of its own);
// both empty when there is none.
void GetKopfFussText(int id, QString& kopfText, QString& fussText);

// The billing data of a customer, read through TabLUKunden (its row is kept) and TabZahlbed.
struct KundeFakturaData {
    QString match, name1, name2, name3, plz, ort, strasse;
    int fibuKonto = 0;
    int zahlbedId = 0;
    // Left as the caller set them unless the customer names existing payment terms.
    QString zahlbedText;
    double skonto1 = 0, skonto2 = 0;
    int tage1 = 0, tage2 = 0, nettoTage = 0;
};
// False, with nothing written, when no customer has that K_Nr.
bool GetKundeFakturaData(int kundenNr, KundeFakturaData& data);
