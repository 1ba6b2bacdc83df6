/*
 * Prints the staff as a table of eight columns and keeps many further staff fields ready but
 * switched off. The constant drives both functions below, so the design that CreateTQRPersList01
 * returns and the list that is printed have the same elements.
 */
#include "core/data/Datamod1.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The staff list (form type 20000) in the order of the staff window.

namespace
{

// The eight visible widths, 14 + 28 + 24 + 24 + 32 + 11 + 27 + 20, come to 180, which leaves no
// room within that total for another column. The entries with lcOff have neither label nor
// caption, and among them are bank, tax, pay and family data: taking the flag off one puts it on a
// list of all staff shown. The member pointer in shown names a table without needing a
// TDataModule1 to exist when this constant is set up.
const ListForm kPersList01{
    .spec = {"QRPersList01", "Druck Mitarbeiterliste", "Mitarbeiter", "Personal.DB", "I_PNameVorname"},
    .columns = {
        {"L_PersNr", "P.-Nr.", "P_PersonalNr", "P_Nr", 14, lcRight, nullptr},
        {"L_Name1", "Name", "P_Name1", "P_Name1", 28, 0, nullptr},
        {"L_Vorname", "Vorname", "P_Vorname", "P_Vorname", 24, 0, nullptr},
        {"L_Telefon", "Telefon", "P_Telefon", "P_Telefon", 24, 0, nullptr},
        {"L_Strasse", "Strasse", "P_Strasse", "P_Strasse", 32, 0, nullptr},
        {"L_Plz", "Plz", "P_Plz", "P_Plz", 11, 0, nullptr},
        {"L_Ort", "Ort", "P_Ort", "P_Ort", 27, 0, nullptr},
        {"L_Geburtstag", "Geb.datum", "P_Geburtstag", "P_Geburtsdatum", 20, 0, "dd.mm.yyyy"},
        {nullptr, nullptr, "P_Suchbegriff", "P_Match", 30, lcOff, nullptr},
        {nullptr, nullptr, "P_Name2", "P_Name2", 30, lcOff, nullptr},
        {nullptr, nullptr, "P_Handy", "P_Handy", 25, lcOff, nullptr},
        {nullptr, nullptr, "P_Fax", "P_Fax", 25, lcOff, nullptr},
        {nullptr, nullptr, "P_Email", "P_Email", 45, lcOff, nullptr},
        {nullptr, nullptr, "P_Bankinstitut", "P_Bankname", 35, lcOff, nullptr},
        {nullptr, nullptr, "P_BankBlz", "P_BankBlz", 20, lcOff, nullptr},
        {nullptr, nullptr, "P_BankKontoNr", "P_BankKontoNr", 25, lcOff, nullptr},
        {nullptr, nullptr, "P_BankZahlart", "P_BankZahlart", 15, lcOff, nullptr},
        {nullptr, nullptr, "P_Steuerklasse", "P_Steuerklasse", 12, lcOff, nullptr},
        {nullptr, nullptr, "P_Kinder", "P_Kinder", 12, lcOff, nullptr},
        {nullptr, nullptr, "P_Religion", "P_Religion", 15, lcOff, nullptr},
        {nullptr, nullptr, "P_Krankenkasse", "P_Krankenkasse", 30, lcOff, nullptr},
        {nullptr, nullptr, "P_Bruttolohn", "P_Bruttolohn", 20, lcOff, nullptr},
        {nullptr, nullptr, "P_Arbeitszeit", "P_Arbeitszeit", 15, lcOff, nullptr},
        {nullptr, nullptr, "P_LohnZuwendung", "P_LohnZuwendung", 20, lcOff, nullptr},
        {nullptr, nullptr, "P_EhefrauName", "P_EhefrauName", 30, lcOff, nullptr},
        {nullptr, nullptr, "P_EhefrauGebDat", "P_EhefrauGebDat", 20, lcOff, nullptr},
    },
    .shown = &TDataModule1::TabPersonal,
};

} // namespace

std::unique_ptr<Report> CreateTQRPersList01()
{
    return CreateListForm(kPersList01);
}

void PrintPersList01Report(bool preview, const QString& layoutFile)
{
    RunListForm(kPersList01, preview, layoutFile);
}
