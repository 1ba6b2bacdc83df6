#pragma once

#include "platform/ui/controls/FieldBinding.h"

#include <QComboBox>
#include <QPointer>
#include <QString>

class Table;

// A drop-down bound to one field that offers the rows of a list table: it shows the list field
// and writes the chosen row's key field into the bound field. Choosing a row also moves the list
// table to it, so a handler of closeUp reads the rest of that row from the table. Bound to a
// look-up field it writes the field's own key field, and without a list table of its own it
// offers the look-up table's rows. Typing the first letters chooses the row that shows them.
// Rows another window of the program wrote into the list table (a new payment term in its
// settings window) are offered as soon as the box is shown, entered or opened.
class DbLookupComboBox : public QComboBox, public FieldBinding
{
    Q_OBJECT
public:
    explicit DbLookupComboBox(QWidget* parent = nullptr);

    Table* listTable() const { return list_; }
    // The rows of the table in its current order; the list follows its changes.
    void setListSource(Table* table, const QString& keyField, const QString& listField);
    void showPopup() override;

signals:
    // The user chose a row (after it was written) or left the control.
    void closeUp();
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void catchUp();
    void fillList();
    void showField();
    void choose(int index);
    const Field* keyValueField() const;

    QPointer<Table> list_;
    QMetaObject::Connection listConnection_;
    QMetaObject::Connection activeConnection_;
    QString keyField_;
    QString listField_;
    bool loading_ = false;
};
