#pragma once

#include <QString>
#include <QStringList>

class TDataModule1;
class Table;

// The take-over of another document into a new order ("Vorlage"), without widgets.

// The header fields an order without an object takes from its template, by name: customer
// block, object and document address, payment terms, head/foot texts, clerk, description, memo
// and the extra addresses with their purposes.
const QStringList& AuftragVorlageHeaderFields();

// Copies the template's header into the order's current header and posts it: the fields above
// while the order has no object, and for a recurring-invoice template (kind 7) the texts of its
// head/foot definition in every case. The template's R_ID; 0 when there is no document nr.
int CopyAuftragVorlageHeader(Table& order, int docKind, const QString& nr);

// Appends every line of the template (sourceId) after the order's last main position, full
// quantities, nothing delivered; the execution interval comes from a working quotation's
// interval or a working order's own. Stops at the first line that cannot be appended. The number
// of lines taken.
int CopyAuftragVorlageLines(TDataModule1& dm, Table& lines, int orderId, int docKind, int sourceId);

// Header, lines and totals; the number of lines taken, -1 when the template is gone.
int TakeOverAuftragVorlage(TDataModule1& dm, Table& order, Table& lines, int docKind, const QString& nr);
