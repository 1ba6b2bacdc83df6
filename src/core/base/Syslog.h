#pragma once

#include <QDateTime>
#include <QString>

// The plain-text log Syslog.txt in the program folder, shared by every user of the folder.
// Logging never shows a box and never raises an error; when the log cannot be written it is
// switched off for the rest of the run.

// Appends one line: time, "<", CurrentUserName padded on the left to 20, ">" and the message.
void WriteSyslog(const QString& message);
// The hourly mark of the data module's timer.
void WriteSyslogTimestamp();
// Cuts a log of 51,200 bytes or more down to its newest lines (at most the last 20,000 bytes, from
// a line start). False when the log cannot be opened afterwards; logging is then switched off.
bool TrimSyslog();

// One line of the log without its line end.
QString FormatSyslogLine(const QDateTime& time, const QString& userTag, const QString& message);

// The session tag of a workstation: the engine's session number right-aligned in 3, " : " and the
// network user name (at most 15 characters); "????" when there is no session.
QString FormatSessionTag(int sessionNumber, const QString& networkUserName);
QString NoSessionTag();
