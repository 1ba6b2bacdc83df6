#include "masterdata/MasterDataWindow.h"

#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/WindowToolBar.h"
#include "core/data/CommonDB.h"
#include "core/data/CommonDBGrid.h"
#include "core/data/Datamod1.h"
#include "core/documents/DsTools.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "masterdata/RecordPositionLabels.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/keys/PageFocus.h"
#include "platform/ui/source/DataEditGuard.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/FlowingColumn.h"
#include "platform/ui/window/OverflowScroll.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/registry/SelForm.h"
#include "shell/dialogs/GridSearch.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace
{

// The old system colours of the focus look.
QColor InfoBackColor()
{
    return QColor(0xFF, 0xFF, 0xE1);
}

QColor WindowBackColor()
{
    return QColor(Qt::white);
}

void SetEditBackground(QLineEdit* edit, const QColor& color)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, color);
    edit->setPalette(p);
}

bool IsCtrlKey(const QKeyEvent* e, int key)
{
    return e->key() == key && (e->modifiers() & Qt::ControlModifier);
}

} // namespace

MasterDataSpec MasterDataSpec::Of(const MasterDataNames& names)
{
    MasterDataSpec s;
    s.objectName = QLatin1String(names.objectName);
    s.caption = QString::fromUtf8(names.caption);
    s.function = names.function;
    s.listFormType = names.listFormType;
    s.helpPage = QLatin1String(names.helpPage);
    s.placementFile = QLatin1String(names.placementFile);
    s.placementSection = QLatin1String(names.placementSection);
    s.gridName = QLatin1String(names.gridName);
    return s;
}

void MasterDataSpec::setSortLabel(const char* labelName, const char* defaultField)
{
    sortLabelName = QLatin1String(labelName);
    defaultSortField = QLatin1String(defaultField);
}

void MasterDataSpec::setNumbering(
    const char* field, const char* question, std::function<int()> next, std::function<void()> remember)
{
    numberField = QLatin1String(field);
    numberQuestion = QString::fromUtf8(question);
    nextNumber = std::move(next);
    rememberNumber = std::move(remember);
}

MasterDataWindow::MasterDataWindow(const MasterDataSpec& spec, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , spec_(spec)
    , placement_(spec.placementFile, spec.placementSection)
{
    setObjectName(spec.objectName);
    setWindowTitle(spec.caption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(spec.width, spec.height);
    setMinimumSize(spec.minWidth, spec.minHeight);
    if (!spec.splashStatus.isEmpty() && AppHooks().shell.SetSplashStatus.isSet())
        AppHooks().shell.SetSplashStatus(spec.splashStatus);

    const WindowToolBar frame = CreateWindowToolBar(this, spec.source,
        {DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last, DbNavigator::Insert,
            DbNavigator::Delete, DbNavigator::Refresh});
    QVBoxLayout* outer = frame.outer;
    QHBoxLayout* bar = frame.row;
    ToolBar = frame.bar;
    DBNavigator = frame.navigator;
    DBNavigator->setConfirmDelete(false);
    DBNavigator->beforeAction = [this](DbNavigator::Button b) { navigatorBeforeAction(b); };
    bar->addSpacing(12);
    LabelSearch = NewNamed<QLabel>("Label1", QStringLiteral("&Suchen"), ToolBar);
    EditSearch = NewNamed<QLineEdit>("EditSearch", ToolBar);
    EditSearch->setMinimumWidth(160);
    LabelSearch->setBuddy(EditSearch);
    bar->addWidget(LabelSearch);
    bar->addWidget(EditSearch);
    ActionPost = NewNamed<QAction>("ActionPost", QStringLiteral("Überneh&men"), this);
    ActionPost->setShortcut(QKeySequence(Qt::Key_F10));
    ActionCancel = NewNamed<QAction>("ActionCancel", QStringLiteral("&Abbrechen"), this);
    ActionCancel->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
    for (QAction* a : {ActionPost, ActionCancel}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    // Details being entered go with the window's row. A new row nobody typed into is posted as
    // asked (its defaults are a record of their own), not dropped as on leaving it.
    connect(ActionPost, &QAction::triggered, this, [this] {
        if (leaveLostSession())
            return;
        Table* t = table();
        if (t && t->state() == dsInsert && !t->isModified())
            RunDbAction([t] { t->post(); });
        else
            PostPendingEdits(this);
    });
    connect(ActionCancel, &QAction::triggered, this, [this] {
        if (leaveLostSession())
            return;
        if (Table* t = table(); IsEditing(t))
            RunDbAction([t] { t->cancel(); });
    });
    if (spec_.postCancelActions) {
        for (QAction* a : {ActionPost, ActionCancel}) {
            if (!spec_.postCancelButtons)
                break;
            AddToolBarAction(frame, a);
        }
        auto sync = [this] {
            const bool editing = IsEditing(table());
            ActionPost->setEnabled(editing);
            ActionCancel->setEnabled(editing);
        };
        if (spec_.source)
            connect(spec_.source, &DataSource::stateChanged, this, sync);
        sync();
    } else {
        ActionPost->setEnabled(false);
        ActionCancel->setEnabled(false);
    }
    bar->addStretch(1);
    sbtnInfo = NewNamed<QToolButton>("sbtnInfo", ToolBar);
    sbtnInfo->setText(QStringLiteral("&?Info?"));
    connect(sbtnInfo, &QToolButton::clicked, this, &MasterDataWindow::sbtnInfoClick);
    bar->addWidget(sbtnInfo);
    outer->addWidget(ToolBar);

    // Grid and side panel.
    auto* middle = new QHBoxLayout();
    Grid = new DbGrid(this);
    Grid->setObjectName(spec.gridName);
    Grid->setConfirmDelete(false);
    Grid->setDataSource(spec.source);
    QFont titleFont = Grid->horizontalHeader()->font();
    titleFont.setBold(true);
    Grid->horizontalHeader()->setFont(titleFont);
    Grid->onKeyDown = [this](int& key, Qt::KeyboardModifiers m) { gridKeyDown(key, m); };
    connect(Grid, &DbGrid::dblClick, this, [this] { GridDblClick(false); });
    gridFocus_ << connect(Grid, &DbGrid::entered, this, [this] { SetGridColor(Grid, InfoBackColor()); })
               << connect(Grid, &DbGrid::exited, this, [this] { SetGridColor(Grid, WindowBackColor()); });
    middle->addWidget(Grid, 1);
    Panel2 = NewNamed<QWidget>("Panel2", this);
    if (spec.sideFlows)
        sideLayout_ = new FlowingColumn(Panel2);
    else
        sideLayout_ = new QVBoxLayout(Panel2);
    sideLayout_->setContentsMargins(2, 2, 2, 2);
    sbtnPrint = NewNamed<QPushButton>("sbtnPrint", QStringLiteral("&Druck"), Panel2);
    sbtnPrint->setProperty("Tag", 0);
    sbtnPreview = NewNamed<QPushButton>("sbtnPreview", QStringLiteral("&Vorschau"), Panel2);
    sbtnPreview->setProperty("Tag", 1);
    for (QPushButton* b : {sbtnPrint, sbtnPreview}) {
        connect(b, &QPushButton::clicked, this, [this, b] { sbtnPrintClick(b->property("Tag").toInt()); });
        sideLayout_->addWidget(b);
    }
    sideLayout_->addStretch(1);
    middle->addWidget(Panel2);
    outer->addLayout(middle, 1);

    PageControl1 = NewNamed<QTabWidget>("PageControl1", this);
    PageControl1->setFixedHeight(spec.pagesHeight);
    // Pages wider than a small screen scroll sideways.
    pagesArea_ = OverflowScroll(PageControl1, Qt::Horizontal, this);
    outer->addWidget(pagesArea_);

    SortLabel = setUpSearch(this, EditSearch, Grid, spec.sortLabelName, spec.defaultSortField);
    connect(search_, &GridSearch::sorted, this, &MasterDataWindow::sorted);
    EditSearch->installEventFilter(this);
    // The search box's text moves the table (GridSearch); the row found is then remembered.
    connect(EditSearch, &QLineEdit::textChanged, this, [this] {
        if (Table* t = table(); t && t->isActive())
            rememberNumber();
    });

    setTabOrder(EditSearch, Grid);
    setTabOrder(Grid, PageControl1);
    // Ctrl+PgUp on the page tabs goes back to the grid as from the fields.
    PageControl1->tabBar()->installEventFilter(this);
}

MasterDataWindow::~MasterDataWindow()
{
    if (Table* t = table(); t && DataModule1)
        DataModule1->SetTableReadOnly(t, false);
}

Table* MasterDataWindow::table() const
{
    return spec_.source ? spec_.source->dataSet() : nullptr;
}

QWidget* MasterDataWindow::addPage(const QString& objectName, const QString& caption)
{
    return AddNamedPage(PageControl1, objectName, caption);
}

void MasterDataWindow::addDetailControls(QWidget* page)
{
    const QList<QWidget*> children = page->findChildren<QWidget*>();
    for (QWidget* w : children) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w)
            || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QAbstractButton*>(w))
            w->installEventFilter(this);
    }
}

void MasterDataWindow::bindNumberEdit(DbEdit* edit)
{
    edit->setProperty("numberEdit", true);
    edit->installEventFilter(this);
}

void MasterDataWindow::finishSetup()
{
    // The detail pages are as high as the window's own measure, or as their controls need; the
    // window is as wide as they need where the screen has room. Without pages the grid takes
    // their room.
    const QSize pages = PageControl1->minimumSizeHint();
    const int pagesHeight = std::max(spec_.pagesHeight, pages.height());
    PageControl1->setFixedHeight(pagesHeight);
    pagesArea_->setFixedHeight(pagesHeight);
    pagesArea_->setVisible(!PageControl1->isHidden());
    if (spec_.sideFlows) {
        // As high as every side button needs in one column; placing it on a lower screen lets the
        // column flow into a second one. Measured without touching the column's least height: a
        // least height set for a moment stays in the layout's measure and would keep the window
        // that high on every screen.
        const int lacking = Panel2->sizeHint().height()
            - std::max(Panel2->minimumSizeHint().height(), Grid->minimumSizeHint().height());
        resize(width(), std::max(height(), layout()->totalMinimumSize().height() + std::max(0, lacking)));
    }
    PlaceBelowMainForm(this, 0, 0, 0);
    if (!PageControl1->isHidden()) {
        const QMargins margins = layout()->contentsMargins();
        const int wanted = margins.left() + pages.width() + margins.right();
        resize(std::max(width(), std::min(wanted, screen()->availableGeometry().width())), height());
    }
    PageControl1->setCurrentIndex(0);
    placement_.storeWindow(this, FormPlacement::Position | FormPlacement::Size);
    placement_.storeProperty(Grid, QStringLiteral("Columns"));
    if (SortLabel)
        placement_.storeProperty(SortLabel, QStringLiteral("Caption"));
    placement_.restore();
    // The list's columns whole where the screen has room, also after widths stored narrower.
    FitWindowToColumnsWhenShown(*this, *Grid);
    // A column flowing into a second one narrows the grid: its columns share what is left.
    if (spec_.sideFlows)
        FitColumnsToGridAlways(*Grid);
    else
        GiveFreeRoomToCutTextsAlways(*Grid);
}

void MasterDataWindow::savePlacement()
{
    placement_.save();
}

void MasterDataWindow::showModal()
{
    QEventLoop loop;
    connect(this, &MasterDataWindow::closed, &loop, &QEventLoop::quit);
    RunWindowModal(this, loop);
}

void MasterDataWindow::sorted(int column, const QString& field)
{
    sortField_ = field;
    // Back from another window the list is sorted again as it was; the cell the worker left
    // stays current, so a click into it is the first there and typing replaces its value.
    if (column >= 0 && !(activating_ && activatedBefore_))
        Grid->setSelectedIndex(column);
    if (SortLabel && !field.isEmpty())
        SortLabel->setText(field);
}

// ---- Activation ----

void MasterDataWindow::FormActivate()
{
    if (activating_)
        return;
    activating_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{activating_};
    const TRightFunction fn = spec_.function;
    sbtnPrint->setVisible(CanPrint(fn));
    Table* t = table();
    if (!CanChange(fn) && DataModule1)
        DataModule1->SetTableReadOnly(t, true);
    if (!CanDelete(fn) && !deleteRemoved_) {
        // Removed for good while the window lives.
        deleteRemoved_ = true;
        QVector<DbNavigator::Button> shown;
        for (int b = 0; b < DbNavigator::ButtonCount; ++b) {
            const auto button = DbNavigator::Button(b);
            if (button != DbNavigator::Delete && DBNavigator->isButtonVisible(button))
                shown << button;
        }
        DBNavigator->setVisibleButtons(shown);
    }
    applyRights();
    if (SortLabel)
        sortByField(SortLabel->text());
    else if (Grid->columnCount() > 0)
        sortByField(Grid->columnFieldName(0));
    activatedBefore_ = true;
    openAuxTables();
    // A field holding a value the user typed keeps the keyboard: back from another window the
    // next key goes on in it, never into the list's number cell.
    const auto* typed = qobject_cast<const DbEdit*>(focusWidget());
    if (!typed || !typed->holdsTypedValue())
        Grid->setFocus();
}

void MasterDataWindow::FormDeactivate()
{
    if (DataModule1)
        DataModule1->SetTableReadOnly(table(), false);
}

bool MasterDataWindow::event(QEvent* e)
{
    // A picker or the calendar over the window leaves it as a box does: its activation handlers
    // (focus to the list, a new sort, read-only switches) do not run, and the keyboard is back where
    // it was.
    if (e->type() == QEvent::WindowActivate) {
        if (QWidget* from = modalReturn_.take())
            from->setFocus(Qt::ActiveWindowFocusReason);
        else
            FormActivate();
    } else if (e->type() == QEvent::WindowDeactivate) {
        if (!modalReturn_.deactivated(*this))
            FormDeactivate();
    }
    return QWidget::event(e);
}

bool MasterDataWindow::leaveLostSession()
{
    // Nothing can be stored any more: what was typed is named once, and the window closes.
    if (!LeaveLostSession(this))
        return false;
    QTimer::singleShot(0, this, &QWidget::close);
    return true;
}

void MasterDataWindow::closeEvent(QCloseEvent* e)
{
    savePlacement();
    FormDeactivate();
    QWidget::closeEvent(e);
}

// ---- Search box ----

void MasterDataWindow::EditSearchEnter()
{
    SetEditBackground(EditSearch, InfoBackColor());
    DBNavigator->setEnabled(false);
}

void MasterDataWindow::EditSearchExit()
{
    SetEditBackground(EditSearch, WindowBackColor());
    DBNavigator->setEnabled(true);
    rememberNumber();
}

void MasterDataWindow::rememberNumber()
{
    if (spec_.rememberNumber && table() && table()->isActive())
        spec_.rememberNumber();
}

// ---- Keys ----

bool MasterDataWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == EditSearch) {
        if (e->type() == QEvent::FocusIn)
            EditSearchEnter();
        else if (e->type() == QEvent::FocusOut)
            EditSearchExit();
        else if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (IsCtrlKey(k, Qt::Key_PageDown)) {
                FocusCurrentPage(PageControl1);
                return true;
            }
        }
        return QWidget::eventFilter(watched, e);
    }
    if (e->type() == QEvent::MouseButtonDblClick && watched->property("numberEdit").toBool()) {
        GridDblClick(true);
        return true;
    }
    if (e->type() == QEvent::KeyPress && IsCtrlKey(static_cast<QKeyEvent*>(e), Qt::Key_PageUp)) {
        Grid->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void MasterDataWindow::gridKeyDown(int& key, Qt::KeyboardModifiers modifiers)
{
    if (!(modifiers & Qt::ControlModifier))
        return;
    if (key == Qt::Key_PageDown) {
        key = 0;
        FocusCurrentPage(PageControl1);
    } else if (key == Qt::Key_Delete) {
        try {
            ConfirmDelete(spec_.function);
        } catch (const EAbort&) {
            key = 0;
        }
    }
}

void MasterDataWindow::navigatorBeforeAction(int button)
{
    if (button == DbNavigator::Delete)
        ConfirmDelete(spec_.function);
}

// ---- Number proposal ----

void MasterDataWindow::GridDblClick(bool fromNumberEdit)
{
    Table* t = table();
    if (!t || !t->isActive() || !spec_.nextNumber)
        return;
    if (!fromNumberEdit && Grid->selectedFieldName().compare(spec_.numberField, Qt::CaseInsensitive) != 0)
        return;
    Field* number = t->findField(spec_.numberField);
    if (!number)
        return;
    if (number->asInteger() != 0 && !AskYesNo(spec_.numberQuestion))
        return;
    RunDbAction([&] {
        EnsureEditState(t);
        number->setAsInteger(spec_.nextNumber());
    });
}

// ---- Print and help ----

void MasterDataWindow::sbtnPrintClick(int tag)
{
    QPushButton* pressed = tag == 1 ? sbtnPreview : sbtnPrint;
    struct Release {
        QPushButton* b;
        ~Release() { b->setDown(false); }
    } release{pressed};
    const int chosen = SelectPrintForm(spec_.listFormType, 0, x() + 100, y() + 140);
    if (!SameFormFamily(chosen, spec_.listFormType))
        return;
    printList(tag == 1, PrintFormPath(chosen));
}

void MasterDataWindow::sbtnInfoClick()
{
    ShowHelpPage(spec_.helpPage);
    sbtnInfo->setDown(false);
}

QBoxLayout* MasterDataWindow::addStackedRecordPosition(QLabel*& count, QLabel*& number)
{
    sbtnPrint->setText(QStringLiteral("Druck"));
    sbtnPreview->setText(QStringLiteral("Vorsc&hau"));
    RecordPositionLabels labels;
    QBoxLayout* column = AddStackedRecordPositionLabels(Panel2, labels);
    count = labels.count;
    number = labels.number;
    return column;
}
