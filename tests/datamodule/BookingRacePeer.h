#pragma once

#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DataToolRechBooking.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "support/WorkstationPeer.h"

#include <QStringList>

// The second workstation's commands of the booking races: "look <R_ID>" moves its invoice list
// to the invoice and answers its number; "book" books the invoice the list shows and answers 1,
// or 0 when it was passed over.
inline QString RunInvoiceBookingCommand(TDataModule1& dm, const QStringList& args)
{
    Table& list = *dm.TabRechKopf;
    if (!list.isActive())
        list.open();
    if (args.value(0) == QLatin1String("look")) {
        list.refresh();
        if (!list.locate(QStringLiteral("R_ID"), args.value(1).toInt()))
            throw EDatabaseError(QStringLiteral("nicht gefunden"));
        return QLatin1Char(' ') + RowValue::Str(list, "R_Nr");
    }
    if (args.value(0) == QLatin1String("book"))
        return QStringLiteral(" %1").arg(BookRechnung(dm, list) ? 1 : 0);
    return QString();
}
