#pragma once

class TDataModule1;
class Table;
class QString;

// The booking of an incoming-invoice line (TabERSatz of its header TabERKopf): its cost row or its
// bought-in service, the stock of its article and the delivered quantity of the purchase-order
// line it delivers. The line's old-state fields (S_OldObjID, S_OldMatID, S_OldMenge, S_OldNetto,
// S_OldFremdID, S_OldBestKopfID, S_OldBestSatzID, S_OldArtNo, S_OldMwstKz) remember what is booked:
// a post books the difference and then records the current values, a delete books the old state
// back. The caller runs it inside the line's transaction.

// BeforePost (deleting false) and BeforeDelete (true) of the incoming-invoice lines. A bought-in
// service that was billed meanwhile refuses the change with an error box and EAbort.
void BookERLine(TDataModule1& dm, bool deleting);

// Stock of an incoming-invoice line: the old article gives back the old quantity and amount
// (an object's article down to 0, the rest from the main-store article of the same number), the
// new article takes the new ones.
void BookERLineStock(TDataModule1& dm, int oldArtikelId, int newArtikelId, double newBetrag, double oldBetrag,
    double newMenge, double oldMenge);
// A movement of an object's article (menge < 0 takes out). Takes out at most what the article
// has; the shortfall stays in menge and betrag for the main store (both 0 when nothing is left).
void BookObjektArtikelStock(TDataModule1& dm, int artikelId, double& menge, double& betrag);
// A movement of the main-store article with that number booked under the cost type; nothing
// without one.
void BookArtikelStock(TDataModule1& dm, const QString& artNo, double betrag, double menge, int kostart);

// Deletes a bought-in service unless it is billed; true for id 0, a missing row or a deletion.
bool DeleteFremdLeistung(int fremdLeistId);
// Writes the current incoming-invoice line as bought-in service (the row with that id, else a new
// one); returns its S_ID, 0 for a personnel cost type (nothing written).
int SaveERLineAsFremdLeistung(TDataModule1& dm, int fremdLeistId);

// The delivered quantity of the purchase-order lines: the old line, its object row and the
// article on order give back the old quantity, the new ones take the new quantity.
void BookBestellLiefermenge(int oldBestKopfId, int newBestKopfId, int oldBestSatzId, int newBestSatzId,
    int oldObjektId, int newObjektId, double oldMenge, double newMenge);
