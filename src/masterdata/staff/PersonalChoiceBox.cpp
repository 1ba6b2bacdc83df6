/*
 * Ties a combo box to one table field in both directions. Changes of the field arrive through
 * link_ and are displayed by showField, while choosing an entry, Enter, loss of focus and
 * onUpdateData all lead to write. The loading_ flag keeps the display step from being taken for
 * user input, and write ignores an unchanged value, so merely leaving the box does not start an
 * edit.
 */
#include "masterdata/staff/PersonalChoiceBox.h"

#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/FieldLink.h"
#include "platform/ui/source/DbAction.h"

#include <QLineEdit>
#include <QLocale>

#include <cmath>

namespace
{

bool IsPersonalNumberField(const Field* f)
{
    return f->dataType() == ftFloat || f->dataType() == ftCurrency || f->dataType() == ftInteger
        || f->dataType() == ftSmallint;
}

// "0,5" becomes 0.5; an empty text gives 0.
double PersonalChoiceNumber(const QString& text)
{
    QString plain = text.trimmed();
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    return plain.toDouble();
}

} // namespace

PersonalChoiceBox::PersonalChoiceBox(const QStringList& items, bool freeText, QWidget* parent)
    : QComboBox(parent)
    , FieldBinding(this)
{
    setEditable(freeText);
    setInsertPolicy(QComboBox::NoInsert);
    addItems(items);
    // addItems selects the first entry by itself; this undoes it, so the box starts blank.
    setCurrentIndex(-1);
    link_->onDataChange = [this] { showField(); };
    link_->onStateChange = [this] { setEnabled(link_->isActive()); };
    link_->onUpdateData = [this] {
        if (isEditable())
            write(currentText());
    };
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!loading_ && index >= 0)
            write(itemText(index));
    });
    if (freeText)
        connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { write(currentText()); });
}

void PersonalChoiceBox::focusOutEvent(QFocusEvent* event)
{
    if (isEditable() && !loading_)
        write(currentText());
    QComboBox::focusOutEvent(event);
}

void PersonalChoiceBox::showField()
{
    loading_ = true;
    const Field* f = link_->field();
    int index = -1;
    QString text;
    if (f && !f->isNull()) {
        if (IsPersonalNumberField(f)) {
            // Compared as numbers, so a stored 12 finds the entry "12" as well as "12,0".
            const double value = f->asFloat();
            for (int i = 0; i < count() && index < 0; ++i)
                if (std::abs(PersonalChoiceNumber(itemText(i)) - value) < 1e-9)
                    index = i;
            text = QLocale(QLocale::German).toString(value);
        } else {
            text = f->asString();
            index = findText(text, Qt::MatchFixedString);
        }
    }
    setCurrentIndex(index);
    // A stored value missing from the list still appears in a free-text box; a list-only box stays
    // blank.
    if (isEditable() && index < 0)
        setEditText(text);
    loading_ = false;
}

void PersonalChoiceBox::write(const QString& text)
{
    Field* f = link_->field();
    if (!f)
        return;
    const bool number = IsPersonalNumberField(f);
    // A null number field never counts as equal, so entering 0 there is really written.
    const bool same = number ? (!f->isNull() && std::abs(f->asFloat() - PersonalChoiceNumber(text)) < 1e-9)
                             : f->asString() == text;
    if (same)
        return;
    const bool ok = RunDbAction([&] {
        if (!link_->canModify() || !link_->edit())
            return;
        if (text.isEmpty())
            f->clear();
        else if (number)
            f->setAsFloat(PersonalChoiceNumber(text));
        else
            f->setAsString(text);
        f->dataSet()->noteEntered(f);
    });
    // Puts the field's present value back on display after a failed write.
    if (!ok)
        showField();
}
