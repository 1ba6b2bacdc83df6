// The program under a real window manager, held to a fifth of a core where the machine lets a
// test do that: invoice lines written as a worker does, typing with no pause. The short text is
// typed into the text bar, a click on "E-Preis" ends the bar and the price typed at once after the
// click is what the line stores, in every line; F10 typed at once after it stores the line.
#include "NewInvoiceOnDisplay.h"
#include "ShownSelection.h"

#include <QProcess>
#include <QVariant>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <optional>

namespace
{

#ifdef VERIMO_TEST_X11

// The current line: quantity 1; then the short text typed into the text bar, a click on "E-Preis",
// 25, Tab and the keys after them, in one go with no pause.
void LineThroughTheTextBar(const ProgramOnScreen& run, const QStringList& after)
{
    // Where this line's price stands: its value selected once Tab brings it the keyboard.
    TypeOnDisplay(run, QStringLiteral("1"));
    PressKeys(run, {QStringLiteral("Tab")});
    const QRect price = SelectedByKey(run, QStringLiteral("Tab"));
    ASSERT_GT(price.width(), 3) << "the price cell was not found";
    // Back to the short text: the text bar opens over it.
    const QStringList shown = ShownWindows(run.display);
    PressKeys(run, {QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab")});
    ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() > shown.size(); }))
        << "no text bar opened";
    QStringList stroke{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")};
    for (const QChar c : QStringLiteral("Fensterreinigung"))
        stroke << QString(c);
    stroke << QStringLiteral("mousemove") << QString::number(price.center().x())
           << QString::number(price.center().y()) << QStringLiteral("click") << QStringLiteral("1")
           << QStringLiteral("key") << QStringLiteral("--delay") << QStringLiteral("0") << QStringLiteral("2")
           << QStringLiteral("5") << QStringLiteral("Tab") << after;
    run.display.xdotool(stroke);
    Settle(run);
    ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() == shown.size(); }))
        << "the text bar stayed";
}

#endif

} // namespace

TEST(PriceAfterTextBarOnDisplay, APriceTypedAtOnceAfterTheClickThatEndsTheTextBarIsStored)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    std::optional<SlowCore> slow;
    const NewInvoiceWindows windows = StoredInvoiceHeader(run, slow, QStringLiteral("ctrl+Next"));
    if (windows.editor == 0)
        return;
    const QString home = run.folders.home.path();
    const int rounds = DisplayRounds("VERIMO_TEXTBAR_ROUNDS", 6);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        if (round > 0)
            PressKeys(run, {QStringLiteral("Down")});
        LineThroughTheTextBar(run, {});
        if (HasFatalFailure())
            return;
    }
    PressKeys(run, {QStringLiteral("F10")});
    const QList<QVariantList> lines
        = StoredRows(home, QStringLiteral("Rechsatz.db"), {"S_Text", "S_Menge", "S_EPreis"});
    ASSERT_EQ(lines.size(), rounds);
    for (int i = 0; i < lines.size(); ++i) {
        const QVariantList& line = lines.at(i);
        SCOPED_TRACE(i);
        EXPECT_TRUE(line.at(0).toString().contains(QStringLiteral("Fensterreinigung")))
            << line.at(0).toString().toStdString();
        EXPECT_NEAR(line.at(1).toDouble(), 1.0, 0.001);
        EXPECT_NEAR(line.at(2).toDouble(), 25.0, 0.001) << "a price typed after the click was lost";
    }
    CloseInvoiceAndEnd(run, windows);
#endif
}

// F10 right after the Tab that leaves the price stores the line with the price typed, at once: the
// line is in the table before anything else is pressed.
TEST(PriceAfterTextBarOnDisplay, F10RightAfterTabStoresTheLineTheKeysBeforeItFilled)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    std::optional<SlowCore> slow;
    const NewInvoiceWindows windows = StoredInvoiceHeader(run, slow, QStringLiteral("ctrl+Next"));
    if (windows.editor == 0)
        return;
    const QString home = run.folders.home.path();
    const int rounds = DisplayRounds("VERIMO_TEXTBAR_ROUNDS", 6);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        if (round > 0)
            PressKeys(run, {QStringLiteral("Down")});
        LineThroughTheTextBar(run, {QStringLiteral("F10")});
        if (HasFatalFailure())
            return;
        const QList<QVariantList> lines
            = StoredRows(home, QStringLiteral("Rechsatz.db"), {"S_EPreis", "S_Text", "S_Menge"});
        ASSERT_EQ(lines.size(), round + 1) << "the line was not stored";
        const QString text = lines.last().at(1).toString();
        EXPECT_NEAR(lines.last().at(0).toDouble(), 25.0, 0.001)
            << "F10 stored the line without its price; its text: " << text.toStdString();
        EXPECT_NEAR(lines.last().at(2).toDouble(), 1.0, 0.001);
        EXPECT_TRUE(text.contains(QStringLiteral("Fensterreinigung"))) << text.toStdString();
    }
    CloseInvoiceAndEnd(run, windows);
#endif
}
