#include "platform/ui/source/DataEditGuard.h"

#include "platform/db/locks/LostSessionEdits.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/ControlLabel.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/FieldLink.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/DbGridEditor.h"
#include "platform/ui/keys/RefusalFocus.h"
#include "platform/ui/messages/LostSessionBox.h"
#include "platform/ui/messages/RefusalOnce.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QList>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <algorithm>

namespace
{

constexpr const char* kGuarded = "dataEditGuard";
constexpr const char* kOwnClosing = "dataEditGuardOwnClosing";

int MasterDepth(const Table* t)
{
    int depth = 0;
    for (const Table* m = t->masterSource(); m && depth < 16; m = m->masterSource())
        ++depth;
    return depth;
}

bool PostTable(Table* t)
{
    return RunDbAction([t] {
        if (t->isActive())
            t->checkBrowseMode();
    });
}

// A detail's row belongs to its master's: the detail goes first.
void DetailsFirst(QVector<Table*>& tables)
{
    std::stable_sort(tables.begin(), tables.end(),
        [](const Table* a, const Table* b) { return MasterDepth(a) > MasterDepth(b); });
}

// The first control of a shown window bound to the table (to the field, when one is given).
QWidget* BoundControl(const Table& t, const Field* field)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (FieldLink* link : window->findChildren<FieldLink*>()) {
            auto* control = qobject_cast<QWidget*>(link->parent());
            const DataSource* source = link->dataSource();
            if (control && source && source->dataSet() == &t && (!field || link->field() == field))
                return control;
        }
        if (field)
            continue;
        for (DbGrid* grid : window->findChildren<DbGrid*>()) {
            if (grid->dataSource() && grid->dataSource()->dataSet() == &t)
                return grid;
        }
    }
    return nullptr;
}

// Where the keyboard goes after the table's post was refused without a control refusing its value:
// a required field left empty, else the control the user last worked in for that table, else any
// control of the table.
QWidget* RefusedPlace(const Table& t)
{
    for (const Field* f : t.fields()) {
        if (f->isRequired() && f->isNull()) {
            if (QWidget* control = BoundControl(t, f))
                return control;
        }
    }
    QWidget* control = BoundControl(t, nullptr);
    if (!control)
        return nullptr;
    QWidget* last = control->window()->focusWidget();
    const DataSource* lastSource = last ? BoundDataSource(last) : nullptr;
    return lastSource && lastSource->dataSet() == &t ? last : control;
}

// Gives the control the keyboard once its window is active, after the window's own activation
// handler (which may put the keyboard into its list).
class KeyboardOnActivation : public QObject
{
public:
    explicit KeyboardOnActivation(QWidget* control)
        : QObject(control)
        , control_(control)
    {
        control->window()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            ReturnFocusAfterRefusal(control_, Qt::OtherFocusReason);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* control_;
};

// The refused control's window comes to the front with the keyboard in the control.
void KeyboardToRefused(QWidget* control)
{
    QWidget* window = control->window();
    if (window->isActiveWindow()) {
        ReturnFocusAfterRefusal(control, Qt::OtherFocusReason);
        return;
    }
    new KeyboardOnActivation(control);
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

// The tables in edit behind the sources, each once, details before their masters.
QVector<Table*> TablesInEdit(const QList<DataSource*>& sources)
{
    QVector<Table*> tables;
    for (const DataSource* source : sources)
        if (Table* t = source ? source->dataSet() : nullptr; IsEditing(t) && !tables.contains(t))
            tables.append(t);
    DetailsFirst(tables);
    return tables;
}

// The tables of the window's controls in edit, details before their masters.
QVector<Table*> EditedTables(const QWidget* window)
{
    QList<DataSource*> sources;
    for (const DbGrid* grid : window->findChildren<DbGrid*>())
        sources.append(grid->dataSource());
    for (const FieldLink* link : window->findChildren<FieldLink*>())
        sources.append(link->dataSource());
    return TablesInEdit(sources);
}

// Names what the window holds typed and unstored in one box, below `refusal` (the lost session's
// text when empty), and drops it; false when it holds nothing typed, or for the lost session when
// the session holds.
bool LeaveUnstored(QWidget* window, const QString& refusal)
{
    const QList<DbGrid*> grids = window->findChildren<DbGrid*>();
    // While the worker is in a grid, its column titles name the fields first.
    const QWidget* focus = window->focusWidget();
    const bool inGrid = std::any_of(grids.cbegin(), grids.cend(),
        [focus](const DbGrid* g) { return focus && (focus == g || g->isAncestorOf(focus)); });
    const auto columnTitle = [&grids](const Field* f) {
        for (const DbGrid* grid : grids) {
            for (int c = 0; c < grid->columnCount(); ++c) {
                if (grid->columnField(c) == f && grid->column(c).visible) {
                    const QString title = grid->column(c).title;
                    return title.isEmpty() ? f->displayLabel() : title;
                }
            }
        }
        return QString();
    };
    // What a grid's cell holds typed and not yet written.
    QStringList typed;
    QList<QWidget*> cells;
    QList<const Field*> cellFields;
    for (DbGrid* grid : grids) {
        QWidget* cell = grid->indexWidget(grid->currentIndex());
        const Field* f = grid->columnField(grid->selectedIndex());
        if (cell && f && DbGridEditor::isChanged(cell)) {
            typed << QStringLiteral("%1 „%2“").arg(
                columnTitle(f), DbGridEditor::editorValue(cell).toString());
            cells << cell;
            cellFields << f;
        }
    }
    const QVector<Table*> tables = EditedTables(window);
    if ((tables.isEmpty() && typed.isEmpty()) || (refusal.isEmpty() && !SessionLostNow()))
        return false;
    const LostSessionLeaving leaving;
    for (QWidget* cell : cells)
        DbGridEditor::markWritten(cell);
    // Texts still in the controls are named too: written into their fields first.
    for (Table* t : tables)
        RunDbAction([t] { emit t->updateRecordRequested(); });
    typed << TypedNotTaken(window, QList<const Table*>(tables.cbegin(), tables.cend()));
    // A field is named as the window labels its control or titles its column; one the window does
    // not show (a rule's stamp of a refused post) is none of the worker's typing.
    const auto label = [window, &columnTitle, &cellFields, inGrid](const Field* f) {
        // A value typed over in its open cell is named as the cell holds it, once.
        if (cellFields.contains(f))
            return QString();
        if (inGrid)
            if (QString title = columnTitle(f); !title.isEmpty())
                return title;
        if (QString shown = FieldLabelIn(window, f); !shown.isEmpty())
            return shown;
        for (const FieldLink* link : window->findChildren<FieldLink*>())
            if (link->field() == f)
                return f->displayLabel();
        return columnTitle(f);
    };
    const QList<const Table*> named(tables.begin(), tables.end());
    const auto value = [](const Field* f) { return NamedValueText(*f); };
    if (refusal.isEmpty()) {
        ShowLostSessionBox(LostSessionEditsText(window->windowTitle(), named, typed, label, value));
    } else {
        const QString what = UnstoredEditsText(window->windowTitle(), named, typed, label, value);
        ShowErrorRequest(what.isEmpty() ? refusal : refusal + u'\r' + what);
    }
    DropLostSessionEdits(QList<Table*>(tables.begin(), tables.end()));
    return true;
}

// A close posts the window's edits first; a refusal of the files leaves the window.
bool PostForClose(QWidget* window)
{
    return RunCloseStep([window] { PostEditedTables(window); },
               [window](const QString& refusal) { return LeaveUnstored(window, refusal); })
        != CloseStep::Refused;
}

// On a window: a close posts first; a refused post keeps the window open, but for the files'
// refusal.
class CloseGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close || busy_ || watched->property(kOwnClosing).toBool())
            return false;
        busy_ = true;
        auto* window = static_cast<QWidget*>(watched);
        const bool posted = LeaveLostSessionWithOwners(window) || PostForClose(window);
        busy_ = false;
        if (posted)
            return false;
        event->ignore();
        return true;
    }

private:
    bool busy_ = false;
};

class Guard : public QObject
{
public:
    explicit Guard(QObject* parent)
        : QObject(parent)
        , closing_(new CloseGuard(this))
    {
        connect(qApp, &QApplication::focusChanged, this, &Guard::focusMoved);
        qApp->installEventFilter(this);
    }

protected:
    // Every window gets the close guard on its own events when it is first shown: a dialog's
    // accept or reject closes it through a filter of its own that swallows the close event
    // before the guard sees it, so only a real close (close box, close()) posts.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            lastReason_ = static_cast<QFocusEvent*>(event)->reason();
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* shown = static_cast<QWidget*>(watched);
            if (shown->isWindow() && !shown->property(kGuarded).toBool()) {
                shown->setProperty(kGuarded, true);
                shown->installEventFilter(closing_);
            }
        }
        return false;
    }

private:
    void focusMoved(QWidget* old, QWidget* now)
    {
        if (!old || !now || busy_ || old->window() != now->window() || IsReturningFocus())
            return;
        DataSource* from = BoundDataSource(old);
        DataSource* to = BoundDataSource(now);
        if (!from || !to || !from->isEditing() || from->dataSet() == to->dataSet())
            return;
        busy_ = true;
        const RefusalWatch watch;
        const bool posted = PostTable(from->dataSet());
        busy_ = false;
        if (!posted) {
            // The row stays in edit, and the focus with it: in the field whose value was
            // refused, else in the control the user left.
            ReturnFocusAfterRefusal(watch.refused() ? watch.refused() : old, lastReason_);
        }
    }

    CloseGuard* closing_;
    bool busy_ = false;
    Qt::FocusReason lastReason_ = Qt::OtherFocusReason; // how the focus came to where it is
};

} // namespace

void DataEditGuard::install()
{
    static QPointer<Guard> guard;
    if (guard || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    guard = new Guard(qApp);
    WatchLostSessionKeys();
}

void DataEditGuard::leaveClosingToWindow(QWidget* window)
{
    window->setProperty(kOwnClosing, true);
}

bool LeaveLostSession(QWidget* window)
{
    return LeaveUnstored(window, QString());
}

DataSource* BoundDataSource(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto* grid = qobject_cast<const DbGrid*>(w))
            return grid->dataSource();
        if (const auto* link = w->findChild<FieldLink*>(QString(), Qt::FindDirectChildrenOnly))
            return link->dataSource();
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void PostEditedTables(QWidget* window)
{
    for (Table* t : EditedTables(window))
        if (t->isActive())
            t->checkBrowseMode();
}

CloseStep RunCloseStep(const std::function<void()>& step, const std::function<bool(const QString&)>& leave)
{
    const RefusalAction once;
    try {
        step();
        return CloseStep::Done;
    } catch (const EDatabaseError& e) {
        if (e.code() == DbErrorCode::Io && leave(e.message()))
            return CloseStep::Left;
        ShowCurrentError();
    } catch (const std::exception&) {
        ShowCurrentError();
    }
    return CloseStep::Refused;
}

bool PostPendingEdits(QWidget* window)
{
    if (!window)
        return true;
    // A detail's row belongs to its master's: the detail goes first.
    for (Table* t : EditedTables(window)) {
        if (!PostTable(t))
            return false;
    }
    return true;
}

bool PostOpenEdits()
{
    const QVector<Table*> tables = TablesInEdit(DataSource::all());
    // A handler of an earlier post may post, cancel, close or even delete a later one.
    const QVector<QPointer<Table>> pending(tables.begin(), tables.end());
    for (const QPointer<Table>& t : pending) {
        if (!IsEditing(t))
            continue;
        const RefusalWatch watch;
        if (PostTable(t))
            continue;
        QWidget* control = watch.refused();
        if (!control && t)
            control = RefusedPlace(*t);
        if (control)
            KeyboardToRefused(control);
        return false;
    }
    return true;
}
