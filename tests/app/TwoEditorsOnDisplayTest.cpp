// Two programs on one client folder, each on its own display under a real window manager, with
// the same invoice open in their editors: both append a line from the article list at the same
// moment, take it over and close. Both lines are stored with numbers of their own, and the
// stored header adds up to the stored lines.
#include "ClientRows.h"
#include "LoggedInOnDisplay.h"
#include "X11WindowClose.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QVariant>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>

namespace
{

#ifdef VERIMO_TEST_X11

struct StoredInvoice {
    QList<int> posNrs;
    QStringList articles;
    double linesGross = 0;
    double headerGross = 0;
};

StoredInvoice Stored(const QString& home)
{
    StoredInvoice stored;
    for (const QVariantList& line :
        StoredRows(home, QStringLiteral("Rechsatz.db"), {"S_PosNr", "S_SrcNr", "S_Brutto"})) {
        stored.posNrs << line[0].toInt();
        stored.articles << line[1].toString();
        stored.linesGross += line[2].toDouble();
    }
    stored.headerGross
        = StoredRows(home, QStringLiteral("Rechkopf.DB"), {"R_Brutto"}).value(0).value(0).toDouble();
    return stored;
}

// Customer 12 with object 7, article A5, and invoice *000001 with two lines of 1 × 100,00.
void AddInvoiceWithTwoLines(const QString& home)
{
    AddRow(home, QStringLiteral("Kunden.DB"),
        {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "MUSTER"}, {"K_Name1", "Muster GmbH"}});
    AddRow(home, QStringLiteral("Objekte.DB"),
        {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 12}, {"O_Aktiv", true}, {"O_Match", "HAUS7"}});
    AddRow(home, QStringLiteral("Artikel.DB"),
        {{"A_ID", 5}, {"A_ArtNo", "A5"}, {"A_ObjID", 0}, {"A_Bezeich1", "Reiniger"}, {"A_Preis1", 10.0},
            {"A_Mwst", 2}});
    AddRow(home, QStringLiteral("Rechkopf.DB"),
        {{"R_ID", 1}, {"R_Nr", "*000001"}, {"R_KundenNr", 12}, {"R_ObjektNr", 7}, {"R_Creator", 1},
            {"R_DatumDruck", QDate::currentDate()}, {"R_PrintFormNo", 10001}, {"R_Buchung", 0},
            {"R_Brutto", 238.0}});
    for (int i = 1; i <= 2; ++i)
        AddRow(home, QStringLiteral("Rechsatz.db"),
            {{"S_ID", 10 + i}, {"S_Ref", 1}, {"S_PosNr", i * 1000000}, {"S_PosArt", 0}, {"S_PosTyp", 4},
                {"S_Menge", 1.0}, {"S_EPreis", 100.0}, {"S_MwstKz", 1}, {"S_Mwst", 19.0}, {"S_Netto", 100.0},
                {"S_MwstBetrag", 19.0}, {"S_Brutto", 119.0}, {"S_SrcNr", QStringLiteral("ALT")}});
}

// The second program on the folder the first one set up: its own display and folders.
void StartSecond(ProgramOnScreen& run, const QString& home)
{
    ASSERT_TRUE(run.display.startWindowManager([&] { return WindowManagerRunning(run.display.name()); }));
    ASSERT_TRUE(StartOnDisplay(
        run.program, run.display, home, run.folders.windir.path(), run.folders.runtime.path()));
    // The folder knows the user; this program's own folders do not remember the name.
    const VirtualDisplay& display = run.display;
    const unsigned long login = display.waitForWindow(QStringLiteral("^Anmeldung$"), run.program);
    ASSERT_NE(login, 0UL);
    display.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(login)});
    display.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    display.xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("Chef")});
    display.xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
    display.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
        QStringLiteral("geheim123")});
    display.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    run.main = display.waitForWindow(QStringLiteral("^(Verimo  |Bestätigung$)"), run.program);
    if (run.main != 0
        && display.xdotool({QStringLiteral("getwindowname"), QString::number(run.main)})
               .startsWith(QStringLiteral("Bestätigung"))) {
        display.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(run.main)});
        display.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        run.main = display.waitForWindow(QStringLiteral("^Verimo  "), run.program);
    }
    ASSERT_NE(run.main, 0UL) << run.program.readAllStandardError().toStdString();
}

// The invoice's editor from the list.
unsigned long OpenEditor(ProgramOnScreen& run)
{
    const unsigned long list = OpenFromMenu(run, 18, QStringLiteral("^Rechnungen"));
    if (list == 0)
        return 0;
    run.display.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(list)});
    Settle(run);
    PressKeys(run, {QStringLiteral("alt+e")});
    return run.display.waitForWindow(QStringLiteral("^Rechnung bearbeiten$"), run.program);
}

// The invoice's editor from the list, on its last line.
unsigned long OpenEditorOnLastLine(ProgramOnScreen& run)
{
    const unsigned long editor = OpenEditor(run);
    if (editor != 0)
        PressKeys(run, {QStringLiteral("Down")});
    return editor;
}

// No editor of the program is shown any more.
bool EditorGone(const ProgramOnScreen& run)
{
    return PollFor(run, [&run] {
        return run.display
            .xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                QStringLiteral("^Rechnung bearbeiten$")})
            .isEmpty();
    });
}

// Both programs on one folder holding the invoice of AddInvoiceWithTwoLines, each with its editor
// on the last line; the editors stay 0 where that cannot be done here (skipped) or failed.
void OpenTheInvoiceInTwoPrograms(ProgramOnScreen& first, ProgramOnScreen& second, unsigned long (&editors)[2])
{
    StartAndLogIn(first);
    if (first.main == 0)
        return;
    AddInvoiceWithTwoLines(first.folders.home.path());
    StartSecond(second, first.folders.home.path());
    if (second.main == 0)
        return;
    ProgramOnScreen* runs[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        editors[i] = OpenEditorOnLastLine(*runs[i]);
        ASSERT_NE(editors[i], 0UL) << runs[i]->program.readAllStandardError().toStdString();
    }
}

#endif

} // namespace

TEST(TwoEditorsOnDisplay, BothAppendALineAtOnceAndBothLinesAreStoredWithTheirTotal)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen first;
    ProgramOnScreen second;
    ProgramOnScreen* runs[2] = {&first, &second};
    unsigned long editors[2] = {0, 0};
    OpenTheInvoiceInTwoPrograms(first, second, editors);
    if (editors[1] == 0)
        return;
    const QString home = first.folders.home.path();
    // Each step reaches both programs at once; the next waits until both have handled it.
    const auto both = [&](const std::function<void(ProgramOnScreen&, unsigned long)>& step) {
        std::thread one([&] { step(first, editors[0]); });
        std::thread two([&] { step(second, editors[1]); });
        one.join();
        two.join();
        Settle(first);
        Settle(second);
    };
    for (const char* key : {"Down", "F3", "Return", "Return", "alt+m"})
        both([key](ProgramOnScreen& run, unsigned long) {
            run.display.xdotool({QStringLiteral("key"), QString::fromLatin1(key)});
        });
    both([](ProgramOnScreen& run, unsigned long editor) { SendWindowClose(run.display.name(), editor); });
    for (ProgramOnScreen* run : runs)
        ASSERT_TRUE(EditorGone(*run))
            << "an editor stayed open; " << run->program.readAllStandardError().toStdString();

    const StoredInvoice stored = Stored(home);
    ASSERT_EQ(stored.posNrs.size(), 4) << stored.articles.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QSet<int>(stored.posNrs.cbegin(), stored.posNrs.cend()).size(), 4) << "a number twice";
    EXPECT_EQ(stored.articles.count(QStringLiteral("A5")), 2);
    EXPECT_EQ(stored.articles.count(QStringLiteral("ALT")), 2);
    EXPECT_LT(std::abs(stored.headerGross - stored.linesGross), 0.005)
        << stored.headerGross << " stored, the lines add up to " << stored.linesGross;
#endif
}

// Both programs show the invoice's last line with the quantity 1. The first stores another
// quantity; the second, still showing 1, opens the quantity's editor with its caret at the end
// (F2, End) and types 7 and F10 at once. The 7 is not applied: the second says that another
// workstation changed the line, and what is stored is the first one's quantity, never a number
// made of the old one or of a value the second did not show. Typed again, the 7 follows the
// quantity shown.
TEST(TwoEditorsOnDisplay, AQuantityStoredByTheOtherIsShownBeforeAKeyMeantForTheOldOneChangesIt)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen first;
    ProgramOnScreen second;
    ProgramOnScreen* runs[2] = {&first, &second};
    unsigned long editors[2] = {0, 0};
    OpenTheInvoiceInTwoPrograms(first, second, editors);
    if (editors[1] == 0)
        return;
    const QString home = first.folders.home.path();
    for (int i = 0; i < 2; ++i) {
        // The quantity of the last line: the fourth column.
        PressKeys(*runs[i],
            {QStringLiteral("Home"), QStringLiteral("Right"), QStringLiteral("Right"),
                QStringLiteral("Right")});
    }
    const auto storedQuantity = [&home] {
        for (const QVariantList& line : StoredRows(home, QStringLiteral("Rechsatz.db"), {"S_ID", "S_Menge"}))
            if (line[0].toInt() == 12)
                return line[1].toDouble();
        return -1.0;
    };
    const int asked = qEnvironmentVariableIntValue("VERIMO_RACE_ROUNDS");
    const int rounds = asked > 0 ? asked : 2;
    double shown = 1;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const double theirs = 2 + round;
        first.display.xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(editors[0])});
        // The quantity's editor, its text selected and typed over.
        PressKeys(first, {QStringLiteral("F2"), QStringLiteral("ctrl+a")});
        TypeOnDisplay(first, QString::number(theirs));
        PressKeys(first, {QStringLiteral("F10")});
        ASSERT_EQ(storedQuantity(), theirs) << first.program.readAllStandardError().toStdString();

        second.display.xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(editors[1])});
        Settle(second);
        second.display.xdotool({QStringLiteral("key"), QStringLiteral("F2"), QStringLiteral("End"),
            QStringLiteral("7"), QStringLiteral("F10")});
        const unsigned long box = second.display.waitForWindow(QStringLiteral("^Fehler$"), second.program);
        ASSERT_NE(box, 0UL) << "no word of the change; " << shown << " shown, " << storedQuantity()
                            << " stored";
        // Answered as a worker does, once the box is there and read.
        AnswerBox(second, QStringLiteral("Return"));
        Settle(second);
        EXPECT_EQ(storedQuantity(), theirs) << "the second stored what it did not show";
        shown = theirs;
    }
    // Typed after the end of the quantity now shown, the 7 is stored.
    PressKeys(
        second, {QStringLiteral("F2"), QStringLiteral("End"), QStringLiteral("7"), QStringLiteral("F10")});
    EXPECT_EQ(storedQuantity(), shown * 10 + 7);

    for (int i = 0; i < 2; ++i) {
        SendWindowClose(runs[i]->display.name(), editors[i]);
        Settle(*runs[i]);
    }
    const StoredInvoice stored = Stored(home);
    EXPECT_LT(std::abs(stored.headerGross - stored.linesGross), 0.005)
        << stored.headerGross << " stored, the lines add up to " << stored.linesGross;
#endif
}

// The lock store is deleted while the first program's editor holds the invoice's header with a
// name typed into its address. The second program, started after that, makes a new store, where
// the first one's lock is not, and stores another name in the same line. The first program's X
// stores nothing over it: a box tells to start anew, and once it is answered the editor closes.
TEST(TwoEditorsOnDisplay, AfterTheLockStoreIsDeletedTheFirstEditorStoresNothingOverTheSecond)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen first;
    ProgramOnScreen second;
    StartAndLogIn(first);
    if (first.main == 0)
        return;
    const QString home = first.folders.home.path();
    AddInvoiceWithTwoLines(home);
    const auto storedName = [&home] {
        return StoredRows(home, QStringLiteral("Rechkopf.DB"), {"R_OName2"}).value(0).value(0).toString();
    };
    const unsigned long held = OpenEditor(first);
    ASSERT_NE(held, 0UL) << first.program.readAllStandardError().toStdString();
    // "Name 2" of the address, by its label's key.
    PressKeys(first, {QStringLiteral("alt+2")});
    TypeOnDisplay(first, QStringLiteral("Remise"));
    ASSERT_TRUE(QFile::remove(QDir(home).filePath(QStringLiteral("Netdir/Sessions.sqlite"))));

    StartSecond(second, home);
    ASSERT_NE(second.main, 0UL);
    const unsigned long theirs = OpenEditor(second);
    ASSERT_NE(theirs, 0UL) << second.program.readAllStandardError().toStdString();
    PressKeys(second, {QStringLiteral("alt+2")});
    TypeOnDisplay(second, QStringLiteral("Keller"));
    SendWindowClose(second.display.name(), theirs);
    ASSERT_TRUE(EditorGone(second)) << second.program.readAllStandardError().toStdString();
    ASSERT_EQ(storedName(), QStringLiteral("Keller"));

    first.display.xdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(held)});
    SendWindowClose(first.display.name(), held);
    const unsigned long box = first.display.waitForWindow(QStringLiteral("^Fehler$"), first.program);
    ASSERT_NE(box, 0UL) << "no word of the lost session; " << storedName().toStdString() << " stored";
    AnswerBox(first, QStringLiteral("Return"));
    EXPECT_TRUE(EditorGone(first)) << first.program.readAllStandardError().toStdString();
    EXPECT_EQ(storedName(), QStringLiteral("Keller"));
#endif
}
