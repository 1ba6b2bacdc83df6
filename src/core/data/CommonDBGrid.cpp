/*
 * Switches a list's table to the index that suits a sort field, colours the titles to match, and
 * steers the search box of the list. The sort routines leave the field and column they used in two
 * file-wide variables, which the lists share; SortTableByColumn reads them back to skip a repeated
 * sort. FilterSearchKey takes the number of the sorted column and decides by that column's field
 * type which keys may reach the search text, while FindNearestText then moves the table under the
 * index in force. The remaining routines select columns or dress a grid or an editor.
 */
#include "core/data/CommonDBGrid.h"

#include "core/base/Common.h"
#include "core/startup/Globals.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/db/values/PassOnRefusal.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextOption>
#include <QTimer>

namespace
{

QString lastSortField;
int lastSortColumn = -1;

// Null when the grid, its data source or the table behind it is missing, so callers have a single
// pointer to test.
Table* GridTable(DbGrid* grid)
{
    DataSource* source = grid ? grid->dataSource() : nullptr;
    return source ? source->dataSet() : nullptr;
}

// Colours the titles; the (last) column showing the field is the result, -1 when none does.
int MarkSortedColumn(DbGrid* grid, const QString& fieldName)
{
    int marked = -1;
    if (!grid)
        return marked;
    // The loop goes on after a match because each title has to be recoloured, or the mark of the
    // previous sort would remain.
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->columnFieldName(c).compare(fieldName, Qt::CaseInsensitive) == 0) {
            grid->setColumnTitleColor(c, SortedTitleColor());
            marked = c;
        } else {
            grid->setColumnTitleColor(c, QColor());
        }
    }
    return marked;
}

// Position (from 1) of key in the index's field list; 0 when absent.
int KeyPosition(const TIndexDef& index, const QString& key)
{
    // indexOf gives -1 for no match, so adding 1 turns that into 0 and a match at the very start
    // into 1.
    return int(index.fields.indexOf(key, 0, Qt::CaseInsensitive)) + 1;
}

} // namespace

QColor SortedTitleColor()
{
    // $00E0CDD2 in the old blue-green-red order.
    return QColor(0xD2, 0xCD, 0xE0);
}

QString GetLastSortField()
{
    return lastSortField;
}

int GetLastSortColumn()
{
    return lastSortColumn;
}

void ResetLastSort()
{
    lastSortField.clear();
    lastSortColumn = -1;
}

int SortTableByColumn(
    const QString& fieldName, DbGrid* grid, Table* table, const QVector<TIndexDef>& indexDefs, bool force)
{
    // A call that changes no sort still reports the remembered column, which is -1 before the
    // first sort.
    int result = lastSortColumn;
    // This comparison heeds case, unlike the matching of columns and indexes below; the same name
    // in other case sorts again.
    if (fieldName == lastSortField && !force)
        return result;
    // A list given by the caller wins over the table's own. The copy has to outlive the loop
    // because chosen points into it.
    const QVector<TIndexDef> indexes = table && indexDefs.isEmpty() ? table->indexDefs() : indexDefs;
    const QString key = fieldName.left(10);
    const TIndexDef* chosen = nullptr;
    int best = 0;
    for (const TIndexDef& index : indexes) {
        const int p = key.isEmpty() ? 0 : KeyPosition(index, key);
        // Only a strictly smaller position replaces the choice: positions 2, 1 and 1 in three
        // indexes choose the second one.
        if (p > 0 && (!chosen || p < best)) {
            chosen = &index;
            best = p;
        }
    }
    // Up to here nothing has been changed, so the old index, titles and remembered sort all
    // survive a field without an index.
    if (!chosen || !table)
        return result;
    table->setIndexName(chosen->name);
    lastSortField = fieldName;
    const int marked = MarkSortedColumn(grid, fieldName);
    if (marked >= 0) {
        result = marked;
        lastSortColumn = marked;
    }
    return result;
}

// Compares the whole field name and accepts it only at the start of an index, where
// SortTableByColumn takes its first 10 characters at whatever position.
int SortGridByField(DbGrid* grid, const QString& fieldName)
{
    Table* table = GridTable(grid);
    int result = -1;
    QString used = fieldName;
    if (table) {
        for (const TIndexDef& index : table->indexDefs()) {
            if (KeyPosition(index, fieldName) == 1) {
                table->setIndexName(index.name);
                result = MarkSortedColumn(grid, fieldName);
                break;
            }
        }
    }
    // Reached also when an index was found but no column shows the field: the table is then sorted
    // again, by the first column, so that the order matches a title the user can see.
    if (result == -1 && grid && grid->columnCount() > 0) {
        used = grid->columnFieldName(0);
        // An explicit sort of this grid: another list's last sort by the same field must not stop it.
        result = SortTableByColumn(used, grid, table, {}, true);
    }
    lastSortField = used;
    lastSortColumn = result;
    return result;
}

QString GetGridColumnField(DbGrid* grid, int column, const QString& defaultField)
{
    if (column < 0 || !grid)
        return defaultField;
    return grid->columnFieldName(column);
}

void SetGridColor(DbGrid* grid, const QColor& color)
{
    grid->setColor(color);
}

void SelectGridFieldByName(DbGrid* grid, const QString& componentName)
{
    Table* table = GridTable(grid);
    const QString wanted = componentName.toUpper();
    for (int c = 0; c < grid->columnCount(); ++c) {
        // A table object named TabArtikel and a column on A_Preis1 give "TABARTIKELA_PREIS1".
        // Without a table the field name alone is compared.
        const QString owner = table ? table->objectName() : QString();
        if ((owner + grid->columnFieldName(c)).toUpper() == wanted) {
            grid->setSelectedIndex(c);
            // A post by a button that a rule refused at this field: the keyboard goes back to the
            // grid, or the correction typed after the box would reach the button and be lost.
            // Once the box about it has come: the window gives the keyboard back to the grid then.
            const auto onButton = [](const QWidget* w) {
                // The window's own focus widget is asked, since it still names the button while a
                // message box holds the keyboard.
                return qobject_cast<QAbstractButton*>(w->window()->focusWidget()) != nullptr;
            };
            if (onButton(grid)) {
                // The button test is repeated when the timer fires, as the user may have moved on
                // by then. With the grid as context the call is dropped if the grid is destroyed
                // first.
                QTimer::singleShot(0, grid, [back = QPointer<DbGrid>(grid), onButton] {
                    if (back && back->isVisible() && onButton(back))
                        back->setFocus(Qt::OtherFocusReason);
                });
            }
            return;
        }
    }
}

void MoveGridColumnFocus(DbGrid* grid, int fieldNo, int keyCode)
{
    const int count = grid->columnCount();
    for (int c = 0; c < count; ++c) {
        const Field* f = grid->columnField(c);
        if (!f || f->fieldNo() != fieldNo)
            continue;
        int target;
        if (keyCode == 37)
            target = c > 0 ? c - 1 : c + 1;
        else
            target = c < count - 1 ? c + 1 : c - 1;
        // A grid with a single column has no neighbour: the target becomes 1 or -1, and the
        // selection stays.
        if (target >= 0 && target < count)
            grid->setSelectedIndex(target);
        return;
    }
}

void FindNearestText(Table* table, const QString& text)
{
    if (!table || !table->isActive())
        return;
    QString key = text;
    // Letters outside a to z stay as typed, so "Müller" becomes "MüLLER"; toUpper would also
    // change the umlaut and turn ß into two letters.
    for (QChar& ch : key) {
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - 'a' + 'A');
    }
    table->disableControls();
    try {
        table->findNearest({key});
    } catch (const EDatabaseError&) {
        // Stands before PassOnRefusal so that the controls are live again even if that call
        // throws.
        table->enableControls();
        PassOnRefusal();
        // Text that is no value of the sorted column finds nothing.
        return;
    }
    table->enableControls();
}

void FilterSearchKey(DbGrid* grid, QLineEdit* searchEdit, int sortedColumn, QChar& key)
{
    if (sortedColumn < 0) {
        key = QChar(0);
        return;
    }
    const Field* field = grid ? grid->columnField(sortedColumn) : nullptr;
    // Only a stored field can be searched. The message comes when the column has a field of
    // another kind; a column without a field refuses the key silently.
    if (!field || field->fieldKind() != fkData) {
        if (field)
            ShowNoSearchField();
        key = QChar(0);
        return;
    }
    const TFieldType type = field->dataType();
    switch (type) {
    case ftString:
    case ftMemo:
    case ftFmtMemo:
        return;
    case ftBoolean:
        if (key != u'J' && key != u'N' && key != u'j' && key != u'n')
            key = QChar(0);
        return;
    case ftDate:
    case ftTime:
    case ftDateTime:
        searchEdit->clear();
        key = QChar(0);
        return;
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
    case ftFloat:
    case ftCurrency:
        break; // digits only, below
    default:
        key = QChar(0);
        return;
    }
    // Character 8 is the backspace, which must pass so that digits can be deleted. Signs and
    // decimal separators are refused, also for ftFloat and ftCurrency.
    auto allowed = [](QChar c) { return (c >= u'0' && c <= u'9') || c == QChar(8); };
    // Text left over from a search in another column is dropped whole: with "AB1" in the box, the
    // key 7 starts a new number.
    for (const QChar c : searchEdit->text()) {
        if (!allowed(c)) {
            searchEdit->clear();
            break;
        }
    }
    if (!allowed(key))
        key = QChar(0);
}

void ApplyTabStops(QTextEdit* editor)
{
    QList<QTextOption::Tab> tabs;
    for (int stop : std::as_const(TabStops))
        tabs << QTextOption::Tab(qreal(stop), QTextOption::LeftTab);
    // The stops are set twice: the document's default option serves paragraphs without tab
    // positions of their own, the merge below writes them into the existing paragraphs and leaves
    // their other formatting alone.
    QTextOption option = editor->document()->defaultTextOption();
    option.setTabs(tabs);
    editor->document()->setDefaultTextOption(option);
    QTextBlockFormat format;
    format.setTabPositions(tabs);
    QTextCursor cursor(editor->document());
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
}
