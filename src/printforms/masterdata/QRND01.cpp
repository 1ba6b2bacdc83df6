/*
 * Prints the emergency services as a row of contact data with a wrapped memo below, from a
 * constant shared by the create and print functions. Many further captions and values are declared
 * but switched off, so they belong to the form without taking part in the standard print. The rows
 * come from the table of the data module that shown points to.
 */
#include "core/data/Datamod1.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The list of emergency services (form type 30000) in the order of their window.

namespace
{

// The switched-off captions at the top and the switched-off values further down are separate
// entries, so showing the fax with its heading takes both L_Fax and K_Fax. The seven columns in
// the main row are 14, 38, 24, 24, 32, 11 and 37 wide, 180 together. K_Memo is aligned with
// K_Suchbegriff, which starts after the first 14, and its width of 166 fills the rest.
const ListForm kND01{
    .spec = {"QRND01", "Druck Notdienste", "Notdienste", "Notdnst.DB", "ND_I_Match"},
    .frame = {.heading = "F_Listenkopf"},
    .columns = {
        {"L_Name1", "Name 1", nullptr, nullptr, 30, lcOff, nullptr},
        {"L_Name2", "Name 2", nullptr, nullptr, 30, lcOff, nullptr},
        {"L_Branche", "Branche", nullptr, nullptr, 30, lcOff, nullptr},
        {"L_Bankname", "Bankname", nullptr, nullptr, 30, lcOff, nullptr},
        {"L_Blz", "BLZ", nullptr, nullptr, 20, lcOff, nullptr},
        {"L_KontoNr", "Konto-Nr.", nullptr, nullptr, 20, lcOff, nullptr},
        {"L_Umsatz_ges", "Umsatz", nullptr, nullptr, 20, lcOff, nullptr},
        {"L_Zahlart", "Zahlart", nullptr, nullptr, 20, lcOff, nullptr},
        {"L_Fax", "Fax", nullptr, nullptr, 25, lcOff, nullptr},
        {"L_KundenNr", "Kd-Nr.", "K_NotdienstNr", "ND_Nr", 14, lcRight, nullptr},
        {"L_Suchbegriff", "Firmenname", "K_Suchbegriff", "ND_Match", 38, 0, nullptr},
        {"L_Telefon1", "Telefon", "K_Telefon", "ND_Telefon", 24, 0, nullptr},
        {"L_Telefon2", "Handy", "K_Handy", "ND_Handy", 24, 0, nullptr},
        {"L_Strasse", "Straße", "K_Strasse", "ND_Strasse", 32, 0, nullptr},
        {"L_Plz", "Plz", "K_Plz", "ND_Plz", 11, 0, nullptr},
        {"L_Ort", "Ort", "K_Ort", "ND_Ort", 37, 0, nullptr},
        {nullptr, nullptr, "K_Name1", "ND_Name1", 30, lcOff, nullptr},
        {nullptr, nullptr, "K_Name2", "ND_Name2", 30, lcOff, nullptr},
        {nullptr, nullptr, "K_Fax", "ND_Fax", 25, lcOff, nullptr},
        {nullptr, nullptr, "K_Bankname", "ND_Bankname", 30, lcOff, nullptr},
        {nullptr, nullptr, "K_Blz", "ND_BankBlz", 20, lcOff, nullptr},
        {nullptr, nullptr, "K_KontoNr", "ND_BankKontoNr", 25, lcOff, nullptr},
        {nullptr, nullptr, "K_Email", "ND_Email", 45, lcOff, nullptr},
        {nullptr, nullptr, "K_Branche", "ND_Branche", 30, lcOff, nullptr},
        {nullptr, nullptr, "K_Memo", "ND_Memo", 166, lcNewRow | lcWrap, nullptr},
    },
    .shown = &TDataModule1::TabNotdienst,
    .aligns = {{"K_Memo", "K_Suchbegriff"}},
};

} // namespace

std::unique_ptr<Report> CreateTQRND01()
{
    return CreateListForm(kND01);
}

void PrintND01Report(bool preview, const QString& layoutFile)
{
    RunListForm(kND01, preview, layoutFile);
}
