#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// A second program for two-process tests: this test binary again, running only the peer test
// `filter`, told what to work on by the environment variable `envName`. It reads commands from
// stdin and answers lines starting with "PEER "; "quit" ends it.
class PeerProcess
{
public:
    PeerProcess(const char* envName, const QString& envValue, const QString& filter)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(envName), envValue);
        proc_.setProcessEnvironment(env);
        proc_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    }
    ~PeerProcess()
    {
        if (proc_.state() != QProcess::NotRunning) {
            proc_.write("quit\n");
            if (!proc_.waitForFinished(180'000))
                proc_.kill();
        }
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // The next answer without its "PEER " prefix; "silent" when none comes within three minutes (a hang).
    QString answer()
    {
        for (;;) {
            while (proc_.canReadLine()) {
                const QString line = QString::fromUtf8(proc_.readLine()).trimmed();
                if (line.startsWith(QStringLiteral("PEER ")))
                    return line.mid(5);
            }
            if (!proc_.waitForReadyRead(180'000))
                return QStringLiteral("silent");
        }
    }
    // Sends the command without waiting: its answer is read later, while this program works on.
    void send(const QString& command)
    {
        proc_.write((command + QLatin1Char('\n')).toUtf8());
        proc_.waitForBytesWritten(60'000);
    }
    QString ask(const QString& command)
    {
        send(command);
        return answer();
    }
    // Ends the program at once, as a crash or a power cut would (SIGKILL), and waits for its end.
    void kill()
    {
        proc_.kill();
        proc_.waitForFinished(60'000);
    }
    // Waits for a program that ends by itself: its exit code, or -1 when it crashed or did not
    // end within three minutes (a hang).
    int exitCode()
    {
        // A program already ended has no end to wait for.
        if ((proc_.state() != QProcess::NotRunning && !proc_.waitForFinished(180'000))
            || proc_.exitStatus() != QProcess::NormalExit)
            return -1;
        return proc_.exitCode();
    }

private:
    QProcess proc_;
};
