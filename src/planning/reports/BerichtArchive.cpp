#include "planning/reports/BerichtArchive.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "planning/reports/BerichtMarks.h"
#include "planning/reports/BerichtTables.h"
#include "platform/db/Field.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <optional>
#include <set>

namespace
{

using RowValue::Date;
using RowValue::Int;
using RowValue::SetDate;

// Every field of the current row but the key into a new row of the target.
void CopyBerichtRow(const Table& from, Table& to, const QString& keyField)
{
    to.append();
    SetNextFreeID(to, keyField);
    for (Field* f : from.fields()) {
        if (f->fieldName().compare(keyField, Qt::CaseInsensitive) == 0)
            continue;
        if (Field* target = to.findField(f->fieldName()))
            target->setValue(f->value());
    }
    to.post();
}

// The archived head takes the period and line count of what was added to it.
void WidenArchivedHead(Table& head, const QDate& first, const QDate& last, int added)
{
    head.edit();
    const QDate oldFirst = Date(head, "B_TourFirst");
    const QDate oldLast = Date(head, "B_TourLast");
    if (first.isValid() && (!oldFirst.isValid() || first < oldFirst))
        SetDate(head, "B_TourFirst", first);
    if (last.isValid() && (!oldLast.isValid() || last > oldLast))
        SetDate(head, "B_TourLast", last);
    RowValue::Set(head, "B_Positionen", Int(head, "B_Positionen") + added);
    head.post();
}

QString AblageDateText(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

int RemoveMarkedBerichte(bool toArchive, const std::function<void(int lines)>& progress)
{
    if (toArchive) {
        CreateAblageBerKopf();
        CreateAblageBerSatz();
    }
    const std::shared_ptr<Database> work = Session::instance().database(kTuloDB);
    const std::shared_ptr<Database> ablage = toArchive ? Session::instance().database(kAblageDB) : nullptr;
    Table objekte(kTuloDB, QStringLiteral("Objekte.DB"));
    objekte.setIndexName(QStringLiteral("O_INr"));
    objekte.open();
    std::set<int> known;
    for (objekte.first(); !objekte.eof(); objekte.next())
        known.insert(Int(objekte, "O_Nr"));

    Table heads(kTuloDB, kBerKopf);
    heads.open();
    Table lines(kTuloDB, kBerSatz);
    lines.open();
    std::unique_ptr<Table> archHeads;
    std::unique_ptr<Table> archLines;
    if (toArchive) {
        archHeads = std::make_unique<Table>(kAblageDB, kBerKopf);
        archHeads->open();
        archLines = std::make_unique<Table>(kAblageDB, kBerSatz);
        archLines->open();
    }
    int count = 0;
    for (const int id : MarkedBerichtIds(kTuloDB)) {
        if (!heads.locate(QStringLiteral("B_ID"), id) || !known.count(Int(heads, "B_ObjektNr")))
            continue;
        const int objektNr = Int(heads, "B_ObjektNr");
        const QDate printDate = Date(heads, "B_DruckDatum");
        lines.close();
        lines.setFilter(BerichtLineFilter(objektNr, printDate));
        lines.setFiltered(true);
        lines.open();
        // The working rows go in a transaction that commits right after the archive's, so an
        // interruption leaves the report in one of the two databases.
        std::optional<Transaction> archiveTx;
        if (toArchive) {
            archiveTx.emplace(ablage);
            int copied = 0;
            QDate first;
            QDate last;
            for (lines.first(); !lines.eof(); lines.next()) {
                CopyBerichtRow(lines, *archLines, QStringLiteral("B_SID"));
                const QDate d = Date(lines, "B_TourDatum");
                if (d.isValid() && (!first.isValid() || d < first))
                    first = d;
                if (d.isValid() && (!last.isValid() || d > last))
                    last = d;
                ++copied;
            }
            if (copied > 0) {
                if (archHeads->locate(QStringLiteral("B_ObjektNr;B_DruckDatum"), {objektNr, printDate}))
                    WidenArchivedHead(*archHeads, first, last, copied);
                else
                    CopyBerichtRow(heads, *archHeads, QStringLiteral("B_ID"));
            }
        }
        Transaction tx(work);
        int removed = 0;
        lines.first();
        while (!lines.eof()) {
            lines.deleteRecord();
            ++removed;
            if (progress)
                progress(count + removed);
        }
        heads.deleteRecord();
        if (archiveTx)
            archiveTx->commit();
        tx.commit();
        count += removed;
    }
    return count;
}

int DeleteAblageBerichteBis(const QDate& lastDay)
{
    Transaction tx(Session::instance().database(kAblageDB));
    const int lines = DeleteFilteredRecords(
        kAblageDB, kBerSatz, QStringLiteral("B_TourDatum<=%1").arg(AblageDateText(lastDay)));
    DeleteFilteredRecords(
        kAblageDB, kBerKopf, QStringLiteral("B_DruckDatum<=%1").arg(AblageDateText(lastDay)));
    tx.commit();
    return lines;
}

void DeleteAblageBericht(int headId)
{
    Transaction tx(Session::instance().database(kAblageDB));
    Table heads(kAblageDB, kBerKopf);
    heads.open();
    if (!heads.locate(QStringLiteral("B_ID"), headId))
        return;
    DeleteFilteredRecords(
        kAblageDB, kBerSatz, BerichtLineFilter(Int(heads, "B_ObjektNr"), Date(heads, "B_DruckDatum")));
    heads.deleteRecord();
    tx.commit();
}
