/*
 * Configures the cost-type window on the data module's table and adds pickers for the rubric and
 * the VAT code. BuildKostart leads both double click and Alt+W to PickForKostartColumn. Its key
 * handler stores the last key in lastKey, which the column-change handler reads to step over the
 * rubric name. ShowKostartForm keeps the rubric table open around the modal window.
 */
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/CommonDBGrid.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesCosts.h"
#include "core/rules/RulesNumberChange.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/reference/ReferenceTables.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/SimpleListReports.h"
#include "shell/dialogs/DbSelect.h"

#include <QItemSelectionModel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <memory>

namespace
{

constexpr TRightFunction kKostartRight = 36;
// Stored in lastKey in place of Qt::Key_Left and so handed to MoveGridColumnFocus; other keys are
// passed with their Qt value.
constexpr int kKostartLeftKey = 37;

// The rubric of the current cost type from the rubric table; the data module fills the name.
void PickKostartRubrik(TF_RefTable& w, DbGrid* rubrikGrid)
{
    Table* t = w.table();
    // The picker starts on the row's present rubric number and returns the chosen one in the same
    // variable. When it returns false, the row is not touched.
    QVariant key = RowValue::Int(t, "A_RubrikNr");
    QString sortField = QStringLiteral("RNr");
    if (!SelectFromTableUnfiltered(rubrikGrid, QStringLiteral("R_Nr"), key, w.x() + 280, w.y() + 160,
            QStringLiteral("Rubrik auswählen"), kTuloDB, DataModule1->TabRubrik->tableName(), sortField))
        return;
    RunDbAction([&] {
        EnsureEditState(t);
        RowValue::SetInt(*t, "A_RubrikNr", key.toInt());
    });
}

void PickKostartMwstKz(TF_RefTable& w)
{
    Table* t = w.table();
    // SelectMwst hands back the code in kz; the rate and the two texts are needed only as
    // arguments and are dropped.
    int kz = RowValue::Int(t, "A_MwstKz");
    double satz = 0;
    QString kurz;
    QString lang;
    if (!SelectMwst(kz, satz, kurz, lang, w.x() + 40, w.y() + 240))
        return;
    RunDbAction([&] {
        EnsureEditState(t);
        RowValue::SetInt(*t, "A_MwstKz", kz);
        // Unlike the rubric, which leaves the row in edit state, the VAT code is posted at once,
        // along with whatever else is pending in the row.
        t->post();
    });
}

// The pickers of the selected column; false when the column has none.
bool PickForKostartColumn(TF_RefTable& w, DbGrid* rubrikGrid)
{
    // Number and name of the rubric share one picker, because the name follows from the number.
    // The result says that the column has a picker, not that a value was chosen: it is true after
    // a cancel as well.
    const QString field = w.Grid->selectedFieldName();
    if (IsFieldName(field, "A_RubrikNr") || IsFieldName(field, "A_Rubrikname")) {
        PickKostartRubrik(w, rubrikGrid);
        return true;
    }
    if (IsFieldName(field, "A_MwstKz")) {
        PickKostartMwstKz(w);
        return true;
    }
    return false;
}

void BuildKostart(TF_RefTable& w)
{
    DbGrid* grid = w.Grid;
    grid->setToolTip(QStringLiteral("Sortierung ändern: Kopf der\ngewünschten Spalte anclicken"));
    w.sbtnPrint->setText(QStringLiteral("Dr&ucken"));
    w.sbtnPrint->setToolTip(QStringLiteral("Kostenarten-Liste drucken"));
    w.sbtnPreview->setToolTip(QStringLiteral("Kostenarten-Liste anzeigen"));
    w.sbtnInfo->setToolTip(QStringLiteral("Hinweise zur Kostenarten-Erfassung"));

    // The list the rubric picker works with. It is hidden here and reaches PickKostartRubrik
    // through both handlers below.
    auto* rubrikGrid = NewNamed<DbGrid>("GridSelRub", &w);
    rubrikGrid->setColumns({{QStringLiteral("R_Nr"), QStringLiteral("Nummer"), 60},
        {QStringLiteral("R_Text"), QStringLiteral("Rubrikname"), 160}});
    rubrikGrid->setFixedHeight(150);
    GiveFreeRoomToCutTextsAlways(*rubrikGrid);
    rubrikGrid->hide();

    // The frame proposes numbers on a double click in the number column; the pickers take the
    // rubric and VAT columns.
    QObject::connect(grid, &DbGrid::dblClick, &w, [&w, rubrikGrid] { PickForKostartColumn(w, rubrikGrid); });
    // Shared by the key handler and the column-change handler, which both outlive this function;
    // the shared pointer keeps the value alive as long as either does. It is 0 until the first
    // key.
    auto lastKey = std::make_shared<int>(0);
    // The assignment below replaces the frame's key handler, so the old one is kept and called at
    // the end. Without it the frame's own keys would stop working in this grid.
    auto frameKeys = grid->onKeyDown;
    grid->onKeyDown = [&w, rubrikGrid, lastKey, frameKeys](int& key, Qt::KeyboardModifiers modifiers) {
        *lastKey = key == Qt::Key_Left ? kKostartLeftKey : key;
        // Alt+W ends here in each case and does not reach the frame's handler. The key is set to 0
        // only if the column has a picker.
        if (key == Qt::Key_W && (modifiers & Qt::AltModifier)) {
            if (PickForKostartColumn(w, rubrikGrid))
                key = 0;
            return;
        }
        if (frameKeys)
            frameKeys(key, modifiers);
    };
    // The rubric name follows its number: the selection steps over it in the direction of travel
    // by the keyboard. A click stays where it was aimed, so what is typed next lands in that cell.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentColumnChanged, &w, [grid, lastKey] {
        if (grid->isClickMove())
            return;
        // Example: Right from A_RubrikNr lands on A_Rubrikname and moves on to A_Text; Left from
        // A_Text lands there with 37 in lastKey and moves on to A_RubrikNr.
        const Field* f = grid->selectedField();
        if (f && IsFieldName(f->fieldName(), "A_Rubrikname"))
            MoveGridColumnFocus(grid, f->fieldNo(), *lastKey);
    });

    // The hook in CostUi() is reachable from outside this window, so it holds a guarded pointer:
    // once the grid is deleted, a call does nothing.
    QPointer<DbGrid> guarded(grid);
    CostUi().SelectKostartField = [guarded](const QString& componentName) {
        if (guarded)
            SelectGridFieldByName(guarded, componentName);
    };
    // Takes the hook out again when the window goes. The lambda captures nothing, since the window
    // is already being destroyed when it runs.
    QObject::connect(&w, &QObject::destroyed, [] { CostUi().SelectKostartField.reset(); });
}

} // namespace

RefTableConfig KostartConfig()
{
    RefTableConfig c;
    MasterDataSpec& s = c.spec;
    s.objectName = QStringLiteral("F_Kostart");
    s.caption = QStringLiteral("Kostenarten definieren");
    s.function = kKostartRight;
    s.listFormType = 55000;
    s.helpPage = QStringLiteral("Kostenarten.html");
    s.placementFile = QStringLiteral("VRPlan01.INI");
    s.placementSection = QStringLiteral("Kostart");
    s.gridName = QStringLiteral("GridKostart");
    s.numberField = QStringLiteral("A_Nr");
    s.numberQuestion = QStringLiteral("Möchten Sie die Kostenartennummer wirklich ändern?");
    s.nextNumber = [] { return GetNextKostartNr(); };
    s.rememberNumber = [] { RememberKostartNr(*DataModule1); };
    s.source = DataModule1->DsKostart;
    s.width = 800;
    s.height = 520;
    s.minWidth = 640;
    s.minHeight = 360;
    c.columns = {{QStringLiteral("A_Nr"), QStringLiteral("Kostart-Nr."), 80},
        {QStringLiteral("A_RubrikNr"), QStringLiteral("R.-Nr."), 50},
        {QStringLiteral("A_Rubrikname"), QStringLiteral("Rubrikbezeichnung"), 140},
        {QStringLiteral("A_Text"), QStringLiteral("Beschreibung"), 260},
        {QStringLiteral("A_Personal"), QStringLiteral("Gemeinkosten"), 100},
        {QStringLiteral("A_MwstKz"), QStringLiteral("Mwst-Kz"), 60}};
    c.print = PrintKostartlist01Report;
    c.build = BuildKostart;
    return c;
}

void ShowKostartForm()
{
    AutoRefreshGuard noRefresh;
    Table* rubrik = DataModule1->TabRubrik;
    // The index is set only while the table is closed; an open one keeps the order its other users
    // see.
    if (!rubrik->isActive())
        rubrik->setIndexName(QStringLiteral("RNr"));
    // Declared before the form and so released after it, which keeps it in force for as long as
    // the window exists.
    ScopedTableOpen rubrikOpen(rubrik);
    TF_RefTable form(KostartConfig(), nullptr);
    // The shared cost-type cursor stays where the other windows left it.
    Table* kostart = form.table();
    // openTable is not used here, as it would move the shared cursor to the last row. If opening
    // fails, no window is shown.
    if (!kostart->isActive() && !RunDbAction([kostart] { kostart->open(); }))
        return;
    form.showModal();
}
