/*
 * Runs a row of buttons that move through and edit the table behind a data source. Signals of the
 * source lead to updateButtons, which works out every enabled state afresh from the table's
 * position and state. A click goes through btnClick: beforeAction, then perform, both inside
 * RunDbAction, then the button update, and onClick only on success.
 */
#include "platform/ui/controls/DbNavigator.h"

#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"

#include <QHBoxLayout>
#include <QToolButton>

#include <algorithm>

namespace
{

struct ButtonLook {
    const char* name;
    const char* glyph;
    const char* hint;
};

// The constructor uses one index for the look, the button and the clicked value, so these rows
// must stay in the order of the Button values.
const ButtonLook kLooks[DbNavigator::ButtonCount] = {
    {"nbFirst", "|◀", "Erster Datensatz"},
    {"nbPrior", "◀", "Vorheriger Datensatz"},
    {"nbNext", "▶", "Nächster Datensatz"},
    {"nbLast", "▶|", "Letzter Datensatz"},
    {"nbInsert", "+", "Datensatz einfügen"},
    {"nbDelete", "−", "Datensatz löschen"},
    {"nbEdit", "▲", "Datensatz bearbeiten"},
    {"nbPost", "✔", "Änderungen speichern"},
    {"nbCancel", "✖", "Änderungen verwerfen"},
    {"nbRefresh", "⟳", "Daten aktualisieren"},
};

} // namespace

DbNavigator::DbNavigator(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < ButtonCount; ++i) {
        auto* b = NewNamed<QToolButton>(QString::fromLatin1(kLooks[i].name), this);
        b->setText(QString::fromUtf8(kLooks[i].glyph));
        b->setToolTip(QString::fromUtf8(kLooks[i].hint));
        b->setAutoRaise(false);
        // Without a focus policy of its own, a clicked button leaves the keyboard in the control
        // being edited, whose focus-out handling therefore does not run.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, i] { btnClick(Button(i)); });
        layout->addWidget(b);
        buttons_[i] = b;
        visible_[i] = true;
    }
    updateButtons();
}

void DbNavigator::setDataSource(DataSource* source)
{
    // The end of the source is watched like its other changes, so the buttons are worked out again
    // then too.
    const bool switched = source_.follow(source, [this](DataSource& s) {
        const auto update = &DbNavigator::updateButtons;
        return QList{connect(&s, &DataSource::activeChanged, this, update),
            connect(&s, &DataSource::stateChanged, this, update),
            connect(&s, &DataSource::currentRowChanged, this, update),
            connect(&s, &DataSource::layoutChanged, this, update),
            connect(&s, &QObject::destroyed, this, update)};
    });
    if (switched)
        updateButtons();
}

void DbNavigator::setVisibleButtons(const QVector<Button>& buttons)
{
    for (int i = 0; i < ButtonCount; ++i) {
        visible_[i] = buttons.contains(Button(i));
        buttons_[i]->setVisible(visible_[i]);
    }
}

QVector<DbNavigator::Button> DbNavigator::allButtonsExcept(std::initializer_list<Button> hidden)
{
    QVector<Button> shown;
    for (int i = 0; i < ButtonCount; ++i) {
        if (std::find(hidden.begin(), hidden.end(), Button(i)) == hidden.end())
            shown.append(Button(i));
    }
    return shown;
}

bool DbNavigator::isButtonVisible(Button button) const
{
    // Answers from the stored choice, since QWidget::isVisible would also be false while the
    // navigator itself is hidden.
    return visible_[button];
}

void DbNavigator::updateButtons()
{
    const bool active = source_ && source_->isActive();
    const Table* t = active ? source_->dataSet() : nullptr;
    const bool editing = active && source_->isEditing();
    const bool canModify = t && !t->isReadOnly();
    // Row -1 with 0 rows stands for no table and turns both directions off. With 3 rows, row 0
    // allows only Next and Last, row 1 all four moves, and row 2 only First and Prior.
    const int row = t ? t->currentRow() : -1;
    const int rows = t ? t->rowCount() : 0;
    const bool up = active && row > 0;
    const bool down = active && row >= 0 && row < rows - 1;
    buttons_[First]->setEnabled(up);
    buttons_[Prior]->setEnabled(up);
    buttons_[Next]->setEnabled(down);
    buttons_[Last]->setEnabled(down);
    buttons_[Insert]->setEnabled(canModify);
    buttons_[Delete]->setEnabled(canModify && rows > 0);
    buttons_[Edit]->setEnabled(canModify && !editing && rows > 0);
    buttons_[Post]->setEnabled(editing);
    buttons_[Cancel]->setEnabled(editing);
    // Refresh waits until editing has ended through Post or Cancel.
    buttons_[Refresh]->setEnabled(active && !editing);
}

void DbNavigator::perform(Button button)
{
    // The table is looked up only now because beforeAction has just run and may have changed the
    // source or closed it.
    Table* t = source_ ? source_->dataSet() : nullptr;
    if (!t || !source_->isActive())
        throw EAbort();
    switch (button) {
    case First:
        t->first();
        break;
    case Prior:
        t->prior();
        break;
    case Next:
        t->next();
        break;
    case Last:
        t->last();
        break;
    case Insert:
        t->insert();
        break;
    case Delete:
        // A declined question leaves by exception, not by a plain return, so btnClick does not
        // take it for a finished delete and call onClick.
        if (confirmDelete_ && !AskDeleteRecord())
            throw EAbort();
        t->deleteRecord();
        break;
    case Edit:
        t->edit();
        break;
    case Post:
        t->post();
        break;
    case Cancel:
        t->cancel();
        break;
    case Refresh:
        t->refresh();
        break;
    }
}

bool DbNavigator::btnClick(Button button)
{
    const bool done = RunDbAction([&] {
        // Running inside the same action, beforeAction can prevent the button's work by throwing.
        if (beforeAction)
            beforeAction(button);
        perform(button);
    });
    // Also needed after a failed action, which may have left the table in another state than
    // before the click.
    updateButtons();
    if (done && onClick)
        onClick(button);
    return done;
}
