// The program on a virtual X display of 1024 x 768 pixels under a real window manager: the main
// window's frame starts at the screen's top left, and a module window opened and closed again and
// again keeps its frame where it was, inside the screen, below the main window's frame; the
// backdrop covers the screen below every window, and a box opens over the window that raised it.
#include "LoggedInOnDisplay.h"
#include "X11WindowClose.h"
#include "X11WindowFrame.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace
{

#ifdef VERIMO_TEST_X11

// The frame once it has stood still for a few looks in a row; empty when the window was not
// framed in time.
QRect SettledFrame(const VirtualDisplay& display, unsigned long window)
{
    QRect last;
    int still = 0;
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        const QRect frame = FrameOnScreen(display.name(), window);
        still = !frame.isEmpty() && frame == last ? still + 1 : 0;
        if (still == 3)
            return frame;
        last = frame;
        QThread::msleep(30);
    }
    return {};
}

QStringList ShownWindows(const VirtualDisplay& display)
{
    return display
        .xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
            QStringLiteral("verimo")})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// "Datenbanken" > "Angebote" from the main menu; the list window, 0 when it did not open.
unsigned long OpenQuotations(const VirtualDisplay& display, unsigned long main, const QProcess& program)
{
    const qsizetype before = ShownWindows(display).size();
    display.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(main),
        QStringLiteral("30"), QStringLiteral("8"), QStringLiteral("click"), QStringLiteral("1")});
    if (!PollFor([&] { return ShownWindows(display).size() > before; }))
        return 0;
    display.xdotool(
        {QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
    return display.waitForWindow(QStringLiteral("^Angebote$"), program);
}

void Click(const VirtualDisplay& display, QPoint at)
{
    display.xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
        QStringLiteral("click"), QStringLiteral("1")});
}

// True when the window stands above the other in the window manager's stacking.
bool Above(const VirtualDisplay& display, unsigned long upper, unsigned long lower)
{
    const QList<unsigned long> order = StackingOrder(display.name());
    return order.contains(upper) && order.contains(lower) && order.indexOf(upper) > order.indexOf(lower);
}

#endif

} // namespace

TEST(WindowFramesOnDisplay, FramesStayWhereTheyWereInsideTheScreen)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    const QRect screen(0, 0, 1024, 768);
    ProgramOnScreen run(QStringLiteral("1024x768x24"));
    StartAndLogIn(run);
    if (run.main == 0)
        return;
    const VirtualDisplay& display = run.display;
    QProcess& program = run.program;
    const unsigned long main = run.main;
    const QRect mainFrame = SettledFrame(display, main);
    EXPECT_EQ(mainFrame.topLeft(), QPoint(0, 0)) << "the title bar with its close box is on the screen";
    EXPECT_TRUE(screen.contains(mainFrame)) << mainFrame.width() << "x" << mainFrame.height();

    QRect first;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const unsigned long list = OpenQuotations(display, main, program);
        ASSERT_NE(list, 0UL) << program.readAllStandardError().toStdString();
        const QRect frame = SettledFrame(display, list);
        ASSERT_FALSE(frame.isEmpty());
        EXPECT_TRUE(screen.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        if (round == 0)
            first = frame;
        EXPECT_EQ(frame, first) << frame.x() << "," << frame.y() << " after " << first.x() << ","
                                << first.y();
        ASSERT_TRUE(SendWindowClose(display.name(), list));
        ASSERT_TRUE(PollFor([&] { return !ShownWindows(display).contains(QString::number(list)); }));
    }
    ASSERT_TRUE(SendWindowClose(display.name(), main));
    EXPECT_TRUE(program.waitForFinished(10000));
#endif
}

TEST(WindowFramesOnDisplay, WindowsStayInSightAboveTheBackdrop)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    const QRect screen(0, 0, 1024, 768);
    ProgramOnScreen run(QStringLiteral("1024x768x24"));
    StartAndLogIn(run);
    if (run.main == 0)
        return;
    const VirtualDisplay& display = run.display;
    QProcess& program = run.program;
    const unsigned long main = run.main;
    const QRect mainFrame = SettledFrame(display, main);
    ASSERT_FALSE(mainFrame.isEmpty());
    QList<unsigned long> backdrops;
    ASSERT_TRUE(PollFor([&] { return !(backdrops = DesktopWindows(display.name())).isEmpty(); }));
    const unsigned long backdrop = backdrops.first();
    EXPECT_EQ(InsideOnScreen(display.name(), backdrop), screen);

    const unsigned long list = OpenQuotations(display, main, program);
    ASSERT_NE(list, 0UL) << program.readAllStandardError().toStdString();
    const QRect listFrame = SettledFrame(display, list);
    ASSERT_FALSE(listFrame.isEmpty());
    EXPECT_GT(listFrame.top(), mainFrame.bottom()) << listFrame.top() << " below " << mainFrame.bottom();

    // A click on the backdrop beside both windows, then one on the main window's title bar.
    const QRect both = mainFrame.united(listFrame);
    const QPoint beside = both.right() < screen.right() - 10
        ? QPoint(screen.right() - 5, screen.center().y())
        : QPoint(screen.center().x(), screen.bottom() - 5);
    ASSERT_FALSE(both.contains(beside)) << "no room beside the windows";
    Click(display, beside);
    EXPECT_TRUE(PollFor([&] { return Above(display, main, backdrop) && Above(display, list, backdrop); }))
        << "the backdrop came over the program's windows";
    Click(display, QPoint(mainFrame.center().x(), mainFrame.top() + 5));
    EXPECT_TRUE(PollFor([&] { return Above(display, main, backdrop) && Above(display, list, main); }))
        << "the module window went behind the main window";

    // A box raised in the list window opens over it.
    display.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(list)});
    // "&Löschen" with nothing marked; the accelerator may only give the button the focus.
    const auto information = [&] {
        return display.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
            QStringLiteral("--name"), QStringLiteral("^Information$")});
    };
    display.xdotool({QStringLiteral("key"), QStringLiteral("alt+l")});
    if (!PollFor([&] { return !information().isEmpty(); }))
        display.xdotool({QStringLiteral("key"), QStringLiteral("space")});
    const unsigned long box = display.waitForWindow(QStringLiteral("^Information$"), program);
    ASSERT_NE(box, 0UL);
    const QRect boxFrame = SettledFrame(display, box);
    EXPECT_TRUE(listFrame.contains(boxFrame.center()))
        << boxFrame.x() << "," << boxFrame.y() << " " << boxFrame.width() << "x" << boxFrame.height();
    EXPECT_TRUE(screen.contains(boxFrame));
    display.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(PollFor([&] { return !ShownWindows(display).contains(QString::number(box)); }));

    ASSERT_TRUE(SendWindowClose(display.name(), list));
    ASSERT_TRUE(PollFor([&] { return !ShownWindows(display).contains(QString::number(list)); }));
    ASSERT_TRUE(SendWindowClose(display.name(), main));
    EXPECT_TRUE(program.waitForFinished(10000));
#endif
}
