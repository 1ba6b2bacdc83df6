/*
 * Constant tables pair address fields with their source fields in five role tables, and stateless
 * helpers build a comparison key and check number ranges for overlap. Row r, counted from 1, picks
 * entry r - 1 in kRoles, and the source lists follow the same order, so the two must change
 * together. The key entries refer to the field map by position.
 */
#include "schema/CnvAdressMap.h"

namespace
{

const CnvAdressRoleInfo kRoles[CnvAdressRoleCount] = {
    {"Kunden", "Kunden.DB", "K", "K_INr", "Zufügen der Kundendaten", true},
    {"Objekte", "Objekte.DB", "O", "O_INr", "Zufügen der Objektdaten", true},
    {"Lieferanten", "Liefrnt.db", "K", "K_INr", "Zufügen der Lieferantendaten", true},
    {"Mitarbeiter", "Personal.DB", "P", "P_INr", "Zufügen der Personaldaten", false},
    {"Notdienste", "Notdnst.DB", "ND", "ND_I_Nr", "Zufügen der Notdienstdaten", false},
};

bool within(qint64 value, qint64 lo, qint64 hi)
{
    return value >= lo && value <= hi;
}

} // namespace

const CnvAdressRoleInfo& CnvAdressRoleOf(int row)
{
    // Clamping keeps the index within 0 to 4: row 0 gives Kunden and row 9 gives Notdienste.
    return kRoles[qBound(1, row, CnvAdressRoleCount) - 1];
}

const std::array<CnvAdressFieldMap, 18>& CnvAdressFields()
{
    static const std::array<CnvAdressFieldMap, 18> map = {{
        {"A_Match", {"K_Match", "O_Match", "K_Match", "P_Match", "ND_Match"}},
        {"A_Name1", {"K_Name1", "O_Name1", "K_Name1", "P_Name1", "ND_Name1"}},
        {"A_Name2", {"K_Name2", "O_Name2", "K_Name2", "P_Name2", "ND_Name2"}},
        {"A_Name3", {"K_Name3", "O_Name3", "K_Name3", nullptr, nullptr}},
        {"A_Plz", {"K_Plz", "O_Plz", "K_Plz", "P_Plz", "ND_Plz"}},
        {"A_Ort", {"K_Ort", "O_Ort", "K_Ort", "P_Ort", "ND_Ort"}},
        {"A_Strasse", {"K_Strasse", "O_Strasse", "K_Strasse", "P_Strasse", "ND_Strasse"}},
        {"A_Telefon", {"K_Tel1", "O_Telefon", "K_Tel1", "P_Telefon", "ND_Telefon"}},
        {"A_Fax", {"K_Fax", "O_Fax", "K_Fax", "P_Fax", "ND_Fax"}},
        {"A_Handy", {"K_Tel2", "O_Handy", "K_Tel2", "P_Handy", "ND_Handy"}},
        {"A_email", {"K_Email", nullptr, "K_Email", "P_Email", "ND_Email"}},
        {"A_Website", {nullptr, nullptr, nullptr, nullptr, nullptr}},
        {"A_Sachbearbeiter", {nullptr, "O_Sachbearbeiter", nullptr, nullptr, "ND_Sachbearbeiter"}},
        {"A_ObjektNr", {nullptr, "O_Nr", nullptr, nullptr, nullptr}},
        {"A_KundenNr", {"K_Nr", nullptr, nullptr, nullptr, nullptr}},
        {"A_LieferantNr", {nullptr, nullptr, "K_Nr", nullptr, nullptr}},
        {"A_PersonalNr", {nullptr, nullptr, nullptr, "P_Nr", nullptr}},
        {"A_NotDienstNr", {nullptr, nullptr, nullptr, nullptr, "ND_Nr"}},
    }};
    return map;
}

const std::array<int, 6>& CnvAdressKeyEntries()
{
    // A line inserted into the field map shifts these positions. Index 3, A_Name3, takes no part
    // in the key.
    static const std::array<int, 6> entries = {0, 1, 2, 4, 5, 6};
    return entries;
}

QString CnvAdressKey(const QStringList& keyTexts)
{
    QString key;
    // The closing semicolon keeps neighbours apart: "AB", "C" gives "AB;C;" while "A", "BC" gives
    // "A;BC;".
    for (const QString& text : keyTexts)
        key += text.toUpper() + QLatin1Char(';');
    return key;
}

QString CnvAdressRowStatus(const QList<QPair<qint64, qint64>>& shiftedRanges, int row)
{
    const QString ok = QStringLiteral("OK");
    if (row < 1 || row > shiftedRanges.size())
        return ok;
    const auto [lo, hi] = shiftedRanges[row - 1];
    if (lo + hi == 0)
        return ok;
    for (int i = 1; i < row; ++i) {
        const auto [loI, hiI] = shiftedRanges[i - 1];
        // Both ends count as inside. The first two tests miss a row above that encloses this one,
        // so the last two are needed: with 100-200 above 120-150 only they match.
        if (within(loI, lo, hi) || within(hiI, lo, hi) || within(lo, loI, hiI) || within(hi, loI, hiI))
            return QStringLiteral("FEHLER");
    }
    return ok;
}
