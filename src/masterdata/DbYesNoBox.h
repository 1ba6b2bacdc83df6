#pragma once

#include <QComboBox>

class DataSource;
class Field;
class FieldLink;

// A choice "Ja" / "Nein" bound to a logical field; a null field shows no choice. Choosing puts
// the table into edit state and writes at once.
class DbYesNoBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DbYesNoBox(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    void setDataField(const QString& name);
    Field* field() const;

private:
    void showField();
    void choose(int index);

    FieldLink* link_;
    bool loading_ = false;
};
