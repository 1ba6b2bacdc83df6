/*
 * Shows the service rows of the current object in a grid and lets the user fill them by picker,
 * popup menu or drag and drop. Double click, Alt+W, Alt+K and the add item end in
 * selectTaetigkeitColumn, which chooses the picker from the column's field name. Leaving a column
 * runs GridOTaetigColExit, which can send the cursor back while the row's service number is not in
 * the catalogue. The rights set by ApplyRights steer menu, keys, pickers and drops alike.
 * DataModule1 must exist before the page is built, because the constructor takes the grid's data
 * source from it.
 */
#include "masterdata/objects/ObjTaetigPage.h"

#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/CommonDBGrid.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesReference.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/RowDatePicker.h"
#include "masterdata/objects/Taetig.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "shell/dialogs/DbSelect.h"
#include "shell/dialogs/Kalender.h"
#include "shell/texts/RtfDlg.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>

namespace
{

const QString kObjTaetigInvalidText
    = QStringLiteral("Objekt-Tätigkeit: ") + QStringLiteral("Sie müssen eine gültige Nummer eingeben");

// Null while there is no data module. The picker methods do not test for this themselves; they
// rely on selectTaetigkeitColumn having done so.
Table* ObjTaetigTable()
{
    return DataModule1 ? DataModule1->TabObjTaetig : nullptr;
}

// True while the current row is being changed or is new and not yet posted. The caller must pass a
// valid table.
bool ObjTaetigEditing(const Table* t)
{
    return t->state() == dsEdit || t->state() == dsInsert;
}

// The service number a drag carries; 0 when it carries none.
int DroppedTaetigNr(const QMimeData* data)
{
    if (!data || !data->hasFormat(kTaetigMimeType))
        return 0;
    // The number travels as Latin-1 text: " 12 " gives 12, while "abc", "0" and "-3" all come out
    // as 0.
    bool ok = false;
    const int nr = QString::fromLatin1(data->data(kTaetigMimeType)).trimmed().toInt(&ok);
    return ok && nr > 0 ? nr : 0;
}

} // namespace

ObjTaetigPage::ObjTaetigPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheetTaetigkeit"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    GridOTaetig = NewNamed<DbGrid>("GridOTaetig", this);
    GridOTaetig->setDataSource(DataModule1->DsObjTaetig);
    GridOTaetig->setAutoSort(false);
    GridOTaetig->setColumns({{QStringLiteral("TS_Taetigkeit"), QStringLiteral("T.-Nr."), 50},
        {QStringLiteral("TsTaetigname"), QStringLiteral("Bezeichnung der Tätigkeit"), 260, {}, true, {},
            true},
        {QStringLiteral("TS_StartDatum"), QStringLiteral("Ersttermin"), 80},
        {QStringLiteral("ModusName"), QStringLiteral("Ausf.-Intervall"), 140, {}, true, {}, true},
        {QStringLiteral("TS_Wtag"), QStringLiteral("Wochentage"), 80},
        {QStringLiteral("TS_ServiceID"), QStringLiteral("D"), 24},
        {QStringLiteral("TS_Param"), QStringLiteral("Zusatz"), 200}});
    // Services that start alike are told apart by their ends: they take the page's free room.
    GiveFreeRoomToCutTextsAlways(*GridOTaetig);
    GridOTaetig->setToolTip(QStringLiteral(
        "Doppelklick oder ALT+W: Auswahl; Tätigkeiten aus dem Tätigkeitenfenster hierher ziehen"));
    // Qt sends the drag events of a scroll area to its viewport, so the drop setting and the
    // filter for them belong there and not on the grid.
    GridOTaetig->viewport()->setAcceptDrops(true);
    GridOTaetig->viewport()->installEventFilter(this);
    // With this policy a right click arrives as a context menu event, which eventFilter answers
    // with PopupTaetig.
    GridOTaetig->setContextMenuPolicy(Qt::DefaultContextMenu);
    GridOTaetig->installEventFilter(this);
    connect(GridOTaetig, &DbGrid::dblClick, this, &ObjTaetigPage::SelectTaetigkeit);
    // A key is taken away from the grid by setting it to 0. Insert and Ctrl+Delete need their own
    // tests here because the grid's read-only state follows the change right alone.
    GridOTaetig->onKeyDown = [this](int& key, Qt::KeyboardModifiers modifiers) {
        if ((modifiers & Qt::AltModifier) && (key == Qt::Key_K || key == Qt::Key_W)) {
            key = 0;
            SelectTaetigkeit();
        } else if (key == Qt::Key_Insert && !canCreate_) {
            key = 0;
        } else if (key == Qt::Key_Delete && (modifiers & Qt::ControlModifier) && !canDelete_) {
            key = 0;
        }
    };
    // Qt reports the move after it has happened, so the exit check runs late and puts the cursor
    // back if it fails. Moves to another row, moves without a valid start or end and moves while
    // the grid has no focus are not checked.
    connect(GridOTaetig->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& now, const QModelIndex& before) {
            if (colExitBusy_ || !before.isValid() || !now.isValid() || now.row() != before.row()
                || now.column() == before.column() || !GridOTaetig->hasFocus())
                return;
            // Header sections can stand in another order than the model's columns, so the column
            // is turned into its visual position, which GridOTaetigColExit and setSelectedIndex
            // work with.
            const int left = GridOTaetig->horizontalHeader()->visualIndex(before.column());
            if (GridOTaetigColExit(left))
                return;
            // Going back is a column change too; without the flag it would start the same check
            // again and open the picker a second time.
            colExitBusy_ = true;
            GridOTaetig->setSelectedIndex(left);
            colExitBusy_ = false;
        });
    layout->addWidget(GridOTaetig);

    GridSelInterv = NewNamed<DbGrid>("GridSelInterv", this);
    GridSelInterv->setColumns({{QStringLiteral("A_Sort"), QStringLiteral("Nr."), 40},
        {QStringLiteral("AI_Text"), QStringLiteral("Ausführungsintervall"), 220}});
    GridSelInterv->hide();

    PopupTaetig = CreateNamedMenu(this, "PopupTaetig");
    auto item = [this](const QString& text, const char* name, void (ObjTaetigPage::*slot)()) {
        QAction* a = PopupTaetig->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    nachoben1 = item(QStringLiteral("nach oben"), "nachoben1", &ObjTaetigPage::nachoben1Click);
    nachunten1 = item(QStringLiteral("nach unten"), "nachunten1", &ObjTaetigPage::nachunten1Click);
    Taetigkeithinzufuegen1 = item(QStringLiteral("Tätigkeit hinzufügen"), "Taetigkeithinzufuegen1",
        &ObjTaetigPage::Taetigkeithinzufuegen1Click);
    TerminVorschau1
        = item(QStringLiteral("Termin-Vorschau"), "TerminVorschau1", &ObjTaetigPage::TerminVorschau1Click);
    Angebotbernehmen1 = item(
        QStringLiteral("Angebot übernehmen"), "Angebotbernehmen1", &ObjTaetigPage::Angebotbernehmen1Click);
    KontrollListeerstellen1 = item(QStringLiteral("Kontroll-Liste erstellen"), "KontrollListeerstellen1",
        &ObjTaetigPage::KontrollListeerstellen1Click);
    PopupTaetig->addSeparator();
    AddNamedAction(PopupTaetig, "Abbruch1", QStringLiteral("Abbruch"));
    connect(PopupTaetig, &QMenu::aboutToShow, this, &ObjTaetigPage::PopupTaetigPopup);
    // Sets the first enabled states. The actions must all exist by now, because the method uses
    // them without a test.
    PopupTaetigPopup();

    // A new row of the data module puts the grid on its service column.
    ReferenceUi().SelectObjektTaetigField = [this](const QString& name) { selectField(name); };
}

ObjTaetigPage::~ObjTaetigPage()
{
    // The hook holds a lambda that captures this page, so it has to be cleared before the page is
    // gone.
    ReferenceUi().SelectObjektTaetigField.reset();
}

void ObjTaetigPage::ObjectChanged()
{
    Table* t = ObjTaetigTable();
    // The object window closes this table when it is hidden, so it may have to be opened again
    // here. The menu is refreshed afterwards because its items depend on whether the new object
    // has rows.
    if (t && !t->isActive())
        RunDbAction([t] { t->open(); });
    PopupTaetigPopup();
}

void ObjTaetigPage::ApplyRights(bool canChange, bool canCreate, bool canDelete)
{
    canChange_ = canChange;
    canCreate_ = canCreate;
    canDelete_ = canDelete;
    // This covers typing in the cells; pickers and drops write to the table directly and therefore
    // test canChange_ themselves.
    GridOTaetig->setReadOnly(!canChange);
    PopupTaetigPopup();
}

QWidget* ObjTaetigPage::hostWindow() const
{
    return window();
}

// The column is a position in the grid, as selectedIndex returns it. Number and name count alike,
// since both open the service picker.
bool ObjTaetigPage::isServiceColumn(int column) const
{
    const QString field = GridOTaetig->columnFieldName(column);
    return field.compare(QStringLiteral("TS_Taetigkeit"), Qt::CaseInsensitive) == 0
        || field.compare(QStringLiteral("TsTaetigname"), Qt::CaseInsensitive) == 0;
}

void ObjTaetigPage::selectField(const QString& fieldComponentName)
{
    // Moving the column here must not run the column-exit check.
    colExitBusy_ = true;
    SelectGridFieldByName(GridOTaetig, fieldComponentName);
    colExitBusy_ = false;
}

// ---- Editing by column ----

void ObjTaetigPage::SelectTaetigkeit()
{
    selectTaetigkeitColumn(GridOTaetig->selectedFieldName());
}

// Gate for the column pickers: table and change right are tested once here, so the select methods
// below can use the table at once. A column without a picker, such as TS_Wtag, passes through
// without effect.
void ObjTaetigPage::selectTaetigkeitColumn(const QString& fieldName)
{
    Table* t = ObjTaetigTable();
    if (!t || !t->isActive() || !canChange_)
        return;
    const auto is = [&fieldName](const char* name) { return IsFieldName(fieldName, name); };
    if (is("TS_Taetigkeit") || is("TsTaetigname"))
        selectService();
    else if (is("ModusName"))
        selectInterval();
    else if (is("TS_StartDatum"))
        selectStartDate();
    else if (is("TS_Param"))
        selectFormFile();
}

void ObjTaetigPage::selectService()
{
    Table* t = ObjTaetigTable();
    const QWidget* w = hostWindow();
    const int start = RowValue::Int(t, "TS_Taetigkeit");
    // A picker left without a choice gives 0. With service 12 in the row, 0 and 12 end the method
    // before the row goes into edit state, while 15 is written.
    const int chosen
        = SelectTaetigNr(start, 440, w->x(), w->y(), RowValue::Str(t, "TsTaetigname"), QString()).value_or(0);
    if (chosen == 0 || chosen == start)
        return;
    // There is no post here, so the row stays open for its other columns until it is posted or
    // cancelled.
    RunDbAction([&] {
        EnsureEditState(t);
        RowValue::SetInt(*t, "TS_Taetigkeit", chosen);
    });
}

void ObjTaetigPage::selectInterval()
{
    Table* t = ObjTaetigTable();
    const QWidget* w = hostWindow();
    GridSelInterv->setFixedHeight(365);
    // The key goes in as the row's present interval and comes back as the chosen AI_ID. If the
    // picker returns false, the row is not touched.
    QVariant key = RowValue::Value(*t, "TS_Modus");
    QString sortField = QStringLiteral("A_Sort");
    if (!SelectFromTableUnfiltered(GridSelInterv, QStringLiteral("AI_ID"), key, w->x() + 40, w->y() + 140,
            QStringLiteral("Ausführungsintervall auswählen"), kTuloDB,
            DataModule1->TabAusfInterv->tableName(), sortField))
        return;
    RunDbAction([&] {
        EnsureEditState(t);
        RowValue::SetInt(*t, "TS_Modus", key.toInt());
    });
}

void ObjTaetigPage::selectStartDate()
{
    Table* t = ObjTaetigTable();
    const QWidget* w = hostWindow();
    // The page does not start at the window's top, so its offset inside the window is added: a
    // window at y 100 with the page at 300 gives 500 for the date picker.
    const int pageTop = mapTo(w, QPoint(0, 0)).y();
    PickRowDate(t, QStringLiteral("TS_StartDatum"), w->x() + 370, w->y() + pageTop + 100);
}

void ObjTaetigPage::selectFormFile()
{
    Table* t = ObjTaetigTable();
    // Only rows with TS_Func 1 have a form file in TS_Param; for other rows the column opens
    // nothing.
    if (RowValue::Int(t, "TS_Func") != 1)
        return;
    const QWidget* w = hostWindow();
    const QString stored = RowValue::Str(t, "TS_Param");
    QString name = stored;
    // EditRtfFile changes the name in place, so the stored copy shows afterwards whether there is
    // anything to write.
    EditRtfFile(name, QStringLiteral("Formularvorlagen bearbeiten"), MandantFormPath, w->x() + 100,
        w->y() + 32, 640, 400, w->x(), w->y(), w->width(), w->height());
    if (name == stored)
        return;
    RunDbAction([&] {
        EnsureEditState(t);
        RowValue::SetStr(*t, "TS_Param", name);
        // Unlike the service and interval pickers this one posts at once, which also stores other
        // open changes of the row.
        t->post();
    });
}

// Tests the service number of the current row, including one that is not yet posted. A missing
// table counts as not found.
bool ObjTaetigPage::ObjTaetigServiceExists()
{
    Table* t = ObjTaetigTable();
    Table* lookup = DataModule1->TabLUTaetig;
    if (!t || !lookup)
        return false;
    if (!lookup->isActive())
        lookup->open();
    return lookup->locate(QStringLiteral("T_Nr"), RowValue::Int(t, "TS_Taetigkeit"));
}

bool ObjTaetigPage::GridOTaetigColExit(int column)
{
    Table* t = ObjTaetigTable();
    // Without an open table or the change right the user could not correct the row, so the cursor
    // must be free to leave. The same holds while the data module's new-record flag is set.
    if (!t || !t->isActive() || !canChange_ || DataModule1->GetNewRecordFlag())
        return true;
    // An empty list has nothing to check, but a first row still being inserted does, hence the
    // second test.
    if (t->isEmpty() && !ObjTaetigEditing(t))
        return true;
    if (ObjTaetigServiceExists())
        return true;
    // The picker of the column just left is offered first. If that was the number or the name, the
    // choice is already in the open row and the repeated test finds it.
    selectTaetigkeitColumn(GridOTaetig->columnFieldName(column));
    if (ObjTaetigServiceExists())
        return true;
    // Throwing inside RunDbAction gives the message the same path as a failed table action. Its
    // result is not needed, because the column is refused either way.
    RunDbAction([] { throw EDatabaseError(kObjTaetigInvalidText); });
    return false;
}

// ---- Adding ----

void ObjTaetigPage::PopupTaetigPopup()
{
    Table* t = ObjTaetigTable();
    const bool hasRow = t && t->isActive() && !t->isEmpty();
    const PlanningHooks& planning = AppHooks().planning;
    nachoben1->setEnabled(canChange_ && hasRow);
    nachunten1->setEnabled(canChange_ && hasRow);
    // Adding opens the picker of the selected column, so the item is offered only on a column that
    // leads to the service picker.
    Taetigkeithinzufuegen1->setEnabled(canCreate_ && isServiceColumn(GridOTaetig->selectedIndex()));
    Angebotbernehmen1->setEnabled(canChange_ && canCreate_);
    // The planning windows come with the planning module.
    TerminVorschau1->setEnabled(hasRow && planning.CreateTermPrevForm.isSet() && planning.FillTermPrev.isSet()
        && planning.ShowTermPrevForm.isSet());
    KontrollListeerstellen1->setEnabled(planning.ShowPlanCheckForm.isSet());
}

void ObjTaetigPage::Taetigkeithinzufuegen1Click()
{
    Table* t = ObjTaetigTable();
    // Tests the conditions again, because this slot can also be called without going through the
    // menu.
    if (!t || !canCreate_ || !isServiceColumn(GridOTaetig->selectedIndex()))
        return;
    // If opening or appending fails, the picker stays closed, since its choice would land in a row
    // that was there before.
    if (!RunDbAction([t] {
            if (!t->isActive())
                t->open();
            t->append();
        }))
        return;
    SelectTaetigkeit();
}

bool ObjTaetigPage::GridOTaetigDragOver(const QMimeData* data) const
{
    // Runs repeatedly during a drag, so it answers from the table's state and changes nothing.
    const Table* t = ObjTaetigTable();
    if (!t || !t->isActive() || !canChange_ || DroppedTaetigNr(data) == 0)
        return false;
    // An empty list takes the service in a new row.
    return canCreate_ || !t->isEmpty() || ObjTaetigEditing(t);
}

bool ObjTaetigPage::GridOTaetigDragDrop(const QMimeData* data)
{
    // Past this test the table is open and the dragged number is above 0, so the lines below need
    // no further checks.
    if (!GridOTaetigDragOver(data))
        return false;
    Table* t = ObjTaetigTable();
    const int nr = DroppedTaetigNr(data);
    // In a list with rows the drop replaces the service of the current row, not of the row under
    // the pointer. The post stores it at once, without waiting for the user.
    const bool done = RunDbAction([&] {
        if (t->isEmpty() && !ObjTaetigEditing(t))
            t->append();
        else
            EnsureEditState(t);
        RowValue::SetInt(*t, "TS_Taetigkeit", nr);
        t->post();
    });
    // A first row may have been added, which changes the state of the move and preview items.
    PopupTaetigPopup();
    return done;
}

bool ObjTaetigPage::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == GridOTaetig->viewport()) {
        switch (e->type()) {
        // In Qt the enter and move events derive from QDropEvent, so one cast serves all three.
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            // Entering and moving ask whether the drop would be taken; the drop takes it.
            auto* d = static_cast<QDropEvent*>(e);
            const bool taken = e->type() == QEvent::Drop ? GridOTaetigDragDrop(d->mimeData())
                                                         : GridOTaetigDragOver(d->mimeData());
            if (taken)
                d->acceptProposedAction();
            else
                d->ignore();
            // The event ends here even when it was refused, so that the grid does not give an
            // answer of its own.
            return true;
        }
        default:
            break;
        }
    } else if (watched == GridOTaetig && e->type() == QEvent::ContextMenu) {
        PopupTaetig->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

// ---- Planning ----

void ObjTaetigPage::TerminVorschau1Click()
{
    const PlanningHooks& planning = AppHooks().planning;
    Table* t = ObjTaetigTable();
    // These are the conditions of the menu item. The order below is fixed: the form is created,
    // filled with the row's object and service, then shown, and a false result from
    // CreateTermPrevForm stops the sequence.
    if (!t || !t->isActive() || t->isEmpty() || !planning.CreateTermPrevForm.isSet()
        || !planning.FillTermPrev.isSet() || !planning.ShowTermPrevForm.isSet())
        return;
    if (!planning.CreateTermPrevForm())
        return;
    planning.FillTermPrev(0, RowValue::Int(t, "TS_Objekt"), RowValue::Int(t, "TS_Taetigkeit"), true);
    planning.ShowTermPrevForm();
}

void ObjTaetigPage::KontrollListeerstellen1Click()
{
    if (AppHooks().planning.ShowPlanCheckForm.isSet())
        AppHooks().planning.ShowPlanCheckForm();
}
