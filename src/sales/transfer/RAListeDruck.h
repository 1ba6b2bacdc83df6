#pragma once

#include <QDate>

// "&RA-Liste" of the invoice list: period and scope, marks of the period in raliste.db, the
// variant of form type 37000, then the journal's preview.
void RechnungRAListeDrucken();

// Marks every raliste.db row whose R_DatumDruck (today when empty) lies in [from, to] and unmarks
// the others, whatever their record kind; through an instance of its own.
void MarkRAListePeriod(const QDate& from, const QDate& to, const QDate& today = QDate::currentDate());
