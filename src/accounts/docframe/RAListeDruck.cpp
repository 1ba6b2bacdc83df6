/*
 * Prints the invoice journal for a period the user enters. The period is first written as marks
 * into raliste.db, then the user picks a print variant, and last the report texts are filled and
 * the report is started in an index order derived from the calling list. A refused period or a
 * variant of 0 ends the run early.
 */
#include "accounts/docframe/RAListeDruck.h"

#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaPrint.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"

#include <QDateTime>

namespace
{

constexpr int kRAListeFormType = 37000;

} // namespace

QString RAListeIndexFor(const QString& headerIndexName)
{
    // The names below do not include R_IKundenNr, so without this case a list sorted by it would
    // fall through to R_INr.
    if (headerIndexName.compare(QStringLiteral("R_IKundenNr"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("R_IKundeObj");
    for (const char* name :
        {"R_INr", "R_IDatumDruck", "R_IKMatch", "R_IKundeObj", "R_IOMatch", "R_IObjektNr"})
        if (headerIndexName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(name);
    return QStringLiteral("R_INr");
}

void MarkRAListePeriod(const QDate& from, const QDate& to, const QDate& today)
{
    Table rows(kTuloDB, QStringLiteral("raliste.db"));
    rows.open();
    Transaction tx(rows.database());
    for (rows.first(); !rows.eof(); rows.next()) {
        QDate date = RowValue::Date(rows, u"R_DatumDruck");
        // An undated row counts as today's: with today 15.03. and a period from 01.03. to 31.03.
        // it gets marked. Both ends of the period belong to it.
        if (!date.isValid())
            date = today;
        const bool inPeriod = date >= from && date <= to;
        // Only rows whose mark differs are edited, so a second run over unchanged rows with the
        // same period posts nothing.
        if (RowValue::Bool(rows, u"R_Selected") != inPeriod) {
            rows.edit();
            RowValue::Set(rows, u"R_Selected", inPeriod);
            rows.post();
        }
    }
    tx.commit();
}

void RAListeDrucken(const QString& headerIndexName)
{
    TDateTime from = 0;
    TDateTime to = 0;
    int scope = 3;
    if (!RAListeZeitraum(from, to, scope))
        return;
    const QDate fromDate = DateFromDateValue(from);
    const QDate toDate = DateFromDateValue(to);
    MarkRAListePeriod(fromDate, toDate);
    const int variant = SelectPrintFormNo(nullptr, nullptr, kRAListeFormType, false);
    // The marks are already committed at this point and stay in place when no variant is chosen.
    if (variant == 0)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    OpProtoDateFromText = fromDate.toString(QStringLiteral("dd.MM.yyyy"));
    OpProtoDateToText = toDate.toString(QStringLiteral("dd.MM.yyyy"));
    OpProtoTimeText = now.date().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ")
        + now.time().toString(QStringLiteral("hh:mm")) + QStringLiteral(" Uhr");
    try {
        PrintOpProtoReport(QStringLiteral("Rechnungsausgangsliste"), RAListeIndexFor(headerIndexName),
            RAListeFilter(scope), true, PrintFormPath(variant));
    } catch (const std::exception& e) {
        ShowErrorBox(ExceptionText(e));
    }
}

void RechnungRAListeDrucken()
{
    RAListeDrucken(
        DataModule1 && DataModule1->TabRechKopf ? DataModule1->TabRechKopf->indexName() : QString());
}
