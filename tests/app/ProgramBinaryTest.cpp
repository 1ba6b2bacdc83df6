// The program binary as the user starts it: without a display, and on a virtual X display where
// its main window is closed as a window manager closes it.
#include "GuiApplication.h"
#include "ProgramOnDisplay.h"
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

QString SyslogOf(const QString& home)
{
    QFile f(QDir(home).filePath(QStringLiteral("Syslog.txt")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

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
        ASSERT_TRUE(program.waitForFinished(kHangMs));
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
    const KillAtEnd stop{program};
    ASSERT_TRUE(StartOnDisplay(program, display, home.path(), windir.path(), runtime.path()));

    const unsigned long main = LogIn(display, program);
    ASSERT_NE(main, 0UL) << program.readAllStandardError().toStdString();
    EXPECT_FALSE(QDir(runtime.path()).entryList({QStringLiteral("Verimo-*.lock")}).isEmpty());
    ASSERT_TRUE(SendWindowClose(display.name(), main));

    ASSERT_TRUE(program.waitForFinished(kHangMs)) << "Das Programm läuft nach dem Schließen weiter.";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(QDir(runtime.path()).entryList({QStringLiteral("Verimo-*.lock")}).isEmpty());
    EXPECT_TRUE(SyslogOf(home.path()).contains("LOGOUT PROGEND"));
#endif
}
