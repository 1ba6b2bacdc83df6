/*
 * Prints each health insurer as a block of three rows, described by one constant that the create
 * function and the print function share. The columns are listed in reading order, and lcNewRow
 * marks where the next row of the block begins. The payment method is the one column filled
 * through a lookup.
 */
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The list of health insurers (form type 46000).

namespace
{

// Each row adds up to 180: 14 + 30 + 56 + 22 + 34 + 24, then from L_Plz 14 + 36 + 40 + 40 + 50,
// then from L_Fax 26 + 40 + 20 + 22 + 24 + 22 + 26. A column moved to another row upsets two of
// these sums. Zahlart is declared under lookups, where KK_BankZahlart is matched with ZA_ID to
// give ZA_Text.
const ListForm kKrKassList1{
    .spec = {"QRKrKassList1", "Krankenkassen-Liste Format 01", "Krankenkassen", "Krkassen.db", "I_KKMatch"},
    .frame = {.style = ListStyle::Reference, .pageElement = "QRSeite"},
    .columns = {
        {"L_LfdNr", "Lfd-Nr.", "K_LfdNr", "KK_ID", 14, 0, nullptr},
        {"L_Suchbegriff", "Suchbegriff", "K_Suchbegriff", "KK_Match", 30, 0, nullptr},
        {"L_KassenName", "Name der Krankenkasse", "K_KassenName", "KK_Langbezeich", 56, 0, nullptr},
        {"L_KassenNr", "Kassen-Nr", "K_KassenNr", "KK_Nummer", 22, 0, nullptr},
        {"L_Sachbearbeiter", "Sachbearbeiter", "K_Sachbearbeiter", "KK_Sachbearbeiter", 34, 0, nullptr},
        {"L_SbTelefon", "Sb.-Telefon", "K_SbTelefon", "KK_SachBtelefon", 24, 0, nullptr},
        {"L_Plz", "Plz", "K_Plz", "KK_Plz", 14, lcNewRow, nullptr},
        {"L_Ort", "Ort", "K_Ort", "KK_Ort", 36, 0, nullptr},
        {"L_Anschrift1", "Anschrift 1", "K_Anschrift1", "KK_Adresse1", 40, 0, nullptr},
        {"L_Anschrift2", "Anschrift 2", "K_Anschrift2", "KK_Adresse2", 40, 0, nullptr},
        {"L_Email", "E-Mail-Adresse", "K_Email", "KK_Email", 50, 0, nullptr},
        {"L_Fax", "Fax", "K_Fax", "KK_Fax", 26, lcNewRow, nullptr},
        {"L_BankName", "Name der Bank", "K_BankName", "KK_BankName", 40, 0, nullptr},
        {"L_BankBlz", "Bankleitzahl", "K_BankBlz", "KK_BankBlz", 20, 0, nullptr},
        {"L_BankKonto", "Konto-Nr.", "K_BankKonto", "KK_BankKontoNr", 22, 0, nullptr},
        {"L_ZahlArt", "Zahlart", "K_ZahlArt", "Zahlart", 24, 0, nullptr},
        {"L_BeitragProz", "Beitragssatz %", "K_BeitragProz", "KK_Satz", 22, lcRight, "##0.00 %"},
        {"L_WebAdr", "Web-Adresse", "K_WebAdr", "KK_Web", 26, 0, nullptr},
    },
    .lookups = {{"Zahlart", "KK_BankZahlart", "Zahlart.DB", "ZA_ID", "ZA_Text"}},
};

} // namespace

std::unique_ptr<Report> CreateTQRKrKassList1()
{
    return CreateListForm(kKrKassList1);
}

void PrintKrkassen01Report(bool preview, const QString& layoutFile)
{
    RunListForm(kKrKassList1, preview, layoutFile);
}
