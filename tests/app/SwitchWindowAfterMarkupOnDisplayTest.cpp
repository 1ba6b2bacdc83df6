// The program under a real window manager: a click on another module window right after the
// article's markup was typed and left brings that window forward and nothing else; no editor pops
// up, and the markup is stored as typed once the article is saved.
#include "ClientRows.h"
#include "LoggedInOnDisplay.h"
#include "X11WindowClose.h"
#include "X11WindowFrame.h"

#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSet>
#include <QStandardPaths>
#include <QVariant>

#include <gtest/gtest.h>

#include <optional>

namespace
{

#ifdef VERIMO_TEST_X11

// A point of the window's inside that the other window's frame does not cover, away from the
// edges; none when it is covered whole.
std::optional<QPoint> VisiblePoint(const QRect& inside, const QRect& cover)
{
    for (int y = inside.top() + 40; y < inside.bottom() - 10; y += 20)
        for (int x = inside.left() + 20; x < inside.right() - 10; x += 20)
            if (!cover.adjusted(-5, -5, 5, 5).contains(x, y))
                return QPoint(x, y);
    return std::nullopt;
}

unsigned long ActiveWindow(const VirtualDisplay& display)
{
    return display.xdotool({QStringLiteral("getactivewindow")}).toULong();
}

struct StoredArticle {
    int count = 0;
    double markup = -1;
    QString description;
};

StoredArticle StoredArticles(const QString& home)
{
    const QList<QVariantList> rows
        = StoredRows(home, QStringLiteral("Artikel.db"), {"A_Aufschlag1", "A_Beschreibung"});
    StoredArticle stored;
    stored.count = int(rows.size());
    if (!rows.isEmpty()) {
        stored.markup = rows.last()[0].toDouble();
        stored.description = rows.last()[1].toString();
    }
    return stored;
}

#endif

} // namespace

TEST(SwitchWindowAfterMarkupOnDisplay, AClickOnAnotherWindowBringsItForwardAndKeepsTheMarkup)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    for (const char* tool : {"Xvfb", "openbox", "xdotool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " fehlt.";
    ProgramOnScreen run;
    StartAndLogIn(run);
    if (run.main == 0)
        return;
    const QByteArray screen = run.display.name();
    const unsigned long customers = OpenFromMenu(run, 9, QStringLiteral("^Kunden$"));
    ASSERT_NE(customers, 0UL) << run.program.readAllStandardError().toStdString();
    const unsigned long articles = OpenFromMenu(run, 3, QStringLiteral("^Warenlager"));
    ASSERT_NE(articles, 0UL) << run.program.readAllStandardError().toStdString();
    // The customers in front of the main window, the articles in front of both.
    for (unsigned long w : {customers, articles})
        run.display.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(w)});
    ASSERT_TRUE(PollFor(run, [&] { return ActiveWindow(run.display) == articles; }));

    // A new article, 20 into "Aufschlag %" (the field after "Einkaufspreis"), and on.
    PressKeys(run, {QStringLiteral("Insert"), QStringLiteral("alt+e"), QStringLiteral("Tab")});
    TypeOnDisplay(run, QStringLiteral("20"));
    PressKeys(run, {QStringLiteral("Tab")});

    // A click on what shows of the customers' window.
    const QList<unsigned long> shown = StackingOrder(screen);
    const QSet<unsigned long> before(shown.cbegin(), shown.cend());
    std::optional<QPoint> spot
        = VisiblePoint(InsideOnScreen(screen, customers), FrameOnScreen(screen, articles));
    if (!spot) {
        // Opened over the customers' window: moved aside as the user drags it.
        const QRect frame = FrameOnScreen(screen, articles);
        run.display.xdotool({QStringLiteral("windowmove"), QString::number(articles),
            QString::number(frame.x() + 300), QString::number(frame.y() + 250)});
        ASSERT_TRUE(PollFor(run, [&] {
            spot = VisiblePoint(InsideOnScreen(screen, customers), FrameOnScreen(screen, articles));
            return spot.has_value();
        })) << "the articles' window covers the customers' window";
    }
    run.display.xdotool({QStringLiteral("mousemove"), QString::number(spot->x()), QString::number(spot->y()),
        QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(PollFor(run, [&] {
        const QList<unsigned long> stack = StackingOrder(screen);
        return ActiveWindow(run.display) == customers && !stack.isEmpty() && stack.last() == customers;
    })) << "the customers' window did not come forward";
    // No editor or box came up meanwhile: the same windows, the customers' on top.
    Settle(run);
    const QList<unsigned long> after = StackingOrder(screen);
    EXPECT_EQ(QSet<unsigned long>(after.cbegin(), after.cend()), before) << "a window came up";
    EXPECT_EQ(ActiveWindow(run.display), customers);

    // Back in the articles, F10 saves the row.
    run.display.xdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(articles)});
    ASSERT_TRUE(PollFor(run, [&] { return ActiveWindow(run.display) == articles; }));
    PressKeys(run, {QStringLiteral("F10")});
    ASSERT_TRUE(SendWindowClose(screen, run.main));
    ASSERT_TRUE(run.program.waitForFinished(kHangMs));

    const StoredArticle stored = StoredArticles(run.folders.home.path());
    ASSERT_EQ(stored.count, 1) << "the new article was not stored";
    EXPECT_NEAR(stored.markup, 20.0, 1e-9);
    EXPECT_NE(stored.description, QStringLiteral("20")) << "the typed markup went into the description";
#endif
}
