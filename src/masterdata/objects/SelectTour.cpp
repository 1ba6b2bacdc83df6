/*
 * Lets the user pick a tour from TabLUTour in a modal dialog and returns its number. Both entry
 * functions set the result to -1, sort and filter the table, move its cursor to a start row and
 * hand over to runSelTour. The dialog has no row of its own: the table's cursor is the selection,
 * and btnOKClick reads the number from it.
 */
#include "masterdata/objects/SelectTour.h"

#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/CommonDBGrid.h"
#include "core/data/Datamod1.h"
#include "platform/db/table/Table.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/DbGridColumn.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/window/WindowFrame.h"
#include "shell/dialogs/GridSearch.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPushButton>
#include <QScopeGuard>

#include <memory>

namespace
{

// Titles are decoded as UTF-8 and may hold umlauts; field names must stay within Latin-1.
DbGridColumn tourColumn(const char* field, const char* title, int width = 0)
{
    DbGridColumn c;
    c.fieldName = QLatin1String(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    return c;
}

} // namespace

TF_SelTour::TF_SelTour(QWidget* parent)
    : TPickerDialog(parent, "F_SelTour", QStringLiteral("Tourenauswahl"), 52)
{
    resize(613, 410);
    GridTour = NewNamed<DbGrid>("GridTour", this);
    GridTour->setMinimumHeight(200);
    GridTour->setReadOnly(true);
    GridTour->setRowSelect(true);
    GridTour->setColumns({tourColumn("TO_Nr", "Tour-Nr.", 63),
        tourColumn("TO_Beschreibung", "Tour-Benennung"), tourColumn("TO_WochentagName", "Wochentag", 90),
        tourColumn("TO_PersonName", "Mitarbeiter", 171)});
    frameLayout()->addWidget(GridTour, 1);
    addButtonStrip(45);

    if (DataModule1) {
        // Grid and navigator share one data source, so moving in either moves the cursor that
        // btnOKClick reads.
        GridTour->setDataSource(DataModule1->DsLUTour);
        DBNavigator->setDataSource(DataModule1->DsLUTour);
    }
    Search->setGrid(GridTour);

    connect(btnOK, &QPushButton::clicked, this, &TF_SelTour::btnOKClick);
    connect(GridTour, &DbGrid::dblClick, this, &TF_SelTour::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_SelTour::btnCancelClick);
}

TF_SelTour::~TF_SelTour() = default;

void TF_SelTour::btnOKClick()
{
    // Read before the dialog closes, from the table's current row. The default 0 stays distinct
    // from the -1 of a cancel.
    ChosenNr = FieldAsIntDef(DataModule1->TabLUTour, QStringLiteral("TO_Nr"), 0);
    accept();
}

void TF_SelTour::btnCancelClick()
{
    ChosenNr = -1;
    reject();
}

void TF_SelTour::SortByTourNr()
{
    Table* tours = DataModule1->TabLUTour;
    Search->setSortedColumn(
        SortTableByColumn(QStringLiteral("TO_Nr"), GridTour, tours, tours->indexDefs(), true));
}

void TF_SelTour::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // ActivationChange comes on gaining and on losing activation; the second test limits the focus
    // change to gaining it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        GridTour->setFocus();
}

namespace
{

int runSelTour(TF_SelTour& dlg)
{
    // Hidden again also when an error ends the run.
    auto hide = qScopeGuard([&] { dlg.hide(); });
    dlg.exec();
    return dlg.ChosenNr;
}

} // namespace

int SelectTour(int startNr, int left, int top, const QString& caption)
{
    AutoRefreshGuard noRefresh;
    auto dlg = std::make_unique<TF_SelTour>();
    dlg->ChosenNr = -1;
    dlg->setWindowTitle(caption);
    WindowFrame::placeFrame(*dlg, QPoint(left, top));
    dlg->SortByTourNr();
    Table* tours = DataModule1->TabLUTour;
    // Filter text and switch are both copied, so the picker shows what the tour list shows. The
    // locate comes afterwards, to search among the filtered rows; its result is not checked, so a
    // missing startNr is no error.
    tours->setFilter(DataModule1->TabTour->filter());
    tours->setFiltered(DataModule1->TabTour->isFiltered());
    tours->locate(QStringLiteral("TO_Nr"), startNr);
    return runSelTour(*dlg);
}

int SelectOtherTour(int currentNr, int weekday, int left, int top, const QString& caption)
{
    AutoRefreshGuard noRefresh;
    auto dlg = std::make_unique<TF_SelTour>();
    dlg->ChosenNr = -1;
    dlg->setWindowTitle(caption);
    WindowFrame::placeFrame(*dlg, QPoint(left, top));
    Table* tours = DataModule1->TabLUTour;
    // Declared after dlg, so the filter is switched off before the dialog is destroyed, also when
    // an exception ends the run.
    auto unfilter = qScopeGuard([tours] { tours->setFiltered(false); });
    // For weekday 3 and tour 12 this gives "TO_Wochentag=3 AND TO_Nr<>12", and the cursor is then
    // sent to tour 13 if the list has it.
    tours->setFilter(QStringLiteral("TO_Wochentag=%1 AND TO_Nr<>%2").arg(weekday).arg(currentNr));
    tours->setFiltered(true);
    dlg->SortByTourNr();
    tours->locate(QStringLiteral("TO_Nr"), currentNr + 1);
    return runSelTour(*dlg);
}
