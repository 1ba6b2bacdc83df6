// The program under a real window manager, held to a fifth of a core where the machine lets a
// test do that, typed at with no pause: every key reaches the window it was typed for, in the
// order it was typed, however late the program takes it. A question box takes no key typed before
// it came up, the login window takes the name and password typed as soon as it shows, and a
// quantity typed at once after a choice in the article list is the line's, stored by the F10 after it.
#include "NewInvoiceOnDisplay.h"
#include "ShownSelection.h"
#include "SlowCore.h"
#include "X11WindowClose.h"

#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace
{

#ifdef VERIMO_TEST_X11

// Rounds of each road: a few by default, more with VERIMO_TYPED_AHEAD_ROUNDS.
int Rounds(int byDefault)
{
    const int rounds = qEnvironmentVariableIntValue("VERIMO_TYPED_AHEAD_ROUNDS");
    return rounds > 0 ? rounds : byDefault;
}

// The keys given to xdotool in one go, with no pause between them or the pause given.
void TypeAtOnce(const ProgramOnScreen& run, const QStringList& keys, int pauseMs = 0)
{
    run.display.xdotool(
        QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(pauseMs)} << keys);
}

QStringList Letters(const QString& text)
{
    QStringList keys;
    for (const QChar c : text)
        keys << QString(c);
    return keys;
}

bool Shown(const ProgramOnScreen& run, const QString& titlePattern)
{
    return !run.display
                .xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                    titlePattern})
                .isEmpty();
}

// A new invoice for object 7 whose header F10 has stored, the keyboard in "Kunde", and customer 1
// beside the object's customer 12; no editor where that cannot be done here.
NewInvoiceWindows InvoiceWithASecondCustomer(ProgramOnScreen& run, std::optional<SlowCore>& slow)
{
    const NewInvoiceWindows windows = StoredInvoiceHeader(run, slow, QString());
    if (windows.editor != 0)
        AddRow(run.folders.home.path(), QStringLiteral("Kunden.DB"),
            {{"K_ID", 2}, {"K_Nr", 1}, {"K_Match", "MUSTERMANN"}, {"K_Name1", "Hausverwaltung Mustermann"},
                {"K_Strasse", "Lindenweg 4"}});
    return windows;
}

#endif

} // namespace

TEST(TypedAheadOnDisplay, KeysTypedBeforeAQuestionBoxReachTheirFieldAndOnlyLaterKeysAnswerIt)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    std::optional<SlowCore> slow;
    const NewInvoiceWindows windows = InvoiceWithASecondCustomer(run, slow);
    if (windows.editor == 0)
        return;
    const QString home = run.folders.home.path();

    const int rounds = Rounds(4);
    for (int round = 0; round < rounds; ++round) {
        // Another customer each round, so that each asks; answered by J and N in turn. Typed with
        // no pause, then as a quick typist does, whose keys run on while the box comes up.
        const bool yes = round % 2 == 0;
        const int pauseMs = round / 2 % 2 == 0 ? 0 : 25;
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << pauseMs << " ms a key");
        const QString customer = yes ? QStringLiteral("1") : QStringLiteral("12");
        TypeOnDisplay(run, customer);
        TypeAtOnce(run, QStringList{QStringLiteral("Tab")} << Letters(QStringLiteral("Nordstadt")), pauseMs);
        Settle(run);
        ASSERT_TRUE(PollFor(run, [&] { return Shown(run, QStringLiteral("^Bestätigung$")); }))
            << "no question came";
        Settle(run);
        ASSERT_TRUE(Shown(run, QStringLiteral("^Bestätigung$"))) << "a key typed before the box answered it";
        // Answered at the box, as the worker reads it.
        PressKeys(run, {yes ? QStringLiteral("j") : QStringLiteral("n")});
        ASSERT_TRUE(PollFor(run, [&] { return !Shown(run, QStringLiteral("^Bestätigung$")); }));
        PressKeys(run, {QStringLiteral("F10")});
        const QList<QVariantList> stored
            = StoredRows(home, QStringLiteral("Rechkopf.DB"), {"R_KundenNr", "R_Kname1", "R_OName1"});
        ASSERT_EQ(stored.size(), 1);
        const QVariantList& head = stored.first();
        EXPECT_EQ(head.at(0).toString(), customer);
        // The name field after the box takes the text at its start, as when typed after the answer.
        const QString name
            = yes ? QStringLiteral("Hausverwaltung Mustermann") : QStringLiteral("Muster GmbH");
        EXPECT_EQ(head.at(1).toString(), QStringLiteral("Nordstadt") + name)
            << "the keys typed before the box did not reach the field after the customer whole: "
            << head.at(1).toString().toStdString();
        if (yes) {
            EXPECT_EQ(head.at(2).toString(), QStringLiteral("Hausverwaltung Mustermann")) << "the answer";
        }
        // Back to "Kunde" for the next round.
        PressKeys(run, {QStringLiteral("shift+Tab")});
    }
    CloseInvoiceAndEnd(run, windows);
#endif
}

TEST(TypedAheadOnDisplay, AClickMadeBeforeAQuestionBoxTakesTheKeysTypedAfterIt)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    std::optional<SlowCore> slow;
    const NewInvoiceWindows windows = InvoiceWithASecondCustomer(run, slow);
    if (windows.editor == 0)
        return;
    const QString home = run.folders.home.path();
    // Where the address's first line stands, two fields on from "Kunde": what is typed there is
    // selected when Tab brings it the keyboard from the field before; emptied again, then back.
    PressKeys(run, {QStringLiteral("Tab"), QStringLiteral("Tab")});
    TypeOnDisplay(run, QStringLiteral("x"));
    PressKeys(run, {QStringLiteral("shift+Tab")});
    const QRect line = SelectedByKey(run, QStringLiteral("Tab"));
    ASSERT_GT(line.width(), 3) << "the address's first line was not found";
    PressKeys(run, {QStringLiteral("BackSpace"), QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab")});

    const int rounds = Rounds(2);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        // Another customer each round, so that each asks.
        const QString customer = round % 2 == 0 ? QStringLiteral("1") : QStringLiteral("12");
        TypeOnDisplay(run, customer);
        run.display.xdotool(
            QStringList{QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("mousemove"),
                QString::number(line.center().x()), QString::number(line.center().y()),
                QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("key"),
                QStringLiteral("--delay"), QStringLiteral("0")}
            << Letters(QStringLiteral("Nordstadt")));
        Settle(run);
        ASSERT_TRUE(PollFor(run, [&] { return Shown(run, QStringLiteral("^Bestätigung$")); }))
            << "no question came";
        Settle(run);
        // No: the address keeps what was typed into it.
        PressKeys(run, {QStringLiteral("n")});
        ASSERT_TRUE(PollFor(run, [&] { return !Shown(run, QStringLiteral("^Bestätigung$")); }));
        PressKeys(run, {QStringLiteral("F10")});
        const QList<QVariantList> stored
            = StoredRows(home, QStringLiteral("Rechkopf.DB"), {"R_KundenNr", "R_Kname1", "R_OName1"});
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored.first().at(0).toString(), customer);
        EXPECT_EQ(stored.first().at(2).toString(), QStringLiteral("Nordstadt"))
            << "the click before the box did not take the keys after it; the customer's name is "
            << stored.first().at(1).toString().toStdString();
        // The line emptied and stored, back to "Kunde" for the next round.
        PressKeys(run,
            {QStringLiteral("ctrl+a"), QStringLiteral("BackSpace"), QStringLiteral("F10"),
                QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab")});
    }
    CloseInvoiceAndEnd(run, windows);
#endif
}

TEST(TypedAheadOnDisplay, TheLoginTakesTheNameAndPasswordTypedAsSoonAsItShows)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() || run.display.name().isEmpty())
        GTEST_SKIP() << "Kein X-Server.";
    ASSERT_TRUE(run.display.startWindowManager([&] { return WindowManagerRunning(run.display.name()); }))
        << run.display.managerOutput();
    InitRights(run.folders.home.path());

    // The first start asks for the name; a later one remembers it and the password has the keyboard.
    const int rounds = Rounds(2);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        QProcess program;
        const KillAtEnd stop{program};
        ASSERT_TRUE(StartOnDisplay(program, run.display, run.folders.home.path(), run.folders.windir.path(),
            run.folders.runtime.path()));
        const SlowCore slow(program.processId());
        const QList<qint64> processes = run.display.processes() << program.processId();
        ASSERT_NE(run.display.waitForWindow(QStringLiteral("^Anmeldung$"), program), 0UL)
            << program.readAllStandardError().toStdString();
        QStringList keys;
        if (round == 0)
            keys << Letters(QStringLiteral("Chef")) << QStringLiteral("Tab");
        TypeAtOnce(run, keys << Letters(QStringLiteral("geheim123")) << QStringLiteral("Return"));
        // The first start's question, answered once it shows; then the main window.
        const auto shown = [&](const QString& title) {
            const QString ids = run.display.xdotool(
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title});
            return ids.isEmpty() ? 0UL : ids.split(QLatin1Char('\n')).first().toULong();
        };
        unsigned long main = 0;
        ASSERT_TRUE(PollWhileBusy(processes, [&] {
            if (round == 0 && shown(QStringLiteral("^Bestätigung$")) != 0)
                run.display.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            main = shown(QStringLiteral("^Verimo  "));
            return main != 0;
        })) << "the login refused what was typed";
        ASSERT_TRUE(SendWindowClose(run.display.name(), main));
        ASSERT_TRUE(program.waitForFinished(kHangMs));
    }
#endif
}

TEST(TypedAheadOnDisplay, AQuantityTypedAtOnceAfterAChoiceInTheListIsTheLines)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    StartAndLogIn(run);
    if (run.main == 0)
        return;
    const QString home = run.folders.home.path();
    AddRow(home, QStringLiteral("Artikel.DB"),
        {{"A_ID", 5}, {"A_ArtNo", "A5"}, {"A_ObjID", 0}, {"A_Bezeich1", "Reiniger"}, {"A_Preis1", 10.0},
            {"A_EkPreis", 6.0}, {"A_Mwst", 2}});
    const SlowCore slow(run.program.processId());
    const NewInvoiceWindows windows = OpenNewInvoice(run);
    ASSERT_NE(windows.list, 0UL) << run.program.readAllStandardError().toStdString();
    ASSERT_NE(windows.editor, 0UL);
    TypeOnDisplay(run, QStringLiteral("7"));
    PressKeys(run, {QStringLiteral("Tab"), QStringLiteral("F10"), QStringLiteral("ctrl+Next")});

    const int rounds = Rounds(3);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        if (round > 0)
            PressKeys(run, {QStringLiteral("Down")});
        const QStringList shown = ShownWindows(run.display);
        PressKeys(run, {QStringLiteral("F3")});
        ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() > shown.size(); }))
            << "no list opened";
        // Every other round the worker sees the list close before typing on.
        const QStringList after{QStringLiteral("3"), QStringLiteral("Tab"), QStringLiteral("F10")};
        if (round % 2 == 0) {
            TypeAtOnce(run, QStringList{QStringLiteral("Return")} << after);
        } else {
            TypeAtOnce(run, {QStringLiteral("Return")});
            ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() == shown.size(); }));
            TypeAtOnce(run, after);
        }
        Settle(run);
        ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() == shown.size(); }))
            << "the list stayed";
        // The F10 typed after the quantity has stored the line.
        const QList<QVariantList> lines
            = StoredRows(home, QStringLiteral("Rechsatz.db"), {"S_Kurztext", "S_Menge", "S_EPreis"});
        ASSERT_EQ(lines.size(), round + 1) << "the line was not stored by the F10 typed after it";
        for (int i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(lines.at(i).at(0).toString(), QStringLiteral("Reiniger"));
            EXPECT_NEAR(lines.at(i).at(1).toDouble(), 3.0, 0.001)
                << "the quantity typed after the choice was lost";
        }
    }
    CloseInvoiceAndEnd(run, windows);
#endif
}
