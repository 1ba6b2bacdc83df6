// The program under a real window manager, held to a fifth of a core where the machine lets a
// test do that: invoice lines written as a worker does, typing with no pause. The short text is
// typed into the text bar, a click on "E-Preis" ends the bar and the price typed at once after the
// click is what the line stores, in every line.
#include "NewInvoiceOnDisplay.h"
#include "ShownSelection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QVariant>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <iostream>

namespace
{

#ifdef VERIMO_TEST_X11

// A cpu group of its own that holds the program to a fifth of one core, where the machine lets
// the test make one (cgroup v1, as root); gone at the end.
class SlowCore
{
public:
    explicit SlowCore(qint64 pid)
        : path_(QStringLiteral("/sys/fs/cgroup/cpu/verimo-test-%1").arg(QCoreApplication::applicationPid()))
    {
        // Only under a cpu controller of cgroup v1; elsewhere nothing is made.
        if (!QFile::exists(QStringLiteral("/sys/fs/cgroup/cpu/cpu.cfs_quota_us")) || !QDir().mkdir(path_))
            return;
        if (!write(QStringLiteral("cpu.cfs_period_us"), "100000")
            || !write(QStringLiteral("cpu.cfs_quota_us"), QByteArray::number(quota()))
            || !write(QStringLiteral("cgroup.procs"), QByteArray::number(pid))) {
            QDir().rmdir(path_);
            return;
        }
        held_ = true;
    }
    ~SlowCore()
    {
        if (!held_)
            return;
        // Back into the root group, so the group can go.
        QFile procs(QStringLiteral("/sys/fs/cgroup/cpu/cgroup.procs"));
        if (procs.open(QIODevice::WriteOnly)) {
            QFile own(path_ + QStringLiteral("/cgroup.procs"));
            if (own.open(QIODevice::ReadOnly))
                for (const QByteArray& pid : own.readAll().split('\n'))
                    if (!pid.isEmpty()) {
                        procs.write(pid);
                        procs.flush();
                    }
        }
        QDir().rmdir(path_);
    }
    SlowCore(const SlowCore&) = delete;
    SlowCore& operator=(const SlowCore&) = delete;
    bool held() const { return held_; }

private:
    // A fifth of a core, or the share VERIMO_TEST_CORE_PERCENT names (10 for an old PC).
    static int quota()
    {
        const int percent = qEnvironmentVariableIntValue("VERIMO_TEST_CORE_PERCENT");
        return 1000 * (percent > 0 && percent <= 100 ? percent : 20);
    }

    bool write(const QString& name, const QByteArray& value) const
    {
        QFile file(path_ + QLatin1Char('/') + name);
        return file.open(QIODevice::WriteOnly) && file.write(value) == value.size() && file.flush();
    }

    QString path_;
    bool held_ = false;
};

#endif

} // namespace

TEST(PriceAfterTextBarOnDisplay, APriceTypedAtOnceAfterTheClickThatEndsTheTextBarIsStored)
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
    if (!slow.held())
        std::cout << "[   NOTE   ] the program runs at full speed: no cpu group can be made here\n";
    const NewInvoiceWindows windows = OpenNewInvoice(run);
    ASSERT_NE(windows.list, 0UL) << run.program.readAllStandardError().toStdString();
    ASSERT_NE(windows.editor, 0UL);
    TypeOnDisplay(run, QStringLiteral("7"));
    PressKeys(run, {QStringLiteral("Tab"), QStringLiteral("F10"), QStringLiteral("ctrl+Next")});

    const int rounds = qEnvironmentVariableIntValue("VERIMO_TEXTBAR_ROUNDS") > 0
        ? qEnvironmentVariableIntValue("VERIMO_TEXTBAR_ROUNDS")
        : 6;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        if (round > 0)
            PressKeys(run, {QStringLiteral("Down")});
        // Where this line's price stands: its value selected once Tab brings it the keyboard.
        TypeOnDisplay(run, QStringLiteral("1"));
        PressKeys(run, {QStringLiteral("Tab")});
        const QImage before = SettledScreen(run);
        ASSERT_FALSE(before.isNull());
        const QImage selected = AfterKey(run, QStringLiteral("Tab"),
            [&](const QImage& now) { return NewSelection(before, now).width() > 3; });
        const QRect price = NewSelection(before, selected);
        ASSERT_GT(price.width(), 3) << "the price cell was not found";
        // Back to the short text: the text bar opens over it.
        const QStringList shown = ShownWindows(run.display);
        PressKeys(
            run, {QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab")});
        ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() > shown.size(); }))
            << "no text bar opened";
        // Typed, clicked and typed again in one go, with no pause.
        QStringList stroke{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")};
        for (const QChar c : QStringLiteral("Fensterreinigung"))
            stroke << QString(c);
        stroke << QStringLiteral("mousemove") << QString::number(price.center().x())
               << QString::number(price.center().y()) << QStringLiteral("click") << QStringLiteral("1")
               << QStringLiteral("key") << QStringLiteral("--delay") << QStringLiteral("0")
               << QStringLiteral("2") << QStringLiteral("5") << QStringLiteral("Tab");
        run.display.xdotool(stroke);
        Settle(run);
        ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() == shown.size(); }))
            << "the text bar stayed";
    }
    PressKeys(run, {QStringLiteral("F10")});
    const QList<QVariantList> lines
        = StoredRows(home, QStringLiteral("Rechsatz.db"), {"S_Text", "S_Menge", "S_EPreis"});
    ASSERT_EQ(lines.size(), rounds);
    for (int i = 0; i < lines.size(); ++i) {
        const QVariantList& line = lines.at(i);
        SCOPED_TRACE(i);
        EXPECT_TRUE(line.at(0).toString().contains(QStringLiteral("Fensterreinigung")))
            << line.at(0).toString().toStdString();
        EXPECT_NEAR(line.at(1).toDouble(), 1.0, 0.001);
        EXPECT_NEAR(line.at(2).toDouble(), 25.0, 0.001) << "a price typed after the click was lost";
    }
    CloseInvoiceAndEnd(run, windows);
#endif
}
