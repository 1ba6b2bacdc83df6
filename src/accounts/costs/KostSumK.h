#pragma once

#include "accounts/costs/KostSumWindow.h"

// "Kostenarten-Übersicht": the cost sums per cost type of a month, a year or all time, the
// selected cost type's sums per object, and "&GMK verteilen", the distribution of the cost type's
// costs on the main store over the objects.
class TF_KostsumK : public KostSumWindow
{
public:
    explicit TF_KostsumK(QWidget* parent = nullptr);

    QPushButton* btnVerteilen = nullptr; // "&GMK verteilen"

    void btnVerteilenClick();

protected:
    void printReport(
        const QString& filter, const QString& periodText, bool preview, const QString& layoutFile) override;
};

// Opens the window below the main window on today's month, modally; the tables close with it.
void ShowKostsumKForm();
