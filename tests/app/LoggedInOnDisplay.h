#pragma once

// The program on a virtual X display under a real window manager, logged in as a user starts it.
#include "ProgramOnDisplay.h"
#include "QuietProcesses.h"
#include "platform/ui/keys/BoxReading.h"
#include "support/TempDir.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <QtGlobal>

#include <gtest/gtest.h>

#ifdef VERIMO_TEST_X11
#include "X11WindowFrame.h"
#endif

// The program's own folders for one start.
struct ProgramFolders {
    TempDir home, windir, runtime;
};

// A virtual display, and the program started on it with folders of its own; ended at the end.
struct ProgramOnScreen {
    explicit ProgramOnScreen(const QString& screen = QStringLiteral("1280x1024x24"))
        : display(screen)
    {
    }
    VirtualDisplay display;
    ProgramFolders folders;
    QProcess program;
    const KillAtEnd stop{program};
    unsigned long main = 0; // the main window once logged in
};

#ifdef VERIMO_TEST_X11

// The program started on the display under the window manager, logged in; main stays 0 where
// that cannot be done here (skipped) or failed.
inline void StartAndLogIn(ProgramOnScreen& run)
{
    for (const char* tool : {"openbox", "xdotool"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            << tool << " fehlt (scripts/install-deps).";
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Kein X-Server: Xvfb fehlt.";
    if (run.display.name().isEmpty())
        GTEST_SKIP() << "Der virtuelle X-Server startet hier nicht.";
    ASSERT_TRUE(run.display.startWindowManager([&] { return WindowManagerRunning(run.display.name()); }))
        << run.display.managerOutput();
    InitRights(run.folders.home.path());
    ASSERT_TRUE(StartOnDisplay(run.program, run.display, run.folders.home.path(), run.folders.windir.path(),
        run.folders.runtime.path()));
    run.main = LogIn(run.display, run.program);
    ASSERT_NE(run.main, 0UL) << run.program.readAllStandardError().toStdString();
}

// The program's, the window manager's and the X server's processes.
inline QList<qint64> Processes(const ProgramOnScreen& run)
{
    return run.display.processes() << run.program.processId();
}

// Waits until the condition holds while the program, the window manager or the X server work;
// false once all have gone back to waiting for input without it.
template <class Condition> bool PollFor(const ProgramOnScreen& run, Condition condition)
{
    return PollWhileBusy(Processes(run), condition);
}

// Waits until the program, the window manager and the X server have handled what they were given.
inline void Settle(const ProgramOnScreen& run)
{
    WaitUntilQuiet(Processes(run));
}

// The program's shown windows (menus and boxes too), by their X ids.
inline QStringList ShownWindows(const VirtualDisplay& display)
{
    return display
        .xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
            QStringLiteral("verimo")})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Presses the keys one after the other, as a user does: each once the program has handled the one
// before.
inline void PressKeys(const ProgramOnScreen& run, const QStringList& keys)
{
    for (const QString& key : keys) {
        run.display.xdotool({QStringLiteral("key"), key});
        Settle(run);
    }
}

// Answers a box the program has brought up by the key, as a user does who reads it first: once the
// program has shown it, the time a person needs to read it. A key pressed sooner is typed on for
// the field below the box.
inline void AnswerBox(const ProgramOnScreen& run, const QString& key)
{
    Settle(run);
    QThread::msleep(BoxReading::kReadingMs + 300);
    PressKeys(run, {key});
}

// How many rounds a test on the display makes: a few by default, as many as the variable names.
inline int DisplayRounds(const char* variable, int byDefault)
{
    const int asked = qEnvironmentVariableIntValue(variable);
    return asked > 0 ? asked : byDefault;
}

// Types the text as a user does; returns once the program has handled it.
inline void TypeOnDisplay(const ProgramOnScreen& run, const QString& text)
{
    run.display.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
    Settle(run);
}

// Opens the item this many lines down the main window's first menu ("Datenbanken") once the menu
// is shown; the window whose title matches, 0 when none came.
inline unsigned long OpenFromMenu(ProgramOnScreen& run, int down, const QString& titlePattern)
{
    run.display.xdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(run.main)});
    const qsizetype before = ShownWindows(run.display).size();
    run.display.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(run.main),
        QStringLiteral("30"), QStringLiteral("8"), QStringLiteral("click"), QStringLiteral("1")});
    if (!PollFor(run, [&] { return ShownWindows(run.display).size() > before; }))
        return 0;
    Settle(run);
    // The open menu has the keyboard: the keys reach it in their order.
    run.display.xdotool(QStringList{QStringLiteral("key")} << QStringList(down, QStringLiteral("Down"))
                                                           << QStringLiteral("Return"));
    return run.display.waitForWindow(titlePattern, run.program);
}

#endif
