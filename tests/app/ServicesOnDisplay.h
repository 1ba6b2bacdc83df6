#pragma once

// The services window "Tätigkeiten" on the display, with one service whose price and text for
// day lists the tests type into.
#include "ClientRows.h"
#include "LoggedInOnDisplay.h"
#include "ShownSelection.h"
#include "SlowCore.h"
#include "X11WindowClose.h"
#include "X11WindowFrame.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

#ifdef VERIMO_TEST_X11

// Opens "Tätigkeiten" and gives it the keyboard; 0 when it did not open.
inline unsigned long OpenServices(ProgramOnScreen& run)
{
    const unsigned long window = OpenFromMenu(run, 10, QStringLiteral("^Tätigkeiten$"));
    if (window != 0) {
        run.display.xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
        Settle(run);
    }
    return window;
}

// Closes the window by its close box; true once it has gone.
inline bool CloseShownWindow(ProgramOnScreen& run, unsigned long window)
{
    return SendWindowClose(run.display.name(), window)
        && PollFor(run, [&] { return !ShownWindows(run.display).contains(QString::number(window)); });
}

// Where the service's price and the box of its text for day lists stand on the screen.
struct ServicePlaces {
    QRect price;
    QPoint text;
};

// A new service with its number 2, search key "FENSTER" and the price 55,75, stored by closing the
// window; where its fields stand.
inline void NewService(ProgramOnScreen& run, ServicePlaces& places)
{
    const unsigned long window = OpenServices(run);
    ASSERT_NE(window, 0UL) << run.program.readAllStandardError().toStdString();
    PressKeys(run, {QStringLiteral("Insert")});
    TypeOnDisplay(run, QStringLiteral("2"));
    PressKeys(run, {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab")});
    TypeOnDisplay(run, QStringLiteral("FENSTER"));
    PressKeys(run, {QStringLiteral("alt+p")});
    TypeOnDisplay(run, QStringLiteral("55,75"));
    PressKeys(run, {QStringLiteral("Tab")});
    // Where the price stands: selected when its letter brings it the keyboard. The text box lies
    // below the label left of it, from the window's left edge on.
    places.price = SelectedByKey(run, QStringLiteral("alt+p"));
    ASSERT_GT(places.price.width(), 3) << "the price field was not found";
    const QRect inside = InsideOnScreen(run.display.name(), window);
    places.text = QPoint(inside.left() + 100, places.price.center().y() + 40);
    ASSERT_TRUE(CloseShownWindow(run, window));
}

// The program logged in on the display, then held to the share of a core given, and a new service;
// main stays 0 where that cannot be done here (skipped).
inline void StartWithAService(
    ProgramOnScreen& run, std::optional<SlowCore>& slow, int percent, ServicePlaces& places)
{
    StartAndLogIn(run);
    if (run.main == 0)
        return;
    slow.emplace(run.program.processId(), percent);
    NewService(run, places);
}

// The keys xdotool presses for the text.
inline QStringList KeysOf(const QString& text)
{
    QStringList keys;
    for (const QChar c : text)
        keys << (c == QLatin1Char(',') ? QStringLiteral("comma") : QString(c));
    return keys;
}

#endif
