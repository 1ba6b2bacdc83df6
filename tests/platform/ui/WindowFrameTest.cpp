#include "platform/ui/window/WindowFrame.h"

#include "platform/ui/window/FormPlacement.h"
#include "platform/ui/window/OwnedWindows.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// The frame a window manager draws around a window: borders and a title bar.
const QMargins kTitleBar(1, 20, 1, 5);
const QMargins kNoFrame;

// Restores the margins assumed for windows not framed yet.
struct AssumedFrame {
    explicit AssumedFrame(const QMargins& m, WindowFrame::Sizing s = WindowFrame::Sizing::Resizable)
        : sizing(s)
    {
        WindowFrame::setAssumedMargins(m, sizing);
    }
    ~AssumedFrame() { WindowFrame::setAssumedMargins(saved, sizing); }
    WindowFrame::Sizing sizing;
    QMargins saved = WindowFrame::assumedMargins(sizing);
};

void ShowAndFrame(QWidget& window)
{
    window.show();
    const QWindow* handle = window.windowHandle();
    ASSERT_NE(handle, nullptr);
    for (int i = 0; i < 100 && !handle->isExposed(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents();
}

} // namespace

// The inside a window gets for the place its frame should have, with and without a frame.
TEST(WindowFrame, FrameStandsInsideTheScreen)
{
    const QRect office(0, 0, 1280, 1024);
    const QRect small(0, 0, 1024, 768);
    const QRect panelAtTop(0, 30, 1024, 738);
    struct Case {
        const char* name;
        QRect area;
        QMargins frame;
        QPoint frameTopLeft;
        QSize size, least;
        QRect inside;
    };
    const Case cases[] = {
        {"fits, no frame", office, kNoFrame, {0, 0}, {960, 100}, {}, {0, 0, 960, 100}},
        {"fits, inside below the title bar", office, kTitleBar, {0, 0}, {960, 100}, {}, {1, 20, 960, 100}},
        {"fits where it was", office, kTitleBar, {0, 125}, {1033, 682}, {}, {1, 145, 1033, 682}},
        {"title bar above the screen", office, kTitleBar, {0, -20}, {960, 100}, {}, {1, 20, 960, 100}},
        {"left border off the screen", office, kTitleBar, {-1, 85}, {1035, 682}, {}, {1, 105, 1035, 682}},
        {"beyond the right and bottom edge", small, kTitleBar, {300, 500}, {800, 400}, {},
            {223, 363, 800, 400}},
        {"wider than the screen", small, kTitleBar, {0, 100}, {1033, 600}, {}, {1, 120, 1022, 600}},
        {"larger than the screen", small, kTitleBar, {0, 0}, {1100, 900}, {}, {1, 20, 1022, 743}},
        {"needs more than there is", small, kTitleBar, {0, 0}, {600, 400}, {1100, 900}, {1, 20, 1022, 743}},
        {"smaller than its controls need", small, kTitleBar, {10, 10}, {300, 200}, {400, 250},
            {11, 30, 400, 250}},
        {"below a panel at the top", panelAtTop, kTitleBar, {0, 0}, {960, 100}, {}, {1, 50, 960, 100}},
        {"taller than beside the panel", panelAtTop, kTitleBar, {0, 0}, {960, 800}, {}, {1, 50, 960, 713}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect inside = WindowFrame::fitInto(c.frameTopLeft, c.size, c.least, c.frame, c.area);
        EXPECT_EQ(inside, c.inside);
        EXPECT_TRUE(c.area.contains(inside.marginsAdded(c.frame)));
    }
}

// The stored place is the frame's top left, given back as the frame's place before the window
// system has framed the window; opening and closing it again and again leaves it where it was.
TEST(WindowFrame, StoredPlaceIsTheFramesPlace)
{
    TempDir dir;
    const QString ini = dir.file("VRPlan02.ini");
    for (const QMargins& frame : {kTitleBar, kNoFrame}) {
        SCOPED_TRACE(frame.top());
        AssumedFrame assumed(frame);
        {
            FormPlacement p(ini, "Angebot");
            ASSERT_TRUE(p.writeValue("Left", 0));
            ASSERT_TRUE(p.writeValue("Top", 120));
            ASSERT_TRUE(p.writeValue("Width", 600));
            ASSERT_TRUE(p.writeValue("Height", 400));
        }
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(round);
            QWidget window;
            FormPlacement p(ini, "Angebot");
            p.storeWindow(&window, FormPlacement::Position | FormPlacement::Size);
            // The first window counts the assumed frame, the next ones the frame the first got.
            const QMargins before = WindowFrame::assumedMargins();
            ASSERT_TRUE(p.restore());
            EXPECT_EQ(window.geometry(), QRect(QPoint(before.left(), 120 + before.top()), QSize(600, 400)));
            EXPECT_EQ(WindowFrame::frameTopLeft(window), QPoint(0, 120));
            ShowAndFrame(window);
            EXPECT_EQ(WindowFrame::frameTopLeft(window), QPoint(0, 120));
            ASSERT_TRUE(p.save());
            EXPECT_EQ(p.readValue("Left").toInt(), 0);
            EXPECT_EQ(p.readValue("Top").toInt(), 120);
        }
    }
}

// A window the program places at the top left of the screen keeps its frame there once shown,
// and a framed window counts its real frame once the window system tells it (the offscreen one
// never does), the one seen last until then.
TEST(WindowFrame, PlacedFrameIsWhereTheWindowSystemShowsIt)
{
    AssumedFrame assumed(kTitleBar);
    QWidget window;
    window.resize(400, 100);
    WindowFrame::placeFrame(window, QPoint(0, 0));
    EXPECT_EQ(window.geometry().topLeft(), QPoint(1, 20));
    ShowAndFrame(window);
    const QMargins told = window.windowHandle()->frameMargins();
    const QMargins real = told.isNull() ? kTitleBar : told;
    EXPECT_EQ(WindowFrame::margins(window), real);
    EXPECT_EQ(window.geometry().topLeft(), QPoint(real.left(), real.top()));
    EXPECT_EQ(WindowFrame::frameTopLeft(window), QPoint(0, 0));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window.geometry().marginsAdded(real)));
}

// A window manager leaves the resize handle off a window of fixed size (a message box), so its
// frame is lower: a window shown after such a box is sized by the frame of its own kind, else it
// reached 4 px below the screen and the window manager pushed it up over the main window's buttons.
TEST(WindowFrame, AWindowShownAfterABoxIsSizedByTheFrameOfItsKind)
{
    const QMargins noHandle(1, 20, 1, 1);
    AssumedFrame assumed(kTitleBar);
    AssumedFrame assumedFixed(noHandle, WindowFrame::Sizing::Fixed);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    QWidget box;
    box.setFixedSize(300, 80);
    EXPECT_EQ(WindowFrame::margins(box), noHandle);

    QWidget window;
    window.resize(400, screen.height() * 2);
    WindowFrame::placeFrame(window, QPoint(0, 100));
    EXPECT_EQ(WindowFrame::margins(window), kTitleBar);
    // Sized as it is shown, before the window system has framed it.
    window.show();
    EXPECT_EQ(window.height() + kTitleBar.top() + kTitleBar.bottom(), screen.height());
}

// A window placed beside another before that one is shown takes its place from the other's frame
// as it is first shown; a place given afterwards (a stored one) wins.
TEST(WindowFrame, PlaceBesideAnotherIsTakenAsTheWindowIsShown)
{
    AssumedFrame assumed(kTitleBar);
    QWidget main;
    main.resize(600, 60);
    WindowFrame::placeFrame(main, QPoint(0, 0));
    const auto below = [&main](QWidget& window) {
        const QRect frame = WindowFrame::frame(main);
        WindowFrame::placeFrame(window, QPoint(frame.left(), frame.bottom() + 1));
    };
    QWidget placed, stored;
    for (QWidget* window : {&placed, &stored}) {
        window->resize(300, 200);
        below(*window);
        WindowFrame::placeWhenShown(*window, below);
    }
    WindowFrame::placeFrame(stored, QPoint(40, 300));
    // The main window grows once its controls are laid out.
    main.resize(600, 100);
    ShowAndFrame(main);
    ShowAndFrame(placed);
    ShowAndFrame(stored);
    EXPECT_EQ(WindowFrame::frame(placed).top(), WindowFrame::frame(main).bottom() + 1);
    EXPECT_EQ(WindowFrame::frameTopLeft(stored), QPoint(40, 300));
}

// A dialog without a place of its own opens centred on the window that raised it; one placed by
// the program stays where it was put; a dialog the user moved opens there again.
TEST(WindowFrame, DialogOpensOverItsWindow)
{
    QWidget owner;
    owner.setGeometry(200, 150, 500, 400);
    ShowAndFrame(owner);
    owner.activateWindow();
    QApplication::processEvents();
    {
        QDialog box(&owner);
        box.resize(200, 100);
        ShowAndFrame(box);
        EXPECT_EQ(WindowFrame::frame(box).center(), WindowFrame::frame(owner).center());
    }
    {
        QDialog placed(&owner);
        placed.resize(200, 100);
        WindowFrame::placeFrame(placed, QPoint(20, 30));
        ShowAndFrame(placed);
        EXPECT_EQ(WindowFrame::frameTopLeft(placed), QPoint(20, 30));
    }
    {
        QDialog moved(&owner);
        moved.setObjectName(QStringLiteral("F_Moved"));
        moved.resize(200, 100);
        ShowAndFrame(moved);
        moved.move(moved.pos() + QPoint(50, 60));
        QApplication::processEvents();
        const QPoint there = WindowFrame::frameTopLeft(moved);
        moved.hide();
        QDialog again(&owner);
        again.setObjectName(QStringLiteral("F_Moved"));
        again.resize(200, 100);
        ShowAndFrame(again);
        EXPECT_EQ(WindowFrame::frameTopLeft(again), there);
    }
}

// A tool window (a progress panel) is shown to the window system as a dialog transient for its
// window: only then does the window system keep it over that window when the window is activated.
TEST(WindowFrame, ToolWindowStandsOverItsWindow)
{
    QWidget owner;
    owner.setGeometry(200, 150, 500, 400);
    ShowAndFrame(owner);
    QWidget panel(&owner, Qt::Tool);
    panel.resize(200, 80);
    ShowAndFrame(panel);
    ASSERT_NE(panel.windowHandle(), nullptr);
    EXPECT_EQ(panel.windowHandle()->transientParent(), owner.windowHandle());
    EXPECT_EQ(panel.windowHandle()->flags() & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_EQ(panel.windowType(), Qt::Tool);
}

// A dialog hidden before it was framed, its owner deleted, then resized and shown again, opens on
// the screen without touching the deleted owner.
TEST(WindowFrame, DialogOutlivesTheWindowItWasCentredOn)
{
    auto owner = std::make_unique<QWidget>();
    owner->setGeometry(200, 150, 500, 400);
    ShowAndFrame(*owner);
    owner->activateWindow();
    QApplication::processEvents();
    QDialog dialog;
    dialog.resize(200, 100);
    dialog.show();
    dialog.hide();
    owner.reset();
    dialog.resize(260, 120);
    ShowAndFrame(dialog);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(WindowFrame::frame(dialog)));
}

// A box opens over the window that raised it: the modal window on top even before it is active,
// and the window below once that one is closed and none is active yet.
TEST(WindowFrame, BoxFindsTheWindowThatRaisedIt)
{
    QWidget list;
    list.setGeometry(100, 200, 600, 400);
    ShowAndFrame(list);
    list.activateWindow();
    QApplication::processEvents();
    QWidget run;
    run.setGeometry(700, 100, 300, 200);
    run.setWindowModality(Qt::ApplicationModal);
    run.show();
    QMessageBox box;
    EXPECT_EQ(OwnedWindows::ownerOf(box), &run);
    {
        // A window of the modal one's own, active, raised it.
        QWidget part(&run, Qt::Window);
        part.setGeometry(720, 340, 200, 150);
        ShowAndFrame(part);
        part.activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &part);
        EXPECT_EQ(OwnedWindows::ownerOf(box), &part);
    }
    run.hide();
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(OwnedWindows::ownerOf(box), &list);
    box.setText(QStringLiteral("Es wurden 0 Berichte gedruckt."));
    ShowAndFrame(box);
    EXPECT_TRUE(WindowFrame::frame(list).contains(WindowFrame::frame(box).center()));
}

// A window placed before it was ever sized opens with the size of its contents, and a box placed
// at a point stands there with its own size.
TEST(WindowFrame, PlacedBeforeItIsSizedItTakesItsContentsSize)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLineEdit(&dialog));
    WindowFrame::placeFrame(dialog, QPoint(300, 200));
    ShowAndFrame(dialog);
    // Qt gives a window at least 200 pixels width as it sizes it to its contents.
    EXPECT_EQ(dialog.size(), dialog.sizeHint().expandedTo(QSize(200, 0)));
    EXPECT_EQ(WindowFrame::frameTopLeft(dialog), QPoint(300, 200));

    QMessageBox box;
    box.setText(QStringLiteral("Der Benutzername muss mindestens 4 Zeichen lang sein!"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint below(screen.left() + 100, screen.bottom() - 200);
    WindowFrame::placeFrame(box, below);
    ShowAndFrame(box);
    EXPECT_EQ(WindowFrame::frameTopLeft(box), below);
}
