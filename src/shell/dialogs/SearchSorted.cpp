#include "shell/dialogs/SearchSorted.h"

#include <QLabel>

QLabel* SearchSorted::setUpSearch(
    QWidget* window, QLineEdit* box, DbGrid* grid, const QString& labelName, const QString& defaultField)
{
    QLabel* label = nullptr;
    if (!labelName.isEmpty()) {
        label = new QLabel(defaultField, window);
        label->setObjectName(labelName);
        label->hide();
    }
    search_ = new GridSearch(box, GridSearch::ListKeys, window);
    search_->setGrid(grid);
    return label;
}
