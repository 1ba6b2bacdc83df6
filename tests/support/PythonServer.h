#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// A loopback server a test runs as a Python script: the script is written into a folder of the
// test, its errors go to server.log there, and its first line of output is the port it listens on.
// Stopped with the object.
class PythonServer
{
public:
    PythonServer() = default;
    ~PythonServer();
    PythonServer(const PythonServer&) = delete;
    PythonServer& operator=(const PythonServer&) = delete;

    // Writes the script as `scriptPath` and starts it with the arguments after it, waiting up to
    // startMs for the interpreter and up to portMs for the port. False, with failure() saying why,
    // when the server did not come up.
    bool start(const QString& scriptPath, const QByteArray& script, const QStringList& arguments, int startMs,
        int portMs);

    int port() const { return port_; }
    QString failure() const { return failure_; }

private:
    QProcess process_;
    QString failure_;
    int port_ = 0;
};
