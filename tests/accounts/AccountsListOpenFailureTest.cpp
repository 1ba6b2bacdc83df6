/*
 * Checks that an accounts list whose header or line table cannot be opened reports it and shows no
 * window. One parameterised test hands each case to ExpectListStaysShut together with the
 * fixture's boxes; the cases cover two lists, each with a missing and a held table.
 */
#include "CreditNoteFixture.h"
#include "accounts/incoming/RechEin.h"
#include "sales/ListOpenFailure.h"

namespace
{

class AccountsListOpenFailure : public CreditNoteFixture, public ::testing::WithParamInterface<ListOpenCase>
{
};

TEST_P(AccountsListOpenFailure, SaysSoInGermanAndOpensNoWindow)
{
    ExpectListStaysShut(GetParam(), boxes.backend());
}

using DM = TDataModule1;

// The engine text goes with the reason, kEngineOpening for Missing and kEngineOpeningHeld for
// HeldByOther; kHeaderFails or kLinesFail goes with the table that fails.
INSTANTIATE_TEST_SUITE_P(Lists, AccountsListOpenFailure,
    ::testing::Values(ListOpenCase{"GutschriftKopfMissing", ShowGutschriftForm, &DM::TabGsKopf,
                          &DM::TabGsSatz, kHeaderFails, Unreadable::Missing, kEngineOpening, false},
        ListOpenCase{"GutschriftKopfHeld", ShowGutschriftForm, &DM::TabGsKopf, &DM::TabGsSatz, kHeaderFails,
            Unreadable::HeldByOther, kEngineOpeningHeld, false},
        ListOpenCase{"GutschriftSatzHeld", ShowGutschriftForm, &DM::TabGsKopf, &DM::TabGsSatz, kLinesFail,
            Unreadable::HeldByOther, kEngineOpeningHeld, false},
        ListOpenCase{"RechEinKopfHeld", ShowRechEinForm, &DM::TabERKopf, &DM::TabERSatz, kHeaderFails,
            Unreadable::HeldByOther, kEngineOpeningHeld, false},
        ListOpenCase{"RechEinSatzMissing", ShowRechEinForm, &DM::TabERKopf, &DM::TabERSatz, kLinesFail,
            Unreadable::Missing, kEngineOpening, false}),
    ListOpenCaseName);

} // namespace
