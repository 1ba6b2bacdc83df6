#pragma once

#include "platform/ui/controls/FieldBinding.h"

#include <QCheckBox>

// A check box bound to one field. A logical field is ticked when true; any other field when
// its text equals one of valueChecked's ';'-separated texts (without letter case). A null
// field shows the third state. A click puts the table into edit state and writes at once.
class DbCheckBox : public QCheckBox, public FieldBinding
{
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget* parent = nullptr);
    DbCheckBox(const QString& text, QWidget* parent = nullptr);

    QString valueChecked() const { return valueChecked_; }
    void setValueChecked(const QString& value);
    QString valueUnchecked() const { return valueUnchecked_; }
    void setValueUnchecked(const QString& value);

    bool isDataReadOnly() const { return readOnly_; }
    void setDataReadOnly(bool readOnly) { readOnly_ = readOnly; }

protected:
    void nextCheckState() override;

private:
    void showField();

    QString valueChecked_ = QStringLiteral("True");
    QString valueUnchecked_ = QStringLiteral("False");
    bool readOnly_ = false;
};
