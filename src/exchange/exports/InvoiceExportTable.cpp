/*
 * Prepares the scratch table for an invoice export and keeps the export marks in the document
 * list. An InvoiceExportTable object creates the table and drops it at the end of its life, so it
 * must outlive the export that reads it. FillInvoiceExportTable copies the rows due and records
 * the choice in R_Selected; FinishInvoiceExport later finds the same rows by that mark. The marks
 * in the list are the only link between the two calls.
 */
#include "exchange/exports/InvoiceExportTable.h"

#include "core/base/Money.h"
#include "core/data/RowValues.h"
#include "core/data/ScratchTables.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <cmath>

namespace
{

const QString kRAListe = QStringLiteral("raliste.db");

// The field names and types here must match what AddExportRow writes, since that code addresses
// the fields by name. X_ID is the unique primary key.
TTableDef InvoiceExportDef(const QString& name)
{
    TTableDef def;
    def.name = name;
    const auto add = [&](const char* field, TFieldType type, int size = 0) {
        def.fields.append({QString::fromLatin1(field), type, size});
    };
    add("X_ID", ftInteger);
    add("X_Bkz", ftInteger);
    add("X_Nr", ftString, 20);
    add("X_NrNum", ftInteger);
    add("X_KundenNr", ftInteger);
    add("X_RgDatum", ftDate);
    for (const char* f : {"X_Netto", "X_Netto1", "X_Netto2", "X_Brutto", "X_Brutto1", "X_Brutto2", "X_Mwst",
             "X_Mwst1", "X_Mwst2"})
        add(f, ftCurrency);
    add("X_KontoNr", ftInteger);
    add("X_Kostenstelle1", ftInteger);
    add("X_Kostenstelle2", ftInteger);
    add("X_Split", ftInteger);
    add("X_StKz", ftInteger);
    add("X_Skontotage1", ftInteger);
    add("X_SkontoProz1", ftFloat);
    add("X_SkontoProzInt1", ftInteger);
    add("X_Skontotage2", ftInteger);
    add("X_SkontoProz2", ftFloat);
    add("X_SkontoProzInt2", ftInteger);
    add("X_NettoTage", ftInteger);
    add("X_Faelligdatum", ftDate);
    for (const char* f : {"Y_Netto", "Y_Netto1", "Y_Netto2", "Y_Brutto", "Y_Brutto1", "Y_Brutto2", "Y_Mwst",
             "Y_Mwst1", "Y_Mwst2"})
        add(f, ftCurrency);
    def.indexes = {{QString(), QStringLiteral("X_ID"), ixPrimary | ixUnique}};
    return def;
}

// The amounts copied from R_<name> into X_<name> and, signed, into Y_<name>.
constexpr const char* kAmounts[]
    = {"Netto", "Netto1", "Netto2", "Brutto", "Brutto1", "Brutto2", "Mwst", "Mwst1", "Mwst2"};

// Appends one row for the current row of the list. Both tables must be open, and the id must not
// have been used in this table before.
void AddExportRow(Table& out, const Table& in, int id)
{
    const int kind = RowValue::Int(in, u"R_Satzart");
    // Satzart 0 keeps its sign and all others are turned round: 119.00 of kind 1 is stored as
    // X_Brutto 119.00 and Y_Brutto -119.00.
    const double sign = kind == 0 ? 1.0 : -1.0;
    out.append();
    RowValue::SetInt(out, u"X_ID", id);
    RowValue::SetInt(out, u"X_Bkz", kind);
    RowValue::SetStr(out, u"X_Nr", RowValue::Str(in, u"R_Nr"));
    RowValue::SetInt(out, u"X_NrNum", RowValue::Int(in, u"R_NrNum"));
    RowValue::SetInt(out, u"X_KundenNr", RowValue::Int(in, u"R_KundenNr"));
    // A missing print date is not written, so the target field is left unset instead of getting a
    // substitute day.
    if (!RowValue::IsNull(in, u"R_DatumDruck"))
        RowValue::SetDate(out, u"X_RgDatum", RowValue::Date(in, u"R_DatumDruck"));
    for (const char* a : kAmounts) {
        const QString name = QString::fromLatin1(a);
        const double amount = RowValue::Float(in, QStringLiteral("R_") + name);
        RowValue::SetMoney(out, QStringLiteral("X_") + name, amount);
        RowValue::SetMoney(out, QStringLiteral("Y_") + name, sign * amount);
    }
    RowValue::SetInt(out, u"X_KontoNr", RowValue::Int(in, u"R_FKontoNr"));
    RowValue::SetInt(out, u"X_Kostenstelle1", RowValue::Int(in, u"R_KKostenstelle1"));
    RowValue::SetInt(out, u"X_Kostenstelle2", RowValue::Int(in, u"R_KKostenstelle2"));
    // Gross amounts are rounded to the cent, so a group holds an amount when it is a cent or more.
    const bool first = std::abs(RowValue::Float(in, u"R_Brutto1")) >= 0.005;
    const bool second = std::abs(RowValue::Float(in, u"R_Brutto2")) >= 0.005;
    const int split = first && second ? 1 : 0;
    RowValue::SetInt(out, u"X_Split", split);
    // Set only when the first group alone holds an amount. Gross amounts 119 and 0 give split 0
    // and StKz 1, 0 and 107 give 0 and 0, 119 and 107 give 1 and 0.
    RowValue::SetInt(out, u"X_StKz", split == 0 && first ? 1 : 0);
    const double skonto1 = RowValue::Float(in, u"R_ZahlbedSkonto");
    const double skonto2 = RowValue::Float(in, u"R_ZahlbedSkonto2");
    RowValue::SetInt(out, u"X_Skontotage1", RowValue::Int(in, u"R_ZahlbedTage"));
    RowValue::SetFloat(out, u"X_SkontoProz1", skonto1);
    // The rate in hundredths as a whole number: 2.5 becomes 250. Rounding matters because a
    // product such as 0.29 * 100 lies just below 29 in binary and would be cut to 28.
    RowValue::SetInt(out, u"X_SkontoProzInt1", int(std::lround(skonto1 * 100)));
    RowValue::SetInt(out, u"X_Skontotage2", RowValue::Int(in, u"R_ZahlbedTage2"));
    RowValue::SetFloat(out, u"X_SkontoProz2", skonto2);
    RowValue::SetInt(out, u"X_SkontoProzInt2", int(std::lround(skonto2 * 100)));
    RowValue::SetInt(out, u"X_NettoTage", RowValue::Int(in, u"R_ZahlbedNettoTage"));
    if (!RowValue::IsNull(in, u"R_FaelligDatum"))
        RowValue::SetDate(out, u"X_Faelligdatum", RowValue::Date(in, u"R_FaelligDatum"));
    out.post();
}

void SetFlag(Table& rows, const char16_t* field, bool value)
{
    RowValue::Set(rows, field, value);
}

} // namespace

InvoiceExportTable::InvoiceExportTable()
    : name_(GetTempTableName(QStringLiteral(".db")))
{
    // The table exists from here on under the temporary name, which callers pass to
    // FillInvoiceExportTable through name().
    Session::instance().database(kTuloDB)->createTable(InvoiceExportDef(name_));
}

InvoiceExportTable::~InvoiceExportTable()
{
    // An exception must not leave a destructor, as that would end the program, so a failed drop is
    // swallowed.
    try {
        if (auto db = Session::instance().database(kTuloDB))
            db->dropTable(name_);
    } catch (const std::exception&) {
        // The database went away with the client; nothing is left to drop.
    }
}

int FillInvoiceExportTable(const QString& tableName, const QDate& from, const QDate& to)
{
    Table rows(kTuloDB, kRAListe);
    rows.open();
    Table out(kTuloDB, tableName);
    out.open();
    // The commit comes after the loop, so it is reached only when all rows were copied and marked
    // without an exception.
    Transaction tx(rows.database());
    int added = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        // A row without a print date is taken with whatever month is exported, so it is not lost.
        const bool dated = !RowValue::IsNull(rows, u"R_DatumDruck");
        const QDate printed = RowValue::Date(rows, u"R_DatumDruck");
        // Both ends of the range count. For a row without a date the first part decides, and the
        // date read above is not looked at.
        const bool inside = !dated || (printed >= from && printed <= to);
        const bool take = !RowValue::Bool(rows, u"R_Exported") && inside;
        // The counter is raised before the call, so the ids run from 1 without gaps and the last
        // one equals the returned number.
        if (take)
            AddExportRow(out, rows, ++added);
        // Only rows whose mark changes are written. A null mark is always replaced by a definite
        // value, and a mark left from an earlier export is cleared when the row is not taken now.
        if (RowValue::IsNull(rows, u"R_Selected") || RowValue::Bool(rows, u"R_Selected") != take) {
            rows.edit();
            SetFlag(rows, u"R_Selected", take);
            rows.post();
        }
    }
    tx.commit();
    return added;
}

// Relies on the marks set by FillInvoiceExportTable and therefore belongs after it. With
// markExported false the rows only lose their selection and can be taken again by the next export.
void FinishInvoiceExport(bool markExported)
{
    Table rows(kTuloDB, kRAListe);
    rows.open();
    Transaction tx(rows.database());
    for (rows.first(); !rows.eof(); rows.next()) {
        if (!RowValue::Bool(rows, u"R_Selected"))
            continue;
        rows.edit();
        SetFlag(rows, u"R_Selected", false);
        // Both flags change in the same edit, so a row is posted once with its selection cleared
        // and its exported mark set.
        if (markExported)
            SetFlag(rows, u"R_Exported", true);
        rows.post();
    }
    tx.commit();
}
