#pragma once

#include "core/base/DateValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TDataModule1;

// "Zahlungseingänge auflisten": the payments received in a period, one line per invoice, as the
// window's list shows, prints and saves them. Every line starts with ten blanks.

// The lines for the period (an empty date on either side lets every payment date pass). Payments
// are grouped by their exact invoice number in the order of I_RgNo; only invoices with a payment
// in the period get a line, showing the latest of those payment dates.
QStringList OpostenPaymentListLines(TDataModule1& dm, TDateTime from, TDateTime to);

// The default name of a saved list, in the client's export/import folder.
QString OpostenPaymentListDefaultPath();

// The bytes of a saved list: code page 1252 ("?" for what it lacks), each line ended by CR LF.
QByteArray OpostenPaymentListBytes(const QStringList& lines);

// Writes the lines to the file, replacing it in one step; a failed write keeps the old file and
// gives false with the German message in errorText.
bool SaveOpostenPaymentList(const QString& path, const QStringList& lines, QString* errorText = nullptr);
