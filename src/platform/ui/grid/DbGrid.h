#pragma once

#include "platform/ui/grid/DbGridColumn.h"

#include <QHash>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <QVector>

#include <functional>

class DataSource;
class DbGridEditor;
class DbGridModel;
class Field;
class QTimer;

// A grid over a data source's table. Reads only the rows it shows, follows the table's current
// row and moves the table when the user picks another row. Column indexes are display
// positions (the user may drag columns); the column layout (order, widths, visibility) is kept
// through the property "columnLayout" (FormPlacement's "Columns").
//
// Keys: Insert starts a new row before the current one, Down on the last row appends one after
// it (a new row left untouched is dropped again by Esc, Up or a click elsewhere), Ctrl+Del
// deletes the current row (after "Datensatz löschen?" unless confirmDelete is off), Esc cancels
// an edit; with enterMoves, Enter goes on to the next column and from the wrap column on to the
// next row (appending after the last). The window sees every key first through onKeyDown and may
// consume it by setting the key to 0; keys pressed in a cell's editor reach it as well (see
// DbGridEditor). Alt+W and Alt+K go to the window first; one it leaves goes on to the window's
// button or label with that letter. A click into the current cell of a look-up or yes/no column
// opens its drop-down, and so does a double click on any cell of it where the window asks so; a click into
// the current cell of another column opens the cell's editor with the cursor before the character it pointed
// at in the text shown (once no double click follows; a key typed before then goes in there). Any other
// double click reaches the window (dblClick) on a cell, or anywhere in a grid without rows; below the last
// row or beside the last column it points at no row and does nothing. A click held while a window lay over
// the grid and handed on after it closed counts as made on the cell that was current then: one the program
// made current meanwhile is clicked for the first time. Typing on a cell without an editor replaces its
// value, F2 opens it; a key typed that reaches the grid while its cell editor is open goes into the editor.
class DbGrid : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(QString columnLayout READ columnLayout WRITE setColumnLayout)
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    explicit DbGrid(QWidget* parent = nullptr);
    ~DbGrid() override;

    DataSource* dataSource() const;
    void setDataSource(DataSource* source);
    DbGridModel* gridModel() const { return model_; }

    // ---- Columns (index = display position) ----
    void setColumns(const QVector<DbGridColumn>& columns);
    void addColumn(const QString& fieldName, const QString& title = {}, int width = 0);
    // Back to one column per visible field of the table.
    void useDefaultColumns();
    int columnCount() const;
    DbGridColumn column(int index) const; // with its present width and visibility
    int columnIndexOfField(const QString& fieldName) const; // -1 when no column shows it
    QString columnFieldName(int index) const;
    Field* columnField(int index) const;
    void setColumnTitleColor(int index, const QColor& color);
    QColor columnTitleColor(int index) const;
    void setColumnVisible(int index, bool visible);
    void setColumnWidthAt(int index, int width);
    // The width that shows every visible column side by side: the columns, the row marks, the
    // frame and a vertical scroll bar.
    int allColumnsWidth() const;
    // The least a column is given whenever its widths are set anew: its title and, for a date, time
    // or amount, the widest text its display format makes (an amount's also of the first rows).
    int neededWidth(int logicalColumn) const;
    // The grid is never narrower than allColumnsWidth(), measured anew whenever its columns are.
    void setKeepAllColumnsInView(bool keep);

    // The column of the current cell.
    int selectedIndex() const;
    void setSelectedIndex(int index);
    QString selectedFieldName() const;
    Field* selectedField() const;

    // "Field:width:visible;..." in display order.
    QString columnLayout() const;
    void setColumnLayout(const QString& layout);

    // Background of the cells (the window's focus colour).
    QColor color() const;
    void setColor(const QColor& color);

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);
    bool confirmDelete() const { return confirmDelete_; }
    void setConfirmDelete(bool confirm) { confirmDelete_ = confirm; }
    // A title click sorts by an index holding the column's field that keeps the table's master
    // link and range (none: the order stays) unless off; titleClicked is emitted either way,
    // before the sort.
    bool autoSort() const { return autoSort_; }
    void setAutoSort(bool autoSort) { autoSort_ = autoSort; }
    // Whole rows are selected instead of single cells.
    void setRowSelect(bool rowSelect);
    // Enter moves to the next column; from the column of wrapField on (empty: the last column)
    // it moves to the next row at the column of returnField, appending after the last row.
    void setEnterMoves(const QString& wrapField, const QString& returnField);
    // The current cell is being moved by a click (windows that act on entering a column by the
    // keyboard leave a click alone).
    bool isClickMove() const { return clickMove_; }
    bool enterMoves() const { return enterMoves_; }
    // Whether Down on the last row may append a row now (grid and table writable, auto edit on).
    bool canAppend() const;

    // A double click on a look-up cell opens its drop-down, as two single clicks do, rather than
    // reaching the window (off by default: a window may take it as its command there).
    void setChoiceOnDoubleClick(bool on) { choiceOnDoubleClick_ = on; }

    // A command of the window is about to act on the rows (a button that takes no keyboard): the
    // value typed into the open cell is written first, as by a key that leaves the cell. False when
    // refused: the value stays in the cell, selected, with the keyboard.
    bool writeOpenCell();
    // The open cell holds a value typed and not yet written.
    bool hasTypedCell() const;

    // A grid of document lines: while the user stays on a line its columns keep their places,
    // also where a command of the line stores it; they follow what the rows show once another row
    // is current or the rows are made anew. Off, they follow once the row edited is stored.
    void setColumnsStayOnLine(bool stay) { stayOnLine_ = stay; }
    // The columns keep their places now: a row is edited, or the user is on the line they stay on.
    bool columnsHeld() const;

    // Every key in the grid, before the grid acts on it; set key to 0 to consume it.
    std::function<void(int& key, Qt::KeyboardModifiers modifiers)> onKeyDown;

signals:
    void titleClicked(int index, const QString& fieldName);
    void dblClick();
    // The columns held on a line may follow what the rows show again.
    void columnsReleased();
    void entered();
    void exited();

protected:
    bool event(QEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class DbGridEditor;
    // For the cell editor: an editor was made for the cell; its value goes into the field (false:
    // refused, the error shown); a key pressed in it (true: the grid took it).
    void editorOpened(QWidget* editor, const QModelIndex& index);
    bool writeEditor(QWidget* editor, const QModelIndex& index);
    bool editorKey(QWidget* editor, const QKeyEvent* key);
    void keepRefused(QWidget* editor, Qt::FocusReason leftBy = Qt::OtherFocusReason, bool boxFollows = false);
    // The editor is the one open in this grid now (not one a reset of the rows dropped).
    bool ownsEditor(const QWidget* editor) const;
    // The table into edit state before a key changes a cell; false when refused (error shown).
    bool editRow();
    // The open editor writes its changed value as the keyboard leaves it; false when refused (the
    // error shown, the value kept in the cell, selected, and the keyboard taken back).
    bool writeLeftCell(Qt::FocusReason leftBy);
    // Before a post: the open editor's changed value into its field (errors stop the post).
    void writeOpenEditor();
    void appendRow(int column);
    void enterPressed();
    int nextVisibleColumn(int index) const;
    int lastVisibleColumn() const;
    bool isChoiceColumn(int logicalColumn) const;
    // A click or double click on the cell opens its drop-down: a look-up cell the user may change.
    bool opensChoice(const QModelIndex& index) const;
    void useCellEditor();
    // The editor of the clicked current cell, the cursor where the click pointed; false when the
    // cell no longer takes it.
    bool openClickedCell();

    int logical(int index) const;
    int defaultWidth(int logicalColumn) const;
    void applyColumnWidths();
    void keepAllColumnsInView();
    void widenToNeeded();
    void followTable();
    void titleSectionClicked(int logicalIndex);
    void deleteCurrent();
    void focusMoved(QWidget* old, QWidget* now);

    void modelAboutToReset();
    void modelWasReset();
    void rowsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void widenAmounts(int firstRow, int lastRow, int firstColumn, int lastColumn);
    void releaseLine();
    void applyLayout(const QString& layout);
    void hideColumn(int logicalColumn, bool hidden, int width);
    int hiddenWidth(int logicalColumn) const;

    DbGridModel* model_;
    QString pendingLayout_; // set before the grid had columns
    QString lastLayout_; // the user's layout, put back after the rows are made anew
    bool settingColumns_ = false;
    QHash<QString, int> hiddenWidths_; // width a hidden column gets back, by field name
    bool keepAllColumns_ = false;
    bool readOnly_ = false;
    bool confirmDelete_ = true;
    bool autoSort_ = true;
    bool syncing_ = false;
    bool inside_ = false;
    bool enterMoves_ = false;
    QString enterWrapField_;
    QString enterReturnField_;
    bool clickMove_ = false;
    bool popupOnOpen_ = false;
    bool choiceOnDoubleClick_ = false;
    int keptColumn_ = -1; // logical column of the cursor over a reset of the rows
    bool columnPending_ = false; // keptColumn_ was chosen for a row the grid does not have yet
    bool appending_ = false;
    bool columnChosen_ = false; // the new row's rules chose its column
    bool resetting_ = false;
    bool stayOnLine_ = false;
    int heldRow_ = -1; // the line the columns stay on, -1 when none
    QList<int> heldWidths_; // their widths over a reset of the rows, by logical column
    bool refocus_ = false; // the dropped cell editor had the focus
    bool passingKey_ = false; // a picker key no handler took goes on to the window's shortcuts
    DbGridEditor* cellEditor_;
    QPointer<QWidget> editor_; // the open cell editor
    QPersistentModelIndex editorIndex_;
    QMetaObject::Connection focusConnection_;
    QTimer* clickEdit_; // a click into the current cell, waiting whether a double click follows
    bool pressOnCurrent_ = false; // the button went down on the cell that was current
    QPersistentModelIndex refusedCell_; // kept the keyboard after refusing a value; not clicked since
    bool doubleClicked_ = false; // since the last press
    int clickRow_ = -1; // the clicked cell
    int clickColumn_ = -1;
    QString clickShown_; // the clicked cell's text as shown
    int clickPlace_ = 0; // where the click pointed in it
};
