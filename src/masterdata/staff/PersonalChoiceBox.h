#pragma once

#include "platform/ui/controls/FieldBinding.h"

#include <QComboBox>
#include <QStringList>

// A drop-down of fixed texts bound to one field. With free text the user may type anything and
// the text is written on leaving or Enter; a list-only box writes only its entries. A number
// field takes the entry as a German decimal ("0,5"). Choosing puts the table into edit state.
class PersonalChoiceBox : public QComboBox, public FieldBinding
{
    Q_OBJECT
public:
    PersonalChoiceBox(const QStringList& items, bool freeText, QWidget* parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    void write(const QString& text);

    bool loading_ = false;
};
