/*
 * Prepares and previews the outgoing-invoice list: the chosen period goes into the R_Selected
 * marks of raliste.db, the scope into the report's filter. The marks are committed before the
 * print form is chosen, so backing out at that point leaves the new marks in place.
 */
#include "sales/transfer/RAListeDruck.h"

#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaPrint.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "printforms/PrintFormRegistry.h"
#include "printforms/ReportEntries.h"

namespace
{

constexpr int kRAListeFormType = 37000;

} // namespace

void MarkRAListePeriod(const QDate& from, const QDate& to, const QDate& today)
{
    Table rows(kTuloDB, QStringLiteral("raliste.db"));
    rows.open();
    Transaction tx(rows.database());
    for (rows.first(); !rows.eof(); rows.next()) {
        QDate date = RowValue::Date(rows, u"R_DatumDruck");
        if (!date.isValid())
            date = today;
        // Both end days count, and a range with from after to unmarks every row. Today stands in
        // for an empty print date only in this comparison; it is not stored.
        const bool inPeriod = date >= from && date <= to;
        if (RowValue::Bool(rows, u"R_Selected") != inPeriod) {
            rows.edit();
            RowValue::Set(rows, u"R_Selected", inPeriod);
            rows.post();
        }
    }
    tx.commit();
}

void RechnungRAListeDrucken()
{
    TDateTime from = 0;
    TDateTime to = 0;
    int scope = 3;
    if (!RAListeZeitraum(from, to, scope))
        return;
    MarkRAListePeriod(DateFromDateValue(from), DateFromDateValue(to));
    const int variant = SelectPrintFormNo(nullptr, nullptr, kRAListeFormType, false);
    if (variant == 0)
        return;
    const QString indexName
        = DataModule1 && DataModule1->TabRechKopf ? DataModule1->TabRechKopf->indexName() : QString();
    // Only errors of the report call are shown here; one raised while marking reaches the caller.
    try {
        PrintOpProtoReport(QStringLiteral("Rechnungsausgangsliste"), indexName, RAListeFilter(scope), true,
            PrintFormPath(variant));
    } catch (const std::exception& e) {
        ShowErrorBox(ExceptionText(e));
    }
}
