/*
 * Copies the rows of a month grid into a short-lived table in TuloDB and passes that table's name
 * to the report of the chosen sheet. PrintMonTourSheet builds the table before it asks for the
 * form variant, so the table exists through both the dialog and the report, and leaving the
 * function by any path runs the destructor that drops it.
 */
#include "planning/monplan/MonTourPrint.h"

#include "core/data/RowValues.h"
#include "core/data/ScratchTables.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/registry/SelForm.h"

namespace
{

// Day 3 gives "P_F03" and day 31 "P_F31". Creating and filling the table both take the names from
// here, so they cannot drift apart.
QString DayFieldName(int day)
{
    return QStringLiteral("P_F%1").arg(day, 2, 10, QLatin1Char('0'));
}

void CreateMonTourPrintTable(const QString& name)
{
    TTableDef def;
    def.name = name;
    def.fields.append({QStringLiteral("P_ID"), ftInteger, 0});
    def.fields.append({QStringLiteral("P_TourNo"), ftInteger, 0});
    def.fields.append({QStringLiteral("P_TourName"), ftString, 40});
    for (int day = 1; day <= 31; ++day)
        def.fields.append({DayFieldName(day), ftInteger, 0});
    def.indexes.append({QString(), QStringLiteral("P_ID"), ixPrimary | ixUnique});
    def.indexes.append({QStringLiteral("Sort"), QStringLiteral("P_TourNo"), ixCaseInsensitive});
    Session::instance().database(kTuloDB)->createTable(def);
}

} // namespace

MonTourPrintTable::MonTourPrintTable(const QVector<MonTourRow>& rows, bool letters)
    : name_(GetTempTableName(QStringLiteral(".db")))
{
    CreateMonTourPrintTable(name_);
    try {
        Table t(kTuloDB, name_);
        t.open();
        Transaction tx(t.database());
        int id = 0;
        // All rows go in under one transaction, committed after the last post.
        for (const MonTourRow& row : rows) {
            t.append();
            RowValue::Set(t, "P_ID", id++);
            RowValue::Set(t, "P_TourNo", row.nr);
            RowValue::Set(t, "P_TourName", row.name.left(40));
            // The day is the index itself, so element 0 of both row arrays is not read. The fields
            // are integers for either kind of sheet: a state letter 'A' is stored as 65.
            for (int day = 1; day <= 31; ++day)
                t.fieldByName(DayFieldName(day))
                    ->setValue(letters ? int(row.letters[day].unicode()) : row.days[day]);
            t.post();
        }
        tx.commit();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the table has to be dropped here.
        // The Table and the transaction are local to the try block and already destroyed at this
        // point.
        Session::instance().database(kTuloDB)->dropTable(name_);
        throw;
    }
}

MonTourPrintTable::~MonTourPrintTable()
{
    try {
        if (auto db = Session::instance().database(kTuloDB))
            db->dropTable(name_);
    } catch (const std::exception&) {
        // The database went away with the client; nothing is left to drop.
    }
}

void PrintMonTourSheet(MonTourSheet sheet, const MonTourMonth& month, const QVector<MonTourRow>& rows,
    const QString& tourHeading, const QString& objektHeading, bool preview, int left, int top)
{
    // The enum values double as form types, so Objects asks for a variant of type 72000.
    const int type = int(sheet);
    MonTourPrintTable table(rows, sheet == MonTourSheet::Services);
    const int id = SelectPrintForm(type, 0, left, top);
    // An id outside the sheet's form family ends the call without a report; the table built above
    // goes with its local object.
    if (!SameFormFamily(id, type))
        return;
    const unsigned year = unsigned(month.year());
    const unsigned m = unsigned(month.month());
    switch (sheet) {
    case MonTourSheet::Tours:
        PrintTglMonReport(year, m, table.name(), preview, PrintFormPath(id));
        break;
    case MonTourSheet::Objects:
        PrintMonObjReport(year, m, tourHeading, table.name(), preview, PrintFormPath(id));
        break;
    case MonTourSheet::Services:
        PrintMonTaetigReport(year, m, tourHeading, objektHeading, table.name(), preview, PrintFormPath(id));
        break;
    }
}
