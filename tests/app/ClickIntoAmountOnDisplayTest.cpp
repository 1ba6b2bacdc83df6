// The program under a real window manager: a click into the middle of a stored amount puts the
// cursor there, in the text the field shows once it has the keyboard, and a digit typed then is
// stored where it was put.
#include "LoggedInOnDisplay.h"
#include "X11WindowClose.h"
#include "X11WindowFrame.h"
#include "platform/db/Field.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"

#include <QColor>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRect>

#include <gtest/gtest.h>

namespace
{

#ifdef VERIMO_TEST_X11

void Type(const VirtualDisplay& display, const QString& text)
{
    display.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
    QThread::msleep(200);
}

// The selected text of the field that got the keyboard between the two looks at the screen: the
// colour that came in filling a rectangle (the field's focus frame is only its outline).
QRect NewSelection(const QImage& before, const QImage& after)
{
    QHash<QRgb, QRect> boxes;
    QHash<QRgb, int> counts;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const QRgb now = after.pixel(x, y);
            if (now == before.pixel(x, y) || QColor(now).saturation() < 100)
                continue;
            boxes[now] |= QRect(x, y, 1, 1);
            ++counts[now];
        }
    QRect best;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QRect box = boxes.value(it.key());
        const bool filled = it.value() * 2 > box.width() * box.height();
        if (filled && it.value() > most) {
            most = it.value();
            best = box;
        }
    }
    return best;
}

double StoredCreditLimit(const QString& home)
{
    // The first client's data folder.
    const QString data = QDir(home).filePath(QStringLiteral("Data0001"));
    double limit = -1;
    {
        Table customers(data, QStringLiteral("Kunden.DB"));
        customers.open();
        customers.first();
        if (!customers.eof())
            limit = customers.fieldByName(QStringLiteral("K_Kreditmax"))->asFloat();
    }
    Session::instance().closeAll();
    return limit;
}

#endif

} // namespace

TEST(ClickIntoAmountOnDisplay, ADigitGoesWhereTheClickPutTheCursor)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    StartAndLogIn(run);
    if (run.main == 0)
        return;
    // "Datenbanken" > "Kunden", a new customer with a credit limit of 123.456,00 €.
    const unsigned long customers = OpenFromMenu(run, 9, QStringLiteral("^Kunden$"));
    ASSERT_NE(customers, 0UL) << run.program.readAllStandardError().toStdString();
    run.display.xdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(customers)});
    QThread::msleep(500);
    PressKeys(run.display, {QStringLiteral("Insert"), QStringLiteral("ctrl+Next"), QStringLiteral("Tab")});
    Type(run.display, QStringLiteral("MUSTER"));
    // "Versc&hiedenes": the page's first field, then the credit limit.
    PressKeys(run.display, {QStringLiteral("alt+h"), QStringLiteral("Tab")});
    Type(run.display, QStringLiteral("123456"));
    PressKeys(run.display, {QStringLiteral("F10")});
    ASSERT_TRUE(PollFor([&] { return run.program.state() == QProcess::Running; }));

    // Where the digits of the amount stand while the field has the keyboard: selected by Tab.
    PressKeys(run.display, {QStringLiteral("shift+Tab")});
    const QImage before = ScreenImage(run.display.name());
    PressKeys(run.display, {QStringLiteral("Tab")});
    const QImage selected = ScreenImage(run.display.name());
    ASSERT_FALSE(before.isNull());
    const QRect digits = NewSelection(before, selected);
    ASSERT_GT(digits.width(), 20) << "no selected amount seen";
    // Away from the field (it shows "123.456,00 €" again), then a click between "123" and "456".
    PressKeys(run.display, {QStringLiteral("Tab")});
    run.display.xdotool({QStringLiteral("mousemove"), QString::number(digits.center().x() + 1),
        QString::number(digits.center().y()), QStringLiteral("click"), QStringLiteral("1")});
    QThread::msleep(300);
    Type(run.display, QStringLiteral("9"));
    PressKeys(run.display, {QStringLiteral("F10")});

    ASSERT_TRUE(SendWindowClose(run.display.name(), run.main));
    ASSERT_TRUE(run.program.waitForFinished(20000));
    EXPECT_NEAR(StoredCreditLimit(run.folders.home.path()), 1239456.0, 0.001);
#endif
}
