/*
 * Sets up an address list whose rows carry the entries of a linked table below them. The
 * constructor prepares the address row with its captions, addEntries links the table and places
 * date and time, and RunReport prints in the order of the address book's table.
 */
#include "printforms/masterdata/AddressEntryReport.h"

#include "core/data/Datamod1.h"
#include "platform/db/Table.h"
#include "printforms/frame/ListColumnSets.h"
#include "printforms/frame/ReportFormFrame.h"

namespace
{

// Built on the first call and kept for the program's run, so the reference handed to the base
// class stays valid.
const std::vector<ListColumn>& AddressEntryColumns()
{
    static const std::vector<ListColumn> columns = AddressColumns();
    return columns;
}

} // namespace

ListFormSpec AddressEntrySpec(const char* reportName)
{
    return ListFormSpec{
        .reportName = reportName,
        .reportTitle = "Adress-Protokolle",
        .title = "Adressen",
        .tableName = "Adress.DB",
        .indexName = "A_INr",
        .columnBand = nullptr,
        .endLabel = "L_Listend",
    };
}

AddressEntryReport::AddressEntryReport(const ListFormSpec& spec)
    : SimpleListReport(spec, AddressEntryColumns())
{
    FormDesigner* d = designer();
    // The labels below name no band themselves, so the address row is made the current one first.
    d->setCurrent(detail());
    detail()->height = Mm(0, 0, 0, 15).height();
    Bold(d->label(QStringLiteral("lb_Datum"), QStringLiteral("Datum"), Mm(10, 10, 20, 4)));
    Bold(d->label(QStringLiteral("QRLabel2"), QStringLiteral("Uhrzeit"), Mm(30, 10, 15, 4)));
}

Table* AddressEntryReport::addEntries(
    const QString& table, const QString& index, const QString& dateField, const QString& timeField)
{
    FormDesigner* d = designer();
    // Rows are linked through A_ID. The table is both kept and returned, so a derived form can
    // place further texts on it; another call replaces Protokoll.
    Protokoll = addLinkedRows(table, index, QStringLiteral("A_ID"), 4.5);
    Masked(d->text(QStringLiteral("S_Datum"), Protokoll, dateField, Mm(10, 0, 20, 4)),
        QStringLiteral("dd.mm.yyyy"));
    Masked(d->text(QStringLiteral("S_Uhrzeit"), Protokoll, timeField, Mm(30, 0, 15, 4)),
        QStringLiteral("hh:nn"));
    return Protokoll;
}

void AddressEntryReport::RunReport(bool preview)
{
    // DataModule1 is used unchecked, so it must exist before printing.
    runInOrderOf(DataModule1->TabAdress, true, true, preview);
}
