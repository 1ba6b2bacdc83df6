#pragma once

#include <QList>
#include <QString>

class Transaction;

// Rows moving from the working database into the archive. Both are SQLite files of their own, so
// no transaction spans them: a move copies into the archive in one transaction, names every row in
// flight in a journal in the working folder before that commits, commits the working database's
// deletions after it and removes the journal. After an interruption the journal tells the next
// start which sources already have their archive copy. Each kind of move has a journal file of its
// own, named "AUSLAG*.JRN".

// One source in flight: its key in the working table, the key of a row the archive commit wrote
// (the proof that its copy is there; 0 when it had nothing to copy, which an interrupted move then
// keeps) and the keys of the rows of the dependent table that leave with it.
struct ArchiveMoveItem {
    qint64 source = 0;
    qint64 target = 0;
    QList<qint64> dependents;
};

struct ArchiveMoveJournal {
    QString fileName; // in the working folder
    QString sourceTable; // working database
    QString sourceKey;
    QString dependentTable; // working database
    QString dependentKey;
    QString proofTable; // archive database
    QString proofKey;
    QList<ArchiveMoveItem> items;
};

// The documents' move: headers by R_ID with their lines by S_Ref, the proof being the archived
// header's R_ID.
inline const QString kDocumentMoveJournal = QStringLiteral("AUSLAG.JRN");
ArchiveMoveJournal DocumentMoveJournal(
    const QString& sourceHeaders, const QString& sourceLines, const QString& targetHeaders);
ArchiveMoveItem DocumentMoveItem(qint64 sourceId, qint64 targetId);

QString ArchiveMoveJournalPath(const QString& workFolder, const QString& fileName = kDocumentMoveJournal);

// Replaces the journal in one step, synced; false with the German error text.
bool WriteArchiveMoveJournal(const QString& workFolder, const ArchiveMoveJournal& journal, QString* error);
void RemoveArchiveMoveJournal(const QString& workFolder, const QString& fileName = kDocumentMoveJournal);

// Deletes the items' source rows with their dependent rows in one transaction of the database
// (alias or folder); rows no longer there are passed over. The number of dependent rows deleted.
int DeleteArchiveMoveSources(
    const QString& databaseName, const ArchiveMoveJournal& journal, const QList<ArchiveMoveItem>& items);

// Deletes the headers with these ids and their lines (S_Ref) in one transaction of the database
// (alias or folder). Ids no longer there are passed over.
void DeleteDocumentsById(const QString& databaseName, const QString& headerTable, const QString& lineTable,
    const QList<qint64>& ids);

// Ends a move whose copies wait in archiveTx while workTx has held the working database since the
// sources were read: deletes the sources (so a refused deletion leaves both databases as they
// were), writes the journal, commits the archive, then the working database, and removes the
// journal. Should the working commit fail after the archive's, the journal finishes the move at
// once or else at the next start, and the error goes on. The number of dependent rows deleted.
int CommitArchiveMove(const QString& workFolder, const QString& archiveFolder,
    const ArchiveMoveJournal& journal, Transaction& archiveTx, Transaction& workTx);

// A move of this kind an interruption left is finished before the next one starts, which would
// replace its journal; throws the German error when it cannot be.
void FinishEarlierArchiveMove(
    const QString& workFolder, const QString& archiveFolder, const QString& fileName);

// "Eine unterbrochene Datenauslagerung konnte nicht abgeschlossen werden! ..."
QString InterruptedArchiveMoveText();

// Finishes every move an interruption cut short: a source whose archive copy was committed is
// deleted, one whose copy is not in the archive stays. True when no journal was left or every move
// is finished now; false after a logged failure (that journal stays for the next start).
bool FinishInterruptedArchiveMove(const QString& workFolder, const QString& archiveFolder);
