/*
 * Prints control reports, singly or for all marked heads. The object's mode picks the form, its
 * variant picks the layout file, and its rule for skipped executions shapes the line filter. The
 * forms take their database from the global ReportDatabaseName, which both printing functions set
 * for the length of the call. The batch run also keeps the books: print count, marks and, in the
 * archive, line states.
 */
#include "planning/reports/BerichtPrint.h"

#include "core/base/DateValue.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/ReportSource.h"
#include "planning/reports/BerichtMarks.h"
#include "planning/reports/BerichtObjekt.h"
#include "planning/reports/BerichtTables.h"
#include "platform/db/table/Table.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"

namespace
{

// The report forms read their tables where ReportDatabaseName points.
class BerichtDatabaseScope
{
public:
    // Keeps the earlier name and puts it back on any way out, exceptions included. The name is
    // global, so two runs for different databases must not overlap.
    explicit BerichtDatabaseScope(const QString& name)
        : previous_(ReportDatabaseName)
    {
        ReportDatabaseName = name;
    }
    ~BerichtDatabaseScope() { ReportDatabaseName = previous_; }
    BerichtDatabaseScope(const BerichtDatabaseScope&) = delete;
    BerichtDatabaseScope& operator=(const BerichtDatabaseScope&) = delete;

private:
    QString previous_;
};

void PrintBerichtOnForm(
    const BerichtObjekt& o, const QDate& printDate, int copies, bool preview, const QString& layoutFile)
{
    const QString filter = BerichtPrintFilter(o.objektNr, printDate, o.unerledigt);
    const TDateTime date = DateValueFromDate(printDate);
    switch (BerichtFormType(o.modus)) {
    case 26000:
        PrintKbericht01Report(o.objektNr, copies, filter, date, preview, layoutFile);
        break;
    case 27000:
        PrintKBericht02Report(o.objektNr, copies, filter, date, preview, layoutFile);
        break;
    // Takes mode 3 and any other value, since BerichtFormType gives 28000 for all but 1 and 2.
    default:
        PrintKBericht03Report(o.objektNr, copies, filter, date, preview, layoutFile);
        break;
    }
}

int BerichtVariantOf(const BerichtObjekt& o)
{
    // A chosen form that no longer exists falls back to the default of the mode's type.
    if (o.printFormNo > 0 && PrintFormExists(o.printFormNo))
        return o.printFormNo;
    return DefaultPrintForm(BerichtFormType(o.modus));
}

} // namespace

void PrintBerichtReport(const QString& databaseName, int objektNr, const QDate& printDate, int copies,
    bool preview, const QString& layoutFile)
{
    // Objects are read from the working database even when the report itself comes from the
    // archive.
    const BerichtObjekt o = ReadBerichtObjekt(objektNr);
    BerichtDatabaseScope scope(databaseName);
    PrintBerichtOnForm(o, printDate, copies, preview, layoutFile);
}

int BerichtPrintVariant(int objektNr)
{
    return BerichtVariantOf(ReadBerichtObjekt(objektNr));
}

int PrintMarkedBerichte(const QString& databaseName, bool clearMarks)
{
    const bool archive = databaseName.compare(kAblageDB, Qt::CaseInsensitive) == 0;
    BerichtDatabaseScope scope(databaseName);
    // The list is fixed before the loop, which clears marks as it goes; heads is a separate cursor
    // that finds the rows by id.
    const QList<int> marked = MarkedBerichtIds(databaseName);
    Table heads(databaseName, kBerKopf);
    heads.open();
    int printed = 0;
    for (const int id : marked) {
        if (!heads.locate(QStringLiteral("B_ID"), id))
            continue;
        const BerichtObjekt o = ReadBerichtObjekt(RowValue::Int(heads, "B_ObjektNr"));
        const int variant = o.exists ? BerichtVariantOf(o) : 0;
        // An archived report without a variant still prints, with an empty layout path.
        if (!o.exists || (variant == 0 && !archive))
            continue;
        const QDate printDate = RowValue::Date(heads, "B_DruckDatum");
        const QString layout = variant > 0 ? PrintFormPath(variant) : QString();
        // Copies are printed as separate calls of one copy each: with kopien 3 the form is called
        // three times.
        for (int i = 0; i < o.kopien; ++i)
            PrintBerichtOnForm(o, printDate, 1, false, layout);
        // Takes the line filter without the state condition, so skipped lines left off the paper
        // change state too.
        if (archive)
            SetFieldAllRecords(databaseName, kBerSatz, QStringLiteral("B_State"),
                BerichtLineFilter(o.objektNr, printDate), kBerStateArchivePrinted);
        heads.edit();
        // Counts one print per head, however many copies were made. A head is updated after its
        // printing, so an exception while printing leaves its count and mark as they were.
        RowValue::Set(heads, "B_Gedruckt", RowValue::Int(heads, "B_Gedruckt") + 1);
        if (clearMarks || archive)
            RowValue::Set(heads, "B_Selected", false);
        heads.post();
        ++printed;
    }
    return printed;
}
