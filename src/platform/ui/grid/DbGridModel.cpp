/*
 * Serves a table's rows to a grid view, reading their texts only when asked and keeping them in a
 * bounded cache by row number. The data source's signals drive it: a change of layout or row count
 * resets the whole model, while smaller changes drop cached texts and announce the cells to be
 * read again. The row count and current row are held as copies, and the signal handlers compare
 * the count with the table before they announce rows. Edits go the other way, through one write
 * path that moves the table, puts it into edit state and sets the field.
 */
#include "platform/ui/grid/DbGridModel.h"

#include "platform/db/store/OtherWorkstationWait.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/LookupChoices.h"
#include "platform/ui/controls/TypedText.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"

#include <QBrush>
#include <QTimer>

DbGridModel::DbGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void DbGridModel::setDataSource(DataSource* source)
{
    // A switch of source resets the model at once, because the connected signals tell only of
    // later changes. The source's destruction resets it too.
    const bool switched = source_.follow(source, [this](DataSource& s) {
        return QList{connect(&s, &DataSource::activeChanged, this, &DbGridModel::reset),
            connect(&s, &DataSource::layoutChanged, this, &DbGridModel::reset),
            connect(&s, &DataSource::recordChanged, this, &DbGridModel::recordChanged),
            connect(&s, &DataSource::stateChanged, this, &DbGridModel::stateChanged),
            connect(&s, &DataSource::currentRowChanged, this, &DbGridModel::currentRowChanged),
            connect(&s, &QObject::destroyed, this, &DbGridModel::reset)};
    });
    if (switched)
        reset();
}

Table* DbGridModel::table() const
{
    // Null without a source or while it is inactive. The pointer is fetched anew on each use and
    // never stored, so callers must check it each time.
    return source_ && source_->isActive() ? source_->dataSet() : nullptr;
}

void DbGridModel::setColumns(const QVector<DbGridColumn>& columns)
{
    beginResetModel();
    // From here on a reset keeps these columns and only looks up their fields again, until
    // useDefaultColumns() sets the flag back.
    defaultColumns_ = false;
    columns_ = columns;
    resolveFields();
    invalidate();
    endResetModel();
}

void DbGridModel::useDefaultColumns()
{
    defaultColumns_ = true;
    reset();
}

void DbGridModel::setColumnTitleColor(int column, const QColor& color)
{
    if (column < 0 || column >= columns_.size() || columns_[column].titleColor == color)
        return;
    columns_[column].titleColor = color;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void DbGridModel::setColumnTitle(int column, const QString& title)
{
    if (column < 0 || column >= columns_.size())
        return;
    columns_[column].title = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

Field* DbGridModel::columnField(int column) const
{
    const Table* t = table();
    if (!t || column < 0 || column >= fieldIndexes_.size() || fieldIndexes_[column] < 0)
        return nullptr;
    return t->field(fieldIndexes_[column]);
}

void DbGridModel::setCacheCapacity(int rows)
{
    // At least 16 rows are kept, so a request for 5 still gives 16.
    capacity_ = qMax(rows, 16);
    invalidate();
}

void DbGridModel::invalidate()
{
    // Both containers are cleared together: cacheOrder_ lists the rows held in cache_, and
    // eviction relies on the two agreeing.
    cache_.clear();
    cacheOrder_.clear();
}

void DbGridModel::buildDefaultColumns()
{
    columns_.clear();
    const Table* t = table();
    if (!t)
        return;
    for (const Field* f : t->fields()) {
        if (!f->isVisible())
            continue;
        // Only the field name is set. The empty title lets headerData() fall back on the field's
        // display label.
        DbGridColumn c;
        c.fieldName = f->fieldName();
        columns_ << c;
    }
}

void DbGridModel::resolveFields()
{
    // One entry per column, -1 where the table has no such field. Such a column stays in the grid
    // with blank cells, and its header falls back on the field name. Field positions may shift
    // with the layout, so this runs on every reset.
    fieldIndexes_.fill(-1, columns_.size());
    const Table* t = table();
    if (!t)
        return;
    for (int i = 0; i < columns_.size(); ++i) {
        if (const Field* f = t->findField(columns_[i].fieldName))
            fieldIndexes_[i] = f->index();
    }
}

void DbGridModel::reset()
{
    const bool rebuild = defaultColumns_;
    beginResetModel();
    if (rebuild)
        buildDefaultColumns();
    // Must follow the rebuilding of the columns, since fieldIndexes_ takes its size and order from
    // columns_.
    resolveFields();
    invalidate();
    const Table* t = table();
    rows_ = t ? t->rowCount() : 0;
    currentRow_ = t ? t->currentRow() : -1;
    endResetModel();
    // Emitted after endResetModel(), so that a receiver finds columns, rows and current row
    // already in place.
    if (rebuild)
        emit columnsRebuilt();
}

// The table announces changes of its rows; an insert or cancel that changes the row count is
// caught here as well, so that the view never asks for a row that is gone.
void DbGridModel::checkRowCount()
{
    const Table* t = table();
    const int rows = t ? t->rowCount() : 0;
    if (rows != rows_)
        reset();
}

void DbGridModel::recordChanged()
{
    checkRowCount();
    const Table* t = table();
    const int row = t ? t->currentRow() : -1;
    if (row < 0 || row >= rows_ || columns_.isEmpty())
        return;
    // The row leaves the order list as well. Otherwise its next reading would enter it twice, and
    // evicting the older entry would throw out the fresh texts.
    if (cache_.remove(row) > 0)
        std::erase(cacheOrder_, row);
    emit dataChanged(index(row, 0), index(row, columns_.size() - 1));
}

void DbGridModel::stateChanged()
{
    checkRowCount();
    // After a post or cancel any shown row may read differently (calculated and lookup fields).
    invalidate();
    if (rows_ > 0 && !columns_.isEmpty())
        emit dataChanged(index(0, 0), index(rows_ - 1, columns_.size() - 1));
    // The mark of the current row depends on the state, for example from ▶ to ✎ when an edit
    // begins, and dataChanged does not cover headers.
    if (currentRow_ >= 0 && currentRow_ < rows_)
        emit headerDataChanged(Qt::Vertical, currentRow_, currentRow_);
}

void DbGridModel::currentRowChanged(int row)
{
    checkRowCount();
    // Read after the row count check, as a reset there already takes over the table's current row.
    // Moving from row 3 to row 5 then announces both headers: 3 loses the mark and 5 gets it.
    const int old = currentRow_;
    currentRow_ = row;
    if (old >= 0 && old < rows_)
        emit headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row < rows_)
        emit headerDataChanged(Qt::Vertical, row, row);
}

// A logical field shows yes or no in German, unless the field names its own texts.
QString DbGridModel::cellText(int row, int fieldIndex) const
{
    const Table* t = table();
    if (!t || fieldIndex < 0)
        return {};
    const Field* f = t->field(fieldIndex);
    if (f->dataType() == ftBoolean && f->displayValues().isEmpty() && !f->onGetText) {
        const QVariant v = t->valueAt(row, fieldIndex);
        // A null value stays blank instead of reading as "Nein".
        if (v.isNull())
            return {};
        return v.toBool() ? QStringLiteral("Ja") : QStringLiteral("Nein");
    }
    return t->displayTextAt(row, fieldIndex);
}

const QStringList& DbGridModel::rowTexts(int row) const
{
    // The returned reference points into the cache and holds only until the cache next changes, so
    // callers take their text out at once.
    auto it = cache_.constFind(row);
    if (it != cache_.constEnd())
        return it.value();
    QStringList texts;
    texts.reserve(columns_.size());
    {
        // The rows in view are read as they are painted, also under a box: that waits for no
        // other workstation. A row it keeps shows blank until it has done, and is not kept so.
        const WithoutOtherWorkstationWait painting;
        try {
            for (int i = 0; i < columns_.size(); ++i)
                texts << cellText(row, fieldIndexes_.value(i, -1));
        } catch (const EDatabaseError& e) {
            // Only a busy table is treated as passing; other database errors go on to the caller.
            if (e.code() != DbErrorCode::Busy)
                throw;
            paintAgainLater();
            // Static, because a reference to it is returned. Asking the empty list for any column
            // gives an empty text, which paints the row blank.
            static const QStringList none;
            return none;
        }
    }
    ++fetchCount_;
    // The row read longest ago goes first; a cache hit does not renew its place. With a capacity
    // of 16 and 16 rows held, reading another drops exactly one.
    while (int(cacheOrder_.size()) >= capacity_) {
        cache_.remove(cacheOrder_.front());
        cacheOrder_.pop_front();
    }
    cacheOrder_.push_back(row);
    return cache_.insert(row, texts).value();
}

void DbGridModel::paintAgainLater() const
{
    // Many cells may fail in one painting, but a single timer serves them all. Rows already cached
    // are painted from there; the blank ones are read again and, if still busy, start the next
    // wait.
    if (paintPending_)
        return;
    paintPending_ = true;
    QTimer::singleShot(kPaintAgainMs, this, [this] {
        paintPending_ = false;
        if (rows_ > 0 && !columns_.isEmpty())
            emit const_cast<DbGridModel*>(this)->dataChanged(
                index(0, 0), index(rows_ - 1, int(columns_.size()) - 1));
    });
}

QString DbGridModel::shownText(int row, int column) const
{
    // A row not cached is read for this one cell and not stored, so asking for rows out of view
    // pushes none of the painted ones out.
    if (const auto it = cache_.constFind(row); it != cache_.constEnd())
        return it.value().value(column);
    return row >= 0 && row < rows_ ? cellText(row, fieldIndexes_.value(column, -1)) : QString();
}

int DbGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DbGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DbGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_ || index.column() >= columns_.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return rowTexts(index.row()).value(index.column());
    case Qt::EditRole: {
        const Table* t = table();
        const Field* f = columnField(index.column());
        if (!f)
            return {};
        // The current row's edit text; other rows are edited only after moving to them. A
        // look-up column is edited by its key.
        if (f->isLookup()) {
            // The key matches the item data of the drop-down's choices, by which the editor finds
            // the row to select.
            const Field* key = LookupKeyField(*f);
            if (!key)
                return {};
            return t->currentRow() == index.row() ? key->value() : t->valueAt(index.row(), key->index());
        }
        // A logical field is left out here, so its edit value is the shown text, such as "Ja",
        // also on the current row.
        if (t->currentRow() == index.row() && f->dataType() != ftBoolean)
            return f->text();
        return rowTexts(index.row()).value(index.column());
    }
    case Qt::TextAlignmentRole: {
        Qt::Alignment a = columns_[index.column()].alignment;
        // The column's own alignment comes first, then the field's, then left. Only the horizontal
        // part is used; cells are always centred vertically.
        if (!a) {
            if (const Field* f = columnField(index.column()))
                a = f->alignment();
        }
        if (!(a & Qt::AlignHorizontal_Mask))
            a |= Qt::AlignLeft;
        return int((a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant DbGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role != Qt::DisplayRole || section != currentRow_)
            return {};
        switch (source_ ? source_->state() : dsInactive) {
        case dsEdit:
            return QStringLiteral("✎");
        case dsInsert:
            return QStringLiteral("*");
        default:
            return QStringLiteral("▶");
        }
    }
    if (section < 0 || section >= columns_.size())
        return {};
    const DbGridColumn& c = columns_[section];
    switch (role) {
    case Qt::DisplayRole:
        if (!c.title.isEmpty())
            return c.title;
        if (const Field* f = columnField(section))
            return f->displayLabel();
        return c.fieldName;
    case Qt::BackgroundRole:
        return c.titleColor.isValid() ? QVariant(QBrush(c.titleColor)) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags DbGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Field* field = columnField(index.column());
    // A cell is editable only if grid, column and source all allow it, and the source either
    // starts edits by itself or is already editing.
    if (!readOnly_ && !columns_[index.column()].readOnly && source_ && source_->canModify(field)
        && (source_->autoEdit() || source_->isEditing()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool DbGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    return role == Qt::EditRole && writeTyped(index, value, nullptr);
}

bool DbGridModel::writeTyped(const QModelIndex& index, const QVariant& value, QWidget* editor)
{
    if (!(flags(index) & Qt::ItemIsEditable))
        return false;
    Table* t = table();
    Field* f = columnField(index.column());
    if (!t || !f)
        return false;
    const bool lookup = f->isLookup();
    if (t->currentRow() == index.row()) {
        // Nothing typed or chosen: no edit state, no change event.
        const Field* key = lookup ? LookupKeyField(*f) : nullptr;
        // Look-ups are compared by key, other fields by their edit text. An unchanged value counts
        // as written.
        if (lookup ? (key && key->value() == value) : f->text() == value.toString())
            return true;
    }
    return RunDbAction([&] {
        // The move comes before the edit, since a field is written in the table's current row;
        // without it the value would land in another row.
        if (t->currentRow() != index.row())
            t->moveToRow(index.row());
        if (!source_->edit(f))
            return;
        if (lookup)
            WriteLookupKey(*f, value);
        else
            WriteTypedText(*f, value.toString(), editor);
    });
}
