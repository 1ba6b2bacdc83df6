// A detail cursor and the rows another program stores for its master's current row.
#include "EngineFixture.h"
#include "support/PeerProcess.h"
#include "support/PeerServe.h"

#include <functional>

namespace
{

constexpr const char* DetailPeerEnv = "VERIMO_DETAIL_PEER";

// Orders with their lines; order 1 has one line, order 2 none.
void CreateOrders(Database& db)
{
    TTableDef head;
    head.name = "Auftkopf.DB";
    head.fields = {{"R_ID", ftInteger, 0}, {"R_Netto", ftCurrency, 0}};
    head.indexes = {{"", "R_ID", ixPrimary | ixUnique}};
    db.createTable(head);
    TTableDef lines;
    lines.name = "Auftsatz.DB";
    lines.fields = {{"S_ID", ftInteger, 0}, {"S_Ref", ftInteger, 0}, {"S_Netto", ftCurrency, 0}};
    lines.indexes = {{"", "S_ID", ixPrimary | ixUnique}, {"S_IRef", "S_Ref", ixCaseInsensitive}};
    db.createTable(lines);
}

} // namespace

// The other program: "line <id>" stores a line of 10.00 under that id for order 1.
TEST(DetailPeer, Serve)
{
    const QString setup = qEnvironmentVariable(DetailPeerEnv);
    if (setup.isEmpty())
        GTEST_SKIP() << "runs only as the second program of the detail tests";
    {
        Table lines(setup.section(QLatin1Char('|'), 1), QStringLiteral("Auftsatz"));
        lines.open();
        ServePeerCommands(
            setup.section(QLatin1Char('|'), 0, 0), QStringLiteral("Bernd"), [&](const QStringList& args) {
                lines.appendRecord({args.value(1).toInt(), 1, 10.0});
                return QString();
            });
    }
    Session::instance().closeAll();
}

// The master's row read again shows the lines the other program stored for it since: by a
// refresh of the master and by a locate onto the row it is on. Moving elsewhere and back does too.
TEST_F(EngineTest, ADetailShowsTheLinesAnotherProgramStoredWhenItsMasterRowIsReadAgain)
{
    if (!qEnvironmentVariableIsEmpty(DetailPeerEnv))
        GTEST_SKIP();
    CreateOrders(*db);
    Table head(dir.path(), QStringLiteral("Auftkopf"));
    head.open();
    head.appendRecord({1, 10.0});
    head.appendRecord({2, 0.0});
    Table lines(dir.path(), QStringLiteral("Auftsatz"));
    lines.setIndexName(QStringLiteral("S_IRef"));
    lines.setMasterSource(&head);
    lines.setMasterFields(QStringLiteral("R_ID"));
    lines.open();
    head.first();
    lines.appendRecord({1, 1, 10.0});
    ASSERT_EQ(lines.recordCount(), 1);

    TempDir net;
    PeerProcess peer(
        DetailPeerEnv, net.path() + QLatin1Char('|') + dir.path(), QStringLiteral("DetailPeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");
    const struct {
        const char* road;
        std::function<void()> readAgain;
    } roads[] = {
        {"refresh", [&] { head.refresh(); }},
        {"locate", [&] { ASSERT_TRUE(head.locate(QStringLiteral("R_ID"), 1)); }},
        {"away and back",
            [&] {
                head.last();
                head.first();
            }},
    };
    int stored = 1;
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        ASSERT_EQ(peer.ask(QStringLiteral("line %1").arg(10 + stored)), "OK");
        ++stored;
        r.readAgain();
        EXPECT_EQ(lines.recordCount(), stored);
        EXPECT_EQ(lines.rowCount(), stored);
        lines.last();
        EXPECT_EQ(lines.fieldByName(QStringLiteral("S_ID"))->asInteger(), 10 + stored - 1);
    }
}
