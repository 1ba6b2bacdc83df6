#include "accounts/AuslagMove.h"

#include "core/base/InterruptionPoint.h"
#include "core/data/ArchiveMoveJournal.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaLineCopy.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QList>
#include <QPair>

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

// Copies the source's current header and its lines (the source line table's range) into the
// archive; the new header id.
qint64 CopyAuslagDocument(Table& sourceHeaders, Table& sourceLines, Table& targetHeaders, Table& targetLines)
{
    targetHeaders.append();
    try {
        const int newId = NextFreeID(targetHeaders, QStringLiteral("R_ID"));
        CopyDocFieldsByName(sourceHeaders, targetHeaders);
        RowValue::SetInt(targetHeaders, u"R_ID", newId);
        targetHeaders.post();
        CopyDocLinesTo(sourceLines, targetLines, newId);
        return newId;
    } catch (...) {
        CancelAuslagRow(targetHeaders);
        CancelAuslagRow(targetLines);
        throw;
    }
}

} // namespace

AuslagRunResult RunAuslagerung(const AuslagTableNames& names, const AuslagProgress& progress)
{
    AuslagRunResult result;
    try {
        Table sourceHeaders(kTuloDB, names.sourceHeaders);
        sourceHeaders.open();
        Table sourceLines(kTuloDB, names.sourceLines);
        sourceLines.setIndexFieldNames(QStringLiteral("S_Ref"));
        sourceLines.open();
        Table targetHeaders(kAuslagArchiveDB, names.targetHeaders);
        targetHeaders.open();
        Table targetLines(kAuslagArchiveDB, names.targetLines);
        targetLines.open();

        QList<qint64> marked;
        for (sourceHeaders.first(); !sourceHeaders.eof(); sourceHeaders.next())
            if (RowValue::Bool(sourceHeaders, u"R_Selected"))
                marked.append(RowValue::Int(sourceHeaders, u"R_ID"));
        result.marked = int(marked.size());
        if (marked.isEmpty())
            return result;
        sourceHeaders.setIndexFieldNames(QStringLiteral("R_ID"));

        ArchiveMoveJournal journal{
            names.sourceHeaders, names.sourceLines, names.targetHeaders, names.targetLines, {}};
        // One archive transaction for the run, a savepoint per document: a failed document leaves
        // nothing behind in the archive and the run goes on.
        Transaction archiveTx(targetHeaders.database());
        int position = 0;
        for (const qint64 sourceId : marked) {
            if (sourceHeaders.findKey({sourceId})) {
                sourceLines.setRange({sourceId}, {sourceId});
                Transaction documentTx(targetHeaders.database());
                try {
                    const qint64 targetId
                        = CopyAuslagDocument(sourceHeaders, sourceLines, targetHeaders, targetLines);
                    documentTx.commit();
                    journal.documents.append({sourceId, targetId});
                } catch (const std::exception& e) {
                    documentTx.rollback();
                    result.failed.append(
                        RowValue::Str(sourceHeaders, u"R_Nr") + QStringLiteral(": ") + ExceptionText(e));
                }
            }
            PassInterruptionPoint("auslag-copy");
            if (progress)
                progress(++position, int(marked.size()));
        }
        if (journal.documents.isEmpty())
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

        QList<qint64> sources;
        QList<qint64> copies;
        for (const auto& [source, target] : journal.documents) {
            sources.append(source);
            copies.append(target);
        }
        sourceHeaders.close();
        sourceLines.close();
        targetHeaders.close();
        targetLines.close();
        try {
            DeleteDocumentsById(kTuloDB, names.sourceHeaders, names.sourceLines, sources);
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
