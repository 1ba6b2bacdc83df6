/*
 * Builds and drives the staff window on TabPersonal: the constructor hands a spec to the
 * MasterDataWindow frame, fills six pages, hooks event filters onto certain edits and then calls
 * finishSetup. Special input passes through eventFilter, which turns a double click or an Alt key
 * into the calendar or the cost-type picker for the current row. The cost-type paths check that
 * TabPersonal is open, filled and writable before they edit and post it. One instance is held in
 * F_Personal, which the free functions at the end create, show and delete.
 */
#include "masterdata/staff/Personal.h"

#include "core/base/DateValue.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/NumberProposals.h"
#include "core/data/RowValues.h"
#include "core/rules/RulesNumberChange.h"
#include "core/startup/Rights.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/RowDatePicker.h"
#include "platform/db/table/Table.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/SimpleListReports.h"
#include "shell/dialogs/Kalender.h"
#include "shell/main/MenuRegistry.h"

#include <QBoxLayout>
#include <QDate>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

// A QPointer turns null by itself when the window is destroyed, so no stale address stays behind
// after FreePersonalForm.
QPointer<TF_Personal> F_Personal;

namespace
{

constexpr TRightFunction kPersonalRight = 6;
constexpr TRightFunction kPersonalDokuRight = 7;

// Runs while the base class is being constructed and reads DataModule1->DsPersonal, so the data
// module must exist before the window is created. The two number lambdas look up their data only
// when they are called.
MasterDataSpec PersonalSpec()
{
    MasterDataSpec s = MasterDataSpec::Of({"F_Personal", "Mitarbeiter", kPersonalRight, 20000,
        "Mitarbeiter.html", "VRPlan01.ini", "Personal", "GridPersonal"});
    s.splashStatus = QStringLiteral("Personal");
    s.sortLabelName = QString(); // sorted by the number at every activation
    s.numberField = QStringLiteral("P_Nr");
    s.numberQuestion = QStringLiteral("Möchten Sie die Personalnummer wirklich ändern?");
    s.nextNumber = [] { return GetNextPersonalNr(); };
    s.rememberNumber = [] { RememberPersonalNr(*DataModule1); };
    s.source = DataModule1->DsPersonal;
    // Eight rows of the wage calculation page need the taller page area.
    s.pagesHeight = 250;
    return s;
}

// The type check has to come first, because the cast to QKeyEvent is valid only for key events.
// The modifier is tested by mask, so Alt+Shift+K counts as Alt+K.
bool IsAltKey(const QEvent* e, int key)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto* k = static_cast<const QKeyEvent*>(e);
    return k->key() == key && (k->modifiers() & Qt::AltModifier);
}

} // namespace

// The order matters: the pages must exist before the build methods fill them, and those methods
// set the edit pointers that the filter loops below go through.
TF_Personal::TF_Personal(QWidget* parent)
    : MasterDataWindow(PersonalSpec(), parent)
{
    Grid->setColumns({{QStringLiteral("P_Nr"), QStringLiteral("P.-Nr"), 50},
        {QStringLiteral("P_Match"), QStringLiteral("Suchbegriff"), 150},
        {QStringLiteral("P_Name1"), QStringLiteral("Name"), 160},
        {QStringLiteral("P_Vorname"), QStringLiteral("Vorname"), 120},
        {QStringLiteral("P_Plz"), QStringLiteral("Plz"), 55},
        {QStringLiteral("P_Ort"), QStringLiteral("Ort"), 150},
        {QStringLiteral("P_Telefon"), QStringLiteral("Telefon"), 120}});
    sbtnPrint->setText(QStringLiteral("Druck"));
    sbtnPreview->setText(QStringLiteral("Vorsc&hau"));

    sBtnDoku = NewNamed<QPushButton>("sBtnDoku", QStringLiteral("Dokum."), Panel2);
    sidePanelLayout()->insertWidget(2, sBtnDoku);
    connect(sBtnDoku, &QPushButton::clicked, this, &TF_Personal::sBtnDokuClick);

    TsGrunddaten = addPage(QStringLiteral("TsGrunddaten"), QStringLiteral("&Grunddaten"));
    TsAdresse = addPage(QStringLiteral("TsAdresse"), QStringLiteral("Adresse/&Bank"));
    TsAnstellung = addPage(QStringLiteral("TsAnstellung"), QStringLiteral("Anstell&ung"));
    TsLohndaten = addPage(QStringLiteral("TsLohndaten"), QStringLiteral("&Lohndaten"));
    TsLohnberechnung = addPage(QStringLiteral("TsLohnberechnung"), QStringLiteral("Lohnbere&chnung"));
    TsDiverses = addPage(QStringLiteral("TsDiverses"), QStringLiteral("Di&verses"));
    buildGrunddaten();
    buildAdresse();
    buildAnstellung();
    buildLohndaten();
    buildLohnberechnung();
    buildDiverses();
    for (QWidget* page : {TsGrunddaten, TsAdresse, TsAnstellung, TsLohndaten, TsLohnberechnung, TsDiverses})
        addDetailControls(page);
    // This list and dateFieldOf belong together. An edit missing here never sends its events to
    // eventFilter, and one that dateFieldOf does not know is passed on to the frame.
    for (QWidget* edit : {DBEditPGeburtsDatum, DBEditPGebName, DBEditPGebOrt, DBEditPEhefrauGebdat,
             DBEditPEhefrauGebOrt, DBEditPEintritt})
        edit->installEventFilter(this);
    for (DbEdit* edit : DBEdKostart)
        edit->installEventFilter(this);

    finishSetup();
}

// The insurer table is closed here; the other tables that openAuxTables opened stay open. Both
// null checks are needed because the window may outlive the data module or its table.
TF_Personal::~TF_Personal()
{
    if (DataModule1 && DataModule1->TabKrankenkassen)
        DataModule1->TabKrankenkassen->close();
}

// ---- Window ----

void TF_Personal::applyRights()
{
    sBtnDoku->setVisible(CanView(kPersonalDokuRight));
    // Only a flag is set; the bank boxes read it each time their menu is requested, so changed
    // rights take effect without rebuilding the page.
    bankMenuOff_ = !CanChange(kPersonalRight);
}

void TF_Personal::openAuxTables()
{
    for (Table* t : {DataModule1->TabKrankenkassen, DataModule1->TabBanken, DataModule1->TabZahlart,
             DataModule1->TabKostart, DataModule1->TabFirmen})
        if (!t->isActive())
            RunDbAction([t] { t->open(); });
}

void TF_Personal::printList(bool preview, const QString& layoutFile)
{
    PrintPersList01Report(preview, layoutFile);
}

// Finds the handler by name in the menu registry, so this window needs no knowledge of the
// document window. If the lookup yields nothing, the click has no effect.
void TF_Personal::sBtnDokuClick()
{
    // The register checks its own right.
    if (const auto open = MenuAction(QStringLiteral("PersonalDokumenteClick")))
        open();
    sBtnDoku->setDown(false);
}

// ---- Dates ----

QString TF_Personal::dateFieldOf(QObject* control) const
{
    // Name and place of birth share the date field, so a double click on either edit also picks
    // P_Geburtsdatum.
    if (control == DBEditPGeburtsDatum || control == DBEditPGebName || control == DBEditPGebOrt)
        return QStringLiteral("P_Geburtsdatum");
    if (control == DBEditPEhefrauGebdat || control == DBEditPEhefrauGebOrt)
        return QStringLiteral("P_EhefrauGebDat");
    if (control == DBEditPEintritt)
        return QStringLiteral("P_Eintritt");
    // The empty name doubles as the answer "no date control": eventFilter tests for it, and
    // PickPersonalDate returns on it.
    return {};
}

// Passes the edit's place inside the window, raised by 128 pixels; PickPersonalDate adds the
// window position. With the window at (50, 20) and the edit at (300, 400), the calendar gets (350,
// 292).
void TF_Personal::pickDateFor(QWidget* edit)
{
    const QPoint at = edit->mapTo(this, QPoint(0, 0));
    PickPersonalDate(dateFieldOf(edit), at.x(), at.y() - 128);
}

void TF_Personal::PickPersonalDate(const QString& fieldName, int dx, int dy)
{
    Table* t = DataModule1->TabPersonal;
    if (!t->isActive() || t->isReadOnly() || fieldName.isEmpty())
        return;
    PickRowDate(t, fieldName, x() + dx, y() + dy);
}

// ---- Cost types of the time kinds ----

void TF_Personal::DBEdKostartDblClick(QWidget* edit)
{
    // A null edit and an edit without the property both give 0, which the range check below
    // rejects.
    const int kind = edit ? edit->property("Tag").toInt() : 0;
    Table* t = DataModule1->TabPersonal;
    if (kind < 1 || kind > TimeKinds || !t->isActive() || t->isEmpty() || t->isReadOnly())
        return;
    const QString field = QStringLiteral("P_Kostart%1").arg(kind);
    const int start = RowValue::Int(t, field);
    // A pick without result becomes 0 and ends like choosing the old value: the row is neither
    // edited nor posted.
    const int chosen = SelectKostart(start, 280, x() + 250, y() + 140, QStringLiteral("A_Nr")).value_or(0);
    if (chosen == 0 || chosen == start)
        return;
    RunDbAction([&] {
        EnsureEditState(t);
        RowValue::SetInt(*t, field, chosen);
        t->post();
    });
}

void TF_Personal::Vorgabenbernehmen1Click()
{
    Table* t = DataModule1->TabPersonal;
    if (!t->isActive() || t->isEmpty() || t->isReadOnly())
        return;
    RunDbAction([&] {
        ScopedTableOpen open(DataModule1->TabZeitart);
        Table* kinds = DataModule1->TabZeitart;
        for (kinds->first(); !kinds->eof(); kinds->next()) {
            const int slot = RowValue::Int(kinds, "ZA_Type");
            const int kostart = RowValue::Int(kinds, "ZA_Kostart");
            EnsureEditState(t);
            // Types 2 to 8 go to the slot of the same number, and every other type goes to slot 1:
            // ZA_Type 5 fills P_Kostart5, ZA_Type 9 fills P_Kostart1. If two records share a slot,
            // the one read last wins.
            RowValue::SetInt(
                *t, QStringLiteral("P_Kostart%1").arg(slot >= 2 && slot <= TimeKinds ? slot : 1), kostart);
        }
        // With no time kinds the loop never starts an edit, and a row that is only being browsed
        // must not be posted. An edit the user had already begun is posted together with the
        // slots.
        if (t->state() == dsEdit || t->state() == dsInsert)
            t->post();
    });
}

// Returning true swallows the event, so the edit does not also act on the double click or the key.
// Everything else goes on to the frame's filter.
bool TF_Personal::eventFilter(QObject* watched, QEvent* e)
{
    const bool dblClick = e->type() == QEvent::MouseButtonDblClick;
    if (!dateFieldOf(watched).isEmpty() && (dblClick || IsAltKey(e, Qt::Key_K))) {
        pickDateFor(static_cast<QWidget*>(watched));
        return true;
    }
    for (DbEdit* edit : DBEdKostart)
        if (watched == edit && (dblClick || IsAltKey(e, Qt::Key_W))) {
            DBEdKostartDblClick(edit);
            return true;
        }
    return MasterDataWindow::eventFilter(watched, e);
}

// ---- The pre-created instance ----

void CreatePersonalForm()
{
    CreateMasterDataForm(F_Personal);
}

void FreePersonalForm()
{
    // Deleting a null pointer does nothing, so this may run before creation or a second time.
    delete F_Personal.data();
}

void ShowPersonalForm()
{
    ShowMasterDataForm(F_Personal);
}
