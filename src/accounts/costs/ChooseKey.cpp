/*
 * Builds the modal list of distribution keys and returns the picked row. Rows keep the order of
 * DistributionKeyNames, so a row number serves directly as the key number that ReadDistributionKey
 * decodes.
 */
#include "accounts/costs/ChooseKey.h"

#include "accounts/costs/KostSumRules.h"
#include "core/base/CommonWindow.h"
#include "platform/ui/desktop/NewNamed.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TF_ChooseKey::TF_ChooseKey(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_ChooseKey"));
    setWindowTitle(QStringLiteral("Verteilerschlüssel bestimmen"));
    auto* label = NewNamed<QLabel>("Label1", QStringLiteral("Verteilerschlüssel berechnen anhand von"), this);
    ListKeys = NewNamed<QListWidget>("ListKeys", this);
    ListKeys->addItems(DistributionKeyNames());
    // Without a preselected row, "OK" could close the dialog with currentRow() at -1, which
    // callers take as a cancel.
    ListKeys->setCurrentRow(0);
    btnOk = NewNamed<QPushButton>("btnOk", QStringLiteral("OK"), this);
    btnOk->setDefault(true);
    btnAbort = NewNamed<QPushButton>("btnAbort", QStringLiteral("Abbrechen"), this);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAbort, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListKeys, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnAbort);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(ListKeys, 1);
    layout->addLayout(buttons);
    resize(320, 240);
}

int ChooseVerteilerschluessel()
{
    TF_ChooseKey dialog(FindMainForm());
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    // The dialog lives on this stack frame, so its list can still be read after exec() has
    // returned.
    return dialog.ListKeys->currentRow();
}
