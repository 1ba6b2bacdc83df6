/*
 * Builds the column tables of the address, customer and supplier lists as plain data, one row per
 * column, with lcOff on those switched off. The address table is a single literal; the other is
 * put together from blocks appended in a fixed order, two of which depend on whether suppliers are
 * listed. Nothing is kept between calls: each returns a new vector, so a caller may change its
 * rows without touching those of another.
 */
#include "printforms/frame/ListColumnSets.h"

// Columns that several lists share.

std::vector<ListColumn> AddressColumns()
{
    // The six rows with a heading are the printed ones, and their fifth values add up to 180: 16 +
    // 40 + 38 + 12 + 40 + 34. The third and fourth strings are often alike but not
    // interchangeable: A_Suchbegriff goes with A_Match, A_WebSite with A_Website and A_Planquadrat
    // with A_PlanQuadrat, so neither can be derived from the other.
    return {
        {"L_ObjNr", "Adr.-Nr.", "A_Nr", "A_Nr", 16, lcRight, nullptr},
        {"L_Suchbegriff", "Suchbegriff", "A_Suchbegriff", "A_Match", 40, 0, nullptr},
        {"L_Strasse", "Straße", "A_Strasse", "A_Strasse", 38, 0, nullptr},
        {"L_Plz", "Plz", "A_Plz", "A_Plz", 12, 0, nullptr},
        {"L_Ort", "Ort", "A_Ort", "A_Ort", 40, 0, nullptr},
        {"L_Telefon", "Telefon", "A_Telefon", "A_Telefon", 34, 0, nullptr},
        {nullptr, nullptr, "A_Name1", "A_Name1", 36, lcOff, nullptr},
        {nullptr, nullptr, "A_Name2", "A_Name2", 36, lcOff, nullptr},
        {nullptr, nullptr, "A_Name3", "A_Name3", 36, lcOff, nullptr},
        {nullptr, nullptr, "A_Fax", "A_Fax", 25, lcOff, nullptr},
        {nullptr, nullptr, "A_Handy", "A_Handy", 25, lcOff, nullptr},
        {nullptr, nullptr, "A_Email", "A_Email", 45, lcOff, nullptr},
        {nullptr, nullptr, "A_WebSite", "A_Website", 45, lcOff, nullptr},
        {nullptr, nullptr, "A_Sachbearbeiter", "A_Sachbearbeiter", 36, lcOff, nullptr},
        {nullptr, nullptr, "A_Planquadrat", "A_PlanQuadrat", 15, lcOff, nullptr},
        {nullptr, nullptr, "A_BankAnprech", "A_BankAnprech", 30, lcOff, nullptr},
        {nullptr, nullptr, "A_BankKonto", "A_BankKonto", 20, lcOff, nullptr},
        {nullptr, nullptr, "A_BankBlz", "A_BankBlz", 20, lcOff, nullptr},
        {nullptr, nullptr, "A_Bankname", "A_Bankname", 30, lcOff, nullptr},
        {nullptr, nullptr, "A_BankTelefon", "A_BankTelefon", 25, lcOff, nullptr},
        {nullptr, nullptr, "A_BankZahlart", "A_BankZahlart", 15, lcOff, nullptr},
        {nullptr, nullptr, "A_Notizen", "A_Notizen", 90, lcOff, nullptr},
        {nullptr, nullptr, "A_Beschreibung", "A_Beschreibung", 60, lcOff, nullptr},
        {nullptr, nullptr, "A_Langbezeich", "A_Langbezeich", 60, lcOff, nullptr},
        {nullptr, nullptr, "A_Planinfo", "A_PlanInfo", 60, lcOff, nullptr},
        {nullptr, nullptr, "A_BriefAnrede", "A_BriefAnrede", 40, lcOff, nullptr},
        {nullptr, nullptr, "A_KundenNr", "A_KundenNr", 16, lcOff, nullptr},
        {nullptr, nullptr, "A_LieferantNr", "A_LieferantNr", 16, lcOff, nullptr},
        {nullptr, nullptr, "A_NotdienstNr", "A_NotdienstNr", 16, lcOff, nullptr},
        {nullptr, nullptr, "A_ObjektNr", "A_ObjektNr", 16, lcOff, nullptr},
        {nullptr, nullptr, "A_PersonalNr", "A_PersonalNr", 16, lcOff, nullptr},
    };
}

// The blocks are 13 headings, 7 printed columns, 10 values, 4 more values for suppliers only and 7
// last values. That makes 37 rows for customers and 41 for suppliers, with the printed ones at
// indexes 13 to 19 in both.
std::vector<ListColumn> CustomerColumns(bool suppliers)
{
    // Headings without a value. Their values stand in rows of their own further down, each with
    // its own lcOff, so a change to a heading here leaves its K_ row as it is. The fifth values of
    // the two can differ: 20 for L_KontoNr, 25 for K_KontoNr.
    std::vector<ListColumn> columns = {
        {"L_Name1", "Name 1", nullptr, nullptr, 30, lcOff, nullptr},
        {"L_Name2", "Name 2", nullptr, nullptr, 30, lcOff, nullptr},
        {"L_Name3", "Name 3", nullptr, nullptr, 30, lcOff, nullptr},
        {"L_Bankname", "Bankname", nullptr, nullptr, 30, lcOff, nullptr},
        {"L_Blz", "BLZ", nullptr, nullptr, 20, lcOff, nullptr},
        {"L_KontoNr", "Konto-Nr.", nullptr, nullptr, 20, lcOff, nullptr},
        {"L_Umsatz_ges", "Umsatz gesamt", nullptr, nullptr, 20, lcOff, nullptr},
        {"L_Umsatz_Letzt", "Umsatz zuletzt", nullptr, nullptr, 20, lcOff, nullptr},
        {"L_Zahlart", "Zahlart", nullptr, nullptr, 20, lcOff, nullptr},
        {"L_Fax", "Fax", nullptr, nullptr, 25, lcOff, nullptr},
        {"L_Ansprech1", "Ansprechpartner 1", nullptr, nullptr, 30, lcOff, nullptr},
        {"L_Ansprech2", "Ansprechpartner 2", nullptr, nullptr, 30, lcOff, nullptr},
        {"L_Ansprech3", "Ansprechpartner 3", nullptr, nullptr, 30, lcOff, nullptr},
    };
    // Both branches give seven columns in the same order, and their fifth values add up to 180 as
    // in the address list: 14 + 40 + 24 + 24 + 32 + 11 + 35. Apart from two heading texts they
    // differ in the fourth column, L_Telefon2 and K_Telefon2 for suppliers but L_Handy and K_Handy
    // for customers, both on K_Tel2.
    if (suppliers)
        columns.insert(columns.end(),
            {
                {"L_KundenNr", "Lf-Nr.", "K_KundenNr", "K_Nr", 14, lcRight, nullptr},
                {"L_Suchbegriff", "Lieferantenname", "K_Suchbegriff", "K_Match", 40, 0, nullptr},
                {"L_Telefon1", "Telefon", "K_Telefon1", "K_Tel1", 24, 0, nullptr},
                {"L_Telefon2", "Handy", "K_Telefon2", "K_Tel2", 24, 0, nullptr},
                {"L_Strasse", "Straße", "K_Strasse", "K_Strasse", 32, 0, nullptr},
                {"L_Plz", "Plz", "K_Plz", "K_Plz", 11, 0, nullptr},
                {"L_Ort", "Ort", "K_Ort", "K_Ort", 35, 0, nullptr},
            });
    else
        columns.insert(columns.end(),
            {
                {"L_KundenNr", "Kd-Nr.", "K_KundenNr", "K_Nr", 14, lcRight, nullptr},
                {"L_Suchbegriff", "Kundenname", "K_Suchbegriff", "K_Match", 40, 0, nullptr},
                {"L_Telefon1", "Telefon", "K_Telefon1", "K_Tel1", 24, 0, nullptr},
                {"L_Handy", "Handy", "K_Handy", "K_Tel2", 24, 0, nullptr},
                {"L_Strasse", "Straße", "K_Strasse", "K_Strasse", 32, 0, nullptr},
                {"L_Plz", "Plz", "K_Plz", "K_Plz", 11, 0, nullptr},
                {"L_Ort", "Ort", "K_Ort", "K_Ort", 35, 0, nullptr},
            });
    // Values without a heading of their own row; K_Email and K_Website have no L_ row above
    // either.
    columns.insert(columns.end(),
        {
            {nullptr, nullptr, "K_Name1", "K_Name1", 30, lcOff, nullptr},
            {nullptr, nullptr, "K_Name2", "K_Name2", 30, lcOff, nullptr},
            {nullptr, nullptr, "K_Name3", "K_Name3", 30, lcOff, nullptr},
            {nullptr, nullptr, "K_Bankname", "K_Bankname", 30, lcOff, nullptr},
            {nullptr, nullptr, "K_Blz", "K_Blz", 20, lcOff, nullptr},
            {nullptr, nullptr, "K_KontoNr", "K_Konto", 25, lcOff, nullptr},
            {nullptr, nullptr, "K_Umsatz_ges", "K_UmsGesamt", 25, lcOff, nullptr},
            {nullptr, nullptr, "K_Umsatz_letzt", "K_UmsLetzt", 25, lcOff, nullptr},
            {nullptr, nullptr, "K_Email", "K_Email", 45, lcOff, nullptr},
            {nullptr, nullptr, "K_Website", "K_Website", 45, lcOff, nullptr},
        });
    // Stands between the two common blocks, so the rows after it sit four indexes later in the
    // supplier list: K_Zahlart is at 30 for customers and at 34 for suppliers.
    if (suppliers)
        columns.insert(columns.end(),
            {
                {nullptr, nullptr, "K_Kostenstelle1", "K_KostenStelle1", 20, lcOff, nullptr},
                {nullptr, nullptr, "K_Kostenstelle2", "K_Kostenstelle2", 20, lcOff, nullptr},
                {nullptr, nullptr, "K_Fibukonto", "K_Fibukonto", 20, lcOff, nullptr},
                {nullptr, nullptr, "K_EigeneKdNr", "K_EigeneKdNr", 20, lcOff, nullptr},
            });
    columns.insert(columns.end(),
        {
            {nullptr, nullptr, "K_Zahlart", "K_Zahlart", 15, lcOff, nullptr},
            {nullptr, nullptr, "K_Fax", "K_Fax", 25, lcOff, nullptr},
            {nullptr, nullptr, "K_Ansprech1", "K_Ansprech1", 30, lcOff, nullptr},
            {nullptr, nullptr, "K_Ansprech2", "K_Ansprech2", 30, lcOff, nullptr},
            {nullptr, nullptr, "K_Ansprech3", "K_Ansprech3", 30, lcOff, nullptr},
            {nullptr, nullptr, "K_BankAnsprech", "K_BankAnsprech", 30, lcOff, nullptr},
            {nullptr, nullptr, "K_BankTelefon", "K_BankTelefon", 25, lcOff, nullptr},
        });
    return columns;
}
