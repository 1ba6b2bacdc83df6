// The program under a real window manager, held to a fifth of a core where the machine lets a
// test do that: a new delivery note, its object typed and then picked, a line's text typed into the
// text bar and the bar ended by its green check or by Tab, then the quantity 2, Tab and F10 typed at
// once. The note stores the text and 2, whatever the bar's caller still had to do when the keys came.
#include "NewInvoiceOnDisplay.h"
#include "ShownSelection.h"

#include <QProcess>
#include <QVariant>

#include <gtest/gtest.h>

#include <optional>

namespace
{

#ifdef VERIMO_TEST_X11

// The keys xdotool presses for the text.
QStringList KeysFor(const QString& text)
{
    QStringList keys;
    for (const QChar c : text)
        keys << (c == QLatin1Char(' ') ? QStringLiteral("space") : QString(c));
    return keys;
}

// A new note from "Datenbanken" > "Lieferscheine" > "Neuanla&ge", for object 7 of customer 12; its
// editor, 0 when none came.
unsigned long OpenNewNote(ProgramOnScreen& run)
{
    AddCustomerWithObject(run);
    const unsigned long list = OpenFromMenu(run, 12, QStringLiteral("^Lieferscheine$"));
    if (list == 0)
        return 0;
    run.display.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(list)});
    Settle(run);
    PressKeys(run, {QStringLiteral("alt+g")});
    const unsigned long editor
        = run.display.waitForWindow(QStringLiteral("^Lieferschein erfassen$"), run.program);
    Settle(run);
    return editor;
}

// The window that came up since `before` was taken; 0 when none did.
unsigned long NewWindow(const ProgramOnScreen& run, const QStringList& before)
{
    for (const QString& w : ShownWindows(run.display))
        if (!before.contains(w))
            return w.toULong();
    return 0;
}

// The object typed into its field, then picked; the first line's "Mge" cell gets the keyboard. Where
// that cell stands on the screen.
QRect NoteForObjectSeven(const ProgramOnScreen& run)
{
    TypeOnDisplay(run, QStringLiteral("7"));
    const QStringList shown = ShownWindows(run.display);
    PressKeys(run, {QStringLiteral("alt+w")});
    if (!PollFor(run, [&] { return NewWindow(run, shown) != 0; }))
        return {};
    PressKeys(run, {QStringLiteral("Return")});
    if (!PollFor(run, [&] { return NewWindow(run, shown) == 0; }))
        return {};
    // Into the lines: "Pos", "Art", then "Mge".
    PressKeys(run, {QStringLiteral("ctrl+Next"), QStringLiteral("Tab")});
    return SelectedByKey(run, QStringLiteral("Tab"));
}

enum class BarEnd { GreenCheck, Tab };

// From "Mge" on to the line's text: its bar opens; the text typed, the bar ended, back to "Mge" and
// 2, Tab and F10, all in one go with no pause.
void LineTextThenQuantity(const ProgramOnScreen& run, const QRect& mge, BarEnd end)
{
    const QStringList shown = ShownWindows(run.display);
    PressKeys(run, {QStringLiteral("Tab"), QStringLiteral("Tab")});
    ASSERT_TRUE(PollFor(run, [&] { return NewWindow(run, shown) != 0; })) << "no text bar opened";
    const QRect bar = InsideOnScreen(run.display.name(), NewWindow(run, shown));
    QStringList stroke = QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")}
        << KeysFor(QStringLiteral("Glasreinigung Eingang"));
    if (end == BarEnd::GreenCheck) {
        // The check is the bar's first button; then a click on "Mge".
        stroke << QStringLiteral("mousemove") << QString::number(bar.left() + 16)
               << QString::number(bar.top() + 18) << QStringLiteral("click") << QStringLiteral("1")
               << QStringLiteral("mousemove") << QString::number(mge.center().x())
               << QString::number(mge.center().y()) << QStringLiteral("click") << QStringLiteral("1")
               << QStringLiteral("key") << QStringLiteral("--delay") << QStringLiteral("0");
    } else {
        // Tab leaves the bar's editor and ends it; the arrows lead back past the text to "Mge".
        stroke << QStringLiteral("Tab") << QStringLiteral("Left") << QStringLiteral("Left")
               << QStringLiteral("Left");
    }
    stroke << QStringLiteral("2") << QStringLiteral("Tab") << QStringLiteral("F10");
    run.display.xdotool(stroke);
    Settle(run);
    // Neither the bar nor a box is left.
    ASSERT_TRUE(PollFor(run, [&] { return NewWindow(run, shown) == 0; })) << "a window stayed over the note";
}

#endif

} // namespace

TEST(DeliveryQuantityOnDisplay, AQuantityTypedAtOnceAfterTheTextBarEndedIsStoredAsTyped)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    for (const BarEnd end : {BarEnd::GreenCheck, BarEnd::Tab}) {
        SCOPED_TRACE(end == BarEnd::GreenCheck ? "the green check clicked" : "Tab out of the bar");
        ProgramOnScreen run;
        StartAndLogIn(run);
        if (run.main == 0)
            return;
        const SlowCore slow(run.program.processId());
        ASSERT_NE(OpenNewNote(run), 0UL) << run.program.readAllStandardError().toStdString();
        const QRect mge = NoteForObjectSeven(run);
        ASSERT_GT(mge.width(), 3) << "the quantity cell was not found";
        LineTextThenQuantity(run, mge, end);
        if (HasFatalFailure())
            return;
        const QList<QVariantList> lines
            = StoredRows(run.folders.home.path(), QStringLiteral("LSsatz.DB"), {"S_Text", "S_Menge"});
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.first().at(0).toString().contains(QStringLiteral("Glasreinigung Eingang")))
            << lines.first().at(0).toString().toStdString();
        EXPECT_NEAR(lines.first().at(1).toDouble(), 2.0, 0.001) << "the typed quantity was lost";
    }
#endif
}
