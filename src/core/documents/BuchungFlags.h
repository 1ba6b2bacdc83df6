#pragma once

// The bits of R_Buchung on invoice and credit-note headers. On delivery notes the field holds the
// R_ID of the invoice that billed the note instead.
enum BuchungFlags : int {
    BuchungGebucht = 1, // final number given, turnover booked
    BuchungRAListe = 2, // entered in the outgoing-invoice list
    BuchungFibu = 8, // passed to the accounting: no longer marked, edited or deleted
    BuchungDatumGewaehlt = 16, // the editor's date was picked
};
