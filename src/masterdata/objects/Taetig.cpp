/*
 * Maintains the services in TabTaetig: a grid, two formatted texts and the calculation values,
 * with pickers for dates, base unit and cost type. Most mouse and key handling runs through
 * eventFilter, which starts drags from the grid, opens the text editor and calls the pickers. The
 * table may be read-only until a calculation edit gets the focus and DBEditEnter lifts that for
 * users with the change right; the pickers and text editors do nothing while it is read-only. One
 * instance is kept in F_Taetig between CreateTaetigForm and FreeTaetigForm.
 */
#include "masterdata/objects/Taetig.h"

#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesCosts.h"
#include "core/rules/MasterRulesHooks.h"
#include "core/rules/RulesKunden.h"
#include "core/rules/RulesNumberChange.h"
#include "core/startup/Rights.h"
#include "masterdata/MasterDataFields.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/RowDatePicker.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/keys/PageFocus.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/SimpleListReports.h"
#include "shell/dialogs/Kalender.h"
#include "shell/texts/DbRtfDlg.h"

#include <QApplication>
#include <QDrag>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

QPointer<TF_Taetig> F_Taetig;

namespace
{

// One right governs the window, the copy menu and the lifting of the read-only state, so these
// cannot drift apart.
constexpr TRightFunction kTaetigRight = 8;

MasterDataSpec TaetigSpec()
{
    MasterDataSpec s = MasterDataSpec::Of({"F_Taetig", "Tätigkeiten", kTaetigRight, 21000, "tatigkeiten.html",
        "VRPlan01.ini", "Taetigkeit", "GridTaetig"});
    s.splashStatus = QStringLiteral("Taetig");
    s.setSortLabel("lbSort", "T_Nr");
    // Both callbacks run later, when a number is needed or remembered; the second therefore looks
    // up DataModule1 at the time of the call.
    s.setNumbering(
        "T_Nr", "Möchten Sie die Tätigkeitsnummer wirklich ändern?", [] { return GetNextTaetigNr(); },
        [] { RememberTaetigNr(*DataModule1); });
    s.source = DataModule1->DsTaetig;
    s.postCancelActions = false;
    s.minWidth = 780;
    return s;
}

DbEdit* AddTaetigEdit(
    QGridLayout* g, int row, const QString& label, const QString& field, const QString& name)
{
    DbEdit* edit = AddMasterDataEdit(g, DataModule1->DsTaetig, row, 0, label, field);
    edit->setObjectName(name);
    return edit;
}

// Decides whether a double click opens the date picker or arms a drag; case is ignored in the
// field name.
bool IsTaetigSeasonField(const QString& field)
{
    return field.compare(QStringLiteral("T_SaisonVon"), Qt::CaseInsensitive) == 0
        || field.compare(QStringLiteral("T_SaisonBis"), Qt::CaseInsensitive) == 0;
}

} // namespace

TF_Taetig::TF_Taetig(QWidget* parent)
    : MasterDataWindow(TaetigSpec(), parent)
{
    setMaximumSize(1024, 800);
    Grid->setColumns({{QStringLiteral("T_Nr"), QStringLiteral("Nummer"), 60},
        {QStringLiteral("T_Gruppe"), QStringLiteral("Gruppe"), 90},
        {QStringLiteral("Funcname"), QStringLiteral("Funktion"), 110},
        {QStringLiteral("T_Match"), QStringLiteral("Suchbegriff"), 280},
        {QStringLiteral("T_SaisonVon"), QStringLiteral("Saison von"), 80},
        {QStringLiteral("T_SaisonBis"), QStringLiteral("Saison bis"), 80}});

    TsDetails = addPage(QStringLiteral("TsDetails"), QStringLiteral("&Details"));
    buildDetails();
    addDetailControls(TsDetails);

    PopupTaetig = CreateNamedMenu(this, "PopupTaetig");
    Leistungssatzkopieren1
        = AddNamedAction(PopupTaetig, "Leistungssatzkopieren1", QStringLiteral("Leistungssatz kopieren"));
    connect(Leistungssatzkopieren1, &QAction::triggered, this, &TF_Taetig::Leistungssatzkopieren1Click);
    // No handler is connected: choosing it merely closes the menu.
    AddNamedAction(PopupTaetig, "Abbrechen1", QStringLiteral("Abbrechen"));
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Tested at each request, so a later applyRights takes effect without building the menu
        // again. The position arrives in widget coordinates and has to be mapped to the screen.
        if (!popupOff_)
            PopupTaetig->popup(Grid->viewport()->mapToGlobal(at));
    });

    connect(Grid, &DbGrid::dblClick, this, &TF_Taetig::GridTaetigDblClick);
    // Mouse events over the rows go to the viewport and not to the grid itself, so the filter for
    // dragging has to sit there.
    Grid->viewport()->installEventFilter(this);

    placement().storeProperty(PanelTexte, QStringLiteral("Width"));
    placement().storeProperty(PageControl1, QStringLiteral("Height"));
    finishSetup();

    // Goes through F_Taetig and not through this: the QPointer is null once the window is gone,
    // and the call then does nothing.
    MasterRulesUi().ShowTaetigRecordPosition = [] {
        if (F_Taetig)
            F_Taetig->ShowRecordPosition();
    };
}

TF_Taetig::~TF_Taetig()
{
    MasterRulesUi().ShowTaetigRecordPosition.reset();
}

void TF_Taetig::buildDetails()
{
    auto* row = new QHBoxLayout(TsDetails);
    row->setContentsMargins(6, 4, 6, 4);

    PanelTexte = NewNamed<QWidget>("PanelTexte", TsDetails);
    auto* texts = new QGridLayout(PanelTexte);
    texts->setContentsMargins(0, 0, 0, 0);
    // Builds one column of the text panel, label above text. label and edit are references to the
    // members, so each call fills one pair, which the click handlers and eventFilter use later.
    auto addText = [&](int column, const QString& caption, const QString& name, const QString& field,
                       QLabel*& label, DbRichEdit*& edit) {
        // The caption is wrapped in a link because a QLabel emits linkActivated only for links;
        // Label3Click and Label4Click hang on that signal.
        label = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(caption), PanelTexte);
        label->setObjectName(
            name == QStringLiteral("DBRETour") ? QStringLiteral("Label3") : QStringLiteral("Label4"));
        label->setToolTip(QStringLiteral("Klicken zum Bearbeiten des Textes"));
        edit = new DbRichEdit(PanelTexte);
        edit->setObjectName(name);
        edit->bind(DataModule1->DsTaetig, field);
        // Edited in the pop-up editor; a click on the text or its label opens it.
        edit->setEnabled(false);
        texts->addWidget(label, 0, column);
        texts->addWidget(edit, 1, column);
    };
    addText(0, QStringLiteral("Text für Tageslisten"), QStringLiteral("DBRETour"),
        QStringLiteral("T_TextTour"), Label3, DBRETour);
    addText(1, QStringLiteral("Text für Kontrollberichte"), QStringLiteral("DBREKontroll"),
        QStringLiteral("T_TextKontroll"), Label4, DBREKontroll);
    connect(Label3, &QLabel::linkActivated, this, [this] { Label3Click(); });
    connect(Label4, &QLabel::linkActivated, this, [this] { Label4Click(); });
    // A disabled control gets no mouse events itself; its parent sees the click.
    PanelTexte->installEventFilter(this);
    // The stretch of 1 gives all spare width to the texts; the calculation panel is added without
    // one.
    row->addWidget(PanelTexte, 1);

    auto* calc = NewNamed<QWidget>("PanelCalc", TsDetails);
    auto* g = new QGridLayout(calc);
    g->setContentsMargins(0, 0, 0, 0);
    DBEdCalcBasis = AddTaetigEdit(g, 0, QStringLiteral("Basis&einheit"), QStringLiteral("T_BasisEinheit"),
        QStringLiteral("DBEdCalcBasis"));
    DBEdCalcBasis->setToolTip(QStringLiteral("Auswahl mit Doppelclick"));
    DBEdCalcPrs = AddTaetigEdit(g, 1, QStringLiteral("&Preis/Einheit"), QStringLiteral("T_BasisPreis"),
        QStringLiteral("DBEdCalcPrs"));
    DBEdCalcMin = AddTaetigEdit(g, 2, QStringLiteral("Mi&nuten/Einheit"), QStringLiteral("T_BasisMinuten"),
        QStringLiteral("DBEdCalcMin"));
    DBEdKostart = AddTaetigEdit(
        g, 3, QStringLiteral("Kostenart"), QStringLiteral("T_KostArt"), QStringLiteral("DBEdKostart"));
    DBEdKostart->setToolTip(QStringLiteral("Auswahl mit Doppelclick oder ALT+W"));
    EdKostartText = NewNamed<QLineEdit>("EdKostartText", calc);
    EdKostartText->setReadOnly(true);
    // Only displays the text belonging to the cost type, so the Tab key passes it by.
    EdKostartText->setFocusPolicy(Qt::NoFocus);
    g->addWidget(EdKostartText, 4, 1);
    // The empty row 5 takes the spare height and keeps rows 0 to 4 together at the top.
    g->setRowStretch(5, 1);
    // Ctrl+PgDn from the grid goes to the base unit, the first thing a new service needs.
    SetPageEntry(TsDetails, DBEdCalcBasis);
    for (DbEdit* e : {DBEdCalcBasis, DBEdCalcPrs, DBEdCalcMin, DBEdKostart})
        e->installEventFilter(this);
    // textChanged is emitted for typed text and for text set by the program, so the description
    // also follows when another record fills the edit.
    connect(DBEdKostart, &QLineEdit::textChanged, this, &TF_Taetig::DBEdKostartChange);
    row->addWidget(calc);
}

// ---- Rights ----

void TF_Taetig::applyRights()
{
    // Without the change right the copy (which writes) is not offered.
    popupOff_ = !CanChange(kTaetigRight);
}

void TF_Taetig::openAuxTables()
{
    // The function names of the grid and the cost-type text beside the edit.
    for (Table* t : {DataModule1->TabTaetig, DataModule1->TabTFunc, DataModule1->TabKostart})
        if (t && !t->isActive())
            RunDbAction([t] { t->open(); });
    // Called directly because the edit's text need not change when the tables open, and then no
    // signal would refresh the description.
    DBEdKostartChange();
}

void TF_Taetig::DBEditEnter()
{
    // Lifting the read-only state is for users who may change the services; for everybody else
    // it stays until the window is left.
    if (CanChange(kTaetigRight))
        DataModule1->SetTableReadOnly(DataModule1->TabTaetig, false);
}

// ---- Grid ----

void TF_Taetig::GridTaetigDblClick()
{
    Table* t = DataModule1->TabTaetig;
    if (!t->isActive())
        return;
    const QString field = Grid->selectedFieldName();
    // The number proposal is the pattern's (GridDblClick).
    if (field.compare(QStringLiteral("T_Nr"), Qt::CaseInsensitive) == 0)
        return;
    if (IsTaetigSeasonField(field)) {
        PickTaetigDate(field, 200, PageControl1->y() + 70);
        return;
    }
    // Any other column only arms a drag. It starts in eventFilter if the mouse moves while the
    // left button is still held from the double click; the next ordinary press disarms it.
    dragArmed_ = true;
}

// Returns null when there is no row to drag. The payload is T_Nr as decimal text, so service 42
// travels as the two characters "42". The caller takes over the object; startDrag passes it on to
// the QDrag, which then owns it.
QMimeData* TF_Taetig::taetigDragData() const
{
    Table* t = DataModule1->TabTaetig;
    if (!t->isActive() || t->isEmpty())
        return nullptr;
    auto* data = new QMimeData();
    data->setData(kTaetigMimeType, QByteArray::number(RowValue::Int(t, "T_Nr")));
    return data;
}

void TF_Taetig::startDrag()
{
    // Disarmed first, because exec blocks until the drop and further mouse moves must not start a
    // second drag.
    dragArmed_ = false;
    QMimeData* data = taetigDragData();
    if (!data)
        return;
    auto* drag = new QDrag(Grid);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

// The offsets are counted from the window's top left corner, so the calendar moves along with the
// window.
void TF_Taetig::PickTaetigDate(const QString& fieldName, int leftOffset, int topOffset)
{
    Table* t = DataModule1->TabTaetig;
    if (!t->isActive() || t->isReadOnly())
        return;
    PickRowDate(t, fieldName, x() + leftOffset, y() + topOffset);
}

// ---- Calculation values ----

void TF_Taetig::DBEdKostartDblClick()
{
    Table* t = DataModule1->TabTaetig;
    if (!t->isActive() || t->isReadOnly())
        return;
    const int current = RowValue::Int(t, "T_KostArt");
    // An empty result becomes 0; this and an unchanged number leave the row alone, so that no
    // needless edit is opened. The new number is set but not posted here.
    const int chosen = SelectKostart(current, 320, x() + 140, y() + 50, QStringLiteral("A_Nr")).value_or(0);
    if (chosen == 0 || chosen == current)
        return;
    RunDbAction([&] {
        EnsureEditState(t);
        RowValue::SetInt(*t, "T_KostArt", chosen);
    });
}

void TF_Taetig::DBEdKostartChange()
{
    bool ok = false;
    // " 12 " is trimmed and looks up cost type 12. Text that is empty or not a number, such as
    // "12a", looks up 0 instead, with "Undefiniert" handed over as the text for an unknown type.
    const int nr = DBEdKostart->text().trimmed().toInt(&ok);
    EdKostartText->setText(GetKostartText(*DataModule1, ok ? nr : 0, QStringLiteral("Undefiniert")));
}

void TF_Taetig::DBEdCalcBasisDblClick()
{
    Table* t = DataModule1->TabTaetig;
    if (!t->isActive() || t->isReadOnly())
        return;
    const QString current = RowValue::Str(t, "T_BasisEinheit");
    QString chosen;
    SelectMengEinh(current, 240, 200, 300, QString(), chosen);
    if (chosen == current)
        return;
    // Unlike the cost type, the base unit is posted at once, together with whatever else is
    // pending in the row.
    RunDbAction([&] {
        EnsureEditState(t);
        RowValue::SetStr(*t, "T_BasisEinheit", chosen);
        t->post();
    });
}

void TF_Taetig::Label3Click()
{
    // The text control is disabled, so this editor is the way to change it; a closed or read-only
    // table leaves the click without effect.
    if (DataModule1->TabTaetig->isActive() && !DataModule1->TabTaetig->isReadOnly())
        EditDbRichText(this, DBRETour, nullptr);
}

void TF_Taetig::Label4Click()
{
    if (DataModule1->TabTaetig->isActive() && !DataModule1->TabTaetig->isReadOnly())
        EditDbRichText(this, DBREKontroll, nullptr);
}

bool TF_Taetig::eventFilter(QObject* watched, QEvent* e)
{
    // Viewport events are settled in this block and never reach the tests for the edits below.
    // Only the move that starts a drag is consumed; presses still go on, so row selection keeps
    // working.
    if (watched == Grid->viewport()) {
        if (e->type() == QEvent::MouseMove && dragArmed_
            && (static_cast<QMouseEvent*>(e)->buttons() & Qt::LeftButton)) {
            startDrag();
            return true;
        }
        if (e->type() == QEvent::MouseButtonPress)
            dragArmed_ = false;
        return MasterDataWindow::eventFilter(watched, e);
    }
    if (watched == PanelTexte && e->type() == QEvent::MouseButtonRelease) {
        // The position is relative to PanelTexte, as is the geometry of its children, so the two
        // compare without mapping. A release outside both texts does nothing.
        const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
        if (DBRETour->geometry().contains(at))
            Label3Click();
        else if (DBREKontroll->geometry().contains(at))
            Label4Click();
        return false;
    }
    // No return here: the edit still needs its own focus handling. The read-only state is lifted
    // on entry, before the user can type or open a picker.
    if (e->type() == QEvent::FocusIn
        && (watched == DBEdCalcBasis || watched == DBEdCalcPrs || watched == DBEdCalcMin
            || watched == DBEdKostart))
        DBEditEnter();
    // Returning true keeps the double click from the edit, which would otherwise select a word
    // after the picker has closed.
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (watched == DBEdKostart) {
            DBEdKostartDblClick();
            return true;
        }
        if (watched == DBEdCalcBasis) {
            DBEdCalcBasisDblClick();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress && watched == DBEdKostart) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_W && (k->modifiers() & Qt::AltModifier)) {
            DBEdKostartDblClick();
            return true;
        }
    }
    return MasterDataWindow::eventFilter(watched, e);
}

// ---- Copy ----

void TF_Taetig::Leistungssatzkopieren1Click()
{
    // The copy runs as one action: if a step throws, the steps after it are skipped, including the
    // final refresh.
    RunDbAction([this] {
        CopyTaetigRecord();
        DataModule1->TabTaetig->refresh();
    });
}

void TF_Taetig::CopyTaetigRecord()
{
    Table* source = DataModule1->TabTaetig;
    if (!source->isActive() || source->isEmpty())
        return;
    // A second Table on the same data does the appending, so the window's own cursor stays on the
    // source row while its values are read.
    Table copy(source->databaseName(), source->tableName());
    copy.open();
    // Copying service 17 with 45 as the next number gives a row with the values of 17 but T_Nr 45
    // and a fresh T_ID.
    const int nr = GetNextTaetigNr();
    copy.append();
    SetNextFreeID(copy, QStringLiteral("T_ID"));
    // Starting at 1 relies on T_ID being field 0; at any other position the loop would overwrite
    // the fresh ID with that of the source. Fields match by name, so the two tables may order them
    // differently. Null or missing source fields are skipped and keep what append gave them.
    for (int i = 1; i < copy.fieldCount(); ++i) {
        Field* target = copy.field(i);
        const Field* from = source->findField(target->fieldName());
        if (!from || from->isNull())
            continue;
        if (target->fieldName().compare(QStringLiteral("T_Nr"), Qt::CaseInsensitive) == 0)
            target->setAsInteger(nr);
        else
            target->setValue(from->value());
    }
    // A service without its own number still gets the new one.
    copy.fieldByName(QStringLiteral("T_Nr"))->setAsInteger(nr);
    copy.post();
    copy.close();
    // The row was added through the other Table, so the window's table has to reload before locate
    // can find it and leave the cursor on the copy.
    source->refresh();
    source->locate(QStringLiteral("T_Nr"), nr);
}

// ---- Print ----

void TF_Taetig::printList(bool preview, const QString& layoutFile)
{
    PrintTaetiglist01Report(preview, layoutFile);
}

// ---- The pre-created instance ----

void CreateTaetigForm()
{
    CreateMasterDataForm(F_Taetig);
}

void FreeTaetigForm()
{
    // F_Taetig turns null with the deletion, and deleting null does nothing, so a repeated call
    // has no effect.
    delete F_Taetig.data();
}

void ShowTaetigForm()
{
    ShowMasterDataForm(F_Taetig);
}
