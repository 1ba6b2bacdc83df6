// The program under a real window manager, held to a tenth of a core where the machine lets a test
// do that, worked at by a user whose button comes up and whose keys follow at once or up to
// seconds after a press: in "Tätigkeiten" a click on the box under "Text für Tageslisten", "Fenster", a click
// on "Preis/Einheit", a price and Tab, each click's press, release and the keys after it apart. Each click's
// control takes the keys after it: the text holds "Fenster", the price is the one typed, the service's number
// is what it was.
#include "NewInvoiceOnDisplay.h"
#include "ServicesOnDisplay.h"

#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <iterator>
#include <optional>

namespace
{

#ifdef VERIMO_TEST_X11

// The pauses of a click: from the press to the release and from the release to the keys, in seconds.
struct SlowClick {
    const char* toRelease;
    const char* toKeys;
};

// At once, as a quick worker clicks and types, or with pauses as a slow one does.
constexpr SlowClick kClicks[]
    = {{"0", "0"}, {"0.5", "3"}, {"3", "0.5"}, {"0", "1.5"}, {"2", "0"}, {"1", "2.5"}};

// A click at the point with its pauses, then the keys, with no pause between them.
QStringList ClickThenKeys(const QPoint& at, const SlowClick& click, const QStringList& keys)
{
    return QStringList{QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
               QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
               QString::fromLatin1(click.toRelease), QStringLiteral("mouseup"), QStringLiteral("1"),
               QStringLiteral("sleep"), QString::fromLatin1(click.toKeys), QStringLiteral("key"),
               QStringLiteral("--delay"), QStringLiteral("0")}
    << keys;
}

// Once the input has settled: no window the clicks brought up stayed, the services window closes,
// and its one service keeps its number and holds the price typed; its text for day lists.
void StoredAfterClicks(
    ProgramOnScreen& run, const QStringList& shown, unsigned long window, const QString& typed, QString& text)
{
    Settle(run);
    // Named by its title: the bar has none, a box that came up has its own.
    ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() == shown.size(); }))
        << "the text bar or a box stayed; the windows shown: "
        << run.display
               .xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                   QStringLiteral("verimo"), QStringLiteral("getwindowname"), QStringLiteral("%@")})
               .replace(QLatin1Char('\n'), QStringLiteral(" | "))
               .toStdString();
    ASSERT_TRUE(CloseShownWindow(run, window)) << "the window did not close";
    const QList<QVariantList> services = StoredRows(
        run.folders.home.path(), QStringLiteral("Taetig.DB"), {"T_Nr", "T_BasisPreis", "T_TextTour"});
    ASSERT_EQ(services.size(), 1);
    const QVariantList& service = services.first();
    EXPECT_EQ(service.at(0).toInt(), 2) << "keys went into the grid";
    EXPECT_NEAR(service.at(1).toDouble(),
        QString(typed).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), 0.001)
        << "typed " << typed.toStdString();
    text = service.at(2).toString();
}

#endif

} // namespace

TEST(SlowClicksOnDisplay, TheKeysAfterAClickReachItsControlThoughItsReleaseAndTheKeysComeSecondsLater)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    std::optional<SlowCore> slow;
    ServicePlaces places;
    StartWithAService(run, slow, 10, places);
    if (run.main == 0 || HasFatalFailure())
        return;

    const int rounds = DisplayRounds("VERIMO_SLOW_CLICK_ROUNDS", 3);
    const int kinds = int(std::size(kClicks));
    int astray = 0; // keys of a price that went into the text in a round before
    for (int round = 0; round < rounds; ++round) {
        const SlowClick& onText = kClicks[round % kinds];
        const SlowClick& onPrice = kClicks[round * (kinds - 1) % kinds];
        SCOPED_TRACE(testing::Message()
            << "round " << round << ": the text's click " << onText.toRelease << " s to its release, "
            << onText.toKeys << " s to the keys; the price's " << onPrice.toRelease << " s, "
            << onPrice.toKeys << " s");
        const QString typed = QStringLiteral("4%1,75").arg(1 + round * 3 % 9);
        const unsigned long window = OpenServices(run);
        ASSERT_NE(window, 0UL);
        const QStringList shown = ShownWindows(run.display);
        run.display.xdotool(ClickThenKeys(places.text, onText, KeysOf(QStringLiteral("Fenster")))
            + ClickThenKeys(places.price.center(), onPrice, KeysOf(typed) << QStringLiteral("Tab")));
        QString text;
        StoredAfterClicks(run, shown, window, typed, text);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(text.count(QStringLiteral("Fenster")), round + 1) << text.toStdString();
        EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("Fenster[0-9,]"))), astray)
            << "a key of the price went into the text: " << text.toStdString();
        astray = int(text.count(QRegularExpression(QStringLiteral("Fenster[0-9,]"))));
    }
    ASSERT_TRUE(SendWindowClose(run.display.name(), run.main));
    ASSERT_TRUE(run.program.waitForFinished(kHangMs));
#endif
}

// The window manager stopped for a moment around a click, as on a loaded machine: it holds the
// click on the window until it runs again, while the pointer moves on and the keys typed after the
// click reach the program at once. Around the click on the text, the one on the price, or both. The
// click is told where it was made and its control takes the keys: the text bar opens on the text
// and takes "Fenster", a click on the price ends it and takes the price, the service's number is
// what it was.
TEST(SlowClicksOnDisplay, TheKeysAfterAClickTheWindowManagerHoldsReachItsControl)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    std::optional<SlowCore> slow;
    ServicePlaces places;
    StartWithAService(run, slow, 10, places);
    if (run.main == 0 || HasFatalFailure())
        return;
    const qint64 manager = run.display.processes().at(1);
    ASSERT_GT(manager, 0);

    // The clicks the window manager holds.
    struct Held {
        bool text;
        bool price;
    };
    constexpr Held kHeldClicks[] = {{true, false}, {false, true}, {true, true}};
    // How long the window manager stands still, in seconds: the worker's pause after the keys.
    constexpr const char* kHeld[] = {"0.3", "3", "1"};
    const SlowClick atOnce{"0", "0"};
    // The click with the keys after it, the window manager stopped around them where it holds the
    // click; the pointer moves on to the next place after the keys, as the hand goes on.
    const auto click
        = [&](bool held, const char* still, const QPoint& at, const QStringList& keys, const QPoint& next) {
              if (held) {
                  ASSERT_EQ(::kill(pid_t(manager), SIGSTOP), 0);
              }
              run.display.xdotool(ClickThenKeys(at, atOnce, keys)
                  << QStringLiteral("mousemove") << QString::number(next.x()) << QString::number(next.y())
                  << QStringLiteral("sleep") << QString::fromLatin1(held ? still : "0"));
              if (held) {
                  ASSERT_EQ(::kill(pid_t(manager), SIGCONT), 0);
              }
          };
    const int rounds = DisplayRounds("VERIMO_SLOW_CLICK_ROUNDS", 3);
    const int kinds = int(std::size(kHeldClicks));
    int astray = 0; // keys of a price that went into the text in a round before
    for (int round = 0; round < rounds; ++round) {
        const Held& held = kHeldClicks[round % kinds];
        const char* still = kHeld[(round + round / kinds) % int(std::size(kHeld))];
        SCOPED_TRACE(testing::Message()
            << "round " << round << ": the window manager stopped " << still << " s around the click on "
            << (held.text ? "the text" : "") << (held.text && held.price ? " and " : "")
            << (held.price ? "the price" : ""));
        const QString typed = QStringLiteral("4%1,75").arg(1 + round * 3 % 9);
        const unsigned long window = OpenServices(run);
        ASSERT_NE(window, 0UL);
        const QStringList shown = ShownWindows(run.display);
        click(held.text, still, places.text, KeysOf(QStringLiteral("Fenster")), places.price.center());
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() > shown.size(); }))
            << "no text bar opened";
        // The text bar ends with a click on the price, which takes the price typed after it.
        click(held.price, still, places.price.center(), KeysOf(typed) << QStringLiteral("Tab"), places.text);
        if (HasFatalFailure())
            return;
        QString text;
        StoredAfterClicks(run, shown, window, typed, text);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(text.count(QStringLiteral("Fenster")), round + 1) << text.toStdString();
        EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("Fenster[0-9,]"))), astray)
            << "a key of the price went into the text: " << text.toStdString();
        astray = int(text.count(QRegularExpression(QStringLiteral("Fenster[0-9,]"))));
    }
    ASSERT_TRUE(SendWindowClose(run.display.name(), run.main));
    ASSERT_TRUE(run.program.waitForFinished(kHangMs));
#endif
}

// In an invoice's lines: the short text typed into the text bar, a click on the line's "E-Preis",
// the price and Tab, the click's press, release and the keys after it apart. The price takes the
// keys after the click, the text keeps none of them, and F10 stores every line.
TEST(SlowClicksOnDisplay, APriceTypedAfterAClickOnTheLinesPriceIsStoredThoughItsReleaseAndTheKeysComeLate)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    std::optional<SlowCore> slow;
    const NewInvoiceWindows windows = StoredInvoiceHeader(run, slow, QStringLiteral("ctrl+Next"), 10);
    if (windows.editor == 0)
        return;
    const QString home = run.folders.home.path();
    const int rounds = DisplayRounds("VERIMO_SLOW_CLICK_ROUNDS", 3);
    const int kinds = int(std::size(kClicks));
    for (int round = 0; round < rounds; ++round) {
        const SlowClick& onPrice = kClicks[round % kinds];
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << onPrice.toRelease
                                        << " s to the release, " << onPrice.toKeys << " s to the keys");
        if (round > 0)
            PressKeys(run, {QStringLiteral("Down")});
        // Where this line's price stands: its value selected once Tab brings it the keyboard.
        TypeOnDisplay(run, QStringLiteral("1"));
        PressKeys(run, {QStringLiteral("Tab")});
        const QRect price = SelectedByKey(run, QStringLiteral("Tab"));
        ASSERT_GT(price.width(), 3) << "the price cell was not found";
        // Back to the short text: the text bar opens over it.
        const QStringList shown = ShownWindows(run.display);
        PressKeys(
            run, {QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab")});
        ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() > shown.size(); }))
            << "no text bar opened";
        run.display.xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")}
            << KeysOf(QStringLiteral("Rasen"))
            << ClickThenKeys(price.center(), onPrice, KeysOf(QStringLiteral("25")) << QStringLiteral("Tab")));
        Settle(run);
        ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() == shown.size(); }))
            << "the text bar stayed";
    }
    PressKeys(run, {QStringLiteral("F10")});
    const QList<QVariantList> lines = StoredRows(home, QStringLiteral("Rechsatz.db"),
        {"S_Text", "S_EPreis", "S_Kurztext", "S_Menge", "S_MengBez", "S_MwstKz", "S_Netto"});
    ASSERT_EQ(lines.size(), rounds);
    for (int i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const QString text = lines.at(i).at(0).toString();
        EXPECT_EQ(text.count(QStringLiteral("Rasen")), 1) << text.toStdString();
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("Rasen[0-9,]"))))
            << "a key of the price went into the text: " << text.toStdString();
        QStringList line;
        for (const QVariant& value : lines.at(i))
            line << value.toString();
        EXPECT_NEAR(lines.at(i).at(1).toDouble(), 25.0, 0.001)
            << "the price typed after the click was lost; the line: "
            << line.join(QStringLiteral(" | ")).toStdString();
    }
    CloseInvoiceAndEnd(run, windows);
#endif
}
