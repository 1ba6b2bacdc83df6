/*
 * Connects a line edit to a data grid so that typing searches the grid's table. An event filter on
 * the edit judges each key press by the field of the sorted column, and each text change that gets
 * through moves the table. Title clicks come in over a connection made in setGrid; their sort sets
 * the column and field that the next key press is judged by. Under PickerKeys a grid and a sorted
 * column must therefore be set before a character is accepted.
 */
#include "shell/dialogs/GridSearch.h"

#include "core/data/CommonDBGrid.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/source/DataSource.h"

#include <QKeyEvent>

GridSearch::GridSearch(QLineEdit* edit, KeyRule rule, QObject* parent)
    : QObject(parent)
    , edit_(edit)
    , rule_(rule)
{
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, &GridSearch::search);
}

GridSearch::~GridSearch()
{
    setGrid(nullptr);
}

void GridSearch::setGrid(DbGrid* grid)
{
    if (grid_ == grid)
        return;
    // The guarded pointer is null once the grid is destroyed; only a living grid gets its setting
    // back.
    if (grid_) {
        disconnect(titleConnection_);
        grid_->setAutoSort(gridAutoSort_);
    }
    grid_ = grid;
    if (grid_) {
        // Saved before it is switched off, so that letting the grid go restores what it had.
        gridAutoSort_ = grid_->autoSort();
        grid_->setAutoSort(false);
        titleConnection_
            = connect(grid_, &DbGrid::titleClicked, this, [this](int column) { sortByColumn(column); });
    }
}

Table* GridSearch::table() const
{
    DataSource* source = grid_ ? grid_->dataSource() : nullptr;
    return source ? source->dataSet() : nullptr;
}

int GridSearch::sortByField(const QString& fieldName)
{
    sortedColumn_ = SortGridByField(grid_, fieldName);
    // The last sort field is shared by all lists, so it is read directly after this sort.
    sortedField_ = GetLastSortField();
    emit sorted(sortedColumn_, sortedField_);
    return sortedColumn_;
}

int GridSearch::sortByColumn(int column)
{
    Table* t = table();
    if (!grid_ || !t)
        return sortedColumn_;
    // This grid's own last sort decides, not the last sort of any other list.
    const QString field = grid_->columnFieldName(column);
    if (sortedColumn_ < 0 || field.compare(sortedField_, Qt::CaseInsensitive) != 0) {
        const int marked = SortTableByColumn(field, grid_, t, t->indexDefs(), true);
        // No index holds the field: nothing changed.
        if (GetLastSortField().compare(field, Qt::CaseInsensitive) == 0) {
            sortedColumn_ = marked;
            sortedField_ = field;
        }
    }
    emit sorted(sortedColumn_, sortedField_);
    return sortedColumn_;
}

bool GridSearch::acceptKey(QChar key)
{
    if (rule_ == PickerKeys) {
        // Without a sorted column every key is refused here, backspace included.
        const Field* field = grid_ && sortedColumn_ >= 0 ? grid_->columnField(sortedColumn_) : nullptr;
        if (!field || field->fieldKind() != fkData)
            return false;
        switch (field->dataType()) {
        case ftDate:
        case ftTime:
        case ftDateTime:
            return false;
        default:
            break;
        }
    }
    // The key itself carries the answer: left null, it counts as refused.
    FilterSearchKey(grid_, edit_, sortedColumn_, key);
    return !key.isNull();
}

void GridSearch::search()
{
    FindNearestText(table(), edit_->text());
}

bool GridSearch::eventFilter(QObject* watched, QEvent* event)
{
    // The edit still sends events while it is destroyed: the type is asked first, so the guarded
    // pointer is read only for a key press.
    if (event->type() == QEvent::KeyPress && watched == edit_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Typed characters only: moving, deleting, Enter and Escape are no input.
        QChar typed;
        // The text of a backspace is not printable, so it needs its own branch to reach the
        // filter.
        if (key->key() == Qt::Key_Backspace)
            typed = QChar(8);
        else if (!key->text().isEmpty() && key->text().at(0).isPrint())
            typed = key->text().at(0);
        // Returning true swallows the key press, so the edit does not insert the character.
        if (!typed.isNull() && !acceptKey(typed))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
