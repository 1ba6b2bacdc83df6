#pragma once

#include "shell/dialogs/GridSearch.h"

#include <QString>

class DbGrid;
class QLabel;
class QLineEdit;
class QWidget;

// The sort calls of a window whose list sorts through its search box (`search_`, made by the
// window): the sorted column (-1 none) and field; title clicks sort too.
class SearchSorted
{
public:
    int sortColumn() const { return search_->sortedColumn(); }
    QString sortedField() const { return search_->sortedField(); }
    void sortByField(const QString& fieldName) { search_->sortByField(fieldName); }
    void sortByColumn(int column) { search_->sortByColumn(column); }

protected:
    // The search of the box over the grid (the windows' key rule), and the hidden label named
    // labelName that keeps the sorted field (none without a name); the label.
    QLabel* setUpSearch(
        QWidget* window, QLineEdit* box, DbGrid* grid, const QString& labelName, const QString& defaultField);

    GridSearch* search_ = nullptr;
};
