/*
 * Runs the window of open incoming invoices: the list of payables, the payments of the current
 * one, balances, filters, printing and the move of settled invoices to the archive. The list works
 * directly on the data module's TabOErKopf, so sorting, filtering and cursor moves act on a shared
 * table, while the payments have a table owned by the window. A change of the current row updates
 * the controls and, when the supplier changes, the balances; holdSalden_ suppresses that counting
 * during larger steps, which then end in one forced count. Database work goes through RunDbAction,
 * whose result tells whether to go on. ShowOpERForm opens the table, applies the first filter,
 * runs the dialog and puts the shared state back.
 */
#include "accounts/payables/OpER.h"

#include "accounts/Auslag.h"
#include "accounts/OpenItemGoneRow.h"
#include "accounts/OpenItemWindowParts.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/Money.h"
#include "core/base/Syslog.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DsTools.h"
#include "core/documents/ReportSource.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbText.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/DbGridModel.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/FormPlacement.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/registry/SelForm.h"
#include "shell/dialogs/GridSearch.h"
#include "shell/dialogs/Kalender.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace
{

// A QPointer turns null by itself when the window is destroyed, so CurrentOpER answers null rather
// than a dangling pointer once the dialog is gone.
QPointer<TF_OpER> CurrentOpERWindow;

// The list's sort column lives as long as the program runs; -1: none yet.
int OpERSortColumn = -1;

// Settled rows and overdue open amounts in their colours.
class OpERColorDelegate : public QStyledItemDelegate
{
public:
    OpERColorDelegate(DbGrid* grid)
        : QStyledItemDelegate(grid)
        , grid_(grid)
    {
    }

protected:
    // Reads the painted row by its index and leaves the table's current record alone. A missing
    // table or field, or a row index beyond the present row count, leaves the cell in its normal
    // look.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        Table* t = grid_->gridModel()->table();
        const Field* settled = t ? t->findField(QStringLiteral("O_Erledigt")) : nullptr;
        const Field* due = t ? t->findField(QStringLiteral("R_FaelligDatum")) : nullptr;
        const Field* cell = grid_->gridModel()->columnField(index.column());
        if (!settled || !due || index.row() >= t->rowCount())
            return;
        // The last argument is true for cells of the O_OffenSumme column, compared without regard
        // to case, so the open amount can be coloured differently from the rest of its row. An
        // invalid colour means no change of background.
        const QColor color = PayableCellColor(t->valueAt(index.row(), settled->index()).toBool(),
            t->valueAt(index.row(), due->index()).toDate(), QDate::currentDate(),
            cell && cell->fieldName().compare(QLatin1String("O_OffenSumme"), Qt::CaseInsensitive) == 0);
        if (color.isValid())
            option->backgroundBrush = color;
    }

private:
    DbGrid* grid_;
};

} // namespace

TF_OpER* CurrentOpER()
{
    return CurrentOpERWindow.data();
}

// Needs an existing DataModule1, which is dereferenced at once. The payments table is set up here
// but opened later, by the first successful ApplyFilter.
TF_OpER::TF_OpER(QWidget* parent)
    : QDialog(parent)
    , payments_(std::make_unique<Table>())
    , placement_(std::make_unique<FormPlacement>(QStringLiteral("VRPlan01.ini"), QStringLiteral("OpER")))
{
    setObjectName(QStringLiteral("F_OpER"));
    setWindowTitle(QStringLiteral("Offene Eingangsrechnungen"));
    TDataModule1& dm = *DataModule1;
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    AddOpenItemFilterBar(this, top,
        {QStringLiteral("Alle Rechnungen"), QStringLiteral("Offene Rechnungen"),
            QStringLiteral("Erledigte Rechnungen"), QStringLiteral("Aktueller Lieferant"),
            QStringLiteral("Aktueller Monat")},
        cbSelectRgState, EditSearch);
    LabelRecordPosition = NewNamed<QLabel>("LabelRecordPosition", this);
    top->addWidget(LabelRecordPosition);
    root->addLayout(top);

    GridOpER = NewNamed<DbGrid>("GridOpER", this);
    GridOpER->setDataSource(dm.DsOErKopf);
    GridOpER->setReadOnly(true);
    const std::pair<const char*, const char*> columns[]
        = {{"R_Nr", "Rechn.-Nr."}, {"R_DatumDruck", "Rech.-Datum"}, {"R_FaelligDatum", "Fälligkeit"},
            {"E_LiefRgNr", "Lief.-Rechn.-Nr."}, {"R_KundenNr", "Lief.-Nr."}, {"R_KMatch", "Lieferantenname"},
            {"R_Brutto", "Brutto"}, {"O_ZahlSumme", "Bezahlt"}, {"O_OffenSumme", "Offen"}};
    for (const auto& [field, title] : columns)
        GridOpER->addColumn(QLatin1String(field), QString::fromUtf8(title));
    GridOpER->setItemDelegate(new OpERColorDelegate(GridOpER));
    root->addWidget(GridOpER, 3);
    search_ = new GridSearch(EditSearch, GridSearch::ListKeys, this);
    search_->setGrid(GridOpER);
    // Remembers the column in a file-wide variable, from which showEvent restores the sorting when
    // the window is opened again.
    connect(search_, &GridSearch::sorted, this, [](int column, const QString&) { OpERSortColumn = column; });

    Navigator = NewNamed<DbNavigator>("Navigator", this);
    Navigator->setDataSource(dm.DsOErKopf);
    Navigator->setVisibleButtons({DbNavigator::First, DbNavigator::Prior, DbNavigator::Next,
        DbNavigator::Last, DbNavigator::Delete, DbNavigator::Refresh});
    // Runs before the navigator acts. Throwing EAbort after the notice is what stops the deletion;
    // returning normally would let it go ahead.
    Navigator->beforeAction = [](DbNavigator::Button b) {
        // A payable goes with its payments and lines through the data module, after the right.
        if (b == DbNavigator::Delete && !CanDelete(kOpERRight)) {
            ShowNoticeBox(QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
            throw EAbort();
        }
    };
    root->addWidget(Navigator);

    auto* detail = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    CheckErledigt = NewNamed<QCheckBox>("CheckErledigt", QStringLiteral("Erledigt "), this);
    left->addWidget(CheckErledigt);
    payments_->setObjectName(QStringLiteral("TabZahlung"));
    // The callback receives the balances already counted after a payment was booked, so they are
    // shown without another count.
    SetupERPaymentTable(*payments_, *payables(), dm, [this](const TERSalden& s) {
        // Booked through a cursor of its own: the list reads the payable's row again, once the due
        // date its move corrected is stored.
        Table* list = payables();
        // The order matters: a pending edit is posted first, and the refresh is done in browse
        // state alone, so that reading the row again does not meet unsaved changes.
        if (list->state() == dsEdit)
            list->post();
        if (list->state() == dsBrowse)
            list->refresh();
        showSalden(s);
        // Noting the supplier here tells RefreshSalden that the labels already belong to it, which
        // spares a second count at the next move within the same supplier.
        shownLieferant_ = RowValue::Int(payables(), "R_KundenNr");
        syncPayableControls();
    });
    dsZahlung_ = new DataSource(payments_.get(), this);
    AddOpenItemPayments(this, left, dsZahlung_, GridZahlung, NavZahlung);
    detail->addLayout(left, 2);

    auto* right = new QVBoxLayout;
    auto* values = new QGridLayout;
    // Places a caption and its bound value side by side, using two grid columns per logical
    // column: column 0 takes cells 0 and 1, column 1 takes cells 2 and 3.
    const auto shown
        = [this, values](const QString& caption, const char* name, const char* field, int row, int column) {
              values->addWidget(new QLabel(caption, this), row, column * 2);
              auto* text = new DbText(this);
              text->setObjectName(QLatin1String(name));
              text->bind(DataModule1->DsOErKopf, QLatin1String(field));
              text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
              values->addWidget(text, row, column * 2 + 1);
          };
    shown(QStringLiteral("Skonto %"), "DBTextSkonto", "R_ZahlBedSkonto", 0, 0);
    shown(QStringLiteral("Skonto Tage"), "DBTextSkontoTage", "R_ZahlBedTage", 0, 1);
    shown(QStringLiteral("Skonto %"), "DBTextSkonto2", "R_ZahlBedSkonto2", 1, 0);
    shown(QStringLiteral("Skonto Tage"), "DBTextSkontoTage2", "R_ZahlBedTage2", 1, 1);
    right->addLayout(values);
    const auto saldo = [this, right](const QString& caption, const char* name) {
        return AddOpenItemSaldo(this, right, caption, name);
    };
    LabelLieferantSaldo = saldo(QStringLiteral("Saldo Lieferant"), "LabelLieferantSaldo");
    LabelGesamtSaldo = saldo(QStringLiteral("Gesamtsaldo"), "LabelGesamtSaldo");
    BitBtnRecalc = OpenItemButton(QStringLiteral("Rechnen"), "BitBtnRecalc", this);
    sbtnAuslag = OpenItemButton(QStringLiteral("Auslagern"), "sbtnAuslag", this);
    btnInfo = OpenItemButton(QStringLiteral("&?Info?"), "btnInfo", this);
    for (QPushButton* b : {BitBtnRecalc, sbtnAuslag, btnInfo})
        right->addWidget(b);
    AddOpenItemPrintGroups(this, right,
        {sbtnOPListPrint, sbtnOPListPreview, sbtnZahlPrint, sbtnZahlPreview, sbtnKtoPrint, sbtnKtoPreview,
            sbtnRechPrint, sbtnRechPreview, GroupKtoAusz});
    auto* buttons = new QHBoxLayout;
    btnPost = OpenItemButton(QStringLiteral("Überneh&men"), "btnPost", this);
    btnCancel = OpenItemButton(QStringLiteral("&Abbrechen"), "btnCancel", this);
    // In a QDialog, Return would otherwise press an auto-default button. In the search box Return
    // is meant to move the focus to the list, not to post or cancel.
    btnPost->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnPost);
    buttons->addWidget(btnCancel);
    right->addLayout(buttons);
    detail->addLayout(right, 1);
    PanelUnten = NewNamed<QWidget>("PanelUnten", this);
    detail->setContentsMargins(0, 0, 0, 0);
    PanelUnten->setLayout(detail);
    root->addWidget(PanelUnten, 2);

    new QShortcut(QKeySequence(Qt::Key_F10), this, this, &TF_OpER::btnPostClick);
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace), this, this, &TF_OpER::btnCancelClick);
    // Ctrl+PageUp and Ctrl+PageDown walk between search box, list, payments and the settled box.
    // The key is set to 0 only when it was used here; other keys go on unchanged to the grid.
    GridOpER->onKeyDown = [this](int& key, Qt::KeyboardModifiers modifiers) {
        if (!(modifiers & Qt::ControlModifier))
            return;
        if (key == Qt::Key_PageUp)
            EditSearch->setFocus();
        else if (key == Qt::Key_PageDown)
            GridZahlung->setFocus();
        else
            return;
        key = 0;
    };
    GridZahlung->onKeyDown = [this](int& key, Qt::KeyboardModifiers modifiers) {
        // Alt+K opens the calendar for the payment date and is tested before the Ctrl check below,
        // which would otherwise return first.
        if (key == Qt::Key_K && (modifiers & Qt::AltModifier)) {
            key = 0;
            PickPaymentDate();
            return;
        }
        if (!(modifiers & Qt::ControlModifier))
            return;
        if (key == Qt::Key_PageUp)
            GridOpER->setFocus();
        else if (key == Qt::Key_PageDown)
            CheckErledigt->setFocus();
        else
            return;
        key = 0;
    };
    // While the search box has the focus its keys are not the navigator's.
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this,
        [this](QWidget*, QWidget* now) { Navigator->setEnabled(now != EditSearch); });
    connect(EditSearch, &QLineEdit::returnPressed, GridOpER, qOverload<>(&QWidget::setFocus));

    // The entry's index is passed on as the filter kind, so the order of the texts given to the
    // filter bar has to match the OpERFilter constants. The activated signal comes from a choice
    // by the user, not from setCurrentIndex.
    connect(cbSelectRgState, &QComboBox::activated, this, [this](int index) {
        ApplyFilter(index);
        GridOpER->setFocus();
    });
    connect(BitBtnRecalc, &QPushButton::clicked, this, &TF_OpER::BitBtnRecalcClick);
    connect(CheckErledigt, &QCheckBox::clicked, this, &TF_OpER::CheckErledigtClick);
    connect(sbtnAuslag, &QPushButton::clicked, this, &TF_OpER::sbtnAuslagClick);
    connect(btnInfo, &QPushButton::clicked, this, [] { ShowHelpPage(QStringLiteral("Wareneingang.html")); });
    connect(btnPost, &QPushButton::clicked, this, &TF_OpER::btnPostClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_OpER::btnCancelClick);
    // The number is the form type by which PrintList chooses the report: 42000 the open-item list,
    // 43000 the payments group, 44000 the supplier's statement.
    connect(sbtnOPListPrint, &QPushButton::clicked, this, [this] { PrintList(42000, false); });
    connect(sbtnOPListPreview, &QPushButton::clicked, this, [this] { PrintList(42000, true); });
    connect(sbtnZahlPrint, &QPushButton::clicked, this, [this] { PrintList(43000, false); });
    connect(sbtnZahlPreview, &QPushButton::clicked, this, [this] { PrintList(43000, true); });
    connect(sbtnKtoPrint, &QPushButton::clicked, this, [this] { PrintList(44000, false); });
    connect(sbtnKtoPreview, &QPushButton::clicked, this, [this] { PrintList(44000, true); });
    connect(sbtnRechPrint, &QPushButton::clicked, this, [this] { PrintRechnung(false); });
    connect(sbtnRechPreview, &QPushButton::clicked, this, [this] { PrintRechnung(true); });
    connect(GridOpER, &DbGrid::dblClick, this, [this] { PrintRechnung(true); });
    connect(GridZahlung, &DbGrid::dblClick, this, [this] { PickPaymentDate(); });
    // Moving to another row may change the supplier, so the balances are checked too. A change of
    // data, connected below, updates just the settled box and the position.
    connect(payables(), &Table::currentChanged, this, [this] {
        syncPayableControls();
        RefreshSalden();
    });
    connect(payables(), &Table::dataChanged, this, [this] { syncPayableControls(); });
    WatchGoneOpenItems(this, *payables());

    // The properties have to be registered before restore, which can bring back only what it knows
    // of.
    placement_->storeProperty(PanelUnten, QStringLiteral("Height"));
    placement_->storeProperty(GridOpER, QStringLiteral("Columns"));
    placement_->restore();
    // As the open receivables: below the main window and wide enough for the amounts at the
    // list's right end; where the screen is too small for that, the texts give way first, cut where
    // they must.
    resize(900, 640);
    PlaceBelowMainForm(this, 0, 0, 0);
    FitWindowToColumnsWhenShown(*this, *GridOpER);
    GiveFreeRoomToCutTextsAlways(*GridOpER);
    applyRights();
    CurrentOpERWindow = this;
}

TF_OpER::~TF_OpER()
{
    // The controls go before this object: a focus change on the way must not reach them.
    disconnect(focusConnection_);
    // The payments table can still be open if the window goes without ShowOpERForm closing it.
    if (payments_->isActive())
        payments_->close();
}

Table* TF_OpER::payables() const
{
    return DataModule1->TabOErKopf;
}

Table* TF_OpER::focusedTable() const
{
    // A cell's editor counts as its grid.
    const QWidget* focus = focusWidget();
    // Decides which table F10 and cancel act on. Anything outside the payments grid, including no
    // focus at all, means the payables.
    return focus && (focus == GridZahlung || GridZahlung->isAncestorOf(focus)) ? payments_.get() : payables();
}

void TF_OpER::applyRights()
{
    // The shared helper sets the controls both open-item windows have in common and answers
    // whether changes are allowed; the payments navigator follows that answer.
    const bool change
        = ApplyOpenItemRights(kOpERRight, {sbtnOPListPrint, sbtnZahlPrint, sbtnKtoPrint, sbtnRechPrint},
            GridZahlung, CheckErledigt, BitBtnRecalc, sbtnAuslag);
    NavZahlung->setEnabled(change);
}

void TF_OpER::syncPayableControls()
{
    // The box merely mirrors the current row here, so its signals are held back and the update is
    // not taken for a change by the user. With a closed or empty table it is unchecked.
    const QSignalBlocker block(CheckErledigt);
    Table* t = payables();
    CheckErledigt->setChecked(t->isActive() && !t->isEmpty() && RowValue::Bool(t, "O_Erledigt"));
    ShowRecordPosition();
}

void TF_OpER::ShowRecordPosition()
{
    Table* t = payables();
    const int count = t->isActive() ? t->recordCount() : 0;
    // The row index counts from 0, so index 3 of 12 rows is shown as 4 / 12, both numbers padded
    // to five places. A closed table shows 0 / 0.
    const int number = t->isActive() ? t->currentRow() + 1 : 0;
    LabelRecordPosition->setText(QString::number(number).rightJustified(5) + QStringLiteral(" / ")
        + QString::number(count).rightJustified(5));
}

void TF_OpER::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    WriteSyslog(QStringLiteral("OpER IN"));
    // Sorting can move the current row and so trigger RefreshSalden. The hold keeps those calls
    // from counting; the forced call after it counts once for the row finally current.
    holdSalden_ = true;
    RunDbAction([this] {
        // The first opening in a program run sorts by R_Nr; later ones use the column remembered
        // from the last sort.
        if (OpERSortColumn < 0)
            search_->sortByField(QStringLiteral("R_Nr"));
        else
            search_->sortByColumn(OpERSortColumn);
    });
    holdSalden_ = false;
    RefreshSalden(true);
    syncPayableControls();
    GridOpER->setFocus();
}

void TF_OpER::done(int result)
{
    // Closing leaves the list unfiltered for the next opening.
    if (!closed_) {
        // Set before the work, so a second call of done neither saves the placement nor resets the
        // filter again. Because the list is the data module's table, a filter left on it would
        // outlast this window.
        closed_ = true;
        placement_->save();
        RunDbAction([this] { ApplyFilter(OpERFilterAll); });
    }
    QDialog::done(result);
}

void TF_OpER::ApplyFilter(int kind)
{
    Table* t = payables();
    // Supplier, month and year are taken from the current row before the filter changes it, as
    // they define the filters for the current supplier and the current month. Without a current
    // row they are 0.
    const bool current = t->isActive() && !t->isEmpty();
    const int lieferant = current ? RowValue::Int(t, "R_KundenNr") : 0;
    const int monat = current ? RowValue::Int(t, "R_Monat") : 0;
    const int jahr = current ? RowValue::Int(t, "R_Jahr") : 0;
    const TOpERFilter f = OpERFilterFor(kind, lieferant, monat, jahr);
    // Held while the filter is applied, since the row may change several times on the way; the
    // forced RefreshSalden at the end does the one count.
    holdSalden_ = true;
    const bool applied = RunDbAction([&] {
        ApplyOpERFilter(*t, f);
        if (!payments_->isActive())
            payments_->open();
    });
    holdSalden_ = false;
    // On failure filter_ keeps its former value, so printing and archiving, which read it, do not
    // go by a filter that was not applied.
    if (!applied)
        return;
    filter_ = f;
    // Archiving is offered in the list of settled invoices alone, and then only with the export
    // right. The supplier statement's group likewise shows for the supplier filter alone.
    sbtnAuslag->setEnabled(f.kind == OpERFilterSettled && CanExport(kOpERRight));
    GroupKtoAusz->setVisible(f.kind == OpERFilterLieferant);
    syncPayableControls();
    RefreshSalden(true);
}

void TF_OpER::showSalden(const TERSalden& s)
{
    LabelLieferantSaldo->setText(OpenItemSaldoText(s.lieferant));
    LabelGesamtSaldo->setText(OpenItemSaldoText(s.gesamt));
}

void TF_OpER::RefreshSalden(bool force)
{
    Table* t = payables();
    // Hidden, the window counts when it is shown.
    if (holdSalden_ || !isVisible())
        return;
    // Supplier 0 stands for no current row.
    const int lieferant = t->isActive() && !t->isEmpty() ? RowValue::Int(t, "R_KundenNr") : 0;
    // Moving between two invoices of one supplier, say both with number 70012, returns here
    // without counting; going on to 70015 counts anew. Callers that changed amounts or the filter
    // pass force, because the same supplier may then have other balances.
    if (!force && lieferant == shownLieferant_)
        return;
    RunDbAction([&] { showSalden(ERSalden(lieferant)); });
    shownLieferant_ = lieferant;
}

void TF_OpER::BitBtnRecalcClick()
{
    Table* t = payables();
    if (!CanChange(kOpERRight))
        return;
    RunDbAction([&] { RecountOpenPayables(*DataModule1, *t); });
    // Forced, as the recount can change the amounts while the current supplier stays the same.
    RefreshSalden(true);
    syncPayableControls();
}

void TF_OpER::CheckErledigtClick(bool settled)
{
    Table* t = payables();
    if (!t->isActive() || t->isEmpty())
        return;
    RunDbAction([&] { SetPayableSettled(*t, settled); });
    // Runs whether or not the change succeeded: after a refusal the box, which the click has
    // already toggled, goes back to what the row holds.
    syncPayableControls();
}

void TF_OpER::sbtnAuslagClick()
{
    // Checks again what enabled the button, so that the move cannot start from a list that is not
    // the settled one.
    if (filter_.kind != OpERFilterSettled || !CanExport(kOpERRight))
        return;
    Hook<void(const QString&, const QString&, const QString&, const QString&)>& move
        = AppHooks().accounts.StartAuslagerung;
    // The move is reached through a hook set elsewhere in the program. When nothing is attached,
    // the user is told and no marks are made.
    if (!move.isSet()) {
        ShowNoticeBox(QStringLiteral("Funktion nicht verfügbar: StartAuslagerung"));
        return;
    }
    Table* t = payables();
    // The marks live only inside the move's transaction: a move refused as a whole leaves none,
    // and what stays loses its mark before the move commits.
    AuslagMarking marking{[t](const AuslagProgress&) { return MarkPayablesForArchive(*t); },
        [t] { FinishPayablesArchive(*t); }};
    // A refusal is told by the move's window. The backups around the move close the tables; one
    // that could not open them again (the session lost) has told why, and the list stays empty.
    if (!RunDbAction([&] {
            {
                // The inner block limits the life of the prepared marking to the move itself; it
                // is released before the tables are read again. The four names are the open header
                // and line tables, then their archive counterparts.
                const AuslagPrepared prepared(std::move(marking));
                move(QStringLiteral("OERkopf.DB"), QStringLiteral("OERsatz.db"), QStringLiteral("ERkopf.DB"),
                    QStringLiteral("ERsatz.db"));
            }
            // Both tables are read again because rows may have left them. One that is not active
            // after the move is skipped, and if that is the payables the controls are not updated.
            for (Table* shown : {t, payments_.get()})
                if (shown->isActive())
                    shown->refresh();
        })
        || !t->isActive())
        return;
    syncPayableControls();
    RefreshSalden(true);
}

void TF_OpER::PrintList(int formType, bool preview)
{
    // The statement is that of the supplier the filter shows.
    if (formType == 44000 && filter_.kind != OpERFilterLieferant)
        return;
    const int id = SelectPrintForm(formType, 0, x() + 100, y() + 140);
    // An id that does not belong to the family of the wanted form type, whatever the reason, ends
    // here with nothing printed.
    if (!SameFormFamily(id, formType))
        return;
    const QString layout = PrintFormPath(id);
    RunDbAction([&] {
        // The list and the statement get the filter's expression and caption, so they print what
        // the window shows. The payments report takes neither. The default branch serves 44000,
        // the remaining type the buttons pass.
        switch (formType) {
        case 42000:
            PrintOerListe01Report(preview, filter_.expression, QString(), filter_.caption, layout);
            break;
        case 43000:
            PrintOerListe02Report(preview, layout);
            break;
        default:
            PrintOerListe03Report(preview, filter_.expression, filter_.caption, layout);
        }
    });
}

void TF_OpER::PrintRechnung(bool preview)
{
    Table* t = payables();
    if (!t->isActive() || t->isEmpty())
        return;
    // The invoice carries its own print form. Only if that number is outside the 57000 family is
    // the user asked, and the choice is stored in the row, so the next print of this invoice goes
    // ahead without the question.
    int form = RowValue::Int(t, "R_PrintFormNo");
    if (!SameFormFamily(form, 57000)) {
        form = SelectPrintForm(57000, 0, x() + 100, y() + 140);
        if (!SameFormFamily(form, 57000))
            return;
        // When the choice cannot be stored, nothing is printed. The post also has to come before
        // the report, which is given the invoice's R_ID and not this row.
        if (!RunDbAction([&] {
                t->edit();
                RowValue::SetInt(*t, "R_PrintFormNo", form);
                t->post();
            }))
            return;
    }
    // Other reports read this global as well, so its former value is put back after printing,
    // whatever it was.
    const unsigned char before = ReportSourceKind;
    ReportSourceKind = ReportSourceOpenItems;
    RunDbAction([&] { PrintEinrech01Report(RowValue::Int(t, "R_ID"), preview, PrintFormPath(form)); });
    ReportSourceKind = before;
}

void TF_OpER::PickPaymentDate()
{
    Table* t = payments_.get();
    // Applies just when the OZ_Datum column is selected in a payments table that can be written.
    // Both Alt+K and a double click anywhere in the grid arrive here, so other columns are passed
    // over silently.
    if (!t->isActive() || t->isReadOnly() || !CanChange(kOpERRight)
        || GridZahlung->selectedFieldName().compare(QLatin1String("OZ_Datum"), Qt::CaseInsensitive) != 0)
        return;
    // The calendar starts at the payment's own date, or at today when none is entered yet.
    TDateTime date = RowValue::IsNull(*t, "OZ_Datum") ? DateValueFromDate(QDate::currentDate())
                                                      : DateValueFromDate(RowValue::Date(t, "OZ_Datum"));
    if (!PickDate(date, 122, 128))
        return;
    RunDbAction([&] {
        // An empty table in browse state has no row to take the date. A new payment being entered
        // is in insert state and passes.
        if (t->isEmpty() && t->state() == dsBrowse)
            return;
        // A row already in edit or insert state keeps it, with what was typed so far. The date is
        // not posted here; that is left to F10, the navigator or leaving the row.
        if (t->state() == dsBrowse)
            t->edit();
        RowValue::SetDate(*t, "OZ_Datum", DateFromDateValue(date));
    });
}

void TF_OpER::btnPostClick()
{
    Table* t = focusedTable();
    // What a cell's editor holds typed is stored too: F10 comes before the editor writes it.
    if (t->isActive())
        RunDbAction([t] { emit t->updateRecordRequested(); });
    // The state is asked after the editor has handed over its text, as that may be what puts the
    // table into edit state. In browse state there is nothing to post.
    if (t->isActive() && (t->state() == dsEdit || t->state() == dsInsert))
        RunDbAction([t] { t->post(); });
}

void TF_OpER::btnCancelClick()
{
    Table* t = focusedTable();
    // Outside edit and insert there is nothing to take back. As with posting, the focus decides
    // whether the payment or the payable is meant.
    if (t->isActive() && (t->state() == dsEdit || t->state() == dsInsert))
        RunDbAction([t] { t->cancel(); });
}

void ShowOpERForm()
{
    TDataModule1& dm = *DataModule1;
    // Held until the function returns, so it covers the dialog's whole life and the closing of the
    // tables.
    AutoRefreshGuard noRefresh;
    Table* t = dm.TabOErKopf;
    // Remembers how the shared table was found: it is closed at the end only if this function
    // opened it.
    const bool wasOpen = t->isActive();
    if (!RunDbAction([t] {
            if (!t->isActive())
                t->open();
        }))
        return;
    TF_OpER form(FindMainForm());
    PlaceBelowMainForm(&form, 0, 0);
    ReportSourceKind = ReportSourceOpenItems;
    if (t->isEmpty()) {
        ShowErrorBox(QStringLiteral("Es sind keine offenen Rechnungen erfasst!"));
    } else {
        // Setting the index does not emit activated, so the filter is applied explicitly. That
        // call also opens the payments. The balances are not counted yet, because the window is
        // still hidden; showEvent does it.
        form.cbSelectRgState->setCurrentIndex(0);
        form.ApplyFilter(OpERFilterAll);
        form.GroupKtoAusz->setVisible(false);
        form.exec();
    }
    // Set back on both ways, after the dialog and after the message about an empty list, so later
    // reports read the documents again.
    ReportSourceKind = ReportSourceDocuments;
    // The payments are closed before the payables they depend on. The form still exists at this
    // point, and its destructor then finds the table inactive.
    form.TabZahlung()->close();
    if (!wasOpen)
        t->close();
}
