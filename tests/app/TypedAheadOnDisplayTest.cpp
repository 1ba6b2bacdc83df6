// The program under a real window manager, held to a fifth of a core where the machine lets a
// test do that, typed at with no pause: every key reaches the window it was typed for, in the
// order it was typed, however late the program takes it. A question box takes no key typed before
// it came up, and those keys reach the field after it the same way whatever key or click answers
// the box; the login window takes the name and password typed as soon as it shows, and a
// quantity typed at once after a choice in the article list is the line's, stored by the F10 after it.
#include "NewInvoiceOnDisplay.h"
#include "ShownSelection.h"
#include "SlowCore.h"
#include "X11WindowClose.h"
#include "X11WindowFrame.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <iterator>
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

// A new quotation, the keyboard taken to its "Kunde"; customers 1 and 12 stored. Its list and
// editor; no editor where that cannot be done here.
NewInvoiceWindows NewQuotation(ProgramOnScreen& run, std::optional<SlowCore>& slow)
{
    StartAndLogIn(run);
    if (run.main == 0)
        return {};
    const QString home = run.folders.home.path();
    AddRow(home, QStringLiteral("Kunden.DB"),
        {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "MUSTER"}, {"K_Name1", "Muster GmbH"}});
    AddRow(home, QStringLiteral("Kunden.DB"),
        {{"K_ID", 2}, {"K_Nr", 1}, {"K_Match", "MUSTERMANN"}, {"K_Name1", "Hausverwaltung Mustermann"}});
    slow.emplace(run.program.processId());
    NewInvoiceWindows windows;
    windows.list = OpenFromMenu(run, 2, QStringLiteral("^Angebote"));
    if (windows.list == 0) {
        ADD_FAILURE() << "no quotation list: " << run.program.readAllStandardError().toStdString();
        return {};
    }
    run.display.xdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(windows.list)});
    Settle(run);
    PressKeys(run, {QStringLiteral("alt+g")});
    windows.editor = run.display.waitForWindow(QStringLiteral("^Angebot erfassen$"), run.program);
    if (windows.editor == 0) {
        ADD_FAILURE() << "no quotation editor: " << run.program.readAllStandardError().toStdString();
        return windows;
    }
    Settle(run);
    PressKeys(run, {QStringLiteral("alt+u")});
    return windows;
}

// Where the box's "Ja" stands on the screen: the default button, drawn in the colour that marks
// it, below the text; empty when it is not seen.
QRect JaOnScreen(const ProgramOnScreen& run, unsigned long box)
{
    const QRect inside = InsideOnScreen(run.display.name(), box);
    const QImage screen = ScreenImage(run.display.name());
    if (inside.isEmpty() || screen.isNull())
        return {};
    // The buttons stand below the text, right of the question's icon.
    QRect ja;
    for (int y = inside.top() + inside.height() / 2; y <= inside.bottom(); ++y)
        for (int x = inside.left() + inside.width() / 4; x <= inside.right(); ++x)
            if (QColor(screen.pixel(x, y)).saturation() >= 60)
                ja |= QRect(x, y, 1, 1);
    return ja.width() > 10 && ja.height() > 10 ? ja : QRect();
}

// A document editor's customer number and the field after it, as they are stored.
struct CustomerRoad {
    const char* document;
    const char* table;
    const char* nextField;
    // What customers 1 and 12 put into the field after "Kunde".
    const char* filledFor1;
    const char* filledFor12;
};

// How the worker answers the box once it is there to read: a key, or a click on its "Ja".
struct BoxAnswer {
    const char* name;
    const char* key; // none: a click on "Ja"
    bool yes;
};

constexpr BoxAnswer kAnswers[] = {{"Return", "Return", true}, {"j", "j", true},
    {"click on Ja", nullptr, true}, {"n", "n", false}, {"Space", "space", true}, {"Escape", "Escape", false}};

// Rounds of customer numbers, each typed with Tab and a word for the field after it at once, so
// that the word is typed before the question box comes up; the box answered in turn by each way.
// The word replaces what the field after "Kunde" holds, as typed into a field Tab brings the
// keyboard, whatever answers the box; on yes the customer's address is the document's.
void TypeAheadOfTheCustomersBox(ProgramOnScreen& run, const CustomerRoad& road)
{
    const QString home = run.folders.home.path();
    const QString table = QString::fromLatin1(road.table);
    const QStringList fields{
        QStringLiteral("R_KundenNr"), QString::fromLatin1(road.nextField), QStringLiteral("R_OName1")};
    const QString box = QStringLiteral("^Bestätigung$");
    const int cases = int(std::size(kAnswers));
    const int rounds = Rounds(cases);
    QString address;
    for (int round = 0; round < rounds; ++round) {
        const BoxAnswer& answer = kAnswers[round % cases];
        // Another customer each round, so that each asks. Typed with no pause, then as a quick
        // typist does, whose keys run on while the box comes up.
        const bool first = round % 2 == 0;
        const int pauseMs = round / 2 % 2 == 0 ? 0 : 25;
        SCOPED_TRACE(testing::Message() << road.document << ", round " << round << ", answered by "
                                        << answer.name << ", " << pauseMs << " ms a key");
        const QString customer = first ? QStringLiteral("1") : QStringLiteral("12");
        TypeOnDisplay(run, customer);
        TypeAtOnce(run, QStringList{QStringLiteral("Tab")} << Letters(QStringLiteral("Nordstadt")), pauseMs);
        Settle(run);
        ASSERT_TRUE(PollFor(run, [&] { return Shown(run, box); })) << "no question came";
        Settle(run);
        ASSERT_TRUE(Shown(run, box)) << "a key typed before the box answered it";
        // Answered at the box, as the worker reads it.
        if (answer.key) {
            AnswerBox(run, QString::fromLatin1(answer.key));
        } else {
            const unsigned long id = run.display.waitForWindow(box, run.program);
            const QRect ja = JaOnScreen(run, id);
            ASSERT_FALSE(ja.isEmpty()) << "the box's Ja was not found";
            run.display.xdotool({QStringLiteral("mousemove"), QString::number(ja.center().x()),
                QString::number(ja.center().y()), QStringLiteral("click"), QStringLiteral("1")});
        }
        ASSERT_TRUE(PollFor(run, [&] { return !Shown(run, box); }));
        Settle(run);
        PressKeys(run, {QStringLiteral("F10")});
        const QList<QVariantList> stored = StoredRows(home, table, fields);
        ASSERT_EQ(stored.size(), 1);
        const QVariantList& head = stored.first();
        EXPECT_EQ(head.at(0).toString(), customer);
        EXPECT_EQ(head.at(1).toString().toStdString(), "Nordstadt")
            << "the word typed before the box did not replace what the customer put into the field "
               "after it ("
            << (first ? road.filledFor1 : road.filledFor12) << ")";
        if (answer.yes)
            address = first ? QStringLiteral("Hausverwaltung Mustermann") : QStringLiteral("Muster GmbH");
        if (round > 0 || answer.yes) {
            EXPECT_EQ(head.at(2).toString().toStdString(), address.toStdString()) << "the answer";
        }
        address = head.at(2).toString();
        // Back to "Kunde" for the next round.
        PressKeys(run, {QStringLiteral("shift+Tab")});
    }
}

#endif

} // namespace

TEST(TypedAheadOnDisplay, KeysTypedBeforeAQuestionBoxReachTheFieldAfterItWhateverAnswersIt)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    std::optional<SlowCore> slow;
    const NewInvoiceWindows windows = InvoiceWithASecondCustomer(run, slow);
    if (windows.editor == 0)
        return;
    TypeAheadOfTheCustomersBox(
        run, {"invoice", "Rechkopf.DB", "R_Kname1", "Hausverwaltung Mustermann", "Muster GmbH"});
    CloseInvoiceAndEnd(run, windows);
#endif
}

TEST(TypedAheadOnDisplay, KeysTypedBeforeTheQuotationsQuestionBoxReachTheFieldAfterItWhateverAnswersIt)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    std::optional<SlowCore> slow;
    const NewInvoiceWindows windows = NewQuotation(run, slow);
    if (windows.editor == 0)
        return;
    TypeAheadOfTheCustomersBox(run, {"quotation", "Angkopf.DB", "R_KMatch", "MUSTERMANN", "MUSTER"});
    CloseInvoiceAndEnd(run, windows);
#endif
}

TEST(TypedAheadOnDisplay, AWordTypedAtATypistsSpeedWhileTheBoxComesUpReachesTheFieldWhole)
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
    const QString box = QStringLiteral("^Bestätigung$");
    // The customer number, Tab and the word in one go, at a typist's pace: the window system's
    // own time between the keys, each held for half of it ("type") or let go at once ("key"); the
    // box comes up while the word is typed. Each pace once by default, both ways with more rounds.
    const int paces[] = {150, 200, 250, 300};
    const int ways = 2 * int(std::size(paces));
    const int asked = qEnvironmentVariableIntValue("VERIMO_TYPED_AHEAD_ROUNDS");
    const int rounds = asked > 0 ? asked * ways : int(std::size(paces));
    for (int round = 0; round < rounds; ++round) {
        const QString pace = QString::number(paces[round % std::size(paces)]);
        const bool held = (round + round / int(std::size(paces))) % 2 == 0;
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << pace.toStdString() << " ms a key, "
                                        << (held ? "held" : "let go at once"));
        // Another customer each round, so that each asks.
        const QString customer = round % 2 == 0 ? QStringLiteral("1") : QStringLiteral("12");
        if (held)
            run.display.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), pace,
                customer + QStringLiteral("\tNordstadt")});
        else
            run.display.xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), pace}
                << Letters(customer) << QStringLiteral("Tab") << Letters(QStringLiteral("Nordstadt")));
        Settle(run);
        ASSERT_TRUE(PollFor(run, [&] { return Shown(run, box); })) << "no question came";
        Settle(run);
        ASSERT_TRUE(Shown(run, box)) << "a key typed before the box answered it";
        AnswerBox(run, QStringLiteral("Return"));
        ASSERT_TRUE(PollFor(run, [&] { return !Shown(run, box); }));
        Settle(run);
        PressKeys(run, {QStringLiteral("F10")});
        QList<QVariantList> stored;
        PollFor(run, [&] {
            stored = StoredRows(home, QStringLiteral("Rechkopf.DB"), {"R_KundenNr", "R_Kname1"});
            return stored.size() == 1 && stored.first().at(0).toString() == customer;
        });
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored.first().at(0).toString(), customer);
        EXPECT_EQ(stored.first().at(1).toString().toStdString(), "Nordstadt")
            << "the word was split between the field and the box";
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
        AnswerBox(run, QStringLiteral("n"));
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

TEST(TypedAheadOnDisplay, ASearchTypedInTheArticlePickerMovesTheChoiceBeforeReturnTakesIt)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    StartAndLogIn(run);
    if (run.main == 0)
        return;
    const QString home = run.folders.home.path();
    const char* const names[] = {"ALLZWECKREINIGER", "FACHBUCH", "GLASREINIGER", "ZEITUNG"};
    for (int i = 0; i < int(std::size(names)); ++i)
        AddRow(home, QStringLiteral("Artikel.DB"),
            {{"A_ID", i + 1}, {"A_ArtNo", QStringLiteral("A%1").arg(i + 1)}, {"A_ObjID", 0},
                {"A_Bezeich1", names[i]}, {"A_Preis1", 10.0}, {"A_EkPreis", 6.0}, {"A_Mwst", 2}});
    // The invoice's article picker sorted by the description, as the worker left it.
    {
        QSettings placement(
            run.folders.windir.path() + QStringLiteral("/VRPlan01.ini"), QSettings::IniFormat);
        placement.setValue(QStringLiteral("RgEdit/lbSortArtikel.Caption"), QStringLiteral("A_Bezeich1"));
    }
    const SlowCore slow(run.program.processId());
    const NewInvoiceWindows windows = OpenNewInvoice(run);
    ASSERT_NE(windows.list, 0UL) << run.program.readAllStandardError().toStdString();
    ASSERT_NE(windows.editor, 0UL);
    TypeOnDisplay(run, QStringLiteral("7"));
    PressKeys(run, {QStringLiteral("Tab"), QStringLiteral("F10"), QStringLiteral("ctrl+Next")});

    // Each round a new line whose picker starts on the first row; the search typed with F3 at
    // once, or at once once the picker is there, then Return.
    const char* const searches[][2] = {{"FACH", "FACHBUCH"}, {"GLAS", "GLASREINIGER"}, {"ZEIT", "ZEITUNG"}};
    const int rounds = Rounds(4);
    for (int round = 0; round < rounds; ++round) {
        const auto& [search, chosen] = searches[round % std::size(searches)];
        const bool withF3 = round % 2 == 0;
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << search << (withF3 ? " with F3" : ""));
        if (round > 0)
            PressKeys(run, {QStringLiteral("Down")});
        const QStringList shown = ShownWindows(run.display);
        const QStringList keys = Letters(QString::fromLatin1(search)) << QStringLiteral("Return");
        if (withF3) {
            TypeAtOnce(run, QStringList{QStringLiteral("F3")} << keys);
        } else {
            PressKeys(run, {QStringLiteral("F3")});
            ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() > shown.size(); }))
                << "no list opened";
            TypeAtOnce(run, keys);
        }
        Settle(run);
        ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display) == shown; })) << "the picker stayed";
        PressKeys(run, {QStringLiteral("F10")});
        QList<QVariantList> lines;
        PollFor(run, [&] {
            lines = StoredRows(home, QStringLiteral("Rechsatz.db"), {"S_Kurztext"});
            return lines.size() == round + 1;
        });
        ASSERT_EQ(lines.size(), round + 1) << "the line was not stored";
        EXPECT_EQ(lines.last().at(0).toString().toStdString(), chosen)
            << "Return took the row the picker started on";
    }
    CloseInvoiceAndEnd(run, windows);
#endif
}
