/*
 * Notes new document headers that were left behind and later deletes those that still have no
 * lines and the same stored values. Each note is a numbered group in an ini file with the folder,
 * the tables, the id, the field names and a hash of the header. A later call goes through the
 * notes of one database folder and checks each header again under its row lock. A note goes once
 * its document is deleted or found to stay; a database error keeps it for another call.
 */
#include "core/data/AbandonedNewDocuments.h"

#include "core/base/Syslog.h"
#include "core/data/CommonDB.h"
#include "core/data/EditStoredRow.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/window/FormPlacement.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSettings>
#include <QStringList>

namespace
{

const QString kKeyField = QStringLiteral("R_ID");
const QString kLineRefField = QStringLiteral("S_Ref");

// One group of the ini file. fields keeps the names and order the hash was made with, so a column
// added to the table later does not change the result.
struct Note {
    QString group;
    QString folder;
    QString headerTable;
    QString linesTable;
    int id = 0;
    QStringList fields;
    QByteArray stand; // the header's stored values when it was left
};

QString NotesFile()
{
    return FormPlacement::settingsFile(QStringLiteral("LeereBelege.ini"));
}

// The stored values of the header's fields: as read before its current edit, so that an edit the
// lost session could not store does not count.
QByteArray Stand(const Table& header, const QStringList& fields)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const bool editing = header.state() == dsEdit;
    for (const QString& name : fields) {
        const Field* f = header.findField(name);
        // A noted field that no longer exists gives an empty result, which does not match a noted
        // hash, so the document stays.
        if (!f)
            return {};
        // Name and line feed are hashed along with the value, so 1 and 23 in two fields differ
        // from 12 and 3.
        hash.addData((name + u'=' + (editing ? f->oldValue() : f->value()).toString() + u'\n').toUtf8());
    }
    return hash.result().toHex();
}

bool SameFolder(const QString& a, const QString& b)
{
    // Compares the paths as text: /data/a/ and /data/b/../a are the same folder, but links are not
    // resolved.
    return QDir::cleanPath(QDir(a).absolutePath()) == QDir::cleanPath(QDir(b).absolutePath());
}

QList<Note> ReadNotes(QSettings& notes)
{
    QList<Note> read;
    for (const QString& group : notes.childGroups()) {
        notes.beginGroup(group);
        read.append({group, notes.value(QStringLiteral("Datenbank")).toString(),
            notes.value(QStringLiteral("Kopf")).toString(),
            notes.value(QStringLiteral("Positionen")).toString(), notes.value(QStringLiteral("ID")).toInt(),
            notes.value(QStringLiteral("Felder")).toStringList(),
            notes.value(QStringLiteral("Stand")).toByteArray()});
        notes.endGroup();
    }
    return read;
}

// Deletes the document when it is still as left; false when it stays.
bool DropIfAsLeft(const Note& note)
{
    Table header(note.folder, note.headerTable);
    if (!OpenFirstStoredRow(header, {kKeyField}, {note.id}))
        return false;
    // Decided on the row as stored now, under its lock: a line is stored under it too.
    Transaction tx(Session::instance().database(note.folder));
    if (!EditStoredRow(header))
        return false;
    Table lines(note.folder, note.linesTable);
    const bool hasLines = OpenStoredRows(lines, {kLineRefField}, {note.id}) && !lines.isEmpty();
    const bool asLeft = !hasLines && Stand(header, note.fields) == note.stand;
    // The edit served only to lock and read the row and is ended without storing; the deletion
    // follows in the same transaction.
    header.cancel();
    if (!asLeft)
        return false;
    header.deleteRecord();
    tx.commit();
    return true;
}

} // namespace

void NoteAbandonedNewDocument(const Table& header, const QString& linesTable)
{
    QStringList fields;
    // Calculated and lookup fields are left out, as they can change without the row being touched.
    for (const Field* f : header.fields())
        if (f->fieldKind() == fkData)
            fields << f->fieldName();
    QSettings notes(NotesFile(), QSettings::IniFormat);
    // One above the highest number in use: groups 1 and 4 give 5. A name that is not a number
    // counts as 0.
    int next = 1;
    for (const QString& group : notes.childGroups())
        next = qMax(next, group.toInt() + 1);
    notes.beginGroup(QString::number(next));
    // Stored as a resolved folder, because the later call compares folders by path.
    notes.setValue(QStringLiteral("Datenbank"), Session::instance().resolveFolder(header.databaseName()));
    notes.setValue(QStringLiteral("Kopf"), header.tableName());
    notes.setValue(QStringLiteral("Positionen"), linesTable);
    notes.setValue(QStringLiteral("ID"), header.fieldByName(kKeyField)->asInteger());
    notes.setValue(QStringLiteral("Felder"), fields);
    notes.setValue(QStringLiteral("Stand"), Stand(header, fields));
    notes.endGroup();
    // Writes at once, so that status() can tell of a failed write.
    notes.sync();
    if (notes.status() != QSettings::NoError)
        WriteSyslog(QStringLiteral("Leerer Beleg nicht vermerkt: ") + NotesFile());
}

int DropAbandonedNewDocuments(const QString& databaseFolder)
{
    QSettings notes(NotesFile(), QSettings::IniFormat);
    int dropped = 0;
    for (const Note& note : ReadNotes(notes)) {
        if (!SameFolder(note.folder, databaseFolder))
            continue;
        // Caught for each note, so one failing document does not stop the rest.
        try {
            dropped += DropIfAsLeft(note) ? 1 : 0;
        } catch (const EDatabaseError& e) {
            // Held by another workstation or not readable now: tried again the next time.
            WriteSyslog(QStringLiteral("Leerer Beleg %1 %2 bleibt vorgemerkt: %3")
                            .arg(note.headerTable)
                            .arg(note.id)
                            .arg(e.message()));
            continue;
        }
        // Also reached when the document stays: one that was changed or filled since is not looked
        // at again.
        notes.remove(note.group);
    }
    return dropped;
}
