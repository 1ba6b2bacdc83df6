/*
 * Rewrites recurring-invoice templates through table cursors that its callers hand in. Both bulk
 * runs share one walker, which collects the R_ID values, finds each row again and lets the passed
 * step edit and post it. The interval rule leaves posting to its caller, while the line deletion
 * opens a cursor of its own and commits its own transaction.
 */
#include "accounts/templates/RgvListRules.h"

#include "core/data/Datamod1.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DataTool.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QList>
#include <QString>

namespace
{

// Visits the templates of the header table's view in its order with its controls still and
// returns to the row it was on. The keys are taken first: a write may move a row in the order.
template <typename Step> void ForEachRgvHeader(Table& headers, Step step)
{
    if (!headers.isActive())
        return;
    // An edit still pending on the current row is settled before the cursor moves away from it.
    headers.checkBrowseMode();
    QList<int> ids;
    const TBookmark here = headers.getBookmark();
    headers.disableControls();
    try {
        for (headers.first(); !headers.eof(); headers.next())
            ids << RowValue::Int(headers, "R_ID");
        for (const int id : ids) {
            // An id that can no longer be found is skipped, so the step never runs on another row.
            if (headers.locate(QStringLiteral("R_ID"), id))
                step();
        }
    } catch (...) {
        // Drops the unfinished edit of the failing template, then restores row and controls before
        // the error travels on. Templates posted earlier are not undone here.
        headers.cancel();
        headers.gotoBookmark(here);
        headers.enableControls();
        throw;
    }
    headers.gotoBookmark(here);
    headers.enableControls();
}

} // namespace

QDate RgvMwstEarliestDate()
{
    return QDate(2007, 1, 1);
}

int RefreshRgvKopfFussTexte(Table& headers)
{
    int written = 0;
    ForEachRgvHeader(headers, [&] {
        const int id = RowValue::Int(headers, "R_KFID");
        // Leaves only the lambda; the walk goes on with the next template.
        if (id == 0)
            return;
        QString kopf;
        QString fuss;
        GetKopfFussText(id, kopf, fuss);
        headers.edit();
        RowValue::SetStr(headers, "R_KopfText", kopf);
        RowValue::SetStr(headers, "R_FussText", fuss);
        headers.post();
        ++written;
    });
    return written;
}

void RefreshRgvMwst(Table& headers, Table& lines, const QDate& today)
{
    lines.checkBrowseMode();
    ForEachRgvHeader(headers, [&] {
        headers.edit();
        RowValue::SetDate(headers, "R_DatumErstell", today);
        const QDate printDate = RowValue::Date(headers, "R_DatumDruck");
        // An empty date or 15 March 2006 becomes 1 January 2007; 1 January 2007 itself and later
        // dates stay.
        if (!printDate.isValid() || printDate < RgvMwstEarliestDate())
            RowValue::SetDate(headers, "R_DatumDruck", RgvMwstEarliestDate());
        // Posted before the totals run, which takes the VAT rates by R_DatumDruck.
        headers.post();
        CalcDocTotals(lines, headers, true);
        if (headers.state() == dsEdit)
            headers.post();
    });
}

void ApplyRgvIntervall(Table& header, bool valueChanged)
{
    QString name;
    // Without a data module the name stays empty, and R_IVname is cleared below.
    if (DataModule1)
        DataModule1->GetIvDefComment(RowValue::Int(header, "R_Intervall"), name);
    // A header already in edit or insert state keeps its other pending changes.
    if (header.state() != dsEdit && header.state() != dsInsert)
        header.edit();
    RowValue::SetStr(header, "R_IVname", name);
    if (valueChanged)
        CalcNextPlanDatum(header);
}

void DeleteRgvLines(const QString& databaseName, int rId)
{
    Table lines(databaseName, QStringLiteral("RgvSatz.DB"));
    lines.setIndexName(QStringLiteral("S_IRef"));
    lines.open();
    lines.setRange({rId}, {rId});
    if (lines.isEmpty())
        return;
    Transaction tx(lines.database());
    // Each deletion shrinks the range, so the first remaining row is taken until none is left:
    // three lines go 3, 2, 1, 0.
    while (!lines.isEmpty()) {
        lines.first();
        lines.deleteRecord();
    }
    tx.commit();
}
