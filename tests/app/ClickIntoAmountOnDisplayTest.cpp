// The program under a real window manager: a click into the middle of a stored amount puts the
// cursor before the character the mouse was over in the amount as shown ("15.000,00 €"), also
// when the field shows the shorter edit text ("15000") once it has the keyboard; Backspace and a
// digit typed then change the digit left of the click.
#include "LoggedInOnDisplay.h"
#include "ShownSelection.h"
#include "X11WindowClose.h"
#include "X11WindowFrame.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QColor>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QVector>

#include <gtest/gtest.h>

namespace
{

#ifdef VERIMO_TEST_X11

// The characters of a right-aligned text ending at the band's right edge, from the right: the
// runs of columns with dark pixels in the band, as x ranges.
QVector<QPair<int, int>> CharactersFromTheRight(const QImage& screen, const QRect& band)
{
    QVector<QPair<int, int>> runs;
    int end = -1;
    for (int x = band.right(); x >= qMax(0, band.left()); --x) {
        bool ink = false;
        for (int y = band.top(); y <= band.bottom() && !ink; ++y)
            ink = QColor(screen.pixel(x, y)).lightness() < 128;
        if (ink && end < 0)
            end = x;
        if (!ink && end >= 0) {
            runs << qMakePair(x + 1, end);
            end = -1;
        }
    }
    return runs;
}

double Stored(const QString& home, const char* table, const char* field)
{
    // The first client's data folder.
    const QString data = QDir(home).filePath(QStringLiteral("Data0001"));
    double value = -1;
    {
        Table rows(data, QString::fromLatin1(table));
        rows.open();
        for (rows.first(); !rows.eof(); rows.next())
            value = rows.fieldByName(QString::fromLatin1(field))->asFloat();
    }
    Session::instance().closeAll();
    return value;
}

// One amount: the window, the keys that bring a new row's amount field the keyboard, the amount
// typed, the character right of the click counted from the right of the shown text, the digit
// typed after Backspace and what is stored then.
struct Road {
    int menuDown;
    const char* title;
    QStringList toField;
    const char* amount;
    const char* shown;
    int rightOfClick;
    const char* digit;
    const char* table;
    const char* field;
    double stored;
};

#endif

} // namespace

TEST(ClickIntoAmountOnDisplay, ADigitGoesBeforeTheCharacterClickedInTheShownAmount)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    const Road roads[] = {
        // "Kunden", a new customer, the credit limit on "Versc&hiedenes"; a click between "5" and
        // "." of "15.000,00 €".
        {9, "^Kunden$",
            {QStringLiteral("Insert"), QStringLiteral("ctrl+Next"), QStringLiteral("Tab"),
                QStringLiteral("type:MUSTER"), QStringLiteral("alt+h"), QStringLiteral("Tab")},
            "15000", "15.000,00 €", 7, "2", "Kunden.DB", "K_Kreditmax", 12000.0},
        // "Warenlager", a new article, "&Einkaufspreis"; a click between "0" and "," of "10,00 €".
        {3, "^Warenlager", {QStringLiteral("Insert"), QStringLiteral("alt+e")}, "10", "10,00 €", 3, "5",
            "Artikel.db", "A_EkPreis", 15.0},
    };
    for (const char* screen : {"1280x1024x24", "1024x768x24"}) {
        SCOPED_TRACE(screen);
        ProgramOnScreen run(QString::fromLatin1(screen));
        StartAndLogIn(run);
        if (run.main == 0)
            return;
        for (const Road& road : roads) {
            SCOPED_TRACE(road.shown);
            const unsigned long window = OpenFromMenu(run, road.menuDown, QString::fromLatin1(road.title));
            ASSERT_NE(window, 0UL) << run.program.readAllStandardError().toStdString();
            run.display.xdotool(
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
            Settle(run);
            for (const QString& step : road.toField) {
                if (step.startsWith(QLatin1String("type:")))
                    TypeOnDisplay(run, step.mid(5));
                else
                    PressKeys(run, {step});
            }
            TypeOnDisplay(run, QString::fromLatin1(road.amount));
            PressKeys(run, {QStringLiteral("F10")});
            ASSERT_EQ(run.program.state(), QProcess::Running);

            // Where the amount stands: selected by Tab while the field has the keyboard; then away
            // from the field, which shows the amount as stored.
            PressKeys(run, {QStringLiteral("shift+Tab")});
            const QImage before = SettledScreen(run);
            ASSERT_FALSE(before.isNull());
            const QImage selected = AfterKey(run, QStringLiteral("Tab"),
                [&](const QImage& now) { return NewSelection(before, now).width() > 8; });
            const QRect digits = NewSelection(before, selected);
            ASSERT_GT(digits.width(), 8) << "no selected amount seen";
            const int count = QString::fromUtf8(road.shown).remove(QLatin1Char(' ')).size();
            const QRect band(digits.right() - 250, digits.top(), 252, digits.height());
            const QImage shown = AfterKey(run, QStringLiteral("Tab"),
                [&](const QImage& now) { return CharactersFromTheRight(now, band).size() >= count; });
            const QVector<QPair<int, int>> characters = CharactersFromTheRight(shown, band);
            ASSERT_GE(characters.size(), count) << "the shown amount not found";
            const int x
                = (characters.at(road.rightOfClick).first + characters.at(road.rightOfClick + 1).second + 1)
                / 2;
            run.display.xdotool({QStringLiteral("mousemove"), QString::number(x),
                QString::number(digits.center().y()), QStringLiteral("click"), QStringLiteral("1")});
            Settle(run);
            PressKeys(run, {QStringLiteral("BackSpace")});
            TypeOnDisplay(run, QString::fromLatin1(road.digit));
            PressKeys(run, {QStringLiteral("F10")});
        }
        ASSERT_TRUE(SendWindowClose(run.display.name(), run.main));
        ASSERT_TRUE(run.program.waitForFinished(kHangMs));
        for (const Road& road : roads)
            EXPECT_NEAR(Stored(run.folders.home.path(), road.table, road.field), road.stored, 0.001)
                << road.shown;
    }
#endif
}
