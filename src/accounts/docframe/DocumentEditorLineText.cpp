// The line's long text in the pop-up editor, reached through the short-text column of the grid.
#include "accounts/docframe/DocumentEditorWindow.h"
#include "platform/db/table/Table.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DbAction.h"
#include "shell/texts/DbRtfDlg.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScopeGuard>

namespace
{

const char* const kShortText = "S_Kurztext";

bool IsShortText(const QString& field)
{
    return field.compare(QLatin1String(kShortText), Qt::CaseInsensitive) == 0;
}

bool IsCursorKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// A key that types a character (Shift allowed, no command modifier).
QString TypedText(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint() ? text : QString();
}

} // namespace

void DocumentEditorWindow::editLineTextPopup(const std::function<void(bool)>& lock)
{
    Table* l = lines();
    if (!l || l->isEmpty() || textEditing_)
        return;
    const bool fromColumn = textFromColumn_;
    const QString typed = textTyped_;
    const int column = Grid->selectedIndex();
    const auto hold = [this, &lock](bool locked) {
        if (lock)
            lock(locked);
        else
            DBNavigator->setEnabled(!locked);
    };
    textEditing_ = true;
    focusBeforeText_ = focusWidget();
    setRowColouring(false);
    Grid->setRowSelect(true);
    hold(true);
    bool opened = false;
    auto restore = qScopeGuard([this, &hold, &opened, fromColumn, column] {
        textEditing_ = false;
        setRowColouring(true);
        Grid->setRowSelect(false);
        hold(false);
        // A refused input leaves the grid where it was.
        Grid->setSelectedIndex(fromColumn && opened ? Grid->columnIndexOfField(
                                   textForward_ ? QStringLiteral("S_EPreis") : QStringLiteral("S_MengBez"))
                                                    : column);
        // A single cell again at once, not only after the next move.
        if (Grid->currentIndex().isValid())
            Grid->selectionModel()->select(Grid->currentIndex(), QItemSelectionModel::ClearAndSelect);
        // The window manager gives this window the focus back after the editor closed.
        textReturn_ = true;
    });
    opened = EditDbRichText(this, MemoText, l->fieldByName(QStringLiteral("S_EPreis")), typed);
}

void DocumentEditorWindow::bindLineTextEntry(const std::function<void()>& edit)
{
    lineTextEdit_ = edit;
    // The short text is typed in its own entry; in the grid the column only leads to the long text.
    for (DbGridColumn& c : spec_.lineColumns)
        if (IsShortText(c.fieldName))
            c.readOnly = true;
    Grid->setColumns(spec_.lineColumns);
    Grid->installEventFilter(this);
    connect(Grid->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
        [this](const QModelIndex& now, const QModelIndex& before) {
            const QHeaderView* titles = Grid->horizontalHeader();
            const int to = titles->visualIndex(now.column());
            if (!IsShortText(Grid->columnFieldName(to)) || !isVisible() || Grid->isClickMove() || arrowMove_
                || textEditing_)
                return;
            textForward_ = !before.isValid() || to > titles->visualIndex(before.column());
            openLineTextFromColumn({});
        });
}

bool DocumentEditorWindow::lineTextKey(const QKeyEvent& key)
{
    arrowMove_ = IsCursorKey(key.key());
    if (!lineTextEdit_ || textEditing_ || !IsShortText(Grid->selectedFieldName()))
        return false;
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    const bool enter = mods == Qt::NoModifier && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter);
    const QString typed = TypedText(key);
    if (!enter && typed.isEmpty() && !(mods == Qt::NoModifier && key.key() == Qt::Key_F2))
        return false;
    if (mods == Qt::NoModifier)
        recordGridKey(key.key());
    // Written in place: the grid goes on to the price afterwards.
    textForward_ = true;
    openLineTextFromColumn(typed);
    return true;
}

void DocumentEditorWindow::openLineTextFromColumn(const QString& typed)
{
    textFromColumn_ = true;
    textTyped_ = typed;
    auto done = qScopeGuard([this] {
        textFromColumn_ = false;
        textTyped_.clear();
    });
    RunDbAction(lineTextEdit_);
}
