#pragma once

class TDataModule1;
class Table;

// The outgoing-invoice list raliste.db: the register of every invoice, credit note and incoming
// invoice that has left the working tables. (R_Nr, R_Satzart) is unique.

// R_Satzart of a list entry.
enum TRAListeSatzart : int {
    RAListeRechnung = 0,
    RAListeGutschrift = 2,
    RAListeEingangsRechnung = 3,
};

// Registers the header's current document: every stored, non-null field of the header but its id
// goes into the same-named field of a new TabRAListe row, then the gross amounts per VAT key, the
// flags, the kind, the customer's cost centres and payment type (of the customer whose K_Nr is
// R_KundenNr) and R_NrNum (the digits of R_Nr). One transaction: on any error nothing is entered,
// "Fehler beim Eintrag in die RA-Liste!" is shown and false returned. Opens TabRAListe for the
// call when it is closed. Inside a caller's transaction (a transfer that moves the document) the
// entry is a savepoint: on false the caller rolls its own work back too.
bool AddToRAListe(TDataModule1& dm, Table& header, int satzart);
