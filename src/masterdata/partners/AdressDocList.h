#pragma once

#include <QString>
#include <QStringList>

// The business documents of an address's linked customer, object or supplier, from the working
// and the archive database, one line each: code ":" source letter and R_ID in eight digits ":"
// number ":" date "dd.mm.yyyy" ":" gross amount as money text.

enum AdressDocKind { AdressDocKunde = 11, AdressDocObjekt = 12, AdressDocLieferant = 13 };

// Appends the lines of the requested codes (";"-list of "AN;AU;AR;LS;GS;OP;ER;OE;BE") for the
// address with that A_Nr. kind 11, 12 or 13 chooses the link; any other kind is set to the first
// link the address has (object, customer, supplier). The number of lines added; 0 when the address
// is not there. The address lookup table moves to the address.
int BuildAdressDocList(int adressNr, const QString& codes, int& kind, QStringList& list);
