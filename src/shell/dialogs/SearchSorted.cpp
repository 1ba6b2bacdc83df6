/*
 * Creates the GridSearch that the class's inline sort calls go through; search_ is null until
 * then, so setUpSearch comes before the first of them.
 */
#include "shell/dialogs/SearchSorted.h"

#include "platform/ui/desktop/NewNamed.h"

#include <QLabel>

QLabel* SearchSorted::setUpSearch(
    QWidget* window, QLineEdit* box, DbGrid* grid, const QString& labelName, const QString& defaultField)
{
    QLabel* label = nullptr;
    if (!labelName.isEmpty()) {
        label = NewNamed<QLabel>(labelName, defaultField, window);
        label->hide();
    }
    search_ = new GridSearch(box, GridSearch::ListKeys, window);
    search_->setGrid(grid);
    return label;
}
