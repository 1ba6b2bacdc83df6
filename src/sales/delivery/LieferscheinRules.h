#pragma once

#include <QString>

class Table;

// Rules of the delivery notes that need no window: open quantities, the source check before a
// delete and the release of the planning entry that created a note.

// Source kinds of R_LsTyp.
enum LieferscheinSource : int {
    LsSourceManual = 0,
    LsSourceDayList = 1, // day list or monthly plan: R_CreatorID is A_TOID of TglObj.DB
    LsSourceAppointment = 2, // appointment: R_CreatorID is T_ID of TermObj.DB
};

// The form type of the delivery-note print forms.
constexpr int kLieferscheinFormType = 40000;

// Sum over the note's lines of S_Menge - S_MengeGeliefert; 0 when below 0.01.
double LieferscheinOpenQuantity(int lieferscheinId);
// Whether one line of the note has more than 0.01 open.
bool LieferscheinHasOpenLine(int lieferscheinId);

// The question asked before a note from planning is deleted; empty when none is asked.
QString LieferscheinDeleteQuestion(const Table& header);
// Clears the planning entry's link to its note (A_LsID of the day-list object entry, T_LsID of
// the appointment); a missing entry is skipped.
void ReleaseLieferscheinPlanning(int lsTyp, int creatorId);

// Deletes the current note of the data module's TabLSKopf with its lines (their bookings are
// reversed by the data module) and releases its planning entry. A note billed with an invoice
// is refused, as is one whose question is answered with no. True when the note was deleted.
bool DeleteLieferschein();
