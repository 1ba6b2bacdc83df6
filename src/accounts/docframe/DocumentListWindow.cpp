#include "accounts/docframe/DocumentListWindow.h"

#include "accounts/docframe/DocumentEditorWindow.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/WindowToolBar.h"
#include "core/data/CommonDBGrid.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DsTools.h"
#include "core/startup/Hooks.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DeferredClick.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/ColumnsByContent.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/FlowingColumn.h"
#include "platform/ui/window/OverflowScroll.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "shell/dialogs/GridSearch.h"

#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// What the list above the pages keeps of a split `all` high: a third, or what it and its buttons
// in one column want.
int ListShare(const QSplitter& split, int all)
{
    // The list and its buttons side by side, as they are now (the layout's measure may be older).
    int wanted = 0;
    for (const QWidget* w : split.widget(0)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden())
            wanted = std::max(wanted, w->sizeHint().height());
    return std::max(all / 3, wanted);
}

// The pages' height in a split `all` high: the least they need, the line text at their bottom in
// sight, from what the list has beyond its own least, and up to the height they want from what
// the list has beyond its share.
int PagesShare(const QSplitter& split, const QWidget& pages, int all)
{
    return std::max(
        pages.minimumSizeHint().height(), std::min(pages.sizeHint().height(), all - ListShare(split, all)));
}

// Whenever the split of the header list over the pages is resized (a screen too low for the
// window's height), the pages get their share where they have less, and give back what they have
// beyond it where the list has less than its own.
class PagesFirst : public QObject
{
public:
    PagesFirst(QSplitter& split, QWidget& pages)
        : QObject(&split)
        , pages_(&pages)
    {
        split.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Resize && pages_) {
            auto& split = *static_cast<QSplitter*>(watched);
            const int all = split.height() - split.handleWidth();
            const int wanted = PagesShare(split, *pages_, all);
            const QList<int> sizes = split.sizes();
            if (sizes.size() == 2
                && (sizes[1] < wanted || (sizes[1] > wanted && sizes[0] < ListShare(split, all))))
                split.setSizes({all - wanted, wanted});
        }
        return false;
    }

private:
    QPointer<QWidget> pages_;
};

QColor DocListInfoBackColor()
{
    return QColor(0xFF, 0xFF, 0xE1);
}

QColor DocListWindowColor()
{
    return QColor(Qt::white);
}

// Row backgrounds of a grid from a function of the table's view row.
class DocListRowColours : public QStyledItemDelegate
{
public:
    DocListRowColours(Table* table, std::function<QColor(const Table&, int)> colour, QObject* parent)
        : QStyledItemDelegate(parent)
        , table_(table)
        , colour_(std::move(colour))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!table_ || !table_->isActive())
            return;
        QColor c = cellColour_ ? cellColour_(*table_, index.row(), index.column()) : QColor();
        if (!c.isValid())
            c = colour_(*table_, index.row());
        if (c.isValid())
            option->backgroundBrush = c;
    }

public:
    void setCellColour(std::function<QColor(const Table&, int, int)> colour)
    {
        cellColour_ = std::move(colour);
    }

private:
    Table* table_;
    std::function<QColor(const Table&, int)> colour_;
    std::function<QColor(const Table&, int, int)> cellColour_;
};

void SetDocListEditBackground(QLineEdit* edit, const QColor& color)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, color);
    edit->setPalette(p);
}

} // namespace

QColor DeliveredCellColor(const Table& t, int row, const QString& field)
{
    if (field.compare(QStringLiteral("S_MengeGeliefert"), Qt::CaseInsensitive) != 0)
        return {};
    auto at = [&t, row](const char* name) { return ValueAtRow(t, row, QString::fromLatin1(name)); };
    if (at("S_PosArt").toInt() != 0 || at("S_Menge").toDouble() - at("S_MengeGeliefert").toDouble() >= 0.001)
        return {};
    return QColor(0xA0, 0xFF, 0xA0);
}

DocumentListWindow::DocumentListWindow(const DocumentListSpec& spec, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , spec_(spec)
    , placement_(spec.placementFile, spec.placementSection)
    , textClick_(new DeferredClick(this))
{
    setObjectName(spec.objectName);
    setWindowTitle(spec.caption);
    resize(spec.width, spec.height);

    const WindowToolBar frame = CreateWindowToolBar(this, spec.headerSource,
        {DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last, DbNavigator::Post,
            DbNavigator::Cancel, DbNavigator::Refresh});
    QVBoxLayout* outer = frame.outer;
    QHBoxLayout* bar = frame.row;
    ToolBar = frame.bar;
    DBNavigator = frame.navigator;
    bar->addSpacing(12);
    LabelSearch = NewNamed<QLabel>("Label1", QStringLiteral("&Suchen"), ToolBar);
    EditSearch = NewNamed<QLineEdit>("EditSearch", ToolBar);
    EditSearch->setMinimumWidth(160);
    LabelSearch->setBuddy(EditSearch);
    bar->addWidget(LabelSearch);
    bar->addWidget(EditSearch);
    sbtnSelect = NewNamed<QToolButton>("sbtnSelect", ToolBar);
    sbtnSelect->setText(QStringLiteral("W&ählen"));
    sbtnSelect->setCheckable(true);
    connect(sbtnSelect, &QToolButton::toggled, this, [this](bool on) {
        setMarkingMode(on);
        // J and N mark in the list.
        if (on)
            HeaderGrid->setFocus(Qt::OtherFocusReason);
    });
    bar->addWidget(sbtnSelect);
    LabelCounter = NewNamed<QLabel>("LabelCounter", ToolBar);
    LabelCounter->hide();
    bar->addWidget(LabelCounter);
    bar->addStretch(1);
    sbtnInfo = NewNamed<QToolButton>("sbtnInfo", ToolBar);
    sbtnInfo->setText(QStringLiteral("&?Info?"));
    connect(sbtnInfo, &QToolButton::clicked, this, &DocumentListWindow::sbtnInfoClick);
    bar->addWidget(sbtnInfo);
    outer->addWidget(ToolBar);

    auto* split = new QSplitter(Qt::Vertical, this);
    auto* top = new QWidget(split);
    auto* middle = new QHBoxLayout(top);
    middle->setContentsMargins(0, 0, 0, 0);
    HeaderGrid = new DbGrid(top);
    HeaderGrid->setObjectName(spec.headerGridName);
    HeaderGrid->setReadOnly(true);
    HeaderGrid->setRowSelect(true);
    HeaderGrid->setConfirmDelete(false);
    HeaderGrid->setToolTip(QStringLiteral("Vorschau : Doppelclick"));
    HeaderGrid->setDataSource(spec.headerSource);
    HeaderGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(HeaderGrid, &QWidget::customContextMenuRequested, this, &DocumentListWindow::showPopupMenu);
    HeaderGrid->onKeyDown = [this](int& key, Qt::KeyboardModifiers m) {
        // An Alt letter is the window's (Alt+K "Druc&ken"), also while marking.
        if (!markingMode_ || (m & Qt::AltModifier))
            return;
        markingKey(key);
        key = 0;
    };
    connect(HeaderGrid, &QAbstractItemView::clicked, this, [this] {
        if (markingMode_)
            markingClick();
    });
    if (spec.headerRowColor && spec.headerSource)
        HeaderGrid->setItemDelegate(
            new DocListRowColours(spec.headerSource->dataSet(), spec.headerRowColor, HeaderGrid));
    middle->addWidget(HeaderGrid, 1);
    SidePanel = NewNamed<QWidget>("PanelButtons", top);
    // On a low screen the pages below keep their height and the buttons go on in a second column.
    sideLayout_ = new FlowingColumn(SidePanel);
    sideLayout_->setContentsMargins(2, 2, 2, 2);
    middle->addWidget(SidePanel);

    PageControl1 = NewNamed<QTabWidget>("PageControl1", split);
    PagePositionen = addPage(QStringLiteral("TabPositionen"), QStringLiteral("Positionen"));
    auto* pageLayout = new QVBoxLayout(PagePositionen);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    LineGrid = new DbGrid(PagePositionen);
    LineGrid->setObjectName(spec.lineGridName);
    LineGrid->setReadOnly(true);
    LineGrid->setAutoSort(false);
    LineGrid->setConfirmDelete(false);
    LineGrid->setToolTip(QStringLiteral("Keine Änderungen möglich"));
    LineGrid->setDataSource(spec.lineSource);
    if (spec.lineSource) {
        const QString posArt = spec.posArtField;
        LineGrid->setItemDelegate(new DocListRowColours(
            spec.lineSource->dataSet(),
            [posArt](const Table& t, int row) {
                const QVariant kind = ValueAtRow(t, row, posArt);
                return kind.isValid() ? DocumentEditorWindow::PosArtColor(kind.toInt()) : QColor();
            },
            LineGrid));
        if (spec.lineCellColor)
            static_cast<DocListRowColours*>(LineGrid->itemDelegate())
                ->setCellColour([grid = LineGrid, cell = spec.lineCellColor](
                                    const Table& t, int row, int column) {
                    return cell(t, row, grid->columnFieldName(grid->horizontalHeader()->visualIndex(column)));
                });
    }
    pageLayout->addWidget(LineGrid, 1);
    split->addWidget(top);
    // Pages taller than what a small screen leaves them scroll.
    split->addWidget(OverflowScroll(PageControl1, Qt::Vertical, split));
    split->setStretchFactor(0, 1);
    split->setSizes({spec.height - spec.linesHeight, spec.linesHeight});
    new PagesFirst(*split, *PageControl1);
    lineSplitter_ = split;
    outer->addWidget(split, 1);

    SortLabel = setUpSearch(this, EditSearch, HeaderGrid, spec.sortLabelName, spec.defaultSortField);
    connect(search_, &GridSearch::sorted, this, &DocumentListWindow::sorted);
    EditSearch->installEventFilter(this);
    for (DbGrid* g : {HeaderGrid, LineGrid}) {
        connect(g, &DbGrid::entered, this, [this, g] { gridEntered(g); });
        connect(g, &DbGrid::exited, this, [g] { SetGridColor(g, DocListWindowColor()); });
    }
    setTabOrder(EditSearch, HeaderGrid);
    setTabOrder(HeaderGrid, PageControl1);
}

DocumentListWindow::~DocumentListWindow()
{
    // The children go after this destructor; a table closing then must not reach the window.
    for (DataSource* source : {spec_.headerSource, spec_.lineSource}) {
        if (source)
            disconnect(source, nullptr, this, nullptr);
    }
}

Table* DocumentListWindow::headers() const
{
    return spec_.headerSource ? spec_.headerSource->dataSet() : nullptr;
}

Table* DocumentListWindow::lines() const
{
    return spec_.lineSource ? spec_.lineSource->dataSet() : nullptr;
}

QWidget* DocumentListWindow::addPage(const QString& objectName, const QString& caption)
{
    return AddNamedPage(PageControl1, objectName, caption);
}

void DocumentListWindow::printHeaderList(
    bool preview, int listFormType, const QString& title, const QString& databaseName)
{
    RunDbAction([&] {
        const int variant = SelectPrintFormNo(EditSearch, nullptr, listFormType, false);
        if (variant <= 0 || !SameFormFamily(variant, listFormType))
            return;
        Table* h = headers();
        PrintFaktList01Report(
            preview, title, PrintFormPath(variant), h->indexName(), h->tableName(), databaseName);
    });
}

void DocumentListWindow::moveMarkedToArchive(const QString& headerTable, const QString& lineTable)
{
    RunDbAction(
        [&] { AppHooks().accounts.StartAuslagerung(headerTable, lineTable, headerTable, lineTable); });
    Table* h = headers();
    RunDbAction([h] {
        if (h->isActive())
            h->refresh();
        else
            h->open();
    });
}

void DocumentListWindow::finishSetup()
{
    // After the list's own pages.
    if (spec_.extraAddressPages)
        buildAddressPages();
    OpenLineLookups(lookupTables_, LineGrid);
    applyButtonRights();
    if (const int c = HeaderGrid->columnIndexOfField(spec_.markField); c < 0)
        HeaderGrid->addColumn(spec_.markField, spec_.markTitle, 40);
    HeaderGrid->setColumnVisible(markColumn(), false);
    PlaceBelowMainForm(this, 0, 0, 0);
    fitToContents();
    PageControl1->setCurrentIndex(0);
    placement_.storeWindow(this, FormPlacement::Position | FormPlacement::Size);
    placement_.storeProperty(HeaderGrid, QStringLiteral("Columns"));
    if (SortLabel)
        placement_.storeProperty(SortLabel, QStringLiteral("Caption"));
    placement_.restore();
    // The stored layout may have shown the column; marking mode starts off.
    HeaderGrid->setColumnVisible(markColumn(), false);
    // A size stored on a smaller screen (or narrowed by hand) still shows the decision columns.
    resize(std::max(width(), columnsWidth()), height());
    // The button column flowing into a second one narrows the list: the window grows where the
    // screen has room, else its columns share the rest.
    FitColumnsGrowingWindowAlways(*this, *HeaderGrid);
    GiveFreeRoomToCutTextsAlways(*LineGrid);
}

// The amounts and marks at the right end of the header list are what a worker decides by: the
// window is as wide as the columns need, and where the screen is tall enough the lower pages get
// their full height. Showing the window fits it into the screen again.
void DocumentListWindow::fitToContents()
{
    const QRect area = screen()->availableGeometry();
    const QMargins outer = layout()->contentsMargins();
    // The main window takes the top of the screen; the header list keeps what the pages leave.
    const int pages = PageControl1->sizeHint().height();
    const int high = std::min(height() + std::max(0, pages - spec_.linesHeight), area.height() * 17 / 20);
    if (high > height()) {
        const int split = high - outer.top() - outer.bottom() - ToolBar->sizeHint().height()
            - std::max(0, layout()->spacing()) - lineSplitter_->handleWidth();
        const int share = PagesShare(*lineSplitter_, *PageControl1, split);
        lineSplitter_->setSizes({split - share, share});
    }
    resize(std::max(width(), columnsWidth()), std::max(height(), high));
}

int DocumentListWindow::columnsWidth()
{
    // Numbers and names whole where the screen has room for them; what they grow by, the columns
    // empty in these rows give first.
    WidenToContentEmptyFirst(*HeaderGrid);
    int columns = HeaderGrid->allColumnsWidth();
    if (const int mark = markColumn(); mark >= 0) {
        int marking = columns + HeaderGrid->column(mark).width;
        if (HeaderGrid->columnIndexOfField(spec_.widenedWhileMarking) >= 0)
            marking += spec_.widenedBy;
        if (const int c = HeaderGrid->columnIndexOfField(spec_.hiddenWhileMarking); c >= 0)
            marking -= HeaderGrid->column(c).width;
        columns = std::max(columns, marking);
    }
    const QRect area = screen()->availableGeometry();
    const QMargins outer = layout()->contentsMargins();
    const int spacing = std::max(0, HeaderGrid->parentWidget()->layout()->spacing());
    const int room = area.width() - outer.left() - outer.right();
    if (columns + SidePanel->sizeHint().width() + spacing > room)
        columns -= giveWayToColumns(room - spacing);
    const int beside = SidePanel->sizeHint().width() + spacing;
    return std::min(outer.left() + columns + beside + outer.right(), area.width());
}

// A screen narrower than the list and its buttons: the button column gives way first (a control
// wider than the buttons, such as a check box, goes into the tool bar), then the text columns
// narrow towards their titles, so the amounts and marks at the right end stay in view. The pixels
// the columns gave.
int DocumentListWindow::giveWayToColumns(int room)
{
    int buttons = 0;
    for (const QPushButton* b : SidePanel->findChildren<QPushButton*>())
        buttons = std::max(buttons, b->sizeHint().width());
    auto* bar = static_cast<QBoxLayout*>(ToolBar->layout());
    const int margins = sideLayout_->contentsMargins().left() + sideLayout_->contentsMargins().right();
    for (int i = 0; i < sideLayout_->count(); ++i) {
        QWidget* w = sideLayout_->itemAt(i)->widget();
        if (!w || w->isHidden() || qobject_cast<QPushButton*>(w) || w->sizeHint().width() <= buttons)
            continue;
        sideLayout_->removeWidget(w);
        w->setParent(ToolBar);
        bar->insertWidget(bar->count() - 2, w);
        w->show();
        --i;
    }
    sideLayout_->setWidestColumn(std::max(buttons, SidePanel->minimumSizeHint().width() - margins));
    int excess = HeaderGrid->allColumnsWidth() + SidePanel->sizeHint().width() - room;
    int given = 0;
    const QHeaderView* titles = HeaderGrid->horizontalHeader();
    const QFontMetrics fm = titles->fontMetrics();
    // Names give way first, down to their titles and two letters, then down to their titles;
    // document numbers only after them: a cut name reads on in the row, a cut number does not.
    const auto isNumber = [this](int c) {
        static const QRegularExpression figures(QStringLiteral("^[0-9*/.-]*[0-9][0-9*/.-]*$"));
        const QAbstractItemModel* rows = HeaderGrid->model();
        const int l = HeaderGrid->horizontalHeader()->logicalIndex(c);
        bool any = false;
        for (int r = 0; r < std::min(rows->rowCount(), 50); ++r) {
            const QString text = rows->index(r, l).data().toString().trimmed();
            if (!text.isEmpty() && !figures.match(text).hasMatch())
                return false;
            any = any || !text.isEmpty();
        }
        return any;
    };
    for (int stage = 0; stage < 3 && excess > 0; ++stage) {
        while (excess > 0) {
            int widest = -1;
            int spare = 0;
            for (int c = 0; c < HeaderGrid->columnCount(); ++c) {
                const DbGridColumn col = HeaderGrid->column(c);
                const Field* f = HeaderGrid->columnField(c);
                if (!col.visible || !f || f->dataType() != ftString || isNumber(c) != (stage == 2))
                    continue;
                const int title = fm.horizontalAdvance(col.title) + 8;
                const int whole = std::max(title, HeaderGrid->neededWidth(titles->logicalIndex(c)));
                const int floor = stage == 1 ? whole : title + 2 * fm.averageCharWidth();
                if (col.width - floor > spare) {
                    spare = col.width - floor;
                    widest = c;
                }
            }
            if (widest < 0)
                break;
            const int cut = std::min({excess, spare, 10});
            HeaderGrid->setColumnWidthAt(widest, HeaderGrid->column(widest).width - cut);
            excess -= cut;
            given += cut;
        }
    }
    return given;
}

void DocumentListWindow::savePlacement()
{
    placement_.save();
}

void DocumentListWindow::showModal()
{
    // Tables opened after the window was built widen the row marks with their rows; the height
    // stays as built or stored.
    resize(std::max(width(), columnsWidth()), height());
    QEventLoop loop;
    loop_ = &loop;
    RunWindowModal(this, loop, [this] { FormActivate(); });
    loop_ = nullptr;
}

// ---- Activation, focus, search ----

void DocumentListWindow::FormActivate()
{
    if (activated_)
        return;
    activated_ = true;
    // The sort column outlives the window; the stored label serves the first opening.
    const QString label = SortLabel ? SortLabel->text() : QString();
    const QString field
        = storedSortColumn() >= 0 ? GetGridColumnField(HeaderGrid, storedSortColumn(), label) : label;
    if (!field.isEmpty())
        sortByField(field);
    HeaderGrid->setFocus();
}

bool DocumentListWindow::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(e);
}

void DocumentListWindow::closeEvent(QCloseEvent* e)
{
    setMarkingMode(false);
    savePlacement();
    QWidget::closeEvent(e);
    if (e->isAccepted() && loop_)
        loop_->quit();
}

bool DocumentListWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (textEvent(watched, e))
        return true;
    if (watched == EditSearch) {
        if (e->type() == QEvent::FocusIn) {
            SetDocListEditBackground(EditSearch, DocListInfoBackColor());
            DBNavigator->setEnabled(false);
        } else if (e->type() == QEvent::FocusOut) {
            SetDocListEditBackground(EditSearch, DocListWindowColor());
            DBNavigator->setEnabled(true);
        }
    }
    return QWidget::eventFilter(watched, e);
}

void DocumentListWindow::gridEntered(DbGrid* grid)
{
    SetGridColor(grid, DocListInfoBackColor());
    DBNavigator->setDataSource(grid == LineGrid ? spec_.lineSource : spec_.headerSource);
}

void DocumentListWindow::sbtnInfoClick()
{
    ShowHelpPage(spec_.helpPage);
}

void DocumentListWindow::sorted(int column, const QString& field)
{
    storedSortColumn() = column;
    if (SortLabel && !field.isEmpty())
        SortLabel->setText(field);
}

// ---- Marking mode ----

int DocumentListWindow::markColumn() const
{
    return HeaderGrid->columnIndexOfField(spec_.markField);
}

void DocumentListWindow::setMarkingMode(bool on)
{
    if (sbtnSelect->isChecked() != on) {
        sbtnSelect->setChecked(on); // comes back here through toggled
        return;
    }
    if (markingMode_ == on)
        return;
    markingMode_ = on;
    if (const int c = HeaderGrid->columnIndexOfField(spec_.hiddenWhileMarking); c >= 0)
        HeaderGrid->setColumnVisible(c, !on);
    if (const int c = HeaderGrid->columnIndexOfField(spec_.widenedWhileMarking); c >= 0)
        HeaderGrid->setColumnWidthAt(
            c, HeaderGrid->column(c).width + (on ? spec_.widenedBy : -spec_.widenedBy));
    if (const int c = markColumn(); c >= 0) {
        HeaderGrid->setColumnVisible(c, on);
        // Where the list is wider than its view, the view follows the mark column.
        if (on) {
            columnBeforeMarking_ = HeaderGrid->selectedIndex();
            HeaderGrid->setSelectedIndex(c);
        } else {
            HeaderGrid->setSelectedIndex(columnBeforeMarking_);
        }
    }
}

bool DocumentListWindow::isCurrentMarked() const
{
    Table* t = headers();
    return t && t->isActive() && !t->isEmpty() && RowValue::Bool(*t, spec_.markField);
}

bool DocumentListWindow::markCurrent()
{
    Table* t = headers();
    if (!t || !t->isActive() || t->isEmpty() || !mayMark())
        return false;
    return RunDbAction([&] {
        t->edit();
        t->fieldByName(spec_.markField)->setAsBoolean(true);
        t->post();
    });
}

void DocumentListWindow::unmarkCurrent()
{
    Table* t = headers();
    if (!t || !t->isActive() || t->isEmpty())
        return;
    RunDbAction([&] {
        t->edit();
        t->fieldByName(spec_.markField)->setAsBoolean(false);
        t->post();
    });
}

void DocumentListWindow::toggleCurrent()
{
    if (isCurrentMarked())
        unmarkCurrent();
    else
        markCurrent();
}

void DocumentListWindow::nextRow()
{
    if (Table* t = headers(); t && t->isActive())
        RunDbAction([t] { t->next(); });
}

void DocumentListWindow::markingKey(int key)
{
    Table* t = headers();
    if (!t || !t->isActive())
        return;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        toggleCurrent();
        nextRow();
        break;
    case Qt::Key_Down:
        nextRow();
        break;
    case Qt::Key_Up:
        RunDbAction([t] { t->prior(); });
        break;
    case Qt::Key_J:
        if (!markCurrent() && spec_.refusedMarkClears)
            unmarkCurrent();
        nextRow();
        break;
    case Qt::Key_N:
        unmarkCurrent();
        nextRow();
        break;
    default:
        break;
    }
}

void DocumentListWindow::markingClick()
{
    toggleCurrent();
}

int DocumentListWindow::countMarked() const
{
    Table* grid = headers();
    if (!grid)
        return 0;
    Table counter(grid->databaseName(), grid->tableName());
    counter.setFilter(spec_.markField + QStringLiteral("='true'"));
    counter.setFiltered(true);
    counter.open();
    return counter.recordCount();
}

QList<QVariant> DocumentListWindow::markedKeys() const
{
    QList<QVariant> keys;
    Table* grid = headers();
    if (!grid)
        return keys;
    Table scan(grid->databaseName(), grid->tableName());
    scan.setIndexName(grid->indexName());
    scan.setFilter(spec_.markField + QStringLiteral("='true'"));
    scan.setFiltered(true);
    scan.open();
    for (scan.first(); !scan.eof(); scan.next())
        keys << scan.fieldByName(spec_.keyField)->value();
    return keys;
}

int DocumentListWindow::beginBulk()
{
    setMarkingMode(true);
    const int count = countMarked();
    if (count == 0)
        ShowNoticeBox(QStringLiteral("Es sind keine Sätze markiert!"));
    return count;
}

bool DocumentListWindow::printerReachable(int variant)
{
    const QString missing = FormPrinterMissing(PrintFormPath(variant));
    if (missing.isEmpty())
        return true;
    ShowErrorBox(missing);
    return false;
}

bool DocumentListWindow::gotoKey(const QVariant& key)
{
    Table* t = headers();
    return t && t->locate(spec_.keyField, key);
}

QString DocumentListWindow::doneText(int count, const QString& what)
{
    return QStringLiteral("Es wurden %1 Datensätze %2.").arg(count).arg(what);
}

void DocumentListWindow::tellBookedElsewhere(const QString& documents, const QStringList& numbers)
{
    if (numbers.isEmpty())
        return;
    ShowNoticeBox(
        QStringLiteral("Diese %1 wurden inzwischen an einem anderen Arbeitsplatz gebucht und hier nicht "
                       "noch einmal gebucht:\r%2")
            .arg(documents, numbers.join(QStringLiteral(", "))));
}

void DocumentListWindow::showCounter(const QString& text)
{
    LabelCounter->setText(text);
    LabelCounter->show();
}

void DocumentListWindow::hideCounter()
{
    LabelCounter->hide();
}

void DocumentListWindow::showPopupMenu(const QPoint& pos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenu1"));
    fillPopupMenu(menu, markingMode_);
    if (!menu.isEmpty())
        menu.exec(HeaderGrid->viewport()->mapToGlobal(pos));
}
