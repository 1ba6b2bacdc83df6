#pragma once

#include <QColor>
#include <QString>
#include <QTableView>

#include <functional>
#include <vector>

class MonthGridModel;

// How one cell is drawn; the grid fills the defaults and its owner's cellStyle changes them.
struct MonthGridCellStyle {
    QColor background = Qt::white;
    QColor foreground = Qt::black;
    bool bold = false;
    int pointSize = 8;
    Qt::Alignment alignment = Qt::AlignCenter;
    // Header look: a white line along the top and a grey one along the right.
    bool raised = false;
    // A double frame inside the cell (today's day); invalid: none.
    QColor frame;
};

// A grid of days: row 0 and column 0 are fixed header cells (day numbers, month or row names),
// the other cells hold short texts that the owner colours through cellStyle. Cells are addressed
// (column, row). Serves the calendars of fixed dates, the date preview, the multiple appointments
// and the monthly tour plan, whose grids also drag cells onto each other.
class MonthGrid : public QTableView
{
    Q_OBJECT
public:
    explicit MonthGrid(QWidget* parent = nullptr);
    ~MonthGrid() override;

    void setGridSize(int columns, int rows);
    int columnCount() const;
    int rowCount() const;
    void setCellText(int column, int row, const QString& text);
    QString cellText(int column, int row) const;
    // Empties every cell, the headers too.
    void clearCells();

    void setColumnWidth0(int pixels);
    void setDefaultColumnWidth(int pixels);
    void setDefaultRowHeight(int pixels);

    // The current cell; header cells cannot be current.
    void setCurrentCell(int column, int row);
    int currentColumn() const;
    int currentRow() const;

    // Called for every cell that is painted; header cells come with the button-face colour and
    // the raised edge already set.
    std::function<void(int column, int row, MonthGridCellStyle& style)> cellStyle;

    // Dragging a day cell onto a cell of this or another grid. canStartDrag may refuse a cell.
    void setCellDragEnabled(bool enabled);
    std::function<bool(int column, int row)> canStartDrag;
    // What a drop does; called by the drop event, and by tests that cannot run a drag loop.
    void dropCell(MonthGrid* source, int sourceColumn, int sourceRow, int column, int row);

signals:
    void cellClicked(int column, int row);
    void cellDoubleClicked(int column, int row);
    void cellHovered(int column, int row);
    void currentCellChanged(int column, int row);
    void cellDropped(MonthGrid* source, int sourceColumn, int sourceRow, int column, int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    MonthGridModel* model_;
    bool cellDrag_ = false;
    QPoint pressPos_;
    QModelIndex pressIndex_;
    QModelIndex hovered_;
};
