#pragma once

#include "accounts/costs/KostSumWindow.h"

// "Objektkosten": the cost sums per object of a month, a year or all time, and the selected
// object's sums per cost type.
class TF_KostsumO : public KostSumWindow
{
public:
    explicit TF_KostsumO(QWidget* parent = nullptr);

protected:
    void printReport(
        const QString& filter, const QString& periodText, bool preview, const QString& layoutFile) override;
};

// Opens the window below the main window on today's month, modally; the tables close with it.
void ShowKostsumOForm();
