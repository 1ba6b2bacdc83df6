// The program binary as the user starts it: without a display, and on a virtual X display where
// its main window is closed as a window manager closes it.
#include "GuiApplication.h"
#include "X11WindowClose.h"
#include "core/startup/ProgramStartup.h"
#include "support/TempDir.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace
{

const QString Program = QStringLiteral(VERIMO_PROGRAM);

// The environment of a user's session without any window system.
QProcessEnvironment WithoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VERIMO_HOME"})
        env.remove(QString::fromLatin1(name));
    return env;
}

QString SyslogOf(const QString& home)
{
    QFile f(QDir(home).filePath(QStringLiteral("Syslog.txt")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A rights file with the master user Chef, written by the program's installation step.
void InitRights(const QString& home)
{
    QProcess init;
    QProcessEnvironment env = WithoutDisplay();
    env.insert(QStringLiteral("VERIMO_ADMIN_USER"), QStringLiteral("Chef"));
    env.insert(QStringLiteral("VERIMO_ADMIN_PASSWORD"), QStringLiteral("geheim123"));
    init.setProcessEnvironment(env);
    init.start(Program, {QStringLiteral("--home"), home, QStringLiteral("--init-rights")});
    ASSERT_TRUE(init.waitForFinished(60000));
    ASSERT_EQ(init.exitCode(), 0) << init.readAllStandardError().toStdString();
}

// A virtual X display of its own, on a number the X server picks.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        server_.start(QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp")});
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && !server_.canReadLine() && server_.state() != QProcess::NotRunning)
            server_.waitForReadyRead(200);
        const QByteArray number = server_.readLine().trimmed();
        if (!number.isEmpty())
            name_ = ':' + number;
    }
    ~VirtualDisplay()
    {
        server_.terminate();
        if (!server_.waitForFinished(5000))
            server_.kill();
        server_.waitForFinished(5000);
    }
    QByteArray name() const { return name_; }

    // Runs xdotool on this display; its standard output.
    QString xdotool(const QStringList& arguments) const
    {
        QProcess tool;
        QProcessEnvironment env = WithoutDisplay();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(name_));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), arguments);
        if (!tool.waitForFinished(20000)) {
            tool.kill();
            tool.waitForFinished();
        }
        return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    }
    // The first shown window whose title matches the pattern; 0 when none appeared in time.
    unsigned long waitForWindow(const QString& titlePattern, const QProcess& program) const
    {
        const QDeadlineTimer deadline(120000);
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
    QByteArray name_;
};

} // namespace

// Without a window system the user reads one German line, and the program ends with its own exit
// code instead of Qt's abort; it touches nothing in the program folder.
TEST(ProgramBinary, WithoutADisplayItSaysSoInOneLine)
{
    const struct {
        const char* name;
        const char* platform;
        const char* display;
    } cases[] = {
        {"no window system at all", nullptr, nullptr},
        {"a display nobody serves", "xcb", ":4711"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir home;
        QProcessEnvironment env = WithoutDisplay();
        if (c.platform)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));
        if (c.display)
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(Program, {QStringLiteral("--home"), home.path()});
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), StartupNoDisplay);
        EXPECT_EQ(
            QString::fromUtf8(program.readAllStandardError()), QString::fromUtf8(kNoDisplayText) + '\n');
        EXPECT_TRUE(QDir(home.path()).isEmpty());
    }
}

// The user logs in and closes the main window with its close box: the program ends at once with
// 0, although its splash backdrop and hidden windows are still there, and leaves no instance lock.
TEST(ProgramBinary, ClosingTheMainWindowEndsTheProgram)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "Xvfb oder xdotool fehlt (scripts/install-deps).";
    TempDir home, windir, runtime;
    InitRights(home.path());
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty());

    QProcess program;
    QProcessEnvironment env = WithoutDisplay();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("VERIMO_WINDIR"), windir.path());
    // The instance lock lives in the runtime folder.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    program.setProcessEnvironment(env);
    program.start(Program, {QStringLiteral("--home"), home.path()});
    ASSERT_TRUE(program.waitForStarted());
    struct Stop {
        QProcess& p;
        ~Stop()
        {
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished();
            }
        }
    } stop{program};

    const unsigned long login = display.waitForWindow(QStringLiteral("^Anmeldung$"), program);
    ASSERT_NE(login, 0UL) << program.readAllStandardError().toStdString();
    const QString id = QString::number(login);
    display.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    display.xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("Chef")});
    display.xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
    display.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
        QStringLiteral("geheim123")});
    display.xdotool({QStringLiteral("key"), QStringLiteral("Return")});

    // The first start registers the print forms and asks once; either answer will do.
    const unsigned long question = display.waitForWindow(QStringLiteral("^Bestätigung$"), program);
    ASSERT_NE(question, 0UL) << program.readAllStandardError().toStdString();
    display.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(question)});
    display.xdotool({QStringLiteral("key"), QStringLiteral("Return")});

    const unsigned long main = display.waitForWindow(QStringLiteral("^Verimo  "), program);
    ASSERT_NE(main, 0UL) << program.readAllStandardError().toStdString();
    EXPECT_FALSE(QDir(runtime.path()).entryList({QStringLiteral("Verimo-*.lock")}).isEmpty());
    ASSERT_TRUE(SendWindowClose(display.name(), main));

    ASSERT_TRUE(program.waitForFinished(10000)) << "Das Programm läuft nach dem Schließen weiter.";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(QDir(runtime.path()).entryList({QStringLiteral("Verimo-*.lock")}).isEmpty());
    EXPECT_TRUE(SyslogOf(home.path()).contains("LOGOUT PROGEND"));
#endif
}
