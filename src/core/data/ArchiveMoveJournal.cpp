#include "core/data/ArchiveMoveJournal.h"

#include "core/base/InterruptionPoint.h"
#include "core/base/SmallFiles.h"
#include "core/base/Syslog.h"
#include "core/data/CommonDB.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

namespace
{

constexpr char kArchiveJournalHeader[] = "VERIMO-AUSLAGERUNG 1";

QByteArray EncodeJournalName(const QString& name)
{
    return QUrl::toPercentEncoding(name);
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

enum class ArchiveJournalRead { Missing, Ok, Damaged };

ArchiveJournalRead ReadArchiveMoveJournal(const QString& workFolder, ArchiveMoveJournal& journal)
{
    QStringList lines;
    switch (ReadSettingsLines(ArchiveMoveJournalPath(workFolder), lines)) {
    case SmallFileRead::Missing:
        return ArchiveJournalRead::Missing;
    case SmallFileRead::Unreadable:
        return ArchiveJournalRead::Damaged;
    case SmallFileRead::Ok:
        break;
    }
    if (lines.size() < 2 || lines[0] != QLatin1String(kArchiveJournalHeader))
        return ArchiveJournalRead::Damaged;
    const QStringList tables = lines[1].split(QLatin1Char('\t'));
    if (tables.size() != 4)
        return ArchiveJournalRead::Damaged;
    journal.sourceHeaders = QUrl::fromPercentEncoding(tables[0].toLatin1());
    journal.sourceLines = QUrl::fromPercentEncoding(tables[1].toLatin1());
    journal.targetHeaders = QUrl::fromPercentEncoding(tables[2].toLatin1());
    journal.targetLines = QUrl::fromPercentEncoding(tables[3].toLatin1());
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList ids = lines[i].split(QLatin1Char('\t'));
        bool okSource = false;
        bool okTarget = false;
        const qint64 source = ids.value(0).toLongLong(&okSource);
        const qint64 target = ids.value(1).toLongLong(&okTarget);
        if (ids.size() != 2 || !okSource || !okTarget)
            return ArchiveJournalRead::Damaged;
        journal.documents.append({source, target});
    }
    return ArchiveJournalRead::Ok;
}

} // namespace

QString ArchiveMoveJournalPath(const QString& workFolder)
{
    return QDir(workFolder).filePath(QStringLiteral("AUSLAG.JRN"));
}

bool WriteArchiveMoveJournal(const QString& workFolder, const ArchiveMoveJournal& journal, QString* error)
{
    QByteArray text = QByteArray(kArchiveJournalHeader) + '\n';
    text += EncodeJournalName(journal.sourceHeaders) + '\t' + EncodeJournalName(journal.sourceLines) + '\t'
        + EncodeJournalName(journal.targetHeaders) + '\t' + EncodeJournalName(journal.targetLines) + '\n';
    for (const auto& [source, target] : journal.documents)
        text += QByteArray::number(source) + '\t' + QByteArray::number(target) + '\n';
    if (!WriteFileReplacing(ArchiveMoveJournalPath(workFolder), text, error))
        return false;
    SyncJournalFolder(workFolder);
    return true;
}

void RemoveArchiveMoveJournal(const QString& workFolder)
{
    QFile::remove(ArchiveMoveJournalPath(workFolder));
    SyncJournalFolder(workFolder);
}

void DeleteDocumentsById(const QString& databaseName, const QString& headerTable, const QString& lineTable,
    const QList<qint64>& ids)
{
    Table headers(databaseName, headerTable);
    headers.setIndexFieldNames(QStringLiteral("R_ID"));
    headers.open();
    Table lines(databaseName, lineTable);
    lines.setIndexFieldNames(QStringLiteral("S_Ref"));
    lines.open();
    Transaction tx(headers.database());
    // A range per document reads only its rows; a search would read the rows it passes.
    for (const qint64 id : ids) {
        for (Table* rows : {&lines, &headers}) {
            rows->setRange({id}, {id});
            for (rows->first(); !rows->eof();)
                rows->deleteRecord();
        }
        PassInterruptionPoint("auslag-delete");
    }
    tx.commit();
}

bool FinishInterruptedArchiveMove(const QString& workFolder, const QString& archiveFolder)
{
    ArchiveMoveJournal journal;
    switch (ReadArchiveMoveJournal(workFolder, journal)) {
    case ArchiveJournalRead::Missing:
        return true;
    case ArchiveJournalRead::Damaged:
        WriteSyslog(QStringLiteral("Datenauslagerung: Journal %1 unlesbar, bitte prüfen.")
                        .arg(DisplayPath(ArchiveMoveJournalPath(workFolder))));
        return false;
    case ArchiveJournalRead::Ok:
        break;
    }
    try {
        Table copies(archiveFolder, journal.targetHeaders);
        copies.setIndexFieldNames(QStringLiteral("R_ID"));
        copies.open();
        QList<qint64> archived;
        for (const auto& [source, target] : journal.documents)
            if (copies.findKey({target}))
                archived.append(source);
        copies.close();
        DeleteDocumentsById(workFolder, journal.sourceHeaders, journal.sourceLines, archived);
    } catch (const std::exception& e) {
        WriteSyslog(QStringLiteral("Datenauslagerung nicht abgeschlossen: %1").arg(ExceptionText(e)));
        return false;
    }
    RemoveArchiveMoveJournal(workFolder);
    return true;
}
