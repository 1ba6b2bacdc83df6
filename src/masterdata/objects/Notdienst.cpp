/*
 * Builds the window that maintains emergency contractors on the shared tables of DataModule1, and
 * lends the same class to a modal picker. The constructor hands a spec to the base window, lays
 * out grids, pages and bound fields, and wraps the two insert paths in a rights check. Rights,
 * table opening and printing come in later through the overrides. The record position is refreshed
 * by the data source, by the opening of the tables and by a hook given to the data rules.
 * DataModule1 has to exist before an instance is constructed, because the spec and the fields take
 * their data sources from it.
 */
#include "masterdata/objects/Notdienst.h"

#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/NumberProposals.h"
#include "core/rules/MasterRulesHooks.h"
#include "core/rules/RulesNumberChange.h"
#include "core/startup/Rights.h"
#include "masterdata/MasterDataFields.h"
#include "masterdata/RecordPositionLabels.h"
#include "masterdata/partners/PartnerBankLists.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/controls/DbMemo.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/SimpleListReports.h"
#include "shell/dialogs/DbSelect.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVariant>

QPointer<TF_Notdienst> F_Notdienst;

namespace
{

// The objects' function: emergency services are part of the object management.
constexpr TRightFunction kNotdienstRight = 10;

// A function and not a constant, so that DataModule1 is read when a window is constructed; at
// static initialisation the pointer could not be relied on.
MasterDataSpec NotdienstSpec()
{
    MasterDataSpec s = MasterDataSpec::Of({"F_Notdienst", "Notdienste", kNotdienstRight, 30000,
        "Notdienste.html", "VRPlan03.ini", "Notdienst", "GridNotdienst"});
    s.splashStatus = QStringLiteral("Notdienst");
    s.setSortLabel("lbSortND", "ND_Nr");
    // Both callbacks capture nothing and look DataModule1 up when they run, not while the spec is
    // being built.
    s.setNumbering(
        "ND_Nr", "Möchten Sie die Notdienstnummer wirklich ändern?", [] { return GetNextNotdienstNr(); },
        [] { RememberNotdienstNr(*DataModule1); });
    s.source = DataModule1->DsNotdienst;
    s.minWidth = 780;
    return s;
}

DbEdit* AddNotdienstEdit(QGridLayout* g, int row, int column, const QString& label, const QString& field,
    int width = 0, int span = 1)
{
    return AddMasterDataEdit(g, DataModule1->DsNotdienst, row, column, label, field, width, span);
}

} // namespace

// The order matters: pages exist before their builders fill them, the insert guard goes over
// handlers that are already set, and finishSetup closes the sequence once all controls are there.
TF_Notdienst::TF_Notdienst(QWidget* parent)
    : MasterDataWindow(NotdienstSpec(), parent)
{
    Grid->setColumns({{QStringLiteral("ND_Nr"), QStringLiteral("ND-Nr"), 50},
        {QStringLiteral("ND_Match"), QStringLiteral("Suchbegriff"), 180},
        {QStringLiteral("ND_Branche"), QStringLiteral("Branche"), 140},
        {QStringLiteral("ND_Name1"), QStringLiteral("Name"), 180},
        {QStringLiteral("ND_Ort"), QStringLiteral("Ort"), 140},
        {QStringLiteral("ND_Telefon"), QStringLiteral("Telefon"), 120}});

    GridSelND = NewNamed<DbGrid>("GridSelND", this);
    GridSelND->setColumns({{QStringLiteral("ND_Nr"), QStringLiteral("ND-Nr"), 50},
        {QStringLiteral("ND_Match"), QStringLiteral("Suchbegriff"), 180},
        {QStringLiteral("ND_Branche"), QStringLiteral("Branche"), 160},
        {QStringLiteral("ND_Name1"), QStringLiteral("Name"), 200}});
    GridSelND->setReadOnly(true);
    GridSelND->setRowSelect(true);
    // SelectNotdienst keeps the width of 610 and replaces the height of 200 with 240.
    GridSelND->resize(610, 200);
    GridSelND->hide();

    // Record position in the tool bar, before the help button.
    const RecordPositionLabels position = AddRecordPositionLabels(ToolBar);
    lbRecordCount = position.count;
    lbRecordNo = position.number;
    // The two labels are assigned before this call because the callback reads them through
    // ShowRecordPosition; registered earlier, it could meet uninitialised pointers.
    KeepRecordPositionShown(this, DataModule1->DsNotdienst, [this] { ShowRecordPosition(); });

    TsGrunddaten = addPage(QStringLiteral("TsGrunddaten"), QStringLiteral("&Grunddaten"));
    TsBankMemo = addPage(QStringLiteral("TsBankMemo"), QStringLiteral("&Bank/Memo"));
    buildGrunddaten();
    buildBankMemo();
    addDetailControls(TsGrunddaten);
    addDetailControls(TsBankMemo);
    guardInsert();

    placement().storeProperty(GridSelND, QStringLiteral("Columns"));
    finishSetup();
}

void TF_Notdienst::buildGrunddaten()
{
    QGridLayout* g = MasterDataPageGrid(TsGrunddaten);
    DBEditNdNr = AddNotdienstEdit(g, 0, 0, QStringLiteral("Notdienst-&Nr"), QStringLiteral("ND_Nr"), 80);
    DBEditNdNr->setToolTip(QStringLiteral("Doppelklick für Nummern-Vorschlag"));
    // Hands the field to the base window, which received the number proposal and the change
    // question with the spec.
    bindNumberEdit(DBEditNdNr);
    DbEdit* match
        = AddNotdienstEdit(g, 0, 2, QStringLiteral("Su&chbegriff"), QStringLiteral("ND_Match"), 220, 3);
    // The field holds 40 characters; the entry is kept to 30 (longer stored texts stay).
    match->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,30}")), match));
    AddNotdienstEdit(g, 1, 0, QStringLiteral("Name &1"), QStringLiteral("ND_Name1"), 0, 5);
    AddNotdienstEdit(g, 2, 0, QStringLiteral("B&ranche"), QStringLiteral("ND_Branche"), 0, 5);
    AddNotdienstEdit(g, 3, 0, QStringLiteral("S&trasse"), QStringLiteral("ND_Strasse"), 0, 5);
    AddNotdienstEdit(g, 4, 0, QStringLiteral("&Plz/"), QStringLiteral("ND_Plz"), 70);
    AddNotdienstEdit(g, 4, 2, QStringLiteral("&Ort"), QStringLiteral("ND_Ort"), 0, 3);
    AddNotdienstEdit(g, 0, 6, QStringLiteral("Tele&fon "), QStringLiteral("ND_Telefon"), 160);
    AddNotdienstEdit(g, 1, 6, QStringLiteral("Hand&y"), QStringLiteral("ND_Handy"), 160);
    AddNotdienstEdit(g, 2, 6, QStringLiteral("Fa&x"), QStringLiteral("ND_Fax"), 160);
    AddNotdienstEdit(g, 3, 6, QStringLiteral("E-Ma&il"), QStringLiteral("ND_Email"), 160);
    AddNotdienstEdit(g, 4, 6, QStringLiteral("Sachb&earb."), QStringLiteral("ND_Sachbearbeiter"), 160);
    // Columns 5 and 7 share the spare width, and row 5, below the last field in row 4, takes the
    // spare height, so the fields stay packed at the top.
    g->setColumnStretch(5, 1);
    g->setColumnStretch(7, 1);
    g->setRowStretch(5, 1);
}

void TF_Notdienst::buildBankMemo()
{
    QGridLayout* g = MasterDataPageGrid(TsBankMemo);
    auto lookup = [&](int row, const QString& label, const QString& name, const QString& field, Table* list,
                      const QString& key, const QString& text) {
        return AddMasterDataLookup(g, DataModule1->DsNotdienst, row, 0, label, name, field, list, key, text);
    };
    // Key and display column are the same here, so the row keeps the bank's name as text and no
    // reference to a bank record; the bank code below works alike.
    DBLuCbNdBankname = lookup(0, QStringLiteral("Bank&name"), QStringLiteral("DBLuCbNdBankname"),
        QStringLiteral("ND_Bankname"), DataModule1->TabBanken, QStringLiteral("BankName"),
        QStringLiteral("BankName"));
    DBLuCbNdBankBlz
        = lookup(1, QStringLiteral("BL&Z"), QStringLiteral("DBLuCbNdBankBlz"), QStringLiteral("ND_BankBlz"),
            DataModule1->TabBanken, QStringLiteral("BankBLZ"), QStringLiteral("BankBLZ"));
    AddNotdienstEdit(g, 2, 0, QStringLiteral("&Konto-Nr"), QStringLiteral("ND_BankKontoNr"));
    // Unlike the bank lists, this one stores ZA_ID in the row and shows ZA_Text to the user.
    lookup(3, QStringLiteral("Zahlar&t"), QStringLiteral("DBLuCbNdZahlart"), QStringLiteral("ND_BankZahlart"),
        DataModule1->TabZahlart, QStringLiteral("ZA_ID"), QStringLiteral("ZA_Text"));
    auto* memo = NewNamed<DbMemo>("DBMemoND_Memo");
    memo->bind(DataModule1->DsNotdienst, QStringLiteral("ND_Memo"));
    auto* memoLabel = new QLabel(QStringLiteral("Mem&o"));
    memoLabel->setBuddy(memo);
    g->addWidget(memoLabel, 0, 2, Qt::AlignTop);
    // The memo spans rows 0 to 3, beside the three lookups and the account number; the empty row 4
    // absorbs the remaining height.
    g->addWidget(memo, 0, 3, 4, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 2);
    g->setRowStretch(4, 1);

    // Both combo boxes must have been created by now. bankMenuOff_ is still false at this point
    // and changes in applyRights, so its value here says nothing about the user's rights.
    PopupBanken = WirePartnerBankLists(
        this, [] { return DataModule1->TabNotdienst; }, DBLuCbNdBankname, DBLuCbNdBankBlz, bankMenuOff_,
        PartnerBankFields{"ND_Bankname", "ND_BankBlz"});
}

void TF_Notdienst::applyRights()
{
    // Without the change right the bank lists offer no new bank.
    bankMenuOff_ = !CanChange(kNotdienstRight);
}

// Each handler is saved and called from its replacement, which keeps the earlier behaviour. Code
// that assigns beforeAction or onKeyDown afterwards without doing the same would drop the rights
// check.
void TF_Notdienst::guardInsert()
{
    // New rows need the create right; the navigator and the grid's Insert key both start one.
    auto navigatorBefore = DBNavigator->beforeAction;
    DBNavigator->beforeAction = [navigatorBefore](DbNavigator::Button b) {
        // The button is compared first, so CheckCreateRight runs for Insert alone and moving or
        // posting never triggers it. The exception is what stops the navigator, as the callback
        // returns nothing.
        if (b == DbNavigator::Insert && !CheckCreateRight(kNotdienstRight))
            throw EAbort();
        if (navigatorBefore)
            navigatorBefore(b);
    };
    auto gridKey = Grid->onKeyDown;
    Grid->onKeyDown = [gridKey](int& key, Qt::KeyboardModifiers m) {
        if (key == Qt::Key_Insert && m == Qt::NoModifier && !CheckCreateRight(kNotdienstRight)) {
            // The key arrives by reference; setting it to 0 takes the Insert away from the grid,
            // and the early return keeps it from the saved handler too.
            key = 0;
            return;
        }
        if (gridKey)
            gridKey(key, m);
    };
}

// The leading :: in the body selects the free function; without it the name would resolve to this
// member, which takes no arguments. A missing data module is passed on as a null table.
void TF_Notdienst::ShowRecordPosition()
{
    ::ShowRecordPosition({lbRecordCount, lbRecordNo}, DataModule1 ? DataModule1->TabNotdienst : nullptr);
}

// Tables that are already open are skipped, so their cursors stay put. TabBanken and TabZahlart
// feed the lookup lists of the second page.
void TF_Notdienst::openAuxTables()
{
    for (Table* t : {DataModule1->TabNotdienst, DataModule1->TabBanken, DataModule1->TabZahlart})
        if (!t->isActive())
            RunDbAction([t] { t->open(); });
    // Activation ends with the record position.
    ShowRecordPosition();
}

void TF_Notdienst::printList(bool preview, const QString& layoutFile)
{
    PrintND01Report(preview, layoutFile);
}

// ---- The pre-created instance ----

void CreateNotdienstForm()
{
    if (F_Notdienst)
        return;
    // The window has no parent, so it lives until FreeNotdienstForm deletes it. The hook below
    // tests the QPointer on each call instead of capturing the window, and so does nothing once
    // the window is gone.
    F_Notdienst = new TF_Notdienst();
    MasterRulesUi().ShowNotdienstRecordPosition = [] {
        if (F_Notdienst)
            F_Notdienst->ShowRecordPosition();
    };
}

void FreeNotdienstForm()
{
    // The hook goes first: the QPointer turns null only during base-class destruction, so a call
    // arriving earlier in the delete would still reach the window. Without an instance the delete
    // has no effect, and CreateNotdienstForm can build a new one later.
    MasterRulesUi().ShowNotdienstRecordPosition.reset();
    delete F_Notdienst.data();
}

void ShowNotdienstForm()
{
    // Does nothing when the window exists, so this also works before start-up has created it.
    // Raising and activating matter when the window is already open behind others.
    CreateNotdienstForm();
    F_Notdienst->show();
    F_Notdienst->raise();
    F_Notdienst->activateWindow();
}

// ---- The picker ----

int SelectNotdienst(int startNr, int left, int top)
{
    // A window of its own: the pre-created one keeps its grid, sort and cursor.
    TF_Notdienst picker;
    picker.setObjectName(QStringLiteral("F_NotdienstSelect"));
    QString sortField = picker.SortLabel->text();
    picker.GridSelND->resize(picker.GridSelND->width(), 240);
    // Only the database and table names are taken from the shared table; its cursor is not moved
    // here.
    const Table* nd = DataModule1->TabNotdienst;
    QVariant key = startNr;
    const bool chosen = SelectFromTableUnfiltered(picker.GridSelND, QStringLiteral("ND_Nr"), key, left, top,
        QStringLiteral("Notdienst auswählen"), nd->databaseName(), nd->tableName(), sortField);
    // The sort field went in from this label and is put back after the choice, on the local
    // instance; the label of the pre-created window is not touched.
    picker.SortLabel->setText(sortField);
    // key carries the start number in and the choice out: starting at 12, choosing 30 returns 30,
    // and a cancel returns 12 whatever key holds by then.
    return chosen ? key.toInt() : startNr;
}
