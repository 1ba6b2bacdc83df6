#include "platform/ui/controls/DbLookupComboBox.h"

#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/FieldLink.h"
#include "platform/ui/controls/LookupChoices.h"
#include "platform/ui/keys/TextKeys.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"

#include <QAbstractItemView>
#include <QKeyEvent>

DbLookupComboBox::DbLookupComboBox(QWidget* parent)
    : QComboBox(parent)
    , FieldBinding(this)
{
    link_->onDataChange = [this] {
        // A look-up field bound without a list of its own: its table may have opened since.
        if (!list_ && count() == 0)
            fillList();
        else
            showField();
    };
    link_->onStateChange = [this] { setEnabled(link_->isActive()); };
    connect(this, &QComboBox::activated, this, &DbLookupComboBox::choose);
}

void DbLookupComboBox::setListSource(Table* table, const QString& keyField, const QString& listField)
{
    disconnect(listConnection_);
    disconnect(activeConnection_);
    list_ = table;
    keyField_ = keyField;
    listField_ = listField;
    if (table) {
        // Opening the list table (a window reopens it on activation) fills the list as well.
        listConnection_ = connect(table, &Table::layoutChanged, this, &DbLookupComboBox::fillList);
        activeConnection_ = connect(table, &Table::activeChanged, this, &DbLookupComboBox::fillList);
    }
    // Rows of an earlier list are no rows of this one, even while this one is closed.
    loading_ = true;
    clear();
    loading_ = false;
    fillList();
}

// The value the list's keys are compared with: a look-up field's own key field.
const Field* DbLookupComboBox::keyValueField() const
{
    const Field* f = link_->field();
    if (f && f->isLookup())
        return LookupKeyField(*f);
    return f;
}

void DbLookupComboBox::fillList()
{
    // A closed list table (a window closes it while it is inactive) keeps the rows last read, so
    // the control goes on showing their texts; opening the table reads them anew.
    if (list_ && !list_->isActive()) {
        showField();
        return;
    }
    loading_ = true;
    clear();
    const Field* bound = link_->field();
    if (!list_ && bound && bound->isLookup()) {
        // Without a list of its own the look-up field's table gives the rows.
        for (const LookupChoice& c : LookupChoices(*bound))
            addItem(c.text, c.key);
    } else if (list_) {
        const Field* key = list_->findField(keyField_);
        const Field* shown = list_->findField(listField_);
        if (key && shown) {
            const int keyIndex = key->index();
            const int shownIndex = shown->index();
            for (int row = 0; row < list_->rowCount(); ++row)
                addItem(list_->displayTextAt(row, shownIndex), list_->valueAt(row, keyIndex));
        }
    }
    loading_ = false;
    showField();
}

void DbLookupComboBox::catchUp()
{
    if (list_) {
        // A list table that took in new rows tells the box by layoutChanged, which fills it anew.
        if (list_->isActive() && list_->state() == dsBrowse)
            list_->catchUp();
        return;
    }
    // The look-up field's table is read whole again; it is a small list.
    const Field* bound = link_->field();
    if (bound && bound->isLookup())
        fillList();
}

void DbLookupComboBox::showField()
{
    if (loading_)
        return;
    const Field* f = link_->field();
    const Field* key = keyValueField();
    int index = -1;
    if (f && key && !key->isNull()) {
        const QVariant value = key->value();
        for (int i = 0; i < count() && index < 0; ++i) {
            if (itemData(i).toString() == value.toString())
                index = i;
        }
        // A value the open list does not hold is still shown; a key of 0 means none was chosen.
        // While the list table is closed an unknown key stays blank: it would show as a bare key.
        const bool unchosen = value.toString() == QLatin1String("0");
        const bool listClosed = list_ && !list_->isActive();
        setPlaceholderText(index < 0 && !unchosen && !listClosed ? f->displayText() : QString());
    } else {
        setPlaceholderText(QString());
    }
    loading_ = true;
    setCurrentIndex(index);
    loading_ = false;
}

void DbLookupComboBox::choose(int index)
{
    if (loading_ || index < 0)
        return;
    const QVariant key = itemData(index);
    if (!link_->edit()) {
        showField();
        return;
    }
    const bool written = RunDbAction([&] {
        if (list_ && list_->isActive())
            list_->locate(keyField_, key);
        if (Field* f = link_->field()) {
            if (f->isLookup())
                WriteLookupKey(*f, key);
            else {
                f->setValue(key);
                f->dataSet()->noteEntered(f);
            }
        }
    });
    showField();
    if (written)
        emit closeUp();
}

void DbLookupComboBox::keyPressEvent(QKeyEvent* event)
{
    // Alt+letter is the window's command; the combo would choose a row starting with the letter.
    if (IsAltCommandKey(event)) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DbLookupComboBox::showPopup()
{
    catchUp();
    QComboBox::showPopup();
}

void DbLookupComboBox::focusInEvent(QFocusEvent* event)
{
    // The keys choose among the rows as they are now.
    catchUp();
    QComboBox::focusInEvent(event);
}

void DbLookupComboBox::showEvent(QShowEvent* event)
{
    catchUp();
    QComboBox::showEvent(event);
}

void DbLookupComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // The drop-down's own list takes the focus while it is open: that is no leaving.
    if (!view()->isVisible())
        emit exited();
}
