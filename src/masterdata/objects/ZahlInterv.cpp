/*
 * Sets up the reference-table window for ZahlIV.DB and adds pattern editing to it.
 * ZahlIntervConfig hands the columns, the new-row and delete rules and the print routine to the
 * base class. Both buttons and both pop-up entries end in editPattern, the one place here that
 * stores a changed pattern. ShowZahlIntervForm builds the window, opens its table and then runs it
 * modally.
 */
#include "masterdata/objects/ZahlInterv.h"

#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/SimpleListReports.h"
#include "shell/dialogs/DefMonat.h"
#include "shell/dialogs/Defjahr.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>

QPointer<TF_ZahlInterv> F_ZahlInterv;

namespace
{

// The settings menu's function covers the interval patterns.
constexpr TRightFunction kZahlIntervRight = 33;

RefTableConfig ZahlIntervConfig()
{
    RefTableConfig c;
    c.spec = MasterDataSpec::Of({"F_ZahlInterv", "Berichtsintervalle", kZahlIntervRight, 54000,
        "berichtsintervalle.html", "VRPlan01.ini", "ZahlInterv", "GridEdit"});
    // A reference into c, so the settings below land in the returned configuration.
    MasterDataSpec& s = c.spec;
    s.postCancelActions = false;
    s.width = 760;
    s.height = 420;
    s.minWidth = 710;
    s.minHeight = 300;
    c.tableName = QStringLiteral("ZahlIV.DB");
    DbGridColumn pattern{QStringLiteral("ZI_Pattern"), QStringLiteral("Definition"), 300};
    // Set before the column is copied into the list below; typing in the grid would bypass the
    // pattern editors.
    pattern.readOnly = true;
    c.columns = {{QStringLiteral("ZI_Text"), QStringLiteral("Bezeichnung"), 300}, pattern};
    c.fullNavigator = true;
    c.newRecord = ZahlIntervNewRecord;
    c.beforeDelete = ZahlIntervBeforeDelete;
    c.print = PrintZahlInterv01Report;
    return c;
}

} // namespace

void ZahlIntervNewRecord(Table& t)
{
    // The right is tested before any field is set; without it EAbort ends the new row's set-up.
    if (!CheckCreateRight(kZahlIntervRight))
        throw EAbort();
    // An auto-increment key is the database's.
    if (t.fieldByName(QStringLiteral("ZI_ID"))->dataType() == ftInteger)
        SetNextFreeID(t, QStringLiteral("ZI_ID"));
    RowValue::SetStr(t, "ZI_Text", QString());
    RowValue::SetStr(t, "ZI_Pattern", QString());
}

void ZahlIntervBeforeDelete(Table& t)
{
    // Only the report interval names a pattern; O_Zahlintervall is the billing calendar of the
    // invoicing set-up (IvDefH.DB) and counting it would lock patterns no object uses.
    const int id = RowValue::Int(&t, "ZI_ID");
    // One object whose O_BerichtIntervall equals this ZI_ID is enough to refuse; the exception
    // leaves the hook before the row is deleted.
    if (CountRecordsWhere(kTuloDB, QStringLiteral("Objekte.DB"), QStringLiteral("O_BerichtIntervall"), id)
        > 0)
        throw EDatabaseError(QStringLiteral("Datensatz wird von der Objektdatei verwendet!\r\r"
                                            "Sie können diesen Datensatz erst löschen,\r"
                                            "nachdem Sie alle Referenzen in der Objektdatei\r"
                                            "gelöscht haben"));
}

TF_ZahlInterv::TF_ZahlInterv(QWidget* parent)
    : TF_RefTable(ZahlIntervConfig(), parent)
{
    sbtnPrint->setText(QStringLiteral("Dr&uck"));
    sbtnPreview->setText(QStringLiteral("Vorsc&hau"));
    sbtnClose->setDefault(true);

    // Both buttons go in at positions 0 and 1, above what the base class has already put in the
    // side panel, with a 12 pixel gap below them.
    btnSmallerMonth = NewNamed<QPushButton>("btnSmallerMonth", QStringLiteral("&< Monat"), Panel2);
    btnGreaterMonth = NewNamed<QPushButton>("btnGreaterMonth", QStringLiteral("&>= Monat"), Panel2);
    sidePanelLayout()->insertWidget(0, btnSmallerMonth);
    sidePanelLayout()->insertWidget(1, btnGreaterMonth);
    sidePanelLayout()->insertSpacing(2, 12);
    connect(btnSmallerMonth, &QPushButton::clicked, this, &TF_ZahlInterv::btnSmallerMonthClick);
    connect(btnGreaterMonth, &QPushButton::clicked, this, &TF_ZahlInterv::btnGreaterMonthClick);

    PopupMenu1 = CreateNamedMenu(this, "PopupMenu1");
    QAction* smaller = AddNamedAction(PopupMenu1, "Intervall1Monat1", QStringLiteral("Intervall < 1 Monat"));
    QAction* greater = AddNamedAction(PopupMenu1, "Intervall1Monat2", QStringLiteral("Intervall >=1 Monat"));
    PopupMenu1->addSeparator();
    // Has no handler: choosing it just closes the menu.
    AddNamedAction(PopupMenu1, "Abbruch1", QStringLiteral("Abbruch"));
    connect(smaller, &QAction::triggered, this, &TF_ZahlInterv::btnSmallerMonthClick);
    connect(greater, &QAction::triggered, this, &TF_ZahlInterv::btnGreaterMonthClick);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so the viewport and not the grid itself maps
    // it to the screen.
    connect(Grid, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(Grid->viewport()->mapToGlobal(at)); });
}

void TF_ZahlInterv::btnSmallerMonthClick()
{
    editPattern(false);
}

void TF_ZahlInterv::btnGreaterMonthClick()
{
    editPattern(true);
}

// Works on a local copy of the pattern: the chosen editor changes the copy, and the row is touched
// only after OK. Cancelling therefore leaves nothing to undo. A missing, closed or empty table has
// no current row to edit, so the click does nothing.
void TF_ZahlInterv::editPattern(bool longInterval)
{
    Table* t = table();
    if (!t || !t->isActive() || t->isEmpty())
        return;
    QString pattern = RowValue::Str(t, "ZI_Pattern");
    const bool ok = longInterval ? EditIntervalPatternLong(pattern) : EditIntervalPatternShort(pattern);
    if (!ok)
        return;
    RunDbAction([&] {
        // The row enters edit state only now, so no edit stays open while the pattern editor is
        // up; the post follows at once.
        EnsureEditState(t);
        RowValue::SetStr(*t, "ZI_Pattern", pattern);
        t->post();
    });
}

void ShowZahlIntervForm()
{
    // Declared before the window and so destroyed after it: the guard covers the window's whole
    // life.
    AutoRefreshGuard noRefresh;
    TF_ZahlInterv form;
    // The window lives on the stack; the QPointer turns null by itself when it is destroyed on
    // return.
    F_ZahlInterv = &form;
    form.openTable(false);
    form.showModal();
}
