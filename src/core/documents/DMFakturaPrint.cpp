/*
 * Determines which print form and how many copies a document gets. The selection runs through a
 * hook assigned from outside, and its result goes into the caller's field; the other functions
 * look up defaults in tables they open themselves. Copy counts come from the recurring-invoice
 * template first and from the object otherwise.
 */
#include "core/documents/DMFakturaPrint.h"

#include "core/base/CommonWindow.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QApplication>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <algorithm>

PrintChoiceUiHooks& PrintChoiceUi()
{
    // Created at the first call, so the hooks can be assigned regardless of the order in which
    // static objects are initialised.
    static PrintChoiceUiHooks hooks;
    return hooks;
}

namespace
{

QPoint SelectionPlace(QWidget* control)
{
    if (control) {
        const QPoint screen = control->mapToGlobal(QPoint(0, 0));
        // Clamped at the left screen edge: a control at x 700 gives 280, one at x 300 gives 0.
        return {std::max(0, screen.x() - 420), screen.y() + control->height()};
    }
    if (const QWidget* w = FindMainForm()) {
        const QRect r = w->frameGeometry();
        // 210 is half of the 420 above: a frame at 100 with width 1000 gives 390.
        return {r.left() + r.width() / 2 - 210, r.top() + 150};
    }
    return {0, 150};
}

} // namespace

int SelectPrintFormNo(QWidget* control, Field* field, int formType, bool post)
{
    AutoRefreshGuard noRefresh;
    const QPoint place = SelectionPlace(control);
    const int current = field ? FieldAsIntDef(field, 0) : 0;
    const int chosen = PrintChoiceUi().ExecuteSelFormDialog(formType, current, place.x(), place.y());
    // Without a field current is 0, so a cancel and an unchanged choice both return 0 there.
    if (chosen == 0 || chosen == current)
        return current;
    if (field) {
        Table* table = field->dataSet();
        EnsureEditState(table);
        field->setAsInteger(chosen);
        if (post)
            table->post();
    }
    return chosen;
}

int DefaultPrintForm(int formType)
{
    Table forms(QStringLiteral("TuloDB"), QStringLiteral("QrFrmDef.DB"));
    forms.setIndexName(QStringLiteral("Q_I_Formtype"));
    forms.open();
    // The range applies to the index chosen above, so the loop meets only variants of this form
    // type.
    forms.setRange({formType}, {formType});
    // A null protection counts as protected; among the variants the smallest id comes first.
    int best = 0;
    for (forms.first(); !forms.eof(); forms.next()) {
        if (FieldAsBoolDef(&forms, QStringLiteral("Q_Protect"), true))
            continue;
        const int id = FieldAsIntDef(&forms, QStringLiteral("QF_ID"), 0);
        // 0 means none found yet; ids 12, 7 and 9 end with 7.
        if (best == 0 || id < best)
            best = id;
    }
    return best;
}

QString PrintFormFileName(int variant)
{
    // Variant 42 gives "ORM00042.QFD"; five digits are a minimum width, so longer numbers are not
    // cut.
    return QStringLiteral("ORM%1.QFD").arg(variant, 5, 10, QLatin1Char('0'));
}

int GetObjektKopienRg(int objektNr)
{
    Table objekte(QStringLiteral("TuloDB"), QStringLiteral("Objekte.DB"));
    if (!OpenFirstStoredRow(objekte, {QStringLiteral("O_Nr")}, {objektNr}))
        return 1;
    return FieldAsIntDef(&objekte, QStringLiteral("O_KopienRG"), 1);
}

int GetRechKopienCount(int objektNr, const QString& vorlageNr)
{
    Table vorlagen(QStringLiteral("TuloDB"), QStringLiteral("Rgvkopf.db"));
    if (OpenFirstStoredRow(
            vorlagen, {QStringLiteral("R_Nr"), QStringLiteral("R_ObjektNr")}, {vorlageNr, objektNr})) {
        // A template that is found decides alone: its empty count gives 0 and does not fall back
        // to the object.
        return FieldAsIntDef(&vorlagen, QStringLiteral("R_Drucke"), 0);
    }
    return GetObjektKopienRg(objektNr);
}
