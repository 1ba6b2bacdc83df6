// A booked invoice changed on two workstations at once: the turnover of the customer, the cost
// types and the article always equal what the stored invoice gives, and no change is lost unseen.
#include "RulesDocLineFixture.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DataToolRechBooking.h"
#include "platform/db/store/SyncCounter.h"
#include "platform/db/table/TableWriteWatch.h"
#include "support/WorkstationPeer.h"

#include <QDate>

#include <iostream>
#include <optional>

namespace
{

// Rounds of each race; a run by hand asks for more (VERIMO_RACE_ROUNDS=100).
int RaceRounds()
{
    const int asked = qEnvironmentVariableIntValue("VERIMO_RACE_ROUNDS");
    return asked > 0 ? asked : 4;
}

// Invoice 1 of object 12 (customer 30, object id 7), booked, with two article lines on revenue
// account 2: 3 × 25,00 and 2 × 10,00.
class BookedInvoiceRace : public RulesDocLineFixture
{
protected:
    void SetUp() override
    {
        RulesDocLineFixture::SetUp();
        if (WorkstationPeer::isPeer())
            return;
        setCompany({{"F_NextNrRg", 1}, {"F_FormatNrRg", "RG-jj-0000"}});
        addArtikel(1, 0, QStringLiteral("000001"), 5, 0, false);
        header = 1;
        addRow("Rechkopf.DB",
            {{"R_ID", header}, {"R_Nr", "*000001"}, {"R_KundenNr", 30}, {"R_ObjektNr", 12}, {"R_Creator", 1},
                {"R_DatumDruck", QDate::currentDate()}, {"R_Buchung", 0}});
        for (const auto& [menge, preis] : {std::pair{3.0, 25.0}, std::pair{2.0, 10.0}}) {
            const int id = 11 + int(lines.size());
            addRow("Rechsatz.db",
                {{"S_ID", id}, {"S_Ref", header}, {"S_PosNr", (id - 10) * 1000000}, {"S_PosArt", 0},
                    {"S_PosTyp", 0}, {"S_MatID", 1}, {"S_ErloesKonto", 2}, {"S_Menge", menge},
                    {"S_EPreis", preis}, {"S_MwstKz", 1}, {"S_Mwst", 19.0}, {"S_Netto", menge * preis},
                    {"S_MwstBetrag", menge * preis * 0.19}, {"S_Brutto", menge * preis * 1.19}});
            lines << id;
        }
        dm().TabRechKopf->refresh();
        dm().TabRechSatz->refresh();
        ASSERT_TRUE(dm().TabRechKopf->locate("R_ID", header));
        CalcDocTotalsKeepLines(*dm().TabRechSatz, *dm().TabRechKopf);
        dm().TabRechKopf->post();
        ASSERT_TRUE(dm().TabRechKopf->locate("R_ID", header));
        ASSERT_TRUE(BookRechnung(dm(), *dm().TabRechKopf));
        expectStatisticsOfStoredInvoice();
    }

    void TearDown() override
    {
        peer_.reset();
        RulesDocLineFixture::TearDown();
    }

    WorkstationPeer& peer()
    {
        if (!peer_) {
            peer_.emplace(home.path(), QStringLiteral("BookedInvoiceRacePeer.Serve"));
            EXPECT_EQ(peer_->answer(), "READY");
        }
        return *peer_;
    }

    // The sum of a field over the rows holding the key.
    static double sumOf(
        const QString& table, const QString& keyFields, const QVariantList& key, const char* field)
    {
        Table t(MandantDataPath, table);
        t.open();
        const QStringList names = keyFields.split(u';');
        double sum = 0;
        for (t.first(); !t.eof(); t.next()) {
            bool match = true;
            for (int i = 0; i < names.size(); ++i)
                match = match && t.fieldByName(names[i])->asInteger() == key[i].toInt();
            sum += match ? t.fieldByName(QString::fromLatin1(field))->asFloat() : 0.0;
        }
        return sum;
    }

    // Every month's customer, cost-type and article turnover and the customer's total are those of
    // the stored invoice (the only booked document), whichever month its date is in now.
    void expectStatisticsOfStoredInvoice()
    {
        const QDate date = stored("Rechkopf.DB", "R_ID", header, "R_DatumDruck").toDate();
        const double net = stored("Rechkopf.DB", "R_ID", header, "R_Netto").toDouble();
        const double gross = stored("Rechkopf.DB", "R_ID", header, "R_Brutto").toDouble();
        double linesNet = 0;
        for (const int id : std::as_const(lines))
            linesNet += stored("Rechsatz.db", "S_ID", id, "S_Netto").toDouble();
        EXPECT_NEAR(net, linesNet, 0.001);
        for (const QDate& month : {QDate::currentDate(), otherMonth()}) {
            const bool booked = month.year() == date.year() && month.month() == date.month();
            SCOPED_TRACE(month.toString(Qt::ISODate).toStdString());
            EXPECT_NEAR(
                sumOf("KUmsatz.DB", "U_Kunde;U_Jahr;U_Monat", {30, month.year(), month.month()}, "U_Betrag"),
                booked ? net : 0.0, 0.001);
            EXPECT_NEAR(sumOf("KostSumD.db", "K_Jahr;K_Monat;K_Kostart;K_ObjektID",
                            {month.year(), month.month(), 2, 7}, "K_Erloes"),
                booked ? linesNet : 0.0, 0.001);
            EXPECT_NEAR(sumOf("AUmsatz.DB", "U_Jahr;U_Monat", {month.year(), month.month()}, "U_Betrag"),
                booked ? linesNet : 0.0, 0.001);
        }
        EXPECT_NEAR(sumOf("Kunden.DB", "K_Nr", {30}, "K_UmsGesamt"), gross, 0.001);
    }

    static QDate otherMonth() { return QDate::currentDate().addMonths(-1); }

    // This workstation's edit of a row of the module's table: refused while the other workstation
    // holds the row (tried again), otherwise it shows the row as stored.
    static void editWhenFree(Table* table)
    {
        for (;;) {
            try {
                table->edit();
                return;
            } catch (const EDatabaseError& e) {
                ASSERT_EQ(e.code(), DbErrorCode::RecordLocked) << e.message().toStdString();
            }
        }
    }

    int header = 0;
    QList<int> lines;

private:
    std::optional<WorkstationPeer> peer_;
};

} // namespace

// The other workstation, its data syncs as slow as a busy file server's: "change <S_ID> <menge>"
// stores the line's new quantity through its module's lines, announcing "PEER INSIDE" from the
// write's transaction before its commit; it answers the quantity stored, or "refused".
TEST(BookedInvoiceRacePeer, Serve)
{
    if (!WorkstationPeer::isPeer())
        GTEST_SKIP() << "runs only as the second workstation of the booked-invoice races";
    SyncCounter slowCommits(60);
    bool announce = false;
    TableWriteWatch inside(kTuloDB, QStringLiteral("Rechsatz.db"), [&announce](Table&, bool) {
        if (std::exchange(announce, false))
            std::cout << "PEER INSIDE" << std::endl;
    });
    ServeWorkstation([&announce](TDataModule1& dm, const QStringList& args) {
        OpenRechTables(dm, false);
        Table& lines = *dm.TabRechSatz;
        if (args.value(0) != QLatin1String("change"))
            return QString();
        dm.TabRechKopf->refresh();
        lines.refresh();
        if (!lines.locate(QStringLiteral("S_ID"), args.value(1).toInt()))
            throw EDatabaseError(QStringLiteral("nicht gefunden"));
        if (!dm.TabRechKopf->locate(QStringLiteral("R_ID"), lines.fieldByName("S_Ref")->asInteger()))
            throw EDatabaseError(QStringLiteral("nicht gefunden"));
        lines.locate(QStringLiteral("S_ID"), args.value(1).toInt());
        announce = true;
        try {
            lines.edit();
            lines.fieldByName(QStringLiteral("S_Menge"))->setAsFloat(args.value(2).toDouble());
            lines.post();
        } catch (const EDatabaseError&) {
            if (lines.state() != dsBrowse)
                lines.cancel();
            announce = false;
            return QStringLiteral(" refused");
        }
        return QStringLiteral(" %1").arg(lines.fieldByName(QStringLiteral("S_Menge"))->asFloat());
    });
}

// The same line changed on both workstations at about the same moment: this one's edit waits for
// the other's commit (or is refused while the other holds the line) and then starts from the
// quantity the other stored; the line keeps this one's quantity and the turnover follows it.
TEST_F(BookedInvoiceRace, TheSameLineChangedOnTwoWorkstationsLosesNothing)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    Table* l = dm().TabRechSatz;
    for (int round = 0; round < RaceRounds(); ++round) {
        SCOPED_TRACE(round);
        const double theirs = 5 + round;
        const double mine = 20 + round;
        peer().send(QStringLiteral("change %1 %2").arg(lines[0]).arg(theirs));
        ASSERT_EQ(peer().answer(), "INSIDE");
        ASSERT_TRUE(l->locate("S_ID", lines[0]));
        editWhenFree(l);
        EXPECT_EQ(l->fieldByName("S_Menge")->asFloat(), theirs) << "started from a row not yet committed";
        l->fieldByName("S_Menge")->setAsFloat(mine);
        l->post();
        EXPECT_EQ(peer().answer(), QStringLiteral("OK %1").arg(theirs));
        EXPECT_EQ(stored("Rechsatz.db", "S_ID", lines[0], "S_Menge").toDouble(), mine);
        expectStatisticsOfStoredInvoice();
    }
}

// A line stored on the other workstation while this one changes the invoice's date in the list:
// the date change books the totals as stored with the line, in the new month, and takes back
// exactly what the old month held.
TEST_F(BookedInvoiceRace, ALineStoredWhileTheListChangesTheDateLosesNothing)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    Table* h = dm().TabRechKopf;
    for (int round = 0; round < RaceRounds(); ++round) {
        SCOPED_TRACE(round);
        peer().send(QStringLiteral("change %1 %2").arg(lines[1]).arg(4 + round));
        ASSERT_EQ(peer().answer(), "INSIDE");
        ASSERT_TRUE(h->locate("R_ID", header));
        editWhenFree(h);
        h->fieldByName("R_DatumDruck")->setAsDate(round % 2 == 0 ? otherMonth() : QDate::currentDate());
        h->fieldByName("R_Selected")->setAsBoolean(false);
        h->post();
        EXPECT_EQ(peer().answer(), QStringLiteral("OK %1").arg(4 + round));
        expectStatisticsOfStoredInvoice();
    }
}

// A cursor that read the booked header before a line changed its stored totals books, when its
// new date is posted, the totals as stored, not those it read.
TEST_F(BookedInvoiceRace, ANewDateBooksTheTotalsAsStoredNotAsTheCursorReadThem)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    Table list(MandantDataPath, QStringLiteral("Rechkopf.DB"));
    list.open();
    ASSERT_TRUE(list.locate("R_ID", header));
    list.edit();
    changeLine(dm().TabRechSatz, lines[0], "S_Menge", 7.0);
    expectStatisticsOfStoredInvoice();
    list.fieldByName("R_DatumDruck")->setAsDate(otherMonth());
    list.post();
    expectStatisticsOfStoredInvoice();
}
