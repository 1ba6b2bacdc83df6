#pragma once

#include <QStyledItemDelegate>

class DbGrid;

// The editors of a data grid's cells: a line edit for typed fields, a drop-down of the look-up's
// texts for a look-up column (typing the first letters chooses, the choice writes the key field),
// and of its two values for a yes/no column, which takes no other text.
// Painting stays with the grid's item delegate, which a window may set for its colours.
//
// Keys in an editor act as in the grid: the arrow keys up and down, page keys, Insert, Enter,
// the function keys and Alt+letter first write the editor's value and close it, then go to the
// grid (and its onKeyDown); Esc drops a changed value, or else goes to the grid as well.
class DbGridEditor : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DbGridEditor(DbGrid* grid);

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The place in the cell's shown text nearest to the point x of the grid's viewport, and that
    // text; option is the grid's item option.
    int shownPlaceAt(QStyleOptionViewItem option, const QModelIndex& index, int x, QString& shown) const;

    // The grid is being destroyed: its editor's last focus events pass unfiltered.
    void gridGone() { grid_ = nullptr; }

    // Whether the editor holds a value the user changed.
    static bool isChanged(const QWidget* editor);
    // The value the editor would write: typed text, or the chosen row's key.
    static QVariant editorValue(const QWidget* editor);
    // The editor's value is in the field: no longer a change.
    static void markWritten(QWidget* editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QAbstractItemDelegate* painter() const;

    DbGrid* grid_;
};
