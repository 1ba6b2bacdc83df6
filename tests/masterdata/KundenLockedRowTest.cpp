// Another workstation has the customer open in edit: a word typed into "Name 1" faster than the
// program takes it is refused at its first key with the lock box, and the keys queued behind it
// are dropped as a whole; nothing of the word reaches the field or the stored row.
#include "KundenWindowFixture.h"
#include "core/startup/Globals.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/messages/MessageBackend.h"
#include "support/LoopIdle.h"
#include "support/ModalScript.h"
#include "support/RowHolderPeer.h"
#include "support/WidgetFind.h"
#include "support/WindowSystemInput.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

namespace
{

// The program's own boxes, their texts noted.
class NotedBoxes : public MessageBackend
{
public:
    explicit NotedBoxes(std::shared_ptr<MessageBackend> shown)
        : shown_(std::move(shown))
    {
    }
    MessageAnswer show(const MessageRequest& request) override
    {
        texts.append(request.text);
        return shown_->show(request);
    }
    QStringList texts;

private:
    std::shared_ptr<MessageBackend> shown_;
};

class KundenLockedRowTest : public KundenWindowTest
{
protected:
    void SetUp() override
    {
        KundenWindowTest::SetUp();
        scripted_ = InstallMessageBackend(nullptr);
        noted = std::make_shared<NotedBoxes>(InstallMessageBackend(nullptr));
        InstallMessageBackend(noted);
    }
    void TearDown() override
    {
        InstallMessageBackend(scripted_);
        KundenWindowTest::TearDown();
    }

    QString storedName()
    {
        Table t(MandantDataPath, QStringLiteral("Kunden.DB"));
        t.open();
        return t.locate(QStringLiteral("K_ID"), 1) ? t.fieldByName(QStringLiteral("K_Name1"))->asString()
                                                   : QString();
    }

    std::shared_ptr<NotedBoxes> noted;

private:
    std::shared_ptr<MessageBackend> scripted_;
};

} // namespace

TEST(KundenLockedRowPeer, Serve)
{
    if (!RowHolderPeer::isPeer())
        GTEST_SKIP() << "runs only as the other workstation of KundenLockedRowTest";
    ServeRowHolder();
}

TEST_F(KundenLockedRowTest, AWordTypedIntoALockedRowShowsOneBoxAndNothingOfItLands)
{
    if (RowHolderPeer::isPeer())
        GTEST_SKIP();
    addKunde(1, 12, "MUSTER", "Muster GmbH", "", "", "");
    kunden()->refresh();
    RowHolderPeer peer(NetdirPath, MandantDataPath, QStringLiteral("KundenLockedRowPeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");
    ASSERT_EQ(peer.ask(QStringLiteral("edit Kunden.DB K_ID 1")), "OK");

    TF_Kunden& w = window();
    QApplication::setActiveWindow(&w);
    auto* name = FindChildNamed<DbEdit>(&w, "DBEditK_Name1");
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(name->width() - 4, name->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([name] { return name->hasFocus(); }, kLoopHangMs));

    // Each box is answered with Return; one left standing is closed, failing the test.
    const ModalScript::Step pressReturn
        = [](QWidget* box) { QueueWindowKey(box->windowHandle(), Qt::Key_Return, QStringLiteral("\r")); };
    const ModalScript answers(std::vector<ModalScript::Step>(8, pressReturn));
    QTimer unanswered;
    unanswered.setSingleShot(true);
    QObject::connect(&unanswered, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->close();
    });
    unanswered.start(kLoopHangMs);
    // The whole word queued before the program takes its first key, as on a slow machine.
    QueueWindowText(w.windowHandle(), QStringLiteral("Neumann"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !noted->texts.isEmpty() && !WindowSystemInputQueued()
                && !QApplication::activeModalWidget();
        },
        kLoopHangMs));
    ASSERT_TRUE(RunUntilIdle());

    EXPECT_EQ(noted->texts.join(u'|').toStdString(), "Datensatz ist gesperrt von Bernd.");
    EXPECT_EQ(name->text().toStdString(), "Muster GmbH");
    EXPECT_EQ(kunden()->state(), dsBrowse);
    EXPECT_EQ(storedName().toStdString(), "Muster GmbH");

    // Once the other workstation has let the row go, a word typed now lands whole: what was
    // dropped was only what queued behind the refused key.
    ASSERT_EQ(peer.ask(QStringLiteral("cancel")), "OK");
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(name->width() - 4, name->height() / 2));
    QueueWindowText(w.windowHandle(), QStringLiteral("Neu"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !WindowSystemInputQueued(); }, kLoopHangMs));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(name->text().toStdString(), "Muster GmbHNeu");
    w.ActionPost->trigger();
    EXPECT_EQ(storedName().toStdString(), "Muster GmbHNeu");
    EXPECT_EQ(noted->texts.join(u'|').toStdString(), "Datensatz ist gesperrt von Bernd.");
}
