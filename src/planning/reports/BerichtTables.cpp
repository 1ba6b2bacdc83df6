/*
 * Holds what the report tables have in common: the filter texts, the form type of a mode and the
 * creation of the archive tables. Archive tables come from the same catalogue schema as the
 * working ones, so their fields match.
 */
#include "planning/reports/BerichtTables.h"

#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "schema/TableCatalog.h"

namespace
{

// The archive copy keeps the primary index and B_IObjekt only.
bool CreateAblageTable(const QString& name)
{
    const TableSchema& schema = TableCatalog::get(name);
    const std::shared_ptr<Database> db = Session::instance().database(kAblageDB);
    // An existing table is left as it is, with its rows.
    if (db->tableExists(schema.name()))
        return false;
    TTableDef def = schema.toTableDef();
    // The index without a name is the primary one and must stay.
    def.indexes.removeIf([](const TIndexDef& index) {
        return !index.name.isEmpty()
            && index.name.compare(QLatin1String("B_IObjekt"), Qt::CaseInsensitive) != 0;
    });
    db->createTable(def);
    return true;
}

} // namespace

QString BerichtLineFilter(int objektNr, const QDate& printDate)
{
    // Object 12 and 5 March 2024 give B_ObjektNr=12 AND B_DruckTermin=05.03.2024.
    return QStringLiteral("B_ObjektNr=%1 AND B_DruckTermin=%2")
        .arg(objektNr)
        .arg(printDate.toString(QStringLiteral("dd.MM.yyyy")));
}

QString BerichtPrintFilter(int objektNr, const QDate& printDate, int unerledigt)
{
    QString filter = BerichtLineFilter(objektNr, printDate);
    // State 4 and above keeps done (4) and archive-printed (5) lines and drops skipped ones (2).
    if (unerledigt <= 1)
        filter += QStringLiteral(" AND B_State>=%1").arg(kBerStateDone);
    return filter;
}

int BerichtFormType(int modus)
{
    return modus == 1 ? 26000 : modus == 2 ? 27000 : 28000;
}

bool CreateAblageBerKopf()
{
    return CreateAblageTable(kBerKopf);
}

bool CreateAblageBerSatz()
{
    return CreateAblageTable(kBerSatz);
}
