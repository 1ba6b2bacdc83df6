#pragma once

#include <functional>

class QPrinter;
class QWidget;

// While it lives, the forms printed (not previewed) go to the printer the user chose in the
// printer dialog, as the dialog set it up, instead of the layout's printer.
class ChosenPrinter
{
public:
    explicit ChosenPrinter(QPrinter& printer);
    ~ChosenPrinter();
    ChosenPrinter(const ChosenPrinter&) = delete;
    ChosenPrinter& operator=(const ChosenPrinter&) = delete;

    // The printer of the innermost choice alive; nullptr without one.
    static QPrinter* current();

private:
    QPrinter* previous_;
};

// A print asks for the printer first (dialog "PrintDialog1"); cancelled, nothing is printed, else
// print runs with the chosen printer. A preview runs at once.
void PrintAfterPrinterDialog(QWidget* parent, bool preview, const std::function<void()>& print);
