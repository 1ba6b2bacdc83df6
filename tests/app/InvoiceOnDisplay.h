#pragma once

// A new invoice at the program's windows on a virtual display: customer 12 with its object 7, the
// invoice list and the new invoice's editor, and the windows closed again at the end.
#include "ClientRows.h"
#include "LoggedInOnDisplay.h"

#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>

#ifdef VERIMO_TEST_X11

#include "X11WindowClose.h"

// Customer 12 "MUSTER" and its object 7 in the program's first client.
inline void AddObjectSeven(const QString& home)
{
    AddRow(home, QStringLiteral("Kunden.DB"),
        {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "MUSTER"}, {"K_Name1", "Muster GmbH"}});
    AddRow(home, QStringLiteral("Objekte.DB"),
        {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 12}, {"O_Aktiv", true}, {"O_Match", "HAUS7"},
            {"O_Name1", "Haus Sieben"}});
}

struct InvoiceWindows {
    unsigned long list = 0;
    unsigned long editor = 0;
};

// "Datenbanken" > "Rechnungen" > "Neuanla&ge": the object field of the new invoice has the keyboard.
inline void OpenNewInvoice(ProgramOnScreen& run, InvoiceWindows& windows)
{
    windows.list = OpenFromMenu(run, 18, QStringLiteral("^Rechnungen"));
    ASSERT_NE(windows.list, 0UL) << run.program.readAllStandardError().toStdString();
    run.display.xdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(windows.list)});
    Settle(run);
    PressKeys(run, {QStringLiteral("alt+g")});
    windows.editor = run.display.waitForWindow(QStringLiteral("^Rechnung erfassen$"), run.program);
    ASSERT_NE(windows.editor, 0UL);
    Settle(run);
}

// The windows closed one after the other, then the main window; the program ends.
inline void CloseWindowsAndEnd(ProgramOnScreen& run, std::initializer_list<unsigned long> windows)
{
    for (const unsigned long window : windows) {
        ASSERT_TRUE(SendWindowClose(run.display.name(), window));
        ASSERT_TRUE(
            PollFor(run, [&] { return !ShownWindows(run.display).contains(QString::number(window)); }));
    }
    ASSERT_TRUE(SendWindowClose(run.display.name(), run.main));
    ASSERT_TRUE(run.program.waitForFinished(kHangMs));
}

#endif
