/*
 * Finds the edits, memos and grid cells of a window that accept input and types into them with
 * simulated focus and keys. A control must be usable and writable, and for edits and grid columns
 * the field must also satisfy the predicate passed as kind. Grid typing goes from a matching
 * column to a row, then focus, F2 and the in-place editor, whose own text is read back. The open
 * editor is handed on only through application focus, so typing over a cell depends on the first
 * typing having left it focused.
 */
#include "SweepTyping.h"

#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/ControlLabel.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbMemo.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "support/TypeKeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace
{

bool Usable(const QWidget& w, const QWidget* window)
{
    // A control on a tab page that is not showing fails here, since isVisible needs its ancestors
    // shown too.
    return w.isVisibleTo(window) && w.isVisible() && w.isEnabled();
}

} // namespace

bool EditingRow(const Table* t)
{
    return t && (t->state() == dsEdit || t->state() == dsInsert);
}

bool TextField(const Field& f)
{
    // Size 7 is refused and 8 passes; a mask could change what is typed.
    return f.dataType() == ftString && f.editMask().isEmpty() && f.size() >= 8 && f.fieldKind() == fkData
        && !f.isLookup() && !f.isReadOnly();
}

bool NumberField(const Field& f)
{
    return (f.dataType() == ftInteger || f.dataType() == ftSmallint || f.dataType() == ftFloat)
        && f.editMask().isEmpty() && f.fieldKind() == fkData && !f.isLookup() && !f.isReadOnly();
}

bool OwnNumberField(const Field& f)
{
    // The underscore counts: K_Nr and k_nr match, KNr does not.
    return NumberField(f) && f.fieldName().endsWith(QLatin1String("_Nr"), Qt::CaseInsensitive);
}

void DropAllEdits()
{
    // Two sources may share a table; once its row is cancelled, the second finds nothing in edit.
    for (DataSource* source : DataSource::all())
        if (Table* t = source->dataSet(); EditingRow(t))
            RunDbAction([t] { t->cancel(); });
}

QString AsHeld(const Field& f, const QString& text)
{
    // With size 5, "ABCDEFG" becomes "ABCDE". Without the size check, a string field reporting 0
    // would lose its whole text.
    return f.dataType() == ftString && f.size() > 0 ? text.left(f.size()) : text;
}

DbEdit* EditOf(QWidget* window, const Table* table, bool (*kind)(const Field&))
{
    for (DbEdit* e : window->findChildren<DbEdit*>()) {
        if (!Usable(*e, window) || e->isReadOnly() || !e->field() || !e->dataSource())
            continue;
        if ((!table || e->field()->dataSet() == table) && kind(*e->field()))
            return e;
    }
    return nullptr;
}

DbMemo* MemoOf(QWidget* window, const Table* table)
{
    for (DbMemo* m : window->findChildren<DbMemo*>()) {
        // Unlike in EditOf, a null table is no wildcard here.
        if (Usable(*m, window) && !m->isReadOnly() && m->field() && m->field()->dataSet() == table)
            return m;
    }
    return nullptr;
}

bool RowToTypeInto(Table* t)
{
    if (!t || !t->isActive())
        return false;
    // An edit or insert already open is tested first, so no second row is appended.
    if (EditingRow(t) || !t->isEmpty())
        return true;
    return RunDbAction([t] { t->append(); }) && EditingRow(t);
}

bool TypeInto(QWidget* control, const QString& text)
{
    QApplication::setActiveWindow(control->window());
    control->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Without focus no key is sent, so the control's content stays as it was.
    if (!control->hasFocus())
        return false;
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    TypeText(control, text);
    return true;
}

std::optional<TypedValue> TypeOverInGridCell(QWidget* window, const QString& first, const QString& text)
{
    std::optional<TypedValue> typed = TypeIntoGridCell(window, first);
    QWidget* editor = QApplication::focusWidget();
    DbGrid* grid = nullptr;
    for (QWidget* up = editor; up && !grid; up = up->parentWidget())
        grid = qobject_cast<DbGrid*>(up);
    // The cell must still be open after the write: if focus moved, the next keys would go to
    // another widget.
    if (!typed || !grid || !grid->writeOpenCell() || QApplication::focusWidget() != editor)
        return std::nullopt;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    TypeText(editor, text);
    const auto* line = qobject_cast<QLineEdit*>(editor);
    const Field* f = grid->columnField(grid->selectedIndex());
    if (!f)
        return std::nullopt;
    // The label stays from the first typing; only the text is replaced.
    typed->text = AsHeld(*f, line ? line->text() : text);
    return typed;
}

QList<GridColumn> WritableTextColumns(QWidget* window, bool (*kind)(const Field&))
{
    QList<GridColumn> columns;
    for (DbGrid* grid : window->findChildren<DbGrid*>()) {
        if (!Usable(*grid, window) || grid->isReadOnly() || !grid->dataSource())
            continue;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const Field* f = grid->columnField(c);
            if (f && grid->column(c).visible && !grid->column(c).readOnly && kind(*f))
                columns.append({grid, c});
        }
    }
    return columns;
}

std::optional<TypedValue> TypeIntoGridCell(QWidget* window, const QString& text, bool (*kind)(const Field&))
{
    for (const auto& [grid, c] : WritableTextColumns(window, kind)) {
        Table* t = grid->dataSource()->dataSet();
        // No row ends the whole search, while the later focus and editor failures move on to the
        // next column.
        if (!RowToTypeInto(t))
            return std::nullopt;
        QApplication::setActiveWindow(window);
        grid->setFocus(Qt::OtherFocusReason);
        // A new row's column is chosen once the grid shows the row: the column is set after that.
        if (!QTest::qWaitFor([grid, t] { return grid->currentIndex().row() == t->currentRow(); }))
            continue;
        grid->setSelectedIndex(c);
        QApplication::processEvents();
        if (grid->selectedIndex() != c || !(grid->currentIndex().flags() & Qt::ItemIsEditable))
            continue;
        QTest::keyClick(grid, Qt::Key_F2);
        QApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        // A widget is not its own ancestor, so focus still on the grid means F2 opened no editor.
        if (!editor || !grid->isAncestorOf(editor))
            continue;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        TypeText(editor, text);
        // The cell the editor opened in, which the grid may have moved to.
        const int at = grid->selectedIndex();
        const Field* typedField = grid->columnField(at);
        if (!typedField)
            return std::nullopt;
        const QString title = grid->column(at).title;
        auto* line = qobject_cast<QLineEdit*>(editor);
        // A line edit may have cut or altered the keys, so its text is reported; other editors
        // report the requested text.
        return TypedValue{title.isEmpty() ? typedField->displayLabel() : title,
            AsHeld(*typedField, line ? line->text() : text), FieldLabelIn(window, typedField)};
    }
    return std::nullopt;
}
