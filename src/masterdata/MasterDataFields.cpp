/*
 * Builds the rows of a master data page: a grid whose label and control sit side by side, with the
 * control bound to a field of the data source. Controls are created without a parent; adding them
 * to the grid installed on the page hands them to that page.
 */
#include "masterdata/MasterDataFields.h"

#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"

#include <QGridLayout>
#include <QLabel>

QGridLayout* MasterDataPageGrid(QWidget* page)
{
    auto* g = new QGridLayout(page);
    g->setContentsMargins(8, 6, 8, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    return g;
}

void AddMasterDataLabel(QGridLayout* g, int row, int column, const QString& label, QWidget* control)
{
    // An empty label leaves its cell free, but the control keeps its place.
    if (label.isEmpty())
        return;
    auto* l = new QLabel(label);
    l->setBuddy(control);
    g->addWidget(l, row, column);
}

DbEdit* AddMasterDataEdit(QGridLayout* g, DataSource* source, int row, int column, const QString& label,
    const QString& field, int width, int span)
{
    auto* edit = new DbEdit();
    // The name is derived from the field: "A_Nr" gives "DBEditA_Nr".
    edit->setObjectName(QStringLiteral("DBEdit") + field);
    edit->bind(source, field);
    if (width > 0)
        edit->setMinimumWidth(width);
    AddMasterDataLabel(g, row, column, label, edit);
    // The span counts from the control's column: column 2 with span 3 fills columns 3 to 5.
    g->addWidget(edit, row, column + 1, 1, span);
    return edit;
}

DbLookupComboBox* AddMasterDataLookup(QGridLayout* g, DataSource* source, int row, int column,
    const QString& label, const QString& name, const QString& field, Table* list, const QString& key,
    const QString& text)
{
    auto* box = new DbLookupComboBox();
    box->setObjectName(name);
    box->bind(source, field);
    box->setListSource(list, key, text);
    // A long list text (payment terms) must not widen the page past a small screen: the box takes
    // what the page gives it, its open list shows the texts whole.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
    AddMasterDataLabel(g, row, column, label, box);
    g->addWidget(box, row, column + 1);
    return box;
}
