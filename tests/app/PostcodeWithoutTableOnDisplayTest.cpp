// The program under a real window manager, in a client without the postcode table (a new client
// gets it only from the template client): a double click on the address's postcode shows one notice
// box, and after it the program goes on with its windows and the address typed so far.
#include "ClientRows.h"
#include "LoggedInOnDisplay.h"
#include "ShownSelection.h"
#include "X11WindowClose.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QVariant>

#include <gtest/gtest.h>

namespace
{

#ifdef VERIMO_TEST_X11

struct StoredAddress {
    int count = 0;
    QString match;
    QString postcode;
};

StoredAddress StoredAddresses(const QString& home)
{
    const QList<QVariantList> rows = StoredRows(home, QStringLiteral("Adress.DB"), {"A_Match", "A_Plz"});
    StoredAddress stored;
    stored.count = int(rows.size());
    if (!rows.isEmpty()) {
        stored.match = rows.last()[0].toString();
        stored.postcode = rows.last()[1].toString();
    }
    return stored;
}

#endif

} // namespace

TEST(PostcodeWithoutTableOnDisplay, ADoubleClickOnThePostcodeShowsOneBoxAndTheProgramGoesOn)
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
    const unsigned long window = OpenFromMenu(run, 1, QStringLiteral("^Adressen$"));
    ASSERT_NE(window, 0UL) << run.program.readAllStandardError().toStdString();
    run.display.xdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
    Settle(run);

    // A new address with its search key, and a postcode to find the field by.
    PressKeys(run, {QStringLiteral("Insert"), QStringLiteral("ctrl+Next")});
    TypeOnDisplay(run, QStringLiteral("MUSTER"));
    PressKeys(run, {QStringLiteral("alt+z")});
    TypeOnDisplay(run, QStringLiteral("1"));
    PressKeys(run, {QStringLiteral("shift+Tab")});
    const QImage before = SettledScreen(run);
    ASSERT_FALSE(before.isNull());
    const QImage selected = AfterKey(
        run, QStringLiteral("Tab"), [&](const QImage& now) { return NewSelection(before, now).width() > 3; });
    const QRect postcode = NewSelection(before, selected);
    ASSERT_GT(postcode.width(), 3) << "the postcode field not found";
    const QStringList windows = ShownWindows(run.display);

    run.display.xdotool({QStringLiteral("mousemove"), QString::number(postcode.center().x()),
        QString::number(postcode.center().y()), QStringLiteral("click"), QStringLiteral("--repeat"),
        QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
    // The client has no postcode directory: a notice says so in plain words.
    const unsigned long box = run.display.waitForWindow(QStringLiteral("^Information$"), run.program);
    ASSERT_NE(box, 0UL) << "no notice; " << run.program.readAllStandardError().toStdString();
    // Read first, as a worker does: a key right on the clicks would count as given with them.
    Settle(run);
    run.display.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(box)});
    AnswerBox(run, QStringLiteral("Return"));
    ASSERT_EQ(ShownWindows(run.display), windows)
        << "one box, then the windows as they were; " << run.program.readAllStandardError().toStdString();
    ASSERT_EQ(run.program.state(), QProcess::Running);

    // What was typed is still there: F10 stores it.
    run.display.xdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
    PressKeys(run, {QStringLiteral("F10")});
    ASSERT_TRUE(SendWindowClose(run.display.name(), run.main));
    ASSERT_TRUE(run.program.waitForFinished(kHangMs));
    const StoredAddress stored = StoredAddresses(run.folders.home.path());
    ASSERT_EQ(stored.count, 1) << "the typed address was not stored";
    EXPECT_EQ(stored.match, QStringLiteral("MUSTER"));
    EXPECT_EQ(stored.postcode, QStringLiteral("1"));
#endif
}
