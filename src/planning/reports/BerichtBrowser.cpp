/*
 * Drives a modal browser over three linked cursors: the data module's objects, the report heads of
 * the current object and the lines of the current head. Moving in one grid therefore changes what
 * the next one shows, and the navigator acts on the grid entered last. A derived window adds its
 * buttons first, then builds the grids, the mark area and the focus connections, because each step
 * uses widgets made by the one before. ExecBerichtBrowser opens the cursors, runs the window and
 * closes them again.
 */
#include "planning/reports/BerichtBrowser.h"

#include "core/base/CommonWindow.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/startup/Hooks.h"
#include "planning/reports/BerichtMarkPanel.h"
#include "planning/reports/BerichtObjekt.h"
#include "planning/reports/BerichtPrint.h"
#include "planning/reports/BerichtTables.h"
#include "platform/db/table/Table.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/ColumnsByContent.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/WindowFrame.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/SelForm.h"
#include "shell/dialogs/GridSearch.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedLayout>

#include <algorithm>

namespace
{

const BerichtColumn kBrowserObjectColumns[]
    = {{"O_Nr", "Objekt", 60}, {"O_Match", "Objektbezeichnung", 180}, {"O_KundenMatch", "Kunde", 140}};
const BerichtColumn kBrowserHeadColumns[]
    = {{"B_DruckDatum", "Drucktermin", 90}, {"B_TourFirst", "Zeitraum von", 90},
        {"B_TourLast", "Zeitraum bis", 90}, {"B_Positionen", "Sätze", 50}, {"B_Gedruckt", "Drucke", 50}};

// Index 4 lies between Last and Refresh, so Delete appears there and Refresh stays at the end.
QVector<DbNavigator::Button> BrowserNavigatorButtons(bool withDelete)
{
    QVector<DbNavigator::Button> buttons{
        DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last, DbNavigator::Refresh};
    if (withDelete)
        buttons.insert(4, DbNavigator::Delete);
    return buttons;
}

} // namespace

// The kind is kept by reference and read again long after construction, so it must outlive the
// window. The cursors are just set up here; openTables() opens them.
BerichtBrowser::BerichtBrowser(const BerichtBrowserKind& kind, QWidget* parent)
    : QDialog(parent)
    , kind_(kind)
    , heads_(std::make_unique<Table>(kind.databaseName, kBerKopf))
    , lines_(std::make_unique<Table>(kind.databaseName, kBerSatz))
{
    setObjectName(QString::fromLatin1(kind.objectName));
    setWindowTitle(QString::fromUtf8(kind.title));
    // The working and the archived reports both report as "Berichte".
    if (AppHooks().shell.SetSplashStatus.isSet())
        AppHooks().shell.SetSplashStatus(QStringLiteral("Berichte"));
    TDataModule1& dm = RequireDataModule();
    heads_->setObjectName(QString::fromLatin1(kind.headTableName));
    heads_->setIndexName(QStringLiteral("B_IObjekt"));
    heads_->setMasterSource(dm.TabObjekt);
    heads_->setMasterFields(QStringLiteral("O_Nr"));
    heads_->setReadOnly(kind.headsReadOnly);
    lines_->setObjectName(QString::fromLatin1(kind.lineTableName));
    lines_->setIndexName(QStringLiteral("B_IObjekt"));
    // Lines hang on their head by object number and print date, not by the head's B_ID. This is
    // the same pair by which BerichtBooking looks up a head.
    lines_->setMasterSource(heads_.get());
    lines_->setMasterFields(QStringLiteral("B_ObjektNr;B_DruckDatum"));
    lines_->setReadOnly(kind.linesReadOnly);
    objectSource_ = new DataSource(dm.TabObjekt, this);
    headSource_ = new DataSource(heads_.get(), this);
    lineSource_ = new DataSource(lines_.get(), this);
}

BerichtBrowser::~BerichtBrowser() = default;

// Each pointer in the list is filled through its address, so the window's members are usable once
// this returns. Qt makes push buttons in a dialog auto-default; with that off, Enter in the search
// box does not press one of them.
void BerichtBrowser::addButtons(std::initializer_list<Button> buttons)
{
    for (const Button& b : buttons) {
        *b.button = new QPushButton(QString::fromUtf8(b.text), this);
        (*b.button)->setObjectName(QString::fromLatin1(b.name));
        (*b.button)->setAutoDefault(false);
    }
}

DbGrid* BerichtBrowser::addGrid(const char* name, DataSource* source, std::span<const BerichtColumn> columns)
{
    auto* grid = new DbGrid(this);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setDataSource(source);
    // The grid refuses edits whatever the kind says; the kind's read-only flags apply to the
    // cursors, on which the navigator works.
    grid->setReadOnly(true);
    SetBerichtColumns(grid, columns);
    return grid;
}

void BerichtBrowser::buildGrids()
{
    btnSelect->setCheckable(true);
    // A checkable button has already flipped itself when clicked arrives, so the new mode is taken
    // from markMode_ and setMarkMode() then sets the check state to match. setChecked() does not
    // emit clicked, so this cannot loop.
    connect(btnSelect, &QPushButton::clicked, this, [this] { setMarkMode(!markMode_); });
    connect(btnInfo, &QPushButton::clicked, this,
        [page = QString::fromLatin1(kind_.helpPage)] { ShowHelpPage(page); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

    searchLabel_ = new QLabel(QStringLiteral("&Suchen"), this);
    EditSearch = NewNamed<QLineEdit>("EditSearch", this);
    searchLabel_->setBuddy(EditSearch);
    Navigator = NewNamed<DbNavigator>("Navigator", this);
    Navigator->setVisibleButtons(BrowserNavigatorButtons(false));
    Navigator->setDataSource(objectSource_);

    GridObjekt = addGrid("GridObjekt", objectSource_, kBrowserObjectColumns);
    // Its three columns in view: the reports beside it take what is left.
    GridObjekt->setKeepAllColumnsInView(true);
    search_ = new GridSearch(EditSearch, GridSearch::ListKeys, this);
    search_->setGrid(GridObjekt);
    // The navigator rests while the search box has the focus.
    EditSearch->installEventFilter(this);

    GridBerkopf = addGrid("GridBerkopf", headSource_, kBrowserHeadColumns);
    GridBerkopf->setToolTip(QStringLiteral("Vorschau : Doppelclick"));
    Vorschau = NewNamed<QAction>("Vorschau", QStringLiteral("Vorschau"), GridBerkopf);
    GridBerkopf->addAction(Vorschau);
    GridBerkopf->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(Vorschau, &QAction::triggered, this, &BerichtBrowser::PreviewCurrent);
    connect(GridBerkopf, &DbGrid::dblClick, this, &BerichtBrowser::PreviewCurrent);

    GridBerSatz = addGrid("GridBerSatz", lineSource_, kind_.lineColumns);
    GridBerSatz->setToolTip(QStringLiteral("Keine Änderungen möglich"));
}

QWidget* BerichtBrowser::buildMarkArea(QWidget* content)
{
    PanelMark = new BerichtMarkPanel(kind_.databaseName, this);
    connect(PanelMark, &BerichtMarkPanel::leaveRequested, this, [this] { setMarkMode(false); });
    auto* area = new QWidget(this);
    auto* stack = new QStackedLayout(area);
    // StackAll keeps the content visible beneath the panel instead of switching pages. The panel
    // is therefore shown, raised and hidden by hand in setMarkMode().
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(content);
    stack->addWidget(PanelMark);
    PanelMark->hide();
    return area;
}

// Needs the three grids and the navigator from buildGrids(). Leaving a grid resets just its
// colour: the navigator stays bound to it until another grid is entered.
void BerichtBrowser::connectGridFocus()
{
    for (DbGrid* g : {GridObjekt, GridBerkopf, GridBerSatz}) {
        connect(g, &DbGrid::entered, this, [this, g] {
            Navigator->setDataSource(g->dataSource());
            // In the archive, Delete is offered while the heads are the navigator's target and
            // disappears when objects or lines are entered, so it cannot hit those rows.
            if (kind_.archive)
                Navigator->setVisibleButtons(BrowserNavigatorButtons(g == GridBerkopf));
            g->setColor(QApplication::palette().toolTipBase().color());
        });
        connect(g, &DbGrid::exited, this, [g] { g->setColor(QColor()); });
    }
}

void BerichtBrowser::restWhileMarking(std::initializer_list<QWidget*> widgets)
{
    restWhileMarking_ = widgets;
}

void BerichtBrowser::openTables()
{
    // Master before detail, since the lines take their range from the current head; closeTables()
    // goes the other way round.
    heads_->open();
    lines_->open();
}

void BerichtBrowser::closeTables()
{
    PanelMark->closeTable();
    lines_->close();
    heads_->close();
}

void BerichtBrowser::refreshAll()
{
    RunDbAction([this] {
        heads_->refresh();
        lines_->refresh();
        PanelMark->refresh();
    });
}

void BerichtBrowser::focusObjects()
{
    // A sort that is already set is kept, so calling this again does not undo the user's choice.
    if (search_->sortedField().isEmpty())
        search_->sortByColumn(1);
    GridObjekt->setFocus();
}

// Worked example, leaving out margins: objects 380 and reports 600 wide, reports lacking 200, the
// screen with room for 100 more. The window grows by 100, so 1080 are shared. The reports want
// 800, which leaves 280 for the objects; if their columns need 380, they are narrowed by 100.
void BerichtBrowser::fitReportColumns(QSplitter& split)
{
    // Pending layout changes must be applied first, or the widths read below would be out of date.
    layout()->activate();
    const int lack = std::max(GridBerkopf->allColumnsWidth() - GridBerkopf->width(),
        GridBerSatz->allColumnsWidth() - GridBerSatz->width());
    if (lack <= 0)
        return;
    // Taken before the window grows: read afterwards, the width would already hold part of the
    // growth and the lack would be counted twice.
    const int reports = split.widget(1)->width() + lack;
    const QMargins frame = WindowFrame::assumedMargins();
    const int room = screen()->availableGeometry().width() - frame.left() - frame.right();
    // A window already wider than the room gives a negative difference, which becomes 0, so it is
    // not shrunk here. The early return above keeps the upper bound positive, as std::clamp needs.
    if (const int grow = std::clamp(room - width(), 0, lack); grow > 0) {
        resize(width() + grow, height());
        WindowFrame::fitOnScreen(*this);
        layout()->activate();
    }
    const QList<int> sizes = split.sizes();
    const int all = sizes.value(0) + sizes.value(1);
    // What the objects must give beyond the room they have over their columns.
    const int narrow = GridObjekt->allColumnsWidth() - (all - reports);
    if (narrow > 0) {
        const int width = GridObjekt->allColumnsWidth() - narrow;
        ShareColumnsByContent(*GridObjekt, width);
        GridObjekt->setKeepAllColumnsInView(true);
    }
    // The objects' minimum width wins over the reports' wish; the reports then get whatever
    // remains.
    const int objects = std::max(GridObjekt->minimumWidth(), all - reports);
    split.setSizes({objects, all - objects});
}

void BerichtBrowser::closeEvent(QCloseEvent* event)
{
    // Ends marking first, so the resting widgets are enabled again and the window is back in its
    // normal state; does nothing when marking is off.
    setMarkMode(false);
    QDialog::closeEvent(event);
}

bool BerichtBrowser::eventFilter(QObject* watched, QEvent* event)
{
    // The event is watched but not swallowed, so the search box still handles its own focus
    // change.
    if (watched == EditSearch && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        Navigator->setEnabled(event->type() == QEvent::FocusOut);
    return QDialog::eventFilter(watched, event);
}

// Reached from the select button, the panel's leave request and closeEvent(). The early return
// makes repeated calls harmless, such as closing after the panel has already been left.
void BerichtBrowser::setMarkMode(bool on)
{
    if (markMode_ == on)
        return;
    markMode_ = on;
    btnSelect->setChecked(on);
    for (QWidget* w : restWhileMarking_)
        w->setEnabled(!on);
    if (on) {
        RunDbAction([this] {
            PanelMark->openTable();
            PanelMark->refresh();
            // The tests run left to right: B_ID is read just for an archive with a current head,
            // and the panel falls back to its first row when that head is not found there.
            if (!kind_.archive || heads_->isEmpty() || !PanelMark->gotoHead(RowValue::Int(*heads_, "B_ID")))
                PanelMark->TabMark()->first();
        });
        PanelMark->show();
        PanelMark->raise();
        PanelMark->DBGridMark->setFocus();
    } else {
        PanelMark->hide();
        GridObjekt->setFocus();
    }
}

void BerichtBrowser::PreviewCurrent()
{
    RunDbAction([this] {
        if (!heads_->isActive() || heads_->isEmpty() || lines_->isEmpty()) {
            ShowErrorBox(QStringLiteral("Es wurden keine passenden Datensätze gefunden!"));
            return;
        }
        // Object number and print date are copied before the selection dialog opens, so the
        // preview keeps to the head that was current at the call.
        const int objektNr = RowValue::Int(*heads_, "B_ObjektNr");
        const QDate printDate = RowValue::Date(*heads_, "B_DruckDatum");
        // The form type follows the object's mode as read now; it is not taken from the head, for
        // archived reports either.
        const int type = BerichtFormType(ReadBerichtObjekt(objektNr).modus);
        int variant = SelectPrintForm(type, 0, x() + 100, y() + 140);
        if (variant == 0)
            return;
        // A picked variant whose form does not exist gives way to the type's default. If that is
        // not positive, an empty path is passed on.
        if (!PrintFormExists(variant))
            variant = DefaultPrintForm(type);
        PrintBerichtReport(kind_.databaseName, objektNr, printDate, 1, true,
            variant > 0 ? PrintFormPath(variant) : QString());
    });
}

// The object table belongs to the data module, so its filter state is remembered and put back.
// Closing and restoring are separate actions after the window and also run when opening failed,
// which covers a head table opened before the lines failed. The cursors close before the filter
// returns, so they no longer follow the objects when it changes.
void ExecBerichtBrowser(BerichtBrowser& form)
{
    Table* objects = RequireDataModule().TabObjekt;
    const bool wasFiltered = objects->isFiltered();
    if (RunDbAction([&] {
            objects->setFiltered(false);
            form.openTables();
        }))
        form.exec();
    RunDbAction([&] { form.closeTables(); });
    RunDbAction([&] { objects->setFiltered(wasFiltered); });
}
