#pragma once

// The program on a virtual X display under a real window manager, logged in as a user starts it.
#include "ProgramOnDisplay.h"
#include "support/TempDir.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#ifdef VERIMO_TEST_X11
#include "X11WindowFrame.h"
#endif

// Waits until the condition holds; false when it did not in time.
template <class Condition> bool PollFor(Condition condition)
{
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QThread::msleep(30);
    }
    return false;
}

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

// Presses the keys one after the other, as a user does.
inline void PressKeys(const VirtualDisplay& display, const QStringList& keys)
{
    for (const QString& key : keys) {
        display.xdotool({QStringLiteral("key"), key});
        QThread::msleep(150);
    }
}

// Opens the item this many lines down the main window's first menu ("Datenbanken"); the window
// whose title matches, 0 when none came.
inline unsigned long OpenFromMenu(ProgramOnScreen& run, int down, const QString& titlePattern)
{
    run.display.xdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(run.main)});
    run.display.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(run.main),
        QStringLiteral("30"), QStringLiteral("8"), QStringLiteral("click"), QStringLiteral("1")});
    QThread::msleep(300);
    PressKeys(run.display, QStringList(down, QStringLiteral("Down")) << QStringLiteral("Return"));
    return run.display.waitForWindow(titlePattern, run.program);
}

#endif
