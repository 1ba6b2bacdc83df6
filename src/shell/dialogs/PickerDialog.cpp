#include "shell/dialogs/PickerDialog.h"

#include "platform/ui/DbNavigator.h"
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
    auto* p = new QFrame(parent);
    p->setObjectName(QLatin1String(name));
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
    DBNavigator = new DbNavigator(Panel1);
    DBNavigator->setObjectName(QStringLiteral("DBNavigator"));
    DBNavigator->setVisibleButtons(
        {DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last});
    LbEdSearch = new QLabel(QStringLiteral("&Suchen"), Panel1);
    LbEdSearch->setObjectName(QStringLiteral("LbEdSearch"));
    EditSearch = new QLineEdit(Panel1);
    EditSearch->setObjectName(QStringLiteral("EditSearch"));
    LbEdSearch->setBuddy(EditSearch);
    top->addWidget(DBNavigator);
    top->addSpacing(16);
    top->addWidget(LbEdSearch);
    top->addWidget(EditSearch);
    top->addStretch();
    layout->addWidget(Panel1);
    Search = new GridSearch(EditSearch, GridSearch::PickerKeys, this);
}

void TPickerDialog::addButtonStrip(int height)
{
    Panel2 = NewPickerPanel(this, "Panel2", height);
    auto* bottom = new QHBoxLayout(Panel2);
    btnOK = new QPushButton(QStringLiteral("&OK"), Panel2);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    Panel3 = new QFrame(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* right = new QHBoxLayout(Panel3);
    btnCancel = new QPushButton(QStringLiteral("&Abbrechen"), Panel3);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    right->addWidget(btnCancel);
    bottom->addWidget(btnOK);
    bottom->addStretch();
    bottom->addWidget(Panel3);
    frameLayout()->addWidget(Panel2);
}

QBoxLayout* TPickerDialog::frameLayout() const
{
    return static_cast<QBoxLayout*>(layout());
}
