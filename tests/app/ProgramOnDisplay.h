#pragma once

// The program binary started as a user starts it, and a virtual X display of its own.
#include "QuietProcesses.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <string>

inline const QString Program = QStringLiteral(VERIMO_PROGRAM);

// The environment of a user's session without any window system.
inline QProcessEnvironment WithoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VERIMO_HOME"})
        env.remove(QString::fromLatin1(name));
    return env;
}

// A rights file with the master user Chef, written by the program's installation step.
inline void InitRights(const QString& home)
{
    QProcess init;
    QProcessEnvironment env = WithoutDisplay();
    env.insert(QStringLiteral("VERIMO_ADMIN_USER"), QStringLiteral("Chef"));
    env.insert(QStringLiteral("VERIMO_ADMIN_PASSWORD"), QStringLiteral("geheim123"));
    init.setProcessEnvironment(env);
    init.start(Program, {QStringLiteral("--home"), home, QStringLiteral("--init-rights")});
    ASSERT_TRUE(init.waitForFinished(kHangMs));
    ASSERT_EQ(init.exitCode(), 0) << init.readAllStandardError().toStdString();
}

// A virtual X display of its own, on a number the X server picks.
class VirtualDisplay
{
public:
    explicit VirtualDisplay(const QString& screen = QStringLiteral("1280x1024x24"))
    {
        server_.start(QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                // No key repeats itself while the driver holds it between its press and release.
                QStringLiteral("-r")});
        const QDeadlineTimer deadline(kHangMs);
        while (!deadline.hasExpired() && !server_.canReadLine() && server_.state() != QProcess::NotRunning)
            server_.waitForReadyRead(200);
        const QByteArray number = server_.readLine().trimmed();
        if (!number.isEmpty())
            name_ = ':' + number;
    }
    ~VirtualDisplay()
    {
        for (QProcess* p : {&manager_, &server_}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(5000))
                p->kill();
            p->waitForFinished(5000);
        }
    }
    QByteArray name() const { return name_; }
    // The X server's and the window manager's processes.
    QList<qint64> processes() const { return {server_.processId(), manager_.processId()}; }

    // Starts the window manager; true once it runs, checked by the caller. Under load the window
    // manager at times cannot open a display just started: it is started again until it runs.
    bool startWindowManager(const std::function<bool()>& running)
    {
        QProcessEnvironment env = WithoutDisplay();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(name_));
        manager_.setProcessEnvironment(env);
        manager_.setProcessChannelMode(QProcess::MergedChannels);
        const QDeadlineTimer deadline(kHangMs);
        while (!deadline.hasExpired() && server_.state() == QProcess::Running) {
            manager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
            while (!deadline.hasExpired() && manager_.state() != QProcess::NotRunning) {
                if (running())
                    return true;
                manager_.waitForFinished(50);
            }
            managerOutput_ += manager_.readAll();
        }
        return false;
    }
    // What the window manager wrote, to tell why it did not start.
    std::string managerOutput() const
    {
        return "display " + name_.toStdString() + ": " + managerOutput_.toStdString();
    }

    // Runs xdotool on this display; its standard output. The xdotool of these machines ends a
    // search with an X error, and so finds nothing, when any window goes while it reads the
    // windows' names: a box that is up would count as gone. Such a search is made again.
    QString xdotool(const QStringList& arguments) const
    {
        const bool search = !arguments.isEmpty() && arguments.first() == QStringLiteral("search");
        for (int attempt = 0;; ++attempt) {
            QProcess tool;
            QProcessEnvironment env = WithoutDisplay();
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(name_));
            tool.setProcessEnvironment(env);
            tool.start(QStringLiteral("xdotool"), arguments);
            if (!tool.waitForFinished(kHangMs)) {
                tool.kill();
                tool.waitForFinished();
            }
            const QString out = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
            const bool windowWent = tool.readAllStandardError().contains("BadWindow");
            if (!search || !windowWent || attempt == 20)
                return out;
        }
    }
    // The first shown window whose title matches the pattern; 0 when none appeared in time.
    unsigned long waitForWindow(const QString& titlePattern, const QProcess& program) const
    {
        const QDeadlineTimer deadline(kHangMs);
        while (!deadline.hasExpired() && program.state() == QProcess::Running) {
            const QString ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                QStringLiteral("--name"), titlePattern});
            if (!ids.isEmpty())
                return ids.split(QLatin1Char('\n')).first().toULong();
            QThread::msleep(200);
        }
        return 0;
    }

private:
    QProcess server_;
    QProcess manager_;
    QByteArray name_;
    QByteArray managerOutput_;
};

// Starts the program on the display with its own settings and runtime folders (the instance lock
// lives in the runtime folder); false when it did not start.
inline bool StartOnDisplay(QProcess& program, const VirtualDisplay& display, const QString& home,
    const QString& windir, const QString& runtime)
{
    QProcessEnvironment env = WithoutDisplay();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("VERIMO_WINDIR"), windir);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    program.setProcessEnvironment(env);
    program.start(Program, {QStringLiteral("--home"), home});
    return program.waitForStarted();
}

// Ends a program the test left running.
struct KillAtEnd {
    QProcess& program;
    ~KillAtEnd()
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }
};

// Whether the program was started on its folder before: a later start remembers the user's name
// and asks no first start's question.
enum class Start { First, Later };

// Logs the master user Chef in and answers the first start's question (either answer will do);
// the main window, 0 when it did not appear. On a later start the remembered name stands and the
// password has the keyboard.
inline unsigned long LogIn(const VirtualDisplay& display, const QProcess& program, Start start = Start::First)
{
    const unsigned long login = display.waitForWindow(QStringLiteral("^Anmeldung$"), program);
    if (login == 0)
        return 0;
    display.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(login)});
    if (start == Start::First) {
        display.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
            QStringLiteral("Chef")});
        display.xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
    }
    display.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
        QStringLiteral("geheim123")});
    display.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    if (start == Start::First) {
        const unsigned long question = display.waitForWindow(QStringLiteral("^Bestätigung$"), program);
        if (question == 0)
            return 0;
        display.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(question)});
        display.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    }
    return display.waitForWindow(QStringLiteral("^Verimo  "), program);
}
