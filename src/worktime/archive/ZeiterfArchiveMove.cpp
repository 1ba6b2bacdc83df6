#include "worktime/archive/ZeiterfArchiveMove.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "schema/ArchiveTables.h"

#include <QList>
#include <QSet>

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
    Table source(kTuloDB, QStringLiteral("Zeiterf.DB"));
    source.setIndexName(QStringLiteral("I_DatPersObj"));
    source.open();
    Table target(kMoveArchiveDB, QStringLiteral("Zeiterf.DB"));
    target.open();

    Transaction work(source.database());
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
    int nextId = NextFreeID(target, QStringLiteral("Z_ID"));
    QList<int> kostIds;
    for (source.first(); !source.isEmpty(); source.first()) {
        const QDate date = RowValue::Date(source, "Z_Datum");
        if (date.isValid() && date > cutoff)
            break;
        target.append();
        RowValue::SetInt(target, "Z_ID", nextId++);
        for (const auto& [from, to] : copied)
            to->setValue(from->value());
        target.post();
        if (const int kostId = RowValue::Int(source, "Z_KostID"); kostId != 0)
            kostIds.append(kostId);
        source.deleteRecord();
        ++result.moved;
        if (progress)
            progress(result.moved);
    }
    // Only the cost rows these records booked leave the journal.
    if (!kostIds.isEmpty()) {
        Table costs(kTuloDB, QStringLiteral("Kosten.db"));
        costs.open();
        for (int kostId : std::as_const(kostIds))
            if (costs.locate(QStringLiteral("K_ID"), kostId)) {
                costs.deleteRecord();
                ++result.costRowsDeleted;
            }
    }
    archive.commit();
    work.commit();
    return result;
}
