// The program under a real window manager, held to a fifth of a core where the machine lets a test
// do that: in "Tätigkeiten" a click on the box under "Text für Tageslisten" opens the text bar,
// "Fenster" is typed, and at once a click on "Preis/Einheit", a price and Tab. Once the window is
// closed the service holds that price and the text, every round, also where the button is let go
// only after the bar has gone.
#include "ShownSelection.h"
#include "SlowCore.h"
#include "X11WindowClose.h"
#include "X11WindowFrame.h"

#include <QProcess>
#include <QRect>
#include <QVariant>

#include <gtest/gtest.h>

#include <optional>

TEST(ServicePriceAfterTextBarOnDisplay, APriceTypedAtOnceAfterTheClickThatEndsTheTextBarIsStored)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    StartAndLogIn(run);
    if (run.main == 0)
        return;
    const QString home = run.folders.home.path();
    const SlowCore slow(run.program.processId());
    const auto openServices = [&] {
        const unsigned long window = OpenFromMenu(run, 10, QStringLiteral("^Tätigkeiten$"));
        if (window != 0) {
            run.display.xdotool(
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
            Settle(run);
        }
        return window;
    };
    const auto closeWindow = [&](unsigned long window) {
        return SendWindowClose(run.display.name(), window)
            && PollFor(run, [&] { return !ShownWindows(run.display).contains(QString::number(window)); });
    };
    // A new service with its search key and the price 55,75.
    unsigned long window = openServices();
    ASSERT_NE(window, 0UL) << run.program.readAllStandardError().toStdString();
    PressKeys(run, {QStringLiteral("Insert")});
    TypeOnDisplay(run, QStringLiteral("2"));
    PressKeys(run, {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab")});
    TypeOnDisplay(run, QStringLiteral("FENSTER"));
    PressKeys(run, {QStringLiteral("alt+p")});
    TypeOnDisplay(run, QStringLiteral("55,75"));
    PressKeys(run, {QStringLiteral("Tab")});
    // Where the price stands: selected when its letter brings it the keyboard. The text box lies
    // below the label left of it, from the window's left edge on.
    const QRect price = SelectedByKey(run, QStringLiteral("alt+p"));
    ASSERT_GT(price.width(), 3) << "the price field was not found";
    const QRect inside = InsideOnScreen(run.display.name(), window);
    const QPoint text(inside.left() + 100, price.center().y() + 40);
    ASSERT_TRUE(closeWindow(window));

    const int rounds = DisplayRounds("VERIMO_DISPLAY_ROUNDS", 3);
    for (int round = 0; round < rounds; ++round) {
        // Every other click is held down until the bar has gone, as a worker's click on a fast PC.
        const bool held = round % 2 == 1;
        SCOPED_TRACE(held ? "the button let go after the bar has gone" : "a click");
        SCOPED_TRACE(round);
        const QString typed = QStringLiteral("%1,75").arg(41 + round * 7 % 19);
        window = openServices();
        ASSERT_NE(window, 0UL);
        const QStringList shown = ShownWindows(run.display);
        run.display.xdotool({QStringLiteral("mousemove"), QString::number(text.x()),
            QString::number(text.y()), QStringLiteral("click"), QStringLiteral("1")});
        ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() > shown.size(); }))
            << "no text bar opened";
        QStringList stroke{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")};
        for (const QChar c : QStringLiteral("Fenster"))
            stroke << QString(c);
        stroke << QStringLiteral("mousemove") << QString::number(price.center().x())
               << QString::number(price.center().y());
        if (held) {
            run.display.xdotool(stroke << QStringLiteral("mousedown") << QStringLiteral("1"));
            ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() == shown.size(); }))
                << "the press did not end the text bar";
            stroke = QStringList{QStringLiteral("mouseup"), QStringLiteral("1")};
        } else {
            stroke << QStringLiteral("click") << QStringLiteral("1");
        }
        stroke << QStringLiteral("key") << QStringLiteral("--delay") << QStringLiteral("0");
        for (const QChar c : typed)
            stroke << (c == QLatin1Char(',') ? QStringLiteral("comma") : QString(c));
        stroke << QStringLiteral("Tab");
        run.display.xdotool(stroke);
        Settle(run);
        ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() == shown.size(); }))
            << "the text bar stayed";
        ASSERT_TRUE(closeWindow(window));
        const QList<QVariantList> services
            = StoredRows(home, QStringLiteral("Taetig.DB"), {"T_Nr", "T_BasisPreis", "T_TextTour"});
        ASSERT_EQ(services.size(), 1);
        EXPECT_EQ(services.first().at(0).toInt(), 2);
        EXPECT_NEAR(services.first().at(1).toDouble(),
            QString(typed).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), 0.001)
            << "typed " << typed.toStdString();
        EXPECT_EQ(services.first().at(2).toString().count(QStringLiteral("Fenster")), round + 1)
            << services.first().at(2).toString().toStdString();
    }
    ASSERT_TRUE(SendWindowClose(run.display.name(), run.main));
    ASSERT_TRUE(run.program.waitForFinished(kHangMs));
#endif
}
