/*
 * Shows a group of radio buttons built from a "|" separated text and returns the index of the
 * chosen one. SetItems creates the buttons and numbers them in order; SetItemIndex and ItemIndex
 * use the same numbers. The items therefore have to be set before the starting index.
 */
#include "shell/dialogs/SelectRadioBox.h"

#include "core/base/Common.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/window/WindowFrame.h"
#include "shell/dialogs/DialogFrame.h"
#include "shell/dialogs/OkCancelRow.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

TF_SelRB::TF_SelRB(QWidget* parent)
    : QDialog(parent)
{
    QVBoxLayout* layout = SetUpDialog(this, "F_SelRB", QStringLiteral("Optionen..."));
    setMinimumSize(192, 164);
    rg1 = NewNamed<QGroupBox>("rg1", QStringLiteral("Optionsauswahl"), this);
    // Installs itself as the layout of rg1, where SetItems finds it again.
    new QVBoxLayout(rg1);
    group_ = new QButtonGroup(this);
    layout->addWidget(rg1, 1);

    auto* buttons = new QHBoxLayout;
    FillOkCancelRow(this, buttons, btnOK, btnCancel,
        {.okName = "btnOK", .cancelName = "btnCancel", .placement = OkCancelLook::Filling});
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TF_SelRB::SetItems(const QString& items)
{
    QString rest = items;
    // "A|B|" gives two options, and "A|B" only A. SplitPipeToken has to shorten rest each time, or
    // the loop would not end.
    while (rest.contains(QLatin1Char('|'))) {
        auto* button = NewNamed<QRadioButton>(
            QStringLiteral("rg1Item%1").arg(items_.size()), SplitPipeToken(rest), rg1);
        // The id is given explicitly so that checkedId() equals the position in items_; ids chosen
        // by Qt would be negative.
        group_->addButton(button, int(items_.size()));
        rg1->layout()->addWidget(button);
        items_.append(button);
    }
}

int TF_SelRB::ItemIndex() const
{
    return group_->checkedId();
}

// An index outside the list changes nothing, so a start index of -1 opens the dialog with no
// option checked.
void TF_SelRB::SetItemIndex(int index)
{
    if (index >= 0 && index < items_.size())
        items_.at(index)->setChecked(true);
}

int SelectRadioOption(int left, int top, int startIndex, const QString& items, const QString& caption)
{
    auto dlg = std::make_unique<TF_SelRB>();
    WindowFrame::placeFrame(*dlg, QPoint(left, top));
    dlg->SetItems(items);
    dlg->SetItemIndex(startIndex);
    dlg->rg1->setTitle(caption);
    if (dlg->exec() != QDialog::Accepted)
        return -1;
    return dlg->ItemIndex();
}
