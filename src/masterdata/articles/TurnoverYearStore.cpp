/*
 * Carries one typed year to the caller's variable, the arrows and the table row in that order, so
 * a failed write leaves the first two on the new year.
 */
#include "masterdata/articles/TurnoverYearStore.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/PassOnRefusal.h"

#include <QLineEdit>
#include <QSpinBox>

#include <exception>

void StoreTurnoverYear(QLineEdit* edit, QSpinBox* upDown, int& year, Table* table, const char* field)
{
    bool ok = false;
    const int typed = edit->text().toInt(&ok);
    year = ok ? typed : 0;
    // With arrows limited to 1990 to 2050, a typed 20 still becomes year 20 and goes to the row,
    // while the arrows stay where they were.
    if (ok && typed >= upDown->minimum() && typed <= upDown->maximum() && upDown->value() != typed)
        upDown->setValue(typed);
    try {
        if (table->isActive() && !table->isEmpty() && !table->isReadOnly()) {
            EnsureEditState(table);
            RowValue::SetInt(*table, field, year);
            table->post();
        }
    } catch (const std::exception&) {
        if (table->state() == dsEdit)
            table->cancel();
        PassOnRefusal();
    }
}
