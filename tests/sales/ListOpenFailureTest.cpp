/*
 * Shows sales lists while one of their tables cannot be opened, and once while a second process
 * holds the whole database file. The parameterised suite hands its rows to ExpectListStaysShut,
 * which drops or locks the table, calls the show function and checks the box, the tables and the
 * log. The kept-file test talks to a peer process whose body is the Serve test: READY first, then
 * a lock and a commit request, each answered with OK.
 */
#include "ListOpenFailure.h"

#include "AngEditFixture.h"
#include "sales/delivery/Lschein.h"
#include "sales/invoices/Rechnung.h"
#include "sales/orders/Auftrag.h"
#include "sales/quotations/Angebot.h"
#include "support/AsAnAction.h"
#include "support/FileWriterPeer.h"

#include <QDir>

namespace
{

class SalesListOpenFailure : public AngEditTest, public ::testing::WithParamInterface<ListOpenCase>
{
};

TEST_P(SalesListOpenFailure, SaysSoInGermanAndOpensNoWindow)
{
    ExpectListStaysShut(GetParam(), boxes.backend());
}

using DM = TDataModule1;

// The bool picks the broken table: in "AngebotSatzHeld" it is true, so TabAngSatz is locked and
// TabAngKopf could still open, yet both must end inactive. The last field set to false only skips
// the log check; it does not assert that nothing was logged.
INSTANTIATE_TEST_SUITE_P(Lists, SalesListOpenFailure,
    ::testing::Values(ListOpenCase{"AngebotKopfMissing", ShowAngebotForm, &DM::TabAngKopf, &DM::TabAngSatz,
                          kHeaderFails, Unreadable::Missing, kListOwnOpening, true},
        ListOpenCase{"AngebotSatzHeld", ShowAngebotForm, &DM::TabAngKopf, &DM::TabAngSatz, kLinesFail,
            Unreadable::HeldByOther, kListOwnOpeningHeld, true},
        ListOpenCase{"AuftragKopfHeld", ShowAuftragForm, &DM::TabAuftKopf, &DM::TabAuftSatz, kHeaderFails,
            Unreadable::HeldByOther, kListOwnOpeningHeld, true},
        ListOpenCase{"AuftragSatzMissing", ShowAuftragForm, &DM::TabAuftKopf, &DM::TabAuftSatz, kLinesFail,
            Unreadable::Missing, kListOwnOpening, true},
        ListOpenCase{"LieferscheinKopfMissing", ShowLiefscheinForm, &DM::TabLSKopf, &DM::TabLSSatz,
            kHeaderFails, Unreadable::Missing, kListOwnOpening, true},
        // The data module opens these lines with their header and reports in its own words.
        ListOpenCase{"LieferscheinSatzHeld", ShowLiefscheinForm, &DM::TabLSKopf, &DM::TabLSSatz, kLinesFail,
            Unreadable::HeldByOther, "Öffnen: LSsatz.DB : Fehler!\rMessage: Die Daten ", true},
        ListOpenCase{"RechnungKopfMissing", ShowRechnungForm, &DM::TabRechKopf, &DM::TabRechSatz,
            kHeaderFails, Unreadable::Missing, kEngineOpening, false},
        ListOpenCase{"RechnungSatzHeld", ShowRechnungForm, &DM::TabRechKopf, &DM::TabRechSatz, kLinesFail,
            Unreadable::HeldByOther, kEngineOpeningHeld, false}),
    ListOpenCaseName);

TEST(SalesListKeptFilePeer, Serve)
{
    // The peer is started by the name "SalesListKeptFilePeer.Serve", so renaming this test means
    // changing that string as well.
    if (!FileWriterPeer::isPeer())
        GTEST_SKIP() << "runs only as the second workstation of the kept file test";
    ServeFileWriter();
}

class SalesListKeptFile : public AngEditTest
{
};

// Another workstation keeps the whole file past the wait: that is no fault of the list's table,
// and the worker reads the busy text alone, once.
TEST_F(SalesListKeptFile, SaysBusyInItsOwnWordsAndOpensNoWindow)
{
    TDataModule1& dm = *DataModule1;
    ASSERT_FALSE(dm.TabAuftKopf->isActive());
    const QString file = QDir(MandantDataPath).filePath(QStringLiteral("Tables.sqlite"));
    FileWriterPeer peer(QStringLiteral("SalesListKeptFilePeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");
    // The OK has to arrive before the list is shown, otherwise the list could open its tables
    // ahead of the lock.
    ASSERT_EQ(peer.ask(QStringLiteral("lock ") + file), "OK");
    QString shown;
    ModalScript closeWhatOpens({[&shown](QWidget* modal) {
        shown = modal->objectName();
        modal->close();
    }});
    AsAnAction(ShowAuftragForm);
    ASSERT_EQ(peer.ask(QStringLiteral("commit ") + file), "OK");

    EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
    EXPECT_FALSE(dm.TabAuftKopf->isActive());
    // Comparing the whole list rules out both a second box and a table-specific opening in front
    // of the text.
    EXPECT_EQ(boxes.backend().texts(),
        QStringList{QStringLiteral("Die Datenbank wird gerade von einem anderen Benutzer geändert. "
                                   "Bitte versuchen Sie es erneut.")});
}

} // namespace
