// The program under a real window manager: the first article of the central stock typed as a
// worker types it, Tab from field to field, the description's editor that leaving the sales price
// opens closed with Esc, Down in the VAT box for the reduced rate, F10. The window keeps its frame
// after every key, and the article is stored with the rate chosen after the price.
#include "ClientRows.h"
#include "LoggedInOnDisplay.h"
#include "X11WindowClose.h"
#include "X11WindowFrame.h"

#include <QRect>
#include <QVariant>

#include <gtest/gtest.h>

#include <string>

namespace
{

#ifdef VERIMO_TEST_X11

unsigned long ActiveOnDisplay(const VirtualDisplay& display)
{
    return display.xdotool({QStringLiteral("getactivewindow")}).toULong();
}

// Where the window's frame stands on the screen, as "x,y wxh".
std::string FramePlace(const QByteArray& screen, unsigned long window)
{
    const QRect r = FrameOnScreen(screen, window);
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

#endif

} // namespace

TEST(ArticleTypedOnDisplay, TheWindowKeepsItsFrameAndTheRateChosenAfterThePriceIsStored)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    StartAndLogIn(run);
    if (run.main == 0)
        return;
    const QByteArray screen = run.display.name();
    const unsigned long articles = OpenFromMenu(run, 3, QStringLiteral("^Warenlager"));
    ASSERT_NE(articles, 0UL) << run.program.readAllStandardError().toStdString();
    run.display.xdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(articles)});
    ASSERT_TRUE(PollFor(run, [&] { return ActiveOnDisplay(run.display) == articles; }));
    const std::string frame = FramePlace(screen, articles);

    // A new article; the proposed number stays. Group, search key, maker, short text, packing
    // unit, outer packing, purchase price, markup, sales price.
    PressKeys(run, {QStringLiteral("Insert"), QStringLiteral("alt+n")});
    const char* const typed[] = {"", "R", "GLASREINIGER KONZENTRAT", "Putzmeister Chemie",
        "Reiniger fuer Glas", "", "12", "3,50", "40"};
    for (const char* text : typed) {
        if (*text)
            TypeOnDisplay(run, QString::fromLatin1(text));
        PressKeys(run, {QStringLiteral("Tab")});
        EXPECT_EQ(FramePlace(screen, articles), frame) << "after " << text;
    }
    // Leaving the sales price opens the description's editor over the window.
    TypeOnDisplay(run, QStringLiteral("4,90"));
    PressKeys(run, {QStringLiteral("Tab")});
    ASSERT_TRUE(PollFor(run, [&] { return ActiveOnDisplay(run.display) != articles; }))
        << "no editor after the sales price";
    EXPECT_EQ(FramePlace(screen, articles), frame) << "with the description's editor open";
    PressKeys(run, {QStringLiteral("Escape")});
    ASSERT_TRUE(PollFor(run, [&] { return ActiveOnDisplay(run.display) == articles; }));
    EXPECT_EQ(FramePlace(screen, articles), frame) << "after the description's editor";
    // The keyboard in the VAT box: the rate after the full one.
    PressKeys(run, {QStringLiteral("Down"), QStringLiteral("F10")});
    EXPECT_EQ(FramePlace(screen, articles), frame) << "after the store";
    ASSERT_TRUE(SendWindowClose(screen, run.main));
    ASSERT_TRUE(run.program.waitForFinished(kHangMs));

    const QList<QVariantList> rows = StoredRows(
        run.folders.home.path(), QStringLiteral("Artikel.db"), {"A_Bezeich1", "A_Preis1", "A_Mwst"});
    ASSERT_EQ(rows.size(), 1) << "the new article was not stored";
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("GLASREINIGER KONZENTRAT"));
    EXPECT_NEAR(rows[0][1].toDouble(), 4.90, 1e-9);
    EXPECT_EQ(rows[0][2].toInt(), 2) << "the reduced rate chosen after the price";
#endif
}
