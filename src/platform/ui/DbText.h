/*
 * A label that displays a field and never writes it; its FieldLink is a child of the label and is
 * deleted with it.
 */
#pragma once

#include <QLabel>

class DataSource;
class Field;
class FieldLink;

// A label showing one field's display text.
class DbText : public QLabel
{
    Q_OBJECT
public:
    explicit DbText(QWidget* parent = nullptr);

    DataSource* dataSource() const;
    void setDataSource(DataSource* source);
    QString dataField() const;
    void setDataField(const QString& name);
    Field* field() const;

private:
    void showField();

    FieldLink* link_;
};
