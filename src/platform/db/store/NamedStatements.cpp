/*
 * Keeps the SQL texts in one constant table, one entry per statement, and answers lookups by
 * statement id. StatementDef searches the table, and the three functions after it convert a single
 * member of the entry found to Qt strings. Nothing here runs SQL or changes state.
 */
#include "platform/db/store/NamedStatements.h"

#include <iterator>
#include <stdexcept>

namespace
{

// Plain SQL that any store of the engine understands: quoted names as the tables define them. An
// empty number counts as 0, as it reads through a field.
const NamedStatementDef kNamedStatements[] = {
    {NamedStatement::RechKopfMarkAll, "RechKopfMarkAll", "Rechkopf", true,
        "UPDATE \"Rechkopf\" SET \"R_Selected\" = ?", "R_Selected"},
    {NamedStatement::RechKopfMarkManual, "RechKopfMarkManual", "Rechkopf", true,
        "UPDATE \"Rechkopf\" SET \"R_Selected\" = ? WHERE COALESCE(\"R_Intervall\", 0) = 0", "R_Selected"},
    {NamedStatement::RechKopfMarkRecurring, "RechKopfMarkRecurring", "Rechkopf", true,
        "UPDATE \"Rechkopf\" SET \"R_Selected\" = ? WHERE COALESCE(\"R_Intervall\", 0) <> 0", "R_Selected"},
    {NamedStatement::RechKopfMarkNumber, "RechKopfMarkNumber", "Rechkopf", true,
        "UPDATE \"Rechkopf\" SET \"R_Selected\" = ? WHERE \"R_Nr\" = ?", "R_Selected;R_Nr"},
    {NamedStatement::RechKopfMarkedNumbers, "RechKopfMarkedNumbers", "Rechkopf", false,
        "SELECT \"R_Nr\" FROM \"Rechkopf\" WHERE \"R_Selected\" = ? ORDER BY \"R_Nr\"", "R_Selected"},
    {NamedStatement::OERKopfBalances, "OERKopfBalances", "OERkopf", false,
        "SELECT \"R_KundenNr\", \"O_ZahlSumme\", \"R_Brutto\" FROM \"OERkopf\" ORDER BY \"R_ID\"", ""},
    {NamedStatement::PlanCheckObjects, "PlanCheckObjects", "Objekte", false,
        "SELECT \"O_Nr\" FROM \"Objekte\" ORDER BY \"O_Nr\"", ""},
    {NamedStatement::PlanCheckServices, "PlanCheckServices", "ObjTaet", false,
        "SELECT \"TS_Objekt\", \"TS_Taetigkeit\", \"TS_Wtag\", \"TS_ServiceID\" FROM \"ObjTaet\" "
        "ORDER BY \"TS_Objekt\", \"TS_ID\"",
        ""},
    {NamedStatement::PlanCheckAssignments, "PlanCheckAssignments", "TourObj", false,
        "SELECT \"TO_Objekt\", \"TO_TourNr\" FROM \"TourObj\" ORDER BY \"TO_Objekt\", \"TO_TourNr\"", ""},
    {NamedStatement::ZeiterfMonthRows, "ZeiterfMonthRows", "Zeiterf", false,
        "SELECT \"Z_PersNr\", \"Z_Art\", \"Z_Stunden\", \"Z_EkPreis\" FROM \"Zeiterf\" WHERE \"Z_Datum\" IS "
        "NULL OR "
        "(\"Z_Datum\" >= ? AND \"Z_Datum\" <= ?)",
        "Z_Datum;Z_Datum"},
};

} // namespace

// Matches on the id and not on the position, so the table need not follow the order of the enum.
// The reference points into the constant table and stays valid while the program runs.
const NamedStatementDef& StatementDef(NamedStatement statement)
{
    for (const NamedStatementDef& def : kNamedStatements) {
        if (def.id == statement)
            return def;
    }
    // Reached when an enumerator was added without a table entry; the compiler does not check that
    // the two agree.
    throw std::logic_error("statement missing from the catalogue");
}

QString StatementName(NamedStatement statement)
{
    return QString::fromLatin1(StatementDef(statement).name);
}

QString StatementText(NamedStatement statement)
{
    return QString::fromUtf8(StatementDef(statement).sql);
}

// The list runs parallel to the '?' marks, so order and repeats matter: "R_Selected;R_Nr" gives
// two names for two marks, and ZeiterfMonthRows names Z_Datum twice because its range has two
// ends.
QStringList StatementParamFields(NamedStatement statement)
{
    const QString list = QString::fromLatin1(StatementDef(statement).paramFields);
    // Splitting an empty string would give a list with one empty name, so a statement without
    // values needs its own case.
    return list.isEmpty() ? QStringList() : list.split(QLatin1Char(';'));
}
