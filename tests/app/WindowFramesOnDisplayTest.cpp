// The program on a virtual X display under a real window manager: the main window's frame starts
// at the screen's top left, and a module window opened and closed again and again keeps its frame
// where it was, inside the screen, below the main window's frame; the backdrop covers the screen
// below every window; every window of the main menu stays clear of the main window's menu and
// buttons, also with the main window maximised; a box opens over the window that raised it; a
// window gone reads as not shown.
#include "LoggedInOnDisplay.h"
#include "QuietProcesses.h"
#include "X11WindowClose.h"
#include "X11WindowFrame.h"
#include "platform/ui/keys/BoxReading.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace
{

#ifdef VERIMO_TEST_X11

// Waits until the condition holds while the program, the window manager or the X server work;
// false once all have gone back to waiting for input without it.
template <class Condition>
bool PollFor(const VirtualDisplay& display, const QProcess& program, Condition condition)
{
    return PollWhileBusy(display.processes() << program.processId(), condition);
}

// The frame once it has stood still for a few looks in a row; empty when the window was not
// framed.
QRect SettledFrame(const VirtualDisplay& display, const QProcess& program, unsigned long window)
{
    QRect last;
    int still = 0;
    const bool settled = PollFor(display, program, [&] {
        const QRect frame = FrameOnScreen(display.name(), window);
        still = !frame.isEmpty() && frame == last ? still + 1 : 0;
        last = frame;
        return still >= 3;
    });
    return settled ? last : QRect();
}

// "Datenbanken" > "Angebote" from the main menu; the list window, 0 when it did not open.
unsigned long OpenQuotations(const VirtualDisplay& display, unsigned long main, const QProcess& program)
{
    const qsizetype before = ShownWindows(display).size();
    display.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(main),
        QStringLiteral("30"), QStringLiteral("8"), QStringLiteral("click"), QStringLiteral("1")});
    if (!PollFor(display, program, [&] { return ShownWindows(display).size() > before; }))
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

// Closes the window by its close box; true once it is gone.
bool CloseWindow(const VirtualDisplay& display, const QProcess& program, unsigned long window)
{
    return SendWindowClose(display.name(), window) && PollFor(display, program, [&] {
        return !ShownWindows(display).contains(QString::number(window));
    });
}

// The title the window shows.
QString TitleOf(const VirtualDisplay& display, unsigned long window)
{
    return display.xdotool({QStringLiteral("getwindowname"), QString::number(window)});
}

// Message boxes open over the window that raised them, the main window too.
bool IsBox(const QString& title)
{
    static const QStringList boxes{QStringLiteral("Bestätigung"), QStringLiteral("Information"),
        QStringLiteral("Fehler"), QStringLiteral("Warnung")};
    return boxes.contains(title);
}

// An item of the main menu as the keyboard reaches it: its menu from the left, its row (separators
// and hidden items left out) and the row in its submenu.
struct MenuItem {
    const char* name;
    int menu;
    int row;
};

// The menus right of "Import/Export", whose first item opens a submenu, are reached leftwards.
constexpr int kMenus = 9;
constexpr int kFirstReachedLeft = 5;

const MenuItem kMenuItems[] = {
    {"Adressen", 0, 0},
    {"Angebote", 0, 1},
    {"Artikel", 0, 2},
    {"Aufträge", 0, 3},
    {"Fremdleistungen", 0, 5},
    {"Gutschriften", 0, 6},
    {"Kontrollberichte", 0, 7},
    {"Kunden", 0, 8},
    {"Leistungen", 0, 9},
    {"Lieferanten", 0, 10},
    {"Lieferscheine", 0, 11},
    {"Mitarbeiter", 0, 12},
    {"Notdienste", 0, 13},
    {"Objekte", 0, 14},
    {"Offene Ausgangsrechnungen", 0, 15},
    {"Offene Eingangsrechnungen", 0, 16},
    {"Rechnungen", 0, 17},
    {"Rechnungsvorlagen", 0, 18},
    {"Schlüsselverwaltung", 0, 19},
    {"Tageslisten", 0, 20},
    {"Termine", 0, 21},
    {"Touren", 0, 22},
    {"Wareneingang", 0, 23},
    {"Zeiterfassung", 0, 24},
    {"Druckformulare verwalten", 1, 0},
    {"Banken", 1, 1},
    {"Berichtsintervalle", 1, 2},
    {"Gruppenrechte bearbeiten", 1, 3},
    {"Benutzerrechte bearbeiten", 1, 4},
    {"Dokument-Gruppen", 1, 5},
    {"Firmendaten", 1, 6},
    {"Kopf-/Fusstexte", 1, 7},
    {"Kostenarten", 1, 8},
    {"Krankenkassen", 1, 9},
    {"Mengeneinheiten", 1, 10},
    {"Mehrwertsteuer-Sätze", 1, 11},
    {"Rechnungstermine", 1, 12},
    {"Zahlungsarten", 1, 13},
    {"Zahlungsbedingungen", 1, 14},
    {"Zeitarten", 1, 15},
    {"Kostensumme Objekt", 2, 0},
    {"Kostenarten-Übersicht", 2, 1},
    {"Kundenumsatz", 2, 2},
    {"Objekt-Umsatz", 2, 3},
    {"Lieferanten-Umsatz", 2, 4},
    {"Rechnungsliste", 2, 5},
    {"Ablage Rechnungen", 3, 0},
    {"Ablage Gutschriften", 3, 1},
    {"Ablage Angebote", 3, 2},
    {"Ablage Aufträge", 3, 3},
    {"Ablage Lieferscheine", 3, 4},
    {"Ablage Kontrollberichte", 3, 5},
    {"Ablage Eingangsrechnungen", 3, 6},
    {"Ablage Zeiterfassung", 3, 8},
    {"Datenbanken sichern", 4, 0},
    {"Datenbanken wiederherstellen", 4, 1},
    {"Pfade einstellen", 4, 15},
    {"Ftp-Zugang einrichten", 4, 16},
    {"Datenreorganisation", 4, 17},
    {"Über Verimo", 7, 0},
    {"Passwort ändern", 7, 4},
    {"Verimo Hilfesystem", 8, 4},
};

void Keys(const VirtualDisplay& display, const char* key, int times)
{
    QStringList arguments{QStringLiteral("key")};
    for (int i = 0; i < times; ++i)
        arguments << QString::fromLatin1(key);
    if (times > 0)
        display.xdotool(arguments);
}

// The worker reads the box the keys before brought up, then answers it: a pause longer than a
// typist's step, so that the answer is not taken as typed on ahead of the box.
void AnswerBox(const VirtualDisplay& display, const char* key)
{
    QThread::msleep(BoxReading::kReadingMs + 300);
    Keys(display, key, 1);
}

// Opens the first menu with a click on its title, then takes the item with the keyboard once the
// menu is shown.
void TakeMenuItem(
    const VirtualDisplay& display, unsigned long main, const QProcess& program, const MenuItem& item)
{
    const qsizetype before = ShownWindows(display).size();
    display.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(main),
        QStringLiteral("30"), QStringLiteral("8"), QStringLiteral("click"), QStringLiteral("1")});
    PollFor(display, program, [&] { return ShownWindows(display).size() > before; });
    // The clicked menu opens with no row marked, a menu reached by the keyboard on its first row.
    if (item.menu < kFirstReachedLeft)
        Keys(display, "Right", item.menu);
    else
        Keys(display, "Left", kMenus - item.menu);
    Keys(display, "Down", item.menu == 0 ? item.row + 1 : item.row);
    Keys(display, "Return", 1);
}

// The top one of the windows, as the window manager stacks them.
unsigned long TopOf(const VirtualDisplay& display, const QStringList& windows)
{
    const QList<unsigned long> order = StackingOrder(display.name());
    for (qsizetype i = order.size() - 1; i >= 0; --i)
        if (windows.contains(QString::number(order[i])))
            return order[i];
    return windows.isEmpty() ? 0 : windows.last().toULong();
}

QString Place(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The program's windows the window manager has taken, which it frames; a menu still closing after
// its item was taken is shown but never framed.
QStringList FramedWindows(const VirtualDisplay& display)
{
    const QList<unsigned long> managed = StackingOrder(display.name());
    QStringList shown = ShownWindows(display);
    shown.removeIf([&](const QString& id) { return !managed.contains(id.toULong()); });
    return shown;
}

// Takes every item of the table and checks the frame of each window it opens (boxes aside): inside
// the screen and clear of the main window's menu and buttons; every window is closed again with
// Esc (or its close box). The faults found.
QStringList WalkTheMainMenu(
    const VirtualDisplay& display, unsigned long main, const QProcess& program, const QRect& screen)
{
    QStringList faults;
    const QRect bar = SettledFrame(display, program, main);
    const QStringList before = FramedWindows(display);
    const auto opened = [&] {
        QStringList fresh = FramedWindows(display);
        fresh.removeIf([&](const QString& id) { return before.contains(id); });
        return fresh;
    };
    for (const MenuItem& item : kMenuItems) {
        const QString name = QString::fromUtf8(item.name);
        TakeMenuItem(display, main, program, item);
        if (!PollFor(display, program, [&] { return !opened().isEmpty(); })) {
            faults << name + QStringLiteral(": no window opened");
            Keys(display, "Escape", 3);
            continue;
        }
        QStringList checked;
        for (int round = 0; round < 12 && program.state() == QProcess::Running; ++round) {
            const QStringList fresh = opened();
            if (fresh.isEmpty())
                break;
            for (const QString& id : fresh) {
                if (checked.contains(id))
                    continue;
                checked << id;
                const QRect frame = SettledFrame(display, program, id.toULong());
                const QString title = TitleOf(display, id.toULong());
                if (!screen.contains(frame))
                    faults << name
                            + QStringLiteral(": \"%1\" at %2 outside the screen").arg(title, Place(frame));
                if (!IsBox(title) && frame.intersects(bar))
                    faults << name
                            + QStringLiteral(": \"%1\" at %2 over the main window's menu and buttons (%3)")
                                  .arg(title, Place(frame), Place(bar));
            }
            const unsigned long top = TopOf(display, fresh);
            display.xdotool(
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(top)});
            Keys(display, "Escape", 1);
            const auto gone = [&] { return !ShownWindows(display).contains(QString::number(top)); };
            if (!PollFor(display, program, gone)) {
                SendWindowClose(display.name(), top);
                PollFor(display, program, gone);
            }
        }
        if (const QStringList left = opened(); !left.isEmpty()) {
            QStringList titles;
            for (const QString& id : left)
                titles << QLatin1Char('"') + TitleOf(display, id.toULong()) + QLatin1Char('"');
            faults << name + QStringLiteral(": windows left open: ") + titles.join(QStringLiteral(", "));
        }
    }
    return faults;
}

// A double click on the title bar maximises the main window and restores it again; its frame once
// settled.
QRect ToggleMaximised(const VirtualDisplay& display, const QProcess& program, unsigned long main)
{
    const QRect before = SettledFrame(display, program, main);
    display.xdotool({QStringLiteral("mousemove"), QString::number(before.left() + 300),
        QString::number(before.top() + 8), QStringLiteral("click"), QStringLiteral("--repeat"),
        QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    QRect after;
    PollFor(display, program,
        [&] { return (after = FrameOnScreen(display.name(), main)) != before && !after.isEmpty(); });
    return SettledFrame(display, program, main);
}

// Opens "Kunden" and gives its frame, then closes it again.
QRect CustomersFrame(const VirtualDisplay& display, unsigned long main, const QProcess& program)
{
    TakeMenuItem(display, main, program, {"Kunden", 0, 8});
    const unsigned long customers = display.waitForWindow(QStringLiteral("^Kunden$"), program);
    if (customers == 0)
        return {};
    const QRect frame = SettledFrame(display, program, customers);
    SendWindowClose(display.name(), customers);
    PollFor(display, program, [&] { return !ShownWindows(display).contains(QString::number(customers)); });
    return frame;
}

// Every window of the main menu on a screen of the size, with a fresh settings folder and the main
// window normal or maximised: its frame stays inside the screen and clear of the main window's menu
// and buttons; "Kunden" opens below the main window, after the main window was maximised and
// restored as well.
void MenuWindowsOnScreen(const QString& size, bool mainMaximised)
{
    const QStringList wh = size.split(QLatin1Char('x'));
    const QRect screen(0, 0, wh[0].toInt(), wh[1].toInt());
    ProgramOnScreen on(size + QStringLiteral("x24"));
    StartAndLogIn(on);
    if (on.main == 0)
        return;
    VirtualDisplay& display = on.display;
    QProcess& program = on.program;
    const unsigned long main = on.main;
    const QRect normal = SettledFrame(display, program, main);
    ASSERT_FALSE(normal.isEmpty());
    if (!mainMaximised) {
        SCOPED_TRACE("main window normal");
        const QStringList faults = WalkTheMainMenu(display, main, program, screen);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
    const QRect maximised = ToggleMaximised(display, program, main);
    ASSERT_EQ(maximised.width(), screen.width()) << Place(maximised).toStdString();
    {
        SCOPED_TRACE("main window maximised");
        if (mainMaximised) {
            const QStringList faults = WalkTheMainMenu(display, main, program, screen);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
        const QRect customers = CustomersFrame(display, main, program);
        EXPECT_EQ(customers.topLeft(), QPoint(normal.left(), maximised.bottom() + 1))
            << Place(customers).toStdString();
        EXPECT_EQ(customers.width(), normal.width());
    }
    EXPECT_EQ(ToggleMaximised(display, program, main), normal);
    const QRect customers = CustomersFrame(display, main, program);
    EXPECT_EQ(customers.topLeft(), QPoint(normal.left(), normal.bottom() + 1))
        << Place(customers).toStdString();
    ASSERT_TRUE(SendWindowClose(display.name(), main));
    EXPECT_TRUE(program.waitForFinished(kHangMs));
}

// The centre of the box the window raises, with the title given, lies inside the window; the box
// is answered with the key.
void ExpectBoxOver(const VirtualDisplay& display, const QProcess& program, unsigned long window,
    const QString& title, const char* answer)
{
    SCOPED_TRACE(title.toStdString());
    const unsigned long box = display.waitForWindow(QLatin1Char('^') + title + QLatin1Char('$'), program);
    ASSERT_NE(box, 0UL);
    const QRect boxFrame = SettledFrame(display, program, box);
    const QRect frame = SettledFrame(display, program, window);
    EXPECT_TRUE(frame.contains(boxFrame.center()))
        << Place(boxFrame).toStdString() << " over " << Place(frame).toStdString();
    display.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(box)});
    AnswerBox(display, answer);
    ASSERT_TRUE(
        PollFor(display, program, [&] { return !ShownWindows(display).contains(QString::number(box)); }));
}

#endif

} // namespace

TEST(WindowFramesOnDisplay, FramesStayWhereTheyWereInsideTheScreen)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    const QRect screen(0, 0, 1024, 768);
    ProgramOnScreen on(QStringLiteral("1024x768x24"));
    StartAndLogIn(on);
    if (on.main == 0)
        return;
    VirtualDisplay& display = on.display;
    QProcess& program = on.program;
    const unsigned long main = on.main;
    const QRect mainFrame = SettledFrame(display, program, main);
    EXPECT_EQ(mainFrame.topLeft(), QPoint(0, 0)) << "the title bar with its close box is on the screen";
    EXPECT_TRUE(screen.contains(mainFrame)) << mainFrame.width() << "x" << mainFrame.height();

    QRect first;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const unsigned long list = OpenQuotations(display, main, program);
        ASSERT_NE(list, 0UL) << program.readAllStandardError().toStdString();
        const QRect frame = SettledFrame(display, program, list);
        ASSERT_FALSE(frame.isEmpty());
        EXPECT_TRUE(screen.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        if (round == 0)
            first = frame;
        EXPECT_EQ(frame, first) << frame.x() << "," << frame.y() << " after " << first.x() << ","
                                << first.y();
        ASSERT_TRUE(SendWindowClose(display.name(), list));
        ASSERT_TRUE(PollFor(
            display, program, [&] { return !ShownWindows(display).contains(QString::number(list)); }));
    }
    ASSERT_TRUE(SendWindowClose(display.name(), main));
    EXPECT_TRUE(program.waitForFinished(kHangMs));
#endif
}

TEST(WindowFramesOnDisplay, WindowsStayInSightAboveTheBackdrop)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    const QRect screen(0, 0, 1024, 768);
    ProgramOnScreen on(QStringLiteral("1024x768x24"));
    StartAndLogIn(on);
    if (on.main == 0)
        return;
    VirtualDisplay& display = on.display;
    QProcess& program = on.program;
    const unsigned long main = on.main;
    const QRect mainFrame = SettledFrame(display, program, main);
    ASSERT_FALSE(mainFrame.isEmpty());
    QList<unsigned long> backdrops;
    ASSERT_TRUE(
        PollFor(display, program, [&] { return !(backdrops = DesktopWindows(display.name())).isEmpty(); }));
    const unsigned long backdrop = backdrops.first();
    EXPECT_EQ(InsideOnScreen(display.name(), backdrop), screen);

    const unsigned long list = OpenQuotations(display, main, program);
    ASSERT_NE(list, 0UL) << program.readAllStandardError().toStdString();
    const QRect listFrame = SettledFrame(display, program, list);
    ASSERT_FALSE(listFrame.isEmpty());
    EXPECT_GT(listFrame.top(), mainFrame.bottom()) << listFrame.top() << " below " << mainFrame.bottom();

    // A click on the backdrop beside both windows, then one on the main window's title bar.
    const QRect both = mainFrame.united(listFrame);
    const QPoint beside = both.right() < screen.right() - 10
        ? QPoint(screen.right() - 5, screen.center().y())
        : QPoint(screen.center().x(), screen.bottom() - 5);
    ASSERT_FALSE(both.contains(beside)) << "no room beside the windows";
    Click(display, beside);
    EXPECT_TRUE(PollFor(display, program, [&] {
        return Above(display, main, backdrop) && Above(display, list, backdrop);
    })) << "the backdrop came over the program's windows";
    Click(display, QPoint(mainFrame.center().x(), mainFrame.top() + 5));
    EXPECT_TRUE(PollFor(display, program, [&] {
        return Above(display, main, backdrop) && Above(display, list, main);
    })) << "the module window went behind the main window";

    // A box raised in the list window opens over it.
    display.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(list)});
    // "&Löschen" with nothing marked; the accelerator may only give the button the focus.
    const auto information = [&] {
        return display.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
            QStringLiteral("--name"), QStringLiteral("^Information$")});
    };
    display.xdotool({QStringLiteral("key"), QStringLiteral("alt+l")});
    // A short look: the accelerator may only have given the button the focus.
    if (!PollFor(display, program, [&] { return !information().isEmpty(); }))
        display.xdotool({QStringLiteral("key"), QStringLiteral("space")});
    const unsigned long box = display.waitForWindow(QStringLiteral("^Information$"), program);
    ASSERT_NE(box, 0UL);
    const QRect boxFrame = SettledFrame(display, program, box);
    EXPECT_TRUE(listFrame.contains(boxFrame.center()))
        << boxFrame.x() << "," << boxFrame.y() << " " << boxFrame.width() << "x" << boxFrame.height();
    EXPECT_TRUE(screen.contains(boxFrame));
    // The worker answers once the box is active, after reading it: a Return within a typist's
    // step of the keys before is typed on for the list, not an answer.
    EXPECT_TRUE(PollFor(display, program, [&] {
        return display.xdotool({QStringLiteral("getactivewindow")}).toULong() == box;
    })) << "the box did not become active";
    AnswerBox(display, "Return");
    ASSERT_TRUE(
        PollFor(display, program, [&] { return !ShownWindows(display).contains(QString::number(box)); }));

    ASSERT_TRUE(SendWindowClose(display.name(), list));
    ASSERT_TRUE(
        PollFor(display, program, [&] { return !ShownWindows(display).contains(QString::number(list)); }));
    ASSERT_TRUE(SendWindowClose(display.name(), main));
    EXPECT_TRUE(program.waitForFinished(kHangMs));
#endif
}

TEST(WindowFramesOnDisplay, MenuWindowsStayClearOfTheMainWindowAt1280x1024)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    MenuWindowsOnScreen(QStringLiteral("1280x1024"), false);
#endif
}

TEST(WindowFramesOnDisplay, MenuWindowsStayClearOfTheMainWindowMaximisedAt1280x1024)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    MenuWindowsOnScreen(QStringLiteral("1280x1024"), true);
#endif
}

TEST(WindowFramesOnDisplay, MenuWindowsStayClearOfTheMainWindowAt1024x768)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    MenuWindowsOnScreen(QStringLiteral("1024x768"), false);
#endif
}

TEST(WindowFramesOnDisplay, MenuWindowsStayClearOfTheMainWindowMaximisedAt1024x768)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    MenuWindowsOnScreen(QStringLiteral("1024x768"), true);
#endif
}

// The main window maximised with a double click on its title bar, the program ended by its close
// box and started again on the same folders: the window manager shows it maximised, and a double
// click on its title bar gives back the frame it had before it was maximised.
TEST(WindowFramesOnDisplay, MainWindowComesBackMaximisedAfterARestart)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    const QRect screen(0, 0, 1024, 768);
    ProgramOnScreen on(QStringLiteral("1024x768x24"));
    StartAndLogIn(on);
    if (on.main == 0)
        return;
    VirtualDisplay& display = on.display;
    const QRect normal = SettledFrame(display, on.program, on.main);
    ASSERT_FALSE(normal.isEmpty());
    const QRect maximised = ToggleMaximised(display, on.program, on.main);
    ASSERT_EQ(maximised.width(), screen.width()) << Place(maximised).toStdString();
    ASSERT_TRUE(MaximisedOnScreen(display.name(), on.main));
    ASSERT_TRUE(SendWindowClose(display.name(), on.main));
    ASSERT_TRUE(on.program.waitForFinished(kHangMs));
    ASSERT_EQ(on.program.exitCode(), 0);

    const TempDir runtime;
    QProcess again;
    const KillAtEnd stop{again};
    ASSERT_TRUE(
        StartOnDisplay(again, display, on.folders.home.path(), on.folders.windir.path(), runtime.path()));
    const unsigned long main = LogIn(display, again, Start::Later);
    ASSERT_NE(main, 0UL) << again.readAllStandardError().toStdString();
    EXPECT_TRUE(PollFor(display, again, [&] { return MaximisedOnScreen(display.name(), main); }))
        << "the window manager does not keep the main window maximised";
    EXPECT_EQ(SettledFrame(display, again, main), maximised);
    const QRect restored = ToggleMaximised(display, again, main);
    EXPECT_FALSE(MaximisedOnScreen(display.name(), main));
    EXPECT_EQ(restored, normal) << Place(restored).toStdString() << " after " << Place(normal).toStdString();
    ASSERT_TRUE(SendWindowClose(display.name(), main));
    EXPECT_TRUE(again.waitForFinished(kHangMs));
#endif
}

// Boxes raised after a run open over the window that raised it: the restore question and the next
// box over "Datensicherung", the day-list generation's backup question and its count after the
// date choice and the run, and the print command's box over "Tageslisten".
TEST(WindowFramesOnDisplay, BoxesOpenOverTheWindowThatRaisedThem)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen on(QStringLiteral("1280x1024x24"));
    StartAndLogIn(on);
    if (on.main == 0)
        return;
    VirtualDisplay& display = on.display;
    QProcess& program = on.program;
    const unsigned long main = on.main;
    ASSERT_FALSE(SettledFrame(display, program, main).isEmpty());

    TakeMenuItem(display, main, program, {"Datenbanken wiederherstellen", 4, 1});
    const unsigned long backup = display.waitForWindow(QStringLiteral("^Datensicherung"), program);
    ASSERT_NE(backup, 0UL);
    ExpectBoxOver(display, program, backup, QStringLiteral("Bestätigung"), "n");
    ExpectBoxOver(display, program, backup, QStringLiteral("Information"), "Return");
    ASSERT_TRUE(SendWindowClose(display.name(), backup));
    ASSERT_TRUE(
        PollFor(display, program, [&] { return !ShownWindows(display).contains(QString::number(backup)); }));

    TakeMenuItem(display, main, program, {"Tageslisten", 0, 20});
    const unsigned long daylists = display.waitForWindow(QStringLiteral("^Tageslisten$"), program);
    ASSERT_NE(daylists, 0UL);
    display.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(daylists)});
    Keys(display, "alt+z", 1);
    const unsigned long range = display.waitForWindow(QStringLiteral("^Datumsbereich wählen$"), program);
    ASSERT_NE(range, 0UL);
    display.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(range)});
    Keys(display, "Return", 1);
    ExpectBoxOver(display, program, daylists, QStringLiteral("Bestätigung"), "n");
    ExpectBoxOver(display, program, daylists, QStringLiteral("Information"), "Return");
    display.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(daylists)});
    Keys(display, "alt+u", 1);
    ExpectBoxOver(display, program, daylists, QStringLiteral("Fehler"), "Return");
    ASSERT_TRUE(SendWindowClose(display.name(), daylists));
    ASSERT_TRUE(PollFor(
        display, program, [&] { return !ShownWindows(display).contains(QString::number(daylists)); }));
    ASSERT_TRUE(SendWindowClose(display.name(), main));
    EXPECT_TRUE(program.waitForFinished(kHangMs));
#endif
}

// A day-list run at 1024 x 768: the box with its result leaves the progress panel's counts in
// sight and stands over the panel, the panel over its window; the panel stays above "Tageslisten"
// after a click into that window and after one on the main window's title bar.
TEST(WindowFramesOnDisplay, ProgressPanelStaysAboveItsWindow)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen on(QStringLiteral("1024x768x24"));
    StartAndLogIn(on);
    if (on.main == 0)
        return;
    VirtualDisplay& display = on.display;
    QProcess& program = on.program;
    const unsigned long main = on.main;
    const QRect mainFrame = SettledFrame(display, program, main);
    ASSERT_FALSE(mainFrame.isEmpty());

    TakeMenuItem(display, main, program, {"Tageslisten", 0, 20});
    const unsigned long daylists = display.waitForWindow(QStringLiteral("^Tageslisten$"), program);
    ASSERT_NE(daylists, 0UL);
    display.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(daylists)});
    Keys(display, "alt+z", 1);
    const unsigned long range = display.waitForWindow(QStringLiteral("^Datumsbereich wählen$"), program);
    ASSERT_NE(range, 0UL);
    display.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(range)});
    Keys(display, "Return", 1);
    const unsigned long backup = display.waitForWindow(QStringLiteral("^Bestätigung$"), program);
    ASSERT_NE(backup, 0UL);
    display.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(backup)});
    AnswerBox(display, "n");

    const unsigned long result = display.waitForWindow(QStringLiteral("^Information$"), program);
    ASSERT_NE(result, 0UL);
    const unsigned long panel = display.waitForWindow(QStringLiteral("^Tageslisten-Erstellung:$"), program);
    ASSERT_NE(panel, 0UL);
    const QRect panelFrame = SettledFrame(display, program, panel);
    const QRect resultFrame = SettledFrame(display, program, result);
    EXPECT_FALSE(resultFrame.intersects(panelFrame))
        << Place(resultFrame).toStdString() << " over the counts at " << Place(panelFrame).toStdString();
    EXPECT_TRUE(PollFor(display, program, [&] {
        return Above(display, result, panel) && Above(display, panel, daylists);
    })) << "while the result box is shown, the panel is not between its window and the box";
    display.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(result)});
    AnswerBox(display, "Return");
    ASSERT_TRUE(
        PollFor(display, program, [&] { return !ShownWindows(display).contains(QString::number(result)); }));

    // A click into the window's lowest grid, away from the panel, then one on the main window.
    const QRect daylistFrame = SettledFrame(display, program, daylists);
    const QPoint inside(daylistFrame.left() + 60, daylistFrame.bottom() - 60);
    ASSERT_FALSE(panelFrame.contains(inside));
    Click(display, inside);
    EXPECT_TRUE(PollFor(display, program, [&] { return Above(display, panel, daylists); }))
        << "the panel went behind its window after a click into it";
    // A click on the main window's title bar raises the window manager's family of windows; the
    // panel stays over its window, also after the next click into it.
    Click(display, QPoint(mainFrame.center().x(), mainFrame.top() + 5));
    EXPECT_TRUE(PollFor(display, program, [&] {
        return Above(display, daylists, main) && Above(display, panel, daylists);
    })) << "the panel went behind its window after a click on the main window's title bar";
    Click(display, inside);
    EXPECT_TRUE(PollFor(display, program, [&] { return Above(display, panel, daylists); }))
        << "the panel stayed behind its window";
    ASSERT_TRUE(CloseWindow(display, program, daylists));
    ASSERT_TRUE(SendWindowClose(display.name(), main));
    EXPECT_TRUE(program.waitForFinished(kHangMs));
#endif
}

// A window that has gone meanwhile, as a menu goes once its item is taken, reads as not shown and
// takes no close; asking the X server about it does not end the test program.
TEST(WindowFramesOnDisplay, AWindowGoneReadsAsNotShown)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Kein X-Server: Xvfb fehlt.";
    VirtualDisplay display(QStringLiteral("1024x768x24"));
    if (display.name().isEmpty())
        GTEST_SKIP() << "Der virtuelle X-Server startet hier nicht.";
    ASSERT_TRUE(display.startWindowManager([&] { return WindowManagerRunning(display.name()); }))
        << display.managerOutput();
    // An id from a client's range that no window holds.
    const unsigned long gone = 0x3ffff0;
    EXPECT_TRUE(FrameOnScreen(display.name(), gone).isEmpty());
    EXPECT_TRUE(InsideOnScreen(display.name(), gone).isEmpty());
    EXPECT_FALSE(MaximisedOnScreen(display.name(), gone));
    EXPECT_FALSE(SendWindowClose(display.name(), gone));
    EXPECT_TRUE(WindowManagerRunning(display.name()));
#endif
}
