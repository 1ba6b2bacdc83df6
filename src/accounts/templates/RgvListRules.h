#pragma once

#include "core/startup/UserRecord.h"

#include <QDate>

class Table;

// The rules of the recurring-invoice template list that need no window: the two maintenance runs
// over all templates, the interval change and the deletion of a template's lines.

// The rights of the list's buttons and tables. Function 64 has no entry in the rights editor, so
// no user could ever be granted it; the list follows "Dauerrechnungen" like its menu item.
inline constexpr TRightFunction kRgvListFunction = 11;
// The view right the main menu's item checks ("Dauerrechnungen").
inline constexpr TRightFunction kRgvMenuFunction = 11;
// The invoice form type the templates print with.
inline constexpr int kRgvFormType = 10000;

// Templates billed before the VAT change of 2007 are dated to its first day by the VAT refresh.
QDate RgvMwstEarliestDate();

// For every template of the header table's view whose R_KFID is not 0: R_KopfText and R_FussText
// become the current texts of that head/foot definition, posted. Returns the templates written.
// The table's controls are held still; the current row is kept.
int RefreshRgvKopfFussTexte(Table& headers);

// For every template of the header table's view: R_DatumErstell := today, R_DatumDruck raised to
// RgvMwstEarliestDate() when empty or earlier, posted; then every normal line gets the rate of
// its VAT key on R_DatumDruck and the header's totals are recomputed and posted. `lines` is any
// cursor on the line table (a pending edit of it is posted). The current row is kept.
void RefreshRgvMwst(Table& headers, Table& lines, const QDate& today);

// R_IVname := the calendar's comment of R_Intervall; on a changed value also the next planned
// date. The header stays in edit state for the caller to post.
void ApplyRgvIntervall(Table& header, bool valueChanged);

// Deletes the lines of the template (RgvSatz.DB, S_Ref = rId) in one transaction.
void DeleteRgvLines(const QString& databaseName, int rId);
