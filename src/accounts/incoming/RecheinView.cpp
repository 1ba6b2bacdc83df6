/*
 * Shows the archived incoming invoices from AblageDB in a list window with preview, print and
 * list. The nested Tables struct owns a header and a line cursor linked by R_ID; it is built
 * first, because the base window takes its data sources from specFor. Hooks on the cursors refuse
 * edits and the direct deletion of lines, and let a header go only with the delete right, taking
 * its lines along. openTables must run before the side buttons can be used, since the panel stays
 * disabled until a header row is found. ShowRechEinViewForm ties this together and points the
 * reports at the archive while the window exists.
 */
#include "accounts/incoming/RecheinView.h"

#include "accounts/incoming/RechEin.h"
#include "accounts/incoming/RechEinPrint.h"
#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/documents/ReportSource.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

const QString kERArchivDB = QStringLiteral("AblageDB");

} // namespace

// The viewer's own cursors on the archive, the lines following the header.
struct TF_RechEinView::Tables {
    Tables()
        : header(kERArchivDB, QStringLiteral("ERkopf.DB"))
        , lines(kERArchivDB, QStringLiteral("ERsatz.db"))
        , headerSource(&header)
        , lineSource(&lines)
    {
        header.setObjectName(QStringLiteral("TabERKopf"));
        lines.setObjectName(QStringLiteral("TabERSatz"));
        // Index, master field and master source belong together: they restrict the line cursor to
        // the rows whose reference matches the R_ID of the current header.
        lines.setIndexName(QStringLiteral("S_IRef"));
        lines.setMasterFields(QStringLiteral("R_ID"));
        lines.setMasterSource(&header);
        // Without the rights the archive stays as it is, whatever reaches the tables.
        header.beforeDelete = [](Table& h) {
            if (!CanDelete(kRechEinViewRight))
                throw EAbort();
            // The lines are removed through a cursor of their own. The shown line cursor would
            // refuse, as its beforeDelete throws, and the separate range does not depend on where
            // the grids stand.
            const QVariant id = RowValue::Value(h, "R_ID");
            Table own(h.databaseName(), QStringLiteral("ERsatz.db"));
            own.setIndexName(QStringLiteral("S_IRef"));
            own.open();
            own.setRange({id}, {id});
            // Each delete shortens the range, so the loop goes back to the first row until none is
            // left. With three lines it runs three times; with no lines it does not run, and the
            // header is deleted all the same.
            for (own.first(); !own.isEmpty(); own.first())
                own.deleteRecord();
        };
        // EAbort stops the edit before the table enters edit state, so the archive stays unchanged
        // even if a control asks for editing in spite of the read-only grids.
        for (Table* t : {&header, &lines})
            t->beforeEdit = [](Table&) { throw EAbort(); };
        // Lines leave only with their invoice.
        lines.beforeDelete = [](Table&) { throw EAbort(); };
    }

    Table header;
    Table lines;
    DataSource headerSource;
    DataSource lineSource;
};

TF_RechEinView::TF_RechEinView(QWidget* parent)
    : TF_RechEinView(std::make_unique<Tables>(), parent)
{
}

// The base class is initialised before tables_, so specFor reads the structure while the parameter
// still owns it. The move hands over the pointer alone; the data source addresses given to the
// base stay valid.
TF_RechEinView::TF_RechEinView(std::unique_ptr<Tables> tables, QWidget* parent)
    : DocumentListWindow(specFor(*tables), parent)
    , tables_(std::move(tables))
{
    setWindowTitle(QStringLiteral("Eingangsrechnungen [Ablage]"));
    HeaderGrid->setColumns({{QStringLiteral("R_Nr"), QStringLiteral("Rechnungs-Nr."), 90},
        {QStringLiteral("R_KundenNr"), QStringLiteral("Lieferanten-Nr."), 80},
        {QStringLiteral("R_KMatch"), QStringLiteral("Lieferanten-Name"), 180},
        {QStringLiteral("R_DatumDruck"), QStringLiteral("Rechnungsdatum"), 90},
        {QStringLiteral("R_FaelligDatum"), QStringLiteral("Fälligkeit zum"), 90},
        {QStringLiteral("R_Brutto"), QStringLiteral("Bruttobetrag"), 90}});
    LineGrid->setColumns(IncomingLineColumns(QStringLiteral("S_ObjID")));
    HeaderGrid->setReadOnly(true);
    LineGrid->setReadOnly(true);
    sbtnSelect->hide();
    DBNavigator->setVisibleButtons({DbNavigator::First, DbNavigator::Prior, DbNavigator::Next,
        DbNavigator::Last, DbNavigator::Delete, DbNavigator::Refresh});

    addLineTextMemo()->setDataReadOnly(true);

    QBoxLayout* side = sidePanelLayout();
    btnVorschau = addSideButton("btnVorschau", QStringLiteral("Vorsc&hau"), [this] { Vorschau1Click(); });
    btnDruck = addSideButton("btnDruck", QStringLiteral("Druck"), [this] { btnDruckClick(); });
    btnListe = addSideButton("btnListe", QStringLiteral("&Liste"), [this] { btnListeClick(); });
    side->addStretch(1);
    SidePanel->setEnabled(false);

    connect(HeaderGrid, &DbGrid::dblClick, this, &TF_RechEinView::Vorschau1Click);

    // Must come after the navigator's buttons were set above, because without the delete right it
    // replaces that list with one lacking Delete.
    applyRights();
    finishSetup();
    if (SortLabel)
        SortLabel->setText(QStringLiteral("R_Nr"));
}

TF_RechEinView::~TF_RechEinView()
{
    // The controls let go of the cursors before these go.
    DBNavigator->setDataSource(nullptr);
    // The child widgets are destroyed by the base class, after tables_ is already gone. Without
    // detaching them here they would hold pointers to destroyed data sources in between.
    HeaderGrid->setDataSource(nullptr);
    LineGrid->setDataSource(nullptr);
    MemoLineText->setDataSource(nullptr);
    closeTables();
}

DocumentListSpec TF_RechEinView::specFor(Tables& tables)
{
    DocumentListSpec s;
    s.objectName = QStringLiteral("F_RechEinView");
    s.caption = QStringLiteral("Eingangsrechnungen [Ablage]");
    s.function = kRechEinViewRight;
    s.helpPage = QStringLiteral("Datenablage.html");
    s.placementFile = QStringLiteral("VRPlan04.ini");
    s.placementSection = QStringLiteral("RechEinV");
    s.headerGridName = QStringLiteral("GridKopf");
    s.lineGridName = QStringLiteral("GridSatz");
    s.headerSource = &tables.headerSource;
    s.lineSource = &tables.lineSource;
    s.sortLabelName = QStringLiteral("LabelSort");
    s.defaultSortField = QStringLiteral("R_Nr");
    return s;
}

void TF_RechEinView::applyRights()
{
    btnDruck->setVisible(CanPrint(kRechEinViewRight));
    if (!CanDelete(kRechEinViewRight))
        DBNavigator->setVisibleButtons({DbNavigator::First, DbNavigator::Prior, DbNavigator::Next,
            DbNavigator::Last, DbNavigator::Refresh});
}

Table* TF_RechEinView::archiveHeaders() const
{
    return &tables_->header;
}

void TF_RechEinView::openTables()
{
    tables_->header.open();
    tables_->lines.open();
    // With an empty archive the side buttons stay disabled, as there is no current invoice to
    // preview or print.
    SidePanel->setEnabled(!tables_->header.isEmpty());
}

void TF_RechEinView::closeTables()
{
    // The detail cursor closes before its master. The try sits inside the loop, so a failure on
    // the lines does not keep the header from being closed.
    for (Table* t : {&tables_->lines, &tables_->header}) {
        try {
            if (t->isActive())
                t->close();
        } catch (const std::exception&) {
            // Closing a cursor on the way out has nothing left to keep.
        }
    }
}

void TF_RechEinView::fillPopupMenu(QMenu& menu, bool)
{
    menu.addAction(QStringLiteral("Vorschau"), this, &TF_RechEinView::Vorschau1Click);
    menu.addAction(QStringLiteral("&Abbrechen"));
}

void TF_RechEinView::Vorschau1Click()
{
    Table& h = tables_->header;
    RunDbAction([this, &h] {
        // A double click arrives with HeaderGrid as sender, and the grid is passed on; from the
        // side button or the popup menu the search box is passed instead. The two flags differ
        // from those of the print button in the first one, which asks for the preview.
        PrintCurrentER(
            sender() == HeaderGrid ? static_cast<QWidget*>(HeaderGrid) : EditSearch, h, true, false);
    });
}

void TF_RechEinView::btnDruckClick()
{
    // The button is hidden without the print right, but the method is public, so the right is
    // checked here again.
    if (!CanPrint(kRechEinViewRight))
        return;
    Table& h = tables_->header;
    RunDbAction([this, &h] { PrintCurrentER(EditSearch, h, false, false); });
}

void TF_RechEinView::btnListeClick()
{
    Table& h = tables_->header;
    RunDbAction([this, &h] { PrintERList(EditSearch, h, QStringLiteral("ER-Ablage"), kERArchivDB); });
}

void ShowRechEinViewForm()
{
    ReportDatabaseName = QStringLiteral("AblageDB");
    // Declared before the form, the guard runs after the form is destroyed and also on the early
    // return when the tables cannot be opened. It sets the fixed name TuloDB, not the value found
    // on entry.
    auto back = qScopeGuard([] { ReportDatabaseName = QStringLiteral("TuloDB"); });
    TF_RechEinView form;
    if (!RunDbAction([&form] { form.openTables(); }))
        return;
    form.showModal();
}
