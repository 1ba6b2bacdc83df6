// Two workstations on one open item: the other one is this test binary again. What a payment or a
// dunning level decides is read under the item's lock; a change made meanwhile on the other
// workstation is never lost, and a level it changed is not overwritten.
#include "OpostenFixture.h"
#include "accounts/Auslag.h"
#include "accounts/AuslagMove.h"
#include "accounts/EditMahnung.h"
#include "accounts/EditMahnungRules.h"
#include "accounts/OpenItemWindowParts.h"
#include "accounts/OpostenAuslagRules.h"
#include "accounts/OpostenRules.h"
#include "accounts/PaymentItemHold.h"
#include "accounts/payables/OpER.h"
#include "accounts/payables/OpERRules.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesOpenItems.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "support/LoopIdle.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"
#include "support/PeerProcess.h"
#include "support/PeerServe.h"
#include "support/TypeKeys.h"
#include "support/WorkstationPeer.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <tuple>
#include <utility>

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
            NetdirPath + QLatin1Char('|') + MandantDataPath + QLatin1Char('|') + MandantAblgPath,
            QStringLiteral("OpenItemPeer.Serve"));
        if (peer->answer() != QLatin1String("READY"))
            return {};
        return peer;
    }

    static double storedPayments(const char* nr) { return SumOPZahlungen(QString::fromLatin1(nr)); }

    // "Erledigte Rechnungen", "Auslagern" clicked, the cut-off entered and the move started.
    static void moveSettledUpTo(TF_Oposten& w, const char* cutoff)
    {
        w.ApplyFilter(OPFilterSettled);
        ModalScript script({CutoffStep(cutoff), [](QWidget* modal) {
                                auto* form = qobject_cast<TF_Auslag*>(modal);
                                ASSERT_NE(form, nullptr);
                                form->btnStart->click(); // the move
                                form->btnStart->click(); // closes
                            }});
        QTest::mouseClick(w.sbtnAuslag, Qt::LeftButton);
        EXPECT_EQ(script.remaining(), 0);
    }
};

} // namespace

// The other workstation: "pay <item> <amount>" books a payment as the window does ("begin-pay"
// types it in, "post-pay" posts it), "level <item> <level>" and "settle <item>" change the item,
// "delete <table> <number>" deletes a row and "move <cut-off>" moves the settled items up to
// the cut-off (yyyy-mm-dd) into the archive.
TEST(OpenItemPeer, Serve)
{
    const QString setup = qEnvironmentVariable(kOpenItemPeerEnv);
    if (setup.isEmpty())
        GTEST_SKIP() << "runs only as the second workstation of the open-item tests";
    Session::instance().addAlias(QStringLiteral("TuloDB"), setup.section(QLatin1Char('|'), 1, 1));
    Session::instance().addAlias(QStringLiteral("AblageDB"), setup.section(QLatin1Char('|'), 2, 2));
    CurrentUser.rights[kOpostenRight] = 63;
    {
        Table items(QStringLiteral("TuloDB"), QStringLiteral("OpKopf.DB"));
        Table payments;
        SetupPaymentTable(payments, items, [] {});
        items.open();
        payments.open();
        ServePeerCommands(
            setup.section(QLatin1Char('|'), 0, 0), QStringLiteral("anna"), [&](const QStringList& a) {
                if (a.value(0) == QLatin1String("post-pay")) { // the payment "begin-pay" started
                    payments.post();
                    return QString();
                }
                if (a.value(0) == QLatin1String("delete")) {
                    Table t(QStringLiteral("TuloDB"), a.value(1));
                    t.open();
                    if (!t.locate(QStringLiteral("R_Nr"), a.value(2)))
                        throw EDatabaseError(QStringLiteral("nicht gefunden"));
                    t.deleteRecord();
                    return QString();
                }
                if (a.value(0) == QLatin1String("move")) {
                    const TDateTime cutoff = DateValueFromDate(QDate::fromString(a.value(1), Qt::ISODate));
                    ClearOpostenAuslagMarks();
                    MarkOpostenForAuslagerung(cutoff);
                    const AuslagRunResult moved
                        = RunAuslagerung({QStringLiteral("OpKopf.DB"), QStringLiteral("OPSatz.db"),
                            QStringLiteral("Rechkopf.DB"), QStringLiteral("Rechsatz.db")});
                    FinishOpostenAuslagerung(cutoff);
                    return QStringLiteral(" %1").arg(moved.moved);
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
    // While this workstation's payment is typed and while it is written, the other pays on the item.
    QStringList between;
    w.TabZahlung()->afterPost = [&, after = w.TabZahlung()->afterPost](Table& t) {
        between << peer->ask(QStringLiteral("pay RG-1 50"));
        after(t);
    };
    auto* nav = w.findChild<DbNavigator*>(QStringLiteral("NavZahlung"));
    ASSERT_TRUE(nav->btnClick(DbNavigator::Insert));
    between << peer->ask(QStringLiteral("pay RG-1 50"));
    w.TabZahlung()->fieldByName(QStringLiteral("OZ_Betrag"))->setAsCurrency(19.0);
    ASSERT_TRUE(nav->btnClick(DbNavigator::Post)) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(between, (QStringList{Locked(), Locked()}));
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
    moveSettledUpTo(w, "28.02.2026");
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

namespace
{

// Both workstations are "Chef", as in an office where everyone works under one name.
const QString kSameUser = QStringLiteral("Chef");

// The rows of OpKopf.DB without an invoice number.
int ItemsWithoutNumber()
{
    Table t(MandantDataPath, QStringLiteral("OpKopf.DB"));
    t.open();
    int n = 0;
    for (t.first(); !t.eof(); t.next())
        n += t.fieldByName(QStringLiteral("R_Nr"))->asString().isEmpty();
    return n;
}

// This workstation's session under the user both work as.
void WorkAsSameUser()
{
    SessionRegistry::instance().stop();
    SessionRegistry::instance().start(NetdirPath, kSameUser);
    CurrentUser.name = kSameUser;
}

void SetSettled(const QString& table, const char* nr)
{
    Table t(MandantDataPath, table);
    t.open();
    ASSERT_TRUE(t.locate(QStringLiteral("R_Nr"), QString::fromLatin1(nr)));
    t.edit();
    RowValue::Set(t, "O_Erledigt", true);
    t.post();
}

// The payments of the table that still carry the archive move's mark.
int MarkedPayments(const QString& table)
{
    Table t(MandantDataPath, table);
    t.open();
    int n = 0;
    for (t.first(); !t.eof(); t.next())
        n += RowValue::Bool(t, "OZ_Selected");
    return n;
}

// The step of the move's window "Daten auslagern": the other workstation saves a payment on the
// item ("plus" and "save", with the prefix "er" on a payable) before "&Starten" is pressed; its
// answers go to `answers`.
ModalScript::Step PaidBeforeStart(
    WorkstationPeer& peer, const char* prefix, const char* nr, QStringList& answers)
{
    return [&peer, prefix, nr, &answers](QWidget* modal) {
        auto* form = qobject_cast<TF_Auslag*>(modal);
        ASSERT_NE(form, nullptr);
        answers << peer.ask(QStringLiteral("%1plus %2").arg(QLatin1String(prefix), QLatin1String(nr)))
                << peer.ask(QLatin1String(prefix) + QStringLiteral("save"));
        form->btnStart->click(); // the move
        form->btnStart->click(); // closes
    };
}

} // namespace

// The other workstation at its window "Offene Posten", or with "er…" at "Offene
// Eingangsrechnungen": "plus <item>" clicks "+" of the payments with the list holding the keyboard
// and types 5,00; "save" presses F10 and answers with the boxes it showed.
TEST(OpenItemWindowPeer, Serve)
{
    if (!WorkstationPeer::isPeer())
        GTEST_SKIP() << "runs only as the second workstation of the open-item tests";
    std::unique_ptr<TF_Oposten> w;
    std::unique_ptr<TF_OpER> er;
    ServeWorkstation(
        [&w, &er](TDataModule1& dm, const QStringList& args) {
            CurrentUser.name = kSameUser;
            const bool payable = args.value(0).startsWith(QLatin1String("er"));
            if (payable && !er) {
                if (!dm.TabOErKopf->isActive())
                    dm.TabOErKopf->open();
                er = std::make_unique<TF_OpER>();
                er->ApplyFilter(OpERFilterAll);
                er->show();
            } else if (!payable && !w) {
                if (!dm.TabOposten->isActive())
                    dm.TabOposten->open();
                w = std::make_unique<TF_Oposten>();
                w->TabZahlung()->open();
                w->ApplyFilter(OPFilterAll);
                w->show();
            }
            QWidget* window = payable ? static_cast<QWidget*>(er.get()) : w.get();
            Table* list = payable ? dm.TabOErKopf : dm.TabOposten;
            Table* payments = payable ? er->TabZahlung() : w->TabZahlung();
            QApplication::setActiveWindow(window);
            if (args.value(0).endsWith(QLatin1String("plus"))) {
                list->refresh();
                if (!list->locate(QStringLiteral("R_Nr"), args.value(1)))
                    throw EDatabaseError(QStringLiteral("nicht gefunden"));
                (payable ? er->GridOpER : w->GridOposten)->setFocus();
                auto* nav = window->findChild<DbNavigator*>(QStringLiteral("NavZahlung"));
                QTest::mouseClick(nav->button(DbNavigator::Insert), Qt::LeftButton);
                if (payments->state() != dsInsert)
                    throw EDatabaseError(QStringLiteral("nicht begonnen"));
                TypeFocused(QStringLiteral("5,00"));
                PressFocused(Qt::Key_Return);
                return QString();
            }
            ScopedMessageScript shown;
            PressFocused(Qt::Key_F10);
            return QLatin1Char(' ') + shown->texts().join(u'|');
        },
        kSameUser);
    w.reset();
    er.reset();
}

// The same user on both workstations: the other one begins a payment on the settled RG-1 with
// "+" while this one moves the settled items into the archive. RG-1 stays, named with its holder in
// the end notice, and the payment is booked on it afterwards; RG-2 moves.
TEST_F(OpenItemTwoWorkstations, TheArchiveMoveLeavesAnItemWhosePaymentBeganWithPlusUnderTheSameUser)
{
    if (WorkstationPeer::isPeer() || !qEnvironmentVariableIsEmpty(kOpenItemPeerEnv))
        GTEST_SKIP();
    WorkAsSameUser();
    for (const char* nr : {"RG-1", "RG-2"})
        SetSettled(QStringLiteral("OpKopf.DB"), nr);
    WorkstationPeer peer(home.path(), QStringLiteral("OpenItemWindowPeer.Serve"));
    ASSERT_EQ(peer.answer(), QStringLiteral("READY"));
    ASSERT_EQ(peer.ask(QStringLiteral("plus RG-1")), QStringLiteral("OK"));

    TF_Oposten& w = window();
    moveSettledUpTo(w, "28.02.2026");
    EXPECT_TRUE(boxes->texts().contains(QStringLiteral(
        "Datenauslagerung beendet.\r\r1 Beleg wurde nicht ausgelagert, weil er an einem anderen "
        "Arbeitsplatz bearbeitet wird:\rRG-1: Datensatz ist gesperrt von Chef.\rSie bleiben in "
        "den aktuellen Daten.")))
        << boxes->texts().join(u'|').toStdString();
    EXPECT_TRUE(item("RG-1", "R_ID").isValid());
    EXPECT_FALSE(item("RG-2", "R_ID").isValid()); // moved

    // Saved at the other workstation: no box, the payment booked on its item.
    EXPECT_EQ(peer.ask(QStringLiteral("save")), QStringLiteral("OK"));
    EXPECT_EQ(paymentCount("RG-1"), 1);
    EXPECT_NEAR(storedPayments("RG-1"), 5.0, 0.001);
    EXPECT_NEAR(item("RG-1", "O_ZahlSumme").toDouble(), 5.0, 0.001);
    EXPECT_EQ(ItemsWithoutNumber(), 0);
}

// A payment typed while its item leaves the open items at the other workstation. This one is in no
// session list here, so no lock keeps the item: its payment's post is refused whole with one box,
// the typed payment is dropped, and nothing is written, no payment without its item and no blank
// item. The same for a payable.
TEST_F(OpenItemTwoWorkstations, APaymentForAnItemGoneMeanwhileWritesNothing)
{
    if (WorkstationPeer::isPeer() || !qEnvironmentVariableIsEmpty(kOpenItemPeerEnv))
        GTEST_SKIP();
    SessionRegistry::instance().stop();
    auto peer = startPeer();
    ASSERT_TRUE(peer);
    const struct {
        const char* name;
        const char* meanwhile;
        QString answer;
    } cases[] = {{"deleted", "delete OpKopf.DB RG-1", QStringLiteral("OK")},
        {"moved into the archive", "move 2026-02-28", QStringLiteral("OK 1")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!item("RG-1", "R_ID").isValid())
            addItem(1, "RG-1", 12, 7, 119.0, QDate(2026, 1, 10));
        ASSERT_EQ(peer->ask(QStringLiteral("settle RG-1")), QStringLiteral("OK"));
        if (dm().TabOposten->isActive())
            dm().TabOposten->refresh();
        TF_Oposten& w = window();
        QApplication::setActiveWindow(&w);
        w.GridOposten->setFocus();
        QTest::mouseClick(
            w.findChild<DbNavigator*>(QStringLiteral("NavZahlung"))->button(DbNavigator::Insert),
            Qt::LeftButton);
        ASSERT_EQ(w.TabZahlung()->state(), dsInsert) << boxes->texts().join(u'|').toStdString();
        TypeFocused(QStringLiteral("5,00"));
        PressFocused(Qt::Key_Return);
        ASSERT_EQ(peer->ask(QString::fromLatin1(c.meanwhile)), c.answer);
        boxes->clear();
        PressFocused(Qt::Key_F10);
        EXPECT_EQ(boxes->texts(), QStringList{PaymentItemGoneText(QStringLiteral("RG-1"))});
        EXPECT_EQ(w.TabZahlung()->state(), dsBrowse);
        EXPECT_EQ(paymentCount("RG-1"), 0);
        EXPECT_FALSE(item("RG-1", "R_ID").isValid());
        EXPECT_EQ(ItemsWithoutNumber(), 0);
        window_.reset();
    }

    addRow(QStringLiteral("Liefrnt.db"), {{"K_ID", 1}, {"K_Nr", 70}, {"K_Match", "HOLZBAU"}});
    addRow(QStringLiteral("OERkopf.DB"),
        {{"R_ID", 1}, {"R_Nr", "ER-1"}, {"R_KundenNr", 70}, {"R_Brutto", 119.0}, {"O_ZahlSumme", 0.0},
            {"O_OffenSumme", 119.0}, {"O_Erledigt", false}});
    CurrentUser.rights[kOpERRight] = 63;
    dm().TabOErKopf->open();
    TF_OpER payables;
    payables.ApplyFilter(OpERFilterAll);
    payables.show();
    ASSERT_TRUE(dm().TabOErKopf->locate(QStringLiteral("R_Nr"), QStringLiteral("ER-1")));
    QApplication::setActiveWindow(&payables);
    payables.GridOpER->setFocus();
    QTest::mouseClick(
        payables.findChild<DbNavigator*>(QStringLiteral("NavZahlung"))->button(DbNavigator::Insert),
        Qt::LeftButton);
    ASSERT_EQ(payables.TabZahlung()->state(), dsInsert) << boxes->texts().join(u'|').toStdString();
    TypeFocused(QStringLiteral("19"));
    PressFocused(Qt::Key_Return);
    ASSERT_EQ(peer->ask(QStringLiteral("delete OERkopf.DB ER-1")), QStringLiteral("OK"));
    boxes->clear();
    PressFocused(Qt::Key_F10);
    EXPECT_EQ(boxes->texts(), QStringList{PaymentItemGoneText(QStringLiteral("ER-1"))});
    EXPECT_EQ(payables.TabZahlung()->state(), dsBrowse);
    Table erPayments(MandantDataPath, QStringLiteral("ERZahl.db"));
    erPayments.open();
    EXPECT_EQ(erPayments.recordCount(), 0);
    Table erItems(MandantDataPath, QStringLiteral("OERkopf.DB"));
    erItems.open();
    EXPECT_EQ(erItems.recordCount(), 0);
}

// The other workstation saves a payment on a settled item while this one's move waits for
// "&Starten" (RG-1 was paid there before as well): the move marks what is stored at its start, so
// RG-1 goes with both payments in its history, and they are deleted with it; RG-2 moves too.
TEST_F(OpenItemTwoWorkstations, AnItemPaidWhileTheMoveWaitsForStartMovesWithEveryPayment)
{
    if (WorkstationPeer::isPeer() || !qEnvironmentVariableIsEmpty(kOpenItemPeerEnv))
        GTEST_SKIP();
    WorkAsSameUser();
    WorkstationPeer peer(home.path(), QStringLiteral("OpenItemWindowPeer.Serve"));
    ASSERT_EQ(peer.answer(), QStringLiteral("READY"));
    ASSERT_EQ(peer.ask(QStringLiteral("plus RG-1")), QStringLiteral("OK"));
    ASSERT_EQ(peer.ask(QStringLiteral("save")), QStringLiteral("OK"));
    for (const char* nr : {"RG-1", "RG-2"})
        SetSettled(QStringLiteral("OpKopf.DB"), nr);

    TF_Oposten& w = window();
    w.ApplyFilter(OPFilterSettled);
    QStringList meanwhile;
    ModalScript script({CutoffStep("28.02.2026"), PaidBeforeStart(peer, "", "RG-1", meanwhile)});
    QTest::mouseClick(w.sbtnAuslag, Qt::LeftButton);
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(meanwhile, (QStringList{QStringLiteral("OK"), QStringLiteral("OK")}));
    EXPECT_TRUE(boxes->texts().contains(QStringLiteral("Datenauslagerung beendet.")))
        << boxes->texts().join(u'|').toStdString();
    for (const char* nr : {"RG-1", "RG-2"})
        EXPECT_FALSE(item(nr, "R_ID").isValid()) << nr; // moved
    EXPECT_EQ(paymentCount("RG-1"), 0);
    EXPECT_EQ(MarkedPayments(QStringLiteral("OPZahl.db")), 0);
    Table archived(MandantAblgPath, QStringLiteral("Rechkopf.DB"));
    archived.open();
    ASSERT_TRUE(archived.locate(QStringLiteral("R_Nr"), QStringLiteral("RG-1")));
    EXPECT_EQ(RowValue::Str(archived, "R_Memo").count(u'\r'), 2) << "both payments in the history";
}

// The same for the payables: a payment saved on ER-1 while the move waits goes with ER-1; both
// payables move and no payment is left.
TEST_F(OpenItemTwoWorkstations, APayablePaidWhileTheMoveWaitsForStartMovesWithItsPayment)
{
    if (WorkstationPeer::isPeer() || !qEnvironmentVariableIsEmpty(kOpenItemPeerEnv))
        GTEST_SKIP();
    WorkAsSameUser();
    addRow(QStringLiteral("Liefrnt.db"), {{"K_ID", 1}, {"K_Nr", 70}, {"K_Match", "HOLZBAU"}});
    for (const int id : {1, 2})
        addRow(QStringLiteral("OERkopf.DB"),
            {{"R_ID", id}, {"R_Nr", QStringLiteral("ER-%1").arg(id)}, {"R_KundenNr", 70}, {"R_Brutto", 119.0},
                {"O_ZahlSumme", 119.0}, {"O_OffenSumme", 0.0}, {"O_Erledigt", true}});
    CurrentUser.rights[kOpERRight] = 63;
    WorkstationPeer peer(home.path(), QStringLiteral("OpenItemWindowPeer.Serve"));
    ASSERT_EQ(peer.answer(), QStringLiteral("READY"));

    dm().TabOErKopf->open();
    TF_OpER payables;
    payables.ApplyFilter(OpERFilterSettled);
    payables.show();
    QStringList meanwhile;
    ModalScript script{PaidBeforeStart(peer, "er", "ER-1", meanwhile)};
    QTest::mouseClick(payables.sbtnAuslag, Qt::LeftButton);
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(meanwhile, (QStringList{QStringLiteral("OK"), QStringLiteral("OK")}));
    EXPECT_TRUE(boxes->texts().contains(QStringLiteral("Datenauslagerung beendet.")))
        << boxes->texts().join(u'|').toStdString();
    Table erItems(MandantDataPath, QStringLiteral("OERkopf.DB"));
    erItems.open();
    EXPECT_EQ(erItems.recordCount(), 0);
    Table erPayments(MandantDataPath, QStringLiteral("ERZahl.db"));
    erPayments.open();
    EXPECT_EQ(erPayments.recordCount(), 0);
}

// The other workstation moves RG-1 into the archive while this one lists it. Clicking its row
// names it in a note, and the list shows what is stored: the row leaves, no row is blank, and the
// payment begun with "+" is booked on the item the list shows.
TEST_F(OpenItemTwoWorkstations, ARowArchivedMeanwhileLeavesTheListWithANoteNamingIt)
{
    if (WorkstationPeer::isPeer() || !qEnvironmentVariableIsEmpty(kOpenItemPeerEnv))
        GTEST_SKIP();
    auto peer = startPeer();
    ASSERT_TRUE(peer);
    ASSERT_EQ(peer->ask(QStringLiteral("settle RG-1")), QStringLiteral("OK"));
    TF_Oposten& w = window("RG-3");
    QApplication::setActiveWindow(&w);
    Table* list = dm().TabOposten;
    const int nrColumn = w.GridOposten->columnIndexOfField(QStringLiteral("R_Nr"));
    const auto rowOf = [&](const char* nr) {
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->displayTextAt(r, list->fieldByName(QStringLiteral("R_Nr"))->index())
                == QLatin1String(nr))
                return r;
        return -1;
    };
    const int row = rowOf("RG-1");
    ASSERT_GE(row, 0);
    ASSERT_EQ(peer->ask(QStringLiteral("move 2026-02-28")), QStringLiteral("OK 1"));

    boxes->clear();
    ClickCell(w.GridOposten, row, nrColumn);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(boxes->texts(), QStringList{OpenItemGoneText(QStringLiteral("RG-1"))});
    EXPECT_EQ(list->rowCount(), 2);
    EXPECT_EQ(rowOf("RG-1"), -1);
    EXPECT_EQ(rowOf(""), -1);
    const QString shown = RowValue::Str(list, "R_Nr");
    EXPECT_FALSE(shown.isEmpty());

    boxes->clear();
    w.GridOposten->setFocus();
    QTest::mouseClick(
        w.findChild<DbNavigator*>(QStringLiteral("NavZahlung"))->button(DbNavigator::Insert), Qt::LeftButton);
    ASSERT_EQ(w.TabZahlung()->state(), dsInsert) << boxes->texts().join(u'|').toStdString();
    TypeFocused(QStringLiteral("5,00"));
    PressFocused(Qt::Key_Return);
    PressFocused(Qt::Key_F10);
    EXPECT_EQ(boxes->texts(), QStringList());
    EXPECT_NEAR(storedPayments(shown.toLatin1().constData()), 5.0, 0.001);
}

// The other workstation deletes the item this one's list is about to show. Once the list has read
// what is stored, the balances and the record position are those of the row it shows, not of the
// item that left; in the open receivables and in the open payables.
TEST_F(OpenItemTwoWorkstations, AfterARowGoneMeanwhileBalancesAndPositionFollowTheRowShown)
{
    if (WorkstationPeer::isPeer() || !qEnvironmentVariableIsEmpty(kOpenItemPeerEnv))
        GTEST_SKIP();
    auto peer = startPeer();
    ASSERT_TRUE(peer);
    const auto rowOf = [](Table* list, const char* nr) {
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->displayTextAt(r, list->fieldByName(QStringLiteral("R_Nr"))->index())
                == QLatin1String(nr))
                return r;
        return -1;
    };
    const auto position = [](Table* list) { return std::pair(qMax(0, list->recNo()), list->recordCount()); };
    // The other workstation deletes the item, then this one clicks its row: a note names it.
    const auto clickGone = [&](DbGrid* grid, Table* list, const char* table, const char* nr) {
        const int row = rowOf(list, nr);
        ASSERT_GE(row, 0);
        ASSERT_EQ(peer->ask(QStringLiteral("delete %1 %2").arg(table, nr)), QStringLiteral("OK"));
        boxes->clear();
        ClickCell(grid, row, grid->columnIndexOfField(QStringLiteral("R_Nr")));
        ASSERT_TRUE(RunUntilIdle());
        ASSERT_EQ(boxes->texts(), QStringList{OpenItemGoneText(QString::fromLatin1(nr))});
        ASSERT_EQ(rowOf(list, nr), -1);
    };

    TF_Oposten& w = window("RG-3");
    QApplication::setActiveWindow(&w);
    Table* items = dm().TabOposten;
    clickGone(w.GridOposten, items, "OpKopf.DB", "RG-1");
    if (HasFatalFailure())
        return;
    const TOPSalden salden = OPSalden(RowValue::Int(items, "R_ObjektNr"), RowValue::Int(items, "R_KundenNr"));
    EXPECT_EQ(w.LabelObjektSaldo->text(), OpenItemSaldoText(salden.objekt));
    EXPECT_EQ(w.LabelKundeSaldo->text(), OpenItemSaldoText(salden.kunde));
    EXPECT_EQ(std::pair(w.LabelRecNo->text().trimmed().toInt(), w.LabelRecCount->text().trimmed().toInt()),
        position(items));
    window_.reset();

    for (const auto& [id, nr, supplier] : {std::tuple(1, "ER-1", 70), std::tuple(2, "ER-2", 71)}) {
        addRow(QStringLiteral("Liefrnt.db"), {{"K_ID", id}, {"K_Nr", supplier}});
        addRow(QStringLiteral("OERkopf.DB"),
            {{"R_ID", id}, {"R_Nr", nr}, {"R_KundenNr", supplier}, {"R_Brutto", 100.0 * id},
                {"O_ZahlSumme", 0.0}, {"O_OffenSumme", 100.0 * id}, {"O_Erledigt", false}});
    }
    CurrentUser.rights[kOpERRight] = 63;
    Table* payables = dm().TabOErKopf;
    payables->open();
    TF_OpER er;
    er.ApplyFilter(OpERFilterAll);
    er.show();
    QApplication::setActiveWindow(&er);
    ASSERT_TRUE(payables->locate(QStringLiteral("R_Nr"), QStringLiteral("ER-2")));
    clickGone(er.GridOpER, payables, "OERkopf.DB", "ER-1");
    if (HasFatalFailure())
        return;
    EXPECT_EQ(RowValue::Str(payables, "R_Nr"), QStringLiteral("ER-2"));
    EXPECT_EQ(er.LabelLieferantSaldo->text(), OpenItemSaldoText(ERSalden(71).lieferant));
    const auto [number, count] = position(payables);
    EXPECT_EQ(er.LabelRecordPosition->text(),
        QString::number(number).rightJustified(5) + QStringLiteral(" / ")
            + QString::number(count).rightJustified(5));
}
