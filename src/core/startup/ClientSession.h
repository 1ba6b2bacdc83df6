#pragma once

#include <QString>
#include <QStringList>

// The engine session of this workstation for the current client: the aliases TuloDB and AblageDB
// on the client's folders and the entry in the shared session list of NetdirPath.

// Registers this workstation in NetdirPath (once) and points both aliases to the client's folders.
void OpenClientSession(const QString& dataPath, const QString& ablgPath);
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
