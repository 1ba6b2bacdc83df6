#pragma once

#include "platform/ui/controls/FieldBinding.h"

#include <QComboBox>

// A choice "Ja" / "Nein" bound to a logical field; a null field shows no choice. Choosing puts
// the table into edit state and writes at once.
class DbYesNoBox : public QComboBox, public FieldBinding
{
    Q_OBJECT
public:
    explicit DbYesNoBox(QWidget* parent = nullptr);

private:
    void showField();
    void choose(int index);

    bool loading_ = false;
};
