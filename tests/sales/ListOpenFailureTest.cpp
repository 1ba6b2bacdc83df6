#include "ListOpenFailure.h"

#include "AngEditFixture.h"
#include "sales/delivery/Lschein.h"
#include "sales/invoices/Rechnung.h"
#include "sales/orders/Auftrag.h"
#include "sales/quotations/Angebot.h"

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

INSTANTIATE_TEST_SUITE_P(Lists, SalesListOpenFailure,
    ::testing::Values(ListOpenCase{"AngebotKopfMissing", ShowAngebotForm, &DM::TabAngKopf, &DM::TabAngSatz,
                          kHeaderFails, Unreadable::Missing, kListOwnOpening, true},
        ListOpenCase{"AngebotSatzHeld", ShowAngebotForm, &DM::TabAngKopf, &DM::TabAngSatz, kLinesFail,
            Unreadable::HeldByOther, kListOwnOpening, true},
        ListOpenCase{"AuftragKopfHeld", ShowAuftragForm, &DM::TabAuftKopf, &DM::TabAuftSatz, kHeaderFails,
            Unreadable::HeldByOther, kListOwnOpening, true},
        ListOpenCase{"AuftragSatzMissing", ShowAuftragForm, &DM::TabAuftKopf, &DM::TabAuftSatz, kLinesFail,
            Unreadable::Missing, kListOwnOpening, true},
        ListOpenCase{"LieferscheinKopfMissing", ShowLiefscheinForm, &DM::TabLSKopf, &DM::TabLSSatz,
            kHeaderFails, Unreadable::Missing, kListOwnOpening, true},
        // The data module opens these lines with their header and reports in its own words.
        ListOpenCase{"LieferscheinSatzHeld", ShowLiefscheinForm, &DM::TabLSKopf, &DM::TabLSSatz, kLinesFail,
            Unreadable::HeldByOther, "Öffnen: LSsatz.DB : Fehler!\rMessage: Tabelle ", true},
        ListOpenCase{"RechnungKopfMissing", ShowRechnungForm, &DM::TabRechKopf, &DM::TabRechSatz,
            kHeaderFails, Unreadable::Missing, kEngineOpening, false},
        ListOpenCase{"RechnungSatzHeld", ShowRechnungForm, &DM::TabRechKopf, &DM::TabRechSatz, kLinesFail,
            Unreadable::HeldByOther, kEngineOpening, false}),
    ListOpenCaseName);

} // namespace
