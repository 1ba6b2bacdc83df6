#include "accounts/AuslagMove.h"

#include "accounts/AuslagChecks.h"
#include "core/base/InterruptionPoint.h"
#include "core/data/ArchiveMoveJournal.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaLineCopy.h"
#include "platform/db/locks/LockManager.h"
#include "platform/db/locks/RecordLockBatch.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/PassOnRefusal.h"

#include <QHash>
#include <QList>
#include <QVariantList>
#include <QVector>

#include <memory>
#include <utility>

namespace
{

const QString kAuslagArchiveDB = QStringLiteral("AblageDB");

void CancelAuslagRow(Table& t)
{
    if (t.state() == dsInsert || t.state() == dsEdit) {
        try {
            t.cancel();
        } catch (...) {
        }
    }
}

// New ids of the archive tables. The run holds the archive's write lock from the first id to its
// commit, so after one NextFreeID the following numbers are free as well; a document given up
// leaves a gap, as any cancelled new row does.
struct AuslagIds {
    qint64 header = 0;
    qint64 line = 0;
};

// Copies the source's current header and its lines (the source line table's range) into the
// archive; the new header id.
qint64 CopyAuslagDocument(
    Table& sourceHeaders, Table& sourceLines, Table& targetHeaders, Table& targetLines, AuslagIds& ids)
{
    try {
        targetHeaders.append();
        const qint64 newId = ids.header++;
        CopyDocFieldsByName(sourceHeaders, targetHeaders);
        RowValue::Set(targetHeaders, u"R_ID", newId);
        targetHeaders.post();
        for (sourceLines.first(); !sourceLines.eof(); sourceLines.next()) {
            targetLines.append();
            CopyDocFieldsByName(sourceLines, targetLines);
            RowValue::Set(targetLines, u"S_ID", ids.line++);
            RowValue::Set(targetLines, u"S_Ref", newId);
            targetLines.post();
        }
        return newId;
    } catch (...) {
        CancelAuslagRow(targetHeaders);
        CancelAuslagRow(targetLines);
        throw;
    }
}

// The marked documents of the source and their lines are locked until their deletion is
// committed; a document whose header or a line another workstation holds (open in an editor) is
// left where it is. Both decided on the rows read inside the working transaction.
class AuslagDocumentLocks
{
public:
    AuslagDocumentLocks(Table& headers, Table& lines)
        : headerLocks_(headers)
        , lineLocks_(lines)
    {
    }

    // Locks the marked headers and their lines; the number of marked headers.
    int lockMarked(Table& headers)
    {
        QVector<qint64> rows;
        QVariantList ids;
        for (headers.first(); !headers.eof(); headers.next()) {
            if (!RowValue::Bool(headers, u"R_Selected"))
                continue;
            rows.append(headers.rowId());
            ids.append(RowValue::Int(headers, u"R_ID"));
        }
        heldHeaders_ = headerLocks_.lock(rows);
        heldLines_ = lineLocks_.lockWhere(QStringLiteral("S_Ref"), ids);
        return int(rows.size());
    }

    // The user of the workstation that holds the current header or one of its lines (the line
    // table's range); empty when this run holds them all.
    QString holderOf(const Table& headers, Table& lines) const
    {
        if (const auto it = heldHeaders_.constFind(headers.rowId()); it != heldHeaders_.cend())
            return it.value();
        if (heldLines_.isEmpty())
            return {};
        for (lines.first(); !lines.eof(); lines.next())
            if (const auto it = heldLines_.constFind(lines.rowId()); it != heldLines_.cend())
                return it.value();
        return {};
    }

private:
    RecordLockBatch headerLocks_;
    RecordLockBatch lineLocks_;
    QHash<qint64, QString> heldHeaders_;
    QHash<qint64, QString> heldLines_;
};

} // namespace

AuslagRunResult RunAuslagerung(
    const AuslagTableNames& names, const AuslagProgress& progress, const AuslagMarking& marking)
{
    AuslagRunResult result;
    const AuslagStays stays = AuslagStaysOf(names.sourceHeaders);
    try {
        Table targetHeaders(kAuslagArchiveDB, names.targetHeaders);
        targetHeaders.open();
        Table targetLines(kAuslagArchiveDB, names.targetLines);
        targetLines.open();
        const std::shared_ptr<Database> work = Session::instance().database(kTuloDB);
        // A move cut short since the last start is finished first: this run replaces its journal.
        FinishEarlierArchiveMove(work->folder(), targetHeaders.database()->folder(), kDocumentMoveJournal);
        // The working database is held from the first read to the deletions: nobody changes a
        // source in between, and its reads need no lock each. It commits after the archive. The
        // sources are opened inside it, so their marks are read as stored: a document another
        // workstation moved meanwhile is gone and is not archived twice.
        Transaction workTx(work);
        // A run that returns before its commit takes these marks back with everything else.
        if (marking.mark) {
            const std::optional<QStringList> left = marking.mark(progress);
            if (!left) {
                result.cancelled = true;
                return result;
            }
            result.left = *left;
        }
        Table sourceHeaders(kTuloDB, names.sourceHeaders);
        sourceHeaders.open();
        Table sourceLines(kTuloDB, names.sourceLines);
        sourceLines.setIndexFieldNames(QStringLiteral("S_Ref"));
        sourceLines.open();
        AuslagDocumentLocks locks(sourceHeaders, sourceLines);
        result.marked = locks.lockMarked(sourceHeaders);
        if (result.marked == 0)
            return result;

        ArchiveMoveJournal journal
            = DocumentMoveJournal(names.sourceHeaders, names.sourceLines, names.targetHeaders);
        // One archive transaction for the run, a savepoint per document: a failed document leaves
        // nothing behind in the archive and the run goes on.
        Transaction archiveTx(targetHeaders.database());
        AuslagIds ids{NextFreeID(targetHeaders, QStringLiteral("R_ID")),
            NextFreeID(targetLines, QStringLiteral("S_ID"))};
        int position = 0;
        for (sourceHeaders.first(); !sourceHeaders.eof(); sourceHeaders.next()) {
            if (!RowValue::Bool(sourceHeaders, u"R_Selected"))
                continue;
            const int sourceId = RowValue::Int(sourceHeaders, u"R_ID");
            sourceLines.setRange({sourceId}, {sourceId});
            QString why;
            if (const QString holder = locks.holderOf(sourceHeaders, sourceLines); !holder.isEmpty())
                why = LockManager::recordLockedError(holder).message();
            else if (stays)
                why = stays(sourceHeaders);
            if (!why.isEmpty()) {
                result.left.append(RowValue::Str(sourceHeaders, u"R_Nr") + QStringLiteral(": ") + why);
                if (progress)
                    progress(++position, result.marked);
                continue;
            }
            Transaction documentTx(targetHeaders.database());
            try {
                const qint64 targetId
                    = CopyAuslagDocument(sourceHeaders, sourceLines, targetHeaders, targetLines, ids);
                documentTx.commit();
                journal.items.append(DocumentMoveItem(sourceId, targetId));
            } catch (const std::exception& e) {
                documentTx.rollback();
                PassOnFileRefusal();
                result.failed.append(
                    RowValue::Str(sourceHeaders, u"R_Nr") + QStringLiteral(": ") + ExceptionText(e));
            }
            PassInterruptionPoint("auslag-copy");
            if (progress)
                progress(++position, result.marked);
        }
        if (journal.items.isEmpty())
            return result;
        const QString workFolder = sourceHeaders.database()->folder();
        QString journalError;
        if (!WriteArchiveMoveJournal(workFolder, journal, &journalError)) {
            result.error = journalError;
            result.failed.clear();
            return result; // the archive transaction rolls back
        }
        PassInterruptionPoint("auslag-journal");
        archiveTx.commit();
        PassInterruptionPoint("auslag-archived");

        // Done with reading: open source cursors would follow every deletion row by row. The
        // working transaction keeps its database.
        sourceLines.close();
        sourceHeaders.close();
        QList<qint64> sources;
        QList<qint64> copies;
        for (const ArchiveMoveItem& item : std::as_const(journal.items)) {
            sources.append(item.source);
            copies.append(item.target);
        }
        try {
            DeleteDocumentsById(kTuloDB, names.sourceHeaders, names.sourceLines, sources);
            PassInterruptionPoint("auslag-deleting");
            if (marking.finish)
                marking.finish();
            workTx.commit();
        } catch (const std::exception& e) {
            // The sources stay: their copies go again, so that every document is in one place.
            result.error = ExceptionText(e);
            result.failed.clear();
            DeleteDocumentsById(kAuslagArchiveDB, names.targetHeaders, names.targetLines, copies);
            RemoveArchiveMoveJournal(workFolder);
            return result;
        }
        PassInterruptionPoint("auslag-deleted");
        RemoveArchiveMoveJournal(workFolder);
        result.moved = int(sources.size());
    } catch (const std::exception& e) {
        result.error = ExceptionText(e);
    }
    return result;
}
