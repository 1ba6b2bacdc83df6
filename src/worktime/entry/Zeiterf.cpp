/*
 * Runs the window in which working time is entered per employee and day, with the month's totals
 * below and the week and day sums above the list. The employee is the current row of the data
 * module's shared staff table, the day is day_; a change of either, a move to another record, a
 * post or a delete leads to showSums, which reads the sums anew. Take-overs, imports and the
 * archive move first settle a row being edited, then write, then call refreshRecords. ShowZeiterf
 * builds the window, restores its placement, opens the tables and only then runs it.
 */
#include "worktime/entry/Zeiterf.h"

#include "backup/BackupFrontEnd.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/Money.h"
#include "core/base/PackedDate.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DsTools.h"
#include "core/startup/Globals.h"
#include "core/startup/Rights.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/DisplayFormat.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/FormPlacement.h"
#include "shell/dialogs/DateRange.h"
#include "shell/dialogs/DateRangeDlg.h"
#include "worktime/WorkTimeRights.h"
#include "worktime/archive/ZeiterfArchiveMove.h"
#include "worktime/chipcard/ChipDriveWindow.h"
#include "worktime/entry/ZeitSums.h"
#include "worktime/entry/ZeiterfParts.h"
#include "worktime/entry/ZeiterfRules.h"
#include "worktime/imports/DayListTakeOver.h"
#include "worktime/imports/ZeitImportFiles.h"
#include "worktime/kinds/ZeitartPicker.h"
#include "worktime/kinds/ZeitartRules.h"
#include "worktime/overview/ZeiterfOverviewWindow.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

namespace
{

// In the order of the kind numbers, kind 1 at index 0. A caption stays in use when Zeitart.DB has
// no row for its kind.
const char* const kDesignCaptions[kZeitartCount] = {"Normalstd.", "Überstd. 25%", "Überstd.50%",
    "Überstd. 100%", "Krankheit", "Urlaub", "Leerlaufzeit", "Freizeit"};

// The file imports write through cursors of their own, past the window's read-only switch: they
// need the create and the change right of the working time.
bool MayImportZeitFiles()
{
    if (!CheckCreateRight(kZeiterfRight))
        return false;
    if (CanChange(kZeiterfRight))
        return true;
    ShowNoticeBox(QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
    return false;
}

} // namespace

ZeitsumPanel::ZeitsumPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelSummen"));
    auto* g = new QGridLayout(this);
    g->setContentsMargins(4, 2, 4, 2);
    g->setHorizontalSpacing(10);
    g->addWidget(new QLabel(QStringLiteral("Stundenzahl")), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Lohn-Selbstkosten")), 2, 0);
    // Grid column 0 holds the row headings, 1 to 8 the kinds and 9 the total. The label lists
    // therefore end with the total, while the sums and their fields have it at index 0; show()
    // converts between the two.
    for (int kind = 1; kind <= kZeitartCount + 1; ++kind) {
        const QString suffix = kind <= kZeitartCount ? ZeitsumKindSuffix(kind) : QStringLiteral("Gesamt");
        auto* caption = new QLabel(
            kind <= kZeitartCount ? QString::fromUtf8(kDesignCaptions[kind - 1]) : QStringLiteral("Gesamt"),
            this);
        caption->setObjectName(QStringLiteral("lb") + suffix);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* h = new QLabel(this);
        h->setObjectName(QStringLiteral("lbStd") + suffix);
        h->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* c = new QLabel(this);
        c->setObjectName(QStringLiteral("lbEk") + suffix);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(caption, 0, kind);
        g->addWidget(h, 1, kind);
        g->addWidget(c, 2, kind);
        // The total's caption stays out of the list, so setKindCaptions cannot overwrite it and a
        // kind's caption is found at kind - 1.
        if (kind <= kZeitartCount)
            captions << caption;
        hours << h;
        costs << c;
    }
    // Fills the labels with zeros, so that they have text before any table is open.
    show(nullptr);
}

void ZeitsumPanel::setKindCaptions()
{
    Table kinds(kTuloDB, QStringLiteral("Zeitart.DB"));
    kinds.setReadOnly(true);
    kinds.open();
    for (kinds.first(); !kinds.eof(); kinds.next()) {
        const int kind = RowValue::Int(kinds, "ZA_Type");
        // The check on the kind keeps a row with another number from reaching past the eight
        // captions.
        if (kind >= 1 && kind <= kZeitartCount)
            captions[kind - 1]->setText(RowValue::Str(kinds, "ZA_Kurztext"));
    }
}

void ZeitsumPanel::show(const Table* totals)
{
    // Without a table, with a closed one or with no row for the month, the panel shows zeros
    // instead of the figures of the row shown before.
    const bool row = totals && totals->isActive() && !totals->isEmpty();
    for (int i = 0; i <= kZeitartCount; ++i) {
        // Label 0 shows kind 1, label 7 kind 8, and label 8 the total, which is kind 0 in the
        // field names.
        const int kind = i < kZeitartCount ? i + 1 : 0;
        const double h = row ? RowValue::Float(totals, ZeitsumStdField(kind)) : 0.0;
        const double c = row ? RowValue::Float(totals, ZeitsumEkField(kind)) : 0.0;
        hours[i]->setText(FormatFloat(QStringLiteral("##0.00 Std"), h));
        costs[i]->setText(MoneyToStr(1, c));
    }
}

TF_Zeiterf::TF_Zeiterf(QWidget* parent)
    : QDialog(parent)
    , TabZeiterf(std::make_unique<Table>(kTuloDB, QStringLiteral("Zeiterf.DB")))
    , TabZeitsumme(std::make_unique<Table>(kTuloDB, QStringLiteral("Zeitsum.DB")))
    , zeitarten_(std::make_unique<Table>(kTuloDB, QStringLiteral("Zeitart.DB")))
    , objekte_(std::make_unique<Table>(kTuloDB, QStringLiteral("Objekte.DB")))
{
    setObjectName(QStringLiteral("F_Zeiterf"));
    setWindowTitle(QStringLiteral("Arbeitszeit erfassen"));
    TabZeitsumme->setObjectName(QStringLiteral("TabZeitsumme"));
    TabZeitsumme->setReadOnly(true);
    zeitarten_->setReadOnly(true);
    objekte_->setReadOnly(true);
    // Comes before the handlers below: those for post and delete wrap what is installed on the
    // table by then.
    SetUpZeiterfRecords(*TabZeiterf, *zeitarten_, *objekte_);
    rules_ = std::make_unique<ZeiterfRules>(*TabZeiterf, *DataModule1);
    TabZeiterf->onNewRecord = [this](Table& t) { newRecord(t); };
    // Each post or delete changes the day's and the week's sums as well.
    const auto afterPost = TabZeiterf->afterPost;
    // The handler found on the table runs first, so showSums reads the sums after its work is
    // done. Assigning without calling it would drop that work.
    TabZeiterf->afterPost = [this, afterPost](Table& t) {
        afterPost(t);
        showSums();
    };
    const auto afterDelete = TabZeiterf->afterDelete;
    TabZeiterf->afterDelete = [this, afterDelete](Table& t) {
        afterDelete(t);
        showSums();
    };
    zeiterfSource_ = new DataSource(TabZeiterf.get(), this);
    buildUi();
}

TF_Zeiterf::~TF_Zeiterf()
{
    // The Qt parent would delete these children only after the members, the tables among them, are
    // gone. They are deleted by hand while the tables still exist, the grid before the source it
    // shows.
    delete GridZeiterf;
    delete GridPersonal;
    delete zeiterfSource_;
    closeTables();
}

void TF_Zeiterf::buildUi()
{
    // The totals and the commands stand below both lists, so that a small screen shows them whole.
    auto* root = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    root->addLayout(lists, 1);
    GridPersonal = CreateZeiterfStaffGrid(this);
    lists->addWidget(GridPersonal);

    auto* main = new QVBoxLayout;
    lists->addLayout(main, 1);
    auto* top = new QHBoxLayout;
    auto* dayLabel = new QLabel(QStringLiteral("Zeiterfassung für"), this);
    DateTimePicker1 = CreateZeiterfDayPicker(this);
    DateTimePicker1->setCalendarPopup(true);
    dayLabel->setBuddy(DateTimePicker1);
    // setDay stores the day before it touches the picker, so the comparison keeps a date that is
    // already in force from being loaded again.
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (d != day_)
            setDay(d);
    });
    const auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog Qt makes push buttons auto-default, and Enter would then press one of them
        // while the user is typing records.
        b->setAutoDefault(false);
        return b;
    };
    BitBtn1 = button("BitBtn1", "Zeit Pers. (F4)");
    BitBtn2 = button("BitBtn2", "Zeit alle (F5)");
    // The day above its buttons, the sums beside them: the window fits a screen of 1024 pixels.
    auto* dayColumn = new QVBoxLayout;
    auto* dayRow = new QHBoxLayout;
    dayRow->addWidget(dayLabel);
    dayRow->addWidget(DateTimePicker1);
    dayRow->addStretch(1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(BitBtn1);
    buttonRow->addWidget(BitBtn2);
    buttonRow->addStretch(1);
    dayColumn->addLayout(dayRow);
    dayColumn->addLayout(buttonRow);
    top->addLayout(dayColumn);
    auto* sums = NewNamed<QGroupBox>("GroupStundensumme", QStringLiteral("Stundensumme"), this);
    auto* sumsLayout = new QHBoxLayout(sums);
    EditWoche = NewNamed<QLineEdit>("EditWoche", sums);
    EditTag = NewNamed<QLineEdit>("EditTag", sums);
    for (QLineEdit* e : {EditWoche, EditTag}) {
        e->setReadOnly(true);
        e->setFont(QFont(QStringLiteral("Courier New")));
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000,00 Std")) + 12);
    }
    sumsLayout->addWidget(new QLabel(QStringLiteral("Woche"), sums));
    sumsLayout->addWidget(EditWoche);
    sumsLayout->addWidget(new QLabel(QStringLiteral("Tag"), sums));
    sumsLayout->addWidget(EditTag);
    top->addWidget(sums);
    top->addStretch(1);
    main->addLayout(top);

    GridZeiterf = NewNamed<DbGrid>("GridZeiterf", this);
    GridZeiterf->setDataSource(zeiterfSource_);
    GridZeiterf->setColumns(ZeiterfRecordColumns());
    GridZeiterf->setAutoSort(false);
    GridZeiterf->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupZeiterf = CreateNamedMenu(this, "PopupZeiterf");
    QAction* del = AddNamedAction(PopupZeiterf, "Loeschen1", QStringLiteral("Löschen"));
    QAction* cancel = AddNamedAction(PopupZeiterf, "Abbrechen1", QStringLiteral("Abbrechen"));
    connect(del, &QAction::triggered, this, [this] { deleteCurrent(false); });
    connect(cancel, &QAction::triggered, this, [this] { RunDbAction([this] { TabZeiterf->cancel(); }); });
    connect(GridZeiterf, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Deleting and cancelling are offered only to users who may change working time; for
        // others a right-click does nothing.
        if (CanChange(kZeiterfRight))
            PopupZeiterf->popup(GridZeiterf->viewport()->mapToGlobal(at));
    });
    connect(GridZeiterf, &DbGrid::dblClick, this, [this] { pickInColumn(); });
    // A day without records starts the first one as soon as the grid is entered.
    connect(GridZeiterf, &DbGrid::entered, this, [this] {
        // The create right and the employee are tested beforehand, because newRecord refuses
        // without the right and a record needs someone to belong to. A read-only table is left
        // alone as well.
        if (TabZeiterf->isActive() && TabZeiterf->isEmpty() && !TabZeiterf->isReadOnly()
            && CanCreate(kZeiterfRight) && currentPersonalNr() != 0)
            RunDbAction([this] { TabZeiterf->append(); });
    });
    // Alt+W opens the same picker as a double-click; Ctrl+Del passes true, so deleteCurrent checks
    // the delete right before it asks.
    GridZeiterf->onKeyDown = [this](int& key, Qt::KeyboardModifiers m) {
        if (key == Qt::Key_W && (m & Qt::AltModifier)) {
            key = 0;
            pickInColumn();
        } else if (key == Qt::Key_Delete && (m & Qt::ControlModifier)) {
            key = 0;
            deleteCurrent(true);
        }
    };
    main->addWidget(GridZeiterf, 1);

    auto* editButtons = new QHBoxLayout;
    btnPost = button("btnPost", "Überneh&men");
    btnCancel = button("btnCancel", "&Abbrechen");
    btnHelp = button("btnHelp", "&?Info?");
    editButtons->addWidget(btnPost);
    editButtons->addWidget(btnCancel);
    editButtons->addStretch(1);
    editButtons->addWidget(btnHelp);
    main->addLayout(editButtons);
    // checkBrowseMode settles a row being edited; with nothing in edit the button has no effect.
    connect(btnPost, &QPushButton::clicked, this,
        [this] { RunDbAction([this] { TabZeiterf->checkBrowseMode(); }); });
    connect(
        btnCancel, &QPushButton::clicked, this, [this] { RunDbAction([this] { TabZeiterf->cancel(); }); });
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelpPage(QStringLiteral("zeiterfassung.html")); });

    PanelSummen = new ZeitsumPanel(this);
    root->addWidget(PanelSummen);

    auto* commands = new QHBoxLayout;
    sbtnImport = button("sbtnImport", "Import 1");
    sbtnImport->setToolTip(QStringLiteral("Zeitdaten nach Datum importieren"));
    SpeedButton3 = button("SpeedButton3", "Import 2");
    SpeedButton3->setToolTip(QStringLiteral("Zeitdaten nach Wochentags-Schema importieren"));
    sbtnAuslag = button("sbtnAuslag", "Auslagern");
    sbtnAuslag->setToolTip(QStringLiteral("Zeitdaten in die Ablage verlegen"));
    auto* overview = NewNamed<QGroupBox>("GroupUebersicht", QStringLiteral("Übersicht"), this);
    auto* overviewLayout = new QHBoxLayout(overview);
    btnObjekte = button("btnObjekte", "Objekte");
    btnObjekte->setToolTip(QStringLiteral("Zeitdaten-Übersicht nach Objekten"));
    btnMitarbeiter = button("btnMitarbeiter", "Mitarbeiter");
    btnMitarbeiter->setToolTip(QStringLiteral("Zeitdaten-Übersicht nach Mitarbeitern"));
    overviewLayout->addWidget(btnObjekte);
    overviewLayout->addWidget(btnMitarbeiter);
    btnChipdrive = button("btnChipdrive", "Chipdrive");
    btnChipdrive->setToolTip(QStringLiteral("Daten der externen Zeiterfassung einlesen"));
    for (QWidget* w : {static_cast<QWidget*>(sbtnImport), static_cast<QWidget*>(SpeedButton3),
             static_cast<QWidget*>(sbtnAuslag), static_cast<QWidget*>(overview),
             static_cast<QWidget*>(btnChipdrive)})
        commands->addWidget(w);
    commands->addStretch(1);
    PanelAuslag = NewNamed<QWidget>("PanelAuslag", this);
    auto* auslagLayout = new QHBoxLayout(PanelAuslag);
    lbAuslag = NewNamed<QLabel>("lbAuslag", QStringLiteral("Datenauslagerung"), PanelAuslag);
    lbAuslagCount = NewNamed<QLabel>("lbAuslagCount", PanelAuslag);
    auslagLayout->addWidget(lbAuslag);
    auslagLayout->addWidget(lbAuslagCount);
    PanelAuslag->hide();
    commands->addWidget(PanelAuslag);
    // The two hidden labels hold the sort orders last used in the object and activity pickers.
    // ShowZeiterf stores their captions with the window placement, so the orders outlast the
    // window.
    lbSortObjekt = NewNamed<QLabel>("lbSortObjekt", this);
    lbSortObjekt->hide();
    lbSortTaetig = NewNamed<QLabel>("lbSortTaetig", this);
    lbSortTaetig->hide();
    root->addLayout(commands);

    connect(BitBtn1, &QPushButton::clicked, this, &TF_Zeiterf::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TF_Zeiterf::BitBtn2Click);
    connect(sbtnImport, &QPushButton::clicked, this, &TF_Zeiterf::sbtnImportClick);
    connect(SpeedButton3, &QPushButton::clicked, this, &TF_Zeiterf::SpeedButton3Click);
    connect(sbtnAuslag, &QPushButton::clicked, this, &TF_Zeiterf::sbtnAuslagClick);
    connect(btnObjekte, &QPushButton::clicked, this, [] { ShowZeiterfO(false); });
    connect(btnMitarbeiter, &QPushButton::clicked, this, [] { ShowZeiterfP(false); });
    // The chip-card window can add records for the day on show, so setDay is called although the
    // date is unchanged: it filters the list and reads the sums again.
    connect(btnChipdrive, &QPushButton::clicked, this, [this] {
        ShowChipDrive();
        setDay(DateTimePicker1->date());
    });
    // The sums depend on the staff row, for the number and the limits, and are read again for
    // another employee as well as for another record.
    connect(DataModule1->DsPersonal, &DataSource::currentRowChanged, this, [this] { showSums(); });
    connect(zeiterfSource_, &DataSource::currentRowChanged, this, [this] { showSums(); });

    const auto shortcut = [this](const QKeySequence& keys, auto slot) {
        auto* s = new QShortcut(keys, this);
        connect(s, &QShortcut::activated, this, slot);
    };
    // applyRights hides the button from users without the change right; testing its visibility
    // makes the key obey the same right.
    shortcut(QKeySequence(Qt::Key_F4), [this] {
        if (BitBtn1->isVisible())
            BitBtn1Click();
    });
    shortcut(QKeySequence(Qt::Key_F5), [this] { BitBtn2Click(); });
    shortcut(QKeySequence(Qt::Key_F10), [this] { btnPost->click(); });
    // Ctrl+PageUp goes from the records to the staff list and from there to the day. Ctrl+PageDown
    // goes from the records to the day and from anywhere else to the records.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] {
        if (GridZeiterf->hasFocus())
            GridPersonal->setFocus();
        else if (GridPersonal->hasFocus())
            DateTimePicker1->setFocus();
    });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] {
        if (GridZeiterf->hasFocus())
            DateTimePicker1->setFocus();
        else
            GridZeiterf->setFocus();
    });
    resize(1000, 640);
    FitWindowToColumnsWhenShown(*this, *GridZeiterf);
}

// Gives 0 when the staff table is closed or empty; callers take 0 as "no employee" and do nothing
// or show zeros.
int TF_Zeiterf::currentPersonalNr() const
{
    Table* staff = DataModule1->TabPersonal;
    return staff->isActive() && !staff->isEmpty() ? RowValue::Int(staff, "P_Nr") : 0;
}

void TF_Zeiterf::openTables()
{
    // The staff table belongs to the data module and may be open already; closeTables leaves it
    // open for the same reason.
    if (!DataModule1->TabPersonal->isActive())
        DataModule1->TabPersonal->open();
    // The two lookup tables are opened before the records that were set up with them.
    zeitarten_->open();
    objekte_->open();
    TabZeiterf->open();
    TabZeitsumme->open();
    // The rules and the display format are attached to fields, so they follow the opening of the
    // table. setDay comes last, because it filters the open table and fills the sums.
    setupFieldRules();
    TabZeiterf->fieldByName(QStringLiteral("Z_Stunden"))->setDisplayFormat(QStringLiteral("###0.00"));
    PanelSummen->setKindCaptions();
    applyRights();
    setDay(QDate::currentDate());
}

void TF_Zeiterf::closeTables()
{
    // A row still being edited is discarded, not posted: what the user has not confirmed by then
    // is not stored.
    if (TabZeiterf->isActive() && TabZeiterf->state() != dsBrowse)
        TabZeiterf->cancel();
    TabZeiterf->close();
    TabZeitsumme->close();
    zeitarten_->close();
    objekte_->close();
}

void TF_Zeiterf::applyRights()
{
    const bool change = CanChange(kZeiterfRight);
    BitBtn1->setVisible(change);
    // This switch on the table also governs the code paths that write by themselves: the grid's
    // automatic first record, the picker and the deletion test isReadOnly before they act.
    DataModule1->SetTableReadOnly(TabZeiterf.get(), !change);
    btnObjekte->setVisible(CanView(kZeitOverviewRight));
    btnMitarbeiter->setVisible(CanView(kZeitOverviewRight));
    btnChipdrive->setVisible(CanView(kChipdriveRight));
    // Moving records to the archive removes them here, so the button follows the delete right and
    // not the change right.
    sbtnAuslag->setEnabled(CanDelete(kZeiterfRight));
}

void TF_Zeiterf::setupFieldRules()
{
    // The fields keep their handlers, so a second call of openTables does not attach them again.
    if (fieldRulesSet_)
        return;
    fieldRulesSet_ = true;
    // An empty field is checked as number 0, the value a new record starts with.
    TabZeiterf->fieldByName(QStringLiteral("Z_ObjNr"))->onValidate
        = [](Field& f) { CheckZeiterfObjekt(f.isNull() ? 0 : f.asInteger()); };
    TabZeiterf->fieldByName(QStringLiteral("Z_Kostart"))->onValidate
        = [](Field& f) { CheckZeiterfKostart(f.isNull() ? 0 : f.asInteger()); };
    // A new kind brings the employee's rate and cost type for it and replaces whatever stood in
    // the two fields, a cost type picked by hand included. The employee is the current staff row.
    TabZeiterf->fieldByName(QStringLiteral("Z_Art"))->onChange = [this](Field& f) {
        const int kind = f.isNull() ? 0 : f.asInteger();
        const int pers = currentPersonalNr();
        RowValue::SetMoney(*TabZeiterf, "Z_EkPreis", CalcStundensatz(pers, kind));
        RowValue::SetInt(*TabZeiterf, "Z_Kostart", GetZeitKostart(pers, kind));
    };
}

void TF_Zeiterf::newRecord(Table& t)
{
    // Returning without the exception would leave a new row standing in the table; the exception
    // ends the append.
    if (!CheckCreateRight(kZeiterfRight))
        throw EAbort();
    // The id is fixed when the row is begun, not when it is posted; a cancelled row simply does
    // not use it.
    RowValue::SetInt(t, "Z_ID", NextFreeID(t, QStringLiteral("Z_ID")));
    RowValue::SetDate(t, "Z_Datum", day_);
    RowValue::SetFloat(t, "Z_Stunden", 0);
    RowValue::SetMoney(t, "Z_EkPreis", 0);
    RowValue::SetInt(t, "Z_KostID", 0);
    RowValue::SetInt(t, "Z_Kostart", 0);
    RowValue::SetInt(t, "Z_ObjNr", 0);
    // The kind is set last: its change rule fills in the rate and cost type for kind 1, and the
    // zeros above would wipe them if they came after it.
    RowValue::SetInt(t, "Z_Art", 1);
    // Puts the cursor in the first column, so that each new record is typed from the start.
    GridZeiterf->setSelectedIndex(0);
}

void TF_Zeiterf::setDay(const QDate& day)
{
    // Stored first, since the filter and showSums below, and newRecord later, take the day from
    // here.
    day_ = day;
    if (DateTimePicker1->date() != day) {
        // When the day comes from code and not from the picker, the picker follows silently and
        // does not report the change back.
        const QSignalBlocker block(DateTimePicker1);
        DateTimePicker1->setDate(day);
    }
    RunDbAction([this] {
        // A row in edit belongs to the day shown so far, so it is settled before the filter moves
        // to the new one.
        TabZeiterf->checkBrowseMode();
        FilterZeiterfToDay(*TabZeiterf, day_);
    });
    showSums();
}

void TF_Zeiterf::refreshRecords()
{
    // The take-overs, imports and the archive move change the records and the monthly totals
    // behind the window's views, so both tables are read again before the sums.
    RunDbAction([this] {
        TabZeiterf->refresh();
        TabZeitsumme->refresh();
    });
    showSums();
}

void TF_Zeiterf::showSums()
{
    const int pers = currentPersonalNr();
    // Colour and text are reset before anything can return early; otherwise the sums of the
    // previous employee, perhaps in red, would stay on show.
    QPalette black = EditWoche->palette();
    black.setColor(QPalette::Text, Qt::black);
    EditWoche->setPalette(black);
    EditTag->setPalette(black);
    EditWoche->setText(StundenSummeText(0));
    EditTag->setText(StundenSummeText(0));
    if (!TabZeitsumme->isActive())
        return;
    // Done for employee 0 too, so that the panel does not keep the totals of someone else.
    RunDbAction([&] { FilterZeitsumMonth(*TabZeitsumme, pers, day_); });
    PanelSummen->show(TabZeitsumme.get());
    if (pers == 0 || !day_.isValid())
        return;
    // Read from the stored records through a cursor of its own: hours typed but not yet posted do
    // not count.
    const WeekDaySums sums = ComputeWeekDaySums(pers, day_);
    EditWoche->setText(StundenSummeText(sums.week));
    EditTag->setText(StundenSummeText(sums.day));
    QPalette red = black;
    red.setColor(QPalette::Text, Qt::red);
    Table* staff = DataModule1->TabPersonal;
    // Red means above the limit, not at it: with a limit of 40, 40.00 hours stay black and 40.25
    // turn red. With a limit of 0 any positive sum is red.
    if (sums.week > RowValue::Float(staff, "P_StundenWocheMax"))
        EditWoche->setPalette(red);
    if (sums.day > RowValue::Float(staff, "P_StundenProTag"))
        EditTag->setPalette(red);
}

void TF_Zeiterf::pickInColumn()
{
    if (TabZeiterf->isReadOnly() || TabZeiterf->isEmpty())
        return;
    const QString field = GridZeiterf->selectedFieldName();
    const QPoint at = mapToGlobal(QPoint(120, 80));
    RunDbAction([&] {
        // The number column and the column with the object's name both lead to the object picker,
        // and both end in Z_ObjNr, the field that is stored.
        if (field == QStringLiteral("Z_ObjNr") || field == QStringLiteral("ObjektMatch")) {
            const int current = RowValue::Int(*TabZeiterf, "Z_ObjNr");
            QString sort = lbSortObjekt->text();
            // A closed picker without a choice counts as 0 and changes nothing. The sort order is
            // kept even then, because the label is set before the choice is tested.
            const int chosen = SelectObjekt(current, 300, at.x(), at.y(), sort).value_or(0);
            lbSortObjekt->setText(sort);
            if (chosen != current && chosen != 0) {
                // Only a row at rest is put into edit; one that is already being edited or
                // inserted keeps what has been typed so far.
                if (TabZeiterf->state() == dsBrowse)
                    TabZeiterf->edit();
                RowValue::SetInt(*TabZeiterf, "Z_ObjNr", chosen);
            }
        } else if (field == QStringLiteral("Z_Text")) {
            QString sort = lbSortTaetig->text();
            const int id = SelectTaetigID(0, 300, at.x(), at.y(), RowValue::Str(*TabZeiterf, "Z_Text"), sort)
                               .value_or(0);
            lbSortTaetig->setText(sort);
            // Leaves only the lambda; neither here nor when the activity's row is not found has
            // the record been put into edit.
            if (id == 0)
                return;
            Table services(kTuloDB, QStringLiteral("Taetig.DB"));
            services.setReadOnly(true);
            if (!OpenFirstStoredRow(services, {QStringLiteral("T_ID")}, {id}))
                return;
            if (TabZeiterf->state() == dsBrowse)
                TabZeiterf->edit();
            // The activity's name is cut to 40 characters, and its cost type replaces the one that
            // came from the time kind.
            RowValue::SetStr(*TabZeiterf, "Z_Text", RowValue::Str(services, "T_Match").left(40));
            RowValue::SetInt(*TabZeiterf, "Z_Kostart", RowValue::Int(services, "T_KostArt"));
        } else if (field == QStringLiteral("Z_Kostart")) {
            const int current = RowValue::Int(*TabZeiterf, "Z_Kostart");
            const int chosen
                = SelectKostart(current, 300, at.x(), at.y(), QStringLiteral("A_Text")).value_or(0);
            if (chosen != current && chosen != 0) {
                if (TabZeiterf->state() == dsBrowse)
                    TabZeiterf->edit();
                RowValue::SetInt(*TabZeiterf, "Z_Kostart", chosen);
            }
        } else if (field == QStringLiteral("ZeitartKurz")) {
            const int kind = ChooseZeitart(RowValue::Int(*TabZeiterf, "Z_Art"), this);
            // The same kind chosen again is not written, since the change rule of Z_Art would
            // overwrite a rate or cost type set by hand.
            if (kind != 0 && kind != RowValue::Int(*TabZeiterf, "Z_Art")) {
                if (TabZeiterf->state() == dsBrowse)
                    TabZeiterf->edit();
                RowValue::SetInt(*TabZeiterf, "Z_Art", kind);
            }
        }
    });
}

void TF_Zeiterf::deleteCurrent(bool withRight)
{
    if (TabZeiterf->isEmpty() || TabZeiterf->isReadOnly())
        return;
    if (withRight && !CheckDeleteRight(kZeiterfRight))
        return;
    if (!AskYesNo(QStringLiteral("Möchten Sie den Datensatz löschen?")))
        return;
    RunDbAction([this] {
        // A row still being inserted is not stored yet: there is nothing to delete, and cancelling
        // removes it from the view.
        if (TabZeiterf->state() == dsInsert)
            TabZeiterf->cancel();
        else
            TabZeiterf->deleteRecord();
    });
}

void TF_Zeiterf::BitBtn1Click()
{
    const int pers = currentPersonalNr();
    if (pers == 0)
        return;
    RunDbAction([&] {
        // A row in edit is settled first, because the take-over writes through the same table.
        TabZeiterf->checkBrowseMode();
        TakeOverDayList(
            *TabZeiterf, pers, RowValue::Float(DataModule1->TabPersonal, "P_StundenProTag"), day_, false);
    });
    refreshRecords();
}

void TF_Zeiterf::BitBtn2Click()
{
    Table* staff = DataModule1->TabPersonal;
    // The loop moves the shared staff table, whose current row is the window's employee, so the
    // place is kept and restored.
    const TBookmark current = staff->getBookmark();
    RunDbAction([&] {
        TabZeiterf->checkBrowseMode();
        for (staff->first(); !staff->eof(); staff->next()) {
            TakeOverDayList(*TabZeiterf, RowValue::Int(staff, "P_Nr"),
                RowValue::Float(staff, "P_StundenProTag"), day_, true);
            // Lets the window repaint between employees.
            QApplication::processEvents();
        }
    });
    // Stands after RunDbAction and not inside it, so the employee is selected again also when the
    // take-over ends with a database error.
    staff->gotoBookmark(current);
    refreshRecords();
}

void TF_Zeiterf::sbtnImportClick()
{
    if (!MayImportZeitFiles())
        return;
    // Answering no does not stop the import; the answer only decides whether existing records are
    // deleted.
    const bool deleteExisting = AskYesNo(QStringLiteral("Möchten Sie vorhandene Datensätze löschen?"));
    RunDbAction([&] {
        TabZeiterf->checkBrowseMode();
        ImportZeiterfDat(*DataModule1, QDir(MandantImexPath).filePath(ZeiterfDatFileName()), deleteExisting);
    });
    refreshRecords();
}

void TF_Zeiterf::SpeedButton3Click()
{
    if (!MayImportZeitFiles())
        return;
    const QDate first(day_.year(), day_.month(), 1);
    TDateTime from = DateValueFromDate(first);
    // Proposes the whole month of the day on show: for 10 February 2024 it is the 1st to 1 + 28
    // days, the 29th.
    TDateTime to = DateValueFromDate(first.addDays(first.daysInMonth() - 1));
    // The dialog changes both dates in place; leaving it without confirming ends the function
    // before anything is asked or written.
    if (!EnterDateRange(
            from, to, x() + 100, y() + 100, QStringLiteral("Arbeitszeiten erstellen für den Zeitraum")))
        return;
    const bool deleteExisting = AskYesNo(QStringLiteral("Möchten Sie vorhandene Datensätze löschen?"));
    RunDbAction([&] {
        TabZeiterf->checkBrowseMode();
        ImportZewtagDat(*DataModule1, QDir(MandantImexPath).filePath(ZewtagDatFileName()),
            DateFromDateValue(from), DateFromDateValue(to), deleteExisting);
    });
    refreshRecords();
}

void TF_Zeiterf::sbtnAuslagClick()
{
    // The move deletes the records here: it needs the right to delete working time.
    if (!CheckDeleteRight(kZeiterfRight))
        return;
    // Without a valid last date there are no records to move. The date is also shown in the
    // dialog, so the user sees how far the entries reach.
    const QDate last = GetLastZeiterfDate();
    if (!last.isValid()) {
        ShowErrorBox(QStringLiteral("Es wurden noch keine Arbeitszeitdaten erfasst!"));
        return;
    }
    TDateTime cutoff = DateValueFromDate(ProposedZeiterfCutoff(QDate::currentDate()));
    if (!AskGrenzdatum(cutoff, x() + 100, y() + 100, DateValueFromDate(last),
            QStringLiteral("Arbeitszeiten auslagern bis einschließlich"),
            QStringLiteral("Arbeitszeiten sind erfasst bis einschließlich")))
        return;
    // The company table may be missing or closed; the option then counts as off.
    const bool autoBackup = DataModule1->TabFirmen && DataModule1->TabFirmen->isActive()
        && RowValue::Bool(DataModule1->TabFirmen, u"F_AutoSichernAblage");
    // Offered before the move begins, so that a backup still holds the records in their old place.
    OfferAutoBackup(autoBackup,
        QStringLiteral("Sie sollten vor der Datenübertragung eine Datensicherung vornehmen!\r"
                       "Möchten Sie jetzt die Daten sichern?"),
        QStringLiteral("Autosicherung vor Auslagerung der Arbeitszeiten am ") + QLatin1Char(' ')
            + TodayText());
    // The move processes events while it counts, so clicks get through; these buttons are locked
    // until it has ended.
    for (QPushButton* b : {BitBtn1, BitBtn2, btnObjekte, btnMitarbeiter, sbtnImport, btnChipdrive})
        b->setEnabled(false);
    lbAuslag->setText(QStringLiteral("Datenauslagerung"));
    lbAuslagCount->clear();
    PanelAuslag->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ZeiterfArchiveResult result;
    // RunDbAction reports a failure as false instead of letting it pass, so the cursor, the panel
    // and the buttons below are restored in either case.
    const bool ok = RunDbAction([&] {
        TabZeiterf->checkBrowseMode();
        result = MoveZeiterfToArchive(DateFromDateValue(cutoff), [this](int count) {
            // Shows the count right-aligned in five places and processes events, without which the
            // label would not be repainted during the move.
            lbAuslagCount->setText(QStringLiteral("%1").arg(count, 5));
            QApplication::processEvents();
        });
    });
    QApplication::restoreOverrideCursor();
    PanelAuslag->hide();
    for (QPushButton* b : {BitBtn1, BitBtn2, btnObjekte, btnMitarbeiter, sbtnImport, btnChipdrive})
        b->setEnabled(true);
    refreshRecords();
    // The count is reported only after a completed move; after a failed one the refreshed list has
    // to speak for itself.
    if (ok)
        ShowInfoBox(QStringLiteral("Es wurden %1 Berichtssätze").arg(result.moved)
            + QStringLiteral(" in die Datenablage überstellt."));
}

void ShowZeiterf()
{
    if (!CheckFunctionRight(kZeiterfRight))
        return;
    // Declared before the window and so destroyed after it: automatic refreshing stays off until
    // the window's tables are closed.
    AutoRefreshGuard refreshOff;
    TF_Zeiterf form;
    PlaceBelowMainForm(&form, 0, 0);
    FormPlacement placement(QStringLiteral("VRPlan03.ini"), QStringLiteral("Zeiterfass"));
    placement.storeWindow(&form, FormPlacement::Position | FormPlacement::Size);
    placement.storeProperty(form.GridZeiterf, QStringLiteral("Columns"));
    placement.storeProperty(form.lbSortObjekt, QStringLiteral("Caption"));
    placement.storeProperty(form.lbSortTaetig, QStringLiteral("Caption"));
    // Restored before the tables open, so the columns and the pickers' sort orders are in place
    // when the first day is loaded.
    placement.restore();
    // When the tables cannot be opened the window is not shown and its placement is not saved; the
    // destructor closes what was opened.
    if (!RunDbAction([&] { form.openTables(); }))
        return;
    form.exec();
    placement.save();
    DataModule1->SetTableReadOnly(form.TabZeiterf.get(), false);
}
