#include "worktime/archive/ZeiterfArchiveMove.h"

#include "core/data/ArchiveMoveJournal.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "schema/ArchiveTables.h"

#include <utility>
#include <vector>

namespace
{

const QString kMoveArchiveDB = QStringLiteral("AblageDB");

} // namespace

QDate ProposedZeiterfCutoff(const QDate& today)
{
    const QDate back = today.addMonths(-2);
    return QDate(back.year(), back.month(), back.daysInMonth());
}

ZeiterfArchiveResult MoveZeiterfToArchive(const QDate& cutoff, const std::function<void(int)>& progress)
{
    ZeiterfArchiveResult result;
    EnsureArchiveZeiterf(kMoveArchiveDB);
    const QString workFolder = Session::instance().database(kTuloDB)->folder();
    const QString archiveFolder = Session::instance().database(kMoveArchiveDB)->folder();
    FinishEarlierArchiveMove(workFolder, archiveFolder, kZeiterfMoveJournal);
    Table target(kMoveArchiveDB, QStringLiteral("Zeiterf.DB"));
    target.open();

    // The working database is held from the first read to its commit after the archive's. The
    // records are read inside it, so those another workstation moved meanwhile are gone.
    Transaction work(Session::instance().database(kTuloDB));
    Table source(kTuloDB, QStringLiteral("Zeiterf.DB"));
    source.setIndexName(QStringLiteral("I_DatPersObj"));
    source.open();
    Transaction archive(target.database());
    // Every field but the id, by name.
    std::vector<std::pair<Field*, Field*>> copied;
    for (Field* f : source.fields()) {
        if (f->fieldKind() != fkData
            || f->fieldName().compare(QStringLiteral("Z_ID"), Qt::CaseInsensitive) == 0)
            continue;
        if (Field* to = target.findField(f->fieldName()); to && to->fieldKind() == fkData)
            copied.emplace_back(f, to);
    }
    // Only the cost rows these records booked leave the cost journal with them.
    ArchiveMoveJournal journal{kZeiterfMoveJournal, QStringLiteral("Zeiterf.DB"), QStringLiteral("Z_ID"),
        QStringLiteral("Kosten.db"), QStringLiteral("K_ID"), QStringLiteral("Zeiterf.DB"),
        QStringLiteral("Z_ID"), {}};
    int nextId = NextFreeID(target, QStringLiteral("Z_ID"));
    for (source.first(); !source.eof(); source.next()) {
        const QDate date = RowValue::Date(source, "Z_Datum");
        if (date.isValid() && date > cutoff)
            break;
        target.append();
        RowValue::SetInt(target, "Z_ID", nextId);
        for (const auto& [from, to] : copied)
            to->setValue(from->value());
        target.post();
        ArchiveMoveItem item{RowValue::Int(source, "Z_ID"), nextId++, {}};
        if (const int kostId = RowValue::Int(source, "Z_KostID"); kostId != 0)
            item.dependents.append(kostId);
        journal.items.append(item);
        ++result.moved;
        if (progress)
            progress(result.moved);
    }
    // Done with reading: an open cursor would follow every deletion.
    source.close();
    result.costRowsDeleted = CommitArchiveMove(workFolder, archiveFolder, journal, archive, work);
    return result;
}
