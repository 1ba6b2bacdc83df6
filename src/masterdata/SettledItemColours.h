#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class Table;

// The open-item grids of the customer, object and supplier windows: a settled item (O_Erledigt)
// on light green, every other row on white.
class SettledItemColours : public QStyledItemDelegate
{
public:
    SettledItemColours(Table* items, QObject* parent);

    static QColor rowColor(bool settled);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    Table* items_;
};
