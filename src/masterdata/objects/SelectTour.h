#pragma once

#include "shell/dialogs/PickerDialog.h"

#include <QString>

class DbGrid;

// "Tourenauswahl": the tour picker, working on the data module's tour look-up table TabLUTour.
class TF_SelTour : public TPickerDialog
{
    Q_OBJECT
public:
    explicit TF_SelTour(QWidget* parent = nullptr);
    ~TF_SelTour() override;

    DbGrid* GridTour;

    // The chosen TO_Nr; -1 until OK.
    int ChosenNr = -1;

    void btnOKClick();
    void btnCancelClick();
    // Sorts TabLUTour by TO_Nr whatever its order was; the column becomes the search column.
    void SortByTourNr();

protected:
    void changeEvent(QEvent* event) override;
};

// The tours in the filter of the tour list, starting on startNr; the chosen TO_Nr, -1 on cancel.
// TabLUTour keeps the tour list's filter afterwards.
int SelectTour(int startNr, int left, int top, const QString& caption);
// The other tours of the weekday, starting on the tour numbered currentNr + 1; the chosen TO_Nr,
// -1 on cancel. TabLUTour is unfiltered afterwards.
int SelectOtherTour(int currentNr, int weekday, int left, int top, const QString& caption);
