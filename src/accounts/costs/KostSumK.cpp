/*
 * Shows the cost sums with one row per cost type above and that cost type's objects below, on top
 * of the shared KostSumWindow. It adds a button that moves a month's main-store costs onto the
 * objects: the click handler checks the view and the selected row, asks for a key and leaves the
 * booking to DistributeOverhead. The grids are read again when the handler ends, and a delegate
 * marks the overhead cost types in the upper grid.
 */
#include "accounts/costs/KostSumK.h"

#include "accounts/costs/ChooseKey.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/PackedDate.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DataToolKosten.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/ReportEntries.h"

#include <QBoxLayout>
#include <QHash>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace
{

// The master fields tie the lower rows to year, month and cost type of the upper row. The false
// makes the upper grid list cost types and the lower one objects.
const KostSumWindowSpec kKostsumKSpec{"F_KostsumK", "Kostenarten-Übersicht", "I_JMK", "K_Kostart", "I_JMKO",
    "K_Jahr;K_Monat;K_Kostart", "GridKostarten", "GridObjekte", false, 58000};

// The "Kostenart" cell of an overhead cost type on lime green.
class OverheadKostartCell : public QStyledItemDelegate
{
public:
    OverheadKostartCell(Table* sums, DbGrid* grid)
        : QStyledItemDelegate(grid)
        , sums_(sums)
        , grid_(grid)
    {
    }

protected:
    // Runs for each painted cell, so it reads the cost type by row index through valueAt and
    // leaves the table's cursor alone.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!sums_->isActive() || grid_->columnFieldName(index.column()) != QLatin1String("K_Kostart"))
            return;
        const Field* field = sums_->findField(QStringLiteral("K_Kostart"));
        const int kostart
            = sums_->valueAt(index.row(), sums_->fields().indexOf(const_cast<Field*>(field))).toInt();
        // The answer is kept per cost type for the life of the delegate, so repainting doesn't ask
        // IsPersonalKostart again. Numbers of 0 or below count as not overhead without asking.
        auto it = overhead_.constFind(kostart);
        if (it == overhead_.constEnd())
            it = overhead_.insert(kostart, kostart > 0 && IsPersonalKostart(kostart));
        if (*it)
            option->backgroundBrush = QColor(0x00, 0xFF, 0x00);
    }

private:
    Table* sums_;
    DbGrid* grid_;
    mutable QHash<int, bool> overhead_;
};

} // namespace

TF_KostsumK::TF_KostsumK(QWidget* parent)
    : KostSumWindow(kKostsumKSpec, parent)
{
    btnVerteilen = NewNamed<QPushButton>("btnVerteilen", QStringLiteral("&GMK verteilen"), this);
    btnVerteilen->setAutoDefault(false);
    commandColumn()->addWidget(btnVerteilen);
    connect(btnVerteilen, &QPushButton::clicked, this, &TF_KostsumK::btnVerteilenClick);
    // The delegate keeps bare pointers to table and grid. The grid is its parent, and the base
    // destructor deletes the grid before the table goes.
    GridHead->setItemDelegate(new OverheadKostartCell(head(), GridHead));
}

void TF_KostsumK::btnVerteilenClick()
{
    if (!CheckFunctionRight(kKostenverteilungRight))
        return;
    // Whatever happens, the grids show the sums as they are now.
    struct Refresh {
        TF_KostsumK& window;
        ~Refresh()
        {
            RunDbAction([this] {
                if (window.head()->isActive()) {
                    window.head()->refresh();
                    window.detail()->refresh();
                }
            });
        }
    } refresh{*this};
    // period() has month 0 in the year view and both parts 0 in the all-time view, so this lets
    // only the month view through.
    const KostSumPeriod p = period();
    if (p.jahr == 0 || p.monat == 0) {
        ShowErrorBox(kOverheadMonthOnlyText);
        return;
    }
    if (!head()->isActive() || head()->isEmpty())
        return;
    // The number is copied before the dialogs open, so the later steps don't depend on where the
    // cursor stands.
    const int kostart = RowValue::Int(*head(), "K_Kostart");
    if (!IsPersonalKostart(kostart) && !AskYesNo(kOverheadNotOverheadQuestion))
        return;
    // Checked early so that nobody picks a key for nothing. DistributeOverhead reads the amounts
    // again inside its transaction, and that reading counts.
    if (!MainStoreOverhead(p.jahr, p.monat, kostart)) {
        ShowErrorBox(kOverheadNothingToDistributeText);
        return;
    }
    const int key = ChooseVerteilerschluessel();
    if (key < 0)
        return;
    // One transaction: "Abbruch" rolls every booking of the run back.
    QProgressDialog progress(
        QStringLiteral("Gemeinkosten werden verteilt..."), QStringLiteral("Abbruch"), 0, 0, this);
    progress.setObjectName(QStringLiteral("ProgressVerteilen"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    QString error;
    const bool ran = RunDbAction([&] {
        error = DistributeOverhead(
            *DataModule1, kostart, p.jahr, p.monat, key, [&progress](int done, int total) {
                // The dialog starts with the range 0 to 0, a busy bar, because the number of
                // bookings is known only once the shares are computed.
                if (progress.maximum() != total)
                    progress.setMaximum(total);
                // On a modal progress dialog setValue also processes pending events, so a click on
                // "Abbruch" is seen by the test that follows. The throw leaves DistributeOverhead
                // before its commit.
                progress.setValue(done);
                if (progress.wasCanceled())
                    throw EAbort();
            });
    });
    progress.reset();
    // error holds a result only if DistributeOverhead returned, hence the test of ran first.
    if (ran && !error.isEmpty())
        ShowErrorBox(error);
}

void TF_KostsumK::printReport(
    const QString& filter, const QString& periodText, bool preview, const QString& layoutFile)
{
    PrintKostsumK1Report(filter, TodayText(), periodText, preview, layoutFile);
}

void ShowKostsumKForm()
{
    AutoRefreshGuard noRefresh;
    TF_KostsumK form(FindMainForm());
    // The tables are opened before exec(), so a failed opening ends here without showing an empty
    // window.
    PlaceBelowMainForm(&form, 0, 0, 0);
    if (!RunDbAction([&form] { form.openTables(); }))
        return;
    form.exec();
}
