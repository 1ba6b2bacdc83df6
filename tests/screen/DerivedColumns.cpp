/*
 * Reads the text of each non-data column twice and reports where the two differ. The first pass
 * asks the grid model for all rows without moving the table; the second makes each row current and
 * asks the field itself. The order matters, because the second pass moves the table's current row.
 */
#include "DerivedColumns.h"

#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/DbGridModel.h"

#include <QWidget>

namespace
{

// Rows looked at per grid: a screen's worth.
constexpr int kRowsWalked = 40;

} // namespace

QStringList DerivedColumnFaults(QWidget& window)
{
    QStringList faults;
    for (DbGrid* grid : window.findChildren<DbGrid*>()) {
        DbGridModel* model = grid->gridModel();
        Table* table = model->table();
        // The walk moves the current row, so a table that is closed or in the middle of an edit or
        // insert is passed over.
        if (!grid->isVisible() || !table || table->state() != dsBrowse)
            continue;
        QVector<int> derived;
        for (int c = 0; c < model->columnCount(); ++c) {
            const Field* f = model->columnField(c);
            if (f && f->fieldKind() != fkData && f->dataType() != ftBoolean && !grid->isColumnHidden(c))
                derived << c;
        }
        const int rows = std::min(model->rowCount(), kRowsWalked);
        // A lone row is normally the current one already, so it has no earlier state to compare.
        if (derived.isEmpty() || rows < 2)
            continue;
        // What each row shows before it was made current.
        QVector<QStringList> shown(rows);
        for (int r = 0; r < rows; ++r)
            for (int c : std::as_const(derived))
                shown[r] << model->index(r, c).data().toString();
        const int start = table->currentRow();
        for (int r = 0; r < rows; ++r) {
            table->moveToRow(r);
            // Here i counts positions, not columns: with derived {2, 5}, shown[r][1] is the text
            // of column 5.
            for (int i = 0; i < derived.size(); ++i) {
                const QString current = model->columnField(derived[i])->displayText();
                if (current != shown[r][i])
                    faults << QStringLiteral(
                        "%1, column \"%2\", row %3 shows \"%4\", as the current row \"%5\"")
                                  .arg(grid->objectName(),
                                      model->headerData(derived[i], Qt::Horizontal).toString())
                                  .arg(r + 1)
                                  .arg(shown[r][i], current);
            }
        }
        table->moveToRow(start);
    }
    return faults;
}
