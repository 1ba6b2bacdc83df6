// A document's lines and its header totals written together under the header's lock, with another
// workstation (this test binary again) holding the header.
#include "core/rules/DocHeaderTotals.h"

#include "RulesDocLineFixture.h"
#include "support/WorkstationPeer.h"

#include <QMap>

namespace
{

struct DocTables {
    Table* header;
    Table* lines;
};

// The document kinds whose header totals follow their lines, by the name the peer is told.
QMap<QString, DocTables> DocKinds(TDataModule1& dm)
{
    return {{QStringLiteral("invoice"), {dm.TabRechKopf, dm.TabRechSatz}},
        {QStringLiteral("quotation"), {dm.TabAngKopf, dm.TabAngSatz}},
        {QStringLiteral("order"), {dm.TabAuftKopf, dm.TabAuftSatz}},
        {QStringLiteral("delivery-note"), {dm.TabLSKopf, dm.TabLSSatz}},
        {QStringLiteral("credit-note"), {dm.TabGsKopf, dm.TabGsSatz}}};
}

class DocHeaderTotals : public RulesDocLineFixture
{
protected:
    // Net and gross of the stored header and the sums of its stored lines.
    struct Money {
        double headerNet = 0, headerGross = 0, linesNet = 0, linesGross = 0;
    };
    static Money storedMoney(const DocTables& doc, int headerId)
    {
        Money m;
        m.headerNet = stored(doc.header->tableName(), "R_ID", headerId, "R_Netto").toDouble();
        m.headerGross = stored(doc.header->tableName(), "R_ID", headerId, "R_Brutto").toDouble();
        Table lines(MandantDataPath, doc.lines->tableName());
        lines.open();
        for (lines.first(); !lines.eof(); lines.next()) {
            if (lines.fieldByName(QStringLiteral("S_Ref"))->asInteger() != headerId)
                continue;
            m.linesNet += lines.fieldByName(QStringLiteral("S_Netto"))->asFloat();
            m.linesGross += lines.fieldByName(QStringLiteral("S_Brutto"))->asFloat();
        }
        return m;
    }

    static void expectAgree(const DocTables& doc, int headerId, double net)
    {
        const Money m = storedMoney(doc, headerId);
        EXPECT_NEAR(m.headerNet, net, 0.001);
        EXPECT_NEAR(m.linesNet, net, 0.001);
        EXPECT_NEAR(m.headerGross, m.linesGross, 0.001);
        EXPECT_GT(m.headerGross, net);
    }

    static void typePrice(Table* lines, int lineId, double price)
    {
        ASSERT_TRUE(lines->locate("S_ID", lineId));
        lines->edit();
        lines->fieldByName(QStringLiteral("S_EPreis"))->setAsFloat(price);
    }
};

} // namespace

// The other workstation, with a data module of its own: "hold <kind> <R_ID>" starts editing the
// header (as a worker typing into it); "close <kind>" posts it as its editor does on closing.
TEST(DocHeaderTotalsPeer, Serve)
{
    if (!WorkstationPeer::isPeer())
        GTEST_SKIP() << "runs only as the second workstation of the header-totals tests";
    ServeWorkstation([](TDataModule1& dm, const QStringList& args) {
        const DocTables doc = DocKinds(dm).value(args.value(1));
        if (!doc.header)
            throw EDatabaseError(QStringLiteral("unbekannte Art"));
        if (!doc.header->isActive())
            doc.header->open();
        if (!doc.lines->isActive())
            doc.lines->open();
        if (args.value(0) == QLatin1String("hold")) {
            doc.header->refresh();
            if (!doc.header->locate(QStringLiteral("R_ID"), args.value(2).toInt()))
                throw EDatabaseError(QStringLiteral("nicht gefunden"));
            doc.header->edit();
        } else if (args.value(0) == QLatin1String("close")) {
            PostHeaderWithStoredTotals(*doc.lines, *doc.header);
        }
        return QString();
    });
}

// While the other workstation holds the header, a change of a line (its price, its delete, a new
// line) is refused whole with the lock's message: the line keeps what was typed, nothing of it is
// stored, and the stored totals stay those of the stored lines. Once the header is free, the same
// change goes through with its totals.
TEST_F(DocHeaderTotals, ALineChangeThatCannotReachItsHeaderIsRefusedWhole)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    WorkstationPeer peer(home.path(), QStringLiteral("DocHeaderTotalsPeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");
    const QString locked = QStringLiteral("Datensatz ist gesperrt von Bernd.");
    const QMap<QString, DocTables> kinds = DocKinds(dm());
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const DocTables doc = it.value();
        const int id = newHeader(doc.header, 12);
        const int line = addLine(doc.lines, [](Table& t) {
            t.fieldByName(QStringLiteral("S_Menge"))->setAsFloat(1);
            t.fieldByName(QStringLiteral("S_EPreis"))->setAsFloat(10);
        });
        expectAgree(doc, id, 10);

        ASSERT_EQ(peer.ask(QStringLiteral("hold %1 %2").arg(it.key()).arg(id)), "OK");
        typePrice(doc.lines, line, 20);
        EXPECT_EQ(refusal([&] { doc.lines->post(); }), locked);
        EXPECT_EQ(doc.lines->state(), dsEdit);
        EXPECT_EQ(doc.lines->fieldByName(QStringLiteral("S_EPreis"))->asFloat(), 20.0);
        EXPECT_EQ(doc.header->state(), dsBrowse);
        doc.lines->cancel();
        EXPECT_EQ(refusal([&] { doc.lines->deleteRecord(); }), locked);
        EXPECT_EQ(refusal([&] {
            doc.lines->append();
            doc.lines->fieldByName(QStringLiteral("S_EPreis"))->setAsFloat(5);
            doc.lines->post();
        }),
            locked);
        doc.lines->cancel();
        expectAgree(doc, id, 10);
        EXPECT_EQ(stored(doc.lines->tableName(), "S_ID", line, "S_EPreis").toDouble(), 10.0);

        // The other workstation closes its editor: its header keeps the totals of the stored lines.
        ASSERT_EQ(peer.ask(QStringLiteral("close %1").arg(it.key())), "OK");
        expectAgree(doc, id, 10);

        typePrice(doc.lines, line, 20);
        EXPECT_EQ(refusal([&] { doc.lines->post(); }), QString());
        expectAgree(doc, id, 20);
        // The header was written with the line, not left in edit for a window to post.
        EXPECT_EQ(doc.header->state(), dsBrowse);
    }
}
