#pragma once

#include "platform/ui/controls/FieldBinding.h"

#include <QLabel>

// A label showing one field's display text.
class DbText : public QLabel, public FieldBinding
{
    Q_OBJECT
public:
    explicit DbText(QWidget* parent = nullptr);

private:
    void showField();
};
