/*
 * Keeps one pointer to the printer in force, which scope objects set and put back, and wraps a
 * print in the dialog that chooses it.
 */
#include "printforms/frame/PrinterChoice.h"

#include <QPrintDialog>
#include <QPrinter>

namespace
{

QPrinter*& Current()
{
    static QPrinter* printer = nullptr;
    return printer;
}

} // namespace

ChosenPrinter::ChosenPrinter(QPrinter& printer)
    : previous_(Current())
{
    Current() = &printer;
}

ChosenPrinter::~ChosenPrinter()
{
    Current() = previous_;
}

QPrinter* ChosenPrinter::current()
{
    return Current();
}

void PrintAfterPrinterDialog(QWidget* parent, bool preview, const std::function<void()>& print)
{
    if (preview) {
        print();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Declared after printer and so destroyed before it: the pointer is put back while the printer
    // still exists.
    ChosenPrinter chosen(printer);
    print();
}
