// A document's lines and its header totals written together under the header's lock, with another
// workstation (this test binary again) holding the header.
#include "core/rules/DocHeaderTotals.h"

#include "RulesDocLineFixture.h"
#include "support/WorkstationPeer.h"

#include <QList>
#include <QMap>

#include <algorithm>
#include <optional>
#include <string>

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
    void TearDown() override
    {
        peer_.reset();
        RulesDocLineFixture::TearDown();
    }

    // The other workstation, started at the first call.
    WorkstationPeer& peer()
    {
        if (!peer_) {
            peer_.emplace(home.path(), QStringLiteral("DocHeaderTotalsPeer.Serve"));
            EXPECT_EQ(peer_->answer(), "READY");
        }
        return *peer_;
    }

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

    // A new line of 5.00 started before the line, as the Insert key does.
    static void insertBefore(Table* lines, int lineId)
    {
        ASSERT_TRUE(lines->locate("S_ID", lineId));
        SetPosNrInsertKey(PosNrInsertKey);
        lines->insert();
        SetPosNrInsertKey(0);
        lines->fieldByName(QStringLiteral("S_EPreis"))->setAsFloat(5);
    }

    // The position numbers of the document's stored lines, in order.
    static QList<int> storedPosNrs(const DocTables& doc, int headerId)
    {
        QList<int> numbers;
        Table lines(MandantDataPath, doc.lines->tableName());
        lines.open();
        for (lines.first(); !lines.eof(); lines.next())
            if (lines.fieldByName(QStringLiteral("S_Ref"))->asInteger() == headerId)
                numbers << lines.fieldByName(QStringLiteral("S_PosNr"))->asInteger();
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }

    // Which workstation posts its new line first: the other one, this one, or both at once (this
    // one posts while the other's post is under way).
    enum class FirstPost { Other, This, Both };

    // Posts this workstation's new line and the other's in that order: the other's answer; the
    // refusal of this one's post in `refused`.
    QString postBoth(const QString& kind, Table* lines, FirstPost first, QString& refused)
    {
        const QString post = QStringLiteral("post ") + kind;
        const auto postHere = [&] { refused = refusal([&] { lines->post(); }); };
        switch (first) {
        case FirstPost::Other: {
            const QString other = peer().ask(post);
            postHere();
            return other;
        }
        case FirstPost::This:
            postHere();
            return peer().ask(post);
        case FirstPost::Both:
            peer().send(post);
            postHere();
            return peer().answer();
        }
        return {};
    }

private:
    std::optional<WorkstationPeer> peer_;
};

} // namespace

// The other workstation, with a data module of its own: "hold <kind> <R_ID>" starts editing the
// header (as a worker typing into it); "close <kind>" posts it as its editor does on closing.
// "append <kind> <R_ID>" starts a new line of 7.00 after the document's last line, "insert <kind>
// <R_ID> <S_ID>" one before that line (as the Insert key does), each answering the number given;
// "post <kind>" posts it and answers its stored number, or "refused" and the message.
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
        const QString command = args.value(0);
        const auto showDocument = [&] {
            doc.header->refresh();
            if (!doc.header->locate(QStringLiteral("R_ID"), args.value(2).toInt()))
                throw EDatabaseError(QStringLiteral("nicht gefunden"));
            doc.lines->refresh();
        };
        const auto posNr
            = [&] { return QStringLiteral(" %1").arg(doc.lines->fieldByName("S_PosNr")->asInteger()); };
        if (command == QLatin1String("hold")) {
            showDocument();
            doc.header->edit();
        } else if (command == QLatin1String("close")) {
            PostHeaderWithStoredTotals(*doc.lines, *doc.header);
        } else if (command == QLatin1String("append") || command == QLatin1String("insert")) {
            showDocument();
            if (command == QLatin1String("insert")) {
                if (!doc.lines->locate(QStringLiteral("S_ID"), args.value(3).toInt()))
                    throw EDatabaseError(QStringLiteral("nicht gefunden"));
                SetPosNrInsertKey(PosNrInsertKey);
                doc.lines->insert();
                SetPosNrInsertKey(0);
            } else {
                doc.lines->append();
            }
            doc.lines->fieldByName(QStringLiteral("S_Menge"))->setAsFloat(1);
            doc.lines->fieldByName(QStringLiteral("S_EPreis"))->setAsFloat(7);
            return posNr();
        } else if (command == QLatin1String("post")) {
            try {
                doc.lines->post();
            } catch (const EDatabaseError& e) {
                return QStringLiteral(" refused ") + e.message();
            } catch (const EAbort&) {
                return QStringLiteral(" refused");
            }
            return posNr();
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

        ASSERT_EQ(peer().ask(QStringLiteral("hold %1 %2").arg(it.key()).arg(id)), "OK");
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
        ASSERT_EQ(peer().ask(QStringLiteral("close %1").arg(it.key())), "OK");
        expectAgree(doc, id, 10);

        typePrice(doc.lines, line, 20);
        EXPECT_EQ(refusal([&] { doc.lines->post(); }), QString());
        expectAgree(doc, id, 20);
        // The header was written with the line, not left in edit for a window to post.
        EXPECT_EQ(doc.header->state(), dsBrowse);
    }
}

// Two workstations add a line to the same document, each numbered from the lines its window shows
// before either is posted. Whichever is posted first, or both at once: both lines are stored, the
// one posted second numbered after the other's (appended: after the last stored line; inserted
// before the same line: after the other inserted one), and the totals are those of the stored lines.
TEST_F(DocHeaderTotals, LinesAddedAtOnceOnTwoWorkstationsAreStoredWithNumbersOfTheirOwn)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    const QMap<QString, DocTables> kinds = DocKinds(dm());
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
        for (const bool inserted : {false, true}) {
            for (const FirstPost first : {FirstPost::Other, FirstPost::This, FirstPost::Both}) {
                SCOPED_TRACE(it.key().toStdString() + (inserted ? " inserted " : " appended ")
                    + std::to_string(int(first)));
                const DocTables doc = it.value();
                const int id = newHeader(doc.header, 12);
                int second = 0;
                for (int n = 0; n < 2; ++n)
                    second = addLine(doc.lines, [](Table& t) {
                        t.fieldByName(QStringLiteral("S_Menge"))->setAsFloat(1);
                        t.fieldByName(QStringLiteral("S_EPreis"))->setAsFloat(10);
                    });
                const int given = inserted ? 1010000 : 3000000;
                if (inserted) {
                    insertBefore(doc.lines, second);
                } else {
                    doc.lines->append();
                    doc.lines->fieldByName(QStringLiteral("S_EPreis"))->setAsFloat(5);
                }
                EXPECT_EQ(doc.lines->fieldByName(QStringLiteral("S_PosNr"))->asInteger(), given);
                EXPECT_EQ(peer().ask(QStringLiteral("%1 %2 %3 %4")
                                         .arg(inserted ? "insert" : "append", it.key())
                                         .arg(id)
                                         .arg(second)),
                    QStringLiteral("OK %1").arg(given));

                QString refused;
                const QString other = postBoth(it.key(), doc.lines, first, refused);
                EXPECT_EQ(refused, QString());
                EXPECT_EQ(doc.lines->state(), dsBrowse);
                const int mine = doc.lines->fieldByName(QStringLiteral("S_PosNr"))->asInteger();
                const int next = inserted ? 1020000 : 4000000;
                EXPECT_TRUE((mine == given && other == QStringLiteral("OK %1").arg(next))
                    || (mine == next && other == QStringLiteral("OK %1").arg(given)))
                    << mine << " " << other.toStdString();
                // Numbered behind the other's line, this one shows it too.
                EXPECT_EQ(doc.lines->recordCount(), mine == next ? 4 : 3);
                const QList<int> expected = inserted ? QList<int>{1000000, given, next, 2000000}
                                                     : QList<int>{1000000, 2000000, given, next};
                EXPECT_EQ(storedPosNrs(doc, id), expected);
                expectAgree(doc, id, 32);
            }
        }
    }
}

// Both workstations insert a line at a place with one number left: the line posted second has no
// free number there. It is refused with the position message and stays as typed; nothing of it is
// stored and the totals stay those of the stored lines.
TEST_F(DocHeaderTotals, ALineWithoutAFreeNumberLeftByTheOtherWorkstationIsRefusedAndKept)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    const QMap<QString, DocTables> kinds = DocKinds(dm());
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const DocTables doc = it.value();
        const int id = newHeader(doc.header, 12);
        int last = 0;
        for (const int posNr : {1010101, 1010103})
            last = addLine(doc.lines, [posNr](Table& t) {
                t.fieldByName(QStringLiteral("S_PosNr"))->setAsInteger(posNr);
                t.fieldByName(QStringLiteral("S_Menge"))->setAsFloat(1);
                t.fieldByName(QStringLiteral("S_EPreis"))->setAsFloat(10);
            });
        insertBefore(doc.lines, last);
        ASSERT_EQ(
            peer().ask(QStringLiteral("insert %1 %2 %3").arg(it.key()).arg(id).arg(last)), "OK 1010102");

        QString refused;
        EXPECT_EQ(postBoth(it.key(), doc.lines, FirstPost::Other, refused), "OK 1010102");
        EXPECT_EQ(refused, kNoFreePosNr);
        EXPECT_EQ(doc.lines->state(), dsInsert);
        EXPECT_EQ(doc.lines->fieldByName(QStringLiteral("S_EPreis"))->asFloat(), 5.0);
        EXPECT_EQ(doc.header->state(), dsBrowse);
        EXPECT_EQ(storedPosNrs(doc, id), (QList<int>{1010101, 1010102, 1010103}));
        expectAgree(doc, id, 27);
        doc.lines->cancel();
    }
}
