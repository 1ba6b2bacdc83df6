#pragma once

#include "accounts/AuslagMove.h"
#include "core/base/DateValue.h"

#include <QString>
#include <QStringList>

#include <functional>

class Table;

// Preparing and finishing the move of settled open items into the archive: the items up to a
// cut-off date are marked with their payment history in R_Memo, their payments are marked too;
// after the move the marks of what stayed are taken back and the payments of the moved items go.

// The proposed cut-off: the last day of the month before the previous one, but not before the
// oldest invoice date of the view.
TDateTime ProposedOpostenCutoff(const QDate& today, TDateTime firstInvoiceDate);

// R_Selected off in every open item, then (after paymentsNext) OZ_Selected off in every payment.
void ClearOpostenAuslagMarks(const std::function<void()>& paymentsNext = {});

// The number of settled open items dated up to the cut-off (an empty date counts as the oldest).
int CountSettledOpostenUpTo(TDateTime cutoff);

// Called with position and total; returning false stops the walk (marks so far stay).
using OpostenAuslagProgress = std::function<bool(int position, int total)>;

// Marks every settled item up to the cut-off: its payments' dates, amounts and remarks go into
// R_Memo, and item and payments are marked. An item another workstation holds is left unmarked
// and named in `left` (R_Nr and the engine's lock message). Returns false when the
// progress stopped it.
bool MarkOpostenForAuslagerung(
    TDateTime cutoff, const OpostenAuslagProgress& progress = {}, QStringList* left = nullptr);

// One line of an item's payment history in R_Memo.
QString OpostenHistoryLine(const Table& payment);

// The test of one move at "&Starten", on each marked item as stored (AuslagStays): it stays when it
// is no longer settled or its payments are no longer those its history tells (one entered, changed
// or deleted since).
AuslagStays OpostenMoveStays();

// After the move: items still up to the cut-off get their marks and their payments' marks back
// off; then the payments still marked are deleted when their item is gone (they left with it) and
// unmarked otherwise. Returns the number of deleted payments.
int FinishOpostenAuslagerung(TDateTime cutoff);
