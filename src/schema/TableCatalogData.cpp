// Table definitions of the working and archive databases: fields in physical order, indexes
// (primary first), default rows and the field defaults used while old rows are copied.
// Field numbers are positions: the field defaults and default rows rely on this order.
#include "schema/TableCatalog.h"

namespace
{

// The number 0 and the null text pointer are fillers here, so whoever reads a DefaultValue has to
// look at the kind before touching either of them. In the default rows this helper appears only in
// kFirmenRow1, for the picture field F_Logo and the four memo fields F_REListenKopf to
// F_REBrieffussKA.
constexpr DefaultValue dvNull()
{
    return {DefaultValueKind::Null, 0, nullptr};
}
// Serves ftSmallint and ftInteger fields alike, because the kind records only that the number is
// whole. Nothing here compares the value with the range of its target field, so whoever adds a
// default for an ftSmallint field has to keep it within -32768 to 32767. F_PrintFormNo with 10001
// is an example that fits.
constexpr DefaultValue dvInt(long long v)
{
    // Whole numbers, floats and booleans share one double slot. A double holds whole numbers
    // exactly up to 2 to the power of 53, and the largest integer default in these tables is
    // 81000, so the conversion loses nothing.
    return {DefaultValueKind::Integer, double(v), nullptr};
}
// Used for ftFloat and ftCurrency fields, since there is no separate kind for money: O_BetragSumme
// is a currency field and gets dvFloat(0.0). Fractions are kept as the nearest double, which
// matters for rounded entries such as 17.33 in the CalcIV rows.
constexpr DefaultValue dvFloat(double v)
{
    return {DefaultValueKind::Float, v, nullptr};
}
constexpr DefaultValue dvBool(bool v)
{
    // The flag travels through the numeric slot as exactly 1.0 or 0.0. The kind Boolean is what
    // tells dvBool(true) apart from dvFloat(1.0), because both carry the same number.
    return {DefaultValueKind::Boolean, v ? 1.0 : 0.0, nullptr};
}
constexpr DefaultValue dvText(const char* v)
{
    // Only the pointer is stored, so the text has to outlive the tables. String literals do; a
    // local buffer or a temporary string would leave a dangling pointer. Umlauts in these literals
    // take whatever bytes the compiler's character set gives them, so saving the source in another
    // encoding can change both the stored text and its length in bytes.
    return {DefaultValueKind::Text, 0, v};
}
// The date stays text in the order day, month, year, as 31.01.2002 among the IvDef rows shows,
// because 31 can only be a day. New entries have to keep that order: 01.04.2002 means the first of
// April here, and a swapped day and month would go unnoticed for any day up to 12.
constexpr DefaultValue dvDate(const char* v)
{
    return {DefaultValueKind::Date, 0, v};
}

// AAnsp.DB
const SchemaField kAAnspFields[] = {
    {"AA_ID", ftInteger, 0},
    {"AA_RefID", ftInteger, 0},
    {"AA_AnsprechName", ftString, 40},
    {"AA_AnsprechAbt", ftString, 40},
    {"AA_AnsprechTel", ftString, 22},
    {"AA_AnsprechBemerk", ftString, 80},
    {"AA_AnsprechMemo", ftFmtMemo, 80},
};
// Each entry gives the index name, its fields separated by semicolons and its options. The names
// must match the field table above. I_Ref has no ixUnique, so several rows may share one AA_RefID.
// ixCaseInsensitive has no effect on the order of integer fields. Adding an entry here also means
// raising the index count in this table's row of kTableSchemas, since a pointer to the array does
// not carry its length.
const SchemaIndex kAAnspIndexes[] = {
    {"", "AA_ID", ixPrimary | ixUnique},
    {"I_Ref", "AA_RefID", ixCaseInsensitive},
};

// Adress.DB
const SchemaField kAdressFields[] = {
    {"A_ID", ftInteger, 0},
    {"A_Nr", ftInteger, 0},
    {"A_Match", ftString, 40},
    {"A_Name1", ftString, 40},
    {"A_Name2", ftString, 40},
    {"A_Name3", ftString, 40},
    {"A_Strasse", ftString, 40},
    {"A_Plz", ftString, 10},
    {"A_Ort", ftString, 30},
    {"A_Telefon", ftString, 22},
    {"A_Handy", ftString, 22},
    {"A_Fax", ftString, 22},
    {"A_Email", ftString, 80},
    {"A_Website", ftString, 80},
    {"A_Sachbearbeiter", ftString, 40},
    {"A_PlanQuadrat", ftString, 15},
    {"A_Beschreibung", ftMemo, 240},
    {"A_Notizen", ftFmtMemo, 240},
    {"A_Selected", ftBoolean, 0},
    {"A_Auswahl", ftString, 40},
    {"A_Selektion", ftString, 40},
    {"A_Langbezeich", ftMemo, 40},
    {"A_BriefAnrede", ftString, 60},
    {"A_Bankname", ftString, 40},
    {"A_BankBlz", ftString, 8},
    {"A_BankKonto", ftString, 11},
    {"A_BankZahlart", ftSmallint, 0},
    {"A_BankAnprech", ftString, 40},
    {"A_BankTelefon", ftString, 22},
    {"A_PlanInfo", ftString, 60},
    {"A_ObjektNr", ftInteger, 0},
    {"A_KundenNr", ftInteger, 0},
    {"A_LieferantNr", ftInteger, 0},
    {"A_PersonalNr", ftInteger, 0},
    {"A_NotdienstNr", ftInteger, 0},
    {"A_Lastaccess", ftDateTime, 0},
    {"A_Lastuser", ftString, 30},
    {"A_Sb01", ftString, 80},
    {"A_Sb02", ftString, 80},
    {"A_Sb03", ftString, 80},
    {"A_Sb04", ftString, 80},
    {"A_Sb05", ftString, 80},
    {"A_Sb06", ftString, 80},
    {"A_Sb07", ftString, 80},
    {"A_Sb08", ftString, 80},
    {"A_Sb09", ftString, 80},
    {"A_Sb10", ftString, 80},
    {"A_Sb11", ftString, 80},
    {"A_Sb12", ftString, 80},
    {"A_Sb13", ftString, 80},
    {"A_Sb14", ftString, 80},
};
// A_INr makes the address number unique, and A_IName2 and A_IStrasse add that number as a second
// key, so equal names or streets still come out in a fixed order. A_IPlzOrt sorts by postcode
// first and cannot serve a search by town alone, which is why A_IOrt exists beside it. Of the
// numbers that refer to other records only A_ObjektNr is indexed; finding an address by
// A_KundenNr, A_LieferantNr, A_PersonalNr or A_NotdienstNr means reading through the table.
const SchemaIndex kAdressIndexes[] = {
    {"", "A_ID", ixPrimary | ixUnique},
    {"I_ObjektNr", "A_ObjektNr", ixCaseInsensitive},
    {"A_IName2", "A_Name2;A_Nr", ixCaseInsensitive},
    {"A_INr", "A_Nr", ixCaseInsensitive | ixUnique},
    {"A_IMatch", "A_Match", ixCaseInsensitive},
    {"A_IName1", "A_Name1", ixCaseInsensitive},
    {"A_IStrasse", "A_Strasse;A_Nr", ixCaseInsensitive},
    {"A_IPlzOrt", "A_Plz;A_Ort", ixCaseInsensitive},
    {"A_IOrt", "A_Ort", ixCaseInsensitive},
};

// AdrJour.DB
const SchemaField kAdrJourFields[] = {
    {"AJ_ID", ftInteger, 0},
    {"AJ_Adr", ftInteger, 0},
    {"AJ_Date", ftDate, 0},
    {"AJ_TIme", ftTime, 0},
    {"AJ_Info", ftFmtMemo, 240},
};
const SchemaIndex kAdrJourIndexes[] = {
    {"", "AJ_ID", ixPrimary | ixUnique},
    {"I_AdrDT", "AJ_Adr;AJ_Date;AJ_TIme", ixCaseInsensitive},
};

// AdrProto.DB
const SchemaField kAdrProtoFields[] = {
    {"AP_ID", ftInteger, 0},
    {"AP_Adr", ftInteger, 0},
    {"AP_Date", ftDate, 0},
    {"AP_Time", ftTime, 0},
    {"AP_Art", ftInteger, 0},
    {"AP_Text", ftString, 120},
    {"AP_Param1", ftString, 120},
    {"AP_Param2", ftString, 120},
    {"AP_Param3", ftString, 120},
    {"AP_Param4", ftString, 120},
};
// Ordered like the index of AdrJour.DB: address, date, time. The AP_ prefix is shared with
// Apnames.DB, and both tables have an AP_ID, so a query that joins the two has to qualify the
// field names with the table.
const SchemaIndex kAdrProtoIndexes[] = {
    {"", "AP_ID", ixPrimary | ixUnique},
    {"I_AdrDateTime", "AP_Adr;AP_Date;AP_Time", ixCaseInsensitive},
};

// Angkopf.DB
const SchemaField kAngkopfFields[] = {
    {"R_ID", ftInteger, 0},
    {"R_Nr", ftString, 20},
    {"R_Jahr", ftSmallint, 0},
    {"R_Monat", ftSmallint, 0},
    {"R_KundenNr", ftInteger, 0},
    {"R_KMatch", ftString, 40},
    {"R_Kname1", ftString, 40},
    {"R_Kname2", ftString, 40},
    {"R_Kname3", ftString, 40},
    {"R_KPlz", ftString, 10},
    {"R_KOrt", ftString, 30},
    {"R_KStrasse", ftString, 40},
    {"R_ObjektNr", ftInteger, 0},
    {"R_OMatch", ftString, 40},
    {"R_OName1", ftString, 40},
    {"R_OName2", ftString, 40},
    {"R_OName3", ftString, 40},
    {"R_OPlz", ftString, 10},
    {"R_OOrt", ftString, 30},
    {"R_OStrasse", ftString, 40},
    {"R_DatumErstell", ftDate, 0},
    {"R_DatumDruck", ftDate, 0},
    {"R_Drucke", ftSmallint, 0},
    {"R_Anzpos", ftSmallint, 0},
    {"R_Netto", ftCurrency, 0},
    {"R_Netto0", ftCurrency, 0},
    {"R_Netto1", ftCurrency, 0},
    {"R_Netto2", ftCurrency, 0},
    {"R_Brutto", ftCurrency, 0},
    {"R_Mwst", ftCurrency, 0},
    {"R_Mwst0", ftCurrency, 0},
    {"R_Mwst1", ftCurrency, 0},
    {"R_Mwst2", ftCurrency, 0},
    {"R_ZahlBedID", ftSmallint, 0},
    {"R_ZahlBed", ftString, 160},
    {"R_ZahlBedSkonto", ftFloat, 0},
    {"R_ZahlBedSkonto2", ftFloat, 0},
    {"R_ZahlBedTage", ftSmallint, 0},
    {"R_ZahlBedTage2", ftSmallint, 0},
    {"R_ZahlBedNettoTage", ftSmallint, 0},
    {"R_FaelligDatum", ftDate, 0},
    {"R_KFID", ftSmallint, 0},
    {"R_KopfText", ftFmtMemo, 240},
    {"R_FussText", ftFmtMemo, 240},
    {"R_VorspannText", ftFmtMemo, 240},
    {"R_NachspannText", ftFmtMemo, 240},
    {"R_Betreuer", ftString, 40},
    {"R_Anr", ftString, 20},
    {"R_Selected", ftBoolean, 0},
    {"R_PrintFormNo", ftInteger, 0},
    {"R_Creator", ftSmallint, 0},
    {"R_Beschreibung", ftString, 80},
    {"R_CalcBetragInt", ftCurrency, 0},
    {"R_CalcBetragEinsatz", ftCurrency, 0},
    {"R_CalczeitInt", ftFloat, 0},
    {"R_CalczeitEinsatz", ftFloat, 0},
    {"R_CalcRaten", ftInteger, 0},
    {"R_CalcAufschlag", ftFloat, 0},
    {"R_Anschreiben", ftFmtMemo, 240},
    {"R_Memo", ftMemo, 240},
    {"R_AnrID0", ftInteger, 0},
    {"R_AnrID1", ftInteger, 0},
    {"R_AnrID2", ftInteger, 0},
    {"R_AdrZweck0", ftString, 80},
    {"R_AdrZweck1", ftString, 80},
    {"R_AdrZweck2", ftString, 80},
};
// R_Nr is text, so it sorts character by character: AN0010 comes after AN0009, but an unpadded
// AN10 would come before AN9. R_INr ignores case while enforcing uniqueness, so an0001 and AN0001
// count as the same number. R_IJahrMon puts the year before the month, which keeps December 2002
// ahead of January 2003. The indexes that end in R_Nr give rows of the same date a fixed order.
const SchemaIndex kAngkopfIndexes[] = {
    {"", "R_ID", ixPrimary | ixUnique},
    {"R_IKundenNr", "R_KundenNr", ixCaseInsensitive},
    {"R_IJahrMon", "R_Jahr;R_Monat", ixCaseInsensitive},
    {"R_IKMatch", "R_KMatch", ixCaseInsensitive},
    {"R_IOMatch", "R_OMatch", ixCaseInsensitive},
    {"R_IObjektNr", "R_ObjektNr", ixCaseInsensitive},
    {"R_IDatumNr", "R_DatumErstell;R_Nr", ixCaseInsensitive},
    {"R_INr", "R_Nr", ixCaseInsensitive | ixUnique},
    {"R_IBrutto", "R_Brutto", ixCaseInsensitive},
    {"R_IDatumDruck", "R_DatumDruck;R_Nr", ixCaseInsensitive},
    {"I_Beschr", "R_Beschreibung", ixCaseInsensitive},
};

// AngSatz.DB
const SchemaField kAngSatzFields[] = {
    {"S_ID", ftInteger, 0},
    {"S_Ref", ftInteger, 0},
    {"S_PosNr", ftInteger, 0},
    {"S_PosTyp", ftSmallint, 0},
    {"S_Text", ftFmtMemo, 240},
    {"S_Kurztext", ftString, 40},
    {"S_Menge", ftFloat, 0},
    {"S_MengBez", ftString, 20},
    {"S_EPreis", ftCurrency, 0},
    {"S_MwstKz", ftSmallint, 0},
    {"S_Mwst", ftFloat, 0},
    {"S_MwstBetrag", ftCurrency, 0},
    {"S_Netto", ftCurrency, 0},
    {"S_Brutto", ftCurrency, 0},
    {"S_MatID", ftInteger, 0},
    {"S_SrcNr", ftString, 10},
    {"S_Origin", ftSmallint, 0},
    {"S_ProvisID", ftInteger, 0},
    {"S_OldMwstKz", ftSmallint, 0},
    {"S_PosArt", ftSmallint, 0},
    {"S_Calculated", ftBoolean, 0},
    {"S_BasisPreis", ftCurrency, 0},
    {"S_BasisVkpreis", ftCurrency, 0},
    {"S_IntervallPreis", ftCurrency, 0},
    {"S_GesamtPreis", ftCurrency, 0},
    {"S_IntervallKosten", ftCurrency, 0},
    {"S_GesamtKosten", ftCurrency, 0},
    {"S_BasisMinuten", ftFloat, 0},
    {"S_Intervall", ftSmallint, 0},
    {"S_Einsaetze", ftSmallint, 0},
    {"S_IntervallZeit", ftFloat, 0},
    {"S_Gesamtzeit", ftFloat, 0},
    {"S_Aufschlag", ftFloat, 0},
};
// S_IRef gathers the lines that share one S_Ref and returns them by S_PosNr, without a separate
// sort. It is not unique, so two lines of one document may hold the same position number for a
// while, for instance while positions are being renumbered one row at a time.
const SchemaIndex kAngSatzIndexes[] = {
    {"", "S_ID", ixPrimary | ixUnique},
    {"S_IRef", "S_Ref;S_PosNr", ixCaseInsensitive},
};

// Apnames.DB
const SchemaField kApnamesFields[] = {
    {"AP_ID", ftInteger, 0},
    {"AP_Sort", ftSmallint, 0},
    {"AP_Name", ftString, 60},
};
// I_ApSort is unique, so every entry needs its own AP_Sort. Inserting an entry in the middle means
// moving the later ones first, starting from the highest number, or the index rejects the
// duplicate.
const SchemaIndex kApnamesIndexes[] = {
    {"", "AP_ID", ixPrimary | ixUnique},
    {"I_ApSort", "AP_Sort", ixCaseInsensitive | ixUnique},
};
// A default row lists one value per field in field order, here AP_ID, AP_Sort, AP_Name. In these
// three rows the id starts at 0 and the sort number at 1, so the two always differ by one and must
// not be mixed up.
const DefaultValue kApnamesRow1[] = {dvInt(0), dvInt(1), dvText("Manueller Eintrag")};
const DefaultValue kApnamesRow2[] = {dvInt(1), dvInt(2), dvText("Serienbrief")};
const DefaultValue kApnamesRow3[] = {dvInt(2), dvInt(3), dvText("Mailing")};
// Each element pairs a row with the number of its values, since the array decays to a plain
// pointer and its length is lost. The 3 has to follow the number of values in the row, and the
// number of rows is repeated once more in this table's entry of kTableSchemas.
const DefaultRow kApnamesRows[] = {
    {kApnamesRow1, 3},
    {kApnamesRow2, 3},
    {kApnamesRow3, 3},
};

// Artikel.DB
const SchemaField kArtikelFields[] = {
    {"A_ID", ftInteger, 0},
    {"A_ObjID", ftInteger, 0},
    {"A_ArtNo", ftString, 6},
    {"A_Gruppe", ftString, 10},
    {"A_Bezeich1", ftString, 30},
    {"A_Bezeich2", ftString, 30},
    {"A_Bezeich3", ftString, 30},
    {"A_Beschreibung", ftMemo, 240},
    {"A_Bestandsfuehrung", ftBoolean, 0},
    {"A_Lagermenge", ftFloat, 0},
    {"A_Lagerwert", ftCurrency, 0},
    {"A_SollBestand", ftFloat, 0},
    {"A_IstBestand", ftFloat, 0},
    {"A_BestellBestand", ftFloat, 0},
    {"A_Vormerkung", ftFloat, 0},
    {"A_EinMengeTotal", ftFloat, 0},
    {"A_EinWertTotal", ftCurrency, 0},
    {"A_Bestellt", ftFloat, 0},
    {"A_BestellLiefID", ftInteger, 0},
    {"A_BestellDatum", ftDate, 0},
    {"A_VerpackEinheit", ftSmallint, 0},
    {"A_VerpackMenge", ftFloat, 0},
    {"A_Mwst", ftSmallint, 0},
    {"A_Lagerort", ftString, 15},
    {"A_Regal", ftString, 15},
    {"A_Lagerplatz", ftString, 15},
    {"A_Gewicht", ftFloat, 0},
    {"A_HauptLiefID", ftInteger, 0},
    {"A_EkPreis", ftCurrency, 0},
    {"A_Preis1", ftCurrency, 0},
    {"A_Aufschlag1", ftFloat, 0},
    {"A_Kostart", ftInteger, 0},
    {"A_BestellModus", ftSmallint, 0},
    {"A_VormerkMemo", ftMemo, 240},
    {"A_AktJahr", ftSmallint, 0},
    {"A_VorJahr", ftSmallint, 0},
    {"A_Selected", ftBoolean, 0},
    {"A_LastAccess", ftDateTime, 0},
    {"A_LastUser", ftString, 30},
};
// A_IArtNo is not unique, so one article number may occur in several rows, for example with
// different values in A_ObjID. Code that looks up an article by number alone has to expect more
// than one hit. A_IGruppeArtNo lists a group's articles in number order, and each of the three
// description fields has its own index, so any one of them can lead a search.
const SchemaIndex kArtikelIndexes[] = {
    {"", "A_ID", ixPrimary | ixUnique},
    {"A_IBezeich3", "A_Bezeich3", ixCaseInsensitive},
    {"A_IBezeich2", "A_Bezeich2", ixCaseInsensitive},
    {"A_IBezeich1", "A_Bezeich1", ixCaseInsensitive},
    {"A_IGruppeArtNo", "A_Gruppe;A_ArtNo", ixCaseInsensitive},
    {"A_IArtNo", "A_ArtNo", ixCaseInsensitive},
    {"A_IObjID", "A_ObjID", ixCaseInsensitive},
};
// Field numbers count from 1: A_ID is 1, so 2 means A_ObjID. Inserting or moving a field in front
// of it shifts the number, and the default would then reach a different field without any message
// from the compiler. The trailing comment is the only place where the name is tied to the number.
const FieldDefault kArtikelFieldDefaults[] = {
    {2, dvInt(0)}, // A_ObjID
};

// Auftkopf.DB
const SchemaField kAuftkopfFields[] = {
    {"R_ID", ftInteger, 0},
    {"R_Nr", ftString, 20},
    {"R_Jahr", ftSmallint, 0},
    {"R_Monat", ftSmallint, 0},
    {"R_KundenNr", ftInteger, 0},
    {"R_KMatch", ftString, 40},
    {"R_Kname1", ftString, 40},
    {"R_Kname2", ftString, 40},
    {"R_Kname3", ftString, 40},
    {"R_KPlz", ftString, 10},
    {"R_KOrt", ftString, 30},
    {"R_KStrasse", ftString, 40},
    {"R_ObjektNr", ftInteger, 0},
    {"R_OMatch", ftString, 40},
    {"R_OName1", ftString, 40},
    {"R_OName2", ftString, 40},
    {"R_OName3", ftString, 40},
    {"R_OPlz", ftString, 10},
    {"R_OOrt", ftString, 30},
    {"R_OStrasse", ftString, 40},
    {"R_DatumErstell", ftDate, 0},
    {"R_DatumDruck", ftDate, 0},
    {"R_Drucke", ftSmallint, 0},
    {"R_Anzpos", ftSmallint, 0},
    {"R_Netto", ftCurrency, 0},
    {"R_Netto0", ftCurrency, 0},
    {"R_Netto1", ftCurrency, 0},
    {"R_Netto2", ftCurrency, 0},
    {"R_Brutto", ftCurrency, 0},
    {"R_Mwst", ftCurrency, 0},
    {"R_Mwst0", ftCurrency, 0},
    {"R_Mwst1", ftCurrency, 0},
    {"R_Mwst2", ftCurrency, 0},
    {"R_ZahlBedID", ftSmallint, 0},
    {"R_ZahlBed", ftString, 160},
    {"R_ZahlBedSkonto", ftFloat, 0},
    {"R_ZahlBedSkonto2", ftFloat, 0},
    {"R_ZahlBedTage", ftSmallint, 0},
    {"R_ZahlBedTage2", ftSmallint, 0},
    {"R_ZahlBedNettoTage", ftSmallint, 0},
    {"R_FaelligDatum", ftDate, 0},
    {"R_KFID", ftSmallint, 0},
    {"R_KopfText", ftFmtMemo, 240},
    {"R_FussText", ftFmtMemo, 240},
    {"R_VorspannText", ftFmtMemo, 240},
    {"R_NachspannText", ftFmtMemo, 240},
    {"R_Memo", ftMemo, 240},
    {"R_Betreuer", ftString, 40},
    {"R_Beschreibung", ftString, 80},
    {"R_Anr", ftString, 20},
    {"R_Selected", ftBoolean, 0},
    {"R_PrintFormNo", ftInteger, 0},
    {"R_Creator", ftSmallint, 0},
    {"R_CalcIntervall", ftInteger, 0},
    {"R_CalcRaten", ftInteger, 0},
    {"R_AnrID0", ftInteger, 0},
    {"R_AnrID1", ftInteger, 0},
    {"R_AnrID2", ftInteger, 0},
    {"R_AdrZweck0", ftString, 80},
    {"R_AdrZweck1", ftString, 80},
    {"R_AdrZweck2", ftString, 80},
};
// The index names repeat those of Angkopf.DB, but not always with the same fields: R_IDatumDruck
// consists of R_DatumDruck alone here and has R_Nr as a second key there. Code that selects an
// index by name and then supplies key values has to match the field list of the table at hand.
// R_IKundeObj starts with the customer number as R_IKundenNr does, and adds the object within each
// customer.
const SchemaIndex kAuftkopfIndexes[] = {
    {"", "R_ID", ixPrimary | ixUnique},
    {"R_IOMatch", "R_OMatch", ixCaseInsensitive},
    {"R_IKundeObj", "R_KundenNr;R_ObjektNr", ixCaseInsensitive},
    {"R_IObjektNr", "R_ObjektNr", ixCaseInsensitive},
    {"R_IDatumDruck", "R_DatumDruck", ixCaseInsensitive},
    {"R_IDatumNr", "R_DatumErstell;R_Nr", ixCaseInsensitive},
    {"R_INr", "R_Nr", ixCaseInsensitive | ixUnique},
    {"R_IKundenNr", "R_KundenNr", ixCaseInsensitive},
    {"R_IJahrMon", "R_Jahr;R_Monat", ixCaseInsensitive},
    {"R_IKMatch", "R_KMatch", ixCaseInsensitive},
};

// AuftSatz.DB
const SchemaField kAuftSatzFields[] = {
    {"S_ID", ftInteger, 0},
    {"S_Ref", ftInteger, 0},
    {"S_PosNr", ftInteger, 0},
    {"S_PosTyp", ftSmallint, 0},
    {"S_Text", ftFmtMemo, 240},
    {"S_Kurztext", ftString, 40},
    {"S_Menge", ftFloat, 0},
    {"S_MengBez", ftString, 20},
    {"S_EPreis", ftCurrency, 0},
    {"S_MwstKz", ftSmallint, 0},
    {"S_Mwst", ftFloat, 0},
    {"S_MwstBetrag", ftCurrency, 0},
    {"S_Netto", ftCurrency, 0},
    {"S_Brutto", ftCurrency, 0},
    {"S_MatID", ftInteger, 0},
    {"S_SrcNr", ftString, 10},
    {"S_Origin", ftSmallint, 0},
    {"S_ProvisID", ftInteger, 0},
    {"S_OldMwstKz", ftSmallint, 0},
    {"S_PosArt", ftSmallint, 0},
    {"S_AusfInterv", ftSmallint, 0},
    {"S_Calculated", ftBoolean, 0},
    {"S_MengeGeliefert", ftFloat, 0},
};
// Same access path as in AngSatz.DB: S_Ref picks the document and S_PosNr orders its lines. The
// field lists of the two tables are not the same, though. From the twenty-first field on they
// part, with S_AusfInterv here and S_Calculated there, so rows cannot be carried across by
// position.
const SchemaIndex kAuftSatzIndexes[] = {
    {"", "S_ID", ixPrimary | ixUnique},
    {"S_IRef", "S_Ref;S_PosNr", ixCaseInsensitive},
};

// AUmsatz.DB
const SchemaField kAUmsatzFields[] = {
    {"U_ID", ftInteger, 0},
    {"U_ArtikelID", ftInteger, 0},
    {"U_Jahr", ftSmallint, 0},
    {"U_Monat", ftSmallint, 0},
    {"U_Betrag", ftCurrency, 0},
    {"U_Kosten", ftCurrency, 0},
};
// Article, year and month form the search key for one monthly figure. The index is not unique, so
// the table itself does not prevent two rows for the same article and month; code that books an
// amount has to look for an existing row first if it wants one total per month.
const SchemaIndex kAUmsatzIndexes[] = {
    {"", "U_ID", ixPrimary | ixUnique},
    {"U_IArtJahr", "U_ArtikelID;U_Jahr;U_Monat", ixCaseInsensitive},
};

// AusfIV.DB
const SchemaField kAusfIVFields[] = {
    {"AI_ID", ftInteger, 0},
    {"AI_Text", ftString, 30},
    {"AI_Wochen", ftInteger, 0},
    {"A_Sort", ftInteger, 0},
};
// The sort field is called A_Sort although the others start with AI_. That is why this table's row
// in kTableSchemas names A_ as a further prefix next to AI_. The index lets the list appear in its
// intended order, which differs from the order of the ids.
const SchemaIndex kAusfIVIndexes[] = {
    {"", "AI_ID", ixPrimary | ixUnique},
    {"I_Sort", "A_Sort", ixCaseInsensitive},
};
// The values are AI_ID, AI_Text, AI_Wochen and A_Sort. AI_Wochen uses its sign as a unit: a
// positive number counts weeks, a negative number counts months, and 0 stands for neither. In the
// rows for one to four weeks the id, the week count and the sort number happen to be equal, which
// is not so further down.
const DefaultValue kAusfIVRow1[] = {dvInt(1), dvText("jede Woche"), dvInt(1), dvInt(1)};
const DefaultValue kAusfIVRow2[] = {dvInt(2), dvText("jede 2. Woche"), dvInt(2), dvInt(2)};
const DefaultValue kAusfIVRow3[] = {dvInt(3), dvText("jede 3. Woche"), dvInt(3), dvInt(3)};
const DefaultValue kAusfIVRow4[] = {dvInt(4), dvText("jede 4. Woche"), dvInt(4), dvInt(4)};
// From here on the id no longer follows the list: every fifth week has id 12, week count 5 and
// sort number 5. Stored references have to use the id, while displays go by the sort number. The
// ids agree with those of the equally named entries in the CalcIV rows, so a change in one set has
// to be made in the other as well.
const DefaultValue kAusfIVRow5[] = {dvInt(12), dvText("jede 5. Woche"), dvInt(5), dvInt(5)};
const DefaultValue kAusfIVRow6[] = {dvInt(9), dvText("jede 6. Woche"), dvInt(6), dvInt(6)};
const DefaultValue kAusfIVRow7[] = {dvInt(13), dvText("jede 7. Woche"), dvInt(7), dvInt(7)};
const DefaultValue kAusfIVRow8[] = {dvInt(10), dvText("jede 8. Woche"), dvInt(8), dvInt(8)};
const DefaultValue kAusfIVRow9[] = {dvInt(14), dvText("jede 9. Woche"), dvInt(9), dvInt(9)};
const DefaultValue kAusfIVRow10[] = {dvInt(15), dvText("jede 10. Woche"), dvInt(10), dvInt(10)};
const DefaultValue kAusfIVRow11[] = {dvInt(16), dvText("jede 11. Woche"), dvInt(11), dvInt(11)};
const DefaultValue kAusfIVRow12[] = {dvInt(11), dvText("jede 12. Woche"), dvInt(12), dvInt(12)};
// The month entries start here. The value -1 means every month, and the remaining ones follow the
// same rule, down to -12 for once a year. Code that adds AI_Wochen times seven days without
// looking at the sign would step backwards in time for these rows.
const DefaultValue kAusfIVRow13[] = {dvInt(8), dvText("einmal monatlich"), dvInt(-1), dvInt(13)};
const DefaultValue kAusfIVRow14[] = {dvInt(20), dvText("jeden 2. Monat"), dvInt(-2), dvInt(14)};
// Three months are stored as -3, so from 15 January the next date by month arithmetic is 15 April.
// Thirteen weeks would give 16 April in a year without a leap day, which shows why months are kept
// apart from weeks.
const DefaultValue kAusfIVRow15[] = {dvInt(5), dvText("einmal im Quartal"), dvInt(-3), dvInt(15)};
const DefaultValue kAusfIVRow16[] = {dvInt(19), dvText("jeden 4. Monat"), dvInt(-4), dvInt(16)};
const DefaultValue kAusfIVRow17[] = {dvInt(6), dvText("halbjährlich"), dvInt(-6), dvInt(17)};
const DefaultValue kAusfIVRow18[] = {dvInt(7), dvText("einmal pro Jahr"), dvInt(-12), dvInt(18)};
// Neither weeks nor months apply to fixed dates, so the interval is 0. Code that divides by the
// interval or repeats a date in steps of it has to treat this row separately, or it divides by
// zero or never gets past the starting date. The CalcIV rows have no entry with this id.
const DefaultValue kAusfIVRow19[] = {dvInt(17), dvText("Fixtermine"), dvInt(0), dvInt(19)};
// The nineteen rows have sort numbers 1 to 19 without gaps, matching their order here. Their ids
// run up to 20 with 18 left out, so the highest id is not the number of rows. The catalog gives
// this set the mode Always.
const DefaultRow kAusfIVRows[] = {
    {kAusfIVRow1, 4},
    {kAusfIVRow2, 4},
    {kAusfIVRow3, 4},
    {kAusfIVRow4, 4},
    {kAusfIVRow5, 4},
    {kAusfIVRow6, 4},
    {kAusfIVRow7, 4},
    {kAusfIVRow8, 4},
    {kAusfIVRow9, 4},
    {kAusfIVRow10, 4},
    {kAusfIVRow11, 4},
    {kAusfIVRow12, 4},
    {kAusfIVRow13, 4},
    {kAusfIVRow14, 4},
    {kAusfIVRow15, 4},
    {kAusfIVRow16, 4},
    {kAusfIVRow17, 4},
    {kAusfIVRow18, 4},
    {kAusfIVRow19, 4},
};

// Banken.DB
const SchemaField kBankenFields[] = {
    {"BankName", ftString, 40},
    {"BankBLZ", ftString, 8},
};
// The name itself is the primary key, as the table has no id field. Renaming a bank therefore
// changes its key, and two entries with the same name are refused, even if their codes differ.
// BankBLZ has no index, so a search by code has to read through the table, and the same code may
// occur under several names.
const SchemaIndex kBankenIndexes[] = {
    {"", "BankName", ixPrimary | ixUnique},
};
const DefaultValue kBankenRow1[] = {dvText(""), dvText("")};
// The bank code is text with exactly eight characters, the width of BankBLZ. The same width is
// used in the other tables that store such a code, for example A_BankBlz and K_Blz, so a value can
// be copied between them without being cut.
const DefaultValue kBankenRow2[] = {dvText("Sparkasse Hannover"), dvText("25050180")};
const DefaultValue kBankenRow3[] = {dvText("Hannoversche Volksbank"), dvText("25190001")};
const DefaultValue kBankenRow4[] = {dvText("Norddeutsche Landesbank"), dvText("25050000")};
const DefaultValue kBankenRow5[] = {dvText("Deutsche Bank Hannover"), dvText("25070070")};
const DefaultValue kBankenRow6[] = {dvText("Commerzbank Hannover"), dvText("25040066")};
const DefaultValue kBankenRow7[] = {dvText("Postbank Hannover"), dvText("25010030")};
// The catalog marks these rows WhenNothingCopied rather than Always, so they are meant as a first
// filling for a table that got no old rows. Entries the user has maintained are not to be mixed
// with them, which would also risk duplicate names in the primary key.
const DefaultRow kBankenRows[] = {
    {kBankenRow1, 2},
    {kBankenRow2, 2},
    {kBankenRow3, 2},
    {kBankenRow4, 2},
    {kBankenRow5, 2},
    {kBankenRow6, 2},
    {kBankenRow7, 2},
};

// BerKopf.db
const SchemaField kBerKopfFields[] = {
    {"B_ID", ftInteger, 0},
    {"B_ObjektNr", ftInteger, 0},
    {"B_DruckDatum", ftDate, 0},
    {"B_TourFirst", ftDate, 0},
    {"B_TourLast", ftDate, 0},
    {"B_Positionen", ftInteger, 0},
    {"B_Gedruckt", ftSmallint, 0},
    {"B_Selected", ftBoolean, 0},
};
// Object and print date are indexed in both orders. With the date first, all reports of one print
// day form a single range; with the object first, the reports of one object do, in date order.
// Neither index is unique, so one object may have two reports with the same date.
const SchemaIndex kBerKopfIndexes[] = {
    {"", "B_ID", ixPrimary | ixUnique},
    {"B_IDruckDatObj", "B_DruckDatum;B_ObjektNr", ixCaseInsensitive},
    {"B_IObjekt", "B_ObjektNr;B_Druckdatum", ixCaseInsensitive},
};

// Bermodus.DB
const SchemaField kBermodusFields[] = {
    {"BM_ID", ftInteger, 0},
    {"BM_Nr", ftSmallint, 0},
    {"BM_Text", ftString, 30},
};
// BM_Nr has no index and no uniqueness of its own; only BM_ID is guarded. The BM_ prefix is used
// by Bestmode.db too, so the prefix alone does not say which table a field belongs to.
const SchemaIndex kBermodusIndexes[] = {
    {"", "BM_ID", ixPrimary | ixUnique},
};
// BM_ID and BM_Nr are equal in all three rows, so it makes no difference for these entries which
// of the two is stored elsewhere. The value 1 is also what kObjekteFieldDefaults puts into
// O_BerichtModus for old objects.
const DefaultValue kBermodusRow1[] = {dvInt(1), dvInt(1), dvText("summarisch")};
const DefaultValue kBermodusRow2[] = {dvInt(2), dvInt(2), dvText("gezählt")};
const DefaultValue kBermodusRow3[] = {dvInt(3), dvInt(3), dvText("komplett")};
// The same three words return in the form titles of the QrFrmDef rows, under 26000, 27000 and
// 28000. Adding a fourth mode here does not add a form there; both sets have to be extended
// together.
const DefaultRow kBermodusRows[] = {
    {kBermodusRow1, 3},
    {kBermodusRow2, 3},
    {kBermodusRow3, 3},
};

// BerSatz.db
const SchemaField kBerSatzFields[] = {
    {"B_SID", ftInteger, 0},
    {"B_TourDatum", ftDate, 0},
    {"B_TourNr", ftInteger, 0},
    {"B_PersNr", ftInteger, 0},
    {"B_ObjektNr", ftInteger, 0},
    {"B_TaetigNr", ftInteger, 0},
    {"B_State", ftSmallint, 0},
    {"B_ZusatzText", ftString, 40},
    {"B_TourText", ftFmtMemo, 240},
    {"B_KontrollText", ftFmtMemo, 240},
    {"B_Kunde", ftInteger, 0},
    {"B_Rueckstand", ftSmallint, 0},
    {"B_TextModified", ftBoolean, 0},
    {"B_DruckTermin", ftDate, 0},
    {"B_WieOft", ftInteger, 0},
};
// The lines carry no reference to a header id. They are found through the object number and
// B_DruckTermin, with B_TaetigNr ordering the activities inside one report. The primary key is
// named B_SID, not B_ID as in BerKopf.db, although both tables share the B_ prefix.
const SchemaIndex kBerSatzIndexes[] = {
    {"", "B_SID", ixPrimary | ixUnique},
    {"B_IObjekt", "B_ObjektNr;B_DruckTermin;B_TaetigNr", ixCaseInsensitive},
};

// BerText.db
const SchemaField kBerTextFields[] = {
    {"ID", ftInteger, 0},
    {"E_Head", ftFmtMemo, 240},
    {"E_Foot", ftFmtMemo, 240},
};
// The key field is plain ID without the E_ prefix that the catalog row lists for this table. Code
// that builds field names from the prefix has to make an exception for it.
const SchemaIndex kBerTextIndexes[] = {
    {"", "ID", ixPrimary | ixUnique},
};

// BerUnerl.db
const SchemaField kBerUnerlFields[] = {
    {"BU_ID", ftInteger, 0},
    {"BU_Nr", ftSmallint, 0},
    {"BU_Text", ftString, 30},
};
// Built like Bermodus.DB, with an id, a number and a text of at most 30 characters. The number is
// not protected against duplicates, so uniqueness rests on the id.
const SchemaIndex kBerUnerlIndexes[] = {
    {"", "BU_ID", ixPrimary | ixUnique},
};
// Value 1 leaves the unfinished items out and value 2 prints them. kObjekteFieldDefaults sets
// O_BerichtUnerledigt to 1 for old objects, the number of this first entry.
const DefaultValue kBerUnerlRow1[] = {dvInt(1), dvInt(1), dvText("ignorieren")};
const DefaultValue kBerUnerlRow2[] = {dvInt(2), dvInt(2), dvText("ausdrucken")};
const DefaultRow kBerUnerlRows[] = {
    {kBerUnerlRow1, 3},
    {kBerUnerlRow2, 3},
};

// Bestkopf.DB
const SchemaField kBestkopfFields[] = {
    {"R_ID", ftInteger, 0},
    {"R_Nr", ftString, 20},
    {"R_Jahr", ftSmallint, 0},
    {"R_Monat", ftSmallint, 0},
    {"R_LiefNr", ftInteger, 0},
    {"R_LMatch", ftString, 40},
    {"R_Lname1", ftString, 40},
    {"R_Lname2", ftString, 40},
    {"R_Lname3", ftString, 40},
    {"R_LPlz", ftString, 10},
    {"R_LOrt", ftString, 30},
    {"R_LStrasse", ftString, 40},
    {"R_FKontoNr", ftInteger, 0},
    {"R_DatumDruck", ftDate, 0},
    {"R_DatumErstell", ftDate, 0},
    {"R_Drucke", ftSmallint, 0},
    {"R_Anzpos", ftSmallint, 0},
    {"R_Netto", ftCurrency, 0},
    {"R_Netto0", ftCurrency, 0},
    {"R_Netto1", ftCurrency, 0},
    {"R_Netto2", ftCurrency, 0},
    {"R_Brutto", ftCurrency, 0},
    {"R_Mwst", ftCurrency, 0},
    {"R_Mwst0", ftCurrency, 0},
    {"R_Mwst1", ftCurrency, 0},
    {"R_Mwst2", ftCurrency, 0},
    {"R_ZahlBedID", ftSmallint, 0},
    {"R_ZahlBed", ftString, 160},
    {"R_ZahlBedSkonto", ftFloat, 0},
    {"R_ZahlBedSkonto2", ftFloat, 0},
    {"R_ZahlBedTage", ftSmallint, 0},
    {"R_ZahlBedTage2", ftSmallint, 0},
    {"R_ZahlBedNettoTage", ftSmallint, 0},
    {"R_FaelligDatum", ftDate, 0},
    {"R_KFID", ftSmallint, 0},
    {"R_Betreuer", ftString, 40},
    {"R_Selected", ftBoolean, 0},
    {"R_PrintFormNo", ftInteger, 0},
    {"R_Creator", ftSmallint, 0},
    {"R_RgState", ftSmallint, 0},
    {"R_FibuKonto2", ftInteger, 0},
    {"R_EigeneKdNr", ftInteger, 0},
    {"R_KopfText", ftFmtMemo, 240},
    {"R_FussText", ftFmtMemo, 240},
    {"R_Memo", ftMemo, 240},
};
// Mirrors the document headers for customers, but with supplier fields: R_LiefNr and R_LMatch take
// the place of the customer number and match code. The two indexes on them are named R_ILiefNr and
// R_ILMatch, so shared code that asks for R_IKundenNr or R_IKMatch will not find them here. There
// are no object fields in the header; the object split is kept in BestObj.DB through BO_ObjID.
const SchemaIndex kBestkopfIndexes[] = {
    {"", "R_ID", ixPrimary | ixUnique},
    {"R_INr", "R_Nr", ixCaseInsensitive | ixUnique},
    {"R_IDatumNr", "R_DatumErstell;R_Nr", ixCaseInsensitive},
    {"R_IDatumDruck", "R_DatumDruck", ixCaseInsensitive},
    {"R_ILMatch", "R_LMatch", ixCaseInsensitive},
    {"R_ILiefNr", "R_LiefNr", ixCaseInsensitive},
};

// Bestmode.db
const SchemaField kBestmodeFields[] = {
    {"BM_ID", ftInteger, 0},
    {"BM_Text", ftString, 30},
};
// Only an id and a text, without a separate number field as in Bermodus.DB. The id is therefore
// the value that other records have to store.
const SchemaIndex kBestmodeIndexes[] = {
    {"", "BM_ID", ixPrimary | ixUnique},
};
// The ids start at 0 here, unlike the tables whose rows begin at 1. A test of the form "id greater
// than zero" would wrongly treat the comparison of target and actual stock as not set.
const DefaultValue kBestmodeRow1[] = {dvInt(0), dvText("Soll-Ist-Vergleich")};
const DefaultValue kBestmodeRow2[] = {dvInt(1), dvText("Bedarfsrechnung")};
const DefaultRow kBestmodeRows[] = {
    {kBestmodeRow1, 2},
    {kBestmodeRow2, 2},
};

// BestObj.DB
const SchemaField kBestObjFields[] = {
    {"BO_ID", ftInteger, 0},
    {"BO_Ref", ftInteger, 0},
    {"BO_ArtNr", ftString, 6},
    {"BO_ArtID", ftInteger, 0},
    {"BO_ObjID", ftInteger, 0},
    {"BO_Istbestand", ftFloat, 0},
    {"BO_BestBestand", ftFloat, 0},
    {"BO_Sollbestand", ftFloat, 0},
    {"BO_Vormerkung", ftFloat, 0},
    {"BO_Tagbedarf", ftFloat, 0},
    {"BO_Vorschlag", ftFloat, 0},
    {"BO_BestMenge", ftFloat, 0},
    {"BO_Liefermenge", ftFloat, 0},
    {"BO_BestModus", ftString, 1},
    {"BO_Selected", ftBoolean, 0},
};
// BO_Ref comes first, so the rows belonging to one reference stay together and are ordered by
// object within it. One reference and object may occur more than once, since BO_ArtNr
// distinguishes the rows but is not part of the key.
const SchemaIndex kBestObjIndexes[] = {
    {"", "BO_ID", ixPrimary | ixUnique},
    {"BO_IRef", "BO_Ref;BO_ObjID", ixCaseInsensitive},
};

// BestSatz.DB
const SchemaField kBestSatzFields[] = {
    {"S_ID", ftInteger, 0},
    {"S_Ref", ftInteger, 0},
    {"S_PosNr", ftInteger, 0},
    {"S_Menge", ftFloat, 0},
    {"S_MengBez", ftString, 20},
    {"S_EPreis", ftCurrency, 0},
    {"S_MwstKz", ftSmallint, 0},
    {"S_Mwst", ftFloat, 0},
    {"S_MwstBetrag", ftCurrency, 0},
    {"S_Netto", ftCurrency, 0},
    {"S_Brutto", ftCurrency, 0},
    {"S_Kurztext", ftString, 40},
    {"S_ArtNr", ftString, 10},
    {"S_LArtNr", ftString, 20},
    {"S_MatID", ftInteger, 0},
    {"S_LieferMenge", ftFloat, 0},
    {"S_KostenKonto", ftInteger, 0},
    {"S_Oldmenge", ftFloat, 0},
    {"S_LArtID", ftInteger, 0},
    {"S_Text", ftFmtMemo, 240},
    {"S_PosArt", ftSmallint, 0},
};
// As in the other line tables, S_Ref selects the document and S_PosNr orders the lines. The
// quantity ordered is in S_Menge and the quantity delivered in S_LieferMenge, so an open remainder
// has to be worked out from both: 10 ordered and 4 delivered leave 6.
const SchemaIndex kBestSatzIndexes[] = {
    {"", "S_ID", ixPrimary | ixUnique},
    {"S_IRef", "S_Ref;S_PosNr", ixCaseInsensitive},
};

// BVListe.DB
const SchemaField kBVListeFields[] = {
    {"BV_ID", ftInteger, 0},
    {"BV_ArtNr", ftString, 6},
    {"BV_ArtID", ftInteger, 0},
    {"BV_LiefNr", ftInteger, 0},
    {"BV_LiefArtNr", ftString, 30},
    {"BV_LiefArtID", ftInteger, 0},
    {"BV_LiefArtBezeich", ftString, 40},
    {"BV_Liefertage", ftSmallint, 0},
    {"BV_Lieferpreis", ftCurrency, 0},
    {"BV_VerpackMenge", ftFloat, 0},
    {"BV_MinBestMenge", ftFloat, 0},
    {"BV_Istbestand", ftFloat, 0},
    {"BV_Bestellt", ftFloat, 0},
    {"BV_Vorschlag", ftFloat, 0},
    {"BV_BestellMenge", ftFloat, 0},
    {"BV_BestellWert", ftCurrency, 0},
    {"BV_BestellNr", ftString, 20},
    {"BV_BestellDatum", ftDate, 0},
    {"BV_Selected", ftBoolean, 0},
};
// The list can be read by supplier, to gather what goes into one order, or by article number.
// Neither index has a second key, so the order of rows with the same supplier is not defined any
// further. BV_LiefArtNr, the supplier's own article number, has no index.
const SchemaIndex kBVListeIndexes[] = {
    {"", "BV_ID", ixPrimary | ixUnique},
    {"I_Lieferant", "BV_LiefNr", ixCaseInsensitive},
    {"I_ArtNr", "BV_ArtNr", ixCaseInsensitive},
};

// BVObjekt.DB
const SchemaField kBVObjektFields[] = {
    {"BO_ID", ftInteger, 0},
    {"BO_ArtNr", ftString, 6},
    {"BO_ArtID", ftInteger, 0},
    {"BO_ObjID", ftInteger, 0},
    {"BO_Istbestand", ftFloat, 0},
    {"BO_BestBestand", ftFloat, 0},
    {"BO_Sollbestand", ftFloat, 0},
    {"BO_Vormerkung", ftFloat, 0},
    {"BO_Tagbedarf", ftFloat, 0},
    {"BO_Vorschlag", ftFloat, 0},
    {"BO_BestMenge", ftFloat, 0},
    {"BO_BestModus", ftString, 1},
};
// The same article may appear once per object, which is why I_ArtNr is not unique. Apart from the
// missing BO_Ref, BO_Liefermenge and BO_Selected the fields are those of BestObj.DB, in the same
// sequence. Their positions differ from the second field on, so copying between the two has to go
// by name.
const SchemaIndex kBVObjektIndexes[] = {
    {"", "BO_ID", ixPrimary | ixUnique},
    {"I_ArtNr", "BO_ArtNr", ixCaseInsensitive},
};

// CalcIV.DB
const SchemaField kCalcIVFields[] = {
    {"CI_ID", ftInteger, 0},
    {"CI_Text", ftString, 30},
    {"CI_Wochen", ftInteger, 0},
    {"CI_ApJ", ftFloat, 0},
    {"Cl_Sort", ftInteger, 0},
};
const SchemaIndex kCalcIVIndexes[] = {
    {"", "CI_ID", ixPrimary | ixUnique},
    {"I_Sort", "Cl_Sort", ixCaseInsensitive},
};
// The values are CI_ID, CI_Text, CI_Wochen, CI_ApJ and Cl_Sort. CI_ApJ holds the runs per year.
// Intervals shorter than a week cannot be expressed in whole weeks, so CI_Wochen is 0 for them and
// only CI_ApJ describes them, here with 365 runs.
const DefaultValue kCalcIVRow1[] = {dvInt(21), dvText("täglich"), dvInt(0), dvFloat(365.0), dvInt(1)};
// The runs per year come from 52 weeks times the runs per week: 2 times 52 is 104, and the rows
// below continue with 156, 208, 260 and 312. With CI_Wochen at 0 they look alike to code that
// reads only the weeks.
const DefaultValue kCalcIVRow2[] = {dvInt(22), dvText("2 mal pro Woche"), dvInt(0), dvFloat(104.0), dvInt(2)};
const DefaultValue kCalcIVRow3[] = {dvInt(23), dvText("3 mal pro Woche"), dvInt(0), dvFloat(156.0), dvInt(3)};
const DefaultValue kCalcIVRow4[] = {dvInt(24), dvText("4 mal pro Woche"), dvInt(0), dvFloat(208.0), dvInt(4)};
const DefaultValue kCalcIVRow5[] = {dvInt(25), dvText("5 mal pro Woche"), dvInt(0), dvFloat(260.0), dvInt(5)};
const DefaultValue kCalcIVRow6[] = {dvInt(26), dvText("6 mal pro Woche"), dvInt(0), dvFloat(312.0), dvInt(6)};
// From once a week on, CI_ApJ is 52 divided by CI_Wochen, and the ids are those of the AusfIV rows
// with the same text. A weekly job costing 10.00 per run comes to 520.00 a year.
const DefaultValue kCalcIVRow7[] = {dvInt(1), dvText("jede Woche"), dvInt(1), dvFloat(52.0), dvInt(7)};
const DefaultValue kCalcIVRow8[] = {dvInt(2), dvText("jede 2. Woche"), dvInt(2), dvFloat(26.0), dvInt(8)};
// 52 divided by 3 is 17.333, stored rounded to two decimals. Yearly amounts computed from it are
// slightly low: at 100.00 per run it gives 1733.00, where the exact quotient would give 1733.33.
// Multiplying back by 3 yields 51.99 and not 52.
const DefaultValue kCalcIVRow9[] = {dvInt(3), dvText("jede 3. Woche"), dvInt(3), dvFloat(17.33), dvInt(9)};
const DefaultValue kCalcIVRow10[] = {dvInt(4), dvText("jede 4. Woche"), dvInt(4), dvFloat(13.0), dvInt(10)};
// Id 12 goes with an interval of 5 weeks, as in kAusfIVRow5, and 52 divided by 5 gives 10.4. Id,
// week count and sort number are three different values here, so they cannot stand in for each
// other.
const DefaultValue kCalcIVRow11[] = {dvInt(12), dvText("jede 5. Woche"), dvInt(5), dvFloat(10.4), dvInt(11)};
const DefaultValue kCalcIVRow12[] = {dvInt(9), dvText("jede 6. Woche"), dvInt(6), dvFloat(8.67), dvInt(12)};
// Another rounded quotient: 52 divided by 7 is 7.4286 and is stored as 7.43, this time slightly
// too high. Rounded values stand in the rows for 3, 6, 7, 9, 11 and 12 weeks; the others divide
// evenly within two decimals.
const DefaultValue kCalcIVRow13[] = {dvInt(13), dvText("jede 7. Woche"), dvInt(7), dvFloat(7.43), dvInt(13)};
const DefaultValue kCalcIVRow14[] = {dvInt(10), dvText("jede 8. Woche"), dvInt(8), dvFloat(6.5), dvInt(14)};
const DefaultValue kCalcIVRow15[] = {dvInt(14), dvText("jede 9. Woche"), dvInt(9), dvFloat(5.78), dvInt(15)};
const DefaultValue kCalcIVRow16[] = {dvInt(15), dvText("jede 10. Woche"), dvInt(10), dvFloat(5.2), dvInt(16)};
const DefaultValue kCalcIVRow17[]
    = {dvInt(16), dvText("jede 11. Woche"), dvInt(11), dvFloat(4.73), dvInt(17)};
const DefaultValue kCalcIVRow18[]
    = {dvInt(11), dvText("jede 12. Woche"), dvInt(12), dvFloat(4.33), dvInt(18)};
// For month intervals CI_Wochen is negative and CI_ApJ is 12 divided by the number of months. Once
// a month therefore makes 12 runs, while every fourth week makes 13, so the two entries are not
// interchangeable in a price calculation.
const DefaultValue kCalcIVRow19[]
    = {dvInt(8), dvText("einmal monatlich"), dvInt(-1), dvFloat(12.0), dvInt(19)};
const DefaultValue kCalcIVRow20[] = {dvInt(20), dvText("jeden 2. Monat"), dvInt(-2), dvFloat(6.0), dvInt(20)};
// Three months give 12 divided by 3, which is 4 runs a year. The quotient is exact for each of the
// month rows, since 1, 2, 3, 4, 6 and 12 all divide 12.
const DefaultValue kCalcIVRow21[]
    = {dvInt(5), dvText("einmal im Quartal"), dvInt(-3), dvFloat(4.0), dvInt(21)};
const DefaultValue kCalcIVRow22[] = {dvInt(19), dvText("jeden 4. Monat"), dvInt(-4), dvFloat(3.0), dvInt(22)};
const DefaultValue kCalcIVRow23[] = {dvInt(6), dvText("halbjährlich"), dvInt(-6), dvFloat(2.0), dvInt(23)};
const DefaultValue kCalcIVRow24[]
    = {dvInt(7), dvText("einmal pro Jahr"), dvInt(-12), dvFloat(1.0), dvInt(24)};
// Twenty-four rows: six for several runs a week, twelve for whole weeks and six for months. A new
// interval needs CI_Wochen and CI_ApJ kept in step, because nothing here derives one from the
// other.
const DefaultRow kCalcIVRows[] = {
    {kCalcIVRow1, 5},
    {kCalcIVRow2, 5},
    {kCalcIVRow3, 5},
    {kCalcIVRow4, 5},
    {kCalcIVRow5, 5},
    {kCalcIVRow6, 5},
    {kCalcIVRow7, 5},
    {kCalcIVRow8, 5},
    {kCalcIVRow9, 5},
    {kCalcIVRow10, 5},
    {kCalcIVRow11, 5},
    {kCalcIVRow12, 5},
    {kCalcIVRow13, 5},
    {kCalcIVRow14, 5},
    {kCalcIVRow15, 5},
    {kCalcIVRow16, 5},
    {kCalcIVRow17, 5},
    {kCalcIVRow18, 5},
    {kCalcIVRow19, 5},
    {kCalcIVRow20, 5},
    {kCalcIVRow21, 5},
    {kCalcIVRow22, 5},
    {kCalcIVRow23, 5},
    {kCalcIVRow24, 5},
};

// DVgroups.DB
const SchemaField kDVgroupsFields[] = {
    {"DG_ID", ftInteger, 0},
    {"DG_Type", ftInteger, 0},
    {"DG_Name", ftString, 40},
    {"DG_Mask", ftString, 40},
    {"DG_Prefix", ftString, 20},
    {"DG_Suffix", ftString, 40},
    {"DG_Defpath", ftString, 160},
};
// The field widths match those of the document tables KundDV.DB, ObjDV.DB and PersDV.DB: 40 for
// name, mask and suffix, 20 for the prefix and 160 for the path. Widening a field here without
// widening its counterpart there would let values arise that no longer fit when they are copied.
const SchemaIndex kDVgroupsIndexes[] = {
    {"", "DG_ID", ixPrimary | ixUnique},
};
const DefaultValue kDVgroupsRow1[] = {dvInt(1), dvInt(0), dvText("Textdokumente"),
    dvText("*,doc,dot,rtf,txt"), dvText("File://"), dvText(""), dvText("")};
// At 26 characters this is the longest mask in the set, and DG_Mask has room for 40. A further
// extension of three letters costs four characters including its comma, so three more would fit.
const DefaultValue kDVgroupsRow2[] = {dvInt(2), dvInt(0), dvText("Bilder"),
    dvText("*,jpg,bmp,gif,tiff,pcx,wmf"), dvText("File://"), dvText(""), dvText("")};
// Type 1 opens a new mail through the Mailto: prefix instead of opening a file. The prefix has to
// stay in front of the address for the result to be a complete target, for example Mailto:
// followed by the recipient.
const DefaultValue kDVgroupsRow3[]
    = {dvInt(3), dvInt(1), dvText("eMail versenden"), dvText(""), dvText("Mailto:"), dvText(""), dvText("")};
// Viewing a stored mail is a file action and so has type 0 again, although its name resembles the
// entry before it. The type decides between the two, not the name.
const DefaultValue kDVgroupsRow4[] = {
    dvInt(4), dvInt(0), dvText("eMail ansehen"), dvText("*,eml"), dvText("File://"), dvText(""), dvText("")};
// Web pages have type 2 and FTP connections type 3, each with its own prefix. The prefix includes
// the two slashes, so the text that follows must not start with them again.
const DefaultValue kDVgroupsRow5[]
    = {dvInt(5), dvInt(2), dvText("Website besuchen"), dvText(""), dvText("Http://"), dvText(""), dvText("")};
const DefaultValue kDVgroupsRow6[]
    = {dvInt(6), dvInt(3), dvText("FTP-Verbindung"), dvText(""), dvText("Ftp://"), dvText(""), dvText("")};
// Types 4 and 5 both work on a directory and share the mask of a single asterisk. Only the type
// number separates showing a directory from starting the Explorer, so these numbers must not be
// merged or reassigned.
const DefaultValue kDVgroupsRow7[]
    = {dvInt(7), dvInt(4), dvText("Verzeichnis ansehen"), dvText("*"), dvText(""), dvText(""), dvText("")};
const DefaultValue kDVgroupsRow8[]
    = {dvInt(8), dvInt(5), dvText("Explorer starten"), dvText("*"), dvText(""), dvText(""), dvText("")};
const DefaultValue kDVgroupsRow9[] = {
    dvInt(9), dvInt(0), dvText("Excel-Tabellen"), dvText("*,xls"), dvText("File://"), dvText(""), dvText("")};
const DefaultValue kDVgroupsRow10[] = {
    dvInt(10), dvInt(0), dvText("Faxe ansehen"), dvText("*,sff"), dvText("File://"), dvText(""), dvText("")};
// Ids run from 1 to 10 in list order, while the types are 0 to 5. The catalog marks the set
// WhenNothingCopied, which suits a list that users can extend with groups of their own.
const DefaultRow kDVgroupsRows[] = {
    {kDVgroupsRow1, 7},
    {kDVgroupsRow2, 7},
    {kDVgroupsRow3, 7},
    {kDVgroupsRow4, 7},
    {kDVgroupsRow5, 7},
    {kDVgroupsRow6, 7},
    {kDVgroupsRow7, 7},
    {kDVgroupsRow8, 7},
    {kDVgroupsRow9, 7},
    {kDVgroupsRow10, 7},
};

// ERKopf.DB
const SchemaField kERKopfFields[] = {
    {"R_ID", ftInteger, 0},
    {"R_Nr", ftString, 20},
    {"E_LiefRgNr", ftString, 20},
    {"R_Jahr", ftSmallint, 0},
    {"R_Monat", ftSmallint, 0},
    {"R_KundenNr", ftInteger, 0},
    {"R_KMatch", ftString, 40},
    {"R_FKontoNr", ftInteger, 0},
    {"R_DatumDruck", ftDate, 0},
    {"R_DatumErstell", ftDate, 0},
    {"R_DatumEingang", ftDate, 0},
    {"R_FaelligDatum", ftDate, 0},
    {"R_Anzpos", ftSmallint, 0},
    {"R_Netto", ftCurrency, 0},
    {"R_Netto0", ftCurrency, 0},
    {"R_Netto1", ftCurrency, 0},
    {"R_Netto2", ftCurrency, 0},
    {"R_Brutto", ftCurrency, 0},
    {"R_Mwst", ftCurrency, 0},
    {"R_Mwst0", ftCurrency, 0},
    {"R_Mwst1", ftCurrency, 0},
    {"R_Mwst2", ftCurrency, 0},
    {"R_Buchtext", ftString, 40},
    {"R_ZahlBedID", ftSmallint, 0},
    {"R_ZahlBed", ftString, 160},
    {"R_ZahlBedSkonto", ftFloat, 0},
    {"R_ZahlBedSkonto2", ftFloat, 0},
    {"R_ZahlBedTage", ftSmallint, 0},
    {"R_ZahlBedTage2", ftSmallint, 0},
    {"R_ZahlBedNettoTage", ftSmallint, 0},
    {"R_Selected", ftBoolean, 0},
    {"R_PrintFormNo", ftInteger, 0},
    {"R_FibuKonto2", ftInteger, 0},
};
// R_INr is not unique here, unlike in Auftkopf.DB or Rechkopf.DB, so a search by number may return
// several incoming invoices. R_IDatumNr starts with the date of receipt, R_DatumEingang, where the
// outgoing documents use the creation date. The supplier's invoice number E_LiefRgNr carries
// another prefix than the rest, hence the additional E_ in the catalog row, and it has no index in
// this table.
const SchemaIndex kERKopfIndexes[] = {
    {"", "R_ID", ixPrimary | ixUnique},
    {"R_IKundenNr", "R_KundenNr", ixCaseInsensitive},
    {"R_IJahrMon", "R_Jahr;R_Monat", ixCaseInsensitive},
    {"R_IKMatch", "R_KMatch", ixCaseInsensitive},
    {"R_IDatumNr", "R_DatumEingang;R_Nr", ixCaseInsensitive},
    {"R_INr", "R_Nr", ixCaseInsensitive},
    {"R_IDatumDruck", "R_DatumDruck;R_Nr", ixCaseInsensitive},
};

// ERSatz.DB
const SchemaField kERSatzFields[] = {
    {"S_ID", ftInteger, 0},
    {"S_Ref", ftInteger, 0},
    {"S_ObjID", ftInteger, 0},
    {"S_ArtNo", ftString, 6},
    {"S_LiefArtNr", ftString, 40},
    {"S_Text", ftFmtMemo, 240},
    {"S_Kurztext", ftString, 40},
    {"S_Menge", ftFloat, 0},
    {"S_MengBez", ftString, 20},
    {"S_EPreis", ftCurrency, 0},
    {"S_MwstKz", ftSmallint, 0},
    {"S_Mwst", ftFloat, 0},
    {"S_MwstBetrag", ftCurrency, 0},
    {"S_Netto", ftCurrency, 0},
    {"S_Brutto", ftCurrency, 0},
    {"S_MatID", ftInteger, 0},
    {"S_KostID", ftInteger, 0},
    {"S_KostArt", ftInteger, 0},
    {"S_FremdID", ftInteger, 0},
    {"S_Origin", ftSmallint, 0},
    {"S_BestKopfID", ftInteger, 0},
    {"S_BestSatzID", ftInteger, 0},
    {"S_OldMwstKz", ftSmallint, 0},
    {"S_OldMenge", ftFloat, 0},
    {"S_OldNetto", ftCurrency, 0},
    {"S_OldObjID", ftInteger, 0},
    {"S_OldArtNo", ftString, 6},
    {"S_OldMatID", ftInteger, 0},
    {"S_OldFremdID", ftInteger, 0},
    {"S_OldBestKopfID", ftInteger, 0},
    {"S_OldBestSatzID", ftInteger, 0},
    {"S_PosArt", ftSmallint, 0},
};
// There is no S_PosNr in this table, so S_IRef consists of S_Ref alone and does not define an
// order among the lines of one invoice. Nine fields starting with S_Old repeat a field of the same
// row with the same type, for example S_OldMenge beside S_Menge. A type or width changed in one
// has to be changed in its twin, or a saved value may no longer fit.
const SchemaIndex kERSatzIndexes[] = {
    {"", "S_ID", ixPrimary | ixUnique},
    {"S_IRef", "S_Ref", ixCaseInsensitive},
};

// ERZahl.db
const SchemaField kERZahlFields[] = {
    {"OZ_ID", ftInteger, 0},
    {"OZ_RgNo", ftString, 20},
    {"OZ_Datum", ftDate, 0},
    {"OZ_Betrag", ftCurrency, 0},
    {"OZ_Comment", ftString, 50},
    {"OZ_OldBetrag", ftCurrency, 0},
    {"OZ_Selected", ftBoolean, 0},
};
// Payments are tied to their invoice by its number as text, with the same width of 20 as R_Nr, and
// not by an id. The index allows repeats, so one invoice can have several part payments: 60.00 and
// 40.00 on the same number add up to 100.00. Renaming an invoice number would detach its payments
// unless they are changed too.
const SchemaIndex kERZahlIndexes[] = {
    {"", "OZ_ID", ixPrimary | ixUnique},
    {"I_RgNo", "OZ_RgNo", ixCaseInsensitive},
};

// ExpKopf.DB
const SchemaField kExpKopfFields[] = {
    {"EK_ID", ftInteger, 0},
    {"EK_Bezeich", ftString, 60},
    {"EK_Separ", ftString, 1},
    {"EK_Delim", ftString, 1},
    {"EK_ExpName", ftString, 128},
    {"EK_Databasename", ftString, 40},
    {"EK_Tablename", ftString, 40},
    {"EK_SourceFilter", ftString, 60},
    {"EK_Headline", ftBoolean, 0},
};
// I_Bezeich orders the definitions by title without forcing titles to differ. Separator and
// delimiter are single characters, so something longer, such as a two-character line ending, has
// no room in EK_Separ or EK_Delim.
const SchemaIndex kExpKopfIndexes[] = {
    {"", "EK_ID", ixPrimary | ixUnique},
    {"I_Bezeich", "EK_Bezeich", ixCaseInsensitive},
};

// ExpSatz.DB
const SchemaField kExpSatzFields[] = {
    {"ES_ID", ftInteger, 0},
    {"ES_Ref", ftInteger, 0},
    {"ES_Type", ftInteger, 0},
    {"ES_FieldName", ftString, 40},
    {"ES_Command", ftString, 100},
    {"ES_Format", ftString, 100},
    {"ES_Sort", ftInteger, 0},
};
// ES_Ref selects the definition and ES_Sort gives the column order within it. As ES_Sort may
// repeat, two columns with the same number come out in no defined order relative to each other;
// code that writes the definitions has to number them distinctly if the order counts.
const SchemaIndex kExpSatzIndexes[] = {
    {"", "ES_ID", ixPrimary | ixUnique},
    {"I_Ref", "ES_Ref;ES_Sort", ixCaseInsensitive},
};

// ExpStamm.DB
const SchemaField kExpStammFields[] = {
    {"E_ID", ftInteger, 0},
    {"E_DatevNamensKuerzel", ftString, 2},
    {"E_DatevBeraterNr", ftInteger, 0},
    {"E_DatevMandantenNr", ftInteger, 0},
    {"E_DatevBeraterName", ftString, 9},
    {"E_DatevPasswort", ftString, 4},
    {"E_DatevDatenTraegerNr", ftSmallint, 0},
    {"E_DatevLastAbrechNr", ftSmallint, 0},
    {"E_DatevPfad", ftString, 160},
    {"E_DatevEKonto0", ftInteger, 0},
    {"E_DatevEKonto0Auto", ftBoolean, 0},
    {"E_DatevEKonto7", ftInteger, 0},
    {"E_DatevEKonto7Auto", ftBoolean, 0},
    {"E_DatevEKonto16", ftInteger, 0},
    {"E_DatevEKonto16Auto", ftBoolean, 0},
    {"E_DatevWKonto0", ftInteger, 0},
    {"E_DatevWKonto0Auto", ftBoolean, 0},
    {"E_DatevWKonto7", ftInteger, 0},
    {"E_DatevWKonto7Auto", ftBoolean, 0},
    {"E_DatevWKonto16", ftInteger, 0},
    {"E_DatevWKonto16Auto", ftBoolean, 0},
    {"E_DatevStkz0", ftSmallint, 0},
    {"E_DatevKontoNrLaenge", ftSmallint, 0},
    {"E_DatevKontoAusRechnung", ftBoolean, 0},
    {"E_DatevDatumVon", ftDate, 0},
    {"E_DatevDatumBis", ftDate, 0},
    {"E_DatevDoBuchungen", ftBoolean, 0},
    {"E_DatevDoDebitoren", ftBoolean, 0},
    {"E_DatevDoKreditoren", ftBoolean, 0},
    {"E_DatevDoLohn", ftBoolean, 0},
    {"E_DatevDoPersonal", ftBoolean, 0},
    {"E_Datev_Format", ftSmallint, 0},
};
// The account fields for 0, 7 and 16 come in pairs, an integer for the account followed by a
// boolean with the same name and the ending Auto. Both exist once with EKonto and once with
// WKonto. The catalog gives this table no default rows, so code that reads the settings has to
// cope with an empty table.
const SchemaIndex kExpStammIndexes[] = {
    {"", "E_ID", ixPrimary | ixUnique},
};

// Firmen.DB
const SchemaField kFirmenFields[] = {
    {"F_ID", ftInteger, 0},
    {"F_Mandant", ftInteger, 0},
    {"F_NameIntern", ftString, 60},
    {"F_Name1", ftString, 60},
    {"F_Name2", ftString, 60},
    {"F_Name3", ftString, 60},
    {"F_Strasse", ftString, 60},
    {"F_Plz", ftString, 10},
    {"F_Ort", ftString, 60},
    {"F_Telefon1", ftString, 22},
    {"F_Telefon2", ftString, 22},
    {"F_Handy", ftString, 22},
    {"F_Fax", ftString, 22},
    {"F_Email", ftString, 80},
    {"F_Internet", ftString, 80},
    {"F_AbsenderZeileRg", ftString, 80},
    {"F_AbsenderZeileKA", ftString, 80},
    {"F_AbsenderZeileMahn", ftString, 80},
    {"F_RG2OPBis", ftDate, 0},
    {"F_PlanWochen", ftSmallint, 0},
    {"F_PlanungBis", ftDate, 0},
    {"F_Logo", ftGraphic, 1},
    {"F_AutoSichernOP", ftBoolean, 0},
    {"F_AutoSichernKontroll", ftBoolean, 0},
    {"F_AutoSichernAblage", ftBoolean, 0},
    {"F_AutoSichernRechErst", ftBoolean, 0},
    {"F_AutoSichernRechDruck", ftBoolean, 0},
    {"F_AutosichernTglErstell", ftBoolean, 0},
    {"F_MinNrKunden", ftInteger, 0},
    {"F_MinNrArtikel", ftInteger, 0},
    {"F_MinNrTaetig", ftInteger, 0},
    {"F_MinNrPersonal", ftInteger, 0},
    {"F_MinNrObjekt", ftInteger, 0},
    {"F_MinNrTour", ftInteger, 0},
    {"F_MinNrKostart", ftInteger, 0},
    {"F_MinNrProjekt", ftInteger, 0},
    {"F_MinNrNotdienst", ftInteger, 0},
    {"F_MinNrAdress", ftInteger, 0},
    {"F_REListenKopf", ftFmtMemo, 240},
    {"F_REBriefkopf", ftFmtMemo, 240},
    {"F_REBrieffussRg", ftFmtMemo, 240},
    {"F_REBrieffussKA", ftFmtMemo, 240},
    {"F_BankName", ftString, 40},
    {"F_Blz", ftString, 8},
    {"F_KontoNr", ftString, 11},
    {"F_Zahlart", ftSmallint, 0},
    {"F_NextNrRg", ftInteger, 0},
    {"F_NextNr02", ftInteger, 0},
    {"F_NextNr03", ftInteger, 0},
    {"F_NextNr04", ftInteger, 0},
    {"F_NextNr05", ftInteger, 0},
    {"F_NextNr06", ftInteger, 0},
    {"F_NextNr07", ftInteger, 0},
    {"F_NextNr08", ftInteger, 0},
    {"F_FormatNrRg", ftString, 16},
    {"F_FormatNr02", ftString, 16},
    {"F_FormatNr03", ftString, 16},
    {"F_FormatNr04", ftString, 16},
    {"F_FormatNr05", ftString, 16},
    {"F_FormatNr06", ftString, 16},
    {"F_FormatNr07", ftString, 16},
    {"F_FormatNr08", ftString, 16},
    {"F_Aufschlag1", ftFloat, 0},
    {"F_PrintFormNo", ftSmallint, 0},
    {"F_Jahreslohn", ftCurrency, 0},
    {"F_VWL", ftCurrency, 0},
    {"F_Sozialleistungen", ftCurrency, 0},
    {"F_Lohnkosten", ftCurrency, 0},
    {"F_Sozialabgaben", ftCurrency, 0},
    {"F_ZVK", ftCurrency, 0},
    {"F_Freileistungen", ftCurrency, 0},
    {"F_LNebenkosten", ftCurrency, 0},
    {"F_Miete", ftCurrency, 0},
    {"F_GWG", ftCurrency, 0},
    {"F_Abschreibung", ftCurrency, 0},
    {"F_Versicherung", ftCurrency, 0},
    {"F_Gebuehren", ftCurrency, 0},
    {"F_KfzKosten", ftCurrency, 0},
    {"F_Reisekosten", ftCurrency, 0},
    {"F_Fremdkosten", ftCurrency, 0},
    {"F_Steuerberatung", ftCurrency, 0},
    {"F_Bewirtung", ftCurrency, 0},
    {"F_Verbrauchsmat", ftCurrency, 0},
    {"F_PortoTelefon", ftCurrency, 0},
    {"F_Steuern", ftCurrency, 0},
    {"F_Zinsen", ftCurrency, 0},
    {"F_Gehaelter", ftCurrency, 0},
    {"F_Werbung", ftCurrency, 0},
    {"F_Reparaturen", ftCurrency, 0},
    {"F_SonstigeKosten", ftCurrency, 0},
    {"F_Gemeinkosten", ftCurrency, 0},
    {"F_GesamtKosten", ftCurrency, 0},
    {"F_StundenproJahr", ftFloat, 0},
    {"F_ErstePosNo", ftInteger, 0},
    {"F_Printwait", ftSmallint, 0},
    {"F_FixtermUpdateMonth", ftSmallint, 0},
    {"F_BitMapTransparent", ftBoolean, 0},
    {"F_BitMapTransparentColor", ftInteger, 0},
    {"F_KostenausZeiterfass", ftBoolean, 0},
};
// The primary key is the only index, which is enough for a table with few rows. The order of the
// 99 fields matters more here than elsewhere, because kFirmenRow1 fills all of them purely by
// position.
const SchemaIndex kFirmenIndexes[] = {
    {"", "F_ID", ixPrimary | ixUnique},
};
// All 99 fields get a value by position, so a field added, removed or moved in kFirmenFields needs
// the same change here. Landmarks for counting: the first date is field 19, the first dvNull is
// the picture at 22, the six flags are 23 to 28, the ten lowest numbers 29 to 38, the next numbers
// 47 to 54 and their formats 55 to 62. The 15.0 is F_Aufschlag1 at 63, the 10001 is F_PrintFormNo
// at 64, and the 29 zeros fill the cost fields from 65 to F_StundenproJahr at 93.
const DefaultValue kFirmenRow1[] = {dvInt(1), dvInt(1), dvText(""), dvText(""), dvText(""), dvText(""),
    dvText(""), dvText(""), dvText(""), dvText(""), dvText(""), dvText(""), dvText(""), dvText(""),
    dvText(""), dvText(""), dvText(""), dvText(""), dvDate("01.06.2002"), dvInt(2), dvDate("01.06.2002"),
    dvNull(), dvBool(true), dvBool(true), dvBool(true), dvBool(true), dvBool(true), dvBool(true), dvInt(1),
    dvInt(1), dvInt(1), dvInt(1), dvInt(1), dvInt(1), dvInt(1), dvInt(1), dvInt(1), dvInt(1), dvNull(),
    dvNull(), dvNull(), dvNull(), dvText(""), dvText(""), dvText(""), dvInt(4), dvInt(1), dvInt(1), dvInt(1),
    dvInt(1), dvInt(1), dvInt(1), dvInt(1), dvInt(1), dvText("AR0000"), dvText("AN0000"), dvText("AU0000"),
    dvText("LS0000"), dvText("ER0000"), dvText("GS0000"), dvText("BS0000"), dvText("00000"), dvFloat(15.0),
    dvInt(10001), dvFloat(0.0), dvFloat(0.0), dvFloat(0.0), dvFloat(0.0), dvFloat(0.0), dvFloat(0.0),
    dvFloat(0.0), dvFloat(0.0), dvFloat(0.0), dvFloat(0.0), dvFloat(0.0), dvFloat(0.0), dvFloat(0.0),
    dvFloat(0.0), dvFloat(0.0), dvFloat(0.0), dvFloat(0.0), dvFloat(0.0), dvFloat(0.0), dvFloat(0.0),
    dvFloat(0.0), dvFloat(0.0), dvFloat(0.0), dvFloat(0.0), dvFloat(0.0), dvFloat(0.0), dvFloat(0.0),
    dvFloat(0.0), dvFloat(0.0), dvInt(0), dvInt(2), dvInt(0), dvBool(false), dvInt(0), dvBool(true)};
// A single company row with the full count of 99 values. The number must equal the length of
// kFirmenRow1; a larger one would read past the end of the array, and a smaller one would leave
// the last flags, such as F_KostenausZeiterfass, without a value.
const DefaultRow kFirmenRows[] = {
    {kFirmenRow1, 99},
};

// Fremdlst.DB
const SchemaField kFremdlstFields[] = {
    {"S_ID", ftInteger, 0},
    {"S_ObjID", ftInteger, 0},
    {"R_Nr", ftString, 20},
    {"S_LiefArtNr", ftString, 40},
    {"S_Text", ftFmtMemo, 240},
    {"S_Kurztext", ftString, 40},
    {"S_Menge", ftFloat, 0},
    {"S_MengBez", ftString, 20},
    {"S_EPreis", ftCurrency, 0},
    {"S_MwstKz", ftSmallint, 0},
    {"S_Mwst", ftFloat, 0},
    {"S_MwstBetrag", ftCurrency, 0},
    {"S_Netto", ftCurrency, 0},
    {"S_Brutto", ftCurrency, 0},
    {"S_KostArt", ftInteger, 0},
    {"S_Origin", ftSmallint, 0},
    {"S_Gebucht", ftInteger, 0},
};
// R_Nr stands among fields that start with S_, which is why the catalog lists R_ as a further
// prefix. With only the primary index, gathering the entries of one object or one invoice number
// means reading the whole table.
const SchemaIndex kFremdlstIndexes[] = {
    {"", "S_ID", ixPrimary | ixUnique},
};

// Functype.db
const SchemaField kFunctypeFields[] = {
    {"FT_ID", ftInteger, 0},
    {"FT_Text", ftString, 20},
};
// FT_ID is the value to store, as there is no separate number field. Activities and their
// assignment to objects both have a smallint for it, T_Func and TS_Func.
const SchemaIndex kFunctypeIndexes[] = {
    {"", "FT_ID", ixPrimary | ixUnique},
};
// Id 0 is the ordinary activity. The field defaults for ObjTaet.db and Taetig.DB set their
// function fields to 0, so old rows copied without that field end up with this entry. Giving id 0
// another meaning would change how all those rows are read.
const DefaultValue kFunctypeRow1[] = {dvInt(0), dvText("Tätigkeit")};
const DefaultValue kFunctypeRow2[] = {dvInt(1), dvText("Formulardruck")};
const DefaultValue kFunctypeRow3[] = {dvInt(2), dvText("Erinnerung")};
// Ids 0 to 2 without gaps. A new function has to take a fresh id and not reuse one of these, since
// stored activities keep only the number and would silently change their function.
const DefaultRow kFunctypeRows[] = {
    {kFunctypeRow1, 2},
    {kFunctypeRow2, 2},
    {kFunctypeRow3, 2},
};

// Gskopf.DB
const SchemaField kGskopfFields[] = {
    {"R_ID", ftInteger, 0},
    {"R_Nr", ftString, 20},
    {"R_Jahr", ftSmallint, 0},
    {"R_Monat", ftSmallint, 0},
    {"R_KundenNr", ftInteger, 0},
    {"R_KMatch", ftString, 40},
    {"R_Kname1", ftString, 40},
    {"R_Kname2", ftString, 40},
    {"R_Kname3", ftString, 40},
    {"R_KPlz", ftString, 10},
    {"R_KOrt", ftString, 30},
    {"R_KStrasse", ftString, 40},
    {"R_ObjektNr", ftInteger, 0},
    {"R_OMatch", ftString, 40},
    {"R_OName1", ftString, 40},
    {"R_OName2", ftString, 40},
    {"R_OName3", ftString, 40},
    {"R_OPlz", ftString, 10},
    {"R_OOrt", ftString, 30},
    {"R_OStrasse", ftString, 40},
    {"R_PlanDatum", ftDate, 0},
    {"R_DatumDruck", ftDate, 0},
    {"R_DatumErstell", ftDate, 0},
    {"R_Buchung", ftInteger, 0},
    {"R_Drucke", ftSmallint, 0},
    {"R_Intervall", ftSmallint, 0},
    {"R_FormNr", ftSmallint, 0},
    {"R_Anzpos", ftSmallint, 0},
    {"R_Netto", ftCurrency, 0},
    {"R_Netto0", ftCurrency, 0},
    {"R_Netto1", ftCurrency, 0},
    {"R_Netto2", ftCurrency, 0},
    {"R_Brutto", ftCurrency, 0},
    {"R_Mwst", ftCurrency, 0},
    {"R_Mwst0", ftCurrency, 0},
    {"R_Mwst1", ftCurrency, 0},
    {"R_Mwst2", ftCurrency, 0},
    {"R_ZahlBedID", ftSmallint, 0},
    {"R_ZahlBed", ftString, 160},
    {"R_ZahlBedSkonto", ftFloat, 0},
    {"R_ZahlBedSkonto2", ftFloat, 0},
    {"R_ZahlBedTage", ftSmallint, 0},
    {"R_ZahlBedTage2", ftSmallint, 0},
    {"R_ZahlBedNettoTage", ftSmallint, 0},
    {"R_KFID", ftSmallint, 0},
    {"R_Betreuer", ftString, 40},
    {"R_Beschreibung", ftString, 80},
    {"R_Selected", ftBoolean, 0},
    {"R_FaelligDatum", ftDate, 0},
    {"R_ZeitraumTxt", ftString, 80},
    {"R_PrintFormNo", ftInteger, 0},
    {"R_Creator", ftSmallint, 0},
    {"R_RgState", ftSmallint, 0},
    {"R_FKontoNr", ftInteger, 0},
    {"R_FibuKonto2", ftInteger, 0},
    {"R_Buchtext", ftString, 40},
    {"R_ANr", ftString, 20},
    {"R_IVname", ftString, 40},
    {"R_KopfText", ftFmtMemo, 240},
    {"R_FussText", ftFmtMemo, 240},
    {"R_VorspannText", ftFmtMemo, 240},
    {"R_NachspannText", ftFmtMemo, 240},
    {"R_Memo", ftMemo, 240},
    {"R_AnrID0", ftInteger, 0},
    {"R_AnrID1", ftInteger, 0},
    {"R_AnrID2", ftInteger, 0},
    {"R_AdrZweck0", ftString, 80},
    {"R_AdrZweck1", ftString, 80},
    {"R_AdrZweck2", ftString, 80},
};
// Besides the search paths of the other headers, credit notes can be read by planned date,
// interval and form number. R_IKundenNr orders by customer only, while R_IKundeObj also orders the
// objects within a customer. R_IDatumDruck includes R_Nr here, whereas Rechkopf.DB has an index of
// the same name on the date alone.
const SchemaIndex kGskopfIndexes[] = {
    {"", "R_ID", ixPrimary | ixUnique},
    {"R_INr", "R_Nr", ixCaseInsensitive | ixUnique},
    {"R_IDatumNr", "R_DatumErstell;R_Nr", ixCaseInsensitive},
    {"R_IPlanDatumNr", "R_PlanDatum;R_Nr", ixCaseInsensitive},
    {"R_IDatumDruck", "R_DatumDruck;R_Nr", ixCaseInsensitive},
    {"R_IObjektNr", "R_ObjektNr", ixCaseInsensitive},
    {"R_IOMatch", "R_OMatch", ixCaseInsensitive},
    {"R_IKundeObj", "R_KundenNr;R_ObjektNr", ixCaseInsensitive},
    {"R_IKMatch", "R_KMatch", ixCaseInsensitive},
    {"R_IJahrMon", "R_Jahr;R_Monat", ixCaseInsensitive},
    {"R_IKundenNr", "R_KundenNr", ixCaseInsensitive},
    {"R_IInterv", "R_Intervall", ixCaseInsensitive},
    {"R_IFormNr", "R_FormNr", ixCaseInsensitive},
};

// GsSatz.DB
const SchemaField kGsSatzFields[] = {
    {"S_ID", ftInteger, 0},
    {"S_Ref", ftInteger, 0},
    {"S_PosNr", ftInteger, 0},
    {"S_PosTyp", ftSmallint, 0},
    {"S_Quelle", ftSmallint, 0},
    {"S_Menge", ftFloat, 0},
    {"S_MengBez", ftString, 20},
    {"S_EPreis", ftCurrency, 0},
    {"S_MwstKz", ftSmallint, 0},
    {"S_Mwst", ftFloat, 0},
    {"S_MwstBetrag", ftCurrency, 0},
    {"S_Netto", ftCurrency, 0},
    {"S_Brutto", ftCurrency, 0},
    {"S_MatID", ftInteger, 0},
    {"S_SrcNr", ftString, 10},
    {"S_RefID", ftInteger, 0},
    {"S_Origin", ftSmallint, 0},
    {"S_PosArt", ftSmallint, 0},
    {"S_ProvisID", ftInteger, 0},
    {"S_ProvisDate", ftDate, 0},
    {"S_ErloesKonto", ftInteger, 0},
    {"S_QuellNr", ftString, 20},
    {"S_ProvisRefID", ftInteger, 0},
    {"S_OldQuelle", ftSmallint, 0},
    {"S_OldMenge", ftFloat, 0},
    {"S_OldMatID", ftInteger, 0},
    {"S_OldRefID", ftInteger, 0},
    {"S_OldPosTyp", ftSmallint, 0},
    {"S_OldMwstKz", ftSmallint, 0},
    {"S_Kurztext", ftString, 40},
    {"S_Text", ftFmtMemo, 240},
};
// S_PosNr orders the lines inside one S_Ref. Six fields starting with S_Old mirror S_Quelle,
// S_Menge, S_MatID, S_RefID, S_PosTyp and S_MwstKz with the same types; a change to one of these
// has to include its mirror.
const SchemaIndex kGsSatzIndexes[] = {
    {"", "S_ID", ixPrimary | ixUnique},
    {"S_IRef", "S_Ref;S_PosNr", ixCaseInsensitive},
};

// IvDef.DB
const SchemaField kIvDefFields[] = {
    {"ID", ftInteger, 0},
    {"Def", ftInteger, 0},
    {"Nr", ftInteger, 0},
    {"CreateDate", ftDate, 0},
    {"BillDate", ftDate, 0},
    {"RangeStart", ftDate, 0},
    {"RangeEnd", ftDate, 0},
};
// The field names carry no prefix, so ID, Def and Nr look the same as in any other table and need
// qualifying in a join. I_DefCr lists the periods of one definition by creation date, which makes
// the next due period the first entry on or after a given day.
const SchemaIndex kIvDefIndexes[] = {
    {"", "ID", ixPrimary | ixUnique},
    {"I_DefCr", "Def;CreateDate", ixCaseInsensitive},
};
// The values are ID, Def, Nr, CreateDate, BillDate, RangeStart and RangeEnd. Definition 1 bills a
// month in arrears: the invoice is created on the 26th, dated on the last day and covers the first
// to the last day. Its twelve rows have Nr 1 to 12, equal to the month.
const DefaultValue kIvDefRow1[] = {dvInt(1), dvInt(1), dvInt(1), dvDate("26.01.2002"), dvDate("31.01.2002"),
    dvDate("01.01.2002"), dvDate("31.01.2002")};
// The last day is written out for each month instead of being computed, so February ends on the
// 28th. That is right for 2002; moving the pattern to a leap year needs 29.02 in both BillDate and
// RangeEnd.
const DefaultValue kIvDefRow2[] = {dvInt(2), dvInt(1), dvInt(2), dvDate("26.02.2002"), dvDate("28.02.2002"),
    dvDate("01.02.2002"), dvDate("28.02.2002")};
const DefaultValue kIvDefRow3[] = {dvInt(3), dvInt(1), dvInt(3), dvDate("26.03.2002"), dvDate("31.03.2002"),
    dvDate("01.03.2002"), dvDate("31.03.2002")};
const DefaultValue kIvDefRow4[] = {dvInt(4), dvInt(1), dvInt(4), dvDate("26.04.2002"), dvDate("30.04.2002"),
    dvDate("01.04.2002"), dvDate("30.04.2002")};
const DefaultValue kIvDefRow5[] = {dvInt(5), dvInt(1), dvInt(5), dvDate("26.05.2002"), dvDate("31.05.2002"),
    dvDate("01.05.2002"), dvDate("31.05.2002")};
const DefaultValue kIvDefRow6[] = {dvInt(6), dvInt(1), dvInt(6), dvDate("26.06.2002"), dvDate("30.06.2002"),
    dvDate("01.06.2002"), dvDate("30.06.2002")};
const DefaultValue kIvDefRow7[] = {dvInt(7), dvInt(1), dvInt(7), dvDate("26.07.2002"), dvDate("31.07.2002"),
    dvDate("01.07.2002"), dvDate("31.07.2002")};
const DefaultValue kIvDefRow8[] = {dvInt(8), dvInt(1), dvInt(8), dvDate("26.08.2002"), dvDate("31.08.2002"),
    dvDate("01.08.2002"), dvDate("31.08.2002")};
const DefaultValue kIvDefRow9[] = {dvInt(9), dvInt(1), dvInt(9), dvDate("26.09.2002"), dvDate("30.09.2002"),
    dvDate("01.09.2002"), dvDate("30.09.2002")};
const DefaultValue kIvDefRow10[] = {dvInt(10), dvInt(1), dvInt(10), dvDate("26.10.2002"),
    dvDate("31.10.2002"), dvDate("01.10.2002"), dvDate("31.10.2002")};
const DefaultValue kIvDefRow11[] = {dvInt(11), dvInt(1), dvInt(11), dvDate("26.11.2002"),
    dvDate("30.11.2002"), dvDate("01.11.2002"), dvDate("30.11.2002")};
// Last period of definition 1. The ranges of its twelve rows join without gap or overlap, from
// 01.01.2002 to 31.12.2002, so each day of the year is billed exactly once under this definition.
const DefaultValue kIvDefRow12[] = {dvInt(12), dvInt(1), dvInt(12), dvDate("26.12.2002"),
    dvDate("31.12.2002"), dvDate("01.12.2002"), dvDate("31.12.2002")};
// Definition 2 begins here and Nr starts again at 1, so Nr identifies a period only together with
// Def. Odd numbers cover the 1st to the 15th, are created on the 12th and dated on the 15th.
const DefaultValue kIvDefRow13[] = {dvInt(13), dvInt(2), dvInt(1), dvDate("12.01.2002"), dvDate("15.01.2002"),
    dvDate("01.01.2002"), dvDate("15.01.2002")};
// Even numbers cover the rest of the month, from the 16th to its last day. Creation on the 27th
// leaves four days before the invoice date in a month of 31 days. The month of a row is Nr divided
// by two and rounded up, so Nr 3 and 4 both belong to February.
const DefaultValue kIvDefRow14[] = {dvInt(14), dvInt(2), dvInt(2), dvDate("27.01.2002"), dvDate("31.01.2002"),
    dvDate("16.01.2002"), dvDate("31.01.2002")};
const DefaultValue kIvDefRow15[] = {dvInt(15), dvInt(2), dvInt(3), dvDate("12.02.2002"), dvDate("15.02.2002"),
    dvDate("01.02.2002"), dvDate("15.02.2002")};
// The second half of February has 13 days, while that of March has 16. Any calculation that
// assumes two equal halves would be off; the days have to be taken from RangeStart and RangeEnd.
const DefaultValue kIvDefRow16[] = {dvInt(16), dvInt(2), dvInt(4), dvDate("27.02.2002"), dvDate("28.02.2002"),
    dvDate("16.02.2002"), dvDate("28.02.2002")};
const DefaultValue kIvDefRow17[] = {dvInt(17), dvInt(2), dvInt(5), dvDate("12.03.2002"), dvDate("15.03.2002"),
    dvDate("01.03.2002"), dvDate("15.03.2002")};
const DefaultValue kIvDefRow18[] = {dvInt(18), dvInt(2), dvInt(6), dvDate("27.03.2002"), dvDate("31.03.2002"),
    dvDate("16.03.2002"), dvDate("31.03.2002")};
const DefaultValue kIvDefRow19[] = {dvInt(19), dvInt(2), dvInt(7), dvDate("12.04.2002"), dvDate("15.04.2002"),
    dvDate("01.04.2002"), dvDate("15.04.2002")};
const DefaultValue kIvDefRow20[] = {dvInt(20), dvInt(2), dvInt(8), dvDate("27.04.2002"), dvDate("30.04.2002"),
    dvDate("16.04.2002"), dvDate("30.04.2002")};
const DefaultValue kIvDefRow21[] = {dvInt(21), dvInt(2), dvInt(9), dvDate("12.05.2002"), dvDate("15.05.2002"),
    dvDate("01.05.2002"), dvDate("15.05.2002")};
const DefaultValue kIvDefRow22[] = {dvInt(22), dvInt(2), dvInt(10), dvDate("27.05.2002"),
    dvDate("31.05.2002"), dvDate("16.05.2002"), dvDate("31.05.2002")};
const DefaultValue kIvDefRow23[] = {dvInt(23), dvInt(2), dvInt(11), dvDate("12.06.2002"),
    dvDate("15.06.2002"), dvDate("01.06.2002"), dvDate("15.06.2002")};
const DefaultValue kIvDefRow24[] = {dvInt(24), dvInt(2), dvInt(12), dvDate("27.06.2002"),
    dvDate("30.06.2002"), dvDate("16.06.2002"), dvDate("30.06.2002")};
const DefaultValue kIvDefRow25[] = {dvInt(25), dvInt(2), dvInt(13), dvDate("12.07.2002"),
    dvDate("15.07.2002"), dvDate("01.07.2002"), dvDate("15.07.2002")};
const DefaultValue kIvDefRow26[] = {dvInt(26), dvInt(2), dvInt(14), dvDate("27.07.2002"),
    dvDate("31.07.2002"), dvDate("16.07.2002"), dvDate("31.07.2002")};
const DefaultValue kIvDefRow27[] = {dvInt(27), dvInt(2), dvInt(15), dvDate("12.08.2002"),
    dvDate("15.08.2002"), dvDate("01.08.2002"), dvDate("15.08.2002")};
const DefaultValue kIvDefRow28[] = {dvInt(28), dvInt(2), dvInt(16), dvDate("27.08.2002"),
    dvDate("31.08.2002"), dvDate("16.08.2002"), dvDate("31.08.2002")};
const DefaultValue kIvDefRow29[] = {dvInt(29), dvInt(2), dvInt(17), dvDate("12.09.2002"),
    dvDate("15.09.2002"), dvDate("01.09.2002"), dvDate("15.09.2002")};
const DefaultValue kIvDefRow30[] = {dvInt(30), dvInt(2), dvInt(18), dvDate("27.09.2002"),
    dvDate("30.09.2002"), dvDate("16.09.2002"), dvDate("30.09.2002")};
const DefaultValue kIvDefRow31[] = {dvInt(31), dvInt(2), dvInt(19), dvDate("12.10.2002"),
    dvDate("15.10.2002"), dvDate("01.10.2002"), dvDate("15.10.2002")};
const DefaultValue kIvDefRow32[] = {dvInt(32), dvInt(2), dvInt(20), dvDate("27.10.2002"),
    dvDate("31.10.2002"), dvDate("16.10.2002"), dvDate("31.10.2002")};
const DefaultValue kIvDefRow33[] = {dvInt(33), dvInt(2), dvInt(21), dvDate("12.11.2002"),
    dvDate("15.11.2002"), dvDate("01.11.2002"), dvDate("15.11.2002")};
const DefaultValue kIvDefRow34[] = {dvInt(34), dvInt(2), dvInt(22), dvDate("27.11.2002"),
    dvDate("30.11.2002"), dvDate("16.11.2002"), dvDate("30.11.2002")};
const DefaultValue kIvDefRow35[] = {dvInt(35), dvInt(2), dvInt(23), dvDate("12.12.2002"),
    dvDate("15.12.2002"), dvDate("01.12.2002"), dvDate("15.12.2002")};
const DefaultValue kIvDefRow36[] = {dvInt(36), dvInt(2), dvInt(24), dvDate("27.12.2002"),
    dvDate("31.12.2002"), dvDate("16.12.2002"), dvDate("31.12.2002")};
// Definition 3 consists of a single row and bills in advance: created on 28.12.2002 and dated
// 01.01.2003 for the whole of 2003. BillDate equals RangeStart here, while in the other
// definitions it equals RangeEnd. Code must not assume that the billed period is over when the
// invoice is created.
const DefaultValue kIvDefRow37[] = {dvInt(37), dvInt(3), dvInt(1), dvDate("28.12.2002"), dvDate("01.01.2003"),
    dvDate("01.01.2003"), dvDate("31.12.2003")};
// Definition 4 bills quarters in arrears, created on the 28th of the last month. The range reaches
// from the first day of the quarter to the invoice date, for Nr 1 from 01.01.2002 to 31.03.2002,
// which is 90 days.
const DefaultValue kIvDefRow38[] = {dvInt(38), dvInt(4), dvInt(1), dvDate("28.03.2002"), dvDate("31.03.2002"),
    dvDate("01.01.2002"), dvDate("31.03.2002")};
const DefaultValue kIvDefRow39[] = {dvInt(39), dvInt(4), dvInt(2), dvDate("28.06.2002"), dvDate("30.06.2002"),
    dvDate("01.04.2002"), dvDate("30.06.2002")};
const DefaultValue kIvDefRow40[] = {dvInt(40), dvInt(4), dvInt(3), dvDate("28.09.2002"), dvDate("30.09.2002"),
    dvDate("01.07.2002"), dvDate("30.09.2002")};
const DefaultValue kIvDefRow41[] = {dvInt(41), dvInt(4), dvInt(4), dvDate("28.12.2002"), dvDate("31.12.2002"),
    dvDate("01.10.2002"), dvDate("31.12.2002")};
// Definition 5 covers two months at a time, and each range starts in an odd month: January, March,
// May, July, September and November. Nr 1 is created on 26.02.2002 and covers 59 days up to
// 28.02.2002.
const DefaultValue kIvDefRow42[] = {dvInt(42), dvInt(5), dvInt(1), dvDate("26.02.2002"), dvDate("28.02.2002"),
    dvDate("01.01.2002"), dvDate("28.02.2002")};
const DefaultValue kIvDefRow43[] = {dvInt(43), dvInt(5), dvInt(2), dvDate("26.04.2002"), dvDate("30.04.2002"),
    dvDate("01.03.2002"), dvDate("30.04.2002")};
const DefaultValue kIvDefRow44[] = {dvInt(44), dvInt(5), dvInt(3), dvDate("26.06.2002"), dvDate("30.06.2002"),
    dvDate("01.05.2002"), dvDate("30.06.2002")};
// July and August both have 31 days, so this is the longest range of the definition with 62 days.
// A price per period is therefore not proportional to the days covered.
const DefaultValue kIvDefRow45[] = {dvInt(45), dvInt(5), dvInt(4), dvDate("26.08.2002"), dvDate("31.08.2002"),
    dvDate("01.07.2002"), dvDate("31.08.2002")};
const DefaultValue kIvDefRow46[] = {dvInt(46), dvInt(5), dvInt(5), dvDate("26.10.2002"), dvDate("31.10.2002"),
    dvDate("01.09.2002"), dvDate("31.10.2002")};
const DefaultValue kIvDefRow47[] = {dvInt(47), dvInt(5), dvInt(6), dvDate("26.12.2002"), dvDate("31.12.2002"),
    dvDate("01.11.2002"), dvDate("31.12.2002")};
// The 47 rows are 12 for definition 1, 24 for definition 2, one for definition 3, 4 for definition
// 4 and 6 for definition 5. IDs run through from 1 to 47, while Nr starts over with each
// definition. A new definition also needs a title row in kIvDefHRows with the same number.
const DefaultRow kIvDefRows[] = {
    {kIvDefRow1, 7},
    {kIvDefRow2, 7},
    {kIvDefRow3, 7},
    {kIvDefRow4, 7},
    {kIvDefRow5, 7},
    {kIvDefRow6, 7},
    {kIvDefRow7, 7},
    {kIvDefRow8, 7},
    {kIvDefRow9, 7},
    {kIvDefRow10, 7},
    {kIvDefRow11, 7},
    {kIvDefRow12, 7},
    {kIvDefRow13, 7},
    {kIvDefRow14, 7},
    {kIvDefRow15, 7},
    {kIvDefRow16, 7},
    {kIvDefRow17, 7},
    {kIvDefRow18, 7},
    {kIvDefRow19, 7},
    {kIvDefRow20, 7},
    {kIvDefRow21, 7},
    {kIvDefRow22, 7},
    {kIvDefRow23, 7},
    {kIvDefRow24, 7},
    {kIvDefRow25, 7},
    {kIvDefRow26, 7},
    {kIvDefRow27, 7},
    {kIvDefRow28, 7},
    {kIvDefRow29, 7},
    {kIvDefRow30, 7},
    {kIvDefRow31, 7},
    {kIvDefRow32, 7},
    {kIvDefRow33, 7},
    {kIvDefRow34, 7},
    {kIvDefRow35, 7},
    {kIvDefRow36, 7},
    {kIvDefRow37, 7},
    {kIvDefRow38, 7},
    {kIvDefRow39, 7},
    {kIvDefRow40, 7},
    {kIvDefRow41, 7},
    {kIvDefRow42, 7},
    {kIvDefRow43, 7},
    {kIvDefRow44, 7},
    {kIvDefRow45, 7},
    {kIvDefRow46, 7},
    {kIvDefRow47, 7},
};

// IvDefH.DB
const SchemaField kIvDefHFields[] = {
    {"I_ID", ftInteger, 0},
    {"I_DefNo", ftInteger, 0},
    {"I_Comment", ftString, 40},
};
// I_DefNo is the number that the Def field of IvDef.DB repeats for each period, and I_Def looks it
// up. It is not unique in the index, so keeping one title per definition is left to whoever writes
// the rows.
const SchemaIndex kIvDefHIndexes[] = {
    {"", "I_ID", ixPrimary | ixUnique},
    {"I_Def", "I_DefNo", ixCaseInsensitive},
};
// Id and definition number are equal in these five rows, so mixing them up stays unnoticed until
// an entry is added whose id differs from its I_DefNo. The periods are tied to I_DefNo.
const DefaultValue kIvDefHRow1[] = {dvInt(1), dvInt(1), dvText("rückwirkend monatlich")};
const DefaultValue kIvDefHRow2[] = {dvInt(2), dvInt(2), dvText("rückwirkend vierzehntätig")};
// The only definition in advance, as the title says; it goes with the single period row of
// definition 3, whose invoice date is the first day of the year it covers.
const DefaultValue kIvDefHRow3[] = {dvInt(3), dvInt(3), dvText("Jahresrechnung Vorkasse")};
const DefaultValue kIvDefHRow4[] = {dvInt(4), dvInt(4), dvText("Quartalsrechnung rückwirkend")};
const DefaultValue kIvDefHRow5[] = {dvInt(5), dvInt(5), dvText("zweimonatlich rückwirkend ungerade Monate")};
// Titles for definitions 1 to 5, the same five numbers that occur in the IvDef rows. Both tables
// have the mode WhenNothingCopied, and since each table has its own mode, titles and periods can
// in principle come from different sources: old rows in one and these defaults in the other.
const DefaultRow kIvDefHRows[] = {
    {kIvDefHRow1, 3},
    {kIvDefHRow2, 3},
    {kIvDefHRow3, 3},
    {kIvDefHRow4, 3},
    {kIvDefHRow5, 3},
};

// Kostart.DB
const SchemaField kKostartFields[] = {
    {"A_ID", ftInteger, 0},
    {"A_Nr", ftInteger, 0},
    {"A_RubrikNr", ftSmallint, 0},
    {"A_Rubrikname", ftString, 20},
    {"A_Text", ftString, 40},
    {"A_Personal", ftBoolean, 0},
    {"A_Marked", ftBoolean, 0},
    {"A_MwstKz", ftSmallint, 0},
};
// ANr is unique, so cost types can be addressed by number as well as by id. Number and name of the
// heading are stored side by side, in the same types and widths as R_Nr and R_Text of Rubrik.db. A
// heading that gets a new name there keeps its old one in these rows until they are updated as
// well, and RubName would then sort such rows under the old name.
const SchemaIndex kKostartIndexes[] = {
    {"", "A_ID", ixPrimary | ixUnique},
    {"RubName", "A_Rubrikname", ixCaseInsensitive},
    {"Text", "A_Text", ixCaseInsensitive},
    {"Rubrik", "A_RubrikNr", ixCaseInsensitive},
    {"ANr", "A_Nr", ixCaseInsensitive | ixUnique},
};

// Kosten.DB
const SchemaField kKostenFields[] = {
    {"K_ID", ftInteger, 0},
    {"K_Menge", ftFloat, 0},
    {"K_Betrag", ftCurrency, 0},
    {"K_ERID", ftInteger, 0},
    {"K_ERNr", ftString, 20},
    {"K_MatID", ftInteger, 0},
    {"K_ArtNo", ftString, 6},
    {"K_ObjID", ftInteger, 0},
    {"K_Datum", ftDate, 0},
    {"K_KostArt", ftInteger, 0},
};
// Only the id is indexed, so reading the costs of one object, article or month goes through all
// rows. Incoming invoices are noted twice, as K_ERID and as the number K_ERNr, the latter with the
// usual width of 20.
const SchemaIndex kKostenIndexes[] = {
    {"", "K_ID", ixPrimary | ixUnique},
};

// KostSumD.db
const SchemaField kKostSumDFields[] = {
    {"K_ID", ftInteger, 0},
    {"K_Periode", ftSmallint, 0},
    {"K_Jahr", ftSmallint, 0},
    {"K_Monat", ftSmallint, 0},
    {"K_Kostart", ftInteger, 0},
    {"K_ObjektID", ftInteger, 0},
    {"K_ObjektNr", ftInteger, 0},
    {"K_Zugang", ftCurrency, 0},
    {"K_Bestand", ftCurrency, 0},
    {"K_Erloes", ftCurrency, 0},
};
// Year and month lead both search indexes, and the last two keys swap places: one lists objects
// within each cost type, the other cost types within each object. Totals for a month can thus be
// built in either grouping by reading in order and closing a sum whenever the third key changes.
const SchemaIndex kKostSumDIndexes[] = {
    {"", "K_ID", ixPrimary | ixUnique},
    {"I_JMKO", "K_Jahr;K_Monat;K_Kostart;K_ObjektNr", ixCaseInsensitive},
    {"I_JMOK", "K_Jahr;K_Monat;K_ObjektNr;K_Kostart", ixCaseInsensitive},
};

// KostSumH.db
const SchemaField kKostSumHFields[] = {
    {"K_ID", ftInteger, 0},
    {"K_Periode", ftSmallint, 0},
    {"K_Jahr", ftSmallint, 0},
    {"K_Monat", ftSmallint, 0},
    {"K_Kostart", ftInteger, 0},
    {"K_ObjektID", ftInteger, 0},
    {"K_ObjektNr", ftInteger, 0},
    {"K_Zugang", ftCurrency, 0},
    {"K_Bestand", ftCurrency, 0},
    {"K_Erloes", ftCurrency, 0},
};
// The fields are the same as in KostSumD.db, in the same order, so rows can be moved between the
// two as they are. Only the indexes differ: each has three keys here, so the order inside one
// object or one cost type is not defined any further.
const SchemaIndex kKostSumHIndexes[] = {
    {"", "K_ID", ixPrimary | ixUnique},
    {"I_JMO", "K_Jahr;K_Monat;K_ObjektNr", ixCaseInsensitive},
    {"I_JMK", "K_Jahr;K_Monat;K_Kostart", ixCaseInsensitive},
};

// Krkassen.db
const SchemaField kKrkassenFields[] = {
    {"KK_ID", ftInteger, 0},
    {"KK_Match", ftString, 30},
    {"KK_Langbezeich", ftString, 40},
    {"KK_Nummer", ftString, 30},
    {"KK_Satz", ftFloat, 0},
    {"KK_Adresse1", ftString, 40},
    {"KK_Adresse2", ftString, 40},
    {"KK_Strasse", ftString, 40},
    {"KK_Plz", ftString, 10},
    {"KK_Ort", ftString, 30},
    {"KK_Telefon", ftString, 22},
    {"KK_Fax", ftString, 22},
    {"KK_Email", ftString, 30},
    {"KK_Web", ftString, 30},
    {"KK_Sachbearbeiter", ftString, 40},
    {"KK_SachBtelefon", ftString, 22},
    {"KK_BankName", ftString, 40},
    {"KK_BankBlz", ftString, 8},
    {"KK_BankKontoNr", ftString, 11},
    {"KK_BankZahlart", ftSmallint, 0},
};
// I_KKMatch is unique, so two insurers cannot have the same short name, and case does not make a
// difference. At most one row can do without a proper name, because a second row with the same
// filler text would be refused.
const SchemaIndex kKrkassenIndexes[] = {
    {"", "KK_ID", ixPrimary | ixUnique},
    {"I_KKOrt", "KK_Ort", ixCaseInsensitive},
    {"I_KKPlzOrt", "KK_Plz;KK_Ort", ixCaseInsensitive},
    {"I_KKLangbez", "KK_Langbezeich", ixCaseInsensitive},
    {"I_KKMatch", "KK_Match", ixCaseInsensitive | ixUnique},
};
// Only KK_ID and KK_Match are given, the first two of twenty fields. The dot serves as a visible
// short name for an entry that stands for no particular insurer.
const DefaultValue kKrkassenRow1[] = {dvInt(1), dvText(".")};
// The count 2 is the length of kKrkassenRow1 and not the number of fields. It shows that a default
// row may stop early; the values still belong to the first fields in order, so skipping a field in
// the middle would need a dvNull in its place.
const DefaultRow kKrkassenRows[] = {
    {kKrkassenRow1, 2},
};

// KUmsatz.DB
const SchemaField kKUmsatzFields[] = {
    {"U_ID", ftInteger, 0},
    {"U_Kunde", ftInteger, 0},
    {"U_Jahr", ftSmallint, 0},
    {"U_Monat", ftSmallint, 0},
    {"U_Betrag", ftCurrency, 0},
    {"U_Kosten", ftCurrency, 0},
};
// One row per customer, year and month is the idea behind the key, but the index does not enforce
// it. The year stands before the month, so a range from 2002;10 to 2003;3 within one customer is
// contiguous and covers six months.
const SchemaIndex kKUmsatzIndexes[] = {
    {"", "U_ID", ixPrimary | ixUnique},
    {"U_KdJrMon", "U_Kunde;U_Jahr;U_Monat", ixCaseInsensitive},
};

// KundDV.DB
const SchemaField kKundDVFields[] = {
    {"OD_ID", ftInteger, 0},
    {"OD_KundID", ftInteger, 0},
    {"OD_Gruppe", ftString, 40},
    {"OD_GrID", ftInteger, 0},
    {"OD_Date", ftDate, 0},
    {"OD_Kurztext", ftString, 80},
    {"OD_Path", ftString, 160},
    {"OD_Filename", ftString, 64},
    {"OD_Mask", ftString, 40},
    {"OD_Suffix", ftString, 40},
    {"OD_Prefix", ftString, 20},
    {"OD_Type", ftInteger, 0},
    {"OD_Comment", ftFmtMemo, 240},
};
// I_ODate is descending, so the newest document of a customer comes first. The option covers the
// whole index and not only the date, so the customer ids run backwards as well; a range has to be
// set on the customer before the order is of use. The other three indexes are ascending and serve
// listing by file, text or group.
const SchemaIndex kKundDVIndexes[] = {
    {"", "OD_ID", ixPrimary | ixUnique},
    {"I_OFile", "OD_KundID;OD_Filename", ixCaseInsensitive},
    {"I_OText", "OD_KundID;OD_Kurztext", ixCaseInsensitive},
    {"I_ODate", "OD_KundID;OD_Date", ixCaseInsensitive | ixDescending},
    {"I_OGr", "OD_KundID;OD_Gruppe", ixCaseInsensitive},
};

// Kunden.DB
const SchemaField kKundenFields[] = {
    {"K_ID", ftInteger, 0},
    {"K_Nr", ftInteger, 0},
    {"K_Match", ftString, 40},
    {"K_Name1", ftString, 40},
    {"K_Name2", ftString, 40},
    {"K_Name3", ftString, 40},
    {"K_Tel1", ftString, 22},
    {"K_Tel2", ftString, 22},
    {"K_Fax", ftString, 22},
    {"K_Email", ftString, 80},
    {"K_Website", ftString, 80},
    {"K_Strasse", ftString, 40},
    {"K_Plz", ftString, 10},
    {"K_Ort", ftString, 30},
    {"K_LiefNr", ftString, 6},
    {"K_Ansprech1", ftString, 30},
    {"K_AnsprechAbt1", ftString, 10},
    {"K_AnsprechTel1", ftString, 22},
    {"K_AnsprechFax1", ftString, 22},
    {"K_AnsprechHandy1", ftString, 22},
    {"K_Ansprech2", ftString, 30},
    {"K_AnsprechAbt2", ftString, 10},
    {"K_AnsprechTel2", ftString, 22},
    {"K_AnsprechFax2", ftString, 22},
    {"K_AnsprechHandy2", ftString, 22},
    {"K_Ansprech3", ftString, 30},
    {"K_AnsprechAbt3", ftString, 12},
    {"K_AnsprechTel3", ftString, 22},
    {"K_AnsprechFax3", ftString, 22},
    {"K_AnsprechHandy3", ftString, 22},
    {"K_Ansprech4", ftString, 30},
    {"K_AnsprechAbt4", ftString, 10},
    {"K_AnsprechTel4", ftString, 22},
    {"K_AnsprechFax4", ftString, 22},
    {"K_AnsprechHandy4", ftString, 22},
    {"K_Memo", ftFmtMemo, 240},
    {"K_LAnschrift1", ftString, 40},
    {"K_LAnschrift2", ftString, 40},
    {"K_LAnschrift3", ftString, 40},
    {"K_LStrasse", ftString, 40},
    {"K_LPlz", ftString, 10},
    {"K_LOrt", ftString, 30},
    {"K_LSachbearbeiter", ftString, 40},
    {"K_LLiefart", ftString, 30},
    {"K_LTelefon", ftString, 22},
    {"K_LFax", ftString, 22},
    {"K_LHandy", ftString, 22},
    {"K_RechBed", ftSmallint, 0},
    {"K_FibuKonto", ftFloat, 0},
    {"K_KostenStelle1", ftFloat, 0},
    {"K_Kostenstelle2", ftFloat, 0},
    {"K_Bankname", ftString, 40},
    {"K_Blz", ftString, 8},
    {"K_Konto", ftString, 11},
    {"K_Zahlart", ftSmallint, 0},
    {"K_Mahnsperre", ftBoolean, 0},
    {"K_Kreditmax", ftCurrency, 0},
    {"K_UmsGesamt", ftCurrency, 0},
    {"K_UmsLetzt", ftCurrency, 0},
    {"K_UmsLetztDat", ftDate, 0},
    {"K_Rechoffen", ftCurrency, 0},
    {"K_BriefAnrede", ftString, 60},
    {"K_BankAnsprech", ftString, 40},
    {"K_BankTelefon", ftString, 22},
    {"K_Merkmal01", ftString, 30},
    {"K_Merkmal02", ftString, 30},
    {"K_Merkmal03", ftString, 30},
    {"K_Merkmal04", ftString, 30},
    {"K_Merkmal05", ftString, 30},
    {"K_Merkmal06", ftString, 30},
    {"K_Merkmal07", ftString, 30},
    {"K_Merkmal08", ftString, 30},
    {"K_Merkmal09", ftString, 30},
    {"K_Merkmal10", ftString, 30},
    {"K_Aktjahr", ftSmallint, 0},
    {"K_LastAccess", ftDateTime, 0},
    {"K_LastUser", ftString, 30},
};
// K_INr makes the customer number unique. K_IFirma is built on K_Name2, while K_IName uses K_Name1
// followed by K_Name3, so the index names do not reveal the fields. In K_IAjahr the id comes first
// and is unique by itself, so the year never decides the order. Document headers repeat name,
// street, postcode and town with the same widths, 40, 40, 10 and 30; widening one here without the
// others would produce addresses that no longer fit there.
const SchemaIndex kKundenIndexes[] = {
    {"", "K_ID", ixPrimary | ixUnique},
    {"K_IAjahr", "K_ID;K_Aktjahr", ixCaseInsensitive},
    {"K_IOrt", "K_Ort", ixCaseInsensitive},
    {"K_IPlzOrt", "K_Plz;K_Ort", ixCaseInsensitive},
    {"K_IFirma", "K_Name2", ixCaseInsensitive},
    {"K_IName", "K_Name1;K_Name3", ixCaseInsensitive},
    {"K_IMatch", "K_Match", ixCaseInsensitive},
    {"K_INr", "K_Nr", ixCaseInsensitive | ixUnique},
};

// Liefart.DB
const SchemaField kLiefartFields[] = {
    {"A_ID", ftInteger, 0},
    {"A_LieferantID", ftInteger, 0},
    {"A_ArtNo", ftString, 6},
    {"A_LiefArtNo", ftString, 30},
    {"A_Bezeich1", ftString, 30},
    {"A_Bezeich2", ftString, 30},
    {"A_Bezeich3", ftString, 30},
    {"A_Beschreibung", ftMemo, 240},
    {"A_VerpackEinheit", ftSmallint, 0},
    {"A_VerpackMenge", ftFloat, 0},
    {"A_Mwst", ftSmallint, 0},
    {"A_Gewicht", ftFloat, 0},
    {"A_EkPreis", ftCurrency, 0},
    {"A_BestellmengeMin", ftFloat, 0},
    {"A_Liefertage", ftSmallint, 0},
};
// A_IArtNo starts with the own article number and adds the supplier's, so all offers for one
// article lie together. It is not unique, as several suppliers may deliver the same article. A
// search by the supplier's number needs A_ILiefArtNo, because a second key cannot be searched on
// its own.
const SchemaIndex kLiefartIndexes[] = {
    {"", "A_ID", ixPrimary | ixUnique},
    {"A_ILiefArtNo", "A_LiefArtNo", ixCaseInsensitive},
    {"A_IArtNo", "A_ArtNo;A_LiefArtNo", ixCaseInsensitive},
    {"A_IBezeich1", "A_Bezeich1", ixCaseInsensitive},
    {"A_IBezeich2", "A_Bezeich2", ixCaseInsensitive},
    {"A_IBezeich3", "A_Bezeich3", ixCaseInsensitive},
    {"A_ILieferant", "A_LieferantID", ixCaseInsensitive},
};

// Liefrnt.DB
const SchemaField kLiefrntFields[] = {
    {"K_ID", ftInteger, 0},
    {"K_Nr", ftInteger, 0},
    {"K_Match", ftString, 40},
    {"K_Name1", ftString, 40},
    {"K_Name2", ftString, 40},
    {"K_Name3", ftString, 40},
    {"K_Tel1", ftString, 22},
    {"K_Tel2", ftString, 22},
    {"K_Fax", ftString, 22},
    {"K_Email", ftString, 80},
    {"K_Website", ftString, 80},
    {"K_Strasse", ftString, 40},
    {"K_Plz", ftString, 10},
    {"K_Ort", ftString, 30},
    {"K_LiefNr", ftString, 6},
    {"K_Ansprech1", ftString, 30},
    {"K_AnsprechAbt1", ftString, 10},
    {"K_AnsprechTel1", ftString, 22},
    {"K_AnsprechFax1", ftString, 22},
    {"K_AnsprechHandy1", ftString, 22},
    {"K_Ansprech2", ftString, 30},
    {"K_AnsprechAbt2", ftString, 10},
    {"K_AnsprechTel2", ftString, 22},
    {"K_AnsprechFax2", ftString, 22},
    {"K_AnsprechHandy2", ftString, 22},
    {"K_Ansprech3", ftString, 30},
    {"K_AnsprechAbt3", ftString, 12},
    {"K_AnsprechTel3", ftString, 22},
    {"K_AnsprechFax3", ftString, 22},
    {"K_AnsprechHandy3", ftString, 22},
    {"K_Ansprech4", ftString, 30},
    {"K_AnsprechAbt4", ftString, 10},
    {"K_AnsprechTel4", ftString, 22},
    {"K_AnsprechFax4", ftString, 22},
    {"K_AnsprechHandy4", ftString, 22},
    {"K_Memo", ftFmtMemo, 240},
    {"K_KostenStelle1", ftFloat, 0},
    {"K_Kostenstelle2", ftFloat, 0},
    {"K_Bankname", ftString, 40},
    {"K_Blz", ftString, 8},
    {"K_Konto", ftString, 11},
    {"K_Fibukonto", ftFloat, 0},
    {"K_Zahlart", ftSmallint, 0},
    {"K_Rechbed", ftSmallint, 0},
    {"K_UmsGesamt", ftCurrency, 0},
    {"K_UmsLetzt", ftCurrency, 0},
    {"K_UmsLetztDat", ftDate, 0},
    {"K_Rechoffen", ftCurrency, 0},
    {"K_BriefAnrede", ftString, 60},
    {"K_BankAnsprech", ftString, 40},
    {"K_BankTelefon", ftString, 22},
    {"K_Kreditlimit", ftCurrency, 0},
    {"K_AktJahr", ftSmallint, 0},
    {"K_LastAccess", ftDateTime, 0},
    {"K_LastUser", ftString, 30},
    {"K_EigeneKdNr", ftString, 20},
};
// The indexes have the same fields as those of Kunden.DB, and both tables use the K_ prefix, so
// shared code can handle either. The field tables are not the same, however: after K_Memo this one
// goes straight on to the cost centres, while Kunden.DB has the delivery address in between.
// Access by position breaks from there on.
const SchemaIndex kLiefrntIndexes[] = {
    {"", "K_ID", ixPrimary | ixUnique},
    {"K_IOrt", "K_Ort", ixCaseInsensitive},
    {"K_IPlzOrt", "K_Plz;K_Ort", ixCaseInsensitive},
    {"K_IFirma", "K_Name2", ixCaseInsensitive},
    {"K_IName", "K_Name1;K_Name3", ixCaseInsensitive},
    {"K_IMatch", "K_Match", ixCaseInsensitive},
    {"K_INr", "K_Nr", ixCaseInsensitive | ixUnique},
    {"K_IAJahr", "K_ID;K_AktJahr", ixCaseInsensitive},
};

// LSkopf.DB
const SchemaField kLSkopfFields[] = {
    {"R_ID", ftInteger, 0},
    {"R_Nr", ftString, 20},
    {"R_Jahr", ftSmallint, 0},
    {"R_Monat", ftSmallint, 0},
    {"R_KundenNr", ftInteger, 0},
    {"R_KMatch", ftString, 40},
    {"R_Kname1", ftString, 40},
    {"R_Kname2", ftString, 40},
    {"R_Kname3", ftString, 40},
    {"R_KPlz", ftString, 10},
    {"R_KOrt", ftString, 30},
    {"R_KStrasse", ftString, 40},
    {"R_ObjektNr", ftInteger, 0},
    {"R_OMatch", ftString, 40},
    {"R_OName1", ftString, 40},
    {"R_OName2", ftString, 40},
    {"R_OName3", ftString, 40},
    {"R_OPlz", ftString, 10},
    {"R_OOrt", ftString, 30},
    {"R_OStrasse", ftString, 40},
    {"R_DatumErstell", ftDate, 0},
    {"R_DatumDruck", ftDate, 0},
    {"R_Drucke", ftSmallint, 0},
    {"R_Anzpos", ftSmallint, 0},
    {"R_Netto", ftCurrency, 0},
    {"R_Netto0", ftCurrency, 0},
    {"R_Netto1", ftCurrency, 0},
    {"R_Netto2", ftCurrency, 0},
    {"R_Brutto", ftCurrency, 0},
    {"R_Mwst", ftCurrency, 0},
    {"R_Mwst0", ftCurrency, 0},
    {"R_Mwst1", ftCurrency, 0},
    {"R_Mwst2", ftCurrency, 0},
    {"R_KFID", ftSmallint, 0},
    {"R_KopfText", ftFmtMemo, 240},
    {"R_FussText", ftFmtMemo, 240},
    {"R_VorspannText", ftFmtMemo, 240},
    {"R_NachspannText", ftFmtMemo, 240},
    {"R_Memo", ftMemo, 240},
    {"R_Betreuer", ftString, 40},
    {"R_Beschreibung", ftString, 80},
    {"R_Selected", ftBoolean, 0},
    {"R_PrintFormNo", ftInteger, 0},
    {"R_Creator", ftSmallint, 0},
    {"R_Buchung", ftInteger, 0},
    {"R_BuchDat", ftDate, 0},
    {"R_RechNr", ftString, 20},
    {"R_Lieftermin", ftDate, 0},
    {"R_LiefDatum", ftDate, 0},
    {"R_CreatorID", ftInteger, 0},
    {"R_LsTyp", ftSmallint, 0},
    {"R_AutoLS", ftBoolean, 0},
    {"R_AnrID0", ftInteger, 0},
    {"R_AnrID1", ftInteger, 0},
    {"R_AnrID2", ftInteger, 0},
    {"R_AdrZweck0", ftString, 80},
    {"R_AdrZweck1", ftString, 80},
    {"R_AdrZweck2", ftString, 80},
};
// R_ILiefTermObj lists the notes by delivery date and then by object, which suits a plan of
// upcoming deliveries. Delivery date planned and delivery date done are separate fields,
// R_Lieftermin and R_LiefDatum, and only the planned one is indexed. R_INr keeps the note numbers
// unique regardless of case.
const SchemaIndex kLSkopfIndexes[] = {
    {"", "R_ID", ixPrimary | ixUnique},
    {"R_ILiefTermObj", "R_Lieftermin;R_ObjektNr", ixCaseInsensitive},
    {"R_INr", "R_Nr", ixCaseInsensitive | ixUnique},
    {"R_IDatumNr", "R_DatumErstell;R_Nr", ixCaseInsensitive},
    {"R_IDatumDruck", "R_DatumDruck;R_Nr", ixCaseInsensitive},
    {"R_IObjektNr", "R_ObjektNr", ixCaseInsensitive},
    {"R_IOMatch", "R_OMatch", ixCaseInsensitive},
    {"R_IKundeObj", "R_KundenNr;R_ObjektNr", ixCaseInsensitive},
    {"R_IKMatch", "R_KMatch", ixCaseInsensitive},
    {"R_IJahrMon", "R_Jahr;R_Monat", ixCaseInsensitive},
    {"R_IKundenNr", "R_KundenNr", ixCaseInsensitive},
};

// LSsatz.DB
const SchemaField kLSsatzFields[] = {
    {"S_ID", ftInteger, 0},
    {"S_Ref", ftInteger, 0},
    {"S_PosNr", ftInteger, 0},
    {"S_PosTyp", ftSmallint, 0},
    {"S_PosArt", ftSmallint, 0},
    {"S_Quelle", ftSmallint, 0},
    {"S_Menge", ftFloat, 0},
    {"S_MengBez", ftString, 20},
    {"S_EPreis", ftCurrency, 0},
    {"S_MwstKz", ftSmallint, 0},
    {"S_Mwst", ftFloat, 0},
    {"S_MwstBetrag", ftCurrency, 0},
    {"S_Netto", ftCurrency, 0},
    {"S_Brutto", ftCurrency, 0},
    {"S_MengeGeliefert", ftFloat, 0},
    {"S_MatID", ftInteger, 0},
    {"S_SrcNr", ftString, 10},
    {"S_RefID", ftInteger, 0},
    {"S_Origin", ftSmallint, 0},
    {"S_ProvisID", ftInteger, 0},
    {"S_ProvisDate", ftDate, 0},
    {"S_QuellNr", ftString, 20},
    {"S_OldQuelle", ftSmallint, 0},
    {"S_OldMenge", ftFloat, 0},
    {"S_OldMatID", ftInteger, 0},
    {"S_OldRefID", ftInteger, 0},
    {"S_OldPosTyp", ftSmallint, 0},
    {"S_Kurztext", ftString, 40},
    {"S_Text", ftFmtMemo, 240},
};
// Lines are read by S_Ref and S_PosNr. Quantity and delivered quantity are separate, as in
// AuftSatz.DB, so a part delivery of 3 out of 5 can be stored without changing the planned amount.
// S_PosArt sits right behind S_PosTyp here, whereas RechSatz.DB has it after S_Origin, so the
// positions of the fields in between do not agree.
const SchemaIndex kLSsatzIndexes[] = {
    {"", "S_ID", ixPrimary | ixUnique},
    {"S_IRef", "S_Ref;S_PosNr", ixCaseInsensitive},
};

// LUmsatz.DB
const SchemaField kLUmsatzFields[] = {
    {"U_ID", ftInteger, 0},
    {"U_Kunde", ftInteger, 0},
    {"U_Jahr", ftSmallint, 0},
    {"U_Monat", ftSmallint, 0},
    {"U_Betrag", ftCurrency, 0},
};
// The key field is called U_Kunde although the table has the same layout as KUmsatz.DB only up to
// U_Betrag and lacks U_Kosten. Code shared between the two has to check for the cost field before
// using it.
const SchemaIndex kLUmsatzIndexes[] = {
    {"", "U_ID", ixPrimary | ixUnique},
    {"U_KdJrMon", "U_Kunde;U_Jahr;U_Monat", ixCaseInsensitive},
};

// MgEinh.db
const SchemaField kMgEinhFields[] = {
    {"VE_ID", ftInteger, 0},
    {"VE_Lang", ftString, 30},
    {"VE_Kurz", ftString, 8},
};
// The only guarded field is the id. The short form has 8 characters, the long one 30, so a new
// unit needs an abbreviation of at most 8 characters.
const SchemaIndex kMgEinhIndexes[] = {
    {"", "VE_ID", ixPrimary | ixUnique},
};
const DefaultValue kMgEinhRow1[] = {dvInt(1), dvText(""), dvText("")};
// The first value is the id, the second the full name and the third the short form. The ids are
// one higher than the place among the named units, since id 1 is taken by the row above.
const DefaultValue kMgEinhRow2[] = {dvInt(2), dvText("Stück"), dvText("Stck")};
const DefaultValue kMgEinhRow3[] = {dvInt(3), dvText("Liter"), dvText("ltr")};
const DefaultValue kMgEinhRow4[] = {dvInt(4), dvText("Kilogramm"), dvText("kg")};
// Ids 1 to 4 with three values each. The mode is WhenNothingCopied, so an existing list of units
// is meant to stay as it is, including any ids that differ from these.
const DefaultRow kMgEinhRows[] = {
    {kMgEinhRow1, 3},
    {kMgEinhRow2, 3},
    {kMgEinhRow3, 3},
    {kMgEinhRow4, 3},
};

// MwstSatz.DB
const SchemaField kMwstSatzFields[] = {
    {"Mwst_ID", ftInteger, 0},
    {"Mwst_Nr", ftSmallint, 0},
    {"Mwst_Kurz", ftString, 10},
    {"Mwst_Lang", ftString, 30},
    {"Mwst_Satz", ftFloat, 0},
    {"Mwst_GueltigVon", ftDate, 0},
    {"Mwst_GueltigBis", ftDate, 0},
};
// M_INr must not be made unique: number 1 occurs twice among the default rows, once for each
// validity period of the full rate. Mwst_Nr stands for the kind of tax and Mwst_ID for one rate in
// one period. Finding a rate takes the number and a date between Mwst_GueltigVon and
// Mwst_GueltigBis.
const SchemaIndex kMwstSatzIndexes[] = {
    {"", "Mwst_ID", ixPrimary | ixUnique},
    {"M_INr", "Mwst_Nr", ixCaseInsensitive},
};
// The order is id, number, short text, long text, rate, valid from and valid to. Number 0 means
// free of tax, so 0 is a real entry here and not a sign of a missing value. The end date
// 31.12.2100 stands for an open end.
const DefaultValue kMwstSatzRow1[] = {dvInt(1), dvInt(0), dvText("Mwst-frei"), dvText("Keine Mehrwertsteuer"),
    dvFloat(0.0), dvDate("01.01.2000"), dvDate("31.12.2100")};
// Valid up to and including 31.12.2006, the day before kMwstSatzRow4 takes over. For an amount of
// 100.00 an invoice dated 31.12.2006 finds 16.00 tax, and one dated a day later finds 19.00.
const DefaultValue kMwstSatzRow2[] = {dvInt(2), dvInt(1), dvText("Mwst 16 %"),
    dvText("Mehrwertsteuer voller Satz"), dvFloat(16.0), dvDate("01.01.2000"), dvDate("31.12.2006")};
const DefaultValue kMwstSatzRow3[] = {dvInt(3), dvInt(2), dvText("Mwst 7 %"),
    dvText("Mehrwertsteuer halber Satz"), dvFloat(7.0), dvDate("01.01.2000"), dvDate("31.12.2100")};
// Same number 1 as the 16 percent row, with a new id and a period that starts on 01.01.2007. This
// is the pattern for the next change of rate: close the current row with an end date and add a row
// with the same number starting the day after, so no day has two rates or none.
const DefaultValue kMwstSatzRow4[] = {dvInt(4), dvInt(1), dvText("Mwst 19 %"),
    dvText("Mehrwertsteuer voller Satz"), dvFloat(19.0), dvDate("01.01.2007"), dvDate("31.12.2100")};
// Four rows for three tax numbers. Looking up the number alone would return two rows for number 1,
// and which of them comes first is not defined by the index, so the date test cannot be left out.
const DefaultRow kMwstSatzRows[] = {
    {kMwstSatzRow1, 7},
    {kMwstSatzRow2, 7},
    {kMwstSatzRow3, 7},
    {kMwstSatzRow4, 7},
};

// Notdnst.DB
const SchemaField kNotdnstFields[] = {
    {"ND_ID", ftInteger, 0},
    {"ND_Nr", ftInteger, 0},
    {"ND_Match", ftString, 40},
    {"ND_Name1", ftString, 40},
    {"ND_Name2", ftString, 40},
    {"ND_Branche", ftString, 40},
    {"ND_Strasse", ftString, 40},
    {"ND_Plz", ftString, 10},
    {"ND_Ort", ftString, 30},
    {"ND_Telefon", ftString, 22},
    {"ND_Handy", ftString, 22},
    {"ND_Fax", ftString, 22},
    {"ND_Email", ftString, 30},
    {"ND_Sachbearbeiter", ftString, 40},
    {"ND_Bankname", ftString, 40},
    {"ND_BankKontoNr", ftString, 11},
    {"ND_BankBlz", ftString, 8},
    {"ND_BankZahlart", ftSmallint, 0},
    {"ND_Memo", ftMemo, 240},
};
// The number is unique, the match code is not. The index names have an underscore after the I, as
// in ND_I_Ort, unlike most header tables, so a name cannot be derived from one common pattern.
// Postcode has no index here.
const SchemaIndex kNotdnstIndexes[] = {
    {"", "ND_ID", ixPrimary | ixUnique},
    {"ND_I_Ort", "ND_Ort", ixCaseInsensitive},
    {"ND_I_Name1", "ND_Name1", ixCaseInsensitive},
    {"ND_I_Branche", "ND_Branche", ixCaseInsensitive},
    {"ND_I_Match", "ND_Match", ixCaseInsensitive},
    {"ND_I_Nr", "ND_Nr", ixCaseInsensitive | ixUnique},
};

// ObjDV.DB
const SchemaField kObjDVFields[] = {
    {"OD_ID", ftInteger, 0},
    {"OD_ObjID", ftInteger, 0},
    {"OD_Gruppe", ftString, 40},
    {"OD_GrID", ftInteger, 0},
    {"OD_Date", ftDate, 0},
    {"OD_Kurztext", ftString, 80},
    {"OD_Path", ftString, 160},
    {"OD_Filename", ftString, 64},
    {"OD_Mask", ftString, 40},
    {"OD_Suffix", ftString, 40},
    {"OD_Prefix", ftString, 20},
    {"OD_Type", ftInteger, 0},
    {"OD_Comment", ftFmtMemo, 240},
};
// Same indexes as KundDV.DB with the object id in place of the customer id, including the
// descending order of I_ODate that brings the newest document to the front. As the index names are
// equal in both tables, code can switch between them by changing only the name of the owner field.
const SchemaIndex kObjDVIndexes[] = {
    {"", "OD_ID", ixPrimary | ixUnique},
    {"I_OGr", "OD_ObjID;OD_Gruppe", ixCaseInsensitive},
    {"I_ODate", "OD_ObjID;OD_Date", ixCaseInsensitive | ixDescending},
    {"I_OText", "OD_ObjID;OD_Kurztext", ixCaseInsensitive},
    {"I_OFile", "OD_ObjID;OD_Filename", ixCaseInsensitive},
};

// Objekte.DB
const SchemaField kObjekteFields[] = {
    {"O_ID", ftInteger, 0},
    {"O_Nr", ftInteger, 0},
    {"O_Match", ftString, 40},
    {"O_Name1", ftString, 40},
    {"O_Name2", ftString, 40},
    {"O_Name3", ftString, 40},
    {"O_Strasse", ftString, 40},
    {"O_Plz", ftString, 10},
    {"O_Ort", ftString, 30},
    {"O_Telefon", ftString, 22},
    {"O_Handy", ftString, 22},
    {"O_Fax", ftString, 22},
    {"O_Email", ftString, 80},
    {"O_Website", ftString, 80},
    {"O_Sachbearbeiter", ftString, 80},
    {"O_GrundstueckQm", ftFloat, 0},
    {"O_WohneinheitPrivat", ftSmallint, 0},
    {"O_WohneinheitGewerb", ftSmallint, 0},
    {"O_Rabatten", ftSmallint, 0},
    {"O_Buesche", ftSmallint, 0},
    {"O_Heizungsart", ftString, 40},
    {"O_AnzahlTanks", ftSmallint, 0},
    {"O_PlanQuadrat", ftString, 15},
    {"O_Beschreibung", ftMemo, 240},
    {"O_Kunde", ftInteger, 0},
    {"O_Zahlintervall", ftSmallint, 0},
    {"O_Zahlintervall2", ftSmallint, 0},
    {"O_Zahlintervall3", ftSmallint, 0},
    {"O_DatumNextRechnung", ftDate, 0},
    {"O_DatumNextRechnung2", ftDate, 0},
    {"O_DatumNextRechnung3", ftDate, 0},
    {"O_DatumLetzteRech", ftDate, 0},
    {"O_DatumLetzteRech2", ftDate, 0},
    {"O_DatumLetzteRech3", ftDate, 0},
    {"O_RgZahlbed1", ftSmallint, 0},
    {"O_RgZahlbed2", ftSmallint, 0},
    {"O_RgZahlbed3", ftSmallint, 0},
    {"O_KopfNo1", ftInteger, 0},
    {"O_KopfNo2", ftInteger, 0},
    {"O_KopfNo3", ftInteger, 0},
    {"O_FibuKonto21", ftInteger, 0},
    {"O_FibuKonto22", ftInteger, 0},
    {"O_FibuKonto23", ftInteger, 0},
    {"O_FormZusatzpos", ftSmallint, 0},
    {"O_Rechnungsstellung", ftBoolean, 0},
    {"O_BetragSumme", ftCurrency, 0},
    {"O_FormularNo", ftSmallint, 0},
    {"O_PrintFormNo", ftSmallint, 0},
    {"O_UseKundenAdresseKb", ftBoolean, 0},
    {"O_Ansprech1", ftString, 30},
    {"O_AnsprechAbt1", ftString, 10},
    {"O_AnsprechTel1", ftString, 22},
    {"O_AnsprechBem1", ftString, 40},
    {"O_Ansprech2", ftString, 30},
    {"O_AnsprechAbt2", ftString, 10},
    {"O_AnsprechTel2", ftString, 22},
    {"O_AnsprechBem2", ftString, 40},
    {"O_Ansprech3", ftString, 30},
    {"O_AnsprechAbt3", ftString, 10},
    {"O_AnsprechTel3", ftString, 22},
    {"O_AnsprechBem3", ftString, 40},
    {"O_Ansprech4", ftString, 30},
    {"O_AnsprechAbt4", ftString, 10},
    {"O_AnsprechTel4", ftString, 22},
    {"O_AnsprechBem4", ftString, 40},
    {"O_Vertragsbeginn", ftDate, 0},
    {"O_Aktiv", ftBoolean, 0},
    {"O_Notizen", ftFmtMemo, 240},
    {"O_BerichtIntervall", ftSmallint, 0},
    {"O_BerichtModus", ftSmallint, 0},
    {"O_BerichtUnerledigt", ftSmallint, 0},
    {"O_KopienRG", ftSmallint, 0},
    {"O_KopienKB", ftSmallint, 0},
    {"O_Selected", ftBoolean, 0},
    {"O_SummeForm1", ftCurrency, 0},
    {"O_SummeForm2", ftCurrency, 0},
    {"O_SummeForm3", ftCurrency, 0},
    {"O_PrintFormNo2", ftSmallint, 0},
    {"O_PrintFormNo3", ftSmallint, 0},
    {"O_PrintFormNoKB", ftSmallint, 0},
    {"O_RgName1", ftString, 40},
    {"O_RgName2", ftString, 40},
    {"O_RgName3", ftString, 40},
    {"O_RgStrasse", ftString, 40},
    {"O_RgPlz", ftString, 10},
    {"O_RgOrt", ftString, 30},
    {"O_KopienRg2", ftSmallint, 0},
    {"O_KopienRg3", ftSmallint, 0},
    {"O_MahnBetrag1", ftCurrency, 0},
    {"O_MahnBetrag2", ftCurrency, 0},
    {"O_MahnBetrag3", ftCurrency, 0},
    {"O_MahnProzent1", ftFloat, 0},
    {"O_MahnProzent2", ftFloat, 0},
    {"O_MahnProzent3", ftFloat, 0},
    {"O_Buchtext1", ftString, 40},
    {"O_Buchtext2", ftString, 40},
    {"O_Buchtext3", ftString, 40},
    {"O_Termin", ftString, 40},
    {"O_Auswahl", ftString, 40},
    {"O_Selektion", ftString, 40},
    {"O_Grund", ftString, 40},
    {"O_Langbezeich", ftMemo, 80},
    {"O_Planinfo", ftString, 80},
    {"O_Lastaccess", ftDateTime, 0},
    {"O_Lastuser", ftString, 30},
};
// O_IKunde lists the objects of one customer in number order, which gives the same sequence each
// time because O_Nr is unique. Payment interval, next invoice date, payment terms and header text
// exist three times per object, numbered 1 to 3, and the next invoice dates are not indexed;
// finding the objects that are due means checking all three dates in each row.
const SchemaIndex kObjekteIndexes[] = {
    {"", "O_ID", ixPrimary | ixUnique},
    {"O_IKunde", "O_Kunde;O_Nr", ixCaseInsensitive},
    {"O_IOrt", "O_Ort", ixCaseInsensitive},
    {"O_IPlzOrt", "O_Plz;O_Ort", ixCaseInsensitive},
    {"O_IStrasse", "O_Strasse", ixCaseInsensitive},
    {"O_IName1", "O_Name1", ixCaseInsensitive},
    {"O_IMatch", "O_Match", ixCaseInsensitive},
    {"O_INr", "O_Nr", ixCaseInsensitive | ixUnique},
};
// Numbers are field positions counted from 1, so a field inserted near the top of kObjekteFields
// would shift nearly all 44 entries; the names on the right are there to check them. The gaps are
// deliberate to keep: dates such as 29 to 34 and the memo O_Langbezeich at 102 have no default
// here. A zero is chosen for amounts and references, a 1 for intervals, report options and numbers
// of copies, where 0 would mean no copy at all.
const FieldDefault kObjekteFieldDefaults[] = {
    {26, dvInt(1)}, // O_Zahlintervall
    {27, dvInt(1)}, // O_Zahlintervall2
    {28, dvInt(1)}, // O_Zahlintervall3
    {35, dvInt(0)}, // O_RgZahlbed1
    {36, dvInt(0)}, // O_RgZahlbed2
    {37, dvInt(0)}, // O_RgZahlbed3
    {38, dvInt(0)}, // O_KopfNo1
    {39, dvInt(0)}, // O_KopfNo2
    {40, dvInt(0)}, // O_KopfNo3
    {41, dvInt(0)}, // O_FibuKonto21
    {42, dvInt(0)}, // O_FibuKonto22
    {43, dvInt(0)}, // O_FibuKonto23
    {44, dvInt(1)}, // O_FormZusatzpos
    {45, dvBool(false)}, // O_Rechnungsstellung
    {46, dvFloat(0.0)}, // O_BetragSumme
    {47, dvInt(0)}, // O_FormularNo
    {48, dvInt(0)}, // O_PrintFormNo
    {49, dvBool(false)}, // O_UseKundenAdresseKb
    {67, dvBool(true)}, // O_Aktiv
    {69, dvInt(1)}, // O_BerichtIntervall
    {70, dvInt(1)}, // O_BerichtModus
    {71, dvInt(1)}, // O_BerichtUnerledigt
    {72, dvInt(1)}, // O_KopienRG
    {73, dvInt(1)}, // O_KopienKB
    {74, dvBool(false)}, // O_Selected
    {78, dvInt(0)}, // O_PrintFormNo2
    {79, dvInt(0)}, // O_PrintFormNo3
    {80, dvInt(0)}, // O_PrintFormNoKB
    {87, dvInt(1)}, // O_KopienRg2
    {88, dvInt(1)}, // O_KopienRg3
    {89, dvFloat(0.0)}, // O_MahnBetrag1
    {90, dvFloat(0.0)}, // O_MahnBetrag2
    {91, dvFloat(0.0)}, // O_MahnBetrag3
    {92, dvFloat(0.0)}, // O_MahnProzent1
    {93, dvFloat(0.0)}, // O_MahnProzent2
    {94, dvFloat(0.0)}, // O_MahnProzent3
    {95, dvText("")}, // O_Buchtext1
    {96, dvText("")}, // O_Buchtext2
    {97, dvText("")}, // O_Buchtext3
    {98, dvText("")}, // O_Termin
    {99, dvText("")}, // O_Auswahl
    {100, dvText("")}, // O_Selektion
    {101, dvText("")}, // O_Grund
    {103, dvText("")}, // O_Planinfo
};

// ObjektND.db
const SchemaField kObjektNDFields[] = {
    {"OND_ID", ftInteger, 0},
    {"OND_ObjNr", ftInteger, 0},
    {"OND_NdNr", ftInteger, 0},
    {"OND_Info", ftFmtMemo, 240},
};
// The pair of object and emergency service is the search key, with the object first. It is not
// unique, so the same service can be attached twice to one object unless the code that adds it
// checks first. OND_ObjNr and OND_NdNr are integers like O_Nr and ND_Nr.
const SchemaIndex kObjektNDIndexes[] = {
    {"", "OND_ID", ixPrimary | ixUnique},
    {"OND_I_ObjNd", "OND_ObjNr;OND_NdNr", ixCaseInsensitive},
};

// ObjTaet.db
const SchemaField kObjTaetFields[] = {
    {"TS_ID", ftInteger, 0},
    {"TS_Objekt", ftInteger, 0},
    {"TS_Taetigkeit", ftInteger, 0},
    {"TS_Modus", ftSmallint, 0},
    {"TS_StartDatum", ftDate, 0},
    {"TS_ServiceID", ftString, 1},
    {"TS_Wtag", ftString, 7},
    {"TS_Func", ftSmallint, 0},
    {"TS_Param", ftString, 80},
};
// An activity can be reached from both sides, by object or by activity number, each with its own
// index. Neither has a second key, so the activities of one object come in no particular order.
// There is no unique pair either, and the same activity may be assigned to an object more than
// once, for example with another start date.
const SchemaIndex kObjTaetIndexes[] = {
    {"", "TS_ID", ixPrimary | ixUnique},
    {"I_TsObjekt", "TS_Objekt", ixCaseInsensitive},
    {"I_TsTaetig", "TS_Taetigkeit", ixCaseInsensitive},
};
// Both entries are the last two of the nine fields. Function 0 is the plain activity of the
// Functype rows, so an old assignment keeps behaving as an activity and does not turn into a form
// print or a reminder.
const FieldDefault kObjTaetFieldDefaults[] = {
    {8, dvInt(0)}, // TS_Func
    {9, dvText("")}, // TS_Param
};

// OERkopf.DB
const SchemaField kOERkopfFields[] = {
    {"R_ID", ftInteger, 0},
    {"R_Nr", ftString, 20},
    {"E_LiefRgNr", ftString, 20},
    {"R_Jahr", ftSmallint, 0},
    {"R_Monat", ftSmallint, 0},
    {"R_KundenNr", ftInteger, 0},
    {"R_KMatch", ftString, 40},
    {"R_FKontoNr", ftInteger, 0},
    {"R_DatumErstell", ftDate, 0},
    {"R_DatumEingang", ftDate, 0},
    {"R_FaelligDatum", ftDate, 0},
    {"R_DatumDruck", ftDate, 0},
    {"R_Anzpos", ftSmallint, 0},
    {"R_Netto", ftCurrency, 0},
    {"R_Netto0", ftCurrency, 0},
    {"R_Netto1", ftCurrency, 0},
    {"R_Netto2", ftCurrency, 0},
    {"R_Brutto", ftCurrency, 0},
    {"R_Mwst", ftCurrency, 0},
    {"R_Mwst0", ftCurrency, 0},
    {"R_Mwst1", ftCurrency, 0},
    {"R_Mwst2", ftCurrency, 0},
    {"R_Buchtext", ftString, 40},
    {"R_ZahlBedID", ftSmallint, 0},
    {"R_ZahlBed", ftString, 160},
    {"R_ZahlBedSkonto", ftFloat, 0},
    {"R_ZahlBedSkonto2", ftFloat, 0},
    {"R_ZahlBedTage", ftSmallint, 0},
    {"R_ZahlBedTage2", ftSmallint, 0},
    {"R_ZahlBedNettoTage", ftSmallint, 0},
    {"R_Selected", ftBoolean, 0},
    {"R_PrintFormNo", ftInteger, 0},
    {"R_FibuKonto2", ftInteger, 0},
    {"O_ZahlSumme", ftCurrency, 0},
    {"O_OffenSumme", ftCurrency, 0},
    {"O_Erledigt", ftBoolean, 0},
};
// R_INr is not unique, as in ERKopf.DB, but several other indexes differ from those there:
// R_IDatumNr starts with the print date, R_IKMatch adds creation date and number, and R_IKundenNr
// adds the number. R_ILiefRgNr and R_IFaellig exist only here; the second sorts by due date first,
// so overdue invoices form one block at the start. The prefixes O_ and E_ for the special fields
// are given in the catalog row as one string separated by a space.
const SchemaIndex kOERkopfIndexes[] = {
    {"", "R_ID", ixPrimary | ixUnique},
    {"R_IBrutto", "R_Brutto", ixCaseInsensitive},
    {"R_ILiefRgNr", "E_LiefRgNr", ixCaseInsensitive},
    {"R_IFaellig", "R_FaelligDatum;R_KundenNr", ixCaseInsensitive},
    {"R_INr", "R_Nr", ixCaseInsensitive},
    {"R_IDatumNr", "R_DatumDruck;R_Nr", ixCaseInsensitive},
    {"R_IKMatch", "R_KMatch;R_DatumErstell;R_Nr", ixCaseInsensitive},
    {"R_IKundenNr", "R_KundenNr;R_Nr", ixCaseInsensitive},
};

// OERsatz.DB
const SchemaField kOERsatzFields[] = {
    {"S_ID", ftInteger, 0},
    {"S_Ref", ftInteger, 0},
    {"S_ObjID", ftInteger, 0},
    {"S_ArtNo", ftString, 6},
    {"S_LiefArtNr", ftString, 40},
    {"S_Text", ftFmtMemo, 240},
    {"S_Kurztext", ftString, 40},
    {"S_Menge", ftFloat, 0},
    {"S_MengBez", ftString, 20},
    {"S_EPreis", ftCurrency, 0},
    {"S_MwstKz", ftSmallint, 0},
    {"S_Mwst", ftFloat, 0},
    {"S_MwstBetrag", ftCurrency, 0},
    {"S_Netto", ftCurrency, 0},
    {"S_Brutto", ftCurrency, 0},
    {"S_MatID", ftInteger, 0},
    {"S_KostID", ftInteger, 0},
    {"S_KostArt", ftInteger, 0},
    {"S_FremdID", ftInteger, 0},
    {"S_Origin", ftSmallint, 0},
};
// The twenty fields are the first twenty of ERSatz.DB in the same order; the order references,
// S_Old fields and S_PosArt that follow there are left out. Position and name therefore agree for
// every field of this table, and any change among those first twenty should be made in both to
// keep it so.
const SchemaIndex kOERsatzIndexes[] = {
    {"", "S_ID", ixPrimary | ixUnique},
    {"S_IRef", "S_Ref", ixCaseInsensitive},
};

// OMieter.DB
const SchemaField kOMieterFields[] = {
    {"OM_ID", ftInteger, 0},
    {"OM_Onr", ftInteger, 0},
    {"OM_Nr", ftInteger, 0},
    {"OM_Bereich", ftString, 40},
    {"OM_Name", ftString, 40},
    {"OM_Telefon", ftString, 22},
    {"OM_Familie", ftMemo, 240},
    {"OM_Untermieter", ftMemo, 240},
    {"OM_Memo", ftMemo, 240},
};
// Tenants are listed by object, then by section of the building, then by number. OM_Bereich is
// text, so sections sort by characters and a section 10 would come before a section 2.
const SchemaIndex kOMieterIndexes[] = {
    {"", "OM_ID", ixPrimary | ixUnique},
    {"OM_I_OBN", "OM_Onr;OM_Bereich;OM_Nr", ixCaseInsensitive},
};

// OpKopf.DB: invoice headers handed over to the open items keep Rechkopf.DB's fields, with the
// payment state among them.
const SchemaField kOpKopfFields[] = {
    {"R_ID", ftInteger, 0},
    {"R_Nr", ftString, 20},
    {"R_Jahr", ftSmallint, 0},
    {"R_Monat", ftSmallint, 0},
    {"R_KundenNr", ftInteger, 0},
    {"R_KMatch", ftString, 40},
    {"R_Kname1", ftString, 40},
    {"R_Kname2", ftString, 40},
    {"R_Kname3", ftString, 40},
    {"R_KPlz", ftString, 10},
    {"R_KOrt", ftString, 30},
    {"R_KStrasse", ftString, 40},
    {"R_FKontoNr", ftInteger, 0},
    {"R_ObjektNr", ftInteger, 0},
    {"R_OMatch", ftString, 40},
    {"R_OName1", ftString, 40},
    {"R_OName2", ftString, 40},
    {"R_OName3", ftString, 40},
    {"R_OPlz", ftString, 10},
    {"R_OOrt", ftString, 30},
    {"R_OStrasse", ftString, 40},
    {"R_PlanDatum", ftDate, 0},
    {"R_DatumDruck", ftDate, 0},
    {"R_DatumErstell", ftDate, 0},
    {"R_Buchung", ftInteger, 0},
    {"R_Drucke", ftSmallint, 0},
    {"R_Intervall", ftSmallint, 0},
    {"R_FormNr", ftSmallint, 0},
    {"R_Anzpos", ftSmallint, 0},
    {"R_Netto", ftCurrency, 0},
    {"R_Netto0", ftCurrency, 0},
    {"R_Netto1", ftCurrency, 0},
    {"R_Netto2", ftCurrency, 0},
    {"R_Brutto", ftCurrency, 0},
    {"R_Mwst", ftCurrency, 0},
    {"R_Mwst0", ftCurrency, 0},
    {"R_Mwst1", ftCurrency, 0},
    {"R_Mwst2", ftCurrency, 0},
    {"R_ZahlBedID", ftSmallint, 0},
    {"R_ZahlBed", ftString, 160},
    {"R_ZahlBedSkonto", ftFloat, 0},
    {"R_ZahlBedSkonto2", ftFloat, 0},
    {"R_ZahlBedTage", ftSmallint, 0},
    {"R_ZahlBedTage2", ftSmallint, 0},
    {"R_ZahlBedNettoTage", ftSmallint, 0},
    {"R_FaelligDatum", ftDate, 0},
    {"R_KFID", ftSmallint, 0},
    {"R_Betreuer", ftString, 40},
    {"R_Beschreibung", ftString, 80},
    {"R_Selected", ftBoolean, 0},
    {"R_ZeitraumTxt", ftString, 80},
    {"R_PrintFormNo", ftInteger, 0},
    {"R_Creator", ftSmallint, 0},
    {"R_RgState", ftSmallint, 0},
    {"R_FibuKonto2", ftInteger, 0},
    {"R_ANr", ftString, 20},
    {"R_IVname", ftString, 40},
    {"R_Buchtext", ftString, 40},
    {"R_KopfText", ftFmtMemo, 240},
    {"R_FussText", ftFmtMemo, 240},
    {"R_VorspannText", ftFmtMemo, 240},
    {"R_NachspannText", ftFmtMemo, 240},
    {"R_SammelRgText", ftFmtMemo, 240},
    {"O_ZahlSumme", ftCurrency, 0},
    {"O_OffenSumme", ftCurrency, 0},
    {"O_Erledigt", ftBoolean, 0},
    {"O_Mahnungen", ftSmallint, 0},
    {"R_Memo", ftMemo, 240},
    {"R_AnrID0", ftInteger, 0},
    {"R_AnrID1", ftInteger, 0},
    {"R_AnrID2", ftInteger, 0},
    {"R_AdrZweck0", ftString, 80},
    {"R_AdrZweck1", ftString, 80},
    {"R_AdrZweck2", ftString, 80},
};
// The four O_ fields stand before R_Memo, so the positions match those of Rechkopf.DB only up to
// field 63: R_Memo is field 64 there and field 68 here. Rows have to be carried over by name. The
// index names differ in meaning too, as R_IDatumNr uses the print date here and the creation date
// there. R_IOffen sorts by the open amount, so settled invoices with 0.00 lie together.
const SchemaIndex kOpKopfIndexes[] = {
    {"", "R_ID", ixPrimary | ixUnique},
    {"I_Vorlage", "R_ANr", ixCaseInsensitive},
    {"R_IBrutto", "R_Brutto", ixCaseInsensitive},
    {"R_IOffen", "O_OffenSumme", ixCaseInsensitive},
    {"R_IObjektNr", "R_ObjektNr;R_DatumDruck;R_Nr", ixCaseInsensitive},
    {"R_IKundeObj", "R_KundenNr;R_ObjektNr;R_DatumDruck", ixCaseInsensitive},
    {"R_IDatumNr", "R_DatumDruck;R_Nr", ixCaseInsensitive},
    {"R_INr", "R_Nr", ixCaseInsensitive | ixUnique},
    {"I_ObjMatch", "R_OMatch", ixCaseInsensitive},
    {"I_KMatch", "R_KMatch", ixCaseInsensitive},
};

// OpSatz.DB
const SchemaField kOpSatzFields[] = {
    {"S_ID", ftInteger, 0},
    {"S_Ref", ftInteger, 0},
    {"S_PosNr", ftInteger, 0},
    {"S_Menge", ftFloat, 0},
    {"S_MengBez", ftString, 20},
    {"S_EPreis", ftCurrency, 0},
    {"S_MwstKz", ftSmallint, 0},
    {"S_Mwst", ftFloat, 0},
    {"S_MwstBetrag", ftCurrency, 0},
    {"S_Netto", ftCurrency, 0},
    {"S_Brutto", ftCurrency, 0},
    {"S_MatID", ftInteger, 0},
    {"S_SrcNr", ftString, 10},
    {"S_RefID", ftInteger, 0},
    {"S_Origin", ftSmallint, 0},
    {"S_ProvisID", ftInteger, 0},
    {"S_ProvisDate", ftDate, 0},
    {"S_PosArt", ftSmallint, 0},
    {"S_ErloesKonto", ftInteger, 0},
    {"S_Kurztext", ftString, 40},
    {"S_Text", ftFmtMemo, 240},
};
// Lines of open items keep what an invoice shows, but not all working fields of RechSatz.DB:
// S_PosTyp, S_Quelle, S_ProvisRefID, S_QuellNr and the S_Old fields are absent. S_Menge is
// therefore the fourth field here and the sixth there, one more reason to copy by name. S_IRef
// works as in the other line tables.
const SchemaIndex kOpSatzIndexes[] = {
    {"", "S_ID", ixPrimary | ixUnique},
    {"S_IRef", "S_Ref;S_PosNr", ixCaseInsensitive},
};

// OPZahl.db
const SchemaField kOPZahlFields[] = {
    {"OZ_ID", ftInteger, 0},
    {"OZ_RgNo", ftString, 20},
    {"OZ_Datum", ftDate, 0},
    {"OZ_Betrag", ftCurrency, 0},
    {"OZ_Comment", ftString, 50},
    {"OZ_OldBetrag", ftCurrency, 0},
    {"OZ_Selected", ftBoolean, 0},
};
// Field by field the same as ERZahl.db, for outgoing instead of incoming invoices. I_RgNo finds
// the payments through the invoice number and allows several of them. OZ_OldBetrag next to
// OZ_Betrag lets a correction be booked as a difference: from 50.00 to 80.00 the open amount has
// to drop by another 30.00.
const SchemaIndex kOPZahlIndexes[] = {
    {"", "OZ_ID", ixPrimary | ixUnique},
    {"I_RgNo", "OZ_RgNo", ixCaseInsensitive},
};

// ORgDef.db
const SchemaField kORgDefFields[] = {
    {"T_ID", ftInteger, 0},
    {"T_Nr", ftSmallint, 0},
    {"T_Pos", ftSmallint, 0},
    {"T_PosTyp", ftSmallint, 0},
    {"T_Epreis", ftCurrency, 0},
    {"T_Menge", ftFloat, 0},
    {"T_MengBez", ftString, 20},
    {"T_Netto", ftCurrency, 0},
    {"T_Brutto", ftCurrency, 0},
    {"T_MwstKz", ftSmallint, 0},
    {"T_Mwst", ftFloat, 0},
    {"T_MwstBetrag", ftCurrency, 0},
    {"T_ObjektNr", ftInteger, 0},
    {"T_SrcID", ftInteger, 0},
    {"T_SrcNr", ftString, 10},
    {"T_Origin", ftSmallint, 0},
    {"T_ErloesKonto", ftInteger, 0},
    {"T_Kurz", ftString, 60},
    {"T_TxtNr", ftSmallint, 0},
    {"T_Text", ftFmtMemo, 240},
};
// I_ObjFnr is the leading part of I_ObjNrPos. The longer index also puts the lines in the order of
// T_Pos, while the shorter one leaves their order within one object and form number open. Neither
// is unique, so a position number may occur twice.
const SchemaIndex kORgDefIndexes[] = {
    {"", "T_ID", ixPrimary | ixUnique},
    {"I_ObjFnr", "T_ObjektNr;T_Nr", ixCaseInsensitive},
    {"I_ObjNrPos", "T_ObjektNr;T_Nr;T_Pos", ixCaseInsensitive},
};
// The quantity becomes 1.0 and not 0 for rows that come without one, since a price multiplied by 1
// stays as it is, while multiplied by 0 it would vanish: 25.00 times 1.0 is 25.00. T_Menge is the
// sixth and T_ErloesKonto the seventeenth field, counted from 1.
const FieldDefault kORgDefFieldDefaults[] = {
    {6, dvFloat(1.0)}, // T_Menge
    {17, dvInt(0)}, // T_ErloesKonto
};

// ORgHDef.DB
const SchemaField kORgHDefFields[] = {
    {"RH_ID", ftInteger, 0},
    {"RH_KurzBezeich", ftString, 60},
    {"RH_KopfText", ftFmtMemo, 240},
    {"RH_FussText", ftFmtMemo, 240},
};
// Head and foot texts are addressed by RH_ID alone. Objects refer to them through O_KopfNo1 to
// O_KopfNo3, for which kObjekteFieldDefaults supplies 0.
const SchemaIndex kORgHDefIndexes[] = {
    {"", "RH_ID", ixPrimary | ixUnique},
};
// Id 0 is an existing row for "no head or foot", so a reference of 0 can be looked up like any
// other and needs no special case. Removing this row would leave the objects with the default 0
// pointing at nothing.
const DefaultValue kORgHDefRow1[] = {dvInt(0), dvText("ohne Kopf/Fuß"), dvText(""), dvText("")};
// A single row with a value for each of the four fields. Own texts that were copied from old data
// keep the set from being used, as its mode is WhenNothingCopied; such data then has to bring its
// own row with id 0.
const DefaultRow kORgHDefRows[] = {
    {kORgHDefRow1, 4},
};

// PersDV.DB
const SchemaField kPersDVFields[] = {
    {"OD_ID", ftInteger, 0},
    {"OD_PersID", ftInteger, 0},
    {"OD_Gruppe", ftString, 40},
    {"OD_GrID", ftInteger, 0},
    {"OD_Date", ftDate, 0},
    {"OD_Kurztext", ftString, 80},
    {"OD_Path", ftString, 160},
    {"OD_Filename", ftString, 64},
    {"OD_Mask", ftString, 40},
    {"OD_Suffix", ftString, 40},
    {"OD_Prefix", ftString, 20},
    {"OD_Type", ftInteger, 0},
    {"OD_Comment", ftFmtMemo, 240},
};
// The third table of the same build after KundDV.DB and ObjDV.DB, with OD_PersID as the owner.
// Since all three use the OD_ prefix and the same index names, a field added for documents in one
// of them should be added in the other two, at the same position, to keep shared code working.
const SchemaIndex kPersDVIndexes[] = {
    {"", "OD_ID", ixPrimary | ixUnique},
    {"I_OGr", "OD_PersID;OD_Gruppe", ixCaseInsensitive},
    {"I_ODate", "OD_PersID;OD_Date", ixCaseInsensitive | ixDescending},
    {"I_OText", "OD_PersID;OD_Kurztext", ixCaseInsensitive},
    {"I_OFile", "OD_PersID;OD_Filename", ixCaseInsensitive},
};

// Personal.DB
const SchemaField kPersonalFields[] = {
    {"P_ID", ftInteger, 0},
    {"P_Nr", ftInteger, 0},
    {"P_Match", ftString, 20},
    {"P_Anrede", ftString, 10},
    {"P_Vorname", ftString, 30},
    {"P_Name1", ftString, 30},
    {"P_Name2", ftString, 30},
    {"P_Telefon", ftString, 22},
    {"P_Handy", ftString, 22},
    {"P_Fax", ftString, 22},
    {"P_Email", ftString, 30},
    {"P_Strasse", ftString, 30},
    {"P_Plz", ftString, 10},
    {"P_Ort", ftString, 30},
    {"P_Land", ftString, 30},
    {"P_Bankname", ftString, 30},
    {"P_BankBlz", ftString, 8},
    {"P_BankKontoNr", ftString, 11},
    {"P_BankZahlart", ftSmallint, 0},
    {"P_Job", ftString, 30},
    {"P_Pkw", ftString, 30},
    {"P_Steuerklasse", ftString, 30},
    {"P_Kinder", ftFloat, 0},
    {"P_Religion", ftString, 30},
    {"P_Krankenkasse", ftString, 30},
    {"P_Geburtsdatum", ftDate, 0},
    {"P_Bruttolohn", ftCurrency, 0},
    {"P_Arbeitszeit", ftString, 30},
    {"P_LohnZuwendung", ftMemo, 160},
    {"P_EhefrauName", ftString, 30},
    {"P_EhefrauGebDat", ftDate, 0},
    {"P_EhefrauGebOrt", ftString, 30},
    {"P_Memo", ftMemo, 240},
    {"P_Passfoto", ftGraphic, 1},
    {"P_GebName", ftString, 30},
    {"P_GebOrt", ftString, 30},
    {"P_Familienstand", ftString, 30},
    {"P_Nationalitaet", ftString, 30},
    {"P_KKmitgliedsNr", ftString, 30},
    {"P_SozialVersNr", ftString, 30},
    {"P_Anstellart", ftString, 20},
    {"P_VWL", ftString, 30},
    {"P_Freistellung", ftBoolean, 0},
    {"P_StdVerrech1", ftCurrency, 0},
    {"P_StdVerrech2", ftCurrency, 0},
    {"P_ProvisionProzent", ftFloat, 0},
    {"P_Eintritt", ftDate, 0},
    {"P_LNebenkosten", ftCurrency, 0},
    {"P_Gemeinkosten", ftCurrency, 0},
    {"P_Einstandspreis", ftCurrency, 0},
    {"P_Selbstkostenpreis", ftCurrency, 0},
    {"P_Gewinnaufschlag", ftCurrency, 0},
    {"P_StundenProTag", ftFloat, 0},
    {"P_StundenProMonat", ftFloat, 0},
    {"P_StundenWocheMax", ftFloat, 0},
    {"P_StundenMonatMax", ftFloat, 0},
    {"P_LohnVkPreis", ftCurrency, 0},
    {"P_Kostart1", ftInteger, 0},
    {"P_Kostart2", ftInteger, 0},
    {"P_Kostart3", ftInteger, 0},
    {"P_Kostart4", ftInteger, 0},
    {"P_Kostart5", ftInteger, 0},
    {"P_Kostart6", ftInteger, 0},
    {"P_Kostart7", ftInteger, 0},
    {"P_Kostart8", ftInteger, 0},
    {"P_ZeiterfassMode", ftSmallint, 0},
    {"P_OptTourplan", ftBoolean, 0},
    {"P_OptTeamplan", ftBoolean, 0},
    {"P_OptTerminplan", ftBoolean, 0},
    {"P_OptLohnexport", ftBoolean, 0},
    {"P_OptZeiterfass", ftBoolean, 0},
    {"P_OptTerminmeldung", ftBoolean, 0},
    {"P_OptAnmeldung", ftBoolean, 0},
    {"P_OptReserve1", ftBoolean, 0},
    {"P_OptReserve2", ftBoolean, 0},
};
// I_PNameVorname sorts by family name and then by first name, so people with the same family name
// appear in a sensible order. The number is unique, the match code is not. The index names start
// partly with I_P and partly with P_I, and they have to be used exactly as written.
const SchemaIndex kPersonalIndexes[] = {
    {"", "P_ID", ixPrimary | ixUnique},
    {"I_PJob", "P_Job", ixCaseInsensitive},
    {"I_POrt", "P_Ort", ixCaseInsensitive},
    {"I_PPlzOrt", "P_Plz;P_Ort", ixCaseInsensitive},
    {"I_PNameVorname", "P_Name1;P_Vorname", ixCaseInsensitive},
    {"I_PMatch", "P_Match", ixCaseInsensitive},
    {"P_INr", "P_Nr", ixCaseInsensitive | ixUnique},
};

// Posart.db
const SchemaField kPosartFields[] = {
    {"A_ID", ftInteger, 0},
    {"A_Nr", ftSmallint, 0},
    {"A_Text", ftString, 10},
};
// I_Anr is on the number, which is what ordering and lookup go by; it is not unique, so a
// duplicate number would not be refused. The A_ prefix is shared with articles, addresses and cost
// types.
const SchemaIndex kPosartIndexes[] = {
    {"", "A_ID", ixPrimary | ixUnique},
    {"I_Anr", "A_Nr", ixCaseInsensitive},
};
// The id is always one higher than the number: id 1 has number 0. The number 0 is the normal
// position, so a smallint left at zero in a document line reads as a normal line. Storing the id
// where the number is expected would turn normal lines into alternative ones.
const DefaultValue kPosartRow1[] = {dvInt(1), dvInt(0), dvText("Normal")};
// A_Text holds 10 characters, and this word uses all of them, as does the entry for a new page. A
// longer label needs a wider field first.
const DefaultValue kPosartRow2[] = {dvInt(2), dvInt(1), dvText("Alternativ")};
const DefaultValue kPosartRow3[] = {dvInt(3), dvInt(2), dvText("Bedarf")};
const DefaultValue kPosartRow4[] = {dvInt(4), dvInt(3), dvText("")};
// Numbers 4 and 5 concern the layout, a subtotal and a page break, and not goods or services. Code
// that adds up document lines has to leave such lines out, or a subtotal would be counted on top
// of the lines it sums: 30.00 and 20.00 followed by a subtotal of 50.00 must still come to 50.00.
const DefaultValue kPosartRow5[] = {dvInt(5), dvInt(4), dvText("Zwisumme")};
const DefaultValue kPosartRow6[] = {dvInt(6), dvInt(5), dvText("Neue Seite")};
// Six rows, with ids 1 to 6 and numbers 0 to 5. The mode Always fits a list whose numbers have a
// fixed meaning in the program and are not for the user to redefine.
const DefaultRow kPosartRows[] = {
    {kPosartRow1, 3},
    {kPosartRow2, 3},
    {kPosartRow3, 3},
    {kPosartRow4, 3},
    {kPosartRow5, 3},
    {kPosartRow6, 3},
};

// QrFrmDef.DB
const SchemaField kQrFrmDefFields[] = {
    {"QF_ID", ftInteger, 0},
    {"Q_FormType", ftInteger, 0},
    {"Q_SelectGroup", ftInteger, 0},
    {"Q_Protect", ftBoolean, 0},
    {"Q_Filename", ftString, 20},
    {"Q_Comment", ftString, 60},
};
// Q_FormType is not unique, so several forms can exist for one type, each with its own QF_ID. The
// key starts with QF_ and the other fields with Q_, which is why the catalog row names both
// prefixes. The index on the type is called Q_I_Formtype with a small t.
const SchemaIndex kQrFrmDefIndexes[] = {
    {"", "QF_ID", ixPrimary | ixUnique},
    {"I_Comment", "Q_Comment", ixCaseInsensitive},
    {"Q_I_Formtype", "Q_FormType", ixCaseInsensitive},
};
// The values are id, type, select group, protect flag, file name and title. In all 73 rows the id
// equals the type, the group is 0 and the protect flag is true. The types are mostly 1000 apart,
// which leaves room for further ids between two of them, such as the 10001 that kFirmenRow1 puts
// into F_PrintFormNo.
const DefaultValue kQrFrmDefRow1[]
    = {dvInt(10000), dvInt(10000), dvInt(0), dvBool(true), dvText(""), dvText("Rechnungsformular")};
const DefaultValue kQrFrmDefRow2[]
    = {dvInt(11000), dvInt(11000), dvInt(0), dvBool(true), dvText(""), dvText("Angebots-Anschreiben")};
const DefaultValue kQrFrmDefRow3[]
    = {dvInt(12000), dvInt(12000), dvInt(0), dvBool(true), dvText(""), dvText("Angebotsformular")};
const DefaultValue kQrFrmDefRow4[]
    = {dvInt(13000), dvInt(13000), dvInt(0), dvBool(true), dvText(""), dvText("Auftragsformular")};
const DefaultValue kQrFrmDefRow5[]
    = {dvInt(14000), dvInt(14000), dvInt(0), dvBool(true), dvText(""), dvText("Gutschriftenformular")};
const DefaultValue kQrFrmDefRow6[]
    = {dvInt(15000), dvInt(15000), dvInt(0), dvBool(true), dvText(""), dvText("Objektliste")};
const DefaultValue kQrFrmDefRow7[]
    = {dvInt(16000), dvInt(16000), dvInt(0), dvBool(true), dvText(""), dvText("Objekt-Tätigkeiten")};
const DefaultValue kQrFrmDefRow8[]
    = {dvInt(17000), dvInt(17000), dvInt(0), dvBool(true), dvText(""), dvText("Objekt-Adressen")};
const DefaultValue kQrFrmDefRow9[]
    = {dvInt(18000), dvInt(18000), dvInt(0), dvBool(true), dvText(""), dvText("Kundenliste")};
const DefaultValue kQrFrmDefRow10[]
    = {dvInt(19000), dvInt(19000), dvInt(0), dvBool(true), dvText(""), dvText("Artikelliste")};
const DefaultValue kQrFrmDefRow11[]
    = {dvInt(20000), dvInt(20000), dvInt(0), dvBool(true), dvText(""), dvText("Mitarbeiterliste")};
const DefaultValue kQrFrmDefRow12[]
    = {dvInt(21000), dvInt(21000), dvInt(0), dvBool(true), dvText(""), dvText("Leistungen-Liste")};
const DefaultValue kQrFrmDefRow13[]
    = {dvInt(22000), dvInt(22000), dvInt(0), dvBool(true), dvText(""), dvText("Adressen")};
// The address journal and the address protocol are numbered 22100 and 22200, inside the block that
// starts with the address list at 22000. Dividing a type by 1000 therefore gives 22 for three
// different forms and cannot be used to tell them apart.
const DefaultValue kQrFrmDefRow14[]
    = {dvInt(22100), dvInt(22100), dvInt(0), dvBool(true), dvText(""), dvText("Adressen-Journal")};
const DefaultValue kQrFrmDefRow15[]
    = {dvInt(22200), dvInt(22200), dvInt(0), dvBool(true), dvText(""), dvText("Adressen-Protokoll")};
const DefaultValue kQrFrmDefRow16[]
    = {dvInt(23000), dvInt(23000), dvInt(0), dvBool(true), dvText(""), dvText("Tourenliste")};
const DefaultValue kQrFrmDefRow17[]
    = {dvInt(24000), dvInt(24000), dvInt(0), dvBool(true), dvText(""), dvText("Touren-Objekte")};
const DefaultValue kQrFrmDefRow18[]
    = {dvInt(25000), dvInt(25000), dvInt(0), dvBool(true), dvText(""), dvText("Tagesliste")};
// Types 26000, 27000 and 28000 belong to the three report modes of the Bermodus rows in the same
// order, so the type can be worked out as 25000 plus 1000 times the mode number: mode 2 gives
// 27000. Moving one of these rows to another type breaks that pattern.
const DefaultValue kQrFrmDefRow19[]
    = {dvInt(26000), dvInt(26000), dvInt(0), dvBool(true), dvText(""), dvText("Kontrollbericht summarisch")};
const DefaultValue kQrFrmDefRow20[]
    = {dvInt(27000), dvInt(27000), dvInt(0), dvBool(true), dvText(""), dvText("Kontrollbericht gezählt")};
const DefaultValue kQrFrmDefRow21[]
    = {dvInt(28000), dvInt(28000), dvInt(0), dvBool(true), dvText(""), dvText("Kontrollbericht komplett")};
const DefaultValue kQrFrmDefRow22[]
    = {dvInt(29000), dvInt(29000), dvInt(0), dvBool(true), dvText(""), dvText("Schlüsselliste")};
const DefaultValue kQrFrmDefRow23[]
    = {dvInt(30000), dvInt(30000), dvInt(0), dvBool(true), dvText(""), dvText("Notdienste")};
const DefaultValue kQrFrmDefRow24[]
    = {dvInt(31000), dvInt(31000), dvInt(0), dvBool(true), dvText(""), dvText("Terminliste (Gesamtliste)")};
const DefaultValue kQrFrmDefRow25[] = {dvInt(32000), dvInt(32000), dvInt(0), dvBool(true), dvText(""),
    dvText("Terminliste (alle Objekte eines Tages)")};
// From here on the numbers approach the limit of an ftSmallint, which is 32767; 33000 is already
// above it. QF_ID and Q_FormType are ftInteger for that reason, while fields like O_PrintFormNo
// and F_PrintFormNo are smallints and can only hold the lower form numbers.
const DefaultValue kQrFrmDefRow26[] = {dvInt(33000), dvInt(33000), dvInt(0), dvBool(true), dvText(""),
    dvText("Terminliste (alle Termine eines Objekts)")};
const DefaultValue kQrFrmDefRow27[] = {dvInt(34000), dvInt(34000), dvInt(0), dvBool(true), dvText(""),
    dvText("Terminliste (ein Tag eines Objekts)")};
const DefaultValue kQrFrmDefRow28[]
    = {dvInt(35000), dvInt(35000), dvInt(0), dvBool(true), dvText(""), dvText("Arbeitsschein")};
const DefaultValue kQrFrmDefRow29[]
    = {dvInt(36000), dvInt(36000), dvInt(0), dvBool(true), dvText(""), dvText("Mieterliste")};
const DefaultValue kQrFrmDefRow30[]
    = {dvInt(37000), dvInt(37000), dvInt(0), dvBool(true), dvText(""), dvText("Rechnungsausgangsliste AR")};
const DefaultValue kQrFrmDefRow31[]
    = {dvInt(38000), dvInt(38000), dvInt(0), dvBool(true), dvText(""), dvText("Firmendaten")};
const DefaultValue kQrFrmDefRow32[]
    = {dvInt(39000), dvInt(39000), dvInt(0), dvBool(true), dvText(""), dvText("Kalkulationsblatt")};
// A second type between two round thousands, like the address journal: 39500 follows the
// calculation sheet at 39000. New forms can be placed the same way, as long as neither the id nor
// the type collides with an existing one.
const DefaultValue kQrFrmDefRow33[] = {dvInt(39500), dvInt(39500), dvInt(0), dvBool(true), dvText(""),
    dvText("Kalkulation: Leistungsverzeichnis")};
const DefaultValue kQrFrmDefRow34[]
    = {dvInt(40000), dvInt(40000), dvInt(0), dvBool(true), dvText(""), dvText("Lieferschein-Formular")};
const DefaultValue kQrFrmDefRow35[]
    = {dvInt(41000), dvInt(41000), dvInt(0), dvBool(true), dvText(""), dvText("Arbeitsauftrag (Termine)")};
const DefaultValue kQrFrmDefRow36[]
    = {dvInt(42000), dvInt(42000), dvInt(0), dvBool(true), dvText(""), dvText("Offene ER - Liste")};
const DefaultValue kQrFrmDefRow37[]
    = {dvInt(43000), dvInt(43000), dvInt(0), dvBool(true), dvText(""), dvText("Offene ER - Zahlungen")};
const DefaultValue kQrFrmDefRow38[]
    = {dvInt(44000), dvInt(44000), dvInt(0), dvBool(true), dvText(""), dvText("Offene ER - Kontoauszug")};
const DefaultValue kQrFrmDefRow39[]
    = {dvInt(45000), dvInt(45000), dvInt(0), dvBool(true), dvText(""), dvText("Bankenliste")};
const DefaultValue kQrFrmDefRow40[]
    = {dvInt(46000), dvInt(46000), dvInt(0), dvBool(true), dvText(""), dvText("Krankenkassen")};
const DefaultValue kQrFrmDefRow41[]
    = {dvInt(47000), dvInt(47000), dvInt(0), dvBool(true), dvText(""), dvText("Umsatzstatistiken")};
const DefaultValue kQrFrmDefRow42[]
    = {dvInt(48000), dvInt(48000), dvInt(0), dvBool(true), dvText(""), dvText("Mengeneinheiten")};
const DefaultValue kQrFrmDefRow43[]
    = {dvInt(49000), dvInt(49000), dvInt(0), dvBool(true), dvText(""), dvText("Mehrwertsteuer-Sätze")};
const DefaultValue kQrFrmDefRow44[]
    = {dvInt(50000), dvInt(50000), dvInt(0), dvBool(true), dvText(""), dvText("Mahnschreiben")};
const DefaultValue kQrFrmDefRow45[]
    = {dvInt(51000), dvInt(51000), dvInt(0), dvBool(true), dvText(""), dvText("Fremdleistungen")};
const DefaultValue kQrFrmDefRow46[]
    = {dvInt(52000), dvInt(52000), dvInt(0), dvBool(true), dvText(""), dvText("Zahlarten")};
const DefaultValue kQrFrmDefRow47[]
    = {dvInt(53000), dvInt(53000), dvInt(0), dvBool(true), dvText(""), dvText("Zahlungsbedingungen")};
const DefaultValue kQrFrmDefRow48[]
    = {dvInt(54000), dvInt(54000), dvInt(0), dvBool(true), dvText(""), dvText("Berichtsintervalle")};
const DefaultValue kQrFrmDefRow49[]
    = {dvInt(55000), dvInt(55000), dvInt(0), dvBool(true), dvText(""), dvText("Kostenarten")};
const DefaultValue kQrFrmDefRow50[]
    = {dvInt(56000), dvInt(56000), dvInt(0), dvBool(true), dvText(""), dvText("Lieferanten-Sortiment")};
const DefaultValue kQrFrmDefRow51[]
    = {dvInt(57000), dvInt(57000), dvInt(0), dvBool(true), dvText(""), dvText("Eingangsrechnungen")};
const DefaultValue kQrFrmDefRow52[] = {
    dvInt(58000), dvInt(58000), dvInt(0), dvBool(true), dvText(""), dvText("Kosten-Übersicht (Kostenarten)")};
const DefaultValue kQrFrmDefRow53[]
    = {dvInt(59000), dvInt(59000), dvInt(0), dvBool(true), dvText(""), dvText("Kosten-Übersicht (Objekte)")};
const DefaultValue kQrFrmDefRow54[] = {
    dvInt(60000), dvInt(60000), dvInt(0), dvBool(true), dvText(""), dvText("Objektzeiten Monatsübersicht")};
const DefaultValue kQrFrmDefRow55[] = {dvInt(61000), dvInt(61000), dvInt(0), dvBool(true), dvText(""),
    dvText("Objektzeiten Monatsliste Detail")};
const DefaultValue kQrFrmDefRow56[] = {
    dvInt(62000), dvInt(62000), dvInt(0), dvBool(true), dvText(""), dvText("Personalzeiten Monatsübersicht")};
const DefaultValue kQrFrmDefRow57[] = {dvInt(63000), dvInt(63000), dvInt(0), dvBool(true), dvText(""),
    dvText("Personalzeiten Monatsliste Detail")};
const DefaultValue kQrFrmDefRow58[]
    = {dvInt(64000), dvInt(64000), dvInt(0), dvBool(true), dvText(""), dvText("Rechnungstermine")};
const DefaultValue kQrFrmDefRow59[]
    = {dvInt(65000), dvInt(65000), dvInt(0), dvBool(true), dvText(""), dvText("Arbeitszeit-Arten")};
const DefaultValue kQrFrmDefRow60[]
    = {dvInt(66000), dvInt(66000), dvInt(0), dvBool(true), dvText(""), dvText("Offene Posten - Liste")};
const DefaultValue kQrFrmDefRow61[]
    = {dvInt(67000), dvInt(67000), dvInt(0), dvBool(true), dvText(""), dvText("Offene Posten - Zahlungen")};
const DefaultValue kQrFrmDefRow62[] = {dvInt(68000), dvInt(68000), dvInt(0), dvBool(true), dvText(""),
    dvText("Offene Posten - Kontoauszug Kunde")};
const DefaultValue kQrFrmDefRow63[] = {dvInt(69000), dvInt(69000), dvInt(0), dvBool(true), dvText(""),
    dvText("Offene Posten - Kontoauszug Objekt")};
const DefaultValue kQrFrmDefRow64[]
    = {dvInt(70000), dvInt(70000), dvInt(0), dvBool(true), dvText(""), dvText("Objekt-Notdienste")};
const DefaultValue kQrFrmDefRow65[]
    = {dvInt(71000), dvInt(71000), dvInt(0), dvBool(true), dvText(""), dvText("Monatsplan: Tätigkeiten")};
const DefaultValue kQrFrmDefRow66[]
    = {dvInt(72000), dvInt(72000), dvInt(0), dvBool(true), dvText(""), dvText("Monatsplan: Objekte")};
const DefaultValue kQrFrmDefRow67[]
    = {dvInt(73000), dvInt(73000), dvInt(0), dvBool(true), dvText(""), dvText("Monatsplan: Touren")};
const DefaultValue kQrFrmDefRow68[]
    = {dvInt(74000), dvInt(74000), dvInt(0), dvBool(true), dvText(""), dvText("Rechnungsvorschau")};
const DefaultValue kQrFrmDefRow69[]
    = {dvInt(75000), dvInt(75000), dvInt(0), dvBool(true), dvText(""), dvText("Objektauswahl")};
const DefaultValue kQrFrmDefRow70[]
    = {dvInt(76000), dvInt(76000), dvInt(0), dvBool(true), dvText(""), dvText("Bestellformular")};
// The numbering jumps from 76000 to 79000, so the list has gaps. Code that walks through the forms
// has to go by the rows and not by counting upwards in steps of 1000.
const DefaultValue kQrFrmDefRow71[]
    = {dvInt(79000), dvInt(79000), dvInt(0), dvBool(true), dvText(""), dvText("Lieferanten")};
const DefaultValue kQrFrmDefRow72[]
    = {dvInt(80000), dvInt(80000), dvInt(0), dvBool(true), dvText(""), dvText("Serienbriefe")};
const DefaultValue kQrFrmDefRow73[]
    = {dvInt(81000), dvInt(81000), dvInt(0), dvBool(true), dvText(""), dvText("Faktura-Listen")};
// The catalog states 73 rows for this set, and each has all six values. Because the mode is
// Always, a form the user adds must not take one of these ids, or it would meet the primary key of
// a default row.
const DefaultRow kQrFrmDefRows[] = {
    {kQrFrmDefRow1, 6},
    {kQrFrmDefRow2, 6},
    {kQrFrmDefRow3, 6},
    {kQrFrmDefRow4, 6},
    {kQrFrmDefRow5, 6},
    {kQrFrmDefRow6, 6},
    {kQrFrmDefRow7, 6},
    {kQrFrmDefRow8, 6},
    {kQrFrmDefRow9, 6},
    {kQrFrmDefRow10, 6},
    {kQrFrmDefRow11, 6},
    {kQrFrmDefRow12, 6},
    {kQrFrmDefRow13, 6},
    {kQrFrmDefRow14, 6},
    {kQrFrmDefRow15, 6},
    {kQrFrmDefRow16, 6},
    {kQrFrmDefRow17, 6},
    {kQrFrmDefRow18, 6},
    {kQrFrmDefRow19, 6},
    {kQrFrmDefRow20, 6},
    {kQrFrmDefRow21, 6},
    {kQrFrmDefRow22, 6},
    {kQrFrmDefRow23, 6},
    {kQrFrmDefRow24, 6},
    {kQrFrmDefRow25, 6},
    {kQrFrmDefRow26, 6},
    {kQrFrmDefRow27, 6},
    {kQrFrmDefRow28, 6},
    {kQrFrmDefRow29, 6},
    {kQrFrmDefRow30, 6},
    {kQrFrmDefRow31, 6},
    {kQrFrmDefRow32, 6},
    {kQrFrmDefRow33, 6},
    {kQrFrmDefRow34, 6},
    {kQrFrmDefRow35, 6},
    {kQrFrmDefRow36, 6},
    {kQrFrmDefRow37, 6},
    {kQrFrmDefRow38, 6},
    {kQrFrmDefRow39, 6},
    {kQrFrmDefRow40, 6},
    {kQrFrmDefRow41, 6},
    {kQrFrmDefRow42, 6},
    {kQrFrmDefRow43, 6},
    {kQrFrmDefRow44, 6},
    {kQrFrmDefRow45, 6},
    {kQrFrmDefRow46, 6},
    {kQrFrmDefRow47, 6},
    {kQrFrmDefRow48, 6},
    {kQrFrmDefRow49, 6},
    {kQrFrmDefRow50, 6},
    {kQrFrmDefRow51, 6},
    {kQrFrmDefRow52, 6},
    {kQrFrmDefRow53, 6},
    {kQrFrmDefRow54, 6},
    {kQrFrmDefRow55, 6},
    {kQrFrmDefRow56, 6},
    {kQrFrmDefRow57, 6},
    {kQrFrmDefRow58, 6},
    {kQrFrmDefRow59, 6},
    {kQrFrmDefRow60, 6},
    {kQrFrmDefRow61, 6},
    {kQrFrmDefRow62, 6},
    {kQrFrmDefRow63, 6},
    {kQrFrmDefRow64, 6},
    {kQrFrmDefRow65, 6},
    {kQrFrmDefRow66, 6},
    {kQrFrmDefRow67, 6},
    {kQrFrmDefRow68, 6},
    {kQrFrmDefRow69, 6},
    {kQrFrmDefRow70, 6},
    {kQrFrmDefRow71, 6},
    {kQrFrmDefRow72, 6},
    {kQrFrmDefRow73, 6},
};

// RAListe.db
const SchemaField kRAListeFields[] = {
    {"R_ID", ftInteger, 0},
    {"R_Nr", ftString, 20},
    {"R_KundenNr", ftInteger, 0},
    {"R_KMatch", ftString, 40},
    {"R_ObjektNr", ftInteger, 0},
    {"R_OMatch", ftString, 40},
    {"R_DatumDruck", ftDate, 0},
    {"R_Netto", ftCurrency, 0},
    {"R_Netto0", ftCurrency, 0},
    {"R_Netto1", ftCurrency, 0},
    {"R_Netto2", ftCurrency, 0},
    {"R_Brutto", ftCurrency, 0},
    {"R_Mwst", ftCurrency, 0},
    {"R_Mwst0", ftCurrency, 0},
    {"R_Mwst1", ftCurrency, 0},
    {"R_Mwst2", ftCurrency, 0},
    {"R_FaelligDatum", ftDate, 0},
    {"R_Selected", ftBoolean, 0},
    {"R_Satzart", ftSmallint, 0},
    {"R_FKontoNr", ftInteger, 0},
    {"R_Brutto0", ftCurrency, 0},
    {"R_Brutto1", ftCurrency, 0},
    {"R_Brutto2", ftCurrency, 0},
    {"R_ZahlbedTage", ftSmallint, 0},
    {"R_ZahlbedSkonto", ftFloat, 0},
    {"R_ZahlbedTage2", ftSmallint, 0},
    {"R_ZahlbedSkonto2", ftFloat, 0},
    {"R_ZahlbedNettoTage", ftSmallint, 0},
    {"R_KKostenstelle1", ftInteger, 0},
    {"R_KKostenstelle2", ftInteger, 0},
    {"R_FibuKonto2", ftInteger, 0},
    {"R_Buchtext", ftString, 40},
    {"R_NrNum", ftInteger, 0},
    {"R_Zahlart", ftSmallint, 0},
    {"R_Exported", ftBoolean, 0},
};
// R_INr is unique over number and R_Satzart together, so one invoice number may occur several
// times as long as the kind of record differs; looking for the number alone can return more than
// one row. R_NrNum offers the number as an integer beside the text, which sorts 9 before 10 where
// text does not, but it has no index of its own.
const SchemaIndex kRAListeIndexes[] = {
    {"", "R_ID", ixPrimary | ixUnique},
    {"R_IKMatch", "R_KMatch", ixCaseInsensitive},
    {"R_IKundeObj", "R_KundenNr;R_ObjektNr", ixCaseInsensitive},
    {"R_IOMatch", "R_OMatch", ixCaseInsensitive},
    {"R_IObjektNr", "R_ObjektNr", ixCaseInsensitive},
    {"R_IDatumDruck", "R_DatumDruck", ixCaseInsensitive},
    {"R_INr", "R_Nr;R_Satzart", ixCaseInsensitive | ixUnique},
};

// Rechkopf.DB
const SchemaField kRechkopfFields[] = {
    {"R_ID", ftInteger, 0},
    {"R_Nr", ftString, 20},
    {"R_Jahr", ftSmallint, 0},
    {"R_Monat", ftSmallint, 0},
    {"R_KundenNr", ftInteger, 0},
    {"R_KMatch", ftString, 40},
    {"R_Kname1", ftString, 40},
    {"R_Kname2", ftString, 40},
    {"R_Kname3", ftString, 40},
    {"R_KPlz", ftString, 10},
    {"R_KOrt", ftString, 30},
    {"R_KStrasse", ftString, 40},
    {"R_FKontoNr", ftInteger, 0},
    {"R_ObjektNr", ftInteger, 0},
    {"R_OMatch", ftString, 40},
    {"R_OName1", ftString, 40},
    {"R_OName2", ftString, 40},
    {"R_OName3", ftString, 40},
    {"R_OPlz", ftString, 10},
    {"R_OOrt", ftString, 30},
    {"R_OStrasse", ftString, 40},
    {"R_PlanDatum", ftDate, 0},
    {"R_DatumDruck", ftDate, 0},
    {"R_DatumErstell", ftDate, 0},
    {"R_Buchung", ftInteger, 0},
    {"R_Drucke", ftSmallint, 0},
    {"R_Intervall", ftSmallint, 0},
    {"R_FormNr", ftSmallint, 0},
    {"R_Anzpos", ftSmallint, 0},
    {"R_Netto", ftCurrency, 0},
    {"R_Netto0", ftCurrency, 0},
    {"R_Netto1", ftCurrency, 0},
    {"R_Netto2", ftCurrency, 0},
    {"R_Brutto", ftCurrency, 0},
    {"R_Mwst", ftCurrency, 0},
    {"R_Mwst0", ftCurrency, 0},
    {"R_Mwst1", ftCurrency, 0},
    {"R_Mwst2", ftCurrency, 0},
    {"R_ZahlBedID", ftSmallint, 0},
    {"R_ZahlBed", ftString, 160},
    {"R_ZahlBedSkonto", ftFloat, 0},
    {"R_ZahlBedSkonto2", ftFloat, 0},
    {"R_ZahlBedTage", ftSmallint, 0},
    {"R_ZahlBedTage2", ftSmallint, 0},
    {"R_ZahlBedNettoTage", ftSmallint, 0},
    {"R_FaelligDatum", ftDate, 0},
    {"R_KFID", ftSmallint, 0},
    {"R_Betreuer", ftString, 40},
    {"R_Beschreibung", ftString, 80},
    {"R_Selected", ftBoolean, 0},
    {"R_ZeitraumTxt", ftString, 80},
    {"R_PrintFormNo", ftInteger, 0},
    {"R_Creator", ftSmallint, 0},
    {"R_RgState", ftSmallint, 0},
    {"R_FibuKonto2", ftInteger, 0},
    {"R_ANr", ftString, 20},
    {"R_IVname", ftString, 40},
    {"R_Buchtext", ftString, 40},
    {"R_KopfText", ftFmtMemo, 240},
    {"R_FussText", ftFmtMemo, 240},
    {"R_VorspannText", ftFmtMemo, 240},
    {"R_NachspannText", ftFmtMemo, 240},
    {"R_SammelRgText", ftFmtMemo, 240},
    {"R_Memo", ftMemo, 240},
    {"R_AnrID0", ftInteger, 0},
    {"R_AnrID1", ftInteger, 0},
    {"R_AnrID2", ftInteger, 0},
    {"R_AdrZweck0", ftString, 80},
    {"R_AdrZweck1", ftString, 80},
    {"R_AdrZweck2", ftString, 80},
};
// R_INr keeps invoice numbers unique. R_IDatumNr and R_IPlanDatumNr have the number as second key,
// while R_IDatumDruck has only the date, so invoices printed on the same day come in no fixed
// order there. I_Vorlage leads through R_ANr to the invoices made from the same source document.
// The first 63 fields are those of OpKopf.DB; a field added here should be added there too.
const SchemaIndex kRechkopfIndexes[] = {
    {"", "R_ID", ixPrimary | ixUnique},
    {"R_INr", "R_Nr", ixCaseInsensitive | ixUnique},
    {"R_IDatumNr", "R_DatumErstell;R_Nr", ixCaseInsensitive},
    {"R_IPlanDatumNr", "R_PlanDatum;R_Nr", ixCaseInsensitive},
    {"R_IDatumDruck", "R_DatumDruck", ixCaseInsensitive},
    {"R_IObjektNr", "R_ObjektNr", ixCaseInsensitive},
    {"R_IOMatch", "R_OMatch", ixCaseInsensitive},
    {"R_IKundeObj", "R_KundenNr;R_ObjektNr", ixCaseInsensitive},
    {"R_IKMatch", "R_KMatch", ixCaseInsensitive},
    {"R_IJahrMon", "R_Jahr;R_Monat", ixCaseInsensitive},
    {"R_IKundenNr", "R_KundenNr", ixCaseInsensitive},
    {"R_IInterv", "R_Intervall", ixCaseInsensitive},
    {"I_Vorlage", "R_ANr", ixCaseInsensitive},
};

// RechMode.DB
const SchemaField kRechModeFields[] = {
    {"B_ID", ftInteger, 0},
    {"B_Nr", ftInteger, 0},
    {"B_Kurz", ftString, 10},
    {"B_Lang", ftString, 40},
};
// Only the id is indexed. RgvSatz.DB holds a smallint S_Rechmode for each template line, so the
// entries here have to stay within that small range and keep their meaning.
const SchemaIndex kRechModeIndexes[] = {
    {"", "B_ID", ixPrimary | ixUnique},
};
// Id and number are both 0, and the line amount is taken without an extra factor. As 0 is also
// what an untouched number field usually contains, the harmless mode is the one with that value.
const DefaultValue kRechModeRow1[] = {dvInt(0), dvInt(0), dvText("ohne"), dvText("keine Rechenfunktion")};
// The quantity is multiplied by the number of visits to the object: 4 visits at 20.00 with
// quantity 2 give 160.00, where mode 0 would give 40.00.
const DefaultValue kRechModeRow2[]
    = {dvInt(1), dvInt(1), dvText("Objekt"), dvText("Objekt-Anfahrten * Einzelpreis * Menge")};
// Works like mode 1, but with the number of times the activity itself was done. An object visited
// 4 times with the activity done on 3 of them gives 3 times 20.00 times 2, which is 120.00.
const DefaultValue kRechModeRow3[]
    = {dvInt(2), dvInt(2), dvText("Tätigkeit"), dvText("Tätigk.-Häufigkeit * Einzelpreis * Menge")};
// Three rows with ids 0 to 2. The long text describes the formula for the user only; the
// calculation is not derived from it, so changing the wording does not change any amount.
const DefaultRow kRechModeRows[] = {
    {kRechModeRow1, 4},
    {kRechModeRow2, 4},
    {kRechModeRow3, 4},
};

// Rechplan.DB
const SchemaField kRechplanFields[] = {
    {"RP_ID", ftInteger, 0},
    {"RP_LfdNr", ftSmallint, 0},
    {"RP_ObjektNr", ftInteger, 0},
    {"RP_ObjMatch", ftString, 40},
    {"RP_ErstellDatum", ftDate, 0},
    {"RP_RgDatum", ftDate, 0},
    {"RP_VonDatum", ftDate, 0},
    {"RP_BisDatum", ftDate, 0},
    {"RP_FrmNr", ftString, 20},
    {"RP_Fibukonto2", ftInteger, 0},
    {"RP_SummeRG", ftCurrency, 0},
    {"RP_SummeLS", ftCurrency, 0},
    {"RP_SummeGesamt", ftCurrency, 0},
    {"RP_SummeBerechnet", ftCurrency, 0},
    {"RP_SummeDiff", ftCurrency, 0},
};
// The plan has only its primary index and is read in the order of RP_ID unless it is sorted
// elsewhere. RP_ObjMatch holds the object's match code in the same width of 40 as O_Match, so the
// list can be shown without looking up each object.
const SchemaIndex kRechplanIndexes[] = {
    {"", "RP_ID", ixPrimary | ixUnique},
};

// RechSatz.DB
const SchemaField kRechSatzFields[] = {
    {"S_ID", ftInteger, 0},
    {"S_Ref", ftInteger, 0},
    {"S_PosNr", ftInteger, 0},
    {"S_PosTyp", ftSmallint, 0},
    {"S_Quelle", ftSmallint, 0},
    {"S_Menge", ftFloat, 0},
    {"S_MengBez", ftString, 20},
    {"S_EPreis", ftCurrency, 0},
    {"S_MwstKz", ftSmallint, 0},
    {"S_Mwst", ftFloat, 0},
    {"S_MwstBetrag", ftCurrency, 0},
    {"S_Netto", ftCurrency, 0},
    {"S_Brutto", ftCurrency, 0},
    {"S_MatID", ftInteger, 0},
    {"S_SrcNr", ftString, 10},
    {"S_RefID", ftInteger, 0},
    {"S_Origin", ftSmallint, 0},
    {"S_PosArt", ftSmallint, 0},
    {"S_ProvisID", ftInteger, 0},
    {"S_ProvisRefID", ftInteger, 0},
    {"S_ProvisDate", ftDate, 0},
    {"S_ErloesKonto", ftInteger, 0},
    {"S_QuellNr", ftString, 20},
    {"S_OldQuelle", ftSmallint, 0},
    {"S_OldMenge", ftFloat, 0},
    {"S_OldMatID", ftInteger, 0},
    {"S_OldRefID", ftInteger, 0},
    {"S_OldPosTyp", ftSmallint, 0},
    {"S_OldMwstKz", ftSmallint, 0},
    {"S_Kurztext", ftString, 40},
    {"S_Text", ftFmtMemo, 240},
};
// Standard access by S_Ref and S_PosNr. The six S_Old fields repeat S_Quelle, S_Menge, S_MatID,
// S_RefID, S_PosTyp and S_MwstKz, which makes it possible to undo the effect of a line before a
// changed one is booked: a quantity raised from 5 to 8 needs 5 given back and 8 taken. Both fields
// of each pair need the same type.
const SchemaIndex kRechSatzIndexes[] = {
    {"", "S_ID", ixPrimary | ixUnique},
    {"S_IRef", "S_Ref;S_PosNr", ixCaseInsensitive},
};

// Rgvkopf.DB
const SchemaField kRgvkopfFields[] = {
    {"R_ID", ftInteger, 0},
    {"R_Nr", ftString, 20},
    {"R_Jahr", ftSmallint, 0},
    {"R_Monat", ftSmallint, 0},
    {"R_ObjektNr", ftInteger, 0},
    {"R_OMatch", ftString, 40},
    {"R_OName1", ftString, 40},
    {"R_OName2", ftString, 40},
    {"R_OName3", ftString, 40},
    {"R_OStrasse", ftString, 40},
    {"R_OPlz", ftString, 10},
    {"R_OOrt", ftString, 30},
    {"R_KundenNr", ftInteger, 0},
    {"R_KMatch", ftString, 40},
    {"R_Kname1", ftString, 40},
    {"R_Kname2", ftString, 40},
    {"R_Kname3", ftString, 40},
    {"R_KStrasse", ftString, 40},
    {"R_KPlz", ftString, 10},
    {"R_KOrt", ftString, 30},
    {"R_FKontoNr", ftInteger, 0},
    {"R_FibuKonto2", ftInteger, 0},
    {"R_PlanDatum", ftDate, 0},
    {"R_DatumDruck", ftDate, 0},
    {"R_DatumErstell", ftDate, 0},
    {"R_Buchung", ftInteger, 0},
    {"R_Drucke", ftSmallint, 0},
    {"R_Intervall", ftSmallint, 0},
    {"R_FormNr", ftSmallint, 0},
    {"R_Anzpos", ftSmallint, 0},
    {"R_Netto", ftCurrency, 0},
    {"R_Netto0", ftCurrency, 0},
    {"R_Netto1", ftCurrency, 0},
    {"R_Netto2", ftCurrency, 0},
    {"R_Brutto", ftCurrency, 0},
    {"R_Mwst", ftCurrency, 0},
    {"R_Mwst0", ftCurrency, 0},
    {"R_Mwst1", ftCurrency, 0},
    {"R_Mwst2", ftCurrency, 0},
    {"R_ZahlBedID", ftSmallint, 0},
    {"R_ZahlBed", ftString, 160},
    {"R_ZahlBedSkonto", ftFloat, 0},
    {"R_ZahlBedSkonto2", ftFloat, 0},
    {"R_ZahlBedTage", ftSmallint, 0},
    {"R_ZahlBedTage2", ftSmallint, 0},
    {"R_ZahlBedNettoTage", ftSmallint, 0},
    {"R_FaelligDatum", ftDate, 0},
    {"R_KFID", ftSmallint, 0},
    {"R_PrintFormNo", ftInteger, 0},
    {"R_Selected", ftBoolean, 0},
    {"R_AutoLS", ftBoolean, 0},
    {"R_LeerRechnungErlaubt", ftBoolean, 0},
    {"R_RgState", ftSmallint, 0},
    {"R_Creator", ftSmallint, 0},
    {"R_Betreuer", ftString, 40},
    {"R_Beschreibung", ftString, 80},
    {"R_Anr", ftString, 20},
    {"R_ZeitraumTxt", ftString, 80},
    {"R_IVname", ftString, 40},
    {"R_Buchtext", ftString, 40},
    {"R_Ausgesetzt", ftBoolean, 0},
    {"R_KopfText", ftFmtMemo, 240},
    {"R_FussText", ftFmtMemo, 240},
    {"R_VorspannText", ftFmtMemo, 240},
    {"R_NachspannText", ftFmtMemo, 240},
    {"R_Memo", ftFmtMemo, 240},
    {"R_SammelRgText", ftFmtMemo, 240},
    {"R_AnrID0", ftInteger, 0},
    {"R_AnrID1", ftInteger, 0},
    {"R_AnrID2", ftInteger, 0},
    {"R_AdrZweck0", ftString, 80},
    {"R_AdrZweck1", ftString, 80},
    {"R_AdrZweck2", ftString, 80},
};
// Templates are mostly read per object, so R_ObjektNr follows the main key in many of the indexes.
// R_INr is not unique, in contrast to the real invoices. The object fields come before the
// customer fields in this table and after them in Rechkopf.DB, so the positions differ from the
// fifth field on and an invoice has to be filled from a template by field name.
const SchemaIndex kRgvkopfIndexes[] = {
    {"", "R_ID", ixPrimary | ixUnique},
    {"R_INr", "R_Nr", ixCaseInsensitive},
    {"R_IErstelldate", "R_DatumErstell;R_ObjektNr;R_Nr", ixCaseInsensitive},
    {"R_IIntervName", "R_IVname;R_ObjektNr;R_Nr", ixCaseInsensitive},
    {"R_IPlandate", "R_PlanDatum;R_ObjektNr", ixCaseInsensitive},
    {"R_IInterv", "R_Intervall;R_ObjektNr;R_Nr", ixCaseInsensitive},
    {"R_IBrutto", "R_Brutto", ixCaseInsensitive},
    {"R_IKMatch", "R_KMatch;R_ObjektNr;R_Nr", ixCaseInsensitive},
    {"R_IKundeObj", "R_KundenNr;R_ObjektNr;R_Nr", ixCaseInsensitive},
    {"R_IOMatch", "R_OMatch;R_Nr", ixCaseInsensitive},
    {"R_IObjektNr", "R_ObjektNr;R_Intervall", ixCaseInsensitive},
};

// RgvSatz.DB
const SchemaField kRgvSatzFields[] = {
    {"S_ID", ftInteger, 0},
    {"S_Ref", ftInteger, 0},
    {"S_PosNr", ftInteger, 0},
    {"S_PosTyp", ftSmallint, 0},
    {"S_Quelle", ftSmallint, 0},
    {"S_Menge", ftFloat, 0},
    {"S_MengBez", ftString, 20},
    {"S_EPreis", ftCurrency, 0},
    {"S_MwstKz", ftSmallint, 0},
    {"S_Mwst", ftFloat, 0},
    {"S_MwstBetrag", ftCurrency, 0},
    {"S_Netto", ftCurrency, 0},
    {"S_Brutto", ftCurrency, 0},
    {"S_MatID", ftInteger, 0},
    {"S_SrcNr", ftString, 10},
    {"S_RefID", ftInteger, 0},
    {"S_Origin", ftSmallint, 0},
    {"S_Posart", ftSmallint, 0},
    {"S_ProvisID", ftInteger, 0},
    {"S_ErloesKonto", ftInteger, 0},
    {"S_QuellNr", ftString, 20},
    {"S_Rechmode", ftSmallint, 0},
    {"S_ProvisDate", ftDate, 0},
    {"S_Kurztext", ftString, 40},
    {"S_Text", ftFmtMemo, 240},
};
// Template lines have S_Rechmode, which the lines of real invoices lack, because the factor is
// applied when the invoice is made from the template. The S_Old fields are missing here in turn.
// S_Posart is written with a small a, unlike S_PosArt elsewhere.
const SchemaIndex kRgvSatzIndexes[] = {
    {"", "S_ID", ixPrimary | ixUnique},
    {"S_IRef", "S_Ref;S_PosNr", ixCaseInsensitive},
};

// Rubrik.db
const SchemaField kRubrikFields[] = {
    {"R_ID", ftInteger, 0},
    {"R_Nr", ftSmallint, 0},
    {"R_Text", ftString, 20},
    {"R_TextLabel", ftString, 30},
};
// RNr keeps the heading numbers unique; cost types refer to a heading by that number through
// A_RubrikNr. The R_ prefix, R_ID and R_Nr also occur in the document headers, where R_Nr is text
// and not a number.
const SchemaIndex kRubrikIndexes[] = {
    {"", "R_ID", ixPrimary | ixUnique},
    {"RNr", "R_Nr", ixCaseInsensitive | ixUnique},
};
// Id, number, name and label. Only this row has a label that differs from the name, the plural
// form; the other three repeat the name. The name must fit the 20 characters it also has in
// A_Rubrikname of Kostart.DB.
const DefaultValue kRubrikRow1[] = {dvInt(1), dvInt(1), dvText("Lohn"), dvText("Löhne")};
const DefaultValue kRubrikRow2[] = {dvInt(2), dvInt(2), dvText("Material"), dvText("Material")};
const DefaultValue kRubrikRow3[] = {dvInt(3), dvInt(3), dvText("Fremdkosten"), dvText("Fremdkosten")};
const DefaultValue kRubrikRow4[] = {dvInt(4), dvInt(4), dvText("Sonstiges"), dvText("Sonstiges")};
// Four headings with id equal to number. The mode Always fits numbers with a fixed meaning, and
// RNr as a unique index would refuse a fifth heading that reuses one of them.
const DefaultRow kRubrikRows[] = {
    {kRubrikRow1, 4},
    {kRubrikRow2, 4},
    {kRubrikRow3, 4},
    {kRubrikRow4, 4},
};

// Schluess.DB
const SchemaField kSchluessFields[] = {
    {"S_ID", ftInteger, 0},
    {"S_Nr", ftInteger, 0},
    {"S_Bezeichnung", ftString, 40},
    {"S_Objekt", ftString, 40},
    {"S_PersNo", ftInteger, 0},
    {"S_Halter", ftString, 40},
    {"S_Gegeben", ftDate, 0},
    {"S_Bemerkung", ftMemo, 240},
};
// S_Objekt is text with 40 characters and not an object number, so S_I_ObjNr sorts alphabetically
// by what was entered, with the key number deciding within one object. S_Nr may repeat, which
// allows several copies of a key to be handed to different people. The holder is stored as number
// and as text, and each has its own index.
const SchemaIndex kSchluessIndexes[] = {
    {"", "S_ID", ixPrimary | ixUnique},
    {"S_I_PersNo", "S_PersNo", ixCaseInsensitive},
    {"S_I_Bezeich", "S_Bezeichnung", ixCaseInsensitive},
    {"S_I_Nr", "S_Nr", ixCaseInsensitive},
    {"S_I_Halter", "S_Halter", ixCaseInsensitive},
    {"S_I_ObjNr", "S_Objekt;S_Nr", ixCaseInsensitive},
};

// Taetig.DB
const SchemaField kTaetigFields[] = {
    {"T_ID", ftInteger, 0},
    {"T_Nr", ftInteger, 0},
    {"T_Match", ftString, 40},
    {"T_Gruppe", ftString, 20},
    {"T_SaisonVon", ftDate, 0},
    {"T_SaisonBis", ftDate, 0},
    {"T_TextTour", ftFmtMemo, 240},
    {"T_TextKontroll", ftFmtMemo, 240},
    {"T_BasisEinheit", ftString, 10},
    {"T_BasisPreis", ftCurrency, 0},
    {"T_BasisMinuten", ftFloat, 0},
    {"T_KostArt", ftInteger, 0},
    {"T_Func", ftSmallint, 0},
};
// I_TNr keeps the activity numbers unique, the match code may repeat. Start and end of the season
// have one index each, so a search for activities valid on a given day can use only one of the two
// to narrow the rows and has to test the other date itself. For 15 January a season from November
// to March has its start later in the calendar than its end, which such a test has to allow for if
// the year is ignored.
const SchemaIndex kTaetigIndexes[] = {
    {"", "T_ID", ixPrimary | ixUnique},
    {"I_TSaisonBis", "T_SaisonBis", ixCaseInsensitive},
    {"I_TSaisonVon", "T_SaisonVon", ixCaseInsensitive},
    {"I_TGruppe", "T_Gruppe", ixCaseInsensitive},
    {"I_TNr", "T_Nr", ixCaseInsensitive | ixUnique},
    {"I_TMatch", "T_Match", ixCaseInsensitive},
};
// T_Func is the thirteenth and last field. Old activities get function 0, the plain activity of
// the Functype rows, the same value that kObjTaetFieldDefaults gives to their assignments.
const FieldDefault kTaetigFieldDefaults[] = {
    {13, dvInt(0)}, // T_Func
};

// TermObj.DB
const SchemaField kTermObjFields[] = {
    {"T_ID", ftInteger, 0},
    {"T_Date", ftDate, 0},
    {"T_Time", ftTime, 0},
    {"T_Objekt", ftInteger, 0},
    {"T_ObjName", ftString, 40},
    {"T_Kunde", ftInteger, 0},
    {"T_RgNummer", ftString, 20},
    {"T_Buchsperre", ftBoolean, 0},
    {"T_SperrDatum", ftDate, 0},
    {"T_GPreis", ftCurrency, 0},
    {"T_Druck", ftSmallint, 0},
    {"T_Erledigt", ftBoolean, 0},
    {"T_Betreuer", ftString, 40},
    {"T_PersNo", ftInteger, 0},
    {"T_MusterID", ftInteger, 0},
    {"T_LsID", ftInteger, 0},
    {"T_TglID", ftInteger, 0},
    {"T_Kurztext", ftString, 60},
    {"T_Text", ftFmtMemo, 1},
    {"T_Taglist", ftBoolean, 0},
    {"T_Alarm", ftBoolean, 0},
    {"T_TourNr", ftInteger, 0},
    {"T_AlarmTime", ftTime, 0},
    {"T_AlarmDate", ftDate, 0},
    {"T_AlarmDone", ftBoolean, 0},
};
// M_IDateObj is descending throughout: latest date first, then the highest object number, then the
// highest id. T_ID as last key makes every entry distinct, so stepping through appointments of the
// same day and object has a fixed order. The other two are ascending and list the dates of one
// object, found by number or by name.
const SchemaIndex kTermObjIndexes[] = {
    {"", "T_ID", ixPrimary | ixUnique},
    {"M_IDateObj", "T_Date;T_Objekt;T_ID", ixCaseInsensitive | ixDescending},
    {"M_IObjDate", "T_Objekt;T_Date", ixCaseInsensitive},
    {"M_IObjNameDate", "T_ObjName;T_Date", ixCaseInsensitive},
};

// TglFterm.DB
const SchemaField kTglFtermFields[] = {
    {"TF_ID", ftInteger, 0},
    {"TF_TourNr", ftInteger, 0},
    {"TF_ObjNr", ftInteger, 0},
    {"TF_TaetigNr", ftInteger, 0},
    {"TF_Termine01", ftString, 31},
    {"TF_Termine02", ftString, 31},
    {"TF_Termine03", ftString, 31},
    {"TF_Termine04", ftString, 31},
    {"TF_Termine05", ftString, 31},
    {"TF_Termine06", ftString, 31},
    {"TF_Termine07", ftString, 31},
    {"TF_Termine08", ftString, 31},
    {"TF_Termine09", ftString, 31},
    {"TF_Termine10", ftString, 31},
    {"TF_Termine11", ftString, 31},
    {"TF_Termine12", ftString, 31},
};
// One row belongs to a combination of tour, object and activity, but the index does not force it
// to be the only one. The twelve text fields are 31 characters each, so a position in the text can
// be addressed from 1 to 31. The tour leads the key; looking up an object without its tour means
// reading through the table.
const SchemaIndex kTglFtermIndexes[] = {
    {"", "TF_ID", ixPrimary | ixUnique},
    {"TF_ITOT", "TF_TourNr;TF_ObjNr;TF_TaetigNr", ixCaseInsensitive},
};

// TglFunc.DB
const SchemaField kTglFuncFields[] = {
    {"FL_ID", ftInteger, 0},
    {"FL_Date", ftDate, 0},
    {"FL_TourNr", ftInteger, 0},
    {"FL_ObjNr", ftInteger, 0},
    {"FL_TaetigNr", ftInteger, 0},
    {"FL_Type", ftSmallint, 0},
    {"FL_Param", ftString, 80},
    {"FL_Included", ftBoolean, 0},
};
// The date leads, followed by tour, object and activity, so all entries of one day lie together
// and are already grouped by tour. A search for one tour over several days cannot use the index
// beyond the date range.
const SchemaIndex kTglFuncIndexes[] = {
    {"", "FL_ID", ixPrimary | ixUnique},
    {"I_DTOT", "FL_Date;FL_TourNr;FL_ObjNr;FL_TaetigNr", ixCaseInsensitive},
};

// TglObj.DB
const SchemaField kTglObjFields[] = {
    {"A_TOID", ftInteger, 0},
    {"A_TourID", ftInteger, 0},
    {"A_ObjektNr", ftInteger, 0},
    {"A_ObjektBez", ftString, 40},
    {"A_VonUhr", ftTime, 0},
    {"A_BisUhr", ftTime, 0},
    {"A_Kunde", ftInteger, 0},
    {"A_LsID", ftInteger, 0},
};
// A_TOID is the row's own key, and A_TourID points to the daily tour in TglTour.DB, where a field
// of that name is the primary key. The objects of one tour are found through I_TourID, in no fixed
// order, since A_VonUhr is not part of the index.
const SchemaIndex kTglObjIndexes[] = {
    {"", "A_TOID", ixPrimary | ixUnique},
    {"I_TourID", "A_TourID", ixCaseInsensitive},
};

// TgLSrc.DB
const SchemaField kTgLSrcFields[] = {
    {"So_ID", ftInteger, 0},
    {"So_Nr", ftSmallint, 0},
    {"So_Text", ftString, 20},
};
// The index name S_INr is used in TgLStat.DB as well, there on St_Nr. So_Text has room for 20
// characters. As the number index is not unique, only the id is protected.
const SchemaIndex kTgLSrcIndexes[] = {
    {"", "So_ID", ixPrimary | ixUnique},
    {"S_INr", "So_Nr", ixCaseInsensitive},
};
// The id is one higher than the number, as in the Posart rows. Number 0 stands for an entry
// created automatically, so a source field left at zero reads as automatic and not as unknown.
const DefaultValue kTgLSrcRow1[] = {dvInt(1), dvInt(0), dvText("Automatisch")};
const DefaultValue kTgLSrcRow2[] = {dvInt(2), dvInt(1), dvText("Manuell")};
const DefaultValue kTgLSrcRow3[] = {dvInt(3), dvInt(2), dvText("Umgelegt")};
const DefaultValue kTgLSrcRow4[] = {dvInt(4), dvInt(3), dvText("Vormerkung")};
// Numbers 0 to 3 under ids 1 to 4. TglTaet.DB holds a smallint A_Source for each activity; whoever
// fills it has to use the number consistently, because id 1 and number 1 belong to different
// entries.
const DefaultRow kTgLSrcRows[] = {
    {kTgLSrcRow1, 3},
    {kTgLSrcRow2, 3},
    {kTgLSrcRow3, 3},
    {kTgLSrcRow4, 3},
};

// TgLStat.DB
const SchemaField kTgLStatFields[] = {
    {"St_ID", ftInteger, 0},
    {"St_Nr", ftSmallint, 0},
    {"St_Text", ftString, 20},
};
// Same structure as TgLSrc.DB with another prefix. The two tables look alike in id, number and
// text, so code written for one works with the other if the field names are swapped.
const SchemaIndex kTgLStatIndexes[] = {
    {"", "St_ID", ixPrimary | ixUnique},
    {"S_INr", "St_Nr", ixCaseInsensitive},
};
// Number 0 is the open state, so a new activity with a state of zero counts as not yet done. The
// numbers do not rise with progress in every case: postponed is 1 and left out is 2, yet neither
// means that work was done.
const DefaultValue kTgLStatRow1[] = {dvInt(1), dvInt(0), dvText("Offen")};
const DefaultValue kTgLStatRow2[] = {dvInt(2), dvInt(1), dvText("Verlegt")};
const DefaultValue kTgLStatRow3[] = {dvInt(3), dvInt(2), dvText("Ausgelassen")};
const DefaultValue kTgLStatRow4[] = {dvInt(4), dvInt(3), dvText("Übertragen")};
// Done is number 4, and the higher numbers 5 and 6, printed and archived, come after it. A test
// for finished work as "state of at least 4" would include both of them, while a test for exactly
// 4 would lose an activity as soon as it is printed.
const DefaultValue kTgLStatRow5[] = {dvInt(5), dvInt(4), dvText("Erledigt")};
const DefaultValue kTgLStatRow6[] = {dvInt(6), dvInt(5), dvText("Gedruckt")};
const DefaultValue kTgLStatRow7[] = {dvInt(7), dvInt(6), dvText("Archiviert")};
// Seven states, ids 1 to 7 and numbers 0 to 6. Inserting a state in the middle would renumber the
// later ones and reinterpret the stored activities, so a new state belongs at the end with number
// 7.
const DefaultRow kTgLStatRows[] = {
    {kTgLStatRow1, 3},
    {kTgLStatRow2, 3},
    {kTgLStatRow3, 3},
    {kTgLStatRow4, 3},
    {kTgLStatRow5, 3},
    {kTgLStatRow6, 3},
    {kTgLStatRow7, 3},
};

// TglTaet.DB
const SchemaField kTglTaetFields[] = {
    {"A_TOTID", ftInteger, 0},
    {"A_TourID", ftInteger, 0},
    {"A_ObjNr", ftInteger, 0},
    {"A_TaetigNr", ftInteger, 0},
    {"A_Source", ftSmallint, 0},
    {"A_State", ftSmallint, 0},
    {"A_ZusatzText", ftString, 80},
    {"A_TourText", ftFmtMemo, 240},
    {"A_KontrollText", ftFmtMemo, 240},
    {"A_Rueckstand", ftSmallint, 0},
    {"A_ServiceID", ftString, 1},
    {"A_LsID", ftInteger, 0},
    {"A_TermID", ftInteger, 0},
    {"A_Param", ftString, 80},
};
// The key A_TOTID is separate from A_TOID in TglObj.DB. Activities are found by the tour's id, the
// object and the activity number, so one range on A_TourID and A_ObjNr gives everything to be done
// at one stop. The same activity can appear twice at a stop, for example once planned and once
// moved there from another day.
const SchemaIndex kTglTaetIndexes[] = {
    {"", "A_TOTID", ixPrimary | ixUnique},
    {"I_TourObjTaetig", "A_TourID;A_ObjNr;A_TaetigNr", ixCaseInsensitive},
};

// TglTour.DB
const SchemaField kTglTourFields[] = {
    {"A_TourID", ftInteger, 0},
    {"A_Date", ftDate, 0},
    {"A_TourNr", ftInteger, 0},
    {"A_PersNr", ftInteger, 0},
    {"A_PersName", ftString, 40},
    {"A_Bezeichnung", ftString, 40},
    {"A_Pattern", ftString, 10},
};
// Date and tour number are indexed in both orders: one for all tours of a day, the other for the
// history of one tour. Neither is unique, so code that creates daily tours has to check for itself
// whether the tour already exists on that date.
const SchemaIndex kTglTourIndexes[] = {
    {"", "A_TourID", ixPrimary | ixUnique},
    {"I_DateTour", "A_Date;A_TourNr", ixCaseInsensitive},
    {"I_TourDate", "A_TourNr;A_Date", ixCaseInsensitive},
};

// Touren.DB
const SchemaField kTourenFields[] = {
    {"TO_ID", ftInteger, 0},
    {"TO_Nr", ftInteger, 0},
    {"TO_Beschreibung", ftString, 40},
    {"TO_Person", ftSmallint, 0},
    {"TO_Wochentag", ftSmallint, 0},
    {"TO_NextDate", ftDate, 0},
    {"TO_ServPatt", ftString, 10},
    {"TO_Kind", ftSmallint, 0},
};
// The tour number is unique. T_I_Wochentag gathers the tours of one weekday and T_I_NextDate those
// due next, with the earliest date first. The TO_ prefix also appears in TourObj.db, where
// TO_TourNr holds the number and not the id of a tour.
const SchemaIndex kTourenIndexes[] = {
    {"", "TO_ID", ixPrimary | ixUnique},
    {"T_I_Nr", "TO_Nr", ixCaseInsensitive | ixUnique},
    {"T_I_Person", "TO_Person", ixCaseInsensitive},
    {"T_I_Beschreib", "TO_Beschreibung", ixCaseInsensitive},
    {"T_I_Wochentag", "TO_Wochentag", ixCaseInsensitive},
    {"T_I_NextDate", "TO_NextDate", ixCaseInsensitive},
};
// TO_Kind is the eighth and last field, so a tour from old data gets kind 0. Fields added after it
// do not disturb the entry; one inserted before it would.
const FieldDefault kTourenFieldDefaults[] = {
    {8, dvInt(0)}, // TO_Kind
};

// TourObj.db
const SchemaField kTourObjFields[] = {
    {"T_TourID", ftInteger, 0},
    {"TO_TourNr", ftInteger, 0},
    {"TO_Objekt", ftInteger, 0},
    {"TO_VonUhr", ftTime, 0},
    {"TO_BisUhr", ftTime, 0},
};
// T_TourID is the key of the row itself and unique, in spite of its name; the tour an entry
// belongs to is in TO_TourNr. A search for the stops of a tour by T_TourID would return at most
// one row. The key has the prefix T_ and the other fields TO_, and the catalog row lists both.
// T_IObjNr answers the reverse question, which tours visit an object.
const SchemaIndex kTourObjIndexes[] = {
    {"", "T_TourID", ixPrimary | ixUnique},
    {"T_I_TourNr", "TO_TourNr", ixCaseInsensitive},
    {"T_IObjNr", "TO_Objekt;TO_TourNr", ixCaseInsensitive},
};

// TourPers.DB
const SchemaField kTourPersFields[] = {
    {"TP_ID", ftInteger, 0},
    {"TP_TourNr", ftInteger, 0},
    {"TP_Pnr", ftInteger, 0},
};
// One row per person on a tour, so a tour can have several people. The pair is not unique, and
// there is no index on TP_Pnr; finding all tours of one person means reading the table.
const SchemaIndex kTourPersIndexes[] = {
    {"", "TP_ID", ixPrimary | ixUnique},
    {"I_TourNr", "TP_TourNr", ixCaseInsensitive},
};

// Wochtag.db
const SchemaField kWochtagFields[] = {
    {"WT_ID", ftInteger, 0},
    {"WT_NR", ftSmallint, 0},
    {"WT_Name", ftString, 10},
};
// The number field is written WT_NR in capitals and has no index, so ordering by weekday has to go
// through the id or a separate sort.
const SchemaIndex kWochtagIndexes[] = {
    {"", "WT_ID", ixPrimary | ixUnique},
};
// Weeks start on Monday with number 1. The VCL function DayOfWeek starts with Sunday as 1, so its
// result has to be converted before it is compared: Monday is 2 there and 1 here, Sunday is 1
// there and 7 here. Adding 5, taking the remainder by 7 and adding 1 does it.
const DefaultValue kWochtagRow1[] = {dvInt(1), dvInt(1), dvText("Montag")};
const DefaultValue kWochtagRow2[] = {dvInt(2), dvInt(2), dvText("Dienstag")};
const DefaultValue kWochtagRow3[] = {dvInt(3), dvInt(3), dvText("Mittwoch")};
const DefaultValue kWochtagRow4[] = {dvInt(4), dvInt(4), dvText("Donnerstag")};
const DefaultValue kWochtagRow5[] = {dvInt(5), dvInt(5), dvText("Freitag")};
const DefaultValue kWochtagRow6[] = {dvInt(6), dvInt(6), dvText("Samstag")};
const DefaultValue kWochtagRow7[] = {dvInt(7), dvInt(7), dvText("Sonntag")};
// The only row where id and number differ: id 8, number 0. It stands for a tour without a fixed
// weekday. Since no day of the week has the number 0, such tours are never matched by a search for
// a certain day.
const DefaultValue kWochtagRow8[] = {dvInt(8), dvInt(0), dvText("Manuell")};
// Seven weekdays and the manual entry. Read by id, the manual entry comes last; read by number, it
// comes first.
const DefaultRow kWochtagRows[] = {
    {kWochtagRow1, 3},
    {kWochtagRow2, 3},
    {kWochtagRow3, 3},
    {kWochtagRow4, 3},
    {kWochtagRow5, 3},
    {kWochtagRow6, 3},
    {kWochtagRow7, 3},
    {kWochtagRow8, 3},
};

// Zahlart.DB
const SchemaField kZahlartFields[] = {
    {"ZA_ID", ftInteger, 0},
    {"ZA_Text", ftString, 30},
};
// The text is indexed but may repeat. ZA_ is also the prefix of Zeitart.DB, and both tables have a
// field ZA_ID with quite different meaning, so the two must be kept apart in queries.
const SchemaIndex kZahlartIndexes[] = {
    {"", "ZA_ID", ixPrimary | ixUnique},
    {"I_ZaText", "ZA_Text", ixCaseInsensitive},
};
const DefaultValue kZahlartRow1[] = {dvInt(1), dvText("")};
// Only the id and a text of up to 30 characters. The id is what bank details and company data
// store as a number, for example K_Zahlart and F_Zahlart, so it must not be reassigned to another
// way of payment.
const DefaultValue kZahlartRow2[] = {dvInt(2), dvText("Bar")};
const DefaultValue kZahlartRow3[] = {dvInt(3), dvText("Scheck")};
// Id 4, bank transfer, is the number that kFirmenRow1 puts into F_Zahlart for a new company. If
// this id changed its meaning, the default there would have to change with it.
const DefaultValue kZahlartRow4[] = {dvInt(4), dvText("Überweisung")};
const DefaultValue kZahlartRow5[] = {dvInt(5), dvText("Nachnahme")};
const DefaultValue kZahlartRow6[] = {dvInt(6), dvText("Kreditkarte")};
const DefaultValue kZahlartRow7[] = {dvInt(7), dvText("Bankeinzug")};
// Seven entries with ids 1 to 7. With the mode WhenNothingCopied an existing list keeps its own
// ids, which the stored customers and suppliers refer to.
const DefaultRow kZahlartRows[] = {
    {kZahlartRow1, 2},
    {kZahlartRow2, 2},
    {kZahlartRow3, 2},
    {kZahlartRow4, 2},
    {kZahlartRow5, 2},
    {kZahlartRow6, 2},
    {kZahlartRow7, 2},
};

// Zahlbed.DB
const SchemaField kZahlbedFields[] = {
    {"Z_ID", ftInteger, 0},
    {"Z_Kurz", ftString, 20},
    {"Z_Text", ftString, 160},
    {"Z_Tage", ftSmallint, 0},
    {"Z_Skonto", ftFloat, 0},
    {"Z_Tage2", ftSmallint, 0},
    {"Z_Skonto2", ftFloat, 0},
    {"Z_NettoTage", ftSmallint, 0},
};
// I_ZText is on the short name Z_Kurz, not on the long text as its name might suggest. The payment
// fields of the document headers have the same types and widths, for example 160 characters for
// the text, so terms can be copied into a document and stay as they were agreed when the terms
// here change later.
const SchemaIndex kZahlbedIndexes[] = {
    {"", "Z_ID", ixPrimary | ixUnique},
    {"I_ZText", "Z_Kurz", ixCaseInsensitive},
};
// The order is id, short name, text, first period, first discount, second period, second discount
// and net period. With zeros throughout, this entry gives neither a discount nor a period of days.
const DefaultValue kZahlbedRow1[]
    = {dvInt(1), dvText("ohne"), dvText(""), dvInt(0), dvFloat(0.0), dvInt(0), dvFloat(0.0), dvInt(0)};
// Fourteen days without discount. The period is in Z_Tage with a discount of 0, and Z_NettoTage
// stays 0, so code that works out the due date cannot rely on Z_NettoTage alone: an invoice of 1
// March is due on 15 March only if Z_Tage is taken into account.
const DefaultValue kZahlbedRow2[]
    = {dvInt(2), dvText("14 Tg nett"), dvText("Zahlbar innerhalb von 14 Tagen ohne Abzug"), dvInt(14),
        dvFloat(0.0), dvInt(0), dvFloat(0.0), dvInt(0)};
// The discount is a percentage and not a factor: 2.0 means 2 percent, so 100.00 paid within 14
// days comes to 98.00. Z_Tage2 and Z_Skonto2 are 0, which leaves the second step unused.
const DefaultValue kZahlbedRow3[]
    = {dvInt(3), dvText("14 Tg 2%"), dvText("Zahlbar innerhalb von 14 Tagen, 2% Abzug"), dvInt(14),
        dvFloat(2.0), dvInt(0), dvFloat(0.0), dvInt(0)};
const DefaultValue kZahlbedRow4[]
    = {dvInt(4), dvText("30 Tg nett"), dvText("Zahlbar innerhalb von 30 Tagen ohne Abzug"), dvInt(30),
        dvFloat(0.0), dvInt(0), dvFloat(0.0), dvInt(0)};
// 3 percent within 30 days: 200.00 becomes 194.00. Period and discount stand in the text as well
// as in the numbers, and nothing ties them together, so both have to be edited at the same time.
const DefaultValue kZahlbedRow5[]
    = {dvInt(5), dvText("30 Tg 3%"), dvText("Zahlbar innerhalb von 30 Tagen, 3% Abzug"), dvInt(30),
        dvFloat(3.0), dvInt(0), dvFloat(0.0), dvInt(0)};
// The blank in front of the 8 lines the number up with the two-digit ones and has an effect on
// sorting: in character order a blank comes before the digits, so 8 days precede 14 days, while
// without it the 8 would come last. The text has two blanks before the 8 for the same alignment.
const DefaultValue kZahlbedRow6[]
    = {dvInt(6), dvText(" 8 Tg nett"), dvText("Zahlbar innerhalb von  8 Tagen ohne Abzug"), dvInt(8),
        dvFloat(0.0), dvInt(0), dvFloat(0.0), dvInt(0)};
const DefaultValue kZahlbedRow7[]
    = {dvInt(7), dvText(" 8 Tg 2%"), dvText("Zahlbar innerhalb von  8 Tagen, 2% Abzug"), dvInt(8),
        dvFloat(2.0), dvInt(0), dvFloat(0.0), dvInt(0)};
// Each row has all eight values. The ids follow the order of entry, not the length of the period:
// the 8-day terms are last with ids 6 and 7, and the index on the short name puts them in front.
const DefaultRow kZahlbedRows[] = {
    {kZahlbedRow1, 8},
    {kZahlbedRow2, 8},
    {kZahlbedRow3, 8},
    {kZahlbedRow4, 8},
    {kZahlbedRow5, 8},
    {kZahlbedRow6, 8},
    {kZahlbedRow7, 8},
};

// ZahlIV.DB
const SchemaField kZahlIVFields[] = {
    {"ZI_ID", ftInteger, 0},
    {"ZI_Text", ftString, 50},
    {"ZI_Pattern", ftString, 80},
};
// ZI_Pattern holds one of two notations, a string with one character per day of the month or a
// list of dates, and there is no field that says which. The reader has to tell them apart by their
// form: the lists contain semicolons and the day strings do not. With 80 characters there is room
// for thirteen dates of six characters each.
const SchemaIndex kZahlIVIndexes[] = {
    {"", "ZI_ID", ixPrimary | ixUnique},
    {"I_ZIText", "ZI_Text", ixCaseInsensitive},
};
// In this notation position counts as the day of the month, and an asterisk marks a day on which
// payment falls due, a zero any other day. Here the first position is marked, the first of each
// month. Id 1 is also the value that kObjekteFieldDefaults gives to the three interval fields of
// old objects.
const DefaultValue kZahlIVRow1[]
    = {dvInt(1), dvText("monatlich zum 1. d. Monats"), dvText("*000000000000000000000000000000")};
// After the first asterisk come thirteen zeros, so the second one stands at position 15. The
// string has 31 positions; in shorter months the last ones have no matching day, so a mark at 31
// would be skipped in April.
const DefaultValue kZahlIVRow2[]
    = {dvInt(2), dvText("14-tägig zum 1. und 15. d. Monats"), dvText("*0000000000000*0000000000000000")};
// Marks at positions 1, 8, 16 and 24. The steps are 7, 8 and 8 days, and then 8 days to the next
// month if it has 31, so the interval is only roughly weekly and always gives four dates a month,
// 48 a year.
const DefaultValue kZahlIVRow3[] = {dvInt(3), dvText("wöchentlich  zum 1., 8., 16. und 24. d. Monats"),
    dvText("*000000*0000000*0000000*0000000")};
// The second notation: day and month with two digits each, and every date closed by a semicolon,
// including the last one. A reader that splits at semicolons gets an empty piece at the end and
// has to ignore it. 01.04 is the first of April, as the text beside it confirms.
const DefaultValue kZahlIVRow4[]
    = {dvInt(4), dvText("quartalsweise (1.1., 1.4., 1.7., 1.10.)"), dvText("01.01;01.04;01.07;01.10;")};
const DefaultValue kZahlIVRow5[] = {dvInt(5), dvText("halbjährlich (1.1., 1.7.)"), dvText("01.01;01.07;")};
// A single date, still with its closing semicolon. The semicolon is what marks the entry as a date
// list, so it must not be dropped even if there is nothing to separate.
const DefaultValue kZahlIVRow6[] = {dvInt(6), dvText("jährlich zum 1.7."), dvText("01.07;")};
// Fifteen zeros come before the asterisk, which puts it at position 16, and fifteen follow, making
// 31 in all. When editing such a string the length has to stay the same, or every mark behind the
// change moves to another day.
const DefaultValue kZahlIVRow7[]
    = {dvInt(7), dvText("monatlich zum 16. des Monats"), dvText("000000000000000*000000000000000")};
// Seven intervals: four with day strings, ids 1, 2, 3 and 7, and three with date lists, ids 4, 5
// and 6. An interval in months or years that is not tied to fixed dates cannot be expressed in
// either notation.
const DefaultRow kZahlIVRows[] = {
    {kZahlIVRow1, 3},
    {kZahlIVRow2, 3},
    {kZahlIVRow3, 3},
    {kZahlIVRow4, 3},
    {kZahlIVRow5, 3},
    {kZahlIVRow6, 3},
    {kZahlIVRow7, 3},
};

// Zeitart.DB
const SchemaField kZeitartFields[] = {
    {"ZA_ID", ftInteger, 0},
    {"ZA_Type", ftSmallint, 0},
    {"ZA_Kurztext", ftString, 10},
    {"ZA_Langtext", ftString, 20},
    {"ZA_Aufschlag", ftFloat, 0},
    {"ZA_Kostart", ftInteger, 0},
};
// I_ZaKurz is on the short text and may repeat. The surcharge is a float and belongs to the kind
// of hours, while Zeiterf.DB keeps its own Z_Aufschlag per entry, so a changed surcharge here does
// not alter hours already recorded.
const SchemaIndex kZeitartIndexes[] = {
    {"", "ZA_ID", ixPrimary | ixUnique},
    {"I_ZaKurz", "ZA_Kurztext", ixCaseInsensitive},
};
// Id, type, short text, long text, surcharge and cost type. The surcharge is a factor, so normal
// hours have 1.0 and not 0. A row left at 0 would make the hours cost nothing when multiplied.
const DefaultValue kZeitartRow1[]
    = {dvInt(1), dvInt(1), dvText("Normal"), dvText("Normalstunden"), dvFloat(1.0), dvInt(0)};
// 25 percent extra is stored as 1.25: 4 hours at 20.00 come to 100.00 and not 80.00. Entering 25
// here would multiply the wage by twenty-five. The discounts in the Zahlbed rows use the other
// convention and are stored as percentages.
const DefaultValue kZeitartRow2[]
    = {dvInt(2), dvInt(2), dvText("Ü 25"), dvText("Überstunden 25 %"), dvFloat(1.25), dvInt(0)};
const DefaultValue kZeitartRow3[]
    = {dvInt(3), dvInt(3), dvText("Ü 50"), dvText("Überstunden 50 %"), dvFloat(1.5), dvInt(0)};
// A surcharge of 100 percent doubles the wage, so the factor is 2.0. In general the factor is 1
// plus the percentage divided by 100.
const DefaultValue kZeitartRow4[]
    = {dvInt(4), dvInt(4), dvText("Ü 100"), dvText("Überstunden 100 %"), dvFloat(2.0), dvInt(0)};
const DefaultValue kZeitartRow5[]
    = {dvInt(5), dvInt(5), dvText("Krank"), dvText("Krankheitsstunden"), dvFloat(1.0), dvInt(0)};
const DefaultValue kZeitartRow6[]
    = {dvInt(6), dvInt(6), dvText("Urlaub"), dvText("Urlaubsstunden"), dvFloat(1.0), dvInt(0)};
const DefaultValue kZeitartRow7[]
    = {dvInt(7), dvInt(7), dvText("Leerlauf"), dvText("Leerlaufzeiten"), dvFloat(1.0), dvInt(0)};
const DefaultValue kZeitartRow8[]
    = {dvInt(8), dvInt(8), dvText("Sonstige"), dvText("Sonstige Zeiten"), dvFloat(1.0), dvInt(0)};
// Eight kinds with id equal to type. Z_Art in Zeiterf.DB is a smallint, like ZA_Type. The cost
// type is 0 in all rows and has to be set by the user if hours are to be booked to one.
const DefaultRow kZeitartRows[] = {
    {kZeitartRow1, 6},
    {kZeitartRow2, 6},
    {kZeitartRow3, 6},
    {kZeitartRow4, 6},
    {kZeitartRow5, 6},
    {kZeitartRow6, 6},
    {kZeitartRow7, 6},
    {kZeitartRow8, 6},
};

// Zeiterf.DB
const SchemaField kZeiterfFields[] = {
    {"Z_ID", ftInteger, 0},
    {"Z_Datum", ftDate, 0},
    {"Z_PersNr", ftInteger, 0},
    {"Z_ObjNr", ftInteger, 0},
    {"Z_Art", ftSmallint, 0},
    {"Z_Text", ftString, 40},
    {"Z_Stunden", ftFloat, 0},
    {"Z_Berechnen", ftBoolean, 0},
    {"Z_EkPreis", ftCurrency, 0},
    {"Z_Aufschlag", ftFloat, 0},
    {"Z_Vkpreis", ftCurrency, 0},
    {"Z_Kostart", ftInteger, 0},
    {"Z_RgRef", ftInteger, 0},
    {"Z_KostID", ftInteger, 0},
    {"Z_LSID", ftInteger, 0},
};
// Person, object and date are indexed in four of their six possible orders, so reports by object,
// day or person can read the rows already grouped and close a subtotal when the leading key
// changes. The price fields are stored in each entry, so a later change of a person's hourly rate
// leaves recorded hours untouched. None of the orders is unique, and a person may have several
// entries for one object and day, such as normal hours and overtime.
const SchemaIndex kZeiterfIndexes[] = {
    {"", "Z_ID", ixPrimary | ixUnique},
    {"I_ObjDatPers", "Z_ObjNr;Z_Datum;Z_PersNr", ixCaseInsensitive},
    {"I_DatPersObj", "Z_Datum;Z_PersNr;Z_ObjNr", ixCaseInsensitive},
    {"I_ObjPersDat", "Z_ObjNr;Z_PersNr;Z_Datum", ixCaseInsensitive},
    {"I_PersDatObj", "Z_PersNr;Z_Datum;Z_ObjNr", ixCaseInsensitive},
};

// Zeitsum.DB
const SchemaField kZeitsumFields[] = {
    {"ZS_ID", ftInteger, 0},
    {"ZS_PersNo", ftInteger, 0},
    {"ZS_Monat", ftSmallint, 0},
    {"ZS_Jahr", ftSmallint, 0},
    {"ZS_StdNormal", ftFloat, 0},
    {"ZS_StdUeb1", ftFloat, 0},
    {"ZS_StdUeb2", ftFloat, 0},
    {"ZS_StdUeb3", ftFloat, 0},
    {"ZS_StdKrank", ftFloat, 0},
    {"ZS_StdUrlaub", ftFloat, 0},
    {"ZS_StdLeerlauf", ftFloat, 0},
    {"ZS_StdFreizeit", ftFloat, 0},
    {"ZS_StdGesamt", ftFloat, 0},
    {"ZS_EkNormal", ftCurrency, 0},
    {"ZS_EkUeb1", ftCurrency, 0},
    {"ZS_EkUeb2", ftCurrency, 0},
    {"ZS_EkUeb3", ftCurrency, 0},
    {"ZS_EkKrank", ftCurrency, 0},
    {"ZS_EkUrlaub", ftCurrency, 0},
    {"ZS_EkLeerlauf", ftCurrency, 0},
    {"ZS_EkFreizeit", ftCurrency, 0},
    {"ZS_EkGesamt", ftCurrency, 0},
};
// The nine hour columns and the nine cost columns run in the same order, from normal hours to the
// total, so a cost column stands nine places behind its hours: ZS_StdNormal is field 5 and
// ZS_EkNormal field 14. Keep both blocks parallel when adding a kind, and include it in both
// totals. There is no index on person and month, so finding one sum means reading the table.
const SchemaIndex kZeitsumIndexes[] = {
    {"", "ZS_ID", ixPrimary | ixUnique},
};

// ZeitsumO.DB
const SchemaField kZeitsumOFields[] = {
    {"ZS_ID", ftInteger, 0},
    {"ZS_ObjektNo", ftInteger, 0},
    {"ZS_Monat", ftSmallint, 0},
    {"ZS_Jahr", ftSmallint, 0},
    {"ZS_StdNormal", ftFloat, 0},
    {"ZS_StdUeb1", ftFloat, 0},
    {"ZS_StdUeb2", ftFloat, 0},
    {"ZS_StdUeb3", ftFloat, 0},
    {"ZS_StdKrank", ftFloat, 0},
    {"ZS_StdUrlaub", ftFloat, 0},
    {"ZS_StdLeerlauf", ftFloat, 0},
    {"ZS_StdFreizeit", ftFloat, 0},
    {"ZS_StdGesamt", ftFloat, 0},
    {"ZS_EkNormal", ftCurrency, 0},
    {"ZS_EkUeb1", ftCurrency, 0},
    {"ZS_EkUeb2", ftCurrency, 0},
    {"ZS_EkUeb3", ftCurrency, 0},
    {"ZS_EkKrank", ftCurrency, 0},
    {"ZS_EkUrlaub", ftCurrency, 0},
    {"ZS_EkLeerlauf", ftCurrency, 0},
    {"ZS_EkFreizeit", ftCurrency, 0},
    {"ZS_EkGesamt", ftCurrency, 0},
};
// Laid out like Zeitsum.DB, with the object in place of the person as the second field, so the
// columns have the same positions in both. Unlike there, I_JMO allows the sums of one month to be
// read directly and in object order. It is not unique, so code that rebuilds a month has to remove
// or update the old rows first.
const SchemaIndex kZeitsumOIndexes[] = {
    {"", "ZS_ID", ixPrimary | ixUnique},
    {"I_JMO", "ZS_Jahr;ZS_Monat;ZS_ObjektNo", ixCaseInsensitive},
};

} // namespace

// Each row gives file name, main prefix, further prefixes, fields, indexes, a flag, the default
// row mode with its rows, and last the field defaults with a name for them. Every array is
// followed by its length as a plain number. These numbers are typed by hand: too small hides the
// last entries, too large reads past the array. Where there are no rows or field defaults, the
// pointer is null and the count 0, so test the count before using the pointer. The keyword extern
// is needed, since a const object at namespace level is otherwise visible only in its own source
// file.
extern const TableSchema kTableSchemas[] = {
    {"AAnsp.DB", "AA_", "", kAAnspFields, 7, kAAnspIndexes, 2, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"Adress.DB", "A_", "", kAdressFields, 51, kAdressIndexes, 9, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"AdrJour.DB", "AJ_", "", kAdrJourFields, 5, kAdrJourIndexes, 2, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"AdrProto.DB", "AP_", "", kAdrProtoFields, 10, kAdrProtoIndexes, 2, false, DefaultRowMode::None, nullptr,
        0, nullptr, nullptr, 0},
    {"Angkopf.DB", "R_", "", kAngkopfFields, 66, kAngkopfIndexes, 11, true, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"AngSatz.DB", "S_", "", kAngSatzFields, 33, kAngSatzIndexes, 2, true, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"Apnames.DB", "AP_", "", kApnamesFields, 3, kApnamesIndexes, 2, false, DefaultRowMode::Always,
        kApnamesRows, 3, nullptr, nullptr, 0},
    {"Artikel.DB", "A_", "", kArtikelFields, 39, kArtikelIndexes, 7, false, DefaultRowMode::None, nullptr, 0,
        "SetFieldDefaultsArtikel", kArtikelFieldDefaults, 1},
    {"Auftkopf.DB", "R_", "", kAuftkopfFields, 61, kAuftkopfIndexes, 10, true, DefaultRowMode::None, nullptr,
        0, nullptr, nullptr, 0},
    {"AuftSatz.DB", "S_", "", kAuftSatzFields, 23, kAuftSatzIndexes, 2, true, DefaultRowMode::None, nullptr,
        0, nullptr, nullptr, 0},
    {"AUmsatz.DB", "U_", "", kAUmsatzFields, 6, kAUmsatzIndexes, 2, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"AusfIV.DB", "AI_", "A_", kAusfIVFields, 4, kAusfIVIndexes, 2, false, DefaultRowMode::Always,
        kAusfIVRows, 19, nullptr, nullptr, 0},
    {"Banken.DB", "", "", kBankenFields, 2, kBankenIndexes, 1, false, DefaultRowMode::WhenNothingCopied,
        kBankenRows, 7, nullptr, nullptr, 0},
    {"BerKopf.db", "B_", "", kBerKopfFields, 8, kBerKopfIndexes, 3, true, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"Bermodus.DB", "BM_", "", kBermodusFields, 3, kBermodusIndexes, 1, false, DefaultRowMode::Always,
        kBermodusRows, 3, nullptr, nullptr, 0},
    {"BerSatz.db", "B_", "", kBerSatzFields, 15, kBerSatzIndexes, 2, true, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"BerText.db", "E_", "", kBerTextFields, 3, kBerTextIndexes, 1, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"BerUnerl.db", "BU_", "", kBerUnerlFields, 3, kBerUnerlIndexes, 1, false, DefaultRowMode::Always,
        kBerUnerlRows, 2, nullptr, nullptr, 0},
    {"Bestkopf.DB", "R_", "", kBestkopfFields, 45, kBestkopfIndexes, 6, true, DefaultRowMode::None, nullptr,
        0, nullptr, nullptr, 0},
    {"Bestmode.db", "BM_", "", kBestmodeFields, 2, kBestmodeIndexes, 1, false, DefaultRowMode::Always,
        kBestmodeRows, 2, nullptr, nullptr, 0},
    {"BestObj.DB", "BO_", "", kBestObjFields, 15, kBestObjIndexes, 2, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"BestSatz.DB", "S_", "", kBestSatzFields, 21, kBestSatzIndexes, 2, true, DefaultRowMode::None, nullptr,
        0, nullptr, nullptr, 0},
    {"BVListe.DB", "BV_", "", kBVListeFields, 19, kBVListeIndexes, 3, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"BVObjekt.DB", "BO_", "", kBVObjektFields, 12, kBVObjektIndexes, 2, false, DefaultRowMode::None, nullptr,
        0, nullptr, nullptr, 0},
    {"CalcIV.DB", "CI_", "Cl_", kCalcIVFields, 5, kCalcIVIndexes, 2, false, DefaultRowMode::Always,
        kCalcIVRows, 24, nullptr, nullptr, 0},
    {"DVgroups.DB", "DG_", "", kDVgroupsFields, 7, kDVgroupsIndexes, 1, false,
        DefaultRowMode::WhenNothingCopied, kDVgroupsRows, 10, nullptr, nullptr, 0},
    {"ERKopf.DB", "R_", "E_", kERKopfFields, 33, kERKopfIndexes, 7, true, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"ERSatz.DB", "S_", "", kERSatzFields, 32, kERSatzIndexes, 2, true, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"ERZahl.db", "OZ_", "", kERZahlFields, 7, kERZahlIndexes, 2, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"ExpKopf.DB", "EK_", "", kExpKopfFields, 9, kExpKopfIndexes, 2, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"ExpSatz.DB", "ES_", "", kExpSatzFields, 7, kExpSatzIndexes, 2, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"ExpStamm.DB", "E_", "", kExpStammFields, 32, kExpStammIndexes, 1, false, DefaultRowMode::None, nullptr,
        0, nullptr, nullptr, 0},
    {"Firmen.DB", "F_", "", kFirmenFields, 99, kFirmenIndexes, 1, false, DefaultRowMode::WhenNothingCopied,
        kFirmenRows, 1, nullptr, nullptr, 0},
    {"Fremdlst.DB", "S_", "R_", kFremdlstFields, 17, kFremdlstIndexes, 1, false, DefaultRowMode::None,
        nullptr, 0, nullptr, nullptr, 0},
    {"Functype.db", "FT_", "", kFunctypeFields, 2, kFunctypeIndexes, 1, false, DefaultRowMode::Always,
        kFunctypeRows, 3, nullptr, nullptr, 0},
    {"Gskopf.DB", "R_", "", kGskopfFields, 69, kGskopfIndexes, 13, true, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"GsSatz.DB", "S_", "", kGsSatzFields, 31, kGsSatzIndexes, 2, true, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"IvDef.DB", "", "", kIvDefFields, 7, kIvDefIndexes, 2, false, DefaultRowMode::WhenNothingCopied,
        kIvDefRows, 47, nullptr, nullptr, 0},
    {"IvDefH.DB", "I_", "", kIvDefHFields, 3, kIvDefHIndexes, 2, false, DefaultRowMode::WhenNothingCopied,
        kIvDefHRows, 5, nullptr, nullptr, 0},
    {"Kostart.DB", "A_", "", kKostartFields, 8, kKostartIndexes, 5, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"Kosten.DB", "K_", "", kKostenFields, 10, kKostenIndexes, 1, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"KostSumD.db", "K_", "", kKostSumDFields, 10, kKostSumDIndexes, 3, false, DefaultRowMode::None, nullptr,
        0, nullptr, nullptr, 0},
    {"KostSumH.db", "K_", "", kKostSumHFields, 10, kKostSumHIndexes, 3, false, DefaultRowMode::None, nullptr,
        0, nullptr, nullptr, 0},
    {"Krkassen.db", "KK_", "", kKrkassenFields, 20, kKrkassenIndexes, 5, false,
        DefaultRowMode::WhenNothingCopied, kKrkassenRows, 1, nullptr, nullptr, 0},
    {"KUmsatz.DB", "U_", "", kKUmsatzFields, 6, kKUmsatzIndexes, 2, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"KundDV.DB", "OD_", "", kKundDVFields, 13, kKundDVIndexes, 5, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"Kunden.DB", "K_", "", kKundenFields, 77, kKundenIndexes, 8, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"Liefart.DB", "A_", "", kLiefartFields, 15, kLiefartIndexes, 7, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"Liefrnt.DB", "K_", "", kLiefrntFields, 56, kLiefrntIndexes, 8, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"LSkopf.DB", "R_", "", kLSkopfFields, 58, kLSkopfIndexes, 11, true, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"LSsatz.DB", "S_", "", kLSsatzFields, 29, kLSsatzIndexes, 2, true, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"LUmsatz.DB", "U_", "", kLUmsatzFields, 5, kLUmsatzIndexes, 2, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"MgEinh.db", "VE_", "", kMgEinhFields, 3, kMgEinhIndexes, 1, false, DefaultRowMode::WhenNothingCopied,
        kMgEinhRows, 4, nullptr, nullptr, 0},
    {"MwstSatz.DB", "Mwst_", "", kMwstSatzFields, 7, kMwstSatzIndexes, 2, false,
        DefaultRowMode::WhenNothingCopied, kMwstSatzRows, 4, nullptr, nullptr, 0},
    {"Notdnst.DB", "ND_", "", kNotdnstFields, 19, kNotdnstIndexes, 6, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"ObjDV.DB", "OD_", "", kObjDVFields, 13, kObjDVIndexes, 5, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"Objekte.DB", "O_", "", kObjekteFields, 105, kObjekteIndexes, 8, false, DefaultRowMode::None, nullptr, 0,
        "SetFieldDefaultsObjekte", kObjekteFieldDefaults, 44},
    {"ObjektND.db", "OND_", "", kObjektNDFields, 4, kObjektNDIndexes, 2, false, DefaultRowMode::None, nullptr,
        0, nullptr, nullptr, 0},
    {"ObjTaet.db", "TS_", "", kObjTaetFields, 9, kObjTaetIndexes, 3, false, DefaultRowMode::None, nullptr, 0,
        "SetFieldDefaultsObjTaet", kObjTaetFieldDefaults, 2},
    {"OERkopf.DB", "R_", "O_ E_", kOERkopfFields, 36, kOERkopfIndexes, 8, false, DefaultRowMode::None,
        nullptr, 0, nullptr, nullptr, 0},
    {"OERsatz.DB", "S_", "", kOERsatzFields, 20, kOERsatzIndexes, 2, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"OMieter.DB", "OM_", "", kOMieterFields, 9, kOMieterIndexes, 2, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"OpKopf.DB", "R_", "O_", kOpKopfFields, 74, kOpKopfIndexes, 10, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"OpSatz.DB", "S_", "", kOpSatzFields, 21, kOpSatzIndexes, 2, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"OPZahl.db", "OZ_", "", kOPZahlFields, 7, kOPZahlIndexes, 2, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"ORgDef.db", "T_", "", kORgDefFields, 20, kORgDefIndexes, 3, false, DefaultRowMode::None, nullptr, 0,
        "SetFieldDefaultsORgDef", kORgDefFieldDefaults, 2},
    {"ORgHDef.DB", "RH_", "", kORgHDefFields, 4, kORgHDefIndexes, 1, false, DefaultRowMode::WhenNothingCopied,
        kORgHDefRows, 1, nullptr, nullptr, 0},
    {"PersDV.DB", "OD_", "", kPersDVFields, 13, kPersDVIndexes, 5, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"Personal.DB", "P_", "", kPersonalFields, 75, kPersonalIndexes, 7, false, DefaultRowMode::None, nullptr,
        0, nullptr, nullptr, 0},
    {"Posart.db", "A_", "", kPosartFields, 3, kPosartIndexes, 2, false, DefaultRowMode::Always, kPosartRows,
        6, nullptr, nullptr, 0},
    {"QrFrmDef.DB", "Q_", "QF_", kQrFrmDefFields, 6, kQrFrmDefIndexes, 3, false, DefaultRowMode::Always,
        kQrFrmDefRows, 73, nullptr, nullptr, 0},
    {"RAListe.db", "R_", "", kRAListeFields, 35, kRAListeIndexes, 7, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"Rechkopf.DB", "R_", "", kRechkopfFields, 70, kRechkopfIndexes, 13, true, DefaultRowMode::None, nullptr,
        0, nullptr, nullptr, 0},
    {"RechMode.DB", "B_", "", kRechModeFields, 4, kRechModeIndexes, 1, false, DefaultRowMode::Always,
        kRechModeRows, 3, nullptr, nullptr, 0},
    {"Rechplan.DB", "RP_", "", kRechplanFields, 15, kRechplanIndexes, 1, false, DefaultRowMode::None, nullptr,
        0, nullptr, nullptr, 0},
    {"RechSatz.DB", "S_", "", kRechSatzFields, 31, kRechSatzIndexes, 2, true, DefaultRowMode::None, nullptr,
        0, nullptr, nullptr, 0},
    {"Rgvkopf.DB", "R_", "", kRgvkopfFields, 73, kRgvkopfIndexes, 11, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"RgvSatz.DB", "S_", "", kRgvSatzFields, 25, kRgvSatzIndexes, 2, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"Rubrik.db", "R_", "", kRubrikFields, 4, kRubrikIndexes, 2, false, DefaultRowMode::Always, kRubrikRows,
        4, nullptr, nullptr, 0},
    {"Schluess.DB", "S_", "", kSchluessFields, 8, kSchluessIndexes, 6, false, DefaultRowMode::None, nullptr,
        0, nullptr, nullptr, 0},
    {"Taetig.DB", "T_", "", kTaetigFields, 13, kTaetigIndexes, 6, false, DefaultRowMode::None, nullptr, 0,
        "SetFieldDefaultsTaetig", kTaetigFieldDefaults, 1},
    {"TermObj.DB", "T_", "", kTermObjFields, 25, kTermObjIndexes, 4, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"TglFterm.DB", "TF_", "", kTglFtermFields, 16, kTglFtermIndexes, 2, false, DefaultRowMode::None, nullptr,
        0, nullptr, nullptr, 0},
    {"TglFunc.DB", "FL_", "", kTglFuncFields, 8, kTglFuncIndexes, 2, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"TglObj.DB", "A_", "", kTglObjFields, 8, kTglObjIndexes, 2, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"TgLSrc.DB", "So_", "", kTgLSrcFields, 3, kTgLSrcIndexes, 2, false, DefaultRowMode::Always, kTgLSrcRows,
        4, nullptr, nullptr, 0},
    {"TgLStat.DB", "St_", "", kTgLStatFields, 3, kTgLStatIndexes, 2, false, DefaultRowMode::Always,
        kTgLStatRows, 7, nullptr, nullptr, 0},
    {"TglTaet.DB", "A_", "", kTglTaetFields, 14, kTglTaetIndexes, 2, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"TglTour.DB", "A_", "", kTglTourFields, 7, kTglTourIndexes, 3, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"Touren.DB", "TO_", "", kTourenFields, 8, kTourenIndexes, 6, false, DefaultRowMode::None, nullptr, 0,
        "SetFieldDefaultsTouren", kTourenFieldDefaults, 1},
    {"TourObj.db", "TO_", "T_", kTourObjFields, 5, kTourObjIndexes, 3, false, DefaultRowMode::None, nullptr,
        0, nullptr, nullptr, 0},
    {"TourPers.DB", "TP_", "", kTourPersFields, 3, kTourPersIndexes, 2, false, DefaultRowMode::None, nullptr,
        0, nullptr, nullptr, 0},
    {"Wochtag.db", "WT_", "", kWochtagFields, 3, kWochtagIndexes, 1, false, DefaultRowMode::Always,
        kWochtagRows, 8, nullptr, nullptr, 0},
    {"Zahlart.DB", "ZA_", "", kZahlartFields, 2, kZahlartIndexes, 2, false, DefaultRowMode::WhenNothingCopied,
        kZahlartRows, 7, nullptr, nullptr, 0},
    {"Zahlbed.DB", "Z_", "", kZahlbedFields, 8, kZahlbedIndexes, 2, false, DefaultRowMode::WhenNothingCopied,
        kZahlbedRows, 7, nullptr, nullptr, 0},
    {"ZahlIV.DB", "ZI_", "", kZahlIVFields, 3, kZahlIVIndexes, 2, false, DefaultRowMode::WhenNothingCopied,
        kZahlIVRows, 7, nullptr, nullptr, 0},
    {"Zeitart.DB", "ZA_", "", kZeitartFields, 6, kZeitartIndexes, 2, false, DefaultRowMode::WhenNothingCopied,
        kZeitartRows, 8, nullptr, nullptr, 0},
    {"Zeiterf.DB", "Z_", "", kZeiterfFields, 15, kZeiterfIndexes, 5, true, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"Zeitsum.DB", "ZS_", "", kZeitsumFields, 22, kZeitsumIndexes, 1, false, DefaultRowMode::None, nullptr, 0,
        nullptr, nullptr, 0},
    {"ZeitsumO.DB", "ZS_", "", kZeitsumOFields, 22, kZeitsumOIndexes, 2, false, DefaultRowMode::None, nullptr,
        0, nullptr, nullptr, 0},
};
// Computed from the array, so a table added above is counted without further work, unlike the
// typed lengths inside the rows. It has to stay in the same file as the array, because elsewhere,
// with only a declaration of unknown size, sizeof would not compile.
extern const int kTableSchemaCount = int(sizeof(kTableSchemas) / sizeof(kTableSchemas[0]));
