#pragma once

#include "platform/ui/grid/DbGrid.h"

#include <QChar>
#include <QLineEdit>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

class Table;

// The search box of a list over a data grid, shared by the record pickers and the master-data
// windows: a typed character is kept only when it fits the type of the sorted column's field,
// every change of the text moves the grid's table to the nearest key of its current order, and a
// click on a column title sorts by that column.
class GridSearch : public QObject
{
    Q_OBJECT
public:
    enum KeyRule {
        // The pickers: refused characters are dropped, the box keeps its text; a date column
        // and a calculated or lookup column take no characters.
        PickerKeys,
        // The master-data windows: the core's FilterSearchKey (the box is emptied for a date
        // column, a calculated or lookup column gives the notice "Dieses Feld ist kein
        // Suchfeld!").
        ListKeys,
    };

    GridSearch(QLineEdit* edit, KeyRule rule, QObject* parent = nullptr);
    ~GridSearch() override;

    QLineEdit* edit() const { return edit_; }
    // Title clicks of this grid sort; nullptr lets the grid go.
    DbGrid* grid() const { return grid_; }
    void setGrid(DbGrid* grid);
    // The grid's table (through its data source), nullptr without one.
    Table* table() const;

    // The column whose field drives the key filter, -1 for none.
    int sortedColumn() const { return sortedColumn_; }
    void setSortedColumn(int column) { sortedColumn_ = column; }
    // The field this grid was last sorted by (each grid keeps its own).
    QString sortedField() const { return sortedField_; }

    // Sorts by the first index that begins with the field, else by the grid's first column
    // (SortGridByField); returns the sorted column.
    int sortByField(const QString& fieldName);
    // A title click: sorts by the column's field unless this grid is sorted by it already
    // (SortTableByColumn); returns the sorted column.
    int sortByColumn(int column);

    // Whether the typed character is kept (backspace is QChar(8)). ListKeys may empty the box.
    bool acceptKey(QChar key);
    // Moves the table to the row nearest to the box's text, upper-cased.
    void search();

signals:
    // After every sort, with the sorted column and the field now sorted by.
    void sorted(int column, const QString& fieldName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLineEdit> edit_;
    QPointer<DbGrid> grid_;
    KeyRule rule_;
    int sortedColumn_ = -1;
    QString sortedField_;
    bool gridAutoSort_ = true;
    QMetaObject::Connection titleConnection_;
};
