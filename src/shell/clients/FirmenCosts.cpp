/*
 * Adds up the amount fields of the company row into three subtotals and derives the grand total
 * from them. Each calculation hands PostCompanyRow a lambda that sets its subtotal and then calls
 * setTotal, so both values reach the table in the same post.
 */
#include "shell/clients/FirmenCosts.h"

#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QString>

#include <cstddef>

const char* const LohnkostenInputs[3] = {"F_JahresLohn", "F_VWL", "F_Sozialleistungen"};
const char* const LohnnebenkostenInputs[3] = {"F_Sozialabgaben", "F_ZVK", "F_Freileistungen"};
const char* const GemeinkostenInputs[18]
    = {"F_Miete", "F_GWG", "F_Abschreibung", "F_Versicherung", "F_Gebuehren", "F_KfzKosten", "F_Reisekosten",
        "F_Fremdkosten", "F_Steuerberatung", "F_Bewirtung", "F_Verbrauchsmat", "F_PortoTelefon", "F_Steuern",
        "F_Zinsen", "F_Gehaelter", "F_Werbung", "F_Reparaturen", "F_SonstigeKosten"};

namespace
{

using RowValue::Float;
using RowValue::SetMoney;

template <std::size_t N> double sum(const Table& t, const char* const (&names)[N])
{
    double total = 0.0;
    for (const char* name : names)
        total += Float(t, name);
    return total;
}

void setTotal(Table& t)
{
    // Reads the subtotals back from the row, so it must run after the new subtotal is set; the
    // other two count as last stored. With 1000, 500 and 200 the total becomes 1700.
    SetMoney(t, "F_GesamtKosten",
        Float(t, "F_Gemeinkosten") + Float(t, "F_Lohnkosten") + Float(t, "F_LNebenkosten"));
}

} // namespace

void PostCompanyRow(Table& firma, const std::function<void(Table&)>& write)
{
    firma.edit();
    write(firma);
    firma.post();
}

void CalcLohnkosten(Table& firma)
{
    PostCompanyRow(firma, [](Table& t) {
        SetMoney(t, "F_Lohnkosten", sum(t, LohnkostenInputs));
        setTotal(t);
    });
}

void CalcLohnnebenkosten(Table& firma)
{
    PostCompanyRow(firma, [](Table& t) {
        SetMoney(t, "F_LNebenkosten", sum(t, LohnnebenkostenInputs));
        setTotal(t);
    });
}

void CalcGemeinkosten(Table& firma)
{
    PostCompanyRow(firma, [](Table& t) {
        SetMoney(t, "F_Gemeinkosten", sum(t, GemeinkostenInputs));
        setTotal(t);
    });
}

void CalcAllCompanyCosts(Table& firma)
{
    // Each call posts on its own, so F_GesamtKosten may still contain old subtotals until the last
    // one has run.
    CalcLohnkosten(firma);
    CalcLohnnebenkosten(firma);
    CalcGemeinkosten(firma);
}
