#pragma once

#include <QString>

class DataSource;
class DbEdit;
class DbLookupComboBox;
class QGridLayout;
class QWidget;
class Table;

// The labelled data controls of the master-data pages: the label sits in the given column, the
// control right of it, and the label's mnemonic goes to the control. An empty label adds none.

// A page's grid with the pages' margins and spacing.
QGridLayout* MasterDataPageGrid(QWidget* page);
// A label for a control already on the grid.
void AddMasterDataLabel(QGridLayout* g, int row, int column, const QString& label, QWidget* control);
// An edit named "DBEdit" + field.
DbEdit* AddMasterDataEdit(QGridLayout* g, DataSource* source, int row, int column, const QString& label,
    const QString& field, int width = 0, int span = 1);
// A drop-down list over the list table's key, showing its text field; as wide as the page gives it.
DbLookupComboBox* AddMasterDataLookup(QGridLayout* g, DataSource* source, int row, int column,
    const QString& label, const QString& name, const QString& field, Table* list, const QString& key,
    const QString& text);
