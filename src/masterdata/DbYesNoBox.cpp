/*
 * Keeps the choice and a logical field in step both ways. A data change in the linked table
 * selects the matching entry, and a choice by the user is written to the field through
 * RunDbAction. When that write fails, the box goes back to what the field holds.
 */
#include "masterdata/DbYesNoBox.h"

#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/FieldLink.h"
#include "platform/ui/source/DbAction.h"

DbYesNoBox::DbYesNoBox(QWidget* parent)
    : QComboBox(parent)
    , FieldBinding(this)
{
    addItems({QStringLiteral("Ja"), QStringLiteral("Nein")});
    setCurrentIndex(-1);
    link_->onDataChange = [this] { showField(); };
    link_->onStateChange = [this] { setEnabled(link_->isActive()); };
    connect(this, &QComboBox::activated, this, &DbYesNoBox::choose);
}

void DbYesNoBox::showField()
{
    loading_ = true;
    const Field* f = link_->field();
    // Follows the order of the entries: true is 0 "Ja", false is 1 "Nein".
    setCurrentIndex(!f || f->isNull() ? -1 : (f->asBoolean() ? 0 : 1));
    loading_ = false;
}

void DbYesNoBox::choose(int index)
{
    if (loading_ || index < 0)
        return;
    const bool ok = RunDbAction([&] {
        if (!link_->canModify() || !link_->edit())
            return;
        Field* f = link_->field();
        f->setAsBoolean(index == 0);
        f->dataSet()->noteEntered(f);
    });
    if (!ok)
        showField();
}
