#pragma once

#include <QPlainTextEdit>

class DataSource;
class Field;
class FieldLink;

// A plain-text memo bound to one field: typing puts the table into edit state; the text is
// written on leaving the control and before the table posts; Esc drops the typed text.
class DbMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);

    DataSource* dataSource() const;
    void setDataSource(DataSource* source);
    QString dataField() const;
    void setDataField(const QString& name);
    Field* field() const;

    bool isDataReadOnly() const { return readOnly_; }
    void setDataReadOnly(bool readOnly);

    // Writes the typed text into the field now; false (error shown) when refused.
    bool updateRecord();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void showField();
    void updateReadOnly();
    void textChangedByUser();

    FieldLink* link_;
    bool readOnly_ = false;
    bool loading_ = false;
};
