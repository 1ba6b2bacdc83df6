#pragma once

#include <QString>

#include <memory>

class Table;

// Rules of the recurring-invoice templates (RgvKopf.DB, RgvSatz.DB) without widgets: the
// defaults of a new template and of a new line, the line calculation, the lines taken from
// articles, services and other documents.

// Calculation modes of a template line (S_Rechmode).
enum TRgvRechmode : int {
    RgvRechmodeOhne = 0,
    RgvRechmodeObjekt = 1,
    RgvRechmodeTaetigkeit = 2,
};

// The fields of a new template header (the header table stands on the appended row).
void InitRgvHeader(Table& header);

// The handlers of the header table: a new row gets the next free R_ID and the three billing
// flags false; a new row whose post fails on its key gets a fresh id for the next attempt.
void InstallRgvHeaderRules(Table& header);

// The handlers of the line table over its header: new-line defaults and position number, the
// dotted position number, recalculation on quantity, price and VAT key, the position-kind
// change and the header totals after every post and delete. Call after both tables
// are open; the returned state lives as long as the handlers are used. A calculation mode written
// outside a copy is checked (RgvRechmodeAllowed) and refused with its message.
struct RgvLineRuleState {
    bool filling = false; // the new-line defaults are being written
    bool copying = false; // lines taken from another document keep their values until reset
};
std::shared_ptr<RgvLineRuleState> InstallRgvLineRules(Table& lines, Table& header);

// Whether a line of that type may keep or get that calculation mode with that service number:
// mode 2 only on service lines whose service is defined at the object.
bool RgvRechmodeAllowed(int rechmode, int posTyp, int objektNr, int taetigNr);
// The message of a refused calculation mode.
QString RgvRechmodeRefusedText();

// The current line (in edit) from the article or service with that id. False with "Datenbank-
// Eintrag nicht gefunden!" for a missing row and, for a service, with the calculation-mode
// message when the line's mode does not allow it; the line is left unchanged then.
bool FillRgvLineFromArticle(Table& lines, int artikelId);
bool FillRgvLineFromService(Table& lines, const Table& header, int taetigId);

// Takes the document of that kind (kinds from 16 on: in the archive) with that number into the
// template: its header fields when the template has no object yet, then all its lines after the
// template's last main position with calculation mode 0. The number of lines copied; -1 when the
// document was not found. No line copied shows "Es wurden keine gültigen Datensätze gefunden!".
int TakeOverIntoRgv(Table& header, Table& lines, RgvLineRuleState& rules, int docKind, const QString& nr);
