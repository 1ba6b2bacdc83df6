/*
 * Builds the strips above and below a picker's grid in one vertical layout without margins. The
 * order of calls makes the order on screen: the constructor adds the search strip, the derived
 * picker adds its grid through frameLayout(), and addButtonStrip() comes last. Panel2, Panel3 and
 * the two buttons exist only after that last call.
 */
#include "shell/dialogs/PickerDialog.h"

#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/window/BlockedInput.h"
#include "shell/dialogs/DialogFrame.h"
#include "shell/dialogs/GridSearch.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QFrame* NewPickerPanel(QWidget* parent, const char* name, int height)
{
    auto* p = NewNamed<QFrame>(name, parent);
    p->setFrameShape(QFrame::StyledPanel);
    p->setFixedHeight(height);
    return p;
}

TPickerDialog::TPickerDialog(QWidget* parent, const char* name, const QString& title, int searchHeight)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    QVBoxLayout* layout = SetUpDialog(this, name, title);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = NewPickerPanel(this, "Panel1", searchHeight);
    auto* top = new QHBoxLayout(Panel1);
    DBNavigator = NewNamed<DbNavigator>("DBNavigator", Panel1);
    DBNavigator->setVisibleButtons(
        {DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last});
    LbEdSearch = NewNamed<QLabel>("LbEdSearch", QStringLiteral("&Suchen"), Panel1);
    EditSearch = NewNamed<QLineEdit>("EditSearch", Panel1);
    // The buddy makes Alt+S, from "&Suchen", put the focus into the search box.
    LbEdSearch->setBuddy(EditSearch);
    top->addWidget(DBNavigator);
    top->addSpacing(16);
    top->addWidget(LbEdSearch);
    top->addWidget(EditSearch);
    top->addStretch();
    layout->addWidget(Panel1);
    Search = new GridSearch(EditSearch, GridSearch::PickerKeys, this);
}

// accept(), reject() and the window's close button all end up here, so one override covers them.
// The closing call has to come first because QDialog::done hides the window.
void TPickerDialog::done(int result)
{
    BlockedInput::Choice::closing(this);
    QDialog::done(result);
}

// Neither button is connected here. OK is the default and Cancel gives up autoDefault, so Enter on
// a focused Cancel presses OK.
void TPickerDialog::addButtonStrip(int height)
{
    Panel2 = NewPickerPanel(this, "Panel2", height);
    auto* bottom = new QHBoxLayout(Panel2);
    // The strip is only a little higher than its buttons: no margins above and below them.
    bottom->setContentsMargins(8, 0, 0, 0);
    btnOK = NewNamed<QPushButton>("btnOK", QStringLiteral("&OK"), Panel2);
    btnOK->setDefault(true);
    Panel3 = NewNamed<QFrame>("Panel3", Panel2);
    auto* right = new QHBoxLayout(Panel3);
    right->setContentsMargins(0, 0, 8, 0);
    btnCancel = NewNamed<QPushButton>("btnCancel", QStringLiteral("&Abbrechen"), Panel3);
    btnCancel->setAutoDefault(false);
    right->addWidget(btnCancel);
    bottom->addWidget(btnOK);
    bottom->addStretch();
    bottom->addWidget(Panel3);
    frameLayout()->addWidget(Panel2);
}

QBoxLayout* TPickerDialog::frameLayout() const
{
    // The cast is unchecked and relies on the dialog keeping the QVBoxLayout from SetUpDialog.
    return static_cast<QBoxLayout*>(layout());
}
