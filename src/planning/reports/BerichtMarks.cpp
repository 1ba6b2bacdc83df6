/*
 * Reads and writes the marks on report heads. The functions share no state: whichever database is
 * named, they work through cursors or calls of their own, so a window that shows the heads must
 * refresh to see the change. Marking by mode or by date range adds to the marks already there; to
 * get exactly one group, clear all marks first.
 */
#include "planning/reports/BerichtMarks.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "planning/reports/BerichtObjekt.h"
#include "planning/reports/BerichtTables.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"

#include <map>

namespace
{

// Shared by the list and the count, so that both mean the same heads.
const QString kBerichtMarkedFilter = QStringLiteral("B_Selected=true");

// Writes the mark of the heads the test picks, all in one transaction.
template <typename Pick> void MarkBerichteWhere(const QString& databaseName, Pick pick)
{
    Transaction tx(Session::instance().database(databaseName));
    Table heads(databaseName, kBerKopf);
    heads.open();
    for (heads.first(); !heads.eof(); heads.next()) {
        // Heads already marked are not written again, and a head that fails the test keeps the
        // mark it has.
        if (!pick(heads) || RowValue::Bool(heads, "B_Selected"))
            continue;
        heads.edit();
        RowValue::Set(heads, "B_Selected", true);
        heads.post();
    }
    tx.commit();
}

} // namespace

// Returns ids and not a filtered cursor: a caller may then clear marks while working through the
// list without heads dropping out under it.
QList<int> MarkedBerichtIds(const QString& databaseName)
{
    Table heads(databaseName, kBerKopf);
    heads.setIndexFieldNames(QStringLiteral("B_DruckDatum;B_ObjektNr"));
    heads.setFilter(kBerichtMarkedFilter);
    heads.setFiltered(true);
    heads.open();
    QList<int> ids;
    for (heads.first(); !heads.eof(); heads.next())
        ids.append(RowValue::Int(heads, "B_ID"));
    return ids;
}

int CountSelectedBerKopf(const QString& databaseName)
{
    return CountFilteredRecords(databaseName, kBerKopf, kBerichtMarkedFilter);
}

void SetAllBerichtMarks(const QString& databaseName, bool marked)
{
    SetFieldAllRecords(databaseName, kBerKopf, QStringLiteral("B_Selected"), QString(), marked);
}

void MarkBerichteByModus(const QString& databaseName, int modus)
{
    // Several heads can belong to one object, and each read opens the object table, so the results
    // are kept for the run.
    std::map<int, BerichtObjekt> objekte;
    MarkBerichteWhere(databaseName, [&](const Table& heads) {
        const int nr = RowValue::Int(heads, "B_ObjektNr");
        auto it = objekte.find(nr);
        if (it == objekte.end())
            it = objekte.emplace(nr, ReadBerichtObjekt(nr)).first;
        // The exists test is needed because an unknown object carries the default mode 1 and would
        // otherwise match a search for mode 1.
        return it->second.exists && it->second.modus == modus;
    });
}

void MarkBerichteInRange(const QString& databaseName, const QDate& from, const QDate& to)
{
    MarkBerichteWhere(databaseName, [&](const Table& heads) {
        const QDate d = RowValue::Date(heads, "B_DruckDatum");
        // Both ends belong to the range: 01.03. to 31.03. takes a head of 31.03. too. With from
        // after to, only heads without a date are marked.
        return !d.isValid() || (d >= from && d <= to);
    });
}

void SetBerichtMark(const QString& databaseName, int headId, bool marked)
{
    Table heads(databaseName, kBerKopf);
    heads.open();
    // An id that is no longer there is passed over silently.
    if (!heads.locate(QStringLiteral("B_ID"), headId))
        return;
    heads.edit();
    RowValue::Set(heads, "B_Selected", marked);
    heads.post();
}

void ToggleBerichtMark(const QString& databaseName, int headId)
{
    Table heads(databaseName, kBerKopf);
    heads.open();
    if (!heads.locate(QStringLiteral("B_ID"), headId))
        return;
    heads.edit();
    // Flips the mark as this fresh cursor reads it, which may differ from what a window still
    // shows.
    RowValue::Set(heads, "B_Selected", !RowValue::Bool(heads, "B_Selected"));
    heads.post();
}
