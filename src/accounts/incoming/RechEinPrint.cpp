/*
 * Chooses the print form for an incoming invoice or for the invoice list and starts the matching
 * report. A form number is used only if it belongs to the expected family; otherwise nothing is
 * printed.
 */
#include "accounts/incoming/RechEinPrint.h"

#include "core/data/RowValues.h"
#include "core/documents/DMFakturaPrint.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"

int ERPrintVariant(QWidget* at, Table& header, bool storeChoice)
{
    const int stored = RowValue::Int(header, u"R_PrintFormNo");
    // A stored number of 0 or one from another family is ignored, and the user is asked instead.
    if (stored > 0 && SameFormFamily(stored, kERFormType))
        return stored;
    // The field is passed along only when the choice may be stored; otherwise the selection gets
    // null and has no field to write to.
    const int chosen
        = SelectPrintFormNo(at, storeChoice ? header.fieldByName(QStringLiteral("R_PrintFormNo")) : nullptr,
            kERFormType, storeChoice);
    // Cancelling and a form of the wrong family both become 0, the one value PrintCurrentER tests
    // for.
    return chosen > 0 && SameFormFamily(chosen, kERFormType) ? chosen : 0;
}

void PrintCurrentER(QWidget* at, Table& header, bool preview, bool storeChoice)
{
    if (!header.isActive() || header.isEmpty())
        return;
    const int variant = ERPrintVariant(at, header, storeChoice);
    if (variant == 0)
        return;
    ReportEntries().PrintEinrech01Report(RowValue::Int(header, u"R_ID"), preview, PrintFormPath(variant));
}

void PrintERList(QWidget* at, const Table& header, const QString& title, const QString& databaseName)
{
    const int variant = SelectPrintFormNo(at, nullptr, kERListFormType, false);
    if (variant <= 0 || !SameFormFamily(variant, kERListFormType))
        return;
    ReportEntries().PrintFaktList01Report(
        true, title, PrintFormPath(variant), header.indexName(), header.tableName(), databaseName);
}
