/*
 * Edits appointments in a modal window that works directly on the data module's shared appointment
 * table. Grid keys, double clicks, buttons and filtered events of single controls lead to a small
 * set of methods, which check the rights, bring the record into edit state and write its fields
 * inside RunDbAction. In the other direction, the data module reaches the window through hooks
 * that live exactly as long as the window. The date and object used last are remembered to prefill
 * new appointments and pickers. ShowTermEditForm creates the window before it opens the tables,
 * and tidies up on every way out.
 */
#include "planning/appointments/TermEdit.h"

#include "backup/BackupFrontEnd.h"
#include "core/base/Common.h"
#include "core/base/DateValue.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesDayLists.h"
#include "core/rules/DataModuleRulesDocLines.h"
#include "core/startup/Rights.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/objects/SelectTour.h"
#include "planning/appointments/MultiTerm.h"
#include "planning/appointments/TerminRules.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbCheckBox.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/registry/SelForm.h"
#include "sales/delivery/LSEdit.h"
#include "sales/delivery/LieferscheinRules.h"
#include "shell/dialogs/Kalender.h"
#include "shell/texts/DbRtfDlg.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>

// The pointer turns null by itself when the window is deleted, so other code can test it to see
// whether the editor exists.
QPointer<TF_TermEdit> F_TermEdit;

namespace
{

// Reads the data source from DataModule1, which must therefore exist before the window is
// constructed.
MasterDataSpec TermEditSpec()
{
    MasterDataSpec s = MasterDataSpec::Of({"F_TermEdit", "Erfassung Terminaufträge",
        TF_TermEdit::RightFunction, 31000, "termine.html", "VRPlan02.ini", "TermEdit", "GridTermine"});
    s.source = DataModule1->DsTermObj;
    s.width = 1000;
    s.height = 680;
    s.pagesHeight = 230;
    return s;
}

// The table belongs to the data module and outlives the window; moving its cursor here moves it
// for everything else that uses the table.
Table* Termine()
{
    return DataModule1->TabTermObj;
}

QString DateText(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// Done appointments in light green.
class TerminRowColours : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const Table* t = Termine();
        const Field* f = t->findField(QStringLiteral("T_Erledigt"));
        // The value is fetched by row number and not through the current record, because painting
        // covers rows other than the selected one and must not move the cursor. The cast is needed
        // only because the field list holds non-const pointers.
        if (f && t->valueAt(index.row(), int(t->fields().indexOf(const_cast<Field*>(f)))).toBool())
            option->backgroundBrush = QColor(166, 251, 118);
    }
};

DbEdit* TerminEdit(const QString& name, const QString& field, QWidget* parent)
{
    auto* edit = new DbEdit(parent);
    edit->setObjectName(name);
    edit->bind(DataModule1->DsTermObj, field);
    return edit;
}

} // namespace

// Controls are built first, then finishSetup() runs, and the data module's hooks are set last,
// when everything they touch exists.
TF_TermEdit::TF_TermEdit(QWidget* parent)
    : MasterDataWindow(TermEditSpec(), parent)
    , RememberedDate(QDate::currentDate())
{
    Grid->setColumns({{QStringLiteral("T_Objekt"), QStringLiteral("Obj.-Nr."), 60},
        {QStringLiteral("T_Date"), QStringLiteral("Termin"), 85},
        {QStringLiteral("T_Time"), QStringLiteral("Uhrzeit"), 55},
        {QStringLiteral("T_ObjName"), QStringLiteral("Objekt-Bezeichnung"), 200},
        {QStringLiteral("T_Kurztext"), QStringLiteral("Beschreibung"), 260},
        {QStringLiteral("T_Erledigt"), QStringLiteral("Erled."), 50},
        DbGridColumn{QStringLiteral("LsNummer"), QStringLiteral("Lieferschein"), 90, {}, true, {}, true}});
    Grid->setItemDelegate(new TerminRowColours(Grid));
    sbtnPrint->setText(QStringLiteral("Druck"));
    sbtnPreview->setText(QStringLiteral("Vorsc&hau"));
    // The list form depends on the filter.
    for (QPushButton* b : {sbtnPrint, sbtnPreview})
        disconnect(b, &QPushButton::clicked, nullptr, nullptr);
    // With the old connections gone, a click leads to printFiltered alone and does not print
    // twice.
    connect(sbtnPrint, &QPushButton::clicked, this, [this] { printFiltered(false); });
    connect(sbtnPreview, &QPushButton::clicked, this, [this] { printFiltered(true); });

    // Filter in the tool bar.
    auto* bar = static_cast<QHBoxLayout*>(ToolBar->layout());
    auto* filterLabel = new QLabel(QStringLiteral("&Filter"), ToolBar);
    CBFilter = NewNamed<QComboBox>("CBFilter", ToolBar);
    // The order of the entries is part of the logic: the index is cast to TerminFilterKind in
    // ApplyFilter and picks the form family and the report in printFiltered. A new entry has to be
    // added in all these places.
    CBFilter->addItems({QStringLiteral("kein Filter"), QStringLiteral("gewähltes Datum"),
        QStringLiteral("aktuelle Objekt-Nummer"), QStringLiteral("Datum+Objekt")});
    filterLabel->setBuddy(CBFilter);
    CBNurOffene = NewNamed<QCheckBox>("CBNurOffene", QStringLiteral("Nur offene"), ToolBar);
    // Each insertion raises the count by one, so the three widgets keep this order in front of the
    // bar's last two items: with six items they go to positions 4, 5 and 6.
    bar->insertWidget(bar->count() - 2, filterLabel);
    bar->insertWidget(bar->count() - 2, CBFilter);
    bar->insertWidget(bar->count() - 2, CBNurOffene);
    // activated also fires when the user picks the same entry again, which filters anew for the
    // record that is current by then.
    connect(CBFilter, &QComboBox::activated, this, [this] { ApplyFilter(); });
    connect(CBNurOffene, &QCheckBox::toggled, this, [this] { ApplyFilter(); });
    CBFilter->installEventFilter(this);

    // Side panel.
    auto addSide = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, Panel2);
        b->setObjectName(name);
        // Goes in before the layout's last item, so the buttons appear in the order of the calls;
        // sbtnClose is added after that item instead.
        sidePanelLayout()->insertWidget(sidePanelLayout()->count() - 1, b);
        return b;
    };
    sbtnLieferschein = addSide(QStringLiteral("sbtnLieferschein"), QStringLiteral("&Liefersch."));
    sbtnErlLoeschen = addSide(QStringLiteral("sbtnErlLoeschen"), QStringLiteral("Erl. lösch."));
    sidePanelLayout()->insertWidget(
        sidePanelLayout()->count() - 1, new QLabel(QStringLiteral("Arbeitssch."), Panel2));
    sbtnArbeitsPrint = addSide(QStringLiteral("sbtnArbeitsPrint"), QStringLiteral("Drucken"));
    sbtnArbeitsPreview = addSide(QStringLiteral("sbtnArbeitsPreview"), QStringLiteral("Vorschau"));
    sbtnOptionen = addSide(QStringLiteral("sbtnOptionen"), QStringLiteral("Optionen"));
    sbtnClose = NewNamed<QPushButton>("sbtnClose", QStringLiteral("S&chließen"), Panel2);
    sidePanelLayout()->addWidget(sbtnClose);
    connect(sbtnLieferschein, &QPushButton::clicked, this, &TF_TermEdit::LieferscheinClick);
    connect(sbtnErlLoeschen, &QPushButton::clicked, this, &TF_TermEdit::ErlLoeschenClick);
    connect(sbtnArbeitsPrint, &QPushButton::clicked, this, [this] { ArbeitsscheineClick(false); });
    connect(sbtnArbeitsPreview, &QPushButton::clicked, this, [this] { ArbeitsscheineClick(true); });
    connect(sbtnClose, &QPushButton::clicked, this, &QWidget::close);

    // Options panel over the grid's lower right corner, dragged with the left mouse button.
    PanelOptionen = NewNamed<QFrame>("PanelOptionen", this);
    PanelOptionen->setFrameShape(QFrame::Panel);
    PanelOptionen->setFrameShadow(QFrame::Raised);
    PanelOptionen->setAutoFillBackground(true);
    auto* og = new QGridLayout(PanelOptionen);
    DBCBTaglist = NewNamed<DbCheckBox>("DBCBTaglist", PanelOptionen);
    DBCBTaglist->setText(QStringLiteral("Termin übernehmen in Tour"));
    DBCBTaglist->bind(DataModule1->DsTermObj, QStringLiteral("T_Taglist"));
    DBEdTourNr = TerminEdit(QStringLiteral("DBEdTourNr"), QStringLiteral("T_TourNr"), PanelOptionen);
    DBCBAlarm = NewNamed<DbCheckBox>("DBCBAlarm", PanelOptionen);
    DBCBAlarm->setText(QStringLiteral("Termin melden am"));
    DBCBAlarm->bind(DataModule1->DsTermObj, QStringLiteral("T_Alarm"));
    DBEdAlarmDate = TerminEdit(QStringLiteral("DBEdAlarmDate"), QStringLiteral("T_AlarmDate"), PanelOptionen);
    DBEdAlarmTime = TerminEdit(QStringLiteral("DBEdAlarmTime"), QStringLiteral("T_AlarmTime"), PanelOptionen);
    og->addWidget(DBCBTaglist, 0, 0);
    og->addWidget(DBEdTourNr, 0, 1);
    og->addWidget(DBCBAlarm, 1, 0);
    og->addWidget(DBEdAlarmDate, 1, 1);
    og->addWidget(new QLabel(QStringLiteral("um"), PanelOptionen), 1, 2);
    og->addWidget(DBEdAlarmTime, 1, 3);
    PanelOptionen->adjustSize();
    PanelOptionen->hide();
    // The panel has no mouse handling of its own; eventFilter does the dragging.
    PanelOptionen->installEventFilter(this);
    connect(sbtnOptionen, &QPushButton::clicked, this, [this] {
        if (PanelOptionen->isVisible()) {
            PanelOptionen->hide();
            return;
        }
        // Aligns the panel's lower right corner with the grid's, in window coordinates, and never
        // starts left of or above the window. With the corner at (900, 400) and a panel of 320 by
        // 90, it goes to (580, 310).
        const QPoint corner = Grid->mapTo(this, QPoint(Grid->width(), Grid->height()));
        PanelOptionen->move(std::max(0, corner.x() - PanelOptionen->width()),
            std::max(0, corner.y() - PanelOptionen->height()));
        PanelOptionen->show();
        PanelOptionen->raise();
    });
    // clicked comes from the user only, not from the box being set when another record is shown,
    // so scrolling never clears a tour. The check for a tour number avoids an edit that would
    // change nothing.
    connect(DBCBTaglist, &QCheckBox::clicked, this, [this](bool on) {
        Table* t = Termine();
        if (!on && RowValue::Int(t, "T_TourNr") != 0)
            RunDbAction([t] {
                EnsureEditState(t);
                RowValue::Set(*t, "T_TourNr", 0);
            });
    });
    DBEdTourNr->installEventFilter(this);
    DBEdAlarmDate->installEventFilter(this);

    // Page with staff, amount and work instruction.
    TsTermin = addPage(QStringLiteral("TsTermin"), QStringLiteral("&Termin"));
    auto* g = new QGridLayout(TsTermin);
    DBEdPersNo = TerminEdit(QStringLiteral("DBEdPersNo"), QStringLiteral("T_PersNo"), TsTermin);
    DBEdBetreuer = TerminEdit(QStringLiteral("DBEdBetreuer"), QStringLiteral("T_Betreuer"), TsTermin);
    DBEdBetreuer->setDataReadOnly(true);
    DBEdGPreis = TerminEdit(QStringLiteral("DBEdGPreis"), QStringLiteral("T_GPreis"), TsTermin);
    // The amount is not typed; LieferscheinClick writes it from the delivery note.
    DBEdGPreis->setDataReadOnly(true);
    auto label = [&](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, TsTermin);
        l->setBuddy(buddy);
        return l;
    };
    g->addWidget(label(QStringLiteral("Mitarbeiter"), DBEdPersNo), 0, 0);
    g->addWidget(DBEdPersNo, 0, 1);
    g->addWidget(label(QStringLiteral("Mitarbeiter-Name"), DBEdBetreuer), 0, 2);
    g->addWidget(DBEdBetreuer, 0, 3);
    g->addWidget(label(QStringLiteral("Brutto-Betrag"), DBEdGPreis), 0, 4);
    g->addWidget(DBEdGPreis, 0, 5);
    LbArbeitsanweisung = NewNamed<QLabel>("LbArbeitsanweisung", QStringLiteral("Arbeitsanweisung"), TsTermin);
    DBRichText = NewNamed<DbRichEdit>("DBRichText", TsTermin);
    DBRichText->bind(DataModule1->DsTermObj, QStringLiteral("T_Text"));
    // The text cannot be typed here; releasing the mouse on it opens the text dialog, see
    // eventFilter.
    DBRichText->setDataReadOnly(true);
    g->addWidget(LbArbeitsanweisung, 1, 0, Qt::AlignTop);
    g->addWidget(DBRichText, 1, 1, 1, 5);
    g->setColumnStretch(3, 1);
    g->setRowStretch(1, 1);
    LbArbeitsanweisung->installEventFilter(this);
    DBRichText->installEventFilter(this);
    // A scrolling text control receives its mouse events at the viewport, so a filter on the
    // control alone would miss the clicks.
    DBRichText->viewport()->installEventFilter(this);
    DBEdPersNo->installEventFilter(this);
    addDetailControls(TsTermin);

    // Grid menu.
    PopupGrid = CreateNamedMenu(this, "PopupGrid");
    Mehrfachtermin1 = AddNamedAction(PopupGrid, "Mehrfachtermin1", QStringLiteral("Mehrfachtermin"));
    ErledigtSetzen1 = AddNamedAction(PopupGrid, "ErledigtSetzen1", QStringLiteral("Erledigt setzen"));
    OffenSetzen1 = AddNamedAction(PopupGrid, "OffenSetzen1", QStringLiteral("Offen setzen"));
    EintragHinzu1 = AddNamedAction(PopupGrid, "EintragHinzu1", QStringLiteral("Eintrag hinzufügen"));
    Abbrechen1 = AddNamedAction(PopupGrid, "Abbrechen1", QStringLiteral("&Abbrechen"));
    connect(Mehrfachtermin1, &QAction::triggered, this, &TF_TermEdit::MehrfachterminClick);
    connect(ErledigtSetzen1, &QAction::triggered, this, [this] { SetDone(true); });
    connect(OffenSetzen1, &QAction::triggered, this, [this] { SetDone(false); });
    connect(EintragHinzu1, &QAction::triggered, this, [] {
        Table* t = Termine();
        RunDbAction([t] {
            t->checkBrowseMode();
            t->append();
        });
    });
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Without the right to change, the menu does not open at all; the entry that appends a record
    // relies on this, as it has no check of its own.
    connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (editable())
            PopupGrid->popup(Grid->viewport()->mapToGlobal(p));
    });

    // Keys and double clicks of the grid; deletions go through the appointment's own question.
    connect(Grid, &DbGrid::dblClick, this, &TF_TermEdit::GridDblClickAction);
    // The handler set by the base window is kept and gets every key not dealt with below;
    // replacing it outright would lose its keys.
    const auto frameKeys = Grid->onKeyDown;
    Grid->onKeyDown = [this, frameKeys](int& key, Qt::KeyboardModifiers m) {
        const QString field = Grid->selectedFieldName();
        // Alt+W works in any column but acts on the selected one, while Alt+K is taken only in the
        // date column.
        if ((key == Qt::Key_W || (key == Qt::Key_K && IsFieldName(field, "T_Date")))
            && (m & Qt::AltModifier)) {
            key = 0;
            GridDblClickAction();
            return;
        }
        if (key == Qt::Key_Delete && (m & Qt::ControlModifier)) {
            key = 0;
            DeleteTermin();
            return;
        }
        // In the done column Return, Enter and Space flip the state, J sets done and N sets open.
        // The cursor then moves down one record, so a list can be ticked off quickly.
        if (IsFieldName(field, "T_Erledigt") && !(m & (Qt::ControlModifier | Qt::AltModifier))
            && editable()) {
            const bool toggle = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
            if (toggle || key == Qt::Key_J || key == Qt::Key_N) {
                // The new state is worked out before key is cleared, as the test for J would
                // otherwise fail.
                const bool done = toggle ? !RowValue::Bool(Termine(), "T_Erledigt") : key == Qt::Key_J;
                key = 0;
                SetDone(done);
                RunDbAction([] { Termine()->next(); });
                return;
            }
        }
        if (frameKeys)
            frameKeys(key, m);
    };
    // DeleteTermin has already done the work or been declined, so the exception stops the
    // navigator from going on to its own deletion.
    DBNavigator->beforeAction = [this](DbNavigator::Button b) {
        if (b == DbNavigator::Delete) {
            DeleteTermin();
            throw EAbort();
        }
    };

    finishSetup();

    // The hooks capture this window, so the destructor has to take them back.
    DayListUiHooks& ui = DayListUi();
    ui.InitNewTermin = [this] { InitNewTermin(); };
    ui.RememberTermin = [this] { RememberTermin(); };
    ui.SetTerminObjekt = [this](int objektNr) { SetObjekt(objektNr); };
}

// Without the reset, the data module would call into a deleted window the next time it used a
// hook.
TF_TermEdit::~TF_TermEdit()
{
    DayListUiHooks& ui = DayListUi();
    ui.InitNewTermin.reset();
    ui.RememberTermin.reset();
    ui.SetTerminObjekt.reset();
}

// Two conditions must hold: the user's right to change, and a table that is not read-only at the
// moment. The methods that change records ask here, whatever the state of their buttons.
bool TF_TermEdit::editable() const
{
    return CanChange(RightFunction) && !Termine()->isReadOnly();
}

void TF_TermEdit::applyRights()
{
    const bool change = CanChange(RightFunction);
    sbtnLieferschein->setEnabled(change);
    sbtnOptionen->setEnabled(change);
    // The panel may be open already, and disabling its button would then leave its fields
    // reachable.
    if (!change)
        PanelOptionen->hide();
    sbtnPreview->setVisible(CanPrint(RightFunction));
    sbtnArbeitsPrint->setVisible(CanPrint(RightFunction));
    sbtnArbeitsPreview->setVisible(CanPrint(RightFunction));
}

void TF_TermEdit::openAuxTables()
{
    sortByField(QStringLiteral("T_Date"));
}

// ---- Rules the data module calls ----

void TF_TermEdit::InitNewTermin()
{
    ::InitNewTermin(*Termine(), RememberedDate, RememberedObjekt);
    // Entry starts in the object number column, since the object determines the customer and
    // designation that SetObjekt fills in.
    Grid->setSelectedIndex(Grid->columnIndexOfField(QStringLiteral("T_Objekt")));
}

// Keeps date and object of the current record as defaults for the next new one. A record without a
// date gives today; with a closed or empty table the old values stay.
void TF_TermEdit::RememberTermin()
{
    const Table* t = Termine();
    if (!t->isActive() || t->isEmpty())
        return;
    const QDate date = RowValue::Date(t, "T_Date");
    RememberedDate = date.isValid() ? date : QDate::currentDate();
    RememberedObjekt = RowValue::Int(t, "T_Objekt");
}

// Fills the fields that depend on the object number. If 120 is remembered and 120 comes again,
// only a missing designation is added and T_Kunde is left alone; 135 brings both a new customer
// and a new designation.
void TF_TermEdit::SetObjekt(int objektNr)
{
    Table* t = Termine();
    const bool another = objektNr != RememberedObjekt;
    // A typed number brings the object's designation as the picker does.
    if (!another && !RowValue::Str(*t, "T_ObjName").isEmpty())
        return;
    RememberedObjekt = objektNr;
    EnsureEditState(t);
    if (another)
        RowValue::Set(*t, "T_Kunde", DataModule1->LookupObjektKunde(objektNr));
    QString match;
    DataModule1->GetObjektMatch(objektNr, match);
    RowValue::SetStr(*t, "T_ObjName", match);
}

// ---- Filter ----

void TF_TermEdit::ApplyFilter()
{
    // The filter takes its date and object from the record the cursor is on when it is applied.
    // Moving to another record later does not change it.
    Table* t = Termine();
    if (!t->isActive())
        return;
    RunDbAction([&] {
        // Comes before the record is read, so the filter is not built on a change still in
        // progress; if it fails, the old filter stays.
        t->checkBrowseMode();
        const QString filter = TerminFilterText(TerminFilterKind(CBFilter->currentIndex()),
            RowValue::Date(t, "T_Date"), RowValue::Int(t, "T_Objekt"), CBNurOffene->isChecked());
        t->setFilter(filter);
        // No filter text means that filtering is switched off and not that an empty condition is
        // applied.
        t->setFiltered(!filter.isEmpty());
    });
}

// ---- Done and open ----

void TF_TermEdit::SetDone(bool done)
{
    // All ways of marking, by key, menu or double click, end here, so the rights check in this
    // place covers them all.
    Table* t = Termine();
    if (!t->isActive() || t->isEmpty() || !editable())
        return;
    RunDbAction([&] {
        SetTerminDone(*t, done);
        // The state is stored at once and does not wait for the user to leave the record.
        t->post();
    });
    // The colour of the whole row depends on the done field, so repainting the one changed cell
    // would not be enough.
    Grid->viewport()->update();
}

void TF_TermEdit::ToggleDone()
{
    SetDone(!RowValue::Bool(Termine(), "T_Erledigt"));
}

// ---- Pickers ----

void TF_TermEdit::GridDblClickAction()
{
    // The selected column decides what a double click or Alt+W does; columns not named here do
    // nothing.
    const QString field = Grid->selectedFieldName();
    if (IsFieldName(field, "T_Date"))
        PickTerminDate();
    else if (IsFieldName(field, "T_Objekt"))
        PickObjekt();
    else if (IsFieldName(field, "T_Erledigt"))
        ToggleDone();
}

void TF_TermEdit::PickTerminDate()
{
    Table* t = Termine();
    if (!F_Kalender || !t->isActive() || !editable())
        return;
    F_Kalender->SetPos(x() + 122, y() + 128);
    // The calendar opens on the date remembered last, which need not be the date of the current
    // record.
    F_Kalender->SetDate(DateValueFromDate(RememberedDate));
    if (F_Kalender->ShowModal() != QDialog::Accepted)
        return;
    const QDate chosen = DateFromDateValue(F_Kalender->GetDate());
    // The chosen date also becomes the default for the next new appointment. The record itself
    // stays in edit state and is not posted here.
    RememberedDate = chosen;
    RunDbAction([&] {
        EnsureEditState(t);
        RowValue::SetDate(*t, "T_Date", chosen);
    });
}

void TF_TermEdit::PickObjekt()
{
    Table* t = Termine();
    if (!t->isActive() || !editable())
        return;
    QString sortField;
    // The list opens on the object taken last; a cancel takes none.
    const int chosen = SelectObjekt(RememberedObjekt, 400, x() + 40, y() + 240, sortField).value_or(0);
    // A cancel arrives as 0. Taking the same object again is treated the same way, so the record
    // does not enter edit state for nothing.
    if (chosen == 0 || chosen == RowValue::Int(t, "T_Objekt"))
        return;
    RunDbAction([&] {
        EnsureEditState(t);
        RowValue::Set(*t, "T_Objekt", chosen);
        QString match;
        DataModule1->GetObjektMatch(chosen, match);
        RowValue::SetStr(*t, "T_ObjName", match);
    });
    // Updated only after the write. SetObjekt compares with this value, so if the hook ran during
    // the write with the new number already remembered, it would see no change and skip the
    // customer lookup.
    RememberedObjekt = chosen;
}

void TF_TermEdit::PickPerson()
{
    Table* t = Termine();
    if (!t->isActive() || !editable())
        return;
    PickPersonalInto(*t, "T_PersNo", 200, x(), y() + 20, true);
}

void TF_TermEdit::PickTour()
{
    Table* t = Termine();
    // A tour can be assigned only while the appointment is marked for transfer to a tour, the same
    // box whose unticking clears the number.
    if (!t->isActive() || !editable() || !RowValue::Bool(t, "T_Taglist"))
        return;
    // The date is needed for its weekday, counted from Monday as 1: 15.05.2024, a Wednesday,
    // offers the tours for 3. An appointment without a date uses today's weekday.
    const QDate date
        = RowValue::Date(t, "T_Date").isValid() ? RowValue::Date(t, "T_Date") : QDate::currentDate();
    const int chosen = SelectOtherTour(
        RowValue::Int(t, "T_TourNr"), date.dayOfWeek(), x() + 40, y() + 40, QStringLiteral("Tour zuweisen"));
    RunDbAction([&] {
        EnsureEditState(t);
        // A negative result is stored as 0, the same value the tick box writes when the tour is
        // dropped. Unlike the date and object pickers, this one posts immediately.
        RowValue::Set(*t, "T_TourNr", chosen < 0 ? 0 : chosen);
        t->post();
    });
}

void TF_TermEdit::PickAlarmDate()
{
    Table* t = Termine();
    if (!F_Kalender || !t->isActive() || !editable())
        return;
    // Opens on the alarm date already stored, or on today if there is none.
    const QDate stored = RowValue::Date(t, "T_AlarmDate");
    F_Kalender->SetPos(x() + width() - 400, y() + 240);
    F_Kalender->SetDate(DateValueFromDate(stored.isValid() ? stored : QDate::currentDate()));
    if (F_Kalender->ShowModal() != QDialog::Accepted)
        return;
    const QDate chosen = DateFromDateValue(F_Kalender->GetDate());
    RunDbAction([&] {
        EnsureEditState(t);
        RowValue::SetDate(*t, "T_AlarmDate", chosen);
    });
}

// ---- Delivery note ----

void TF_TermEdit::LieferscheinClick()
{
    Table* t = Termine();
    // A change in progress must be settled first: the delivery note works with stored data, and
    // the table is reloaded afterwards. If that fails, nothing is opened.
    if (!t->isActive() || !editable() || !RunDbAction([t] { t->checkBrowseMode(); }))
        return;
    const int objektNr = RowValue::Int(t, "T_Objekt");
    if (t->isEmpty() || objektNr == 0)
        return;
    QString nr;
    // The note already linked to the appointment comes first. Only if it yields no number is an
    // open note of the same object looked up; if that finds none either, nr goes to the editor
    // empty.
    const int lsId = RowValue::Int(t, "T_LsID");
    if (lsId != 0)
        DataModule1->GetLieferscheinNr(lsId, nr);
    if (nr.isEmpty())
        DataModule1->FindOpenLieferschein(objektNr, 2, nr);
    // Remembered because the reload below can leave the cursor on another record.
    const int terminId = RowValue::Int(t, "T_ID");
    int kept = 0;
    if (!RunDbAction([&] { kept = EditLieferschein(nr, objektNr, true, 2, terminId); }))
        return;
    // Reload and search have to come before the edit, so that note and amount are written to the
    // appointment the user started from.
    RunDbAction([&] {
        t->refresh();
        t->locate(QStringLiteral("T_ID"), terminId);
        EnsureEditState(t);
        // If the editor returns 0, the appointment ends up with neither a link nor an amount, so
        // an old amount cannot remain without its note.
        RowValue::Set(*t, "T_LsID", kept);
        RowValue::SetMoney(*t, "T_GPreis", kept != 0 ? GetLieferscheinBrutto(*DataModule1, kept) : 0.0);
        t->post();
    });
}

// ---- Deleting ----

void TF_TermEdit::DeleteTermin()
{
    Table* t = Termine();
    if (!t->isActive() || t->isEmpty())
        return;
    const int lsId = RowValue::Int(t, "T_LsID");
    // Only an open appointment with a linked note brings up this question. Answering no keeps the
    // note but does not stop the deletion of the appointment.
    if (lsId != 0 && !RowValue::Bool(t, "T_Erledigt")
        && AskYesNo(
            QStringLiteral("Soll der mit dem Termin verbundene Lieferschein ebenfalls gelöscht werden?"))) {
        Table* notes = DataModule1->TabLSKopf;
        RunDbAction([&] {
            ScopedTableOpen open(notes);
            // DeleteLieferschein takes no argument and works on the current note, so it may run
            // only if the search has found the right one.
            if (notes->locate(QStringLiteral("R_ID"), lsId))
                DeleteLieferschein();
        });
        // The appointment may have been changed along with its note, so it is read again before it
        // is deleted.
        RunDbAction([t] { t->refresh(); });
    }
    // The data module asks and takes the day-list activity along.
    RunDbAction([t] { t->deleteRecord(); });
}

void TF_TermEdit::ErlLoeschenClick()
{
    Table* t = Termine();
    if (!t->isActive() || t->isEmpty() || !CanDelete(RightFunction))
        return;
    // The current record's date is the limit, so the user chooses the period by placing the
    // cursor; without a date the limit is today.
    const QDate date
        = RowValue::Date(t, "T_Date").isValid() ? RowValue::Date(t, "T_Date") : QDate::currentDate();
    if (!AskYesNo(QStringLiteral("Alle erledigten Termine bis einschließlich ") + DateText(date)
            + QStringLiteral(" löschen?")))
        return;
    // The backup is an offer: declining it skips the backup only, and the deletion goes on.
    if (AskYesNo(QStringLiteral("Sie sollten vor der Rechnungserstellung eine Datensicherung vornehmen!")
            + QStringLiteral("\r") + QStringLiteral("Möchten Sie jetzt die Daten sichern?")))
        BackupDatabases(0,
            QStringLiteral("Autosicherung vor Löschung von Terminen am ") + DateText(QDate::currentDate()));
    RunDbAction([&] {
        t->checkBrowseMode();
        DeleteDoneTermine(date);
    });
    // A separate action, so the grid is reloaded even if the deletion broke off part way.
    RunDbAction([t] { t->refresh(); });
}

// ---- Printing ----

void TF_TermEdit::printList(bool preview, const QString&)
{
    // The base window's way of printing ends in the same method as the two buttons, so the filter
    // decides the form here too.
    printFiltered(preview);
}

void TF_TermEdit::printFiltered(bool preview)
{
    Table* t = Termine();
    if (!t->isActive() || !RunDbAction([t] { t->checkBrowseMode(); }))
        return;
    const int kind = CBFilter->currentIndex();
    static const int kFormTypes[] = {31000, 32000, 33000, 34000};
    // Each filter kind has its own form family: no filter gives 31000, date and object together
    // 34000. The clamp keeps a combo box without a selection, whose index is -1, inside the array.
    const int formType = kFormTypes[std::clamp(kind, 0, 3)];
    const int chosen = SelectPrintForm(formType, 0, x() + 100, y() + 140);
    // The reports below are tied to the family, so any other result, including none chosen, ends
    // without printing.
    if (!SameFormFamily(chosen, formType))
        return;
    // These values must be read before the cursor is sent to the last and first records for the
    // range.
    const QDate current = RowValue::Date(t, "T_Date");
    const int objektNr = RowValue::Int(t, "T_Objekt");
    const QString objName = RowValue::Str(t, "T_ObjName");
    QDate d1;
    QDate d2;
    RunDbAction([&] {
        t->last();
        d1 = RowValue::Date(t, "T_Date");
        t->first();
        d2 = RowValue::Date(t, "T_Date");
    });
    const QString allObjects = QStringLiteral("alle Objekte");
    const QString objectText
        = QStringLiteral("Objekt ") + QString::number(objektNr) + QStringLiteral(" : ") + objName;
    const QString range = QStringLiteral("vom ") + DateText(d1) + QStringLiteral(" bis ") + DateText(d2);
    // The report gets the table's filter text, so it is limited in the same way as the grid.
    const QString filter = t->filter();
    const QString layout = PrintFormPath(chosen);
    RunDbAction([&] {
        switch (kind) {
        case 1:
            PrintTermlist01Report(
                preview, filter, QStringLiteral("vom ") + DateText(current), allObjects, layout);
            break;
        case 2:
            PrintTermlist02Report(preview, filter, range, objectText, layout);
            break;
        case 3:
            PrintTermlist03Report(preview, filter, QStringLiteral("vom ") + DateText(d1), objectText, layout);
            break;
        default:
            PrintTermlist00Report(preview, filter, range, allObjects, layout);
            break;
        }
    });
    ApplyFilter();
}

void TF_TermEdit::ArbeitsscheineClick(bool preview)
{
    Table* t = Termine();
    if (!F_Kalender || !t->isActive() || !RunDbAction([t] { t->checkBrowseMode(); }))
        return;
    const QDate current = RowValue::Date(t, "T_Date");
    F_Kalender->SetPos(x() + width() - 400, y() + 240);
    F_Kalender->SetDate(DateValueFromDate(current.isValid() ? current : QDate::currentDate()));
    if (F_Kalender->ShowModal() != QDialog::Accepted)
        return;
    const QDate date = DateFromDateValue(F_Kalender->GetDate());
    // Kept to return to the same appointment once the sheets are done.
    const int keep = RowValue::Int(t, "T_ID");
    // The objects of the day in the order of their appointments, each once.
    QList<QPair<int, QString>> objekte;
    {
        // A second cursor on the same file collects the objects, so neither the editor's position
        // nor its filter is involved.
        Table day(kTuloDB, QStringLiteral("TermObj.DB"));
        if (OpenStoredRows(day, {QStringLiteral("T_Date")}, {date})) {
            int previous = -1;
            for (day.first(); !day.eof(); day.next()) {
                const int objektNr = RowValue::Int(day, "T_Objekt");
                if (objektNr != previous)
                    objekte.append({objektNr, RowValue::Str(day, "T_ObjName")});
                previous = objektNr;
            }
        }
    }
    for (const auto& [objektNr, objName] : objekte) {
        // The form is asked for again for each object. Declining it ends the whole run and not
        // just this object's sheet.
        const int chosen = SelectPrintForm(41000, 0, x() + 100, y() + 140);
        if (!SameFormFamily(chosen, 41000))
            break;
        // The sheet covers one object on one day and follows the "Nur offene" box, so done
        // appointments are left out if it is ticked.
        QString filter
            = TerminFilterText(TerminFilterKind::DateObjekt, date, objektNr, CBNurOffene->isChecked());
        Table objekt(kTuloDB, QStringLiteral("Objekte.DB"));
        // This text stays if no object record matches the number; otherwise street, postcode and
        // town replace it.
        QString address = QStringLiteral("Kein Objekt angegeben");
        if (OpenFirstStoredRow(objekt, {QStringLiteral("O_Nr")}, {objektNr}))
            address = RowValue::Str(objekt, "O_Strasse") + QStringLiteral(", ")
                + RowValue::Str(objekt, "O_Plz") + QStringLiteral(" ") + RowValue::Str(objekt, "O_Ort");
        // A sheet that fails stops the remaining ones, so the user does not get the same error for
        // object after object.
        if (!RunDbAction([&] {
                PrintArbeitsschein01Report(preview, filter, DateText(date),
                    QString::number(objektNr) + QStringLiteral(" : ") + objName, address,
                    PrintFormPath(chosen));
            }))
            break;
    }
    RunDbAction([t, keep] { t->locate(QStringLiteral("T_ID"), keep); });
}

// ---- Multiple appointments ----

void TF_TermEdit::MehrfachterminClick()
{
    Table* t = Termine();
    // The copies are made from the appointment table, so a change in progress has to be settled
    // before the dialog opens.
    if (!t->isActive() || t->isEmpty() || !editable() || !RunDbAction([t] { t->checkBrowseMode(); }))
        return;
    const QDate date
        = RowValue::Date(t, "T_Date").isValid() ? RowValue::Date(t, "T_Date") : QDate::currentDate();
    ShowMultiTermForm(RowValue::Int(t, "T_Objekt"), date);
    // The reload makes new appointments show up in the grid; it also runs after a cancel, where it
    // does no harm to the data.
    RunDbAction([t] { t->refresh(); });
}

// ---- Keys, clicks, dragging ----

bool TF_TermEdit::eventFilter(QObject* watched, QEvent* e)
{
    // Returning true means the event is used up here; everything else goes on to the base window's
    // filter.
    const QEvent::Type type = e->type();
    if (watched == PanelOptionen) {
        if (type == QEvent::MouseButtonPress) {
            const auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton) {
                // Keeps the distance between mouse and panel position, which stays constant during
                // a drag. With the panel at (580, 310) and a press at (900, 500) it is (320, 190);
                // moving the mouse to (910, 520) puts the panel at (590, 330).
                dragStart_ = m->globalPosition().toPoint() - PanelOptionen->pos();
                return true;
            }
        } else if (type == QEvent::MouseMove) {
            const auto* m = static_cast<QMouseEvent*>(e);
            if (m->buttons() & Qt::LeftButton) {
                PanelOptionen->move(m->globalPosition().toPoint() - dragStart_);
                return true;
            }
        }
        return MasterDataWindow::eventFilter(watched, e);
    }
    if (watched == CBFilter && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Return applies the filter and moves on to the grid, and is held back so that nothing
        // else in the window reacts to it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ApplyFilter();
            Grid->setFocus();
            return true;
        }
    }
    const bool dbl = type == QEvent::MouseButtonDblClick;
    const bool altW = type == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_W
        && (static_cast<QKeyEvent*>(e)->modifiers() & Qt::AltModifier);
    if ((watched == LbArbeitsanweisung || watched == DBRichText || watched == DBRichText->viewport())
        && type == QEvent::MouseButtonRelease) {
        // The text dialog opens only with the right to change, but the release is used up in
        // either case.
        if (editable())
            EditDbRichText(this, DBRichText, nullptr);
        return true;
    }
    if (watched == DBEdPersNo && (dbl || altW)) {
        PickPerson();
        return true;
    }
    if (watched == DBEdTourNr && dbl) {
        PickTour();
        return true;
    }
    if (watched == DBEdAlarmDate) {
        if (dbl) {
            PickAlarmDate();
            return true;
        }
        // Entering an empty alarm date proposes the appointment's own date. The event is not used
        // up, because the field still needs it to take the focus.
        if (type == QEvent::FocusIn && RowValue::IsNull(*Termine(), "T_AlarmDate") && editable()) {
            Table* t = Termine();
            RunDbAction([t] {
                EnsureEditState(t);
                const QDate date = RowValue::Date(t, "T_Date");
                RowValue::SetDate(*t, "T_AlarmDate", date);
            });
        }
    }
    return MasterDataWindow::eventFilter(watched, e);
}

void TF_TermEdit::closeEvent(QCloseEvent* e)
{
    Table* t = Termine();
    // Closing stores a pending change. If the record is still being edited or inserted afterwards,
    // the post has failed, and the window stays open so the input is not lost.
    if (t->isActive() && (t->state() == dsEdit || t->state() == dsInsert))
        RunDbAction([t] { t->post(); });
    if (t->isActive() && (t->state() == dsEdit || t->state() == dsInsert)) {
        e->ignore();
        return;
    }
    MasterDataWindow::closeEvent(e);
    emit closed();
}

void ShowTermEditForm(int terminId)
{
    // Declared first and therefore destroyed last, so the guard is still in force while the
    // cleanup closes the tables.
    AutoRefreshGuard refreshOff;
    Table* termine = DataModule1->TabTermObj;
    Table* notes = DataModule1->TabLSKopf;
    // Must be read before the table is opened below; the cleanup closes the appointment table only
    // if it was closed at the start.
    const bool wasOpen = termine->isActive();
    // Does its work in the destructor, so it also runs on the early return when a table cannot be
    // opened. The window goes first, while its tables are still open, and its destructor releases
    // the hooks.
    struct Cleanup {
        bool wasOpen;
        ~Cleanup()
        {
            delete F_TermEdit.data();
            if (!DataModule1)
                return;
            RunDbAction([this] {
                DataModule1->TabLSKopf->close();
                DataModule1->SetTableReadOnly(DataModule1->TabTermObj, false);
                if (!wasOpen)
                    DataModule1->TabTermObj->close();
            });
        }
    } cleanup{wasOpen};
    F_TermEdit = new TF_TermEdit();
    if (!RunDbAction([&] {
            if (!termine->isActive())
                termine->open();
            if (!notes->isActive())
                notes->open();
            // With 0 the cursor stays where it is; any other number is looked up before the window
            // is shown.
            if (terminId != 0)
                termine->locate(QStringLiteral("T_ID"), terminId);
        }))
        return;
    F_TermEdit->showModal();
}
