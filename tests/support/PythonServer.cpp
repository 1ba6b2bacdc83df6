/*
 * Runs a Python script as a child process and reads the port it serves on from its standard
 * output. start() writes the file, launches the interpreter and waits for the port in turn; a step
 * that fails puts its reason in failure_ and leaves port_ as it was.
 */
#include "support/PythonServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{

QString PythonProgram()
{
    // The system's interpreter carries the Debian packages of the servers.
    if (QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStringLiteral("python3");
}

} // namespace

PythonServer::~PythonServer()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool PythonServer::start(const QString& scriptPath, const QByteArray& script, const QStringList& arguments,
    int startMs, int portMs)
{
    QFile file(scriptPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) < 0) {
        failure_ = QStringLiteral("cannot write the server script");
        return false;
    }
    // Closing flushes the buffered script to disk before the interpreter reads it.
    file.close();
    const QString log = QFileInfo(scriptPath).dir().filePath(QStringLiteral("server.log"));
    process_.setStandardErrorFile(log);
    process_.start(PythonProgram(), QStringList{scriptPath} + arguments);
    if (!process_.waitForStarted(startMs)) {
        failure_ = QStringLiteral("python3 does not start");
        return false;
    }
    QByteArray line;
    // The line may come in pieces; portMs bounds each wait, and a script that exits ends the loop
    // early.
    while (!line.contains('\n') && process_.waitForReadyRead(portMs))
        line += process_.readAllStandardOutput();
    bool ok = false;
    // "41873\n" gives 41873; empty output or other text fails.
    const int port = line.trimmed().toInt(&ok);
    if (!ok || port <= 0) {
        QFile errors(log);
        errors.open(QIODevice::ReadOnly);
        failure_ = QString::fromUtf8(line.trimmed() + ' ' + errors.readAll().right(400));
        return false;
    }
    port_ = port;
    return true;
}
