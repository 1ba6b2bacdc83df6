/*
 * Carries data from the article and service tables into the current quotation line and prints the
 * quotation in one of two layouts. A take-over reads the source record first, then puts the line
 * into edit state, fills it and posts it. Setting the interval or unit changes a single field of
 * the same line.
 */
#include "sales/quotations/CalcSheetRules.h"

#include "accounts/docframe/DocumentLineFill.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "platform/db/table/Table.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"

namespace
{

constexpr int kKalk01Type = 39000;
constexpr int kKalk02Type = 39500;

using RowValue::Int;
using RowValue::SetInt;
using RowValue::SetStr;
using RowValue::Str;

bool OpenCalcLookup(Table& t, const char* keyField, int id)
{
    // An id of 0 means nothing was chosen, so it fails before the table is searched.
    return id != 0 && OpenFirstStoredRow(t, {QString::fromLatin1(keyField)}, {id});
}

} // namespace

QString CalcIdText(int rId)
{
    // Id 1234 becomes 00001234; an id of more than eight digits is shown in full.
    return QStringLiteral("%1").arg(rId, 8, 10, QLatin1Char('0'));
}

QString CalcPrintTitle(const Table& header)
{
    return QStringLiteral("Objekt ") + Str(header, "R_ObjektNr") + QStringLiteral(", ")
        + Str(header, "R_OMatch");
}

int CalcPrintFormType(int variantId)
{
    // Integer division drops the last two digits: 39512 / 100 = 395, times 100 = 39500, the type
    // PrintCalcVariant compares with.
    return variantId / 100 * 100;
}

bool PrintCalcVariant(int variantId, int rId, const QString& title, const QString& numberText, bool preview)
{
    const int type = CalcPrintFormType(variantId);
    if (type == kKalk01Type)
        PrintKalk01Report(rId, title, numberText, preview, PrintFormPath(variantId));
    else if (type == kKalk02Type)
        PrintKalk02Report(rId, title, numberText, preview, PrintFormPath(variantId));
    else
        return false;
    return true;
}

bool CalcTakeOverArticle(TDataModule1& dm, Table& lines, int artikelId)
{
    Table a(kTuloDB, QStringLiteral("Artikel.DB"));
    if (!OpenCalcLookup(a, "A_ID", artikelId))
        return false;
    // The line is touched only once the article is found, so a failed lookup leaves it unedited.
    DocLineEditState(lines);
    SetArticleLineSource(lines, a, artikelId);
    SetStr(lines, "S_Kurztext", Str(a, "A_Bezeich1"));
    // An article without a description does not overwrite S_Text with an empty text.
    const QString text = Str(a, "A_Beschreibung");
    if (!text.isEmpty())
        SetStr(lines, "S_Text", text);
    QString unit;
    dm.GetVeKurz(Int(a, "A_VerpackEinheit"), unit);
    SetStr(lines, "S_MengBez", unit);
    RowValue::SetMoney(lines, "S_BasisPreis", RowValue::Float(a, "A_EkPreis"));
    // The base sales price sets the unit price through the line rules.
    RowValue::SetMoney(lines, "S_BasisVkpreis", RowValue::Float(a, "A_Preis1"));
    lines.post();
    return true;
}

bool CalcTakeOverService(Table& lines, int taetigId)
{
    Table t(kTuloDB, QStringLiteral("Taetig.DB"));
    if (!OpenCalcLookup(t, "T_ID", taetigId))
        return false;
    DocLineEditState(lines);
    SetServiceLineSource(lines, t, taetigId);
    RowValue::SetMoney(lines, "S_BasisPreis", RowValue::Float(t, "T_BasisPreis"));
    RowValue::SetFloat(lines, "S_BasisMinuten", RowValue::Float(t, "T_BasisMinuten"));
    // T_BasisPreis fills both S_BasisPreis and S_BasisVkpreis; an article fills them from two
    // separate fields.
    RowValue::SetMoney(lines, "S_BasisVkpreis", RowValue::Float(t, "T_BasisPreis"));
    lines.post();
    return true;
}

void CalcSetInterval(Table& lines, int intervalId)
{
    // The line stays in edit state here, unlike in CalcSetUnit, so the caller has to post it.
    DocLineEditState(lines);
    SetInt(lines, "S_Intervall", intervalId);
}

void CalcSetUnit(Table& lines, const QString& unit)
{
    // Without a row there is no unit to compare, so an empty table goes straight on to the edit.
    if (!lines.isEmpty() && Str(lines, "S_MengBez") == unit)
        return;
    DocLineEditState(lines);
    SetStr(lines, "S_MengBez", unit);
    lines.post();
}
