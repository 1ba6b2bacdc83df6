/*
 * Configures the reference-table window for the VAT rates and shows it modally. MwstFormConfig
 * fills the settings and passes BuildMwstForm as the build hook, which connects the grid's double
 * click to PickMwstDate. The rows come from the data module's source and tableName stays empty, so
 * the window neither creates nor closes the table. ShowMwstForm therefore opens it itself if need
 * be.
 */
#include "masterdata/reference/MwstForm.h"

#include "core/base/DateValue.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/SimpleListReports.h"
#include "shell/dialogs/Kalender.h"

#include <QPushButton>

namespace
{

constexpr TRightFunction kMwstRight = 33;
// Positions in the column list of MwstFormConfig, counted from 0: Mwst_GueltigVon is the fifth
// entry, Mwst_GueltigBis the sixth. Reordering that list means changing both.
constexpr int kMwstFromColumn = 4;
constexpr int kMwstToColumn = 5;

void BuildMwstForm(TF_RefTable& w)
{
    w.sbtnPrint->setText(QStringLiteral("Dr&uck"));
    w.sbtnPreview->setText(QStringLiteral("Vorsc&hau"));
    QObject::connect(w.Grid, &DbGrid::dblClick, &w, [&w] { PickMwstDate(w); });
}

} // namespace

RefTableConfig MwstFormConfig()
{
    RefTableConfig c;
    MasterDataSpec& s = c.spec;
    s.objectName = QStringLiteral("F_Mwst");
    s.caption = QStringLiteral("Mehrwertsteuer-Sätze");
    s.function = kMwstRight;
    s.listFormType = 49000;
    s.helpPage = QStringLiteral("steuersatze.html");
    s.placementFile = QStringLiteral("VRPlan01.ini");
    s.placementSection = QStringLiteral("Mwst");
    s.gridName = QStringLiteral("GridMwst");
    s.source = DataModule1->DsMwst;
    s.width = 760;
    s.height = 420;
    s.minWidth = 640;
    s.minHeight = 300;
    c.columns = {{QStringLiteral("Mwst_Nr"), QStringLiteral("Kennz."), 50},
        {QStringLiteral("Mwst_Kurz"), QStringLiteral("Kurzname"), 90},
        {QStringLiteral("Mwst_Lang"), QStringLiteral("Bezeichnung"), 220},
        {QStringLiteral("Mwst_Satz"), QStringLiteral("Satz"), 60},
        {QStringLiteral("Mwst_GueltigVon"), QStringLiteral("Gueltig von"), 90},
        {QStringLiteral("Mwst_GueltigBis"), QStringLiteral("Gueltig bis"), 90}};
    c.print = PrintMwstList1Report;
    c.build = BuildMwstForm;
    return c;
}

void PickMwstDate(TF_RefTable& window)
{
    const int column = window.Grid->selectedIndex();
    if (column != kMwstFromColumn && column != kMwstToColumn)
        return;
    Table* t = window.table();
    const QString field = window.Grid->columnFieldName(column);
    if (!t || !t->isActive() || field.isEmpty())
        return;
    const QDate old = RowValue::Date(t, field);
    // An empty date field enters the calendar as NoDate, and NoDate goes back below as a null
    // QDate instead of being converted to a day.
    TDateTime date = old.isValid() ? DateValueFromDate(old) : NoDate;
    PickDate(date, 100, 100);
    RunDbAction([&] {
        // The row is left in edit state: nothing is posted here.
        EnsureEditState(t);
        RowValue::SetDate(*t, field, date == NoDate ? QDate() : DateFromDateValue(date));
    });
}

void ShowMwstForm()
{
    TF_RefTable form(MwstFormConfig(), nullptr);
    Table* t = form.table();
    // A table that is already open keeps its current row; if opening fails, no window appears.
    if (!t->isActive() && !RunDbAction([t] { t->open(); }))
        return;
    form.showModal();
}
