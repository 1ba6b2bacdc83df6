/*
 * Drives the progress window through its free functions, which share the global pointer F_Mess and
 * the switch ShowMessList. The fixture turns the switch on before a test and closes a leftover
 * window after it, so the tests do not affect each other. The checks read the list through F_Mess,
 * and also search Qt's top-level widgets, so that the widget itself is seen to come and go and not
 * just the pointer.
 */
#include "schema/Listmess.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

namespace
{

// Counts posted events, to see whether an operation let pending messages run.
class EventCounter : public QObject
{
public:
    int seen = 0;
    // User events are counted and end here; other types go on to QObject, which needs them for its
    // own work.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            ++seen;
            return true;
        }
        return QObject::event(e);
    }
    // The event queue owns the heap event, and seen stays unchanged until the queue is processed.
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
};

TF_Mess* findWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_Mess"))
            return qobject_cast<TF_Mess*>(w);
    return nullptr;
}

// Reads F_Mess without a null check, so a window must be open.
QStringList lines()
{
    QStringList out;
    for (int i = 0; i < F_Mess->Liste->count(); ++i)
        out << F_Mess->Liste->item(i)->text();
    return out;
}

class ListmessTest : public ::testing::Test
{
protected:
    void SetUp() override { ShowMessList = true; }
    void TearDown() override
    {
        // CloseMessList has no effect while the switch is off, so the switch must go on first or
        // the window would survive into the next test.
        ShowMessList = true;
        CloseMessList();
    }
};

} // namespace

TEST_F(ListmessTest, CollectsLinesCounterAndCloses)
{
    OpenMessList(QStringLiteral("Datenbank-Manager"), QStringLiteral("Lösche Einträge"), 200, 200);
    ASSERT_NE(F_Mess, nullptr);
    EXPECT_EQ(findWindow(), F_Mess);
    EXPECT_TRUE(F_Mess->isVisible());
    EXPECT_EQ(F_Mess->windowTitle(), QStringLiteral("Datenbank-Manager"));
    EXPECT_EQ(F_Mess->pos(), QPoint(200, 200));

    AddMessLine(QStringLiteral("Kunden.DB"));
    AddMessLine(QStringLiteral("Objekte.DB"));
    EXPECT_EQ(lines(),
        (QStringList{
            QStringLiteral("Lösche Einträge"), QStringLiteral("Kunden.DB"), QStringLiteral("Objekte.DB")}));
    // Rows count from 0, so 2 is the line added last.
    EXPECT_EQ(F_Mess->Liste->currentRow(), 2);

    SetMessCounter(QStringLiteral("17"));
    EXPECT_EQ(F_Mess->Panel2->text(), QStringLiteral("17"));

    CloseMessList();
    EXPECT_EQ(F_Mess, nullptr);
    EXPECT_EQ(findWindow(), nullptr);
    CloseMessList(); // nothing open: no effect
    EXPECT_EQ(F_Mess, nullptr);
}

TEST_F(ListmessTest, SecondOpenKeepsFirstWindow)
{
    OpenMessList(QStringLiteral("Erster"), QStringLiteral("eins"), 10, 10);
    TF_Mess* first = F_Mess;
    OpenMessList(QStringLiteral("Zweiter"), QStringLiteral("zwei"), 50, 50);
    EXPECT_EQ(F_Mess, first);
    EXPECT_EQ(F_Mess->windowTitle(), QStringLiteral("Erster"));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("eins")});
    CloseMessList();
    EXPECT_EQ(F_Mess, nullptr);
}

TEST_F(ListmessTest, SwitchedOffDoesNothingAtAll)
{
    EventCounter counter;
    ShowMessList = false;
    OpenMessList(QStringLiteral("Datenbank-Manager"), QStringLiteral("x"), 0, 0);
    EXPECT_EQ(F_Mess, nullptr);
    EXPECT_EQ(findWindow(), nullptr);

    counter.post();
    AddMessLine(QStringLiteral("a"));
    SetMessListHeight(300);
    SetMessListWidth(300);
    SetMessCounter(QStringLiteral("1"));
    // The posted event is still queued: with the switch off, none of the four calls processed
    // events.
    EXPECT_EQ(counter.seen, 0);

    // Switched on without a window: lines vanish, but pending messages run.
    ShowMessList = true;
    AddMessLine(QStringLiteral("a"));
    // This is the event posted while the switch was off, delivered now by AddMessLine.
    EXPECT_EQ(counter.seen, 1);
    EXPECT_EQ(F_Mess, nullptr);
}

TEST_F(ListmessTest, OffWhileOpenLeavesWindowUntilOnAgain)
{
    OpenMessList(QStringLiteral("Update"), QStringLiteral("x"), 0, 0);
    ShowMessList = false;
    AddMessLine(QStringLiteral("ignored"));
    CloseMessList();
    ASSERT_NE(F_Mess, nullptr);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("x")});
    ShowMessList = true;
    CloseMessList();
    EXPECT_EQ(F_Mess, nullptr);
}

TEST_F(ListmessTest, ReopenStartsFromDesignSize)
{
    OpenMessList(QStringLiteral("Update"), QStringLiteral("x"), 0, 0);
    // Taken before the resizing calls, as the reference for the reopened window.
    const QSize design = F_Mess->size();
    SetMessListWidth(400);
    SetMessListHeight(250);
    EXPECT_EQ(F_Mess->size(), QSize(400, 250));
    SetMessListWidth(2000); // beyond the limit
    EXPECT_EQ(F_Mess->width(), 800);
    CloseMessList();

    OpenMessList(QStringLiteral("Update"), QStringLiteral("x"), 0, 0);
    EXPECT_EQ(F_Mess->size(), design);
    EXPECT_GE(design.width(), 294);
    EXPECT_GE(design.height(), 200);
}
