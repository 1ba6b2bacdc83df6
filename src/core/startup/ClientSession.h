#pragma once

#include <QString>
#include <QStringList>

// The engine session of this workstation for the current client: the aliases TuloDB and AblageDB
// on the client's folders and the entry in the shared session list of NetdirPath.

// The name under which a client's data folder itself is locked (by a restore, exclusively) and
// opened (by every workstation working on the client).
inline QString ClientLockTableName()
{
    return QStringLiteral("$Mandant");
}

// Registers this workstation in NetdirPath (once) and its work on the client in dataPath, which
// another workstation's restore waits for; a client left before is left. While another
// workstation restores the client's data it is refused: false after a German message.
bool EnterClient(const QString& dataPath);
// The text of that refusal.
QString ClientRestoringText();

// EnterClient, then both aliases pointed to the client's folders. Throws EAbort (the refusal was
// shown) while another workstation restores the client's data.
void OpenClientSession(const QString& dataPath, const QString& ablgPath);
// An open database of the client was replaced under this workstation by another one's restore.
bool ClientDataReplaced();
// Run on the data module's heartbeat: when ClientDataReplaced, the user is told and the tables
// leave the old files: the client is opened anew on the restored data (without a shell its
// databases are only closed). True when that happened.
bool LeaveReplacedClientData();
// Closes every database of the session; the session entry stays.
void CloseClientDatabases();
// The session tag: this workstation's session number right-aligned in 3, " : " and the network
// user name; "????" without a session.
QString GetSessionUserText();
// The network user name of this workstation (the login name of the operating system).
QString NetworkUserName();
// Copies the named tables of the template client's working database into the client's (in place of
// "Kostart.*" and "Plz.*" files); a table the template lacks is skipped. False with an error box
// when a copy fails.
bool CopyTablesFromTemplate(
    const QString& templateDataPath, const QString& dataPath, const QStringList& tables);
// True when the client's working database holds a company record table.
bool ClientInstalled(const QString& dataPath);
