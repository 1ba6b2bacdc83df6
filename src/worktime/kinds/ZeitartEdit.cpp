/*
 * Shows the rows of Zeitart.DB in a grid for editing in place, with the cost-type name looked up
 * from Kostart.DB beside the stored number. ShowZeitartEdit builds the window, opens both tables
 * through openTable and then runs it modally. The grid and the navigator work on the table through
 * one shared data source, and pickKostart writes to the same current row. The destructor takes the
 * widgets and the source away before closeTable discards an unfinished edit and closes the tables.
 */
#include "worktime/kinds/ZeitartEdit.h"

#include "core/base/Common.h"
#include "core/data/RowValues.h"
#include "core/documents/DsTools.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/registry/SelForm.h"

#include <QBoxLayout>
#include <QPushButton>

namespace
{

constexpr int kZeitartFormType = 65000;

} // namespace

TF_Zeitart::TF_Zeitart(QWidget* parent)
    : QDialog(parent)
    , TabZeitart(std::make_unique<Table>(kTuloDB, QStringLiteral("Zeitart.DB")))
    , kostarten_(std::make_unique<Table>(kTuloDB, QStringLiteral("Kostart.DB")))
{
    setObjectName(QStringLiteral("F_Zeitart"));
    setWindowTitle(QStringLiteral("Arbeitszeit-Arten"));
    TabZeitart->setObjectName(QStringLiteral("TabZeitart"));
    kostarten_->setReadOnly(true);
    // ZA_Kostart of the row is matched against A_Nr in kostarten_, and A_Text of the match is
    // shown as Kostartname. The lookup holds a plain pointer, so kostarten_ has to stay alive as
    // long as this table uses it.
    TabZeitart->addLookupField(QStringLiteral("Kostartname"), ftString, 40, QStringLiteral("ZA_Kostart"),
        kostarten_.get(), QStringLiteral("A_Nr"), QStringLiteral("A_Text"));
    // The eight kinds are fixed: neither a new nor a deleted row.
    TabZeitart->beforeInsert = [](Table&) {
        // The box tells the user the reason; the exception then leaves the handler so that the
        // insert does not go ahead.
        ShowErrorBox(QStringLiteral("Sie können der Tabelle keine neuen Datensätze hinzufügen!"));
        throw EAbort();
    };
    TabZeitart->beforeDelete = [](Table&) {
        ShowErrorBox(QStringLiteral("Sie können keine Datensäte aus der Tabelle löschen!"));
        throw EAbort();
    };
    source_ = new DataSource(TabZeitart.get(), this);

    auto* root = new QVBoxLayout(this);
    DBNavigator1 = NewNamed<DbNavigator>("DBNavigator1", this);
    DBNavigator1->setDataSource(source_);
    // Insert and Delete are left out of the bar; the two handlers above still refuse such a call
    // when it comes by another way.
    DBNavigator1->setVisibleButtons({DbNavigator::First, DbNavigator::Prior, DbNavigator::Next,
        DbNavigator::Last, DbNavigator::Edit, DbNavigator::Post, DbNavigator::Cancel, DbNavigator::Refresh});
    root->addWidget(DBNavigator1);
    DBGrid1 = NewNamed<DbGrid>("DBGrid1", this);
    DBGrid1->setDataSource(source_);
    // The number identifies the kind, and the name further down is a looked-up value, so both are
    // locked. The cost type itself stays open for typing as well as for the picker.
    DbGridColumn kz{QStringLiteral("ZA_Type"), QStringLiteral("Kz"), 40};
    kz.readOnly = true;
    DbGridColumn name{QStringLiteral("Kostartname"), QStringLiteral("Kostenart-Bezeichnung"), 200};
    name.readOnly = true;
    DBGrid1->setColumns({kz, {QStringLiteral("ZA_Kurztext"), QStringLiteral("Kurzbezeichnung"), 110},
        {QStringLiteral("ZA_Langtext"), QStringLiteral("Beschreibung"), 170},
        {QStringLiteral("ZA_Aufschlag"), QStringLiteral("Zuschlagsfaktor"), 100},
        {QStringLiteral("ZA_Kostart"), QStringLiteral("Kostenart"), 80}, name});
    DBGrid1->setAutoSort(false);
    DBGrid1->setConfirmDelete(false);
    connect(DBGrid1, &DbGrid::dblClick, this, [this] {
        if (DBGrid1->selectedFieldName().compare(QStringLiteral("ZA_Kostart"), Qt::CaseInsensitive) == 0)
            pickKostart();
    });
    root->addWidget(DBGrid1, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char* objectName, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(objectName));
        // In a QDialog an auto-default button reacts to Enter, which would start a print or close
        // the window while the user types in the grid.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnPrint = button("btnPrint", "Dr&uck");
    btnPreview = button("btnPreview", "Vorsc&hau");
    buttons->addStretch(1);
    btnHelp = button("btnHelp", "&?Info?");
    btnClose = button("btnClose", "S&chließen");
    root->addLayout(buttons);
    connect(btnPrint, &QPushButton::clicked, this, [this] { print(false); });
    connect(btnPreview, &QPushButton::clicked, this, [this] { print(true); });
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelpPage(QStringLiteral("zeitarten.html")); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(760, 360);
}

TF_Zeitart::~TF_Zeitart()
{
    // As children of the dialog these would be deleted only in the base class destructor, after
    // the table members are gone. Deleting them here keeps them from touching a destroyed table.
    delete DBGrid1;
    delete DBNavigator1;
    delete source_;
    closeTable();
}

void TF_Zeitart::openTable()
{
    // The lookup table comes first, so that Kostartname can be filled as soon as the kinds are
    // open.
    kostarten_->open();
    TabZeitart->open();
    if (Field* f = TabZeitart->findField(QStringLiteral("ZA_Aufschlag")))
        f->setDisplayFormat(QStringLiteral("#0.00"));
}

void TF_Zeitart::closeTable()
{
    // An edit that was not posted is dropped here, not saved.
    if (TabZeitart->isActive() && TabZeitart->state() != dsBrowse)
        TabZeitart->cancel();
    TabZeitart->close();
    kostarten_->close();
}

void TF_Zeitart::pickKostart()
{
    const int current = RowValue::Int(*TabZeitart, "ZA_Kostart");
    // A picker left without a choice counts as 0. That and the unchanged number both end here,
    // before the row is put into edit state.
    const int chosen = SelectKostart(current, 300, x() + 100, y() + 100, QStringLiteral("A_Nr")).value_or(0);
    if (chosen == 0 || chosen == current)
        return;
    RunDbAction([&] {
        // A row already being edited is not put into edit state again; the post below then stores
        // its other pending changes together with the new cost type.
        if (TabZeitart->state() == dsBrowse)
            TabZeitart->edit();
        RowValue::SetInt(*TabZeitart, "ZA_Kostart", chosen);
        TabZeitart->post();
    });
}

void TF_Zeitart::print(bool preview)
{
    const int id = SelectPrintForm(kZeitartFormType, 0, x() + 100, y() + 140);
    // An id outside the form family of 65000 ends the call without a print.
    if (!SameFormFamily(id, kZeitartFormType))
        return;
    PrintZeitart01Report(preview, PrintFormPath(id));
}

void ShowZeitartEdit()
{
    TF_Zeitart form;
    // If opening fails, the window is not shown; the destructor of form still closes what had been
    // opened.
    if (!RunDbAction([&] { form.openTable(); }))
        return;
    form.exec();
}
