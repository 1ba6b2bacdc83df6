/*
 * Counts file syncs on three stretches of work and holds each to an upper bound: starting the data
 * module, opening and closing a booked invoice's editor, and storing one changed quantity. SetUp
 * seeds three invoices with three lines each, and syncsOf reads the counter and clears it, so a
 * bound covers only what ran since the last reset. The order matters: the module must exist before
 * bookInvoices can use its tables, and the booking yields the final number by which the editor is
 * opened.
 */
#include "core/data/DataModuleHooks.h"
#include "core/data/Datamod1.h"
#include "core/data/RechTables.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DataToolRechBooking.h"
#include "core/rules/DocHeaderTotals.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/SyncCounter.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "sales/invoices/RgEdit.h"
#include "support/CurrentCellTyping.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <memory>

namespace
{

// What an everyday road costs in file syncs, each a round trip to the file server where the
// program runs on a network folder: the lock store's bookkeeping stays a few transactions.
class LockStoreSyncTest : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        // Created before the base fixture is set up and destroyed after it is torn down, so the
        // counter outlives the data module and its tables.
        counter = std::make_unique<SyncCounter>();
        DataModuleFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        addRow(QStringLiteral("Kunden.DB"),
            {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "MUSTER"}, {"K_Name1", "Muster GmbH"}});
        addRow(QStringLiteral("Objekte.DB"),
            {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 12}, {"O_Aktiv", true}, {"O_Match", "HAUS7"},
                {"O_Name1", "Haus Sieben"}});
        addRow(QStringLiteral("Kostart.DB"), {{"A_ID", 400}, {"A_Nr", 400}, {"A_Text", "Erlöse Glas"}});
        for (int id = 1; id <= 3; ++id) {
            addRow(QStringLiteral("Rechkopf.DB"),
                {{"R_ID", id}, {"R_Nr", QStringLiteral("*00000%1").arg(id)}, {"R_KundenNr", 12},
                    {"R_ObjektNr", 7}, {"R_Creator", 1}, {"R_DatumDruck", QDate::currentDate()},
                    {"R_PrintFormNo", 10001}, {"R_Buchung", 0}});
            for (int line = 1; line <= 3; ++line)
                addRow(QStringLiteral("Rechsatz.db"),
                    {{"S_ID", id * 10 + line}, {"S_Ref", id}, {"S_PosNr", line * 1000000}, {"S_PosArt", 0},
                        {"S_PosTyp", 4}, {"S_Menge", 1.0}, {"S_EPreis", 100.0}, {"S_MwstKz", 1},
                        {"S_Mwst", 19.0}, {"S_Netto", 100.0}, {"S_MwstBetrag", 19.0}, {"S_Brutto", 119.0},
                        {"S_ErloesKonto", 400}});
        }
        for (TRightFunction f = 1; f < 64; ++f)
            CurrentUser.rights[f] = 63;
    }

    void TearDown() override
    {
        // The user record and the environment variable are process-wide; without this, the rights
        // set above would carry over into the next test.
        CurrentUser = TUserRecord();
        qunsetenv("VERIMO_WINDIR");
        DataModuleFixture::TearDown();
        counter.reset();
    }

    // The invoices booked, as the program books them; the final number of the first.
    QString bookInvoices()
    {
        OpenRechTables(dm(), false);
        QString first;
        for (int id = 1; id <= 3; ++id) {
            // Moves the module's own header cursor, which the totals, the post and the booking
            // below all work on.
            EXPECT_TRUE(dm().TabRechKopf->locate(QStringLiteral("R_ID"), id));
            CalcDocTotalsKeepLines(*dm().TabRechSatz, *dm().TabRechKopf);
            // The calculated totals are stored before BookRechnung gets the header table.
            dm().TabRechKopf->post();
            EXPECT_TRUE(BookRechnung(dm(), *dm().TabRechKopf));
            // Read only after booking, because until then R_Nr still holds the provisional
            // "*000001".
            if (id == 1)
                first = dm().TabRechKopf->fieldByName(QStringLiteral("R_Nr"))->asString();
        }
        CloseRechTables(dm());
        return first;
    }

    static QVariant lineValue(int id, const QString& field)
    {
        // A separate Table reads the stored row without moving the cursor of the module's line
        // table. An unknown id gives an invalid QVariant, which turns into 0.0 in the caller and
        // fails its comparison with 2.0.
        Table t(MandantDataPath, QStringLiteral("Rechsatz.db"));
        t.open();
        return t.locate(QStringLiteral("S_ID"), id) ? t.fieldByName(field)->value() : QVariant();
    }

    // Syncs since the last look, with the road's name for the failure message.
    int syncsOf(const char* road)
    {
        const int n = counter->total();
        std::printf(
            "%s: %d syncs (lock store %d, data %d)\n", road, n, counter->lockStore(), counter->data());
        // Clearing here lets consecutive calls measure separate stretches.
        counter->reset();
        return n;
    }

    std::unique_ptr<SyncCounter> counter;
    TempDir windir;
};

TEST_F(LockStoreSyncTest, EverydayRoadsCostAFewSyncsOnTheNetworkFolder)
{
    // Drops the syncs spent on seeding the rows in SetUp.
    counter->reset();
    // The start's splash repaints its line between the opens, as the real one does.
    DataModuleUi().ShowSplashStatusLine = [](const QString&) { QCoreApplication::processEvents(); };
    createModule();
    DataModuleUi().ShowSplashStatusLine.reset();
    QCoreApplication::processEvents(); // the end of the action
    ASSERT_TRUE(SessionRegistry::instance().isStarted());
    EXPECT_LE(syncsOf("client opened with the data module"), 24);

    RegisterRgEditHooks();
    const QString nr = bookInvoices();
    // The tables the booking left are given back, as the next heartbeat does.
    SessionRegistry::instance().heartbeat();
    // Leaves the booking and the heartbeat out of the editor's figure.
    counter->reset();
    {
        // The script has to be in place before EditRechnung, which returns only once the modal
        // editor is closed. No remaining step afterwards proves that the editor did appear.
        ModalScript script{[](QWidget* modal) {
            ASSERT_EQ(modal->objectName(), QStringLiteral("F_RgEdit"));
            modal->close();
        }};
        ASSERT_TRUE(EditRechnung(nr));
        EXPECT_EQ(script.remaining(), 0);
    }
    EXPECT_LE(syncsOf("booked invoice's editor opened and closed"), 16);

    // Stays at -1 if the queued step never runs, and then the lower bound below fails.
    int changeSyncs = -1;
    {
        ModalScript script{[&](QWidget* modal) {
            auto* ed = qobject_cast<TF_RgEdit*>(modal);
            ASSERT_TRUE(ed);
            // Queued, so the typing starts from the event loop after this handler has returned,
            // not from inside it.
            QMetaObject::invokeMethod(
                ed,
                [&, ed] {
                    // Excludes the cost of opening the editor; the count is taken again before
                    // close(), so closing is excluded too.
                    counter->reset();
                    TypeOverCurrentFirstRowCell(ed, ed->Grid, QStringLiteral("S_Menge"), QStringLiteral("2"));
                    changeSyncs = syncsOf("one stored change of a line quantity");
                    ed->close();
                },
                Qt::QueuedConnection);
        }};
        ASSERT_TRUE(EditRechnung(nr));
        EXPECT_EQ(script.remaining(), 0);
    }
    EXPECT_NEAR(lineValue(11, QStringLiteral("S_Menge")).toDouble(), 2.0, 0.0001);
    EXPECT_GE(changeSyncs, 1); // the change itself reached the disk
    EXPECT_LE(changeSyncs, 16);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
}

} // namespace
