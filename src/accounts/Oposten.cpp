/*
 * Builds and runs the dialog for open items with their payments, balances, dunning, printing and
 * moving out. ShowOpostenForm opens the shared item table and the window's own payment table, then
 * runs the dialog modally; the handlers work on the item under the cursor and pass much of their
 * database work through RunDbAction. Table signals bring changes back: the settled box follows the
 * current row, and RefreshSalden reads balances when object or customer differ from the pair last
 * shown. Code that changes amounts must therefore reset that pair to -1 first.
 */
#include "accounts/Oposten.h"

#include "accounts/Auslag.h"
#include "accounts/EditMahnung.h"
#include "accounts/EditMahnungRules.h"
#include "accounts/OpenItemGoneRow.h"
#include "accounts/OpenItemWindowParts.h"
#include "accounts/OpostenAuslagRules.h"
#include "accounts/OpostenListColours.h"
#include "accounts/OpostenPaymentList.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/Filecopy.h"
#include "core/base/Money.h"
#include "core/base/Syslog.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDBGrid.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DocumentUiHooks.h"
#include "core/documents/DsTools.h"
#include "core/documents/ReportSource.h"
#include "core/rules/DataModuleRulesOpenItems.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/DbGridModel.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/editor/CaptionDialog.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/registry/SelForm.h"
#include "printforms/sales/QRRechnung.h"
#include "shell/dialogs/DateRange.h"
#include "shell/dialogs/DateRangeDlg.h"
#include "shell/dialogs/GridSearch.h"
#include "shell/dialogs/Kalender.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace
{

// A QPointer, so it turns null by itself when the window is destroyed, and CurrentOposten()
// returns null while no window exists.
QPointer<TF_Oposten> CurrentOpostenWindow;

// One menu entry; `action` is the address of the window member that receives the created action,
// so the caller can connect and enable it later.
struct OpostenMenuItem {
    QString text;
    const char* name;
    QAction** action;
};

// A grid's pop-up menu "name": the items, a separator and "Abbrechen".
QMenu* OpostenGridMenu(QWidget* grid, const char* name, std::initializer_list<OpostenMenuItem> items)
{
    // The window at the top of the grid's parent chain owns the menu, so the grid must already sit
    // inside the dialog when this is called.
    auto* menu = new QMenu(grid->window());
    menu->setObjectName(QLatin1String(name));
    for (const OpostenMenuItem& item : items) {
        *item.action = menu->addAction(item.text);
        (*item.action)->setObjectName(QLatin1String(item.name));
    }
    menu->addSeparator();
    // Has no handler: choosing it just closes the menu, as any entry does.
    menu->addAction(QStringLiteral("Abbrechen"));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
        [grid, menu](const QPoint& at) { menu->popup(grid->mapToGlobal(at)); });
    return menu;
}

// A panel laid over the window (payment list, progress).
QFrame* OpostenPanel(const char* name, QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setAutoFillBackground(true);
    return panel;
}

QColor OpostenFocusColour()
{
    return QColor(0xFF, 0xFF, 0xE1);
}

// Changes a copy of the palette and only its Base role, so the text and selection colours of the
// field stay as they are.
void SetOpostenEditBackground(QLineEdit* edit, const QColor& color)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, color);
    edit->setPalette(p);
}

// Settled rows green, the open amount of an overdue row by its days past due.
class OpostenRowColours : public QStyledItemDelegate
{
public:
    explicit OpostenRowColours(DbGrid* grid)
        : QStyledItemDelegate(grid)
        , grid_(grid)
    {
    }

protected:
    // Qt asks for this for a cell it is about to paint. Values are read by row number with
    // valueAt, so painting does not move the table's cursor. With no source, a closed table, a row
    // beyond the table's count or a missing field, the cell keeps its usual look.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        DataSource* source = grid_->dataSource();
        Table* t = source ? source->dataSet() : nullptr;
        if (!t || !t->isActive() || index.row() >= t->rowCount())
            return;
        const Field* column = grid_->gridModel()->columnField(index.column());
        const int settled = FieldIndex(*t, QStringLiteral("O_Erledigt"));
        const int due = FieldIndex(*t, QStringLiteral("R_FaelligDatum"));
        if (settled < 0 || due < 0)
            return;
        const bool openColumn
            = column && column->fieldName().compare(QLatin1String("O_OffenSumme"), Qt::CaseInsensitive) == 0;
        // The settled flag and the due date come from the painted row, not the current one. An
        // invalid colour means that the cell gets no background of its own.
        const QColor c = OpostenCellColour(t->valueAt(index.row(), settled).toBool(), openColumn,
            t->valueAt(index.row(), due).toDate(), QDate::currentDate());
        if (c.isValid())
            option->backgroundBrush = c;
    }

private:
    static int FieldIndex(const Table& t, const QString& name)
    {
        const Field* f = t.findField(name);
        // The list holds non-const pointers, so the cast is needed for the comparison; the field
        // itself is not changed. -1 stands for a field the table does not have.
        return f ? int(t.fields().indexOf(const_cast<Field*>(f))) : -1;
    }

    DbGrid* grid_;
};

} // namespace

TF_Oposten* CurrentOposten()
{
    return CurrentOpostenWindow.data();
}

// The number of the last sorted column, kept for the life of the program and therefore across
// windows; -1 until a sort has been reported. It is returned by reference, so sorted() can write
// it and FormActivate read it.
int& OpostenSortColumn()
{
    static int column = -1;
    return column;
}

// DataModule1 must exist, because its item table and source are bound at once. The order is
// widgets first, then connections, then rights and stored placement, as each step uses what the
// one before created. The tables are not opened here: ShowOpostenForm does that around the dialog.
TF_Oposten::TF_Oposten(QWidget* parent)
    : QDialog(parent)
    , payments_(std::make_unique<Table>())
    , placement_(QStringLiteral("VRPlan01.ini"), QStringLiteral("Oposten"))
{
    setObjectName(QStringLiteral("F_Oposten"));
    setWindowTitle(QStringLiteral("Offene Posten"));
    TDataModule1& dm = *DataModule1;
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    // The position of a choice is passed to ApplyFilter as the filter kind, so this order must
    // match the values from OPFilterAll to OPFilterMonth.
    AddOpenItemFilterBar(this, top,
        {QStringLiteral("Alle Rechnungen"), QStringLiteral("Offene Rechnungen"),
            QStringLiteral("Erledigte Rechnungen"), QStringLiteral("Aktuelles Objekt"),
            QStringLiteral("Aktueller Kunde"), QStringLiteral("Aktueller Monat")},
        cbSelectRgState, EditSearch);
    btnSuchen = OpenItemButton(QStringLiteral("Suchen"), "btnSuchen", this);
    top->addWidget(btnSuchen);
    btnInfo = OpenItemButton(QStringLiteral("&?Info?"), "btnInfo", this);
    top->addWidget(btnInfo);
    root->addLayout(top);
    // Not meant to be seen: its text holds the name of the sort field, which placement_ stores
    // with the window so that the first opening can sort by it again.
    lbSort = NewNamed<QLabel>("lbSort", this);
    lbSort->hide();

    Splitter = NewNamed<QSplitter>("Splitter", Qt::Vertical, this);
    // Creating a widget with the splitter as parent adds it there, so this one gets index 0 and
    // PanelUnten index 1. The stretch factors and placeLowerPanel rely on that order.
    auto* upper = new QWidget(Splitter);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    GridOposten = NewNamed<DbGrid>("GridOposten", upper);
    GridOposten->setDataSource(dm.DsOPosten);
    GridOposten->setReadOnly(true);
    // The search names get the room of a usual name; numbers, dates and amounts are measured.
    const struct {
        const char* field;
        const char* title;
        int width;
    } columns[] = {{"R_Nr", "Rechn.-Nr.", 80}, {"R_DatumDruck", "Rech.-D.", 70}, {"R_ANr", "Vorlage", 80},
        {"R_ObjektNr", "O-Nr.", 50}, {"R_OMatch", "Objekt-Bezeichnung", 150}, {"R_KundenNr", "Kdnr.", 50},
        {"R_KMatch", "Kundenname", 130}, {"R_Brutto", "Brutto", 80}, {"O_ZahlSumme", "Bezahlt", 80},
        {"O_OffenSumme", "Offen", 80}, {"O_Mahnungen", "Mahn", 40}};
    for (const auto& c : columns)
        GridOposten->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    // The grid is the delegate's parent as well as its data, so the pointer the delegate keeps
    // cannot outlive the grid.
    GridOposten->setItemDelegate(new OpostenRowColours(GridOposten));
    upperLayout->addWidget(GridOposten, 1);

    auto* navRow = new QHBoxLayout;
    Navigator = NewNamed<DbNavigator>("Navigator", upper);
    Navigator->setDataSource(dm.DsOPosten);
    Navigator->setVisibleButtons({DbNavigator::First, DbNavigator::Prior, DbNavigator::Next,
        DbNavigator::Last, DbNavigator::Delete, DbNavigator::Refresh});
    // DeleteOpenItem asks its own question, and a second one from the navigator would only repeat
    // it.
    Navigator->setConfirmDelete(false);
    Navigator->beforeAction = [this](DbNavigator::Button b) {
        if (b != DbNavigator::Delete)
            return;
        // The delete right and the question come first; the item goes with its payments.
        RunDbAction([this] {
            if (DeleteOpenItem(*DataModule1, *items()))
                RefreshSalden();
        });
        // Thrown after the window's own deletion, whether it was done or refused, so that the
        // navigator does not go on and delete a row itself.
        throw EAbort();
    };
    navRow->addWidget(Navigator);
    navRow->addStretch(1);
    LabelRecNo = NewNamed<QLabel>("LabelRecNo", upper);
    LabelRecCount = NewNamed<QLabel>("LabelRecCount", upper);
    navRow->addWidget(LabelRecNo);
    navRow->addWidget(new QLabel(QStringLiteral("/"), upper));
    navRow->addWidget(LabelRecCount);
    upperLayout->addLayout(navRow);

    PanelUnten = NewNamed<QWidget>("PanelUnten", Splitter);
    auto* detail = new QHBoxLayout(PanelUnten);
    detail->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    CheckErledigt
        = NewNamed<QCheckBox>("CheckErledigt", QStringLiteral("Erledigt / Restbetrag erlassen"), this);
    left->addWidget(CheckErledigt);
    payments_->setObjectName(QStringLiteral("TabZahlung"));
    // The callback lets a booked payment reach the item list and the balances: showBookedPayment
    // re-reads the row, because the recount does not go through the list's own cursor.
    SetupPaymentTable(*payments_, *items(), [this] { showBookedPayment(); });
    dsZahlung_ = new DataSource(payments_.get(), this);
    AddOpenItemPayments(this, left, dsZahlung_, GridZahlung, navZahlung_);
    detail->addLayout(left, 3);

    // Figures and commands beside the payments, the print groups on their own column: the panel
    // stays low, so the list keeps its rows.
    auto* middle = new QVBoxLayout;
    auto* figures = new QHBoxLayout;
    // The due date and the terms decide whether to dun; they are the item's, so read-only.
    auto* terms = new QGridLayout;
    DBTextFaelligDatum = AddOpenItemShownField(
        this, terms, QStringLiteral("Fällig am"), "DBTextFaelligDatum", dm.DsOPosten, "R_FaelligDatum", 0);
    DBTextSkonto = AddOpenItemShownField(
        this, terms, QStringLiteral("Skonto %"), "DBTextSkonto", dm.DsOPosten, "R_ZahlBedSkonto", 1);
    // The days the discount is granted in: the net days would grant it too long.
    DBTextSkontoTage = AddOpenItemShownField(
        this, terms, QStringLiteral("Skonto Tage"), "DBTextSkontoTage", dm.DsOPosten, "R_ZahlBedTage", 2);
    figures->addLayout(terms, 1);
    figures->addSpacing(16);
    auto* saldi = new QVBoxLayout;
    const auto saldo = [this, saldi](const QString& caption, const char* name) {
        return AddOpenItemSaldo(this, saldi, caption, name);
    };
    LabelObjektSaldo = saldo(QStringLiteral("Objekt Saldo"), "LabelObjektSaldo");
    LabelKundeSaldo = saldo(QStringLiteral("Kunde Saldo"), "LabelKundeSaldo");
    LabelGesamtSaldo = saldo(QStringLiteral("Gesamtsaldo"), "LabelGesamtSaldo");
    figures->addLayout(saldi, 1);
    middle->addLayout(figures);
    BitBtnRecalc = OpenItemButton(QStringLiteral("Rechnen"), "BitBtnRecalc", this);
    Button1 = OpenItemButton(QStringLiteral("Ändern"), "Button1", this);
    btnErledigen = OpenItemButton(QStringLiteral("Erledigen"), "btnErledigen", this);
    btnMahnung = OpenItemButton(QStringLiteral("Mahnen"), "btnMahnung", this);
    sbtnAuslag = OpenItemButton(QStringLiteral("Auslagern"), "sbtnAuslag", this);
    btnPost = OpenItemButton(QStringLiteral("Überneh&men"), "btnPost", this);
    btnCancel = OpenItemButton(QStringLiteral("&Abbrechen"), "btnCancel", this);
    auto* commands = new QGridLayout;
    // Entry i goes to row i / 2 and column i % 2. The null at index 5 leaves row 2, column 1
    // empty, so btnPost (6) and btnCancel (7) stand together in row 3.
    QPushButton* const inPairs[]
        = {BitBtnRecalc, Button1, btnMahnung, btnErledigen, sbtnAuslag, nullptr, btnPost, btnCancel};
    for (int i = 0; i < int(std::size(inPairs)); ++i)
        if (inPairs[i])
            commands->addWidget(inPairs[i], i / 2, i % 2);
    middle->addLayout(commands);
    middle->addStretch(1);
    detail->addLayout(middle, 2);
    // They act on the grid that had the focus, so they do not take it.
    btnPost->setFocusPolicy(Qt::NoFocus);
    btnCancel->setFocusPolicy(Qt::NoFocus);
    auto* right = new QVBoxLayout;
    AddOpenItemPrintGroups(this, right,
        {sbtnOPListPrint, sbtnOPListPreview, sbtnZahlPrint, sbtnZahlPreview, sbtnKtoPrint, sbtnKtoPreview,
            sbtnRechPrint, sbtnRechPreview, GroupKtoAusz});
    right->addStretch(1);
    detail->addLayout(right, 1);
    // The list takes what the window gains or loses; the panel keeps the height it was given.
    Splitter->setStretchFactor(0, 1);
    Splitter->setStretchFactor(1, 0);
    root->addWidget(Splitter, 1);

    PopupMahnstatus = OpostenGridMenu(GridOposten, "PopupMahnstatus",
        {{QStringLiteral("Mahnstatus verringern"), "MahnstatusVerringern", &MahnstatusVerringern},
            {QStringLiteral("Mahnstatus erhöhen"), "MahnstatusErhoehen", &MahnstatusErhoehen}});
    connect(MahnstatusVerringern, &QAction::triggered, this, [this] { MahnstatusSetzenClick(-1); });
    connect(MahnstatusErhoehen, &QAction::triggered, this, [this] { MahnstatusSetzenClick(1); });

    PopupZahlung = OpostenGridMenu(GridZahlung, "PopupZahlung",
        {{QStringLiteral("Zahlungseingänge auflisten"), "ZahlungenAuflisten", &ZahlungenAuflisten}});
    connect(ZahlungenAuflisten, &QAction::triggered, this, &TF_Oposten::ZahlungenAuflistenClick);

    // Belongs to no layout of the window: ShowPaymentList gives it a place over the other controls
    // and raises it.
    PanelZahlListe = OpostenPanel("PanelZahlListe", this);
    auto* listLayout = new QVBoxLayout(PanelZahlListe);
    MemoZahlListe = NewNamed<QPlainTextEdit>("MemoZahlListe", PanelZahlListe);
    MemoZahlListe->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    MemoZahlListe->setLineWrapMode(QPlainTextEdit::NoWrap);
    listLayout->addWidget(MemoZahlListe, 1);
    auto* listButtons = new QHBoxLayout;
    btnZahlListeSpeichern
        = OpenItemButton(QStringLiteral("Speichern"), "btnZahlListeSpeichern", PanelZahlListe);
    btnZahlListeDrucken = OpenItemButton(QStringLiteral("Drucken"), "btnZahlListeDrucken", PanelZahlListe);
    btnZahlListeSchliessen
        = OpenItemButton(QStringLiteral("Schließen"), "btnZahlListeSchliessen", PanelZahlListe);
    listButtons->addStretch(1);
    for (QPushButton* b : {btnZahlListeSpeichern, btnZahlListeDrucken, btnZahlListeSchliessen})
        listButtons->addWidget(b);
    listLayout->addLayout(listButtons);
    PanelZahlListe->hide();
    connect(btnZahlListeSpeichern, &QPushButton::clicked, this, &TF_Oposten::btnZahlListeSpeichernClick);
    connect(btnZahlListeDrucken, &QPushButton::clicked, this, &TF_Oposten::btnZahlListeDruckenClick);
    connect(btnZahlListeSchliessen, &QPushButton::clicked, this, &TF_Oposten::btnZahlListeSchliessenClick);

    PanelProgress = OpostenPanel("PanelProgress", this);
    // A window of its own: while it shows, "Abbruch" alone takes input, above the move's window too.
    PanelProgress->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    PanelProgress->setWindowModality(Qt::ApplicationModal);
    auto* progressLayout = new QVBoxLayout(PanelProgress);
    LabelProgress = NewNamed<QLabel>("LabelProgress", PanelProgress);
    ProgressBar = NewNamed<QProgressBar>("ProgressBar", PanelProgress);
    btnAbbruch = OpenItemButton(QStringLiteral("Abbruch"), "btnAbbruch", PanelProgress);
    progressLayout->addWidget(LabelProgress);
    progressLayout->addWidget(ProgressBar);
    progressLayout->addWidget(btnAbbruch, 0, Qt::AlignHCenter);
    PanelProgress->hide();
    connect(btnAbbruch, &QPushButton::clicked, this, &TF_Oposten::btnAbbruchClick);

    search_ = new GridSearch(EditSearch, GridSearch::ListKeys, this);
    search_->setGrid(GridOposten);
    connect(search_, &GridSearch::sorted, this, &TF_Oposten::sorted);
    EditSearch->installEventFilter(this);
    cbSelectRgState->installEventFilter(this);
    for (DbGrid* g : {GridOposten, GridZahlung}) {
        // Entering a grid decides which table the post and cancel commands act on. Leaving one
        // resets just the colour, so the choice still holds while the focus is on a button or in
        // the search field.
        connect(g, &DbGrid::entered, this, [this, g] {
            SetGridColor(g, OpostenFocusColour());
            paymentsFocused_ = g == GridZahlung;
        });
        connect(g, &DbGrid::exited, this, [g] { SetGridColor(g, QColor(Qt::white)); });
    }
    // Ctrl+PageUp and Ctrl+PageDown walk through the window: search field, item list, payments,
    // then btnMahnung. Setting key to 0 marks the key as used, so the grid does not also scroll by
    // it.
    GridOposten->onKeyDown = [this](int& key, Qt::KeyboardModifiers modifiers) {
        if (!(modifiers & Qt::ControlModifier))
            return;
        if (key == Qt::Key_PageUp) {
            EditSearch->setFocus();
            key = 0;
        } else if (key == Qt::Key_PageDown) {
            GridZahlung->setFocus();
            key = 0;
        }
    };
    GridZahlung->onKeyDown = [this](int& key, Qt::KeyboardModifiers modifiers) {
        if ((modifiers & Qt::ControlModifier) && key == Qt::Key_PageUp) {
            GridOposten->setFocus();
            key = 0;
        } else if ((modifiers & Qt::ControlModifier) && key == Qt::Key_PageDown) {
            btnMahnung->setFocus();
            // Alt+K opens the calendar only with the date column selected, the same condition as
            // for the double click below.
            key = 0;
        } else if ((modifiers & Qt::AltModifier) && key == Qt::Key_K
            && GridZahlung->selectedFieldName().compare(QLatin1String("OZ_Datum"), Qt::CaseInsensitive)
                == 0) {
            key = 0;
            PickPaymentDate();
        }
    };
    connect(GridZahlung, &DbGrid::dblClick, this, [this] {
        if (GridZahlung->selectedFieldName().compare(QLatin1String("OZ_Datum"), Qt::CaseInsensitive) == 0)
            PickPaymentDate();
    });
    auto* postKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(postKey, &QShortcut::activated, this, &TF_Oposten::PostClick);
    auto* cancelKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace), this);
    connect(cancelKey, &QShortcut::activated, this, &TF_Oposten::CancelClick);

    // activated() comes from a choice of the user, not from setCurrentIndex. Code that sets the
    // index itself must therefore call ApplyFilter as well, and btnSuchenClick can clear the index
    // without losing its search filter.
    connect(cbSelectRgState, &QComboBox::activated, this, [this](int index) { ApplyFilter(index); });
    connect(btnSuchen, &QPushButton::clicked, this, &TF_Oposten::btnSuchenClick);
    connect(BitBtnRecalc, &QPushButton::clicked, this, &TF_Oposten::BitBtnRecalcClick);
    connect(Button1, &QPushButton::clicked, this, &TF_Oposten::Button1Click);
    connect(btnErledigen, &QPushButton::clicked, this, &TF_Oposten::btnErledigenClick);
    connect(btnMahnung, &QPushButton::clicked, this, &TF_Oposten::btnMahnungClick);
    // clicked() rather than toggled(): it is not emitted when syncItemControls sets the box, so
    // scrolling through the list does not write to the items.
    connect(CheckErledigt, &QCheckBox::clicked, this, &TF_Oposten::CheckErledigtClick);
    connect(sbtnAuslag, &QPushButton::clicked, this, &TF_Oposten::sbtnAuslagClick);
    connect(sbtnOPListPrint, &QPushButton::clicked, this, [this] { PrintList(66000, false); });
    connect(sbtnOPListPreview, &QPushButton::clicked, this, [this] { PrintList(66000, true); });
    connect(sbtnZahlPrint, &QPushButton::clicked, this, [this] { PrintList(67000, false); });
    connect(sbtnZahlPreview, &QPushButton::clicked, this, [this] { PrintList(67000, true); });
    // The form is chosen at the moment of the click: 69000 while the list is filtered by object,
    // otherwise 68000. The group is visible only for the object and customer filters, see
    // ApplyFilter.
    connect(sbtnKtoPrint, &QPushButton::clicked, this,
        [this] { PrintList(filterKind_ == OPFilterObjekt ? 69000 : 68000, false); });
    connect(sbtnKtoPreview, &QPushButton::clicked, this,
        [this] { PrintList(filterKind_ == OPFilterObjekt ? 69000 : 68000, true); });
    connect(sbtnRechPrint, &QPushButton::clicked, this, [this] { PrintRechnung(false); });
    connect(sbtnRechPreview, &QPushButton::clicked, this, [this] { PrintRechnung(true); });
    connect(GridOposten, &DbGrid::dblClick, this, [this] { PrintRechnung(true); });
    connect(btnInfo, &QPushButton::clicked, this, [] { ShowHelpPage(QStringLiteral("Offene_Posten.html")); });
    connect(btnPost, &QPushButton::clicked, this, &TF_Oposten::PostClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_Oposten::CancelClick);
    // Both signals update the settled box: the cursor may reach another row, or the current row
    // may get new values.
    connect(items(), &Table::currentChanged, this, [this] { syncItemControls(); });
    connect(items(), &Table::dataChanged, this, [this] { syncItemControls(); });
    // A re-read (another workstation's change, an item gone meanwhile) may put the cursor on
    // another item without a scroll: the balances and the position follow the row shown.
    connect(items(), &Table::layoutChanged, this, [this] {
        ShowRecordPosition();
        RefreshSalden();
    });
    WatchGoneOpenItems(this, *items());

    btnErledigen->setVisible(IsServiceMode());
    // Must follow the building of the menus as well, because it enables or disables their actions.
    applyRights();

    resize(900, 640);
    PlaceBelowMainForm(this, 0, 0, 0);
    // The properties are named before restore(), and the default size and position are set before
    // it too, so that stored values can replace them.
    placement_.storeProperty(PanelUnten, QStringLiteral("Height"));
    placement_.storeProperty(GridOposten, QStringLiteral("Columns"));
    placement_.storeProperty(lbSort, QStringLiteral("Caption"));
    placement_.restore();
    // Wide enough for every column of the list: the amounts at its right end are what it is for.
    // Where the screen is too small for that, also for the widths stored at a larger one, the names
    // give way first, cut where they must; measured once shown, when the list beside its payments
    // is placed.
    FitWindowToColumnsWhenShown(*this, *GridOposten);
    // A name cut there takes what the list has left, also a scroll bar's room its rows do not need.
    GiveFreeRoomToCutTextsAlways(*GridOposten);
    // The splitter decides the panel's height; the stored one is handed to it once the splitter
    // has its own height, as the window is first shown.
    storedLowerHeight_ = placement_.readValue(QStringLiteral("PanelUnten.Height")).toInt();
    CurrentOpostenWindow = this;
}

TF_Oposten::~TF_Oposten()
{
    // Closed while the source, grid and navigator bound to it still exist. As a member, payments_
    // is destroyed before the QObject base class deletes those children.
    if (payments_->isActive())
        payments_->close();
}

// The item table belongs to the data module and is shared with the rest of the program: its filter
// and open state outlast this window, which is why ShowOpostenForm puts them back.
Table* TF_Oposten::items() const
{
    return DataModule1->TabOposten;
}

// Adds what this window has beyond the shared parts. Disabling is the visible half: Button1Click,
// btnMahnungClick and MahnstatusSetzenClick ask for the right again through changeableItem.
void TF_Oposten::applyRights()
{
    const bool change
        = ApplyOpenItemRights(kOpostenRight, {sbtnOPListPrint, sbtnZahlPrint, sbtnKtoPrint, sbtnRechPrint},
            GridZahlung, CheckErledigt, BitBtnRecalc, sbtnAuslag);
    Button1->setEnabled(change);
    btnMahnung->setEnabled(change);
    MahnstatusVerringern->setEnabled(change);
    MahnstatusErhoehen->setEnabled(change);
}

void TF_Oposten::syncItemControls()
{
    // Holds back the box's signals while it takes over the row's value. The checks for an open
    // table with rows come first in the condition, so the field is not read without a row; in that
    // case the box is cleared.
    const QSignalBlocker block(CheckErledigt);
    Table* t = items();
    CheckErledigt->setChecked(t->isActive() && !t->isEmpty() && RowValue::Bool(t, "O_Erledigt"));
}

// Qt sends a show event again whenever the window reappears, for example after being minimised.
// Both calls can bear that: placeLowerPanel uses up the stored height, and FormActivate returns
// once activated_ is set.
void TF_Oposten::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    placeLowerPanel();
    FormActivate();
}

void TF_Oposten::placeLowerPanel()
{
    // Taking the height and leaving 0 makes this work once; later shows keep the position the user
    // gave the splitter.
    const int lower = std::exchange(storedLowerHeight_, 0);
    if (lower <= 0)
        return;
    // Brings pending layout work up to date, as the splitter's height is needed in the next step.
    layout()->activate();
    const int room = Splitter->height() - Splitter->handleWidth();
    const int least = Splitter->widget(0)->minimumSizeHint().height();
    // Both parts add up to `room`, and the list keeps at least its minimum. With room 595 and
    // least 80, a stored 200 gives 395 and 200, while a stored 560 gives 80 and 515.
    Splitter->setSizes({std::max(least, room - lower), std::min(lower, room - least)});
}

// Runs once per window, at its first show: sorts the list, fills the position and the balances and
// puts the keyboard in the list. It has to wait for the show, because RefreshSalden does nothing
// while the window is hidden.
void TF_Oposten::FormActivate()
{
    if (activated_)
        return;
    activated_ = true;
    WriteSyslog(QStringLiteral("Oposten IN"));
    // The sort column outlives the window; the stored label serves the first opening.
    const int column = OpostenSortColumn();
    const QString field
        = column >= 0 ? GetGridColumnField(GridOposten, column, lbSort->text()) : lbSort->text();
    if (!field.isEmpty() && items()->isActive())
        RunDbAction([&] { sortByField(field); });
    btnSuchen->setEnabled(sortColumn() == 3 || sortColumn() == 5);
    ShowRecordPosition();
    // -1 marks the balances as not read yet. 0 would not do, because RefreshSalden uses 0 for an
    // empty list and would then take the labels as up to date.
    shownObjekt_ = shownKunde_ = -1;
    RefreshSalden();
    GridOposten->setFocus();
}

// Accepting, rejecting and closing a QDialog all end here, so one call covers these ways out. The
// placement is saved first, while the window is still shown with its real sizes.
void TF_Oposten::done(int result)
{
    savePlacement();
    QDialog::done(result);
}

void TF_Oposten::savePlacement()
{
    placement_.save();
}

// Receives each sort the search helper reports. The number goes into the static that outlives the
// window, the field name into the label that is stored; an empty name leaves the last good one
// standing.
void TF_Oposten::sorted(int column, const QString& field)
{
    OpostenSortColumn() = column;
    if (!field.isEmpty())
        lbSort->setText(field);
    btnSuchen->setEnabled(column == 3 || column == 5);
}

void TF_Oposten::ShowRecordPosition()
{
    Table* t = items();
    const bool rows = t->isActive() && !t->isEmpty();
    LabelRecCount->setText(QString::number(rows ? t->recordCount() : 0).rightJustified(5));
    // A negative record number is shown as 0, as is an empty or closed table. Both numbers are
    // padded to five places, so 42 appears with three spaces in front.
    LabelRecNo->setText(QString::number(rows ? qMax(0, t->recNo()) : 0).rightJustified(5));
}

bool TF_Oposten::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditSearch) {
        if (event->type() == QEvent::FocusIn) {
            SetOpostenEditBackground(EditSearch, OpostenFocusColour());
            // The record buttons are out of reach while the user types a search and come back when
            // the field loses the focus.
            Navigator->setEnabled(false);
        } else if (event->type() == QEvent::FocusOut) {
            SetOpostenEditBackground(EditSearch, QColor(Qt::white));
            Navigator->setEnabled(true);
        }
    } else if (watched == cbSelectRgState && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            GridOposten->setFocus();
            // The key counts as handled here. Passed on, Enter could also press a default button
            // of the dialog.
            return true;
        }
    }
    // The focus events handled above still go on to the field, which needs them itself, for
    // instance for its text cursor.
    return QDialog::eventFilter(watched, event);
}

// Uses the grid entered last, not the one that has the focus now, so a shortcut pressed elsewhere
// in the window still finds its table.
Table* TF_Oposten::focusedTable() const
{
    return paymentsFocused_ ? payments_.get() : items();
}

void TF_Oposten::PostClick()
{
    Table* t = focusedTable();
    // Post and cancel make sense only for a row being edited or inserted. In any other state the
    // button and the shortcut do nothing, without a message.
    if (t->isActive() && (t->state() == dsEdit || t->state() == dsInsert))
        RunDbAction([t] { t->post(); });
}

void TF_Oposten::CancelClick()
{
    Table* t = focusedTable();
    if (t->isActive() && (t->state() == dsEdit || t->state() == dsInsert))
        RunDbAction([t] { t->cancel(); });
}

void TF_Oposten::PickPaymentDate()
{
    Table* t = payments_.get();
    // An empty table is refused only in browse state: during an insert there is a new row to take
    // the date, even if it is the first.
    if (!t->isActive() || t->isReadOnly() || (t->state() == dsBrowse && t->isEmpty()))
        return;
    // Created at the first use and kept in the global pointer, so later calls reuse the same
    // calendar.
    if (!F_Kalender)
        CreateKalenderForm();
    const QDate current = RowValue::Date(t, "OZ_Datum");
    F_Kalender->SetDate(DateValueFromDate(current.isValid() ? current : QDate::currentDate()));
    F_Kalender->SetPos(x() + 122, y() + 128);
    if (F_Kalender->ShowModal() != QDialog::Accepted)
        return;
    const QDate chosen = DateFromDateValue(F_Kalender->GetDate());
    RunDbAction([&] {
        // A row already in edit or insert state is used as it is, since it may hold other entries.
        // The date is only set here, not posted; the row stays open until the user posts or
        // cancels.
        if (t->state() == dsBrowse)
            t->edit();
        RowValue::SetDate(*t, "OZ_Datum", chosen);
    });
}

void TF_Oposten::ZahlungenAuflistenClick()
{
    const QDate today = QDate::currentDate();
    // Proposes the whole current month. The last day comes from daysInMonth(), so February ends on
    // the 28th or 29th as the year requires.
    TDateTime from = DateValueFromDate(QDate(today.year(), today.month(), 1));
    TDateTime to = DateValueFromDate(QDate(today.year(), today.month(), today.daysInMonth()));
    if (!EnterDateRange(
            from, to, x() + 122, y() + 128, QStringLiteral("Zahlungen berücksichtigen für den Zeitraum:")))
        return;
    ShowPaymentList(from, to);
}

// Saving and printing become possible with the first line, so an empty list offers neither.
void TF_Oposten::addPaymentListLine(const QString& line)
{
    MemoZahlListe->appendPlainText(line);
    btnZahlListeSpeichern->setEnabled(true);
    btnZahlListeDrucken->setEnabled(true);
}

void TF_Oposten::ShowPaymentList(TDateTime from, TDateTime to)
{
    // The old list is cleared and both buttons are disabled before the reading starts. If reading
    // fails, the panel stays open, empty and with nothing to save or print.
    MemoZahlListe->clear();
    btnZahlListeSpeichern->setEnabled(false);
    btnZahlListeDrucken->setEnabled(false);
    // Covers the window's height less 8 above and below, but at least 200: a window 640 high gives
    // 624, one of 200 still gives 200.
    PanelZahlListe->setGeometry(8, 8, 840, qMax(200, height() - 16));
    PanelZahlListe->show();
    PanelZahlListe->raise();
    QStringList lines;
    if (!RunDbAction([&] { lines = OpostenPaymentListLines(*DataModule1, from, to); }))
        return;
    for (const QString& line : lines)
        addPaymentListLine(line);
    // Appending may leave the view at the last line; the user should begin reading at the first.
    MemoZahlListe->moveCursor(QTextCursor::Start);
    MemoZahlListe->setFocus();
}

bool TF_Oposten::SavePaymentListTo(const QString& path)
{
    QString error;
    // Takes the lines from the memo rather than from the database, so text the user changed there
    // is saved as it stands.
    if (SaveOpostenPaymentList(path, MemoZahlListe->toPlainText().split(u'\n'), &error))
        return true;
    ShowErrorBox(error);
    return false;
}

void TF_Oposten::btnZahlListeSpeichernClick()
{
    QFileDialog dialog(this, QString(), MandantImexPath, QStringLiteral("Textdateien (*.txt)"));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added by the dialog when the user types a name without an extension.
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(OpostenPaymentListDefaultPath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    SavePaymentListTo(dialog.selectedFiles().constFirst());
}

void TF_Oposten::btnZahlListeDruckenClick()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    printer.setDocName(QStringLiteral("Zahlungsliste"));
    MemoZahlListe->document()->print(&printer);
}

void TF_Oposten::btnZahlListeSchliessenClick()
{
    MemoZahlListe->clear();
    PanelZahlListe->hide();
    // The list was opened from the payment grid's menu, so the keyboard goes back there.
    GridZahlung->setFocus();
}

// Applies a filter and sets everything that depends on it: the caption for the reports, the button
// for moving out and the account group. A kind outside the known range, such as -1 for no choice,
// leaves the list untouched.
void TF_Oposten::ApplyFilter(int kind, const QString& searchText)
{
    if (!((kind >= OPFilterAll && kind <= OPFilterMonth) || kind == OPFilterSearch))
        return;
    Table* t = items();
    // The current row is read before the filter changes, because object, customer and month mean
    // those of the item under the cursor now. Afterwards the cursor may stand on another item.
    const QDate date = t->isActive() ? RowValue::Date(t, "R_DatumDruck") : QDate();
    const int objekt = t->isActive() ? RowValue::Int(t, "R_ObjektNr") : 0;
    const int kunde = t->isActive() ? RowValue::Int(t, "R_KundenNr") : 0;
    // Kept as typed, so that btnSuchenClick can propose it again; the filter itself gets the text
    // in capitals.
    searchText_ = searchText;
    RunDbAction([&] {
        // Without a valid date, year and month are passed as 0. The sort column goes along too, as
        // the search text alone does not say which name to search.
        SetOpostenFilter(*DataModule1, kind, objekt, kunde, date.isValid() ? date.year() : 0,
            date.isValid() ? date.month() : 0, sortColumn(), searchText.toUpper());
    });
    filterKind_ = kind;
    switch (kind) {
    case OPFilterAll:
        reportCaption_ = QStringLiteral("[Alle]");
        break;
    case OPFilterOpen:
        reportCaption_ = QStringLiteral("[Offene]");
        break;
    case OPFilterSettled:
        reportCaption_ = QStringLiteral("[Erledigte]");
        break;
    case OPFilterObjekt:
        reportCaption_ = QStringLiteral("[Objekt %1]").arg(objekt);
        break;
    case OPFilterKunde:
        reportCaption_ = QStringLiteral("[Kunde %1]").arg(kunde);
        break;
    case OPFilterMonth:
        // Month first, without a leading zero: an item printed in March 2024 gives [Monat 3/2024].
        reportCaption_ = QStringLiteral("[Monat %1/%2]").arg(date.month()).arg(date.year());
        break;
    default:
        reportCaption_ = QStringLiteral("[Suche: %1]").arg(searchText);
    }
    // Three conditions must hold together: the list shows settled items, the user may export, and
    // the function that does the move has been registered.
    sbtnAuslag->setEnabled(
        kind == OPFilterSettled && CanExport(kOpostenRight) && AppHooks().accounts.StartAuslagerung.isSet());
    // An account statement needs one object or one customer. PrintList is given its form by the
    // same filter kind, so the two must be changed together.
    GroupKtoAusz->setVisible(kind == OPFilterObjekt || kind == OPFilterKunde);
}

void TF_Oposten::showSalden(const TOPSalden& s)
{
    LabelObjektSaldo->setText(OpenItemSaldoText(s.objekt));
    LabelKundeSaldo->setText(OpenItemSaldoText(s.kunde));
    LabelGesamtSaldo->setText(OpenItemSaldoText(s.gesamt));
}

void TF_Oposten::RecalcOPosten(bool recount)
{
    Table* t = items();
    if (!t->isActive() || t->isEmpty())
        return;
    RunDbAction([&] {
        // The leading colons call the free function; without them the name would mean this method.
        showSalden(::RecalcOPosten(*DataModule1, *t, recount));
        // Records whose balances are now on the labels, so that the next RefreshSalden for the
        // same object and customer does not read them again.
        shownObjekt_ = RowValue::Int(t, "R_ObjektNr");
        shownKunde_ = RowValue::Int(t, "R_KundenNr");
    });
}

void TF_Oposten::showBookedPayment()
{
    // The item was recounted through a cursor of its own: the list reads its row again.
    Table* t = items();
    // Only in browse state, so that a change in progress on the list's own row is not disturbed by
    // the re-read.
    if (t->isActive() && t->state() == dsBrowse)
        t->refresh();
    syncItemControls();
    // Object and customer are the same as before the payment, but their sums have changed. Without
    // the reset RefreshSalden would see an unchanged pair and leave the old figures.
    shownObjekt_ = shownKunde_ = -1;
    RefreshSalden();
}

void TF_Oposten::RefreshSalden()
{
    // Hidden, the window counts when it is shown: a closed one reads nothing more. Nor does one
    // whose list a backup closed meanwhile.
    Table* t = items();
    if (!isVisible() || !t->isActive())
        return;
    const int objekt = !t->isEmpty() ? RowValue::Int(t, "R_ObjektNr") : 0;
    const int kunde = !t->isEmpty() ? RowValue::Int(t, "R_KundenNr") : 0;
    // Balances belong to an object and a customer, not to one item, so scrolling between items of
    // the same pair costs no query. Whoever changes amounts must reset the pair first.
    if (objekt == shownObjekt_ && kunde == shownKunde_)
        return;
    RunDbAction([&] { showSalden(OPSalden(objekt, kunde)); });
    shownObjekt_ = objekt;
    shownKunde_ = kunde;
}

void TF_Oposten::BitBtnRecalcClick()
{
    Table* t = items();
    if (!t->isActive() || !CanChange(kOpostenRight))
        return;
    RunDbAction([&] {
        // Recounts the items the current filter shows, one after the other. The balances are not
        // taken from the single results but read once after the loop.
        for (t->first(); !t->eof(); t->next())
            ::RecalcOPosten(*DataModule1, *t, true);
    });
    shownObjekt_ = shownKunde_ = -1;
    RefreshSalden();
}

// Common entry check for commands that change an item. Null means the caller just returns: without
// an open table or a row nothing is said, without the change right a notice has already been
// shown.
Table* TF_Oposten::changeableItem()
{
    Table* t = items();
    if (!t->isActive() || t->isEmpty())
        return nullptr;
    if (!CanChange(kOpostenRight)) {
        ShowNoticeBox(QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
        return nullptr;
    }
    return t;
}

void TF_Oposten::Button1Click()
{
    Table* t = changeableItem();
    if (!t)
        return;
    // The dialog is reached through a hook, so this window needs no direct link to it; an unset
    // hook leads to a notice instead of a call.
    if (DocumentUi().ShowFakAdrDialog.isSet())
        DocumentUi().ShowFakAdrDialog(*t);
    else
        ShowNoticeBox(QStringLiteral("Funktion nicht verfügbar: ShowFakAdrDialog"));
    t->refresh();
}

void TF_Oposten::btnErledigenClick()
{
    Table* t = items();
    if (!t->isActive() || t->isEmpty())
        return;
    // The current item's print date is the limit, so the user chooses it by placing the cursor.
    // The question shows the date before anything is written; an item without one passes NoDate.
    const QDate d = RowValue::Date(t, "R_DatumDruck");
    if (!AskYesNo(QStringLiteral("Alle Rechnungen mit Rechnungsdatum vor \r")
            + d.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" erledigt setzen?")))
        return;
    RunDbAction(
        [&] { SettleOpenItemsBefore(*DataModule1, *t, d.isValid() ? DateValueFromDate(d) : NoDate); });
    RecalcOPosten(false);
}

void TF_Oposten::btnMahnungClick()
{
    Table* t = changeableItem();
    if (!t)
        return;
    // Asked before the question, so the user does not confirm a reminder that cannot be written.
    const QString block = MahnBlockText(*DataModule1, *t);
    if (!block.isEmpty()) {
        ShowErrorBox(block);
        return;
    }
    if (!AskYesNo(QStringLiteral("Möchten Sie wirklich eine Mahnung schreiben?")))
        return;
    // Read once and used for both the letter and the stored level, so the two agree: an item at
    // level 1 gets letter 2 and then level 2. The level is stored only if WriteMahnung reports
    // success; a letter given up leaves the item as it was.
    const int shown = RowValue::Int(t, "O_Mahnungen");
    if (WriteMahnung(shown + 1))
        RunDbAction([&] { StoreMahnLevel(*t, shown, shown + 1, true); });
}

// Corrects the level without writing a letter. `tag` is the direction from the menu, -1 or 1, and
// ChangedMahnLevel works out the new level from it.
void TF_Oposten::MahnstatusSetzenClick(int tag)
{
    Table* t = changeableItem();
    if (!t)
        return;
    if (!AskYesNo(QStringLiteral("Möchten Sie wirklich den Mahnstatus verändern?")))
        return;
    const int shown = RowValue::Int(t, "O_Mahnungen");
    RunDbAction([&] { StoreMahnLevel(*t, shown, ChangedMahnLevel(shown, tag), false); });
}

void TF_Oposten::CheckErledigtClick(bool settled)
{
    Table* t = items();
    if (!t->isActive() || t->isEmpty())
        return;
    RunDbAction([&] { SetOpenItemSettled(*DataModule1, *t, settled); });
    // The click has already switched the box. If the change was refused, this sets it back to what
    // the row really holds.
    syncItemControls();
    shownObjekt_ = shownKunde_ = -1;
    RefreshSalden();
}

void TF_Oposten::btnSuchenClick()
{
    // The button is enabled only for sort columns 3 and 5, so whatever is not 3 here is the
    // customer search.
    const QString title = sortColumn() == 3 ? QStringLiteral("Suchen nach Objekt-Bezeichnung")
                                            : QStringLiteral("Suchen nach Kundenname");
    QString text = searchText_;
    if (!ExecuteCaptionDialog(text, title, x() + 500, y() + 200, 300))
        return;
    ApplyFilter(OPFilterSearch, text);
    // A search is none of the listed choices, so the box shows an empty selection.
    cbSelectRgState->setCurrentIndex(-1);
}

// Sorts by date to find the oldest invoice, asks for a cut-off date, runs the move and then puts
// sorting and filter back. The hook and the export right are checked again here, apart from the
// button's state.
void TF_Oposten::sbtnAuslagClick()
{
    if (!AppHooks().accounts.StartAuslagerung.isSet()) {
        ShowNoticeBox(QStringLiteral("Funktion nicht verfügbar: StartAuslagerung"));
        return;
    }
    if (!CanExport(kOpostenRight)) {
        ShowNoticeBox(QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
        return;
    }
    Table* t = items();
    if (!t->isActive())
        return;
    // Remembered before the list is sorted by date, so that the user's own order can be restored
    // at the end.
    const int oldColumn = sortColumn();
    TDateTime first = NoDate;
    // A refusal here is its one box: the road goes no further (a lost session closed the window).
    if (!RunDbAction([&] {
            sortByField(QStringLiteral("R_DatumDruck"));
            t->first();
            // With the list sorted by date, its first row supplies the start date shown in the
            // dialog. An empty list or a row without a date leaves NoDate.
            if (!t->isEmpty() && !RowValue::IsNull(*t, "R_DatumDruck"))
                first = DateValueFromDate(RowValue::Date(t, "R_DatumDruck"));
        }))
        return;
    TDateTime cutoff = ProposedOpostenCutoff(QDate::currentDate(), first);
    // If the user cancels the date dialog, the move is skipped but the steps below still restore
    // the list. Only a move that failed returns at once.
    if (AskGrenzdatum(cutoff, x() + 542, y() + 376, first,
            QStringLiteral("Rechnungen auslagern bis einschließlich"),
            QStringLiteral("Rechnungen sind vorhanden ab"))
        && !runAuslagerung(cutoff))
        return;
    // The backups around the move close the tables; one that could not open them again (the
    // session lost) has told why, and the list stays empty.
    if (!t->isActive())
        return;
    RunDbAction([&] {
        if (oldColumn >= 0)
            sortByField(GetGridColumnField(GridOposten, oldColumn, QString()));
    });
    // Setting the index does not apply the filter, so the next line does it; together they bring
    // the list back to all items.
    cbSelectRgState->setCurrentIndex(0);
    ApplyFilter(OPFilterAll);
    GridOposten->setFocus();
}

// False means a database step failed and the caller should stop. Finding nothing to move is
// reported to the user but returns true, because the list must still be restored.
bool TF_Oposten::runAuslagerung(TDateTime cutoff)
{
    int settled = 0;
    if (!RunDbAction([&] { settled = CountSettledOpostenUpTo(cutoff); }))
        return false;
    if (settled == 0) {
        ShowErrorBox(QStringLiteral("Keine Einträge gefunden!"));
        return true;
    }
    // The marks live only inside the move's transaction: a move refused as a whole or stopped by
    // "Abbruch" leaves none, and what stays loses its mark before the move commits.
    AuslagMarking marking{[this, cutoff](const AuslagProgress&) { return markForAuslagerung(cutoff); },
        [this, cutoff] {
            // The guard hides the panel on leaving the callback, also when the clean-up throws;
            // otherwise the modal panel would keep blocking input.
            const auto hide = qScopeGuard([this] { PanelProgress->hide(); });
            // The notice appears only when settled items up to the date are still there. The
            // finishing step runs in either case.
            if (CountSettledOpostenUpTo(cutoff) > 0)
                showProgress(
                    QStringLiteral("Nicht übertragene Sätze werden wieder hergestellt.\rBitte warten..."));
            FinishOpostenAuslagerung(cutoff);
        }};
    return RunDbAction([&] {
        {
            // The inner block ends the life of `prepared` before the tables are read again, so the
            // marking callbacks are held just for the move itself.
            const AuslagPrepared prepared(std::move(marking));
            AppHooks().accounts.StartAuslagerung(QStringLiteral("OpKopf.DB"), QStringLiteral("OpSatz.DB"),
                QStringLiteral("Rechkopf.DB"), QStringLiteral("Rechsatz.DB"));
        }
        for (Table* shown : {items(), payments_.get()})
            if (shown->isActive())
                shown->refresh();
    });
}

// Marks the items to be moved while showing progress. No value means the user stopped it; a list,
// even an empty one, means the marking ran to its end and names the items left out.
std::optional<QStringList> TF_Oposten::markForAuslagerung(TDateTime cutoff)
{
    const auto hide = qScopeGuard([this] { PanelProgress->hide(); });
    // Reset for each run, or an earlier "Abbruch" would stop this one at its first progress
    // report.
    cancelled_ = false;
    ProgressBar->setValue(0);
    showProgress(QStringLiteral("OP-Datei wird vorbereitet."));
    ClearOpostenAuslagMarks([this] { showProgress(QStringLiteral("Zahlungsdatei wird vorbereitet.")); });
    showProgress(QStringLiteral("Auszulagernde Rechnungen werden markiert.\rBitte warten..."));
    QStringList left; // items another workstation holds
    const bool complete = MarkOpostenForAuslagerung(
        cutoff,
        [this](int position, int total) {
            // The total is known only to the marking loop, so the range is set from here and
            // before the value.
            ProgressBar->setMaximum(total);
            ProgressBar->setValue(position);
            // Lets the click on "Abbruch" arrive while the loop is running. The answer below is
            // then false, which tells the loop to stop.
            QCoreApplication::processEvents();
            return !cancelled_;
        },
        &left);
    if (!complete)
        return std::nullopt;
    return left;
}

void TF_Oposten::showProgress(const QString& text)
{
    // The texts use a carriage return for a new line, as the message boxes do, while a QLabel
    // breaks at a line feed.
    LabelProgress->setText(QString(text).replace(u'\r', u'\n'));
    // The panel is a window of its own, so its place is given in screen coordinates. In a dialog
    // of 900 by 640 its 400 by 120 start at 250, 260, which centres it.
    PanelProgress->setGeometry(
        QRect(mapToGlobal(QPoint(width() / 2 - 200, height() / 2 - 60)), QSize(400, 120)));
    PanelProgress->show();
    PanelProgress->raise();
    // Gives the panel a chance to paint before the caller starts its long step, during which the
    // event loop does not run.
    QCoreApplication::processEvents();
}

void TF_Oposten::btnAbbruchClick()
{
    // Sets only the flag. The marking loop sees it after its next progress report, so the text
    // asks the user to wait.
    cancelled_ = true;
    LabelProgress->setText(QStringLiteral("Funktion wird abgebrochen.\nBitte warten..."));
}

void TF_Oposten::PrintList(int formType, bool preview)
{
    const int id = SelectPrintForm(formType, 0, x() + 100, y() + 140);
    // A choice outside the requested family, which includes a selection that gave no usable form,
    // ends here before a layout path is looked up.
    if (!SameFormFamily(id, formType))
        return;
    const QString layout = PrintFormPath(id);
    switch (formType) {
    case 66000:
        PrintOpliste01Report(preview, QString(), reportCaption_, QString(), layout);
        break;
    case 67000:
        PrintOpliste02Report(preview, layout);
        break;
    case 68000:
        PrintOpliste03Report(preview, reportCaption_, QString(), layout);
        break;
    // Reached with 69000, the account statement by object; the other three numbers the buttons
    // pass have a case above.
    default:
        PrintOpliste04Report(preview, reportCaption_, QString(), layout);
    }
}

void TF_Oposten::PrintRechnung(bool preview)
{
    Table* t = items();
    if (!t->isActive() || t->isEmpty())
        return;
    // An item remembers the form it was printed with. If that number does not belong to the
    // invoice family, the user chooses one, and it is stored with the item so the next print does
    // not ask.
    int form = RowValue::Int(t, "R_PrintFormNo");
    if (!SameFormFamily(form, 10000)) {
        form = SelectPrintForm(10000, 0, x() + 100, y() + 140);
        if (!SameFormFamily(form, 10000))
            return;
        RunDbAction([&] {
            t->edit();
            RowValue::SetInt(*t, "R_PrintFormNo", form);
            t->post();
        });
    }
    PrintRechnungReport(RowValue::Int(t, "R_ID"), false, preview, PrintFormPath(form));
}

// Opens what the dialog needs, runs it and puts the shared state back. The items are opened before
// the payments and closed after them, and a table that was already open is left open for its other
// users.
void ShowOpostenForm()
{
    TDataModule1& dm = *DataModule1;
    // Lives until the function returns, so it covers the whole time the dialog is open.
    AutoRefreshGuard noRefresh;
    Table* t = dm.TabOposten;
    const bool wasOpen = t->isActive();
    if (!wasOpen)
        t->open();
    TF_Oposten form;
    // Set for the time of the dialog and put back to 0 below, also when the list is empty and the
    // dialog is not shown.
    ReportSourceKind = 1;
    form.TabZahlung()->open();
    if (t->isEmpty()) {
        ShowErrorBox(QStringLiteral("Es sind keine offenen Posten erfasst!"));
    } else {
        form.cbSelectRgState->setCurrentIndex(0);
        // Needed besides setCurrentIndex, which does not trigger the filter. It also sets the
        // report caption and the state of the button for moving out before the window appears.
        form.ApplyFilter(OPFilterAll);
        form.GroupKtoAusz->setVisible(false);
        form.exec();
        // The filter sits on the shared table, so it is taken off after the dialog; otherwise the
        // next user of the table would see only part of the items.
        RunDbAction([&] { SetOpostenFilter(dm, OPFilterAll, 0, 0, 0, 0, 0, QString()); });
    }
    ReportSourceKind = 0;
    form.TabZahlung()->close();
    if (!wasOpen)
        t->close();
}
