#include "accounts/costs/ChooseKey.h"

#include "accounts/costs/KostSumRules.h"
#include "core/base/CommonWindow.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TF_ChooseKey::TF_ChooseKey(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_ChooseKey"));
    setWindowTitle(QStringLiteral("Verteilerschlüssel bestimmen"));
    auto* label = new QLabel(QStringLiteral("Verteilerschlüssel berechnen anhand von"), this);
    label->setObjectName(QStringLiteral("Label1"));
    ListKeys = new QListWidget(this);
    ListKeys->setObjectName(QStringLiteral("ListKeys"));
    ListKeys->addItems(DistributionKeyNames());
    ListKeys->setCurrentRow(0);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnAbort = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnAbort->setObjectName(QStringLiteral("btnAbort"));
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
    return dialog.ListKeys->currentRow();
}
