#pragma once

#include "core/startup/UserRecord.h"

#include <QStyledItemDelegate>

class QTableWidget;

// The string grids of the rights editors: headings in the header, "*" for a granted right or a
// membership, drawn on yellow 24 pixels in; fixed cells on the button face, the rest on white.
class RightsCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Cells of the columns below firstDataColumn are fixed cells.
    explicit RightsCellDelegate(int firstDataColumn, QObject* parent = nullptr);
    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int firstDataColumn_;
};

// A read-only grid with the headings (widths are the least each column gets); clicks and keys are
// the window's. The result is the width that shows every column.
int SetupStringGrid(
    QTableWidget* grid, const QStringList& headings, const QList<int>& widths, int rows, int firstDataColumn);
void SetGridText(QTableWidget* grid, int row, int column, const QString& text);
QString GridText(const QTableWidget* grid, int row, int column);
// Space clicks the current cell, so the grids work without a mouse.
void ClickCellsWithSpace(QTableWidget* grid);

// "GridRights": "Rechtebezeichnung" and the six bits, one row per function number (row 0 is
// function 1).
void SetupRightsGrid(QTableWidget* grid);
void FillRightsGrid(QTableWidget* grid, const TRightsBytes& rights);
TRightFunction FunctionOfRow(int row);

// The names of the 24 group slots into a column (row 0 is slot 1).
void FillGroupNames(QTableWidget* grid, int column);
