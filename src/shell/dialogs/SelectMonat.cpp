/*
 * Asks for a month and a year and returns them through SelectMonthYear. Prepare fills the year
 * list and preselects both boxes, so it has to run before exec(). The choice is read back from the
 * boxes when OK is clicked, and the caller's variables are written only if the dialog was
 * accepted.
 */
#include "shell/dialogs/SelectMonat.h"

#include "core/base/GermanFormat.h"
#include "platform/ui/desktop/NewNamed.h"
#include "shell/dialogs/DialogFrame.h"
#include "shell/dialogs/OkCancelRow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

TF_SelectMonat::TF_SelectMonat(QWidget* parent)
    : QDialog(parent)
{
    QVBoxLayout* layout = SetUpDialog(this, "F_SelectMonat", QStringLiteral("Monat bestimmen"));
    resize(354, 158);
    Label1 = NewNamed<QLabel>("Label1", QStringLiteral("Daten an Fibu übergeben für: "), this);
    layout->addWidget(Label1);

    auto* grid = new QGridLayout;
    CbMonth = NewNamed<QComboBox>("CbMonth", this);
    for (int m = 1; m <= 12; ++m)
        CbMonth->addItem(GermanMonthName(m));
    CbYear = NewNamed<QComboBox>("CbYear", this);
    auto* monthLabel = new QLabel(QStringLiteral("Monat"), this);
    monthLabel->setBuddy(CbMonth);
    auto* yearLabel = new QLabel(QStringLiteral("Jahr"), this);
    yearLabel->setBuddy(CbYear);
    grid->addWidget(monthLabel, 0, 0);
    grid->addWidget(CbMonth, 1, 0);
    grid->addWidget(yearLabel, 0, 1);
    grid->addWidget(CbYear, 1, 1);
    layout->addLayout(grid);
    layout->addStretch();

    auto* buttons = new QHBoxLayout;
    FillOkCancelRow(this, buttons, BitBtn1, CancelBtn,
        {.okName = "BitBtn1",
            .cancelName = "CancelBtn",
            .placement = OkCancelLook::AtRight,
            .cancelAutoDefault = true});
    layout->addLayout(buttons);
    // The choice is taken over here and nowhere else, so after Cancel Month and Year still hold
    // what Prepare put there.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        BitBtn1Click();
        accept();
    });
}

void TF_SelectMonat::Prepare(int month, int year, int firstYear, int lastYear)
{
    Month = month;
    Year = year;
    FirstYear = firstYear;
    LastYear = lastYear;
    // Clearing first lets Prepare run again without listing years twice.
    CbYear->clear();
    for (int y = firstYear; y <= lastYear; ++y)
        CbYear->addItem(QString::number(y));
    int index = CbYear->findText(QString::number(year));
    // A year outside the list starts on the third entry (or the last of a shorter list).
    if (index < 0)
        index = std::min(2, CbYear->count() - 1);
    CbYear->setCurrentIndex(index);
    // A month out of range goes to the nearest end: 0 opens on January, 13 on December. The box
    // counts from 0, hence the minus one here and the plus one in BitBtn1Click.
    CbMonth->setCurrentIndex(std::clamp(month, 1, 12) - 1);
}

// With no year selected the text is empty and toInt fails, so Year becomes 0.
void TF_SelectMonat::BitBtn1Click()
{
    bool ok = false;
    const int y = CbYear->currentText().toInt(&ok);
    Year = ok ? y : 0;
    Month = CbMonth->currentIndex() + 1;
}

bool SelectMonthYear(int& month, int& year, int firstYear, int lastYear, const QString& label)
{
    auto dlg = std::make_unique<TF_SelectMonat>();
    dlg->Prepare(month, year, firstYear, lastYear);
    dlg->Label1->setText(label);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    month = dlg->Month;
    year = dlg->Year;
    return true;
}
