#pragma once

#include <QDate>
#include <QString>

// "&RA-Liste" of the invoice and incoming-invoice lists: period and scope, marks of the period in
// raliste.db, the variant of form type 37000, then the journal's preview.

// The journal's preview in the order of the calling list's header index, as far as the journal
// has a matching index.
void RAListeDrucken(const QString& headerIndexName);
// The invoice list's command (in the order of the invoice headers).
void RechnungRAListeDrucken();

// The journal index that sorts as the header index does; R_INr for any the journal lacks.
QString RAListeIndexFor(const QString& headerIndexName);

// Marks every raliste.db row whose R_DatumDruck (today when empty) lies in [from, to] and unmarks
// the others, whatever their record kind; through an instance of its own.
void MarkRAListePeriod(const QDate& from, const QDate& to, const QDate& today = QDate::currentDate());
