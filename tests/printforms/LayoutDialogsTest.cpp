/*
 * Drives the caption dialog and the layout options dialog through their real controls. Both run
 * modally and block the caller, so a ModalScript is set up first; its steps find the controls by
 * object name, read or change them and click a button. The tests then check what came back through
 * the reference argument or the global layout settings.
 */
#include "printforms/editor/CaptionDialog.h"
#include "printforms/editor/OptionsDialog.h"
#include "printforms/layout/FormLayout.h"
#include "support/ModalScript.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(LayoutDialogs, CaptionDialogReturnsTextOnlyOnOk)
{
    QString text = QStringLiteral("alt");
    QString title;
    // One step serves one dialog, in order: the first types a new text and cancels, the second
    // empties the field and confirms.
    ModalScript script{
        [&](QWidget* modal) {
            title = modal->windowTitle();
            modal->findChild<QLineEdit*>(QStringLiteral("EditCaption"))->setText(QStringLiteral("neu"));
            modal->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
        },
        [](QWidget* modal) {
            modal->findChild<QLineEdit*>(QStringLiteral("EditCaption"))->clear();
            modal->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        }};
    // Cancel has to leave the caller's text alone although the field already held "neu".
    EXPECT_FALSE(ExecuteCaptionDialog(text, QStringLiteral("Neue Belegnummer"), 10, 10, 300));
    EXPECT_EQ(text, QStringLiteral("alt"));
    EXPECT_EQ(title, QStringLiteral("Neue Belegnummer"));
    EXPECT_EQ(CaptionDialog, nullptr);
    EXPECT_TRUE(ExecuteCaptionDialog(text, QStringLiteral("x"), 10, 10, 300));
    // An empty text confirmed with OK is a valid result and overwrites "alt"; only the return
    // value tells it from a cancel.
    EXPECT_EQ(text, QString());
}

TEST(LayoutDialogs, OptionsOfferTheInstalledPrintersAndTheStandardPrinter)
{
    // The number of printers depends on the machine, so the expectations are relative to it. With
    // two printers the index is set to 5, the list has three entries and entry 2 is selected.
    const int printers = int(LayoutPrinterNames().size());
    LayoutPrinterIndex = printers + 3; // beyond the list: the standard printer
    LayoutFirstBin = 4;
    LayoutNextBin = 7;
    TOptionsDialog dialog;
    QStringList shown;
    // currentIndex() gives -1 when nothing is selected, so -2 shows that the script never ran.
    int selected = -2;
    QStringList bins;
    ModalScript script{[&](QWidget* modal) {
        auto* list = modal->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        selected = list->currentIndex();
        auto* bin = modal->findChild<QComboBox*>(QStringLiteral("ComboBox2"));
        for (int i = 0; i < bin->count(); ++i)
            bins << bin->itemText(i);
        EXPECT_EQ(bin->currentIndex(), 4);
        EXPECT_FALSE(modal->findChild<QComboBox*>(QStringLiteral("ComboBox3"))->isVisible());
        // Picks the last of the 14 entries, so that the stored bin must change from 4 to 13.
        bin->setCurrentIndex(13);
        modal->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    }};
    ASSERT_TRUE(dialog.Execute(0, 0));
    EXPECT_EQ(shown.size(), printers + 1);
    EXPECT_EQ(shown.last(), QStringLiteral("Standard-Drucker"));
    EXPECT_EQ(selected, printers);
    EXPECT_EQ(bins.size(), 14);
    EXPECT_EQ(bins.value(10), QStringLiteral("Groß-Format,"));
    // The standard printer is stored as -1, not as its place in the list, which would shift with
    // the number of printers.
    EXPECT_EQ(LayoutPrinterIndex, -1);
    EXPECT_EQ(LayoutFirstBin, 13);
    // The second bin's box is hidden, so OK must leave its setting as it was.
    EXPECT_EQ(LayoutNextBin, 7);
}
