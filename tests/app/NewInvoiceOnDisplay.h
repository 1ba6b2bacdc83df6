#pragma once

// A new invoice on the display: customer 12 with its object 7 stored, "Datenbanken" > "Rechnungen"
// > "Neuanla&ge" taken; the object field has the keyboard.
#include "ClientRows.h"
#include "LoggedInOnDisplay.h"
#include "SlowCore.h"
#include "X11WindowClose.h"

#include <gtest/gtest.h>

#include <optional>

#ifdef VERIMO_TEST_X11

struct NewInvoiceWindows {
    unsigned long list = 0;
    unsigned long editor = 0;
};

// Customer 12 "MUSTER" with its object 7 "HAUS7", stored in the program's folder.
inline void AddCustomerWithObject(const ProgramOnScreen& run)
{
    const QString home = run.folders.home.path();
    AddRow(home, QStringLiteral("Kunden.DB"),
        {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "MUSTER"}, {"K_Name1", "Muster GmbH"}});
    AddRow(home, QStringLiteral("Objekte.DB"),
        {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 12}, {"O_Aktiv", true}, {"O_Match", "HAUS7"},
            {"O_Name1", "Haus Sieben"}});
}

inline NewInvoiceWindows OpenNewInvoice(ProgramOnScreen& run)
{
    AddCustomerWithObject(run);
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

// The program logged in on the display, then held to its share of a core (a fifth unless given),
// and a new invoice for object 7 whose header F10 has stored; then the key `next`, if any. No editor
// where that cannot be done here (skipped) or failed.
inline NewInvoiceWindows StoredInvoiceHeader(
    ProgramOnScreen& run, std::optional<SlowCore>& slow, const QString& next, int percent = 20)
{
    StartAndLogIn(run);
    if (run.main == 0)
        return {};
    slow.emplace(run.program.processId(), percent);
    const NewInvoiceWindows windows = OpenNewInvoice(run);
    if (windows.editor == 0) {
        ADD_FAILURE() << "no invoice editor: " << run.program.readAllStandardError().toStdString();
        return {};
    }
    TypeOnDisplay(run, QStringLiteral("7"));
    PressKeys(run, {QStringLiteral("Tab"), QStringLiteral("F10")});
    if (!next.isEmpty())
        PressKeys(run, {next});
    return windows;
}

// A new invoice for object 7 whose header F10 has stored, the keyboard in "Kunde", and customer 1
// beside the object's customer 12; no editor where that cannot be done here.
inline NewInvoiceWindows InvoiceWithASecondCustomer(ProgramOnScreen& run, std::optional<SlowCore>& slow)
{
    const NewInvoiceWindows windows = StoredInvoiceHeader(run, slow, QString());
    if (windows.editor != 0)
        AddRow(run.folders.home.path(), QStringLiteral("Kunden.DB"),
            {{"K_ID", 2}, {"K_Nr", 1}, {"K_Match", "MUSTERMANN"}, {"K_Name1", "Hausverwaltung Mustermann"},
                {"K_Strasse", "Lindenweg 4"}});
    return windows;
}

// Waits for a box, notes that one came and closes it by Return once it is read.
inline bool CloseBox(ProgramOnScreen& run)
{
    const unsigned long box = run.display.waitForWindow(QStringLiteral("^(Fehler|Verimo)$"), run.program);
    if (box == 0)
        return false;
    run.display.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(box)});
    AnswerBox(run, QStringLiteral("Return"));
    return true;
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
