#include "planning/reports/BerichtArchive.h"

#include "core/data/ArchiveMoveJournal.h"
#include "core/data/CommonDB.h"
#include "core/data/IdSequence.h"
#include "core/data/RowValues.h"
#include "planning/reports/BerichtMarks.h"
#include "planning/reports/BerichtTables.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/BulkRows.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace
{

using RowValue::Date;
using RowValue::Int;
using RowValue::SetDate;

// The fields a row takes into the target, by name, but the key: found once for the run. A row
// is given as the values of all the source's data fields, in field order.
class BerichtFieldCopy
{
public:
    BerichtFieldCopy(const Table& from, const Table& to, const QString& keyField)
    {
        for (Field* f : from.fields()) {
            sourceFields_.append(f);
            if (f->fieldName().compare(keyField, Qt::CaseInsensitive) == 0)
                continue;
            if (Field* target = to.findField(f->fieldName()))
                pairs_.emplace_back(int(sourceFields_.size()) - 1, target);
        }
    }
    const QVector<const Field*>& sourceFields() const { return sourceFields_; }
    int sourceIndex(const QString& name) const
    {
        for (int i = 0; i < sourceFields_.size(); ++i)
            if (sourceFields_[i]->fieldName().compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    void copy(const QVector<QVariant>& row) const
    {
        for (const auto& [from, to] : pairs_)
            to->setValue(row.value(from));
    }
    QVector<QVariant> currentRow() const
    {
        QVector<QVariant> row;
        for (const Field* f : sourceFields_)
            row.append(f->value());
        return row;
    }

private:
    QVector<const Field*> sourceFields_;
    std::vector<std::pair<int, Field*>> pairs_;
};

// The row into a new row of the target with the next key; the new key. The archive's
// transaction holds its file from the first key on, so the keys follow each other.
qint64 CopyBerichtRow(const QVector<QVariant>& row, Table& to, const QString& keyField,
    const BerichtFieldCopy& fields, IdSequence& keys)
{
    to.append();
    const qint64 key = keys.next(to, keyField);
    RowValue::SetInt(to, keyField, int(key));
    fields.copy(row);
    to.post();
    return key;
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

// The object numbers that exist; marked heads of other objects stay.
std::set<int> ExistingBerichtObjects()
{
    Table objekte(kTuloDB, QStringLiteral("Objekte.DB"));
    objekte.setIndexName(QStringLiteral("O_INr"));
    objekte.open();
    std::set<int> known;
    for (const QVector<QVariant>& row :
        objekte.readRows(0, objekte.recordCount(), {objekte.fieldByName(QStringLiteral("O_Nr"))}))
        known.insert(row.first().toInt());
    return known;
}

// Moves the heads cursor to the marked head when its object exists.
bool LocateRemovableBericht(Table& heads, int id, const std::set<int>& known)
{
    return heads.locate(QStringLiteral("B_ID"), id) && known.count(Int(heads, "B_ObjektNr")) > 0;
}

// The lines of the heads cursor's current head into the lines cursor (opened by the first call).
void SelectBerichtLines(const Table& heads, Table& lines)
{
    const int objektNr = Int(heads, "B_ObjektNr");
    const QDate printDate = Date(heads, "B_DruckDatum");
    if (!lines.isActive()) {
        // In key order, as the filter gives them; a range per head spares parsing a filter.
        lines.setIndexFieldNames(QStringLiteral("B_ObjektNr;B_DruckTermin;B_SID"));
        lines.open();
    }
    if (printDate.isValid()) {
        lines.setFiltered(false);
        lines.setRange({objektNr, printDate}, {objektNr, printDate});
    } else {
        lines.cancelRange();
        lines.setFilter(BerichtLineFilter(objektNr, printDate));
        lines.setFiltered(true);
    }
}

int DeleteMarkedBerichte(const std::function<void(int lines)>& progress)
{
    const std::shared_ptr<Database> work = Session::instance().database(kTuloDB);
    const std::set<int> known = ExistingBerichtObjects();
    Table heads(kTuloDB, kBerKopf);
    heads.open();
    Table lines(kTuloDB, kBerSatz);
    int count = 0;
    for (const int id : MarkedBerichtIds(kTuloDB)) {
        if (!LocateRemovableBericht(heads, id, known))
            continue;
        SelectBerichtLines(heads, lines);
        Transaction tx(work);
        // The head's lines go in one step: locked and deleted a batch at a time.
        const std::vector<qint64> ids = lines.rowIdsAt(0, lines.recordCount());
        const int removed = BulkRows(kTuloDB, kBerSatz).deleteRows(QVector<qint64>(ids.cbegin(), ids.cend()));
        heads.deleteRecord();
        tx.commit();
        count += removed;
        if (progress && removed > 0)
            progress(count);
    }
    return count;
}

// Copies the current head's lines (those no other head of the run took) and, when there were
// any, the head into the archive; the head as an item of the move's journal.
// The archive's new keys of heads and lines, and the fields they take.
struct BerichtArchiveCopy {
    IdSequence heads;
    IdSequence lines;
    std::optional<BerichtFieldCopy> headFields;
    std::optional<BerichtFieldCopy> lineFields;
    int lineKey = -1; // where B_SID and B_TourDatum stand in a line's row
    int lineTourDate = -1;
};

ArchiveMoveItem CopyBerichtToArchive(Table& heads, Table& lines, Table& archHeads, Table& archLines,
    std::set<qint64>& taken, BerichtArchiveCopy& copy, const std::function<void(int copied)>& copiedLine)
{
    ArchiveMoveItem item{Int(heads, "B_ID"), 0, {}};
    QDate first;
    QDate last;
    if (!copy.lineFields) {
        copy.lineFields.emplace(lines, archLines, QStringLiteral("B_SID"));
        copy.lineKey = copy.lineFields->sourceIndex(QStringLiteral("B_SID"));
        copy.lineTourDate = copy.lineFields->sourceIndex(QStringLiteral("B_TourDatum"));
    }
    // The head's few lines in one read, without moving the cursor over them.
    for (const QVector<QVariant>& row :
        lines.readRows(0, lines.recordCount(), copy.lineFields->sourceFields())) {
        const qint64 lineId = row.value(copy.lineKey).toLongLong();
        if (!taken.insert(lineId).second)
            continue;
        const qint64 copied
            = CopyBerichtRow(row, archLines, QStringLiteral("B_SID"), *copy.lineFields, copy.lines);
        // A line of this head in the archive proves that the archive committed.
        if (item.target == 0)
            item.target = copied;
        item.dependents.append(lineId);
        const QDate d = row.value(copy.lineTourDate).toDate();
        if (d.isValid() && (!first.isValid() || d < first))
            first = d;
        if (d.isValid() && (!last.isValid() || d > last))
            last = d;
        copiedLine(int(item.dependents.size()));
    }
    if (item.dependents.isEmpty())
        return item;
    const int objektNr = Int(heads, "B_ObjektNr");
    const QDate printDate = Date(heads, "B_DruckDatum");
    if (archHeads.locate(QStringLiteral("B_ObjektNr;B_DruckDatum"), {objektNr, printDate}))
        WidenArchivedHead(archHeads, first, last, int(item.dependents.size()));
    else {
        if (!copy.headFields)
            copy.headFields.emplace(heads, archHeads, QStringLiteral("B_ID"));
        CopyBerichtRow(
            copy.headFields->currentRow(), archHeads, QStringLiteral("B_ID"), *copy.headFields, copy.heads);
    }
    return item;
}

int ArchiveMarkedBerichte(const std::function<void(int lines)>& progress)
{
    CreateAblageBerKopf();
    CreateAblageBerSatz();
    const std::shared_ptr<Database> work = Session::instance().database(kTuloDB);
    const std::shared_ptr<Database> ablage = Session::instance().database(kAblageDB);
    FinishEarlierArchiveMove(work->folder(), ablage->folder(), kBerichtMoveJournal);
    const std::set<int> known = ExistingBerichtObjects();
    Table heads(kTuloDB, kBerKopf);
    heads.open();
    Table lines(kTuloDB, kBerSatz);
    Table archHeads(kAblageDB, kBerKopf);
    archHeads.open();
    Table archLines(kAblageDB, kBerSatz);
    archLines.open();
    // The working database is held from the first read to its commit after the archive's, so the
    // lines copied are the lines deleted.
    Transaction workTx(work);
    Transaction archiveTx(ablage);
    ArchiveMoveJournal journal{kBerichtMoveJournal, kBerKopf, QStringLiteral("B_ID"), kBerSatz,
        QStringLiteral("B_SID"), kBerSatz, QStringLiteral("B_SID"), {}};
    std::set<qint64> taken; // two heads of one object and print date share their lines
    BerichtArchiveCopy copy;
    int count = 0;
    try {
        for (const int id : MarkedBerichtIds(kTuloDB)) {
            if (!LocateRemovableBericht(heads, id, known))
                continue;
            SelectBerichtLines(heads, lines);
            const ArchiveMoveItem item
                = CopyBerichtToArchive(heads, lines, archHeads, archLines, taken, copy, [&](int copied) {
                      if (progress)
                          progress(count + copied);
                  });
            count += int(item.dependents.size());
            journal.items.append(item);
        }
        // Done with reading: open cursors would follow every deletion.
        lines.close();
        heads.close();
        CommitArchiveMove(work->folder(), ablage->folder(), journal, archiveTx, workTx);
    } catch (...) {
        // Nothing moved unless the archive committed; then the journal completes the move.
        if (archiveTx.isActive() && progress)
            progress(0);
        throw;
    }
    return count;
}

} // namespace

int RemoveMarkedBerichte(bool toArchive, const std::function<void(int lines)>& progress)
{
    return toArchive ? ArchiveMarkedBerichte(progress) : DeleteMarkedBerichte(progress);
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
