/*
 * Ties a check box to one field in both directions. Data and state changes reported by the link
 * run showField(), which derives the box from the field; a click runs nextCheckState(), which
 * writes the field and shows it again. Boolean fields are used directly, other types through
 * semicolon-separated lists of texts.
 */
#include "platform/ui/controls/DbCheckBox.h"

#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/FieldLink.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"

namespace
{

bool inList(const QString& text, const QString& list)
{
    // Whole entries are compared, without trimming: in "Ja;J" the text "j" matches, but " J" does
    // not.
    const QStringList values = list.split(QLatin1Char(';'));
    for (const QString& v : values) {
        if (v.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

DbCheckBox::DbCheckBox(QWidget* parent)
    : DbCheckBox(QString(), parent)
{
}

DbCheckBox::DbCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
    , FieldBinding(this)
{
    link_->onDataChange = [this] { showField(); };
    link_->onStateChange = [this] { showField(); };
    showField();
}

void DbCheckBox::setValueChecked(const QString& value)
{
    valueChecked_ = value;
    // The same field value can count differently under the new list, so the box is derived again.
    showField();
}

void DbCheckBox::setValueUnchecked(const QString& value)
{
    valueUnchecked_ = value;
    showField();
}

void DbCheckBox::showField()
{
    const Field* f = link_->field();
    // A field without a value shows an empty box, as "Nein" does.
    bool on = false;
    if (f && !f->isNull())
        on = f->dataType() == ftBoolean ? f->asBoolean() : inList(f->asString(), valueChecked_);
    const Qt::CheckState state = on ? Qt::Checked : Qt::Unchecked;
    setCheckState(state);
}

void DbCheckBox::nextCheckState()
{
    // A click always gives true or false; on an empty field it gives true.
    const bool checked = checkState() != Qt::Checked;
    // This override replaces Qt's own toggling, so a refusal here leaves the box as it was.
    if (readOnly_ || !link_->edit())
        return;
    RunDbAction([&] {
        Field* f = link_->field();
        if (!f)
            return;
        // A list may hold several accepted texts, but only its first is stored: "Ja;J" writes
        // "Ja".
        if (f->dataType() == ftBoolean)
            f->setAsBoolean(checked);
        else
            f->setAsString((checked ? valueChecked_ : valueUnchecked_).section(QLatin1Char(';'), 0, 0));
        f->dataSet()->noteEntered(f);
    });
    // Reads the field back instead of using checked, so the box displays what the field really
    // holds.
    showField();
}
