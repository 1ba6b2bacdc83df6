/*
 * Builds OK / Cancel rows for dialogs from a description of their look. Both Add functions create
 * a row, let FillOkCancelRow put the buttons in and then hand the row to the dialog's layout.
 * Cancel is wired in FillOkCancelRow, while OK is wired only by AddOkAbortRow.
 */
#include "shell/dialogs/OkCancelRow.h"

#include "platform/ui/desktop/NewNamed.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

void FillOkCancelRow(
    QDialog* dialog, QHBoxLayout* row, QPushButton*& ok, QPushButton*& cancel, const OkCancelLook& look)
{
    // A row that is not yet part of a widget's layout has no parent widget. That is the case for
    // the fresh rows made below, so their buttons go to the dialog.
    QWidget* owner = row->parentWidget() ? row->parentWidget() : dialog;
    ok = NewNamed<QPushButton>(QLatin1String(look.okName), look.okText, owner);
    if (look.okDefault)
        ok->setDefault(true);
    else
        ok->setAutoDefault(false);
    cancel = NewNamed<QPushButton>(QLatin1String(look.cancelName), look.cancelText, owner);
    if (!look.cancelAutoDefault)
        cancel->setAutoDefault(false);
    if (look.placement == OkCancelLook::AtRight)
        row->addStretch();
    row->addWidget(ok);
    if (look.placement == OkCancelLook::Apart)
        row->addStretch();
    row->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

void AddOkCancelRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel)
{
    auto* row = new QHBoxLayout;
    // Fields left out keep their OkCancelLook defaults, here okDefault and both texts.
    FillOkCancelRow(dialog, row, ok, cancel,
        {.okName = "OKBtn",
            .cancelName = "CancelBtn",
            .placement = OkCancelLook::AtRight,
            .cancelAutoDefault = true});
    layout->addLayout(row);
}

void AddOkAbortRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel)
{
    auto* row = new QHBoxLayout;
    FillOkCancelRow(dialog, row, ok, cancel,
        {.okName = "btnOK", .cancelName = "btnCancel", .placement = OkCancelLook::Apart});
    layout->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
}
