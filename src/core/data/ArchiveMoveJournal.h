#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Documents moving from the working database into the archive. Both are SQLite files of their
// own, so no transaction spans them: the move copies into the archive in one transaction, names
// every document in flight in a journal in the working folder before that commits, then deletes
// the sources in one transaction of the working database and removes the journal. After an
// interruption the journal tells the next start which sources already have their archive copy.

struct ArchiveMoveJournal {
    QString sourceHeaders;
    QString sourceLines;
    QString targetHeaders;
    QString targetLines;
    // Source header id -> id of its copy in the archive.
    QList<QPair<qint64, qint64>> documents;
};

// "AUSLAG.JRN" in the working database's folder.
QString ArchiveMoveJournalPath(const QString& workFolder);

// Replaces the journal in one step, synced; false with the German error text.
bool WriteArchiveMoveJournal(const QString& workFolder, const ArchiveMoveJournal& journal, QString* error);
void RemoveArchiveMoveJournal(const QString& workFolder);

// Deletes the headers with these ids and their lines (S_Ref) in one transaction of the database
// (alias or folder). Ids no longer there are passed over.
void DeleteDocumentsById(const QString& databaseName, const QString& headerTable, const QString& lineTable,
    const QList<qint64>& ids);

// Finishes a move an interruption cut short: a document whose archive copy was committed loses its
// source, one whose copy is not in the archive keeps it. True when no journal was left or the move
// is finished now; false after a logged failure (the journal stays for the next start).
bool FinishInterruptedArchiveMove(const QString& workFolder, const QString& archiveFolder);
