// The program while another workstation keeps the client's database file in a write transaction
// (the second workstation is this test binary again): its timer's refresh and appointment check
// never wait for it nor show a box, and the worker's action waits once, within the one bound.
#include "DataModuleFixture.h"
#include "core/data/CommonDB.h"
#include "platform/db/store/OtherWorkstationWait.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/messages/MessageBackend.h"
#include "platform/ui/source/DbAction.h"
#include "support/AsAnAction.h"
#include "support/FileWriterPeer.h"

#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{

const QString BusyText = QStringLiteral(
    "Die Datenbank wird gerade von einem anderen Benutzer geändert. Bitte versuchen Sie es erneut.");

// The boxes the program shows; each one stays open while `whileOpen` runs the box's own event
// loop, as a box does while its reader looks at it.
class BoxesWithLoop : public MessageBackend
{
public:
    MessageAnswer show(const MessageRequest& request) override
    {
        texts.append(request.text);
        if (whileOpen) {
            const std::function<void()> run = std::exchange(whileOpen, nullptr);
            run();
        }
        return request.defaultAnswer;
    }
    QStringList texts;
    std::function<void()> whileOpen;
};

} // namespace

TEST(OtherWorkstationWritingPeer, Serve)
{
    if (!FileWriterPeer::isPeer())
        GTEST_SKIP() << "runs only as the second workstation of OtherWorkstationWriting";
    ServeFileWriter();
}

// "hold": the other workstation writes (this program's writes wait); "lock": it commits (this
// program's reads wait too).
class OtherWorkstationWriting : public DataModuleFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        if (FileWriterPeer::isPeer())
            GTEST_SKIP();
        DataModuleFixture::SetUp();
        SessionRegistry::instance().start(NetdirPath, QStringLiteral("Anna"));
        addRow("Kunden.DB", {{"K_ID", 1}, {"K_Nr", 10}, {"K_Match", "EINS"}});
        addRow("TermObj.DB",
            {{"T_ID", 1}, {"T_Date", QDate::currentDate()}, {"T_Alarm", true}, {"T_Kurztext", "Fenster"}});
        TDataModule1& m = createModule();
        customers.setObjectName(QStringLiteral("F_Kunden"));
        customers.show();
        m.TabKunden->first();
        shownBefore_
            = SetOtherWorkstationWaitShown([this] { waits.push_back(inTimer ? "Timer" : "Aktion"); });
        previousBoxes_ = InstallMessageBackend(boxes);
    }
    void TearDown() override
    {
        if (FileWriterPeer::isPeer())
            return;
        InstallMessageBackend(previousBoxes_);
        SetOtherWorkstationWaitShown(shownBefore_);
        peer.reset();
        DataModuleFixture::TearDown();
    }

    QString dataFile() const { return QDir(MandantDataPath).filePath(QStringLiteral("Tables.sqlite")); }

    // The other workstation keeps the file as the test's parameter says.
    void otherWorkstationWrites()
    {
        peer = std::make_unique<FileWriterPeer>(QStringLiteral("OtherWorkstationWritingPeer.Serve"));
        ASSERT_EQ(peer->answer(), "READY");
        ASSERT_EQ(peer->ask(QString::fromLatin1(GetParam()) + u' ' + dataFile()), "OK");
    }
    void otherWorkstationCommits() { ASSERT_EQ(peer->ask(QStringLiteral("commit ") + dataFile()), "OK"); }

    // One tick of the module's timer.
    void tick()
    {
        inTimer = true;
        dm().Timer1Timer();
        inTimer = false;
    }
    // The timer's ticks in the event loop running now, until the condition holds or `count` passed.
    void ticksInLoop(
        int count, const std::function<bool()>& enough = [] { return false; })
    {
        QEventLoop loop;
        QTimer timer;
        int ticks = 0;
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            tick();
            if (++ticks >= count || enough())
                loop.quit();
        });
        timer.start(1);
        loop.exec();
    }

    QWidget customers;
    std::shared_ptr<BoxesWithLoop> boxes = std::make_shared<BoxesWithLoop>();
    std::vector<const char*> waits; // whose work began to wait: "Timer" or "Aktion"
    bool inTimer = false;
    std::unique_ptr<FileWriterPeer> peer;

private:
    std::function<void()> shownBefore_;
    std::shared_ptr<MessageBackend> previousBoxes_;
};

// An idle program whose timer refreshes the customer window and checks the appointments while the
// other workstation writes: no wait, no box. Once it has committed, the next check reminds of the
// appointment and marks it, and the refresh shows a customer stored meanwhile.
TEST_P(OtherWorkstationWriting, AnIdleProgramsTimerNeitherWaitsNorShowsABoxAndWorksOnAfterwards)
{
    otherWorkstationWrites();
    ticksInLoop(5);
    EXPECT_TRUE(waits.empty()) << waits.size() << " waits of the timer";
    EXPECT_TRUE(boxes->texts.isEmpty()) << boxes->texts.join(u'|').toStdString();

    otherWorkstationCommits();
    addRow("Kunden.DB", {{"K_ID", 2}, {"K_Nr", 20}, {"K_Match", "ZWEI"}});
    ticksInLoop(5);
    EXPECT_TRUE(waits.empty());
    ASSERT_EQ(boxes->texts.size(), 1);
    EXPECT_TRUE(boxes->texts.first().startsWith(QStringLiteral("Termin-Erinnerung:")))
        << boxes->texts.first().toStdString();
    EXPECT_EQ(
        CountRecordsWhere(MandantDataPath, QStringLiteral("TermObj.DB"), QStringLiteral("T_AlarmDone"), true),
        1);
    EXPECT_EQ(dm().TabKunden->recordCount(), 2);
}

// The timer's work queued before the worker's key, then the key's action: it stores a customer,
// waits for the other workstation and is refused with the busy box. While the box is open the
// timer refreshes and checks the appointments. Only the action waited, once; the one box is the
// busy one. Once the other workstation has committed, the action goes through.
TEST_P(OtherWorkstationWriting, OnlyTheWorkersActionWaitsOnceAndTheTimerInItsBoxAddsNeitherWaitNorBox)
{
    Table row(MandantDataPath, QStringLiteral("Kunden"));
    row.open();
    const auto store = [&] {
        return RunDbAction([&] {
            row.first();
            row.edit();
            row.fieldByName(QStringLiteral("K_Match"))->setAsString(QStringLiteral("GEAENDERT"));
            row.post();
        });
    };
    otherWorkstationWrites();
    ticksInLoop(4, [&] { return !waits.empty(); });
    boxes->whileOpen = [&] { ticksInLoop(10, [&] { return waits.size() > 1; }); };
    bool stored = true;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] { tick(); });
    QTimer::singleShot(0, &loop, [&] {
        stored = store();
        loop.quit();
    });
    loop.exec();
    if (row.state() != dsBrowse)
        row.cancel();
    EXPECT_FALSE(stored);
    ASSERT_EQ(waits.size(), 1U) << "the timer's work waited";
    EXPECT_STREQ(waits.front(), "Aktion");
    EXPECT_EQ(boxes->texts, QStringList{BusyText});

    otherWorkstationCommits();
    boxes->texts.clear();
    AsAnAction([&] { stored = store(); });
    EXPECT_TRUE(stored) << boxes->texts.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Writes, OtherWorkstationWriting, ::testing::Values("hold", "lock"));
