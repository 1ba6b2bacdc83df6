/*
 * Lets the user choose printer and paper bins for a layout. The choice lives in the global loader
 * state: Execute() copies it into the combo boxes, runs the dialog and writes it back only on OK.
 * Positions in the lists are the stored numbers, so their order is part of the data.
 */
#include "printforms/editor/OptionsDialog.h"

#include "printforms/editor/LayoutDialogs.h"
#include "printforms/layout/FormLayout.h"
#include "shell/dialogs/OkCancelRow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Position in the list = bin number of the layout file.
const char* const kBins[] = {"Erstes Fach", "Oberes Fach", "Unteres Fach", "Mittleres Fach",
    "Manueller Einzug", "Umschlagfach", "Umschlag manuell", "Auto", "Traktor", "Klein-Format", "Groß-Format,",
    "Übergröße,", "Kassette", "Letztes Fach"};
// Taken from the list itself, so the range check in selectBin() follows when entries are added.
constexpr int kBinCount = int(std::size(kBins));

// A bin number outside the list, such as -1 or 14, shows as no selection instead of a wrong bin.
void selectBin(QComboBox* box, int bin)
{
    box->setCurrentIndex(bin >= 0 && bin < kBinCount ? bin : -1);
}

} // namespace

TOptionsDialog::TOptionsDialog(QWidget* parent)
    : QDialog(parent)
{
    PrepareLayoutDialog(
        this, QStringLiteral("OptionsDialog"), QStringLiteral("Optionen einstellen"), QSize(327, 155));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto combo = [this](const char* name) {
        auto* box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        box->setEditable(false);
        return box;
    };
    ComboBox1 = combo("ComboBox1");
    ComboBox2 = combo("ComboBox2");
    ComboBox3 = combo("ComboBox3");
    // Both boxes get the same entries in the same order, since the index is stored as the bin
    // number.
    for (QComboBox* box : {ComboBox2, ComboBox3})
        for (const char* bin : kBins)
            box->addItem(QString::fromUtf8(bin));
    form->addRow(QStringLiteral("Druckerauswahl"), ComboBox1);
    form->addRow(QStringLiteral("Einzug"), ComboBox2);
    LabelNextBin = new QLabel(QStringLiteral("Einzug Folgeseiten"), this);
    form->addRow(LabelNextBin, ComboBox3);
    // Hidden, but still filled and read back by Execute(), so a bin number within the list
    // survives OK unchanged.
    LabelNextBin->hide();
    ComboBox3->hide();
    layout->addLayout(form);
    AddOkCancelRow(this, layout, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

bool TOptionsDialog::Execute(int left, int top)
{
    const QStringList printers = LayoutPrinterNames();
    // Also the index of the "Standard-Drucker" entry that follows the printers. With three
    // printers they have the indexes 0 to 2 and the default entry has 3.
    printerCount_ = int(printers.size());
    ComboBox1->clear();
    ComboBox1->addItems(printers);
    ComboBox1->addItem(QStringLiteral("Standard-Drucker"));
    // A stored index of -1, or one beyond the current printers, selects the default entry.
    ComboBox1->setCurrentIndex(
        LayoutPrinterIndex >= 0 && LayoutPrinterIndex < printerCount_ ? LayoutPrinterIndex : printerCount_);
    selectBin(ComboBox2, LayoutFirstBin);
    selectBin(ComboBox3, LayoutNextBin);
    if (!ExecLayoutDialogAt(this, left, top, ComboBox1))
        return false;
    const int printer = ComboBox1->currentIndex();
    // The default entry is stored as -1 and not as its position, which would change with the
    // number of printers.
    LayoutPrinterIndex = printer >= 0 && printer < printerCount_ ? printer : -1;
    // An empty selection is stored as -1, which selectBin() shows as empty again.
    LayoutFirstBin = ComboBox2->currentIndex();
    LayoutNextBin = ComboBox3->currentIndex();
    return true;
}
