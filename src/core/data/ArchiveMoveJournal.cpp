/*
 * Keeps a move of rows from the working database into the archive recoverable although two
 * separate commits end it. CommitArchiveMove runs the deletions uncommitted, writes the journal,
 * commits the archive, then the working database, and last removes the journal. The reading side
 * parses a journal that was left behind, looks up each item's proof row in the archive and deletes
 * only the sources that have one. Both ways delete through DeleteArchiveMoveSources, and the
 * journal file goes only after the deletions are committed, so a failed attempt can be repeated.
 */
#include "core/data/ArchiveMoveJournal.h"

#include "core/base/InterruptionPoint.h"
#include "core/base/SmallFiles.h"
#include "core/base/Syslog.h"
#include "core/data/CommonDB.h"
#include "platform/db/locks/RunTableLock.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/BulkRows.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

namespace
{

// Version 1 was the documents' journal alone: four table names, "source\ttarget" per document.
constexpr char kArchiveJournalV1[] = "VERIMO-AUSLAGERUNG 1";
// The form written today: this mark, a line of six encoded names, then a line per item with
// source, target and dependent keys, all parted by tabs. Version 1 is still read but no longer
// written.
constexpr char kArchiveJournalV2[] = "VERIMO-AUSLAGERUNG 2";

// Percent encoding turns a tab in a name into %09 and a line break into %0A, so neither can be
// taken for a separator. Umlauts become ASCII as well, "ü" being %C3%BC.
QByteArray EncodeJournalName(const QString& name)
{
    return QUrl::toPercentEncoding(name);
}

// The encoded text is plain ASCII, so the step through Latin-1 loses nothing; the decoded bytes
// are read as UTF-8.
QString DecodeJournalName(const QString& text)
{
    return QUrl::fromPercentEncoding(text.toLatin1());
}

// The rename of the journal reaches the disk with its folder.
void SyncJournalFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Missing means there is nothing to finish. Damaged must stay apart from it: the file is there,
// but its rows cannot be told, so it is reported and kept.
enum class ArchiveJournalRead { Missing, Ok, Damaged };

// Takes the journal's second line apart. The count of names must fit the version exactly, and one
// empty name refuses the line before any table is opened by it.
bool ReadJournalTables(const QString& line, int version, ArchiveMoveJournal& journal)
{
    QStringList names = line.split(QLatin1Char('\t'));
    for (QString& name : names) {
        name = DecodeJournalName(name);
        if (name.isEmpty())
            return false;
    }
    if (version == 1) {
        if (names.size() != 4)
            return false;
        // Version 1 has no key names, so the documents' fixed ones are filled in. Its fourth name
        // must be there but is not used.
        journal = DocumentMoveJournal(names[0], names[1], names[2]);
        return true;
    }
    if (names.size() != 6)
        return false;
    journal.sourceTable = names[0];
    journal.sourceKey = names[1];
    journal.dependentTable = names[2];
    journal.dependentKey = names[3];
    journal.proofTable = names[4];
    journal.proofKey = names[5];
    return true;
}

ArchiveJournalRead ReadArchiveMoveJournal(
    const QString& workFolder, const QString& fileName, ArchiveMoveJournal& journal)
{
    QStringList lines;
    switch (ReadSettingsLines(ArchiveMoveJournalPath(workFolder, fileName), lines)) {
    case SmallFileRead::Missing:
        return ArchiveJournalRead::Missing;
    case SmallFileRead::Unreadable:
        return ArchiveJournalRead::Damaged;
    case SmallFileRead::Ok:
        break;
    }
    // The mark and the names are the least a journal has; one without item lines is accepted.
    if (lines.size() < 2)
        return ArchiveJournalRead::Damaged;
    const int version = lines[0] == QLatin1String(kArchiveJournalV1) ? 1
        : lines[0] == QLatin1String(kArchiveJournalV2)               ? 2
                                                                     : 0;
    if (version == 0 || !ReadJournalTables(lines[1], version, journal))
        return ArchiveJournalRead::Damaged;
    // Set after the names are read, because the version 1 branch replaces the whole journal, file
    // name included.
    journal.fileName = fileName;
    // A line "12, 40, 7, 8" (parted by tabs) becomes source 12, target 40 and dependents 7 and 8.
    // One text that is no number makes the whole journal damaged, so a partly read list is never
    // acted on.
    for (int i = 2; i < lines.size(); ++i) {
        QList<qint64> ids;
        for (const QString& text : lines[i].split(QLatin1Char('\t'))) {
            bool ok = false;
            ids.append(text.toLongLong(&ok));
            if (!ok)
                return ArchiveJournalRead::Damaged;
        }
        if (ids.size() < 2 || (version == 1 && ids.size() != 2))
            return ArchiveJournalRead::Damaged;
        // A version 1 line "12, 40" becomes source 12, target 40 and the dependent key 12, since
        // document lines refer to their header's id.
        journal.items.append(
            version == 1 ? DocumentMoveItem(ids[0], ids[1]) : ArchiveMoveItem{ids[0], ids[1], ids.mid(2)});
    }
    return ArchiveJournalRead::Ok;
}

// The sources whose copies the archive holds are deleted, the others stay; then the journal goes.
// Throws when the working database refuses (the journal stays). The dependent rows deleted.
int FinishArchiveMoveJournal(
    const QString& workFolder, const QString& archiveFolder, const ArchiveMoveJournal& journal)
{
    QList<ArchiveMoveItem> archived;
    {
        Table proofs(archiveFolder, journal.proofTable);
        // Without the proof table no copy can be proved: the list stays empty and every source is
        // kept.
        if (proofs.exists()) {
            proofs.setIndexFieldNames(journal.proofKey);
            proofs.open();
            // A target of 0 stands for a source without a copy, so it is not looked up. findKey
            // searches by the proof key set as index above.
            for (const ArchiveMoveItem& item : journal.items)
                if (item.target > 0 && proofs.findKey({item.target}))
                    archived.append(item);
        }
    }
    // When this throws, the journal is not reached and the next attempt starts from the same list;
    // rows already gone are passed over then.
    const int removed = DeleteArchiveMoveSources(workFolder, journal, archived);
    RemoveArchiveMoveJournal(workFolder, journal.fileName);
    return removed;
}

// False after a logged failure.
bool FinishArchiveMoveJournalFile(
    const QString& workFolder, const QString& archiveFolder, const QString& fileName)
{
    ArchiveMoveJournal journal;
    switch (ReadArchiveMoveJournal(workFolder, fileName, journal)) {
    case ArchiveJournalRead::Missing:
        return true;
    // The unreadable file is left where it is, so it is logged again at each attempt, and
    // FinishEarlierArchiveMove refuses a new move of that kind meanwhile.
    case ArchiveJournalRead::Damaged:
        WriteSyslog(QStringLiteral("Datenauslagerung: Journal %1 unlesbar, bitte prüfen.")
                        .arg(DisplayPath(ArchiveMoveJournalPath(workFolder, fileName))));
        return false;
    case ArchiveJournalRead::Ok:
        break;
    }
    try {
        FinishArchiveMoveJournal(workFolder, archiveFolder, journal);
    } catch (const std::exception& e) {
        WriteSyslog(QStringLiteral("Datenauslagerung nicht abgeschlossen: %1").arg(ExceptionText(e)));
        return false;
    }
    return true;
}

} // namespace

ArchiveMoveJournal DocumentMoveJournal(
    const QString& sourceHeaders, const QString& sourceLines, const QString& targetHeaders)
{
    return {kDocumentMoveJournal, sourceHeaders, QStringLiteral("R_ID"), sourceLines, QStringLiteral("S_Ref"),
        targetHeaders, QStringLiteral("R_ID"), {}};
}

// The header's own id is the one dependent key: every line row whose S_Ref holds it leaves with
// the header, so a single key can delete many rows.
ArchiveMoveItem DocumentMoveItem(qint64 sourceId, qint64 targetId)
{
    return {sourceId, targetId, {sourceId}};
}

QString ArchiveMoveJournalPath(const QString& workFolder, const QString& fileName)
{
    return QDir(workFolder).filePath(fileName);
}

bool WriteArchiveMoveJournal(const QString& workFolder, const ArchiveMoveJournal& journal, QString* error)
{
    QByteArray text = QByteArray(kArchiveJournalV2) + '\n';
    text += EncodeJournalName(journal.sourceTable) + '\t' + EncodeJournalName(journal.sourceKey) + '\t'
        + EncodeJournalName(journal.dependentTable) + '\t' + EncodeJournalName(journal.dependentKey) + '\t'
        + EncodeJournalName(journal.proofTable) + '\t' + EncodeJournalName(journal.proofKey) + '\n';
    for (const ArchiveMoveItem& item : journal.items) {
        text += QByteArray::number(item.source) + '\t' + QByteArray::number(item.target);
        for (const qint64 dependent : item.dependents)
            text += '\t' + QByteArray::number(dependent);
        text += '\n';
    }
    if (!WriteFileReplacing(ArchiveMoveJournalPath(workFolder, journal.fileName), text, error))
        return false;
    // Only after the replacement has succeeded; CommitArchiveMove may commit the archive once this
    // returns true.
    SyncJournalFolder(workFolder);
    return true;
}

void RemoveArchiveMoveJournal(const QString& workFolder, const QString& fileName)
{
    QFile::remove(ArchiveMoveJournalPath(workFolder, fileName));
    // Synced like the writing, so a power cut does not bring a finished journal back.
    SyncJournalFolder(workFolder);
}

int DeleteArchiveMoveSources(
    const QString& databaseName, const ArchiveMoveJournal& journal, const QList<ArchiveMoveItem>& items)
{
    // Sources and dependents go a batch of items at a time: their rows found by a few statements,
    // locked in one registry transaction per batch, deleted, and released in one. When no other
    // session holds either table or one of its rows, the run holds them for the few moments of
    // the deletion instead (its transaction holds the file anyway), and no row needs a lock.
    constexpr qsizetype kItemsPerBatch = BulkRows::BatchSize;
    BulkRows sources(databaseName, journal.sourceTable);
    BulkRows dependents(databaseName, journal.dependentTable);
    // CommitArchiveMove calls this while its workTx is still open and commits that one only after
    // the archive.
    Transaction tx(sources.database());
    const RunTableLock sourceLock(databaseName, journal.sourceTable);
    const RunTableLock dependentLock(databaseName, journal.dependentTable);
    int removed = 0;
    // The batch size counts items, not keys: items with several dependents give more dependent
    // keys than source keys. The last batch is simply shorter.
    for (qsizetype from = 0; from < items.size(); from += kItemsPerBatch) {
        const QList<ArchiveMoveItem> batch = items.mid(from, kItemsPerBatch);
        QVariantList sourceKeys;
        QVariantList dependentKeys;
        for (const ArchiveMoveItem& item : batch) {
            sourceKeys.append(item.source);
            for (const qint64 key : item.dependents)
                dependentKeys.append(key);
        }
        removed += dependents.deleteWhere(journal.dependentKey, dependentKeys);
        sources.deleteWhere(journal.sourceKey, sourceKeys);
        for (qsizetype i = 0; i < batch.size(); ++i)
            PassInterruptionPoint("auslag-delete");
    }
    tx.commit();
    return removed;
}

void DeleteDocumentsById(const QString& databaseName, const QString& headerTable, const QString& lineTable,
    const QList<qint64>& ids)
{
    // No journal file is written here and no proof looked up, so the empty proof table and the
    // target 0 are never used.
    const ArchiveMoveJournal documents = DocumentMoveJournal(headerTable, lineTable, QString());
    QList<ArchiveMoveItem> items;
    for (const qint64 id : ids)
        items.append(DocumentMoveItem(id, 0));
    DeleteArchiveMoveSources(databaseName, documents, items);
}

int CommitArchiveMove(const QString& workFolder, const QString& archiveFolder,
    const ArchiveMoveJournal& journal, Transaction& archiveTx, Transaction& workTx)
{
    // Deleting comes before anything lasting is written: a locked row or another refusal throws
    // here, with no journal on disk and neither database committed.
    int removed = DeleteArchiveMoveSources(workFolder, journal, journal.items);
    QString journalError;
    if (!WriteArchiveMoveJournal(workFolder, journal, &journalError))
        throw EDatabaseError(journalError); // both transactions roll back with their owner
    // An interruption from here to the archive's commit leaves a journal without proof rows, so
    // the next start keeps all sources and drops the journal.
    PassInterruptionPoint("auslag-journal");
    archiveTx.commit();
    // From here on the archive holds the copies while the sources are still in the working
    // database; the next start finds the proofs and deletes those sources.
    PassInterruptionPoint("auslag-archived");
    try {
        PassInterruptionPoint("auslag-committing");
        workTx.commit();
    } catch (const std::exception& e) {
        const QString failure = ExceptionText(e);
        const QString later
            = failure + QStringLiteral("\rDie Auslagerung wird beim nächsten Programmstart abgeschlossen.");
        // Only a working database out of its transaction can take the journal's deletions for good.
        try {
            workTx.rollback();
        } catch (const std::exception& rollbackError) {
            WriteSyslog(QStringLiteral("Datenauslagerung: %1").arg(ExceptionText(rollbackError)));
            throw EDatabaseError(later);
        }
        // The archive is committed already, so the deletions are run again from the journal in a
        // transaction of their own. If that succeeds, the caller gets the new count and no error;
        // otherwise the text of the first failure goes on and the journal stays.
        try {
            removed = FinishArchiveMoveJournal(workFolder, archiveFolder, journal);
        } catch (const std::exception& again) {
            WriteSyslog(QStringLiteral("Datenauslagerung nicht abgeschlossen: %1").arg(ExceptionText(again)));
            throw EDatabaseError(later);
        }
        return removed;
    }
    PassInterruptionPoint("auslag-deleted");
    RemoveArchiveMoveJournal(workFolder, journal.fileName);
    return removed;
}

void FinishEarlierArchiveMove(
    const QString& workFolder, const QString& archiveFolder, const QString& fileName)
{
    if (!FinishArchiveMoveJournalFile(workFolder, archiveFolder, fileName))
        throw EDatabaseError(InterruptedArchiveMoveText());
}

QString InterruptedArchiveMoveText()
{
    return QStringLiteral("Eine unterbrochene Datenauslagerung konnte nicht abgeschlossen werden!\r"
                          "Bitte prüfen Sie die Ablage.");
}

bool FinishInterruptedArchiveMove(const QString& workFolder, const QString& archiveFolder)
{
    bool finished = true;
    const QStringList journals
        = QDir(workFolder).entryList({QStringLiteral("AUSLAG*.JRN")}, QDir::Files, QDir::Name);
    // The call stands before "&& finished", so one journal that fails does not keep the later ones
    // from being tried.
    for (const QString& fileName : journals)
        finished = FinishArchiveMoveJournalFile(workFolder, archiveFolder, fileName) && finished;
    return finished;
}
