/*
 * Lets the user maintain export definitions, a master table with dependent lines, and run the
 * current one. Moving to another definition reaches definitionChanged, which ticks the matching
 * database button, refills the table list through that button's signal, lists the fields and
 * highlights the table. In the other direction, a double-clicked field becomes a new line, and a
 * new definition takes its start values from the ticked database and fieldTable_, the table last
 * passed to showFields. The constructor only wires controls and closed tables; openTables must
 * follow before the window is used, and closeTables after it. Database errors raised in user
 * actions end in a message box.
 */
#include "exchange/general/Export.h"

#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/NoFollowFile.h"
#include "core/data/RowValues.h"
#include "core/documents/DsTools.h"
#include "core/startup/Rights.h"
#include "exchange/DataFilePolicy.h"
#include "exchange/ExchangeRights.h"
#include "exchange/ExchangeText.h"
#include "exchange/general/GeneralExportRules.h"
#include "exchange/general/GeneralExportRun.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/ColumnsByContent.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/window/FormPlacement.h"
#include "shell/main/Tulomain.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMargins>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

const QString kExpKopf = QStringLiteral("ExpKopf.DB");
const QString kExpSatz = QStringLiteral("ExpSatz.DB");

// The lists start without rows and cannot be edited in place. Whoever fills one must put an item
// into column 0 of every row and store the raw name under Qt::UserRole, because selection and the
// click handlers read that role and not the shown text.
QTableWidget* MakeList(QWidget* parent, const QString& name, const QStringList& titles)
{
    auto* list = new QTableWidget(0, int(titles.size()), parent);
    list->setObjectName(name);
    list->setHorizontalHeaderLabels(titles);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    return list;
}

// What a list needs beside the texts of its columns: its frame and a vertical scroll bar.
int FrameAndScrollBar(const QTableWidget& list)
{
    return 2 * list.frameWidth() + list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
}

// The width of a cell showing this text.
int CellWidth(const QTableWidget& list, const QString& text)
{
    // Qt's item delegates keep this margin on both sides of a text; measuring the text alone would
    // end it in an ellipsis. With a style margin of 2 it becomes 3, so a text 50 pixels wide asks
    // for 50 + 6 + 2 = 58.
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    return list.fontMetrics().horizontalAdvance(text) + 2 * margin + 2;
}

// Finds the row by the raw name in Qt::UserRole, ignoring case, and stops at the first match.
// Without a match the selection stays as it was. Setting the current cell does not emit
// cellClicked, so selecting a table here does not call showFields again.
void SelectListRow(QTableWidget* list, const QString& text)
{
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->item(r, 0)->data(Qt::UserRole).toString().compare(text, Qt::CaseInsensitive) == 0) {
            list->setCurrentCell(r, 0);
            list->scrollToItem(list->item(r, 0));
            return;
        }
}

} // namespace

// The order matters towards the end: table links and callbacks come first, then the signal
// connections, and only then the first tick of a radio button, whose signal fills the lists.
TF_Export::TF_Export(QWidget* parent)
    : QDialog(parent)
    , TabExpKopf(new Table(QStringLiteral("TuloDB"), kExpKopf, this))
    , TabExpSatz(new Table(QStringLiteral("TuloDB"), kExpSatz, this))
    , dsKopf_(new DataSource(TabExpKopf, this))
    , dsSatz_(new DataSource(TabExpSatz, this))
{
    setObjectName(QStringLiteral("F_Export"));
    setWindowTitle(QStringLiteral("Datenbanken exportieren"));
    resize(1180, 640);
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addStretch();
    BtnAusfuehren = NewNamed<QPushButton>("BtnAusfuehren", QStringLiteral("Ausführen"), this);
    BtnInfo = NewNamed<QPushButton>("BtnInfo", QStringLiteral("&?Info?"), this);
    top->addWidget(BtnAusfuehren);
    top->addWidget(BtnInfo);
    root->addLayout(top);

    SplitMain = NewNamed<QSplitter>("SplitMain", Qt::Vertical, this);
    root->addWidget(SplitMain, 1);
    auto* upper = new QWidget(SplitMain);
    auto* columns = new QHBoxLayout(upper);
    columns->setContentsMargins(0, 0, 0, 0);

    auto* left = new QVBoxLayout;
    auto* group = NewNamed<QGroupBox>("RgDatenbank", QStringLiteral("Datenbank-Auswahl"), upper);
    auto* groupLayout = new QVBoxLayout(group);
    RbBeweg = NewNamed<QRadioButton>("RbBeweg", QStringLiteral("Bewegungsdaten"), group);
    RbAblage = NewNamed<QRadioButton>("RbAblage", QStringLiteral("Ablagedaten"), group);
    groupLayout->addWidget(RbBeweg);
    groupLayout->addWidget(RbAblage);
    left->addWidget(group);
    TableList = MakeList(upper, QStringLiteral("TableList"), {QStringLiteral("Tabellen-Name")});
    left->addWidget(TableList, 1);
    columns->addLayout(left);

    FieldList = MakeList(upper, QStringLiteral("FieldList"),
        {QStringLiteral("Name"), QStringLiteral("Länge"), QStringLiteral("Typ")});
    // The field list is as wide as its three columns (fitLists); the definitions beside it take
    // the rest. A stretched last column would scroll sideways once the vertical scroll bar shows.
    FieldList->horizontalHeader()->setStretchLastSection(false);
    columns->addWidget(FieldList);

    SplitRight = NewNamed<QSplitter>("SplitRight", Qt::Vertical, upper);
    auto* kopfPanel = new QWidget(SplitRight);
    auto* kopfLayout = new QVBoxLayout(kopfPanel);
    kopfLayout->setContentsMargins(0, 0, 0, 0);
    NavKopf = NewNamed<DbNavigator>("NavKopf", kopfPanel);
    NavKopf->setDataSource(dsKopf_);
    GridKopf = NewNamed<DbGrid>("GridKopf", kopfPanel);
    GridKopf->setDataSource(dsKopf_);
    // A text cut there takes what the list has left, also a scroll bar's room its rows do not need.
    GiveFreeRoomToCutTextsAlways(*GridKopf);
    GridKopf->setColumns({{QStringLiteral("EK_Bezeich"), QStringLiteral("Bezeichnung"), 180},
        {QStringLiteral("EK_Tablename"), QStringLiteral("Tabelle"), 90, {}, true, {}, true},
        {QStringLiteral("EK_Separ"), QStringLiteral("Sep"), 30},
        {QStringLiteral("EK_Delim"), QStringLiteral("Del"), 30},
        {QStringLiteral("EK_ExpName"), QStringLiteral("Ausgabename"), 200},
        {QStringLiteral("EK_Headline"), QStringLiteral("Kopfzeile"), 60},
        {QStringLiteral("EK_SourceFilter"), QStringLiteral("Filter-Anweisung"), 160}});
    kopfLayout->addWidget(NavKopf);
    kopfLayout->addWidget(GridKopf, 1);
    auto* satzPanel = new QWidget(SplitRight);
    auto* satzLayout = new QVBoxLayout(satzPanel);
    satzLayout->setContentsMargins(0, 0, 0, 0);
    auto* satzBar = new QHBoxLayout;
    NavSatz = NewNamed<DbNavigator>("NavSatz", satzPanel);
    NavSatz->setDataSource(dsSatz_);
    BtnUp = NewNamed<QPushButton>("BtnUp", QStringLiteral("Nach oben"), satzPanel);
    BtnDown = NewNamed<QPushButton>("BtnDown", QStringLiteral("Nach unten"), satzPanel);
    satzBar->addWidget(NavSatz);
    satzBar->addStretch();
    satzBar->addWidget(BtnUp);
    satzBar->addWidget(BtnDown);
    satzLayout->addLayout(satzBar);
    GridSatz = NewNamed<DbGrid>("GridSatz", satzPanel);
    GridSatz->setDataSource(dsSatz_);
    GridSatz->setColumns({{QStringLiteral("ES_Sort"), QStringLiteral("Nr"), 40},
        {QStringLiteral("ES_FieldName"), QStringLiteral("Feld"), 140, {}, true, {}, true},
        {QStringLiteral("ES_Command"), QStringLiteral("Befehl"), 160},
        {QStringLiteral("ES_Format"), QStringLiteral("Formatierung"), 140}});
    satzLayout->addWidget(GridSatz, 1);
    columns->addWidget(SplitRight, 1);

    MemoOutput = NewNamed<QPlainTextEdit>("MemoOutput", SplitMain);
    MemoOutput->setReadOnly(true);
    MemoOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
    SplitMain->setStretchFactor(0, 3);
    SplitMain->setStretchFactor(1, 1);

    TabExpKopf->setIndexName(QString());
    // The link to EK_ID ties the lines to the current definition. AddGeneralExportLine, when it
    // looks for the highest number, and DeleteGeneralDefinition, when it empties the table, both
    // count on seeing that definition's lines alone.
    TabExpSatz->setIndexName(QStringLiteral("I_Ref"));
    TabExpSatz->setMasterSource(TabExpKopf);
    TabExpSatz->setMasterFields(QStringLiteral("EK_ID"));
    // The list is reloaded first, then the new record gets the ticked database and the table last
    // passed to showFields. That name is empty until a table has been shown.
    TabExpKopf->onNewRecord = [this](Table& t) {
        fillTableList();
        InitGeneralDefinition(t, listedDatabase(), listedTable());
    };
    TabExpKopf->afterScroll = [this](Table&) { definitionChanged(); };
    // The question is asked in beforeAction below; leaving the navigator's own confirmation on
    // would ask twice.
    NavKopf->setConfirmDelete(false);
    NavKopf->beforeAction = [this](DbNavigator::Button button) {
        if (button != DbNavigator::Delete)
            return;
        if (AskYesNo(QStringLiteral("Datensatz löschen?")))
            DeleteGeneralDefinition(*TabExpKopf, *TabExpSatz);
        // Thrown after a yes as well as after a no. The definition and its lines are already gone
        // after a yes, so letting the navigator carry on would delete the record that has become
        // current since.
        throw EAbort();
    };

    // One connection is enough: the two buttons share a group box and exclude each other, so
    // RbBeweg toggles whichever of them is chosen.
    connect(RbBeweg, &QRadioButton::toggled, this, [this](bool) { fillTableList(); });
    connect(TableList, &QTableWidget::cellClicked, this,
        [this](int row, int) { showFields(TableList->item(row, 0)->data(Qt::UserRole).toString()); });
    connect(TableList, &QTableWidget::cellDoubleClicked, this,
        [this](int row, int) { showFields(TableList->item(row, 0)->data(Qt::UserRole).toString()); });
    connect(
        FieldList, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { fieldDoubleClicked(row); });
    connect(GridSatz, &DbGrid::dblClick, this, [this] { lineClicked(); });
    connect(dsSatz_, &DataSource::currentRowChanged, this, [this](int) { lineClicked(); });
    connect(GridKopf, &DbGrid::dblClick, this, [this] { kopfDoubleClicked(); });
    // Qt does not support exceptions passing through its event loop, so database errors have to be
    // caught inside the slot.
    connect(BtnUp, &QPushButton::clicked, this, [this] {
        try {
            MoveGeneralExportLine(*TabExpSatz, true);
        } catch (const EDatabaseError& e) {
            ShowErrorBox(e.message());
        }
    });
    connect(BtnDown, &QPushButton::clicked, this, [this] {
        try {
            MoveGeneralExportLine(*TabExpSatz, false);
        } catch (const EDatabaseError& e) {
            ShowErrorBox(e.message());
        }
    });
    connect(BtnAusfuehren, &QPushButton::clicked, this, [this] { ausfuehrenClick(); });
    connect(BtnInfo, &QPushButton::clicked, this, [] { ShowHelpPage(QStringLiteral("freier_export.html")); });

    // Only registers what is to be remembered. The stored values are applied by restore() in
    // openTables and written back by save() in the destructor.
    placement_ = std::make_unique<FormPlacement>(QStringLiteral("VRPlan03.ini"), QStringLiteral("ExpFree"));
    placement_->storeProperty(GridKopf, QStringLiteral("Columns"));
    placement_->storeProperty(GridSatz, QStringLiteral("Columns"));
    placement_->storeProperty(SplitMain, QStringLiteral("Sizes"));
    placement_->storeProperty(SplitRight, QStringLiteral("Sizes"));
    PlaceBelowMainForm(this, 0, 0);
    // Has to follow the connections above: the toggled signal of this first tick fills the table
    // list and fits both list widths.
    RbBeweg->setChecked(true);
    // The lines' columns in view; the definitions' are fitted once the window is shown.
    FitWindowToColumnsWhenShown(*this, *GridSatz);
}

// The controls are children of the dialog and still exist here, so their sizes can be saved. The
// tables are children too and are destroyed only after this body, when the callbacks' captured
// this no longer points to a whole TF_Export; clearing them prevents a late call.
TF_Export::~TF_Export()
{
    placement_->save();
    TabExpKopf->onNewRecord = nullptr;
    TabExpKopf->afterScroll = nullptr;
}

void TF_Export::showEvent(QShowEvent* event)
{
    // A window can receive several show events, for example after being minimized. The flag limits
    // the fitting to the first one, so widths the user changes later are kept.
    if (!definitionsFitted_) {
        definitionsFitted_ = true;
        fitDefinitionColumns();
    }
    QDialog::showEvent(event);
}

// The definitions' texts (names, output files, filters) take the room of their content, also
// where their stored widths were narrowed on an emptier list, and the window grows for them as
// far as the screen has room. Where they are still wider, the longest are cut towards their
// titles, so that every column stays in view.
void TF_Export::fitDefinitionColumns()
{
    if (GridKopf->columnCount() == 0)
        return;
    // Without this the grid could still have its size from before the first layout, and the
    // difference of widths below would be wrong.
    layout()->activate();
    const QMargins inside = layout()->contentsMargins();
    // width() - GridKopf->width() is everything beside the grid: lists, spacing and the window's
    // margins. The margins are added back because that difference already contains them. If
    // GridRoomOnScreen gave 1900, with margins of 9 on each side, a window of 1180 and a grid of
    // 700, the room would be 1900 + 18 - 480 = 1438.
    const int room = GridRoomOnScreen(*this) + inside.left() + inside.right() - (width() - GridKopf->width());
    ShareColumnsByContent(*GridKopf, room);
    WidenForColumns(*this, *GridKopf);
    GiveFreeRoomNow(*GridKopf);
}

// Stored widths and splitter sizes are restored before data arrives. The definitions open before
// the lines that depend on them, and the display texts are set once the table's fields can be
// looked up. The closing call brings the lists in line with the first definition. An
// EDatabaseError is left to the caller.
void TF_Export::openTables()
{
    placement_->restore();
    TabExpKopf->open();
    TabExpKopf->fieldByName(QStringLiteral("EK_Headline"))->setDisplayValues(QStringLiteral("ja;nein"));
    TabExpSatz->open();
    definitionChanged();
}

// Closes in reverse order, so the dependent lines go before their master.
void TF_Export::closeTables()
{
    TabExpSatz->close();
    TabExpKopf->close();
}

QString TF_Export::listedDatabase() const
{
    // Only RbAblage is asked, so the working database is also the answer while neither button is
    // ticked.
    return RbAblage->isChecked() ? QStringLiteral("AblageDB") : QStringLiteral("TuloDB");
}

QString TF_Export::listedTable() const
{
    return fieldTable_;
}

void TF_Export::fillTableList()
{
    // Emptying the list first means that a database that is missing or fails leaves an empty list,
    // not the names of the one shown before.
    TableList->setRowCount(0);
    try {
        const auto db = Session::instance().database(listedDatabase());
        const QStringList names = db ? db->tableNames() : QStringList();
        TableList->setRowCount(int(names.size()));
        for (int r = 0; r < names.size(); ++r) {
            // The shown text may differ from the real name in the case of its extension, so the
            // name as the database gave it goes into Qt::UserRole for showFields and
            // SelectListRow.
            auto* item = new QTableWidgetItem(GeneralTableListName(names.at(r)));
            item->setData(Qt::UserRole, names.at(r));
            TableList->setItem(r, 0, item);
        }
        if (db)
            fitLists(*db, names);
    } catch (const EDatabaseError& e) {
        ShowErrorBox(e.message());
    }
}

// Measures every field of every table before it sets anything, so an exception from tableDef
// leaves the widths as they were and is reported by fillTableList.
void TF_Export::fitLists(const Database& db, const QStringList& tables)
{
    // The field list is as wide as the longest name, length and type of any table's fields, so
    // that it keeps its width whichever table is chosen; the table list takes its names' room.
    QHeaderView* header = FieldList->horizontalHeader();
    // Starting from the header's own hints keeps the titles readable where all contents are
    // narrower.
    int widths[] = {header->sectionSizeHint(0), header->sectionSizeHint(1), header->sectionSizeHint(2)};
    for (const QString& table : tables)
        for (const TFieldDef& f : db.tableDef(table).fields) {
            widths[0] = std::max(widths[0], CellWidth(*FieldList, f.name));
            widths[1] = std::max(widths[1], CellWidth(*FieldList, QString::number(f.size)));
            widths[2] = std::max(widths[2], CellWidth(*FieldList, GeneralFieldTypeText(f.type)));
        }
    for (int c = 0; c < 3; ++c)
        FieldList->setColumnWidth(c, widths[c]);
    // The minimum only grows, so switching to a database with shorter names does not make the
    // layout jump. Columns of 120, 50 and 70 with 18 for frame and scroll bar need 258; an earlier
    // minimum of 300 would stay.
    FieldList->setMinimumWidth(std::max(
        FieldList->minimumWidth(), widths[0] + widths[1] + widths[2] + FrameAndScrollBar(*FieldList)));
    int names = TableList->horizontalHeader()->sectionSizeHint(0);
    for (int r = 0; r < TableList->rowCount(); ++r)
        names = std::max(names, CellWidth(*TableList, TableList->item(r, 0)->text()));
    // The group box stands above the table list in the same layout column, so the list is made at
    // least as wide as the box wants to be.
    const auto* group = findChild<QGroupBox*>(QStringLiteral("RgDatenbank"));
    const int tableList
        = std::max(names + FrameAndScrollBar(*TableList), group ? group->sizeHint().width() : 0);
    TableList->setMinimumWidth(std::max(TableList->minimumWidth(), tableList));
    // Equal minimum and maximum fix the width, which leaves extra window width to the definitions.
    TableList->setMaximumWidth(TableList->minimumWidth());
}

void TF_Export::showFields(const QString& tableName)
{
    // Set before any check, so listedTable() names the requested table even if it does not exist
    // and the field list stays empty.
    fieldTable_ = tableName;
    FieldList->setRowCount(0);
    try {
        const auto db = Session::instance().database(listedDatabase());
        if (!db || !db->tableExists(tableName))
            return;
        const TTableDef def = db->tableDef(tableName);
        FieldList->setRowCount(int(def.fields.size()));
        for (int r = 0; r < def.fields.size(); ++r) {
            const TFieldDef& f = def.fields.at(r);
            auto* name = new QTableWidgetItem(f.name);
            name->setData(Qt::UserRole, f.name);
            // The type travels as a number beside the name, because the text in the third column
            // is shared by several types. fieldDoubleClicked casts it back to TFieldType.
            name->setData(Qt::UserRole + 1, int(f.type));
            FieldList->setItem(r, 0, name);
            FieldList->setItem(r, 1, new QTableWidgetItem(QString::number(f.size)));
            FieldList->setItem(r, 2, new QTableWidgetItem(GeneralFieldTypeText(f.type)));
        }
    } catch (const EDatabaseError& e) {
        ShowErrorBox(e.message());
    }
}

void TF_Export::fieldDoubleClicked(int row)
{
    if (row < 0 || !FieldList->item(row, 0) || TabExpKopf->isEmpty())
        return;
    try {
        // A pending change to the definition has to be settled first, since the new line takes
        // over its EK_ID. The result of the call below is not needed: a refusal has already been
        // shown to the user.
        TabExpKopf->checkBrowseMode();
        AddGeneralExportLine(*TabExpKopf, *TabExpSatz, listedDatabase(), listedTable(),
            FieldList->item(row, 0)->data(Qt::UserRole).toString(),
            TFieldType(FieldList->item(row, 0)->data(Qt::UserRole + 1).toInt()));
    } catch (const EDatabaseError& e) {
        ShowErrorBox(e.message());
    }
}

void TF_Export::definitionChanged()
{
    // During an insert the lists are the source of the new record's values, so they must not be
    // set from a record that is still being filled.
    if (!TabExpKopf->isActive() || TabExpKopf->state() == dsInsert)
        return;
    const QString table = RowValue::Str(*TabExpKopf, u"EK_Tablename");
    if (table.isEmpty())
        return;
    // Any name other than TuloDB, whatever its case, counts as the archive; InitGeneralDefinition
    // draws the same line for its title.
    const bool working = RowValue::Str(*TabExpKopf, u"EK_Databasename")
                             .compare(QStringLiteral("TuloDB"), Qt::CaseInsensitive)
        == 0;
    // Ticking a button reloads the whole table list through the toggled signal, so it is done only
    // when the database really changes.
    if (working != RbBeweg->isChecked())
        (working ? RbBeweg : RbAblage)->setChecked(true);
    // Has to come after the switch: showFields takes the database from the radio buttons, and the
    // row to select exists only in the refilled list.
    showFields(table);
    SelectListRow(TableList, table);
}

void TF_Export::lineClicked()
{
    if (!TabExpSatz->isActive() || TabExpSatz->isEmpty())
        return;
    // Highlights the field the line exports. A field name that is not listed leaves the selection
    // alone.
    SelectListRow(FieldList, RowValue::Str(*TabExpSatz, u"ES_FieldName"));
}

// Acts on two columns only: the output name opens a file dialog, the headline flag is flipped.
// Each change is posted at once.
void TF_Export::kopfDoubleClicked()
{
    if (TabExpKopf->isEmpty())
        return;
    const QString column = GridKopf->selectedField() ? GridKopf->selectedField()->fieldName() : QString();
    try {
        if (column == QLatin1String("EK_ExpName")) {
            const QString chosen
                = QFileDialog::getSaveFileName(this, QString(), RowValue::Str(*TabExpKopf, u"EK_ExpName"),
                    QStringLiteral("Textdateien(.asc;.txt;.csv) (*.asc *.txt *.csv)"));
            if (chosen.isEmpty())
                return;
            QString path = chosen;
            // A name typed without an extension gets one: "liste" becomes "liste.txt", while
            // "liste.csv" stays.
            if (QFileInfo(path).suffix().isEmpty())
                path += QStringLiteral(".txt");
            TabExpKopf->edit();
            RowValue::SetStr(*TabExpKopf, u"EK_ExpName", path);
            TabExpKopf->post();
            // Reached only when the post has succeeded, so a path that was not stored is not
            // remembered either.
            RememberChosenExportFile(
                TabExpKopf->database()->folder(), RowValue::Int(*TabExpKopf, u"EK_ID"), path);
        } else if (column == QLatin1String("EK_Headline")) {
            TabExpKopf->edit();
            RowValue::Set(*TabExpKopf, u"EK_Headline", !RowValue::Bool(*TabExpKopf, u"EK_Headline"));
            TabExpKopf->post();
        }
    } catch (const EDatabaseError& e) {
        // If the failure came after edit(), the record is still open for editing; cancelling drops
        // the half-made change and returns the table to browsing.
        if (TabExpKopf->state() != dsBrowse)
            TabExpKopf->cancel();
        ShowErrorBox(e.message());
    }
}

void TF_Export::ausfuehrenClick()
{
    if (TabExpKopf->isEmpty())
        return;
    // A definition may name any table of either database, master data and archive included.
    if (!CheckExportRight(kImportExportRight))
        return;
    try {
        // The run receives just table names and an EK_ID, not the records on screen, so open edits
        // in both tables are settled first. If that fails, nothing is exported.
        TabExpKopf->checkBrowseMode();
        TabExpSatz->checkBrowseMode();
    } catch (const EDatabaseError& e) {
        ShowErrorBox(e.message());
        return;
    }
    MemoOutput->clear();
    QString written;
    RunGeneralExport(TabExpKopf->databaseName(), TabExpKopf->tableName(), TabExpSatz->tableName(),
        RowValue::Int(*TabExpKopf, u"EK_ID"), &written);
    // The pane shows this run's file only; a refused or failed run leaves it empty.
    if (written.isEmpty())
        return;
    // The pane is filled from the file on disk and not from text kept in memory, so it shows what
    // was actually written.
    QFile file;
    if (!OpenWithoutLinks(file, QFileInfo(written).absoluteFilePath(), QIODevice::ReadOnly)) {
        ShowErrorBox(QStringLiteral("Datei %1 kann nicht gelesen werden.").arg(written));
        return;
    }
    MemoOutput->setPlainText(ExchangeTextFromBytes(file.readAll()));
}

// The window lives on the stack and exec() blocks until it is closed, so the tables are closed
// before the destructor runs. If opening fails, the window is never shown, but its destructor
// still runs.
void ShowGeneralExport()
{
    TF_Export window(F_TuloMain);
    try {
        window.openTables();
    } catch (const EDatabaseError& e) {
        ShowErrorBox(e.message());
        return;
    }
    window.exec();
    window.closeTables();
}
