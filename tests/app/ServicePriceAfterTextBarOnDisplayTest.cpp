// The program under a real window manager, held to a fifth of a core where the machine lets a test
// do that: in "Tätigkeiten" a click on the box under "Text für Tageslisten" opens the text bar,
// "Fenster" is typed, and at once a click on "Preis/Einheit", a price and Tab. Once the window is
// closed the service holds that price and the text, every round, also where the button is let go
// only after the bar has gone.
#include "ServicesOnDisplay.h"

#include <QProcess>
#include <QVariant>

#include <gtest/gtest.h>

TEST(ServicePriceAfterTextBarOnDisplay, APriceTypedAtOnceAfterTheClickThatEndsTheTextBarIsStored)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    std::optional<SlowCore> slow;
    ServicePlaces places;
    StartWithAService(run, slow, 20, places);
    if (run.main == 0 || HasFatalFailure())
        return;
    const QString home = run.folders.home.path();

    const int rounds = DisplayRounds("VERIMO_DISPLAY_ROUNDS", 3);
    for (int round = 0; round < rounds; ++round) {
        // Every other click is held down until the bar has gone, as a worker's click on a fast PC.
        const bool held = round % 2 == 1;
        SCOPED_TRACE(held ? "the button let go after the bar has gone" : "a click");
        SCOPED_TRACE(round);
        const QString typed = QStringLiteral("%1,75").arg(41 + round * 7 % 19);
        const unsigned long window = OpenServices(run);
        ASSERT_NE(window, 0UL);
        const QStringList shown = ShownWindows(run.display);
        run.display.xdotool({QStringLiteral("mousemove"), QString::number(places.text.x()),
            QString::number(places.text.y()), QStringLiteral("click"), QStringLiteral("1")});
        ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() > shown.size(); }))
            << "no text bar opened";
        QStringList stroke
            = QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")}
            << KeysOf(QStringLiteral("Fenster"));
        stroke << QStringLiteral("mousemove") << QString::number(places.price.center().x())
               << QString::number(places.price.center().y());
        if (held) {
            run.display.xdotool(stroke << QStringLiteral("mousedown") << QStringLiteral("1"));
            ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() == shown.size(); }))
                << "the press did not end the text bar";
            stroke = QStringList{QStringLiteral("mouseup"), QStringLiteral("1")};
        } else {
            stroke << QStringLiteral("click") << QStringLiteral("1");
        }
        stroke << QStringLiteral("key") << QStringLiteral("--delay") << QStringLiteral("0") << KeysOf(typed)
               << QStringLiteral("Tab");
        run.display.xdotool(stroke);
        Settle(run);
        ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() == shown.size(); }))
            << "the text bar stayed";
        ASSERT_TRUE(CloseShownWindow(run, window));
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
