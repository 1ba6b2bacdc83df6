/*
 * Holds the fixed table that ties form type numbers to report class names, and looks entries up in
 * it. The table is constant data with static storage, so the span and the pointers handed out stay
 * valid for the whole run. The look-up compares the exact type number, so a variant id has to pass
 * through PrintFormTypeOf first: 12034 finds nothing, its type 12000 does.
 */
#include "printforms/registry/PrintFormTypes.h"

#include <algorithm>

namespace
{

// Each number is a multiple of 100, because PrintFormTypeOf rounds a variant id down to one; an
// entry 22150 could not be reached from a variant. 22000, 22100 and 22200 are separate types, yet
// PrintFormSelectGroup gives 22000 for all three.
constexpr PrintFormTypeDef kTypes[] = {
    {10000, "TQR_Rechnung"},
    {11000, "TQRAngebot2"},
    {12000, "TQRAngebot"},
    {13000, "TQR_Auftrag"},
    {14000, "TQR_Gutschrift1"},
    {15000, "TQRObjList01"},
    {16000, "TQRObjTaetig1"},
    {17000, "TQRObjList2"},
    {18000, "TQRKundList01"},
    {19000, "TQRArtList01"},
    {20000, "TQRPersList01"},
    {21000, "TQRTaetigList01"},
    {22000, "TQRAdress1"},
    {22100, "TQRAdrProto"},
    {22200, "TQRAdrJour"},
    {23000, "TQRTourList01"},
    {24000, "TQRTourObj1"},
    {25000, "TQRTagList01"},
    {26000, "TQRKbericht01"},
    {27000, "TQRKbericht2"},
    {28000, "TQRKbericht03"},
    {29000, "TQRSchluessel01"},
    {30000, "TQRND01"},
    {31000, "TQRTermEditList00"},
    {32000, "TQRTermEditList01"},
    {33000, "TQRTermEditList02"},
    {34000, "TQRTermEditList03"},
    {35000, "TQRTagList2"},
    {36000, "TQRMieterList1"},
    {37000, "TQR_OpProto"},
    {38000, "TQRFirma01"},
    {39000, "TQRKalk01"},
    {39500, "TQRKalk02"},
    {40000, "TQR_LSchein"},
    {41000, "TQRArbeitsSchein01"},
    {42000, "TQR_OerListe1"},
    {43000, "TQR_OerListe2"},
    {44000, "TQR_OerListe3"},
    {45000, "TQRBankList1"},
    {46000, "TQRKrKassList1"},
    {47000, "TQR_UmsStat"},
    {48000, "TQRMengEHList1"},
    {49000, "TQRMwstList1"},
    {50000, "TQRMahnung"},
    {51000, "TQR_Fremdlst01"},
    {52000, "TQRZahlArtList1"},
    {53000, "TQRZahlbedList1"},
    {54000, "TQRZahlInterv01"},
    {55000, "TQRKartList1"},
    {56000, "TQRLiefArt01"},
    {57000, "TQR_ER01"},
    {58000, "TQRKostSumK1"},
    {59000, "TQRKostSumO1"},
    {60000, "TQRZeitSumOM"},
    {61000, "TQRZeitSumOD"},
    {62000, "TQRZeitSumPM"},
    {63000, "TQRZeitSumPD"},
    {64000, "TQRRgInterv"},
    {65000, "TQRZeitart01"},
    {66000, "TQR_OpListe01"},
    {67000, "TQR_OpListe2"},
    {68000, "TQR_OpListe3"},
    {69000, "TQR_OpListe4"},
    {70000, "TQRObjNotdienst1"},
    {71000, "TQRMonTaetig"},
    {72000, "TQRMonObj"},
    {73000, "TQRMonList"},
    {74000, "TQRRgPlan1"},
    {75000, "TQRKundList02"},
    {76000, "TQR_Bestell01"},
    {79000, "TQRLiefList01"},
    {80000, "TQRAnschreib01"},
    {81000, "TQR_FaktList01"},
};

} // namespace

std::span<const PrintFormTypeDef> PrintFormTypeDefs()
{
    return kTypes;
}

const PrintFormTypeDef* FindPrintFormType(int type)
{
    // The first match wins, so a number entered twice would hide its later entry.
    const auto it = std::find_if(
        std::begin(kTypes), std::end(kTypes), [type](const PrintFormTypeDef& d) { return d.type == type; });
    return it == std::end(kTypes) ? nullptr : it;
}
