#include "platform/ui/grid/DbGrid.h"

#include "platform/db/table/Table.h"
#include "platform/db/values/DisplayFormat.h"
#include "platform/db/values/Field.h"
#include "platform/db/values/StoredValue.h"
#include "platform/ui/controls/LookupChoices.h"
#include "platform/ui/controls/TypedText.h"
#include "platform/ui/grid/ColumnsByContent.h"
#include "platform/ui/grid/DbGridEditor.h"
#include "platform/ui/grid/DbGridModel.h"
#include "platform/ui/grid/GridTitles.h"
#include "platform/ui/keys/CaretPlace.h"
#include "platform/ui/keys/HandedOnInput.h"
#include "platform/ui/keys/RefusalFocus.h"
#include "platform/ui/keys/TextKeys.h"
#include "platform/ui/source/DataEditGuard.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/MessageBoxScope.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTimer>

#include <optional>

namespace
{

// Typing, F2 or a click into the current cell edits it.
constexpr QAbstractItemView::EditTriggers kEditTriggers = QAbstractItemView::EditKeyPressed
    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked;

bool IsEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The widest text of a date or time column: a late date and time in the field's display format.
QString WidestDateText(const Field& f)
{
    const QDateTime sample(QDate(2000, 12, 28), QTime(23, 58, 58));
    if (!f.displayFormat().isEmpty())
        return FormatDateTime(f.displayFormat(), sample);
    switch (f.dataType()) {
    case ftDate:
        return FieldValueText(ftDate, sample.date());
    case ftTime:
        return FieldValueText(ftTime, sample.time());
    default:
        return FieldValueText(f.dataType(), sample);
    }
}

// The amounts of this many first rows widen their column: a list's rows read when it opens.
constexpr int kAmountRowsMeasured = 50;

// The least an amount column is sized for: a six-digit amount in the field's display format, as a
// year's turnover or a large contract's invoice has; larger amounts widen it by what the rows hold.
QString WidestAmountText(const Field& f)
{
    constexpr double kLargeAmount = 999999.99;
    if (!f.displayFormat().isEmpty())
        return FormatFloat(f.displayFormat(), kLargeAmount);
    return FormatFloat(QStringLiteral("#,##0.00"), kLargeAmount) + QStringLiteral(" €");
}

// The widest text of a short look-up list of short texts (kinds, units); a long list is not read
// for it, and a looked-up name is a text like any other, which may narrow on a small screen.
int WidestChoiceWidth(const Field& f, const QFontMetrics& fm)
{
    constexpr int kLongestChoice = 20;
    const Table* list = f.lookupDataSet();
    if (!list || !list->isActive() || list->rowCount() > 50
        || (f.dataType() == ftString && f.size() > kLongestChoice))
        return 0;
    int widest = 0;
    for (const LookupChoice& c : LookupChoices(f))
        widest = qMax(widest, fm.horizontalAdvance(c.text));
    return widest;
}

// A date, time or amount is never cut, also not by a stored width: it would read as another value.
int FigureWidth(const Field* f, const QFontMetrics& fm)
{
    if (!f)
        return 0;
    if (f->dataType() == ftDate || f->dataType() == ftTime || f->dataType() == ftDateTime)
        return fm.horizontalAdvance(WidestDateText(*f)) + 10;
    if (f->dataType() == ftCurrency)
        return fm.horizontalAdvance(WidestAmountText(*f)) + 10;
    return 0;
}

// The first fields of the table's order that decide which rows it shows: those its master link
// matches, the whole order under a range.
QStringList BoundOrderFields(const Table& t)
{
    const QStringList order = t.indexFieldList();
    if (t.hasRange())
        return order;
    if (t.masterSource() && !t.masterFields().trimmed().isEmpty())
        return order.mid(0, t.masterFields().split(u';', Qt::SkipEmptyParts).size());
    return {};
}

// The index a title click sorts by: one holding the field, nearest to its front, that begins with
// the fields deciding the rows shown, so they stay those rows; the first such index on a tie.
// None: the order stays.
std::optional<QString> SortIndexFor(const Table& t, const QString& field)
{
    const QStringList bound = BoundOrderFields(t);
    std::optional<QString> chosen;
    qsizetype best = 0;
    for (const TIndexDef& index : t.indexDefs()) {
        const QStringList fields = index.fields.split(u';', Qt::SkipEmptyParts);
        bool keepsRows = fields.size() >= bound.size();
        for (qsizetype i = 0; keepsRows && i < bound.size(); ++i)
            keepsRows = fields[i].trimmed().compare(bound[i], Qt::CaseInsensitive) == 0;
        qsizetype at = 0;
        while (at < fields.size() && fields[at].trimmed().compare(field, Qt::CaseInsensitive) != 0)
            ++at;
        if (keepsRows && at < fields.size() && (!chosen || at < best)) {
            chosen = index.name;
            best = at;
        }
    }
    return chosen;
}

// A new row nobody typed into yet.
bool IsUntouchedNew(const Table* t)
{
    return t && t->state() == dsInsert && !t->isModified();
}

} // namespace

DbGrid::DbGrid(QWidget* parent)
    : QTableView(parent)
    , model_(new DbGridModel(this))
    , cellEditor_(new DbGridEditor(this))
    , clickEdit_(new QTimer(this))
{
    clickEdit_->setSingleShot(true);
    connect(clickEdit_, &QTimer::timeout, this, &DbGrid::openClickedCell);
    setHorizontalHeader(new GridTitles(this));
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setTabKeyNavigation(true);
    setEditTriggers(kEditTriggers);
    DataEditGuard::install();

    QHeaderView* titles = horizontalHeader();
    titles->setSectionsMovable(true);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setSortIndicatorShown(false);
    connect(titles, &QHeaderView::sectionClicked, this, &DbGrid::titleSectionClicked);

    // Fixed row heights keep a grid over many rows cheap; the row header only marks the
    // current row.
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    rows->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("▶")) + 8);
    rows->setDefaultAlignment(Qt::AlignCenter);

    focusConnection_ = connect(qApp, &QApplication::focusChanged, this, &DbGrid::focusMoved);
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, &DbGrid::modelAboutToReset);
    connect(model_, &QAbstractItemModel::modelReset, this, &DbGrid::modelWasReset);
    connect(model_, &QAbstractItemModel::dataChanged, this, &DbGrid::rowsChanged);
}

// QWidget's destructor moves the focus away and would call back into a grid that is gone.
DbGrid::~DbGrid()
{
    disconnect(focusConnection_);
    cellEditor_->gridGone();
}

DataSource* DbGrid::dataSource() const
{
    return model_->dataSource();
}

void DbGrid::setDataSource(DataSource* source)
{
    DataSource* old = model_->dataSource();
    if (old)
        disconnect(old, nullptr, this, nullptr);
    model_->setDataSource(source);
    // Connected after the model, so the rows are up to date when the grid follows the table.
    if (source) {
        connect(source, &DataSource::currentRowChanged, this, &DbGrid::followTable);
        connect(source, &DataSource::updateData, this, &DbGrid::writeOpenEditor);
    }
    followTable();
}

// ---- Columns ----

int DbGrid::logical(int index) const
{
    if (index < 0 || index >= horizontalHeader()->count())
        return -1;
    return horizontalHeader()->logicalIndex(index);
}

void DbGrid::setColumns(const QVector<DbGridColumn>& columns)
{
    keptColumn_ = -1;
    settingColumns_ = true;
    lastLayout_.clear();
    model_->setColumns(columns);
    settingColumns_ = false;
}

void DbGrid::addColumn(const QString& fieldName, const QString& title, int width)
{
    QVector<DbGridColumn> columns = model_->hasDefaultColumns() ? QVector<DbGridColumn>() : model_->columns();
    DbGridColumn c;
    c.fieldName = fieldName;
    c.title = title;
    c.width = width;
    columns << c;
    // Keep what the user did to the columns there are.
    const QString layout = columnLayout();
    setColumns(columns);
    if (!model_->hasDefaultColumns())
        applyLayout(layout);
}

void DbGrid::useDefaultColumns()
{
    settingColumns_ = true;
    lastLayout_.clear();
    model_->useDefaultColumns();
    settingColumns_ = false;
}

int DbGrid::columnCount() const
{
    return model_->columnCount();
}

DbGridColumn DbGrid::column(int index) const
{
    const int l = logical(index);
    if (l < 0)
        return {};
    DbGridColumn c = model_->columns().at(l);
    c.visible = !isColumnHidden(l);
    c.width = c.visible ? columnWidth(l) : hiddenWidth(l);
    return c;
}

int DbGrid::columnIndexOfField(const QString& fieldName) const
{
    const QVector<DbGridColumn>& columns = model_->columns();
    for (int l = 0; l < columns.size(); ++l) {
        if (columns[l].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return horizontalHeader()->visualIndex(l);
    }
    return -1;
}

QString DbGrid::columnFieldName(int index) const
{
    const int l = logical(index);
    return l < 0 ? QString() : model_->columns().at(l).fieldName;
}

Field* DbGrid::columnField(int index) const
{
    return model_->columnField(logical(index));
}

void DbGrid::setColumnTitleColor(int index, const QColor& color)
{
    model_->setColumnTitleColor(logical(index), color);
}

QColor DbGrid::columnTitleColor(int index) const
{
    const int l = logical(index);
    return l < 0 ? QColor() : model_->columns().at(l).titleColor;
}

void DbGrid::setColumnVisible(int index, bool visible)
{
    const int l = logical(index);
    if (l >= 0)
        hideColumn(l, !visible, isColumnHidden(l) ? hiddenWidth(l) : columnWidth(l));
}

// A hidden section has no width of its own: the grid keeps it for the layout and for showing
// the column again.
void DbGrid::hideColumn(int logicalColumn, bool hidden, int width)
{
    const QString name = model_->columns().at(logicalColumn).fieldName.toLower();
    if (hidden) {
        hiddenWidths_.insert(name, width);
        setColumnHidden(logicalColumn, true);
    } else {
        setColumnHidden(logicalColumn, false);
        setColumnWidth(logicalColumn, width);
        hiddenWidths_.remove(name);
    }
}

int DbGrid::hiddenWidth(int logicalColumn) const
{
    const QString name = model_->columns().at(logicalColumn).fieldName.toLower();
    return hiddenWidths_.value(name, defaultWidth(logicalColumn));
}

void DbGrid::setColumnWidthAt(int index, int width)
{
    const int l = logical(index);
    if (l >= 0 && width > 0)
        setColumnWidth(l, width);
}

// A column is never narrower than its title as the header paints it and, for a date, time or
// amount, than the text its display format makes: widths a window gives or a user stored were
// measured at another font.
int DbGrid::neededWidth(int logicalColumn) const
{
    const QFontMetrics fm = fontMetrics();
    const Field* f = model_->columnField(logicalColumn);
    const QHeaderView* titles = horizontalHeader();
    QStyleOptionHeader option;
    option.initFrom(titles);
    option.text = model_->headerData(logicalColumn, Qt::Horizontal).toString();
    option.section = logicalColumn;
    option.fontMetrics = titles->fontMetrics();
    const int title = option.text.isEmpty()
        ? 0
        : titles->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), titles).width();
    int needed = qMax(title, FigureWidth(f, fm));
    // An amount of a million and more takes what its figures need.
    if (f && f->dataType() == ftCurrency)
        needed = qMax(needed, CellsWidth(*this, logicalColumn, kAmountRowsMeasured));
    if (f && f->isLookup())
        needed = qMax(needed, WidestChoiceWidth(*f, fm) + 10);
    return needed;
}

int DbGrid::defaultWidth(int logicalColumn) const
{
    const QVector<DbGridColumn>& columns = model_->columns();
    if (logicalColumn < 0 || logicalColumn >= columns.size())
        return 64;
    const QFontMetrics fm = fontMetrics();
    const Field* f = model_->columnField(logicalColumn);
    const int needed = neededWidth(logicalColumn);
    if (columns[logicalColumn].width > 0)
        return qMax(columns[logicalColumn].width, qMin(needed, 500));
    int width = 64;
    if (f)
        width = f->displayWidth() * fm.horizontalAdvance(QLatin1Char('0')) + 8;
    return qBound(20, qMax(width, needed), 500);
}

int DbGrid::allColumnsWidth() const
{
    const QHeaderView* titles = horizontalHeader();
    int width = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (verticalHeader()->isVisibleTo(this))
        width += verticalHeader()->width();
    for (int l = 0; l < titles->count(); ++l)
        if (!isColumnHidden(l))
            width += columnWidth(l);
    return width;
}

void DbGrid::applyColumnWidths()
{
    const QVector<DbGridColumn>& columns = model_->columns();
    hiddenWidths_.clear();
    for (int l = 0; l < columns.size(); ++l)
        hideColumn(l, !columns[l].visible, defaultWidth(l));
    keepAllColumnsInView();
}

void DbGrid::setKeepAllColumnsInView(bool keep)
{
    keepAllColumns_ = keep;
    keepAllColumnsInView();
}

void DbGrid::keepAllColumnsInView()
{
    if (keepAllColumns_ && horizontalHeader()->count() > 0)
        setMinimumWidth(allColumnsWidth());
}

// Another font or style: columns grow to what their titles and figures now need.
void DbGrid::widenToNeeded()
{
    for (int l = 0; l < horizontalHeader()->count(); ++l)
        if (!isColumnHidden(l) && columnWidth(l) < neededWidth(l))
            setColumnWidth(l, neededWidth(l));
    keepAllColumnsInView();
}

QString DbGrid::columnLayout() const
{
    const QHeaderView* titles = horizontalHeader();
    // Without columns (table closed) the layout last known stays the grid's.
    if (titles->count() == 0)
        return pendingLayout_.isEmpty() ? lastLayout_ : pendingLayout_;
    QStringList parts;
    const QVector<DbGridColumn>& columns = model_->columns();
    for (int v = 0; v < titles->count(); ++v) {
        const int l = titles->logicalIndex(v);
        if (l < 0 || l >= columns.size())
            continue;
        const bool hidden = isColumnHidden(l);
        parts << QStringLiteral("%1:%2:%3")
                     .arg(columns[l].fieldName)
                     .arg(hidden ? hiddenWidth(l) : columnWidth(l))
                     .arg(hidden ? 0 : 1);
    }
    return parts.join(QLatin1Char(';'));
}

void DbGrid::setColumnLayout(const QString& layout)
{
    if (columnCount() == 0) {
        pendingLayout_ = layout;
        return;
    }
    applyLayout(layout);
}

void DbGrid::applyLayout(const QString& layout)
{
    QHeaderView* titles = horizontalHeader();
    const QVector<DbGridColumn>& columns = model_->columns();
    QVector<bool> used(columns.size(), false);
    int target = 0;
    const QStringList entries = layout.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        const QString name = parts.value(0).trimmed();
        int l = -1;
        for (int i = 0; i < columns.size() && l < 0; ++i) {
            if (!used[i] && columns[i].fieldName.compare(name, Qt::CaseInsensitive) == 0)
                l = i;
        }
        if (l < 0)
            continue; // a column the grid no longer has
        used[l] = true;
        titles->moveSection(titles->visualIndex(l), target++);
        bool ok = false;
        int width = parts.value(1).toInt(&ok);
        if (!ok || width <= 0 || width >= 10000)
            width = isColumnHidden(l) ? hiddenWidth(l) : columnWidth(l);
        const bool hidden
            = parts.size() > 2 ? parts.value(2).trimmed() == QLatin1String("0") : isColumnHidden(l);
        hideColumn(l, hidden, qMax(width, neededWidth(l)));
    }
    keepAllColumnsInView();
}

void DbGrid::modelAboutToReset()
{
    if (!settingColumns_ && horizontalHeader()->count() > 0)
        lastLayout_ = columnLayout();
    heldWidths_.clear();
    if (heldRow_ >= 0)
        for (int l = 0; l < horizontalHeader()->count(); ++l)
            heldWidths_ << columnWidth(l);
    // New rows (insert, append, cancel) make the rows anew: the cursor keeps its column.
    if (currentIndex().isValid() && !settingColumns_ && !columnPending_)
        keptColumn_ = currentIndex().column();
    // The reset drops an open cell editor; Qt would pass its focus on with a Tab through the
    // rows, which would move the table to the first row. One that holds its window's keyboard
    // while another window lies over it (a text bar) would leave the window with none: the first
    // control would get it when the window is back.
    resetting_ = true;
    const QWidget* focus = window()->focusWidget();
    refocus_ = editor_ && focus && (focus == editor_ || editor_->isAncestorOf(focus));
    // Closed while its cell is still known: Qt would drop it after the reset without its cell,
    // leaving it hooked to this grid's editors, and its last focus-out would commit and close
    // an editor the grid no longer has.
    if (ownsEditor(editor_))
        closeEditor(editor_, QAbstractItemDelegate::NoHint);
}

void DbGrid::useCellEditor()
{
    for (int l = 0; l < model_->columnCount(); ++l) {
        if (itemDelegateForColumn(l) != cellEditor_)
            setItemDelegateForColumn(l, cellEditor_);
    }
}

void DbGrid::modelWasReset()
{
    useCellEditor();
    // The title bar keeps its sections over a reset; the order comes from the layout.
    QHeaderView* titles = horizontalHeader();
    for (int l = 0; l < titles->count(); ++l)
        titles->moveSection(titles->visualIndex(l), l);
    applyColumnWidths();
    if (!lastLayout_.isEmpty())
        applyLayout(lastLayout_);
    if (!pendingLayout_.isEmpty() && columnCount() > 0) {
        applyLayout(pendingLayout_);
        pendingLayout_.clear();
    }
    resetting_ = false;
    // Rows made anew with another line current (one appended after the line held): the columns
    // follow the stored lines. Made anew on the line held, they stay as they were.
    const Table* t = model_->table();
    if (heldRow_ >= 0 && t && t->currentRow() == heldRow_ && heldWidths_.size() == titles->count()) {
        for (int l = 0; l < titles->count(); ++l)
            if (!isColumnHidden(l))
                setColumnWidth(l, heldWidths_[l]);
    } else if (heldRow_ >= 0) {
        releaseLine();
    }
    heldWidths_.clear();
    followTable();
    columnPending_ = false;
    if (refocus_) {
        refocus_ = false;
        setFocus();
    }
}

// An amount posted or calculated into a stored row widens its column at once: a cut amount would
// read as another value. While a row is edited, or in a grid whose columns stay on the line the
// user is on, the columns stay under the mouse until the row is stored or left. Only the rows
// changed are measured, and of many the first and the current.
void DbGrid::rowsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    if (resetting_ || !topLeft.isValid() || !bottomRight.isValid())
        return;
    if (const Table* t = model_->table(); t && t->state() != dsBrowse && stayOnLine_)
        heldRow_ = t->currentRow();
    if (columnsHeld())
        return;
    widenAmounts(topLeft.row(), bottomRight.row(), topLeft.column(), bottomRight.column());
}

void DbGrid::widenAmounts(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    const int last = qMin(lastRow, firstRow + kAmountRowsMeasured - 1);
    const int current = currentIndex().row();
    for (int l = firstColumn; l <= lastColumn; ++l) {
        const Field* f = model_->columnField(l);
        if (!f || f->dataType() != ftCurrency || isColumnHidden(l))
            continue;
        int widest = RowsWidth(*this, l, firstRow, last);
        if (current > last && current <= lastRow)
            widest = qMax(widest, RowsWidth(*this, l, current, current));
        if (widest > columnWidth(l))
            setColumnWidth(l, widest);
    }
}

bool DbGrid::columnsHeld() const
{
    const Table* t = model_->table();
    return (t && t->state() != dsBrowse) || heldRow_ >= 0;
}

void DbGrid::releaseLine()
{
    heldRow_ = -1;
    if (model_->rowCount() > 0 && model_->columnCount() > 0)
        widenAmounts(0, model_->rowCount() - 1, 0, model_->columnCount() - 1);
    emit columnsReleased();
}

// ---- Current row and cell ----

int DbGrid::selectedIndex() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return columnCount() > 0 ? 0 : -1;
    return horizontalHeader()->visualIndex(current.column());
}

void DbGrid::setSelectedIndex(int index)
{
    const int l = logical(index);
    if (l < 0)
        return;
    if (appending_)
        columnChosen_ = true;
    const Table* t = model_->table();
    const int row = t ? t->currentRow() : -1;
    if (row < 0 || row >= model_->rowCount()) {
        // A new row's rules choose its column before the grid has the row: kept for it.
        keptColumn_ = l;
        columnPending_ = true;
        return;
    }
    syncing_ = true;
    setCurrentIndex(model_->index(row, l));
    syncing_ = false;
}

QString DbGrid::selectedFieldName() const
{
    return columnFieldName(selectedIndex());
}

Field* DbGrid::selectedField() const
{
    return columnField(selectedIndex());
}

void DbGrid::followTable()
{
    const Table* t = model_->table();
    const int row = t ? t->currentRow() : -1;
    if (heldRow_ >= 0 && row != heldRow_)
        releaseLine();
    syncing_ = true;
    if (row < 0 || row >= model_->rowCount() || columnCount() == 0) {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
    } else {
        int l = currentIndex().isValid()
            ? currentIndex().column()
            : (keptColumn_ >= 0 && keptColumn_ < columnCount() ? keptColumn_ : logical(0));
        if (isColumnHidden(l)) {
            for (int v = 0; v < columnCount(); ++v) {
                if (!isColumnHidden(logical(v))) {
                    l = logical(v);
                    break;
                }
            }
        }
        const QModelIndex target = model_->index(row, l);
        if (currentIndex() != target)
            setCurrentIndex(target);
        scrollTo(target);
    }
    syncing_ = false;
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current != QModelIndex(refusedCell_))
        refusedCell_ = QPersistentModelIndex();
    if (syncing_ || resetting_ || !current.isValid())
        return;
    Table* t = model_->table();
    if (!t || current.row() == t->currentRow())
        return;
    const bool moved = RunDbAction([&] { t->moveToRow(current.row()); });
    if (!moved) {
        // The table stayed (a post before the move failed): so does the grid.
        QTimer::singleShot(0, this, &DbGrid::followTable);
    }
}

// ---- User actions ----

void DbGrid::titleSectionClicked(int logicalIndex)
{
    const int index = horizontalHeader()->visualIndex(logicalIndex);
    const QString name = columnFieldName(index);
    emit titleClicked(index, name);
    if (!autoSort_)
        return;
    Table* t = model_->table();
    const Field* f = model_->columnField(logicalIndex);
    if (!t || !t->isActive() || !f || f->fieldKind() != fkData)
        return;
    const std::optional<QString> sortIndex = SortIndexFor(*t, f->fieldName());
    if (sortIndex)
        RunDbAction([&] { t->setIndexName(*sortIndex); });
}

void DbGrid::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    model_->setReadOnly(readOnly);
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers : kEditTriggers);
}

void DbGrid::setEnterMoves(const QString& wrapField, const QString& returnField)
{
    enterMoves_ = true;
    enterWrapField_ = wrapField;
    enterReturnField_ = returnField;
}

bool DbGrid::canAppend() const
{
    const Table* t = model_->table();
    const DataSource* source = model_->dataSource();
    return t && source && !readOnly_ && !t->isReadOnly() && source->autoEdit();
}

void DbGrid::setRowSelect(bool rowSelect)
{
    setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

QColor DbGrid::color() const
{
    return palette().color(QPalette::Base);
}

void DbGrid::setColor(const QColor& color)
{
    QPalette p = palette();
    // No colour: back to the style's base, never an invalid (black) one.
    p.setColor(QPalette::Base, color.isValid() ? color : QApplication::palette(this).base().color());
    setPalette(p);
}

void DbGrid::deleteCurrent()
{
    Table* t = model_->table();
    if (readOnly_ || !t || t->isReadOnly() || t->rowCount() == 0)
        return;
    if (confirmDelete_ && !AskDeleteRecord())
        return;
    RunDbAction([t] { t->deleteRecord(); });
}

bool DbGrid::event(QEvent* event)
{
    // The grid's own picker keys come before a mnemonic of the window with the same letter.
    if (event->type() == QEvent::ShortcutOverride && !passingKey_
        && IsPickerKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    const bool handled = QTableView::event(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        widenToNeeded();
    return handled;
}

void DbGrid::keyPressEvent(QKeyEvent* event)
{
    if (resetting_ && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        event->accept();
        return;
    }
    // A key typed right behind the one that opened the cell's editor may still come to the grid:
    // the window handed it on before the editor had the keyboard. The view would drop it.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (QWidget* editor = editor_; ownsEditor(editor) && !command && KeyChangesText(event)) {
        editor->setFocus();
        QCoreApplication::sendEvent(editor->focusProxy() ? editor->focusProxy() : editor, event);
        event->accept();
        return;
    }
    // A key after a click into the current cell: the click's editor takes a key that types.
    const bool clicked = clickEdit_->isActive();
    clickEdit_->stop();
    int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (onKeyDown) {
        onKeyDown(key, mods);
        if (key == 0) {
            event->accept();
            return;
        }
    }
    if (IsPickerKey(event) && !passingKey_) {
        // No picker here: the letter is the window's (a button's or a label's). A key sent, not
        // typed, meets the window's shortcuts first.
        passingKey_ = true;
        QKeyEvent copy(
            QEvent::KeyPress, event->key(), mods, event->text(), event->isAutoRepeat(), event->count());
        QCoreApplication::sendEvent(this, &copy);
        passingKey_ = false;
        event->accept();
        return;
    }
    Table* t = model_->table();
    const Qt::KeyboardModifiers plain = mods & ~Qt::KeypadModifier;
    if (key == Qt::Key_Delete && (mods & Qt::ControlModifier)) {
        deleteCurrent();
        event->accept();
        return;
    }
    if (key == Qt::Key_Insert && mods == Qt::NoModifier && t && !readOnly_ && !t->isReadOnly()) {
        RunDbAction([t] { t->insert(); });
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape && IsEditing(t)) {
        RunDbAction([t] { t->cancel(); });
        event->accept();
        return;
    }
    // Down from the last row appends; a new row nobody typed into stays the only one.
    if (key == Qt::Key_Down && plain == Qt::NoModifier && canAppend()) {
        const int rows = model_->rowCount();
        if (rows == 0 || t->currentRow() == rows - 1) {
            event->accept();
            if (!IsUntouchedNew(t))
                appendRow(selectedIndex());
            return;
        }
    }
    if (IsEnterKey(key) && plain == Qt::NoModifier && enterMoves_) {
        event->accept();
        enterPressed();
        return;
    }
    if (clicked && !IsEnterKey(key) && KeyChangesText(event) && openClickedCell()) {
        if (QWidget* editor = editor_)
            QCoreApplication::sendEvent(editor, event);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DbGrid::appendRow(int column)
{
    Table* t = model_->table();
    if (!t)
        return;
    // The column stays, unless the new row's rules choose one.
    appending_ = true;
    columnChosen_ = false;
    const bool appended = RunDbAction([t] { t->append(); });
    appending_ = false;
    if (appended && !columnChosen_)
        setSelectedIndex(column);
}

int DbGrid::nextVisibleColumn(int index) const
{
    for (int v = index + 1; v < columnCount(); ++v) {
        if (!isColumnHidden(logical(v)))
            return v;
    }
    return -1;
}

int DbGrid::lastVisibleColumn() const
{
    for (int v = columnCount() - 1; v >= 0; --v) {
        if (!isColumnHidden(logical(v)))
            return v;
    }
    return -1;
}

void DbGrid::enterPressed()
{
    Table* t = model_->table();
    const int column = selectedIndex();
    const int next = nextVisibleColumn(column);
    const int wrapFrom = enterWrapField_.isEmpty() ? -1 : columnIndexOfField(enterWrapField_);
    const bool wrap = next < 0 || (wrapFrom >= 0 && column >= wrapFrom);
    if (!wrap) {
        setSelectedIndex(next);
        return;
    }
    const int returnTo = qMax(0, columnIndexOfField(enterReturnField_));
    if (!t)
        return;
    const int rows = model_->rowCount();
    if (t->currentRow() < rows - 1) {
        if (RunDbAction([t] { t->next(); }))
            setSelectedIndex(returnTo);
        return;
    }
    // From the last row: a new row, unless this one is new and still untouched.
    if (canAppend() && !IsUntouchedNew(t))
        appendRow(returnTo);
    else if (RunDbAction([t] { t->checkBrowseMode(); }))
        setSelectedIndex(returnTo);
}

bool DbGrid::isChoiceColumn(int logicalColumn) const
{
    const Field* f = model_->columnField(logicalColumn);
    return f && (f->isLookup() || IsYesNoField(*f));
}

bool DbGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (trigger == SelectedClicked) {
        // Only a click on the cell that was current when it was made opens anything.
        if (!index.isValid() || !(editTriggers() & SelectedClicked)
            || !(model_->flags(index) & Qt::ItemIsEditable) || !pressOnCurrent_)
            return false;
        // A text cell opens once no double click follows (a window's command).
        if (!isChoiceColumn(index.column())) {
            if (!doubleClicked_ && index.row() == clickRow_ && index.column() == clickColumn_)
                clickEdit_->start(QApplication::doubleClickInterval());
            return false;
        }
        popupOnOpen_ = true;
    }
    const bool editing = QTableView::edit(index, trigger, event);
    if (popupOnOpen_ && trigger != SelectedClicked) {
        popupOnOpen_ = false;
        if (auto* box = qobject_cast<QComboBox*>(editing ? indexWidget(index) : nullptr))
            QTimer::singleShot(0, box, &QComboBox::showPopup);
    }
    return editing;
}

void DbGrid::editorOpened(QWidget* editor, const QModelIndex& index)
{
    editor_ = editor;
    editorIndex_ = index;
}

bool DbGrid::ownsEditor(const QWidget* editor) const
{
    return editor && editor == editor_ && editorIndex_.isValid() && indexWidget(editorIndex_) == editor;
}

bool DbGrid::editRow()
{
    DataSource* source = model_->dataSource();
    if (!source || IsEditing(model_->table()))
        return true;
    // The open editor's field: a change made elsewhere to another field of the row is no reason
    // to refuse the key.
    const Field* field = editorIndex_.isValid() ? model_->columnField(editorIndex_.column()) : nullptr;
    bool editing = false;
    RunDbAction([&] { editing = source->edit(field); });
    return editing;
}

bool DbGrid::writeEditor(QWidget* editor, const QModelIndex& index)
{
    if (!DbGridEditor::isChanged(editor))
        return true;
    const bool written = model_->writeTyped(index, DbGridEditor::editorValue(editor), editor);
    if (written)
        DbGridEditor::markWritten(editor);
    return written;
}

void DbGrid::writeOpenEditor()
{
    QWidget* editor = editor_;
    Table* t = model_->table();
    // An editor closed by Esc and not yet gone holds no value of the cell.
    if (!ownsEditor(editor) || !t || editorIndex_.row() != t->currentRow()
        || !DbGridEditor::isChanged(editor))
        return;
    Field* f = model_->columnField(editorIndex_.column());
    if (!f)
        return;
    // Inside the post: an error stops it, the editor keeps its value and, once the box about it
    // is gone, the keyboard.
    const QVariant value = DbGridEditor::editorValue(editor);
    try {
        if (f->isLookup())
            WriteLookupKey(*f, value);
        else
            WriteTypedText(*f, value.toString(), editor);
    } catch (...) {
        keepRefused(editor, Qt::OtherFocusReason, true);
        throw;
    }
    DbGridEditor::markWritten(editor);
}

bool DbGrid::editorKey(QWidget* editor, const QKeyEvent* k)
{
    const int key = k->key();
    const Qt::KeyboardModifiers plain = k->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Escape) {
        // A changed value is dropped first (the editor's own Esc); the next Esc cancels the row.
        if (DbGridEditor::isChanged(editor))
            return false;
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        setFocus();
        // Unchanged: as Esc in the grid, but never passed on to close the window.
        Table* t = model_->table();
        int esc = key;
        if (onKeyDown)
            onKeyDown(esc, k->modifiers());
        if (esc != 0 && IsEditing(t))
            RunDbAction([t] { t->cancel(); });
        return true;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Qt's delegate writes the value and moves on; a refused value keeps the cell.
        if (!editorIndex_.isValid() || writeEditor(editor, editorIndex_))
            return false;
        keepRefused(editor);
        return true;
    }
    bool toGrid = IsAltCommandKey(k) || (key >= Qt::Key_F1 && key <= Qt::Key_F35);
    if (plain == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Insert:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            toGrid = true;
            break;
        default:
            break;
        }
    }
    if (!toGrid) {
        // The row goes into edit before the key changes the cell, as in a field: a refresh of
        // the table then leaves the row and the typed text alone.
        if (qobject_cast<QLineEdit*>(editor) && KeyChangesText(k) && !editRow())
            return true;
        return false;
    }
    const QModelIndex index = editorIndex_;
    if (index.isValid() && !writeEditor(editor, index)) {
        keepRefused(editor);
        return true;
    }
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    setFocus();
    // Enter closes the editor; it goes on only where the grid or its window move with it.
    if (IsEnterKey(key) && !enterMoves_) {
        int enter = key;
        if (onKeyDown)
            onKeyDown(enter, k->modifiers());
        return true;
    }
    QKeyEvent copy(QEvent::KeyPress, key, k->modifiers(), k->text(), k->isAutoRepeat(), k->count());
    QCoreApplication::sendEvent(this, &copy);
    return true;
}

bool DbGrid::hasTypedCell() const
{
    return ownsEditor(editor_) && DbGridEditor::isChanged(editor_);
}

bool DbGrid::writeOpenCell()
{
    return !ownsEditor(editor_) || writeLeftCell(Qt::OtherFocusReason);
}

bool DbGrid::writeLeftCell(Qt::FocusReason leftBy)
{
    QWidget* editor = editor_;
    if (!editor || !editorIndex_.isValid() || writeEditor(editor, editorIndex_))
        return true;
    keepRefused(editor, leftBy);
    return false;
}

// The error was shown (or is shown next, by a post); the value stays in the cell for
// correction, selected.
void DbGrid::keepRefused(QWidget* editor, Qt::FocusReason leftBy, bool boxFollows)
{
    refusedCell_ = editorIndex_;
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
    if (editor->hasFocus())
        return;
    if (leftBy == Qt::OtherFocusReason && !boxFollows)
        editor->setFocus();
    else
        ReturnFocusAfterRefusal(editor, leftBy);
}

bool DbGrid::openClickedCell()
{
    clickEdit_->stop();
    // The rows may have been read anew meanwhile (a change from another workstation): the cell
    // is the one at the same place.
    const QModelIndex index = currentIndex();
    if (!index.isValid() || index.row() != clickRow_ || index.column() != clickColumn_ || !hasFocus()
        || ownsEditor(editor_))
        return false;
    if (!QTableView::edit(index, EditKeyPressed, nullptr))
        return false;
    auto* line = qobject_cast<QLineEdit*>(indexWidget(index));
    if (line)
        line->setCursorPosition(EditPlaceOf(clickShown_, clickPlace_, line->text()));
    return line != nullptr;
}

void DbGrid::mousePressEvent(QMouseEvent* event)
{
    clickEdit_->stop();
    doubleClicked_ = false;
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // A click held while something lay over the grid was aimed at the cell current then, not at
    // one the program made current meanwhile.
    // The cell that refused a value kept the keyboard against the user's aim: the next click on it
    // is the first one the user makes there.
    const bool refusedHere = index.isValid() && index == QModelIndex(refusedCell_);
    refusedCell_ = QPersistentModelIndex();
    pressOnCurrent_ = event->button() == Qt::LeftButton && index.isValid() && index == currentIndex()
        && !HandedOnInput::active() && !refusedHere;
    if (pressOnCurrent_) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        clickRow_ = index.row();
        clickColumn_ = index.column();
        clickPlace_ = cellEditor_->shownPlaceAt(option, index, at.x(), clickShown_);
    }
    clickMove_ = true;
    QTableView::mousePressEvent(event);
    clickMove_ = false;
}

bool DbGrid::opensChoice(const QModelIndex& index) const
{
    return choiceOnDoubleClick_ && index.isValid() && isChoiceColumn(index.column())
        && (editTriggers() & SelectedClicked) && (model_->flags(index) & Qt::ItemIsEditable);
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    clickEdit_->stop();
    doubleClicked_ = true;
    const QModelIndex index = indexAt(event->position().toPoint());
    // A look-up cell opens its list on a double click as on two single clicks.
    if (event->button() == Qt::LeftButton && opensChoice(index)) {
        QTableView::mouseDoubleClickEvent(event);
        if (index != currentIndex() || ownsEditor(editor_))
            return;
        popupOnOpen_ = true;
        // A click on the cell while it was current is still waiting for a double click: the list
        // opens when that wait ends.
        if (!edit(index, EditKeyPressed, nullptr))
            popupOnOpen_ = pressOnCurrent_;
        return;
    }
    // Elsewhere a double click is the window's (pickers), never the drop-down's or the editor's.
    popupOnOpen_ = false;
    // Below the last row or beside the last column it points at no row, and the window's command
    // would act on one the user did not point at; an empty grid's command starts its first row.
    const bool onRow = index.isValid() || model_->rowCount() == 0;
    QTableView::mouseDoubleClickEvent(event);
    if (onRow)
        emit dblClick();
}

// The in-place editor is part of the grid: moving into it neither leaves nor enters the grid.
void DbGrid::focusMoved(QWidget*, QWidget* now)
{
    // A message box taking the focus and giving it back is no leaving.
    if (MessageBoxScope::isShowing())
        return;
    const bool inside = now && (now == this || isAncestorOf(now));
    if (inside == inside_)
        return;
    inside_ = inside;
    if (inside)
        emit entered();
    else
        emit exited();
}
