// Two workstations on one open item: the other one is this test binary again. What a payment or a
// dunning level decides is read under the item's lock; a change made meanwhile on the other
// workstation is never lost, and a level it changed is not overwritten.
#include "OpostenFixture.h"
#include "accounts/Auslag.h"
#include "accounts/EditMahnung.h"
#include "accounts/EditMahnungRules.h"
#include "accounts/OpostenRules.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesOpenItems.h"
#include "platform/db/Errors.h"
#include "platform/ui/DbNavigator.h"
#include "support/ModalScript.h"
#include "support/PeerProcess.h"
#include "support/PeerServe.h"

#include <QPushButton>

#include <memory>

namespace
{

constexpr const char* kOpenItemPeerEnv = "VERIMO_OPENITEM_PEER";

QString Locked()
{
    return QStringLiteral("ERR %1").arg(int(DbErrorCode::RecordLocked));
}

class OpenItemTwoWorkstations : public OpostenFixture
{
protected:
    void SetUp() override
    {
        OpostenFixture::SetUp();
        SessionRegistry::instance().start(NetdirPath, QStringLiteral("ich"));
    }

    std::unique_ptr<PeerProcess> startPeer()
    {
        auto peer = std::make_unique<PeerProcess>(kOpenItemPeerEnv,
            NetdirPath + QLatin1Char('|') + MandantDataPath, QStringLiteral("OpenItemPeer.Serve"));
        if (peer->answer() != QLatin1String("READY"))
            return {};
        return peer;
    }

    static double storedPayments(const char* nr) { return SumOPZahlungen(QString::fromLatin1(nr)); }
};

} // namespace

// The other workstation: "pay <item> <amount>" books a payment as the window does ("begin-pay"
// types it in, "post-pay" posts it), "level <item> <level>" and "settle <item>" change the item.
TEST(OpenItemPeer, Serve)
{
    const QString setup = qEnvironmentVariable(kOpenItemPeerEnv);
    if (setup.isEmpty())
        GTEST_SKIP() << "runs only as the second workstation of the open-item tests";
    Session::instance().addAlias(QStringLiteral("TuloDB"), setup.section(QLatin1Char('|'), 1));
    CurrentUser.rights[kOpostenRight] = 63;
    {
        Table items(QStringLiteral("TuloDB"), QStringLiteral("OpKopf.DB"));
        Table payments;
        SetupPaymentTable(payments, items, [&items] { RecountOpenItem(items); });
        items.open();
        payments.open();
        ServePeerCommands(
            setup.section(QLatin1Char('|'), 0, 0), QStringLiteral("anna"), [&](const QStringList& a) {
                if (a.value(0) == QLatin1String("post-pay")) { // the payment "begin-pay" started
                    payments.post();
                    return QString();
                }
                items.refresh();
                if (!items.locate(QStringLiteral("R_Nr"), a.value(1)))
                    throw EDatabaseError(QStringLiteral("nicht gefunden"));
                if (a.value(0) == QLatin1String("begin-pay")) { // typed in, not yet posted
                    payments.append();
                    RowValue::SetMoney(payments, "OZ_Betrag", a.value(2).toDouble());
                    return QString();
                }
                if (a.value(0) == QLatin1String("pay")) {
                    payments.append();
                    RowValue::SetMoney(payments, "OZ_Betrag", a.value(2).toDouble());
                    try {
                        payments.post();
                    } catch (...) {
                        payments.cancel();
                        throw;
                    }
                    return QString();
                }
                items.edit();
                if (a.value(0) == QLatin1String("level"))
                    RowValue::SetInt(items, "O_Mahnungen", a.value(2).toInt());
                else
                    RowValue::Set(items, "O_Erledigt", true);
                items.post();
                return QString();
            });
    }
    Session::instance().closeAll();
    CurrentUser = TUserRecord();
}

TEST_F(OpenItemTwoWorkstations, APaymentOfTheOtherIsRefusedWhileThisOneRecountsAndNeverLeftOut)
{
    if (!qEnvironmentVariableIsEmpty(kOpenItemPeerEnv))
        GTEST_SKIP();
    auto peer = startPeer();
    ASSERT_TRUE(peer);
    TF_Oposten& w = window();
    Table* items = dm().TabOposten;
    // Between this workstation's recount of the item and its post, the other pays on it.
    QStringList between;
    const Table::Notify before = items->beforePost;
    items->beforePost = [&](Table& t) {
        if (between.isEmpty())
            between << peer->ask(QStringLiteral("pay RG-1 50"));
        if (before)
            before(t);
    };
    auto* nav = w.findChild<DbNavigator*>(QStringLiteral("NavZahlung"));
    ASSERT_TRUE(nav->btnClick(DbNavigator::Insert));
    w.TabZahlung()->fieldByName(QStringLiteral("OZ_Betrag"))->setAsCurrency(19.0);
    ASSERT_TRUE(nav->btnClick(DbNavigator::Post)) << boxes->texts().join(u'|').toStdString();
    items->beforePost = before;
    EXPECT_EQ(between, QStringList{Locked()});
    EXPECT_EQ(paymentCount("RG-1"), 1);
    EXPECT_NEAR(item("RG-1", "O_ZahlSumme").toDouble(), 19.0, 0.001);

    // Once this one is done the other's payment goes through and is counted with this one's.
    EXPECT_EQ(peer->ask(QStringLiteral("pay RG-1 50")), QStringLiteral("OK"));
    EXPECT_EQ(paymentCount("RG-1"), 2);
    EXPECT_NEAR(item("RG-1", "O_ZahlSumme").toDouble(), 69.0, 0.001);
    EXPECT_NEAR(item("RG-1", "O_OffenSumme").toDouble(), 50.0, 0.001);
    EXPECT_NEAR(storedPayments("RG-1"), 69.0, 0.001);
}

TEST_F(OpenItemTwoWorkstations, ADunningLevelChangedOnTheOtherIsNotOverwritten)
{
    if (!qEnvironmentVariableIsEmpty(kOpenItemPeerEnv))
        GTEST_SKIP();
    auto peer = startPeer();
    ASSERT_TRUE(peer);
    TF_Oposten& w = window();
    // This window shows level 0; the other raises it to 1.
    EXPECT_EQ(peer->ask(QStringLiteral("level RG-1 1")), QStringLiteral("OK"));
    boxes->enqueue(MessageAnswer::Yes);
    w.MahnstatusSetzenClick(1);
    EXPECT_EQ(boxes->last().text, kMahnLevelChangedText);
    EXPECT_EQ(item("RG-1", "O_Mahnungen").toInt(), 1);
    // The window now shows the stored level and raises from it.
    boxes->enqueue(MessageAnswer::Yes);
    w.MahnstatusSetzenClick(1);
    EXPECT_EQ(item("RG-1", "O_Mahnungen").toInt(), 2);

    // A letter: while it is open the other raises the level, then settles the item.
    const struct {
        const char* change;
        QString text;
        int level;
    } cases[] = {
        {"level RG-1 3", kMahnLevelChangedText, 3},
        {"settle RG-1", kMahnSettledMeanwhileText, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        QString answer;
        ModalScript script{[&](QWidget* modal) {
            auto* m = qobject_cast<TF_EditMahnung*>(modal);
            ASSERT_NE(m, nullptr);
            answer = peer->ask(QString::fromLatin1(c.change));
            m->btnClose->click();
        }};
        boxes->clear();
        boxes->enqueue(MessageAnswer::Yes);
        w.btnMahnungClick();
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(answer, QStringLiteral("OK"));
        EXPECT_EQ(boxes->last().text, c.text);
        EXPECT_EQ(item("RG-1", "O_Mahnungen").toInt(), c.level);
    }
}

// The other workstation types a payment on a settled item while this one moves the settled items
// into the archive: that item stays with its payments, the end notice says so, and the payment
// is posted afterwards; the other settled item moves.
TEST_F(OpenItemTwoWorkstations, TheArchiveMoveLeavesAnItemWhosePaymentIsBeingTyped)
{
    if (!qEnvironmentVariableIsEmpty(kOpenItemPeerEnv))
        GTEST_SKIP();
    auto peer = startPeer();
    ASSERT_TRUE(peer);
    ASSERT_EQ(peer->ask(QStringLiteral("settle RG-1")), QStringLiteral("OK"));
    ASSERT_EQ(peer->ask(QStringLiteral("settle RG-2")), QStringLiteral("OK"));
    ASSERT_EQ(peer->ask(QStringLiteral("begin-pay RG-1 321.30")), QStringLiteral("OK"));

    TF_Oposten& w = window();
    w.ApplyFilter(OPFilterSettled);
    {
        ModalScript script({CutoffStep("28.02.2026"), [](QWidget* modal) {
                                auto* form = qobject_cast<TF_Auslag*>(modal);
                                ASSERT_NE(form, nullptr);
                                form->btnStart->click(); // the move
                                form->btnStart->click(); // closes
                            }});
        w.sbtnAuslagClick();
        EXPECT_EQ(script.remaining(), 0);
    }
    const QStringList texts = boxes->texts();
    EXPECT_TRUE(texts.contains(QStringLiteral(
        "Datenauslagerung beendet.\r\r1 Beleg wurde nicht ausgelagert, weil er an einem anderen Arbeitsplatz "
        "bearbeitet wird:\rRG-1: Datensatz ist gesperrt von anna.\rSie bleiben in den aktuellen Daten.")))
        << texts.join(u'|').toStdString();
    EXPECT_TRUE(item("RG-1", "R_ID").isValid());
    EXPECT_FALSE(item("RG-1", "R_Selected").toBool());
    EXPECT_FALSE(item("RG-2", "R_ID").isValid()); // moved

    EXPECT_EQ(peer->ask(QStringLiteral("post-pay RG-1")), QStringLiteral("OK"));
    EXPECT_EQ(paymentCount("RG-1"), 1);
    EXPECT_NEAR(storedPayments("RG-1"), 321.30, 0.001);
}
