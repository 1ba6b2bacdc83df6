#pragma once

// A new invoice on the display: customer 12 with its object 7 stored, "Datenbanken" > "Rechnungen"
// > "Neuanla&ge" taken; the object field has the keyboard.
#include "ClientRows.h"
#include "LoggedInOnDisplay.h"
#include "X11WindowClose.h"

#include <gtest/gtest.h>

#ifdef VERIMO_TEST_X11

struct NewInvoiceWindows {
    unsigned long list = 0;
    unsigned long editor = 0;
};

inline NewInvoiceWindows OpenNewInvoice(ProgramOnScreen& run)
{
    const QString home = run.folders.home.path();
    AddRow(home, QStringLiteral("Kunden.DB"),
        {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "MUSTER"}, {"K_Name1", "Muster GmbH"}});
    AddRow(home, QStringLiteral("Objekte.DB"),
        {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 12}, {"O_Aktiv", true}, {"O_Match", "HAUS7"},
            {"O_Name1", "Haus Sieben"}});
    NewInvoiceWindows windows;
    windows.list = OpenFromMenu(run, 18, QStringLiteral("^Rechnungen"));
    if (windows.list == 0)
        return windows;
    run.display.xdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(windows.list)});
    Settle(run);
    PressKeys(run, {QStringLiteral("alt+g")});
    windows.editor = run.display.waitForWindow(QStringLiteral("^Rechnung erfassen$"), run.program);
    Settle(run);
    return windows;
}

// Closes the editor, the list and the main window by their close boxes, each once the one before
// has gone; the program ends.
inline void CloseInvoiceAndEnd(ProgramOnScreen& run, const NewInvoiceWindows& windows)
{
    for (const unsigned long window : {windows.editor, windows.list}) {
        ASSERT_TRUE(SendWindowClose(run.display.name(), window));
        ASSERT_TRUE(
            PollFor(run, [&] { return !ShownWindows(run.display).contains(QString::number(window)); }));
    }
    ASSERT_TRUE(SendWindowClose(run.display.name(), run.main));
    ASSERT_TRUE(run.program.waitForFinished(kHangMs));
}

#endif
