#pragma once

#include <QStyledItemDelegate>

class DataSource;

// Line rows on the colour of their position kind (DocumentEditorWindow::PosArtColor) while the
// switch it is given stands on; the calculation sheet leaves page breaks on the grid's colour.
class PosArtRowColours : public QStyledItemDelegate
{
public:
    PosArtRowColours(const DataSource* lines, const bool* enabled, bool colourPageBreaks, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const DataSource* lines_;
    const bool* enabled_;
    bool colourPageBreaks_;
};
