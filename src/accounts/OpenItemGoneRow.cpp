/*
 * Splits the reaction to a vanished row in two: the cursor move merely notices it, and a queued
 * call re-reads the list and shows the note. That call asks currentGone() again, because the
 * cursor may have moved on or the table been destroyed meanwhile.
 */
#include "accounts/OpenItemGoneRow.h"

#include "accounts/PaymentItemHold.h"
#include "core/base/Common.h"
#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

void WatchGoneOpenItems(QObject* window, Table& items)
{
    QObject::connect(&items, &Table::currentChanged, window, [window, list = QPointer<Table>(&items)] {
        if (!list->currentGone())
            return;
        // After the move that found it: the grid ends its click before the rows change.
        QMetaObject::invokeMethod(
            window,
            [list] {
                if (!list || !list->currentGone())
                    return;
                // Read before the refresh, since afterwards the row and its number have left the
                // list.
                const QString rgNr = RowValue::Str(*list, "R_Nr");
                try {
                    list->refresh();
                } catch (const EDatabaseError& e) {
                    ShowErrorBox(e.message());
                    return;
                }
                ShowNoticeBox(OpenItemGoneText(rgNr));
            },
            Qt::QueuedConnection);
    });
}
