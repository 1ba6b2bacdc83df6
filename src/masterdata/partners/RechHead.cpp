/*
 * Edits the head and foot text definitions in a modal dialog and hands the id of the chosen one
 * back to the caller. ChooseKopfFussText opens the table, moves to the current id and runs the
 * dialog; OK stores the row's id and sets the confirmed flag, which the caller reads after exec.
 * The texts themselves are read-only here, and a click on one opens the editor. The stored result
 * also steers the cursor, because each activation of the window goes back to that row unless an
 * edit is under way.
 */
#include "masterdata/partners/RechHead.h"

#include "core/base/CommonWindow.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/documents/DsTools.h"
#include "core/startup/Rights.h"
#include "masterdata/TableEditActions.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "shell/texts/DbRtfDlg.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace
{

// The settings tables' function: the definitions had no rights check of their own.
constexpr TRightFunction kRechHeadRight = 33;

// The QPointer turns null by itself when the dialog is destroyed, so nothing has to reset it after
// the chooser returns.
QPointer<TF_RechHead>& openRechHead()
{
    static QPointer<TF_RechHead> window;
    return window;
}

} // namespace

TF_RechHead::TF_RechHead(int resultId, QWidget* parent)
    : QDialog(parent)
    , table_(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("ORgHdef.db")))
    , placement_(QStringLiteral("VRPlan04.ini"), QStringLiteral("ObjRechHdef"))
    , result_(resultId)
{
    setObjectName(QStringLiteral("F_RechHead"));
    setWindowTitle(QStringLiteral("Definition Kopf/-Fußtexte"));
    setModal(true);
    setMinimumWidth(800);
    TabRgHDef = table_.get();

    TabRgHDef->onNewRecord = [this](Table& t) { TabRgHDefNewRecord(t); };
    // The check hangs on the table, not on a button, so it does not matter which control asks for
    // the new row.
    TabRgHDef->beforeInsert = [](Table&) {
        if (!CheckCreateRight(kRechHeadRight))
            throw EAbort();
    };
    TabRgHDef->beforeDelete = [](Table&) {
        if (!CheckDeleteRight(kRechHeadRight))
            throw EAbort();
    };
    DsRgHDef = NewNamed<DataSource>("DsRgHDef", this);
    DsRgHDef->setDataSet(TabRgHDef);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    DBNavigator1 = NewNamed<DbNavigator>("DBNavigator1", this);
    DBNavigator1->setVisibleButtons({DbNavigator::First, DbNavigator::Prior, DbNavigator::Next,
        DbNavigator::Last, DbNavigator::Insert, DbNavigator::Delete, DbNavigator::Refresh});
    DBNavigator1->setDataSource(DsRgHDef);
    // The right before the delete question, so nobody confirms what is then refused.
    DBNavigator1->beforeAction = [](DbNavigator::Button b) {
        if (b == DbNavigator::Delete && !CheckDeleteRight(kRechHeadRight))
            throw EAbort();
    };
    const TableEditActions editActions = AddTableEditActions(this, DsRgHDef);
    ActionPost = editActions.post;
    ActionCancel = editActions.cancel;
    sbtnInfo = NewNamed<QPushButton>("sbtnInfo", QStringLiteral("&?Info?"), this);
    sbtnInfo->setAutoDefault(false);
    connect(
        sbtnInfo, &QPushButton::clicked, this, [] { ShowHelpPage(QStringLiteral("dauerrechnungen.html")); });
    top->addWidget(DBNavigator1);
    top->addStretch(1);
    top->addWidget(sbtnInfo);
    layout->addLayout(top);

    auto* body = new QHBoxLayout;
    GridRg = NewNamed<DbGrid>("GridRg", this);
    GridRg->setDataSource(DsRgHDef);
    GridRg->setConfirmDelete(true);
    GridRg->setColumns({{QStringLiteral("RH_KurzBezeich"), QStringLiteral("Kurzbezeichnung"), 260}});
    GridRg->setMinimumWidth(280);
    // Without the right, Ctrl+Del is swallowed by zeroing the key, which comes in by reference;
    // the user is not asked to confirm a delete that beforeDelete would then refuse.
    GridRg->onKeyDown = [](int& key, Qt::KeyboardModifiers modifiers) {
        if (key == Qt::Key_Delete && (modifiers & Qt::ControlModifier) && !CheckDeleteRight(kRechHeadRight))
            key = 0;
    };
    connect(GridRg, &DbGrid::dblClick, this, &TF_RechHead::btnOKClick);
    PopupMenu1 = CreateNamedMenu(this, "PopupMenu1");
    AddTextline = AddNamedAction(PopupMenu1, "AddTextline", QStringLiteral("Textzeile &hinzufügen"));
    connect(AddTextline, &QAction::triggered, this, &TF_RechHead::AddTextlineClick);
    PopupMenu1->setDefaultAction(AddTextline);
    AddNamedAction(PopupMenu1, "Abbrechen1", QStringLiteral("&Abbrechen"));
    GridRg->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridRg, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(GridRg->viewport()->mapToGlobal(at)); });
    body->addWidget(GridRg);

    auto* texts = new QVBoxLayout;
    // Builds one label and text pair and stores both in the members passed by reference. A QLabel
    // has no clicked signal, and the mouse events of the text arrive at its viewport, so both are
    // watched through eventFilter.
    auto makeText = [this, texts](QLabel*& panel, DbRichEdit*& edit, const char* panelName,
                        const char* editName, const QString& caption, const char* field) {
        panel = new QLabel(caption, this);
        panel->setObjectName(QString::fromLatin1(panelName));
        panel->installEventFilter(this);
        edit = new DbRichEdit(this);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->bind(DsRgHDef, QString::fromLatin1(field));
        // Changed only through the pop-up editor.
        edit->setDataReadOnly(true);
        edit->viewport()->installEventFilter(this);
        texts->addWidget(panel);
        texts->addWidget(edit, 1);
    };
    makeText(Panel9, DBReKopf, "Panel9", "DBReKopf", QStringLiteral("Kopftext "), "RH_KopfText");
    makeText(Panel3, DBReFuss, "Panel3", "DBReFuss", QStringLiteral("Fußtext "), "RH_FussText");
    body->addLayout(texts, 1);
    layout->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    btnOK = NewNamed<QPushButton>("btnOK", QStringLiteral("&OK"), this);
    // QDialog makes its push buttons auto-default, so Enter pressed elsewhere in the window could
    // click one; OK must not be given by accident.
    btnOK->setAutoDefault(false);
    btnCancel = NewNamed<QPushButton>("btnCancel", QStringLiteral("A&bbrechen"), this);
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &TF_RechHead::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // Size and place set here are the defaults; restore() comes last so that a stored placement
    // wins over them.
    resize(820, 480);
    PlaceBelowMainForm(this, 0, 0);
    placement_.storeWindow(this, FormPlacement::Position | FormPlacement::Size);
    placement_.restore();
}

// table_ is a member and goes before QObject deletes the child widgets and DsRgHDef, so the source
// lets go of the table first.
TF_RechHead::~TF_RechHead()
{
    DsRgHDef->setDataSet(nullptr);
}

void TF_RechHead::openTable()
{
    TabRgHDef->open();
    TabRgHDef->last();
}

// Runs on every activation of the window, after the text editor and once before exec. It returns
// to the row of result_, not to the one last browsed; a row being edited is left alone, since
// moving would take the cursor off unsaved input.
void TF_RechHead::FormActivate()
{
    if (TabRgHDef->isActive() && !IsEditing(TabRgHDef))
        TabRgHDef->locate(QStringLiteral("RH_ID"), result_);
    GridRg->setFocus();
}

// Also runs on a double-click in the grid. Only this method changes result_ and confirmed_ after
// construction, so every other way out counts as cancelled. On an empty table it does nothing and
// the window stays open.
void TF_RechHead::btnOKClick()
{
    if (!TabRgHDef->isActive() || TabRgHDef->isEmpty())
        return;
    const int id = RowValue::Int(TabRgHDef, "RH_ID");
    // A refused post keeps the window open with the row.
    if (IsEditing(TabRgHDef) && !RunDbAction([this] { TabRgHDef->post(); }))
        return;
    result_ = id;
    confirmed_ = true;
    accept();
}

void TF_RechHead::AddTextlineClick()
{
    // The beforeInsert hook may throw EAbort out of append, hence the call through RunDbAction.
    if (TabRgHDef->isActive())
        RunDbAction([this] { TabRgHDef->append(); });
}

void TF_RechHead::Panel9Click()
{
    editText(DBReKopf);
}

void TF_RechHead::Panel3Click()
{
    editText(DBReFuss);
}

void TF_RechHead::editText(DbRichEdit* control)
{
    if (!TabRgHDef->isActive() || TabRgHDef->isEmpty())
        return;
    // While the editor works on this row's text, the navigator must not move to another row or
    // delete this one.
    DBNavigator1->setEnabled(false);
    // Back from the editor the window is active again: it shows the row of its result.
    auto enableAfter = qScopeGuard([this] {
        DBNavigator1->setEnabled(true);
        FormActivate();
    });
    EditDbRichText(this, control, nullptr);
}

void TF_RechHead::TabRgHDefNewRecord(Table& table)
{
    // An auto-increment id is left to the table; for other types the next free number is set here.
    if (Field* id = table.fieldByName(QStringLiteral("RH_ID")); id && id->dataType() != ftAutoInc)
        SetNextFreeID(table, QStringLiteral("RH_ID"));
    RowValue::Clear(table, "RH_KopfText");
    RowValue::Clear(table, "RH_FussText");
}

bool TF_RechHead::event(QEvent* e)
{
    // The dialog handles the activation first, so the focus FormActivate gives the grid is the
    // last word.
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

bool TF_RechHead::eventFilter(QObject* watched, QEvent* e)
{
    // The event type is tested before the members are read: the filter is already installed while
    // the constructor still builds the second pair, and events arriving then must not touch
    // pointers that are not yet set.
    if (e->type() == QEvent::MouseButtonRelease) {
        if (watched == Panel9 || watched == DBReKopf->viewport()) {
            Panel9Click();
            return true;
        }
        if (watched == Panel3 || watched == DBReFuss->viewport()) {
            Panel3Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// OK, cancel, Esc and the close box all end in done(), so this one place stores the placement,
// while the window is still open.
void TF_RechHead::done(int r)
{
    placement_.save();
    QDialog::done(r);
}

std::optional<int> ChooseKopfFussText(int currentId)
{
    auto form = std::make_unique<TF_RechHead>(currentId, FindMainForm());
    // Edits not posted when the window goes are dropped with the table.
    auto closeAfter = qScopeGuard([&form] {
        if (form->TabRgHDef->isActive()) {
            if (IsEditing(form->TabRgHDef))
                form->TabRgHDef->cancel();
            form->TabRgHDef->close();
        }
    });
    // The table must be open before FormActivate, which otherwise skips the search for currentId.
    form->openTable();
    openRechHead() = form.get();
    form->FormActivate();
    form->exec();
    if (!form->confirmed())
        return std::nullopt;
    return form->resultId();
}

// With currentId 7, OK on row 12 gives 12 and cancel gives 7. A caller that must tell OK on row 7
// from cancel needs ChooseKopfFussText.
int SelectKopfFussText(int currentId, int /*unused*/)
{
    return ChooseKopfFussText(currentId).value_or(currentId);
}

TF_RechHead* CurrentRechHead()
{
    return openRechHead();
}
