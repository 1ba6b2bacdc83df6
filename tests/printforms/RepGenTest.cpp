/*
 * Runs the layout editor on a variant and checks that its views agree: the mirrors on the form,
 * the elements of EditedReport behind them, the grid with its edit fields, and the saved file. The
 * editor is modal, so the steps of a test run inside it through a ModalScript, while the checks on
 * the file follow after it has closed. Input goes through simulated mouse and keyboard events
 * wherever focus, dragging or the widget under the mouse matters. Layout files and settings must
 * be in place before the editor is opened.
 */
#include "printforms/editor/RepGen.h"

#include "LayoutEditorFixture.h"
#include "core/startup/Globals.h"
#include "printforms/editor/RepGenMirrors.h"
#include "printforms/layout/FormLayout.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"
#include "support/ScopedSettingsFolder.h"
#include "support/TempDir.h"
#include "support/WindowClicks.h"

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace
{

// The mouse over a widget it pressed: the widget keeps the mouse while it moves, so each move
// reaches it where the mouse now is relative to the widget's present place.
class MouseOn
{
public:
    // The starting point is given relative to the widget but kept in screen coordinates, so it
    // does not shift when the widget moves.
    MouseOn(QWidget* widget, QPoint at)
        : widget_(widget)
        , global_(widget->mapToGlobal(at))
    {
    }
    void press(Qt::MouseButton button = Qt::LeftButton) { QTest::mousePress(widget_, button, {}, here()); }
    void moveBy(int dx, int dy)
    {
        global_ += QPoint(dx, dy);
        QTest::mouseMove(widget_, here());
    }
    void release(Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(widget_, button, {}, here());
    }

private:
    // Has to be worked out anew for each event. If a mirror follows a move of 6 pixels, the mouse
    // is back at its old place inside it, and a stored local point would be 6 pixels off.
    QPoint here() const { return widget_->mapFromGlobal(global_); }
    QWidget* widget_;
    QPoint global_;
};

// The right button on a mirror, then the item of the menu it opens.
void chooseFromMirrorMenu(QWidget* mirror, const QString& item)
{
    // Must be set before the click below, which opens the menu: the timer fires once events are
    // processed again, and by then the menu is the active popup.
    QTimer::singleShot(0, mirror, [item] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no menu on the right button";
        for (QAction* action : menu->actions()) {
            // Items are found by their exact text. If none matches, nothing is clicked, the menu
            // stays open and the check below reports it.
            if (action->text() == item)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        }
        EXPECT_FALSE(menu->isVisible()) << item.toStdString() << " not in the menu";
    });
    QTest::mouseClick(mirror, Qt::RightButton, {}, QPoint(2, 2));
}

class RepGenTest : public LayoutEditorFixture
{
protected:
    void SetUp() override
    {
        LayoutEditorFixture::SetUp();
        // The expected positions in the drag tests are worked out for this step, so it is set
        // again before each test.
        RasterStep = 4;
    }

    // Opens the editor on variant 75001 and runs the steps inside it.
    void edit(const std::function<void(TF_RepGen&)>& steps)
    {
        // OpenLayoutEditor below returns only after reject(), so the steps see a living editor and
        // EditedReport. Nothing is saved on the way out; a test that wants a file must press
        // btnSave in its steps.
        ModalScript script{[&](QWidget* modal) {
            auto* editor = qobject_cast<TF_RepGen*>(modal);
            ASSERT_NE(editor, nullptr);
            steps(*editor);
            editor->reject();
        }};
        OpenLayoutEditor(kType, QStringLiteral("Kunden kurz"), PrintFormPath(75001), 10, 10);
        // Without this check a test whose editor never opened would pass with none of its steps
        // run.
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(EditedReport, nullptr); // released on closing
    }

    static int gridRow(TF_RepGen& e, const QString& name)
    {
        for (int r = 0; r < e.Grid->rowCount(); ++r)
            if (e.Grid->item(r, 0)->text() == name)
                return r;
        // The grid has no item for row -1, so a name must be in the grid before the result is used
        // to fetch a cell.
        return -1;
    }
};

} // namespace

TEST_F(RepGenTest, NewVariantShowsTheDesignAndSavesACompleteFile)
{
    // No layout file is written beforehand, so all values seen here come from the design of the
    // base form.
    edit([&](TF_RepGen& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Druckformulare anpassen"));
        for (const char* name : {"Grid", "edTop", "edLeft", "edWidth", "edHeight", "meTop", "meLeft",
                 "meBottom", "meRight", "btnSave", "btnOptions", "PanelForm"})
            EXPECT_NE(e.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
        EXPECT_TRUE(e.btnSave->isEnabled());
        EXPECT_EQ(e.Grid->rowCount(), 7);
        EXPECT_EQ(e.Grid->item(gridRow(e, "K_Nr"), 1)->text(), QStringLiteral("Ja"));
        EXPECT_EQ(e.Grid->item(gridRow(e, "PageHeaderBand1"), 0)->foreground().color(), QColor(Qt::red));
        EXPECT_EQ(e.meLeft->text(), QStringLiteral(" 10.00 mm")); // 10.1 mm is 38 pixels
        // 57 pixels, at the same 38 pixels to 10 mm; the saved file below carries the pixel
        // values.
        EXPECT_EQ(e.meBottom->text(), QStringLiteral(" 15.00 mm"));
        // The form panel begins where the left margin of 38 pixels ends.
        EXPECT_EQ(e.PanelForm->x(), 38);
        EXPECT_NE(qobject_cast<TPrivateLabel*>(e.mirror("QRLabel1")), nullptr);
        EXPECT_NE(qobject_cast<TPrivateImage*>(e.mirror("QRImage1")), nullptr);
        EXPECT_NE(qobject_cast<TPrivatePanel*>(e.mirror("DetailBand1")), nullptr);
        // The memo has no mirror in the editor, yet its block must be in the saved file, as
        // checked below. Saving therefore cannot go by the mirrors alone.
        EXPECT_EQ(e.mirror("QRMemo1"), nullptr);
        e.btnSave->click();
    });
    // The notice belongs to a variant that has no layout file yet.
    EXPECT_EQ(boxes->texts(), QStringList{"Neue Formulardefinition wird erzeugt!"});
    const QByteArray file = readLayout("ORM75001.QFD");
    // The order counts: options first, then the four margins in pixels, then the title.
    EXPECT_TRUE(file.startsWith("OPTIONS:PRINDEX=-1;OBINFIRST=0;OBINNEXT=0;\r\nFormBorderleft=38\r\n"
                                "FormBordertop=38\r\nFormBorderright=38\r\nFormBorderbottom=57\r\n"
                                "FRMTITLE:Kunden kurz\r\n"))
        << file.left(200).toStdString();
    // The leading line break makes sure that the name starts its line, and the Parent line ties
    // each element to its band.
    for (const char* block :
        {"\r\nPageHeaderBand1\r\nParent=QRKundList02\r\n", "\r\nK_Nr\r\nParent=PageHeaderBand1\r\n",
            "\r\nQRMemo1\r\nParent=DetailBand1\r\n", "\r\nMASK=*****\r\n"})
        EXPECT_TRUE(file.contains(block)) << block;
}

TEST_F(RepGenTest, DraggingKeysAndTheActiveColumnChangeTheElementsAndTheFile)
{
    // The file holds nothing but options, so positions come from the base design. The values 3 and
    // 7 differ from those written for a new variant and must come through saving unchanged.
    writeLayout("ORM75001.QFD", "OPTIONS:PRINDEX=-1;OBINFIRST=3;OBINNEXT=7;\r\n");
    edit([&](TF_RepGen& e) {
        QWidget* label = e.mirror("QRLabel1");
        ASSERT_NE(label, nullptr);
        // Points into EditedReport, which is released when the editor closes, so it may be used
        // only within these steps.
        ReportElement* element = EditedReport->element(QStringLiteral("QRLabel1"));
        MouseOn mouse(label, QPoint(5, 5));
        mouse.press();
        EXPECT_EQ(e.selection(), label);
        EXPECT_EQ(e.Grid->currentRow(), gridRow(e, "QRLabel1"));
        EXPECT_EQ(e.edLeft->text(), QStringLiteral("10"));
        mouse.moveBy(3, 0); // below the raster of 4
        // Rounding alone would already give (10 + 3) div 4 * 4 = 12; a distance below one raster
        // step must leave the element where it is.
        EXPECT_EQ(element->left, 10);
        mouse.moveBy(3, 0); // 6 pixels in all: (10 + 6) div 4 * 4
        EXPECT_EQ(element->left, 16);
        EXPECT_EQ(e.edLeft->text(), QStringLiteral("16"));
        mouse.moveBy(1, 0); // the mirror came along: one pixel from the press point
        EXPECT_EQ(element->left, 16);
        mouse.moveBy(4, 9); // (16 + 5) div 4 * 4, (4 + 9) div 4 * 4
        EXPECT_EQ(element->left, 20);
        EXPECT_EQ(element->top, 12);
        mouse.release();
        // The button is up, so the mouse may travel on without taking the element along.
        mouse.moveBy(30, 0);
        EXPECT_EQ(element->left, 20);

        // The press gave the grid the keyboard: Ctrl moves by one pixel, never past the band's
        // edges; Shift sizes within 8 to 1000; plain arrows move nothing.
        ASSERT_EQ(QApplication::focusWidget(), e.Grid);
        // From 20 the first 20 presses reach 0; the other four must have no effect.
        for (int i = 0; i < 24; ++i)
            QTest::keyClick(e.Grid, Qt::Key_Left, Qt::ControlModifier);
        EXPECT_EQ(element->left, 0);
        QTest::keyClick(e.Grid, Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(element->height, 21);
        // The keys ignore the raster: 12 becomes 11, which is no multiple of 4.
        QTest::keyClick(e.Grid, Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(element->top, 11);
        QTest::keyClick(e.Grid, Qt::Key_Up);
        EXPECT_EQ(element->top, 11);
        QWidget* number = e.mirror("K_Nr");
        // The middle button selects as well.
        QTest::mouseClick(number, Qt::MiddleButton, {}, QPoint(1, 1));
        EXPECT_EQ(e.selection(), number);
        QTest::keyClick(e.Grid, Qt::Key_Left, Qt::ShiftModifier); // 8 wide: stays
        EXPECT_EQ(EditedReport->element(QStringLiteral("K_Nr"))->width, 8);
        // The last position at which the mirror still fits into its band. The expectation is not
        // rounded to the raster.
        const int right = number->parentWidget()->width() - number->width();
        MouseOn far(number, QPoint(1, 1));
        far.press();
        far.moveBy(3000, 0);
        EXPECT_EQ(number->x(), right);
        EXPECT_EQ(EditedReport->element(QStringLiteral("K_Nr"))->left, right);
        far.release();

        // A double click on a row switches it; "Nein" hides the mirror; plain bands cannot be
        // switched.
        DoubleClickCell(e.Grid, gridRow(e, "K_Nr"), 0);
        EXPECT_FALSE(number->isVisible());
        EXPECT_EQ(e.Grid->item(gridRow(e, "K_Nr"), 1)->text(), QStringLiteral("Nein"));
        DoubleClickCell(e.Grid, gridRow(e, "DetailBand1"), 1);
        EXPECT_TRUE(EditedReport->band(QStringLiteral("DetailBand1"))->enabled);
        EXPECT_EQ(e.Grid->item(gridRow(e, "DetailBand1"), 1)->text(), QStringLiteral("Ja"));

        // The margin buttons serve only while a margin field has the keyboard. "10,5 mm" is 40
        // pixels; the printable width gives up the difference.
        EXPECT_FALSE(e.btnMarginOK->isEnabled());
        // The click gives the field the keyboard, which enables the margin buttons, and Ctrl+A
        // makes the typed text replace the old value instead of adding to it.
        const auto typeMargin = [](QLineEdit* field, const char* text) {
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, QString::fromUtf8(text));
        };
        const int printable = e.printableWidth();
        typeMargin(e.meLeft, "10,5 mm");
        QTest::mouseClick(e.btnMarginOK, Qt::LeftButton);
        // At 38 pixels to 10 mm, 10.5 mm come to 39.9 pixels, rounded to 40. The decimal comma is
        // understood.
        EXPECT_EQ(e.leftMargin(), 40);
        // The margin grew from 38 to 40 pixels, so the printable width loses 2.
        EXPECT_EQ(e.printableWidth(), printable - 2);
        // The text is worked out again from the whole pixels, 40 / 3.8 = 10.53, and does not
        // repeat what was typed.
        EXPECT_EQ(e.meLeft->text(), QStringLiteral(" 10.53 mm"));
        EXPECT_EQ(QApplication::focusWidget(), e.Grid);
        EXPECT_FALSE(e.btnMarginOK->isEnabled());
        // Text that is no number is not refused but counts as a margin of 0, which is then saved
        // as FormBordertop=0.
        typeMargin(e.meTop, "abc");
        QTest::mouseClick(e.btnMarginOK, Qt::LeftButton);
        EXPECT_EQ(e.topMargin(), 0);
        QTest::mouseClick(e.btnSave, Qt::LeftButton);
    });
    const QByteArray file = readLayout("ORM75001.QFD");
    EXPECT_TRUE(file.startsWith("OPTIONS:PRINDEX=-1;OBINFIRST=3;OBINNEXT=7;\r\nFormBorderleft=40\r\n"
                                "FormBordertop=0\r\n"));
    EXPECT_TRUE(file.contains("K_Nr\r\nParent=PageHeaderBand1\r\nEnabled=false\r\n"));
    // Collects the key steps from above: 21 high after Shift and Down, at the left edge, and 11
    // from the top.
    EXPECT_TRUE(
        file.contains("QRLabel1\r\nParent=PageHeaderBand1\r\nEnabled=true\r\nHeight=21\r\nWidth=200\r\n"
                      "Left=0\r\nTop=11\r\n"))
        << file.toStdString();
}

TEST_F(RepGenTest, ClicksOnRowsAndBandsSelectAndTheSplitterSizesTheBand)
{
    edit([&](TF_RepGen& e) {
        QWidget* label = e.mirror("QRLabel1");
        QWidget* number = e.mirror("K_Nr");
        auto* band = qobject_cast<TPrivatePanel*>(e.mirror("PageHeaderBand1"));
        ASSERT_NE(band, nullptr);

        // A click on a row selects its mirror, red while selected.
        ClickCell(e.Grid, gridRow(e, "QRLabel1"), 0);
        EXPECT_EQ(e.selection(), label);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red));
        EXPECT_EQ(e.edWidth->text(), QStringLiteral("200"));
        ClickCell(e.Grid, gridRow(e, "K_Nr"), 1);
        EXPECT_EQ(e.selection(), number);
        // Only one mirror is marked at a time; the earlier one gets its colour back.
        EXPECT_NE(label->palette().color(QPalette::WindowText), QColor(Qt::red));

        // Through the window the mirror under the mouse takes the press, the picture of an image
        // mirror passing it on to its mirror.
        QWidget* image = e.mirror("QRImage1");
        ClickThroughWindow(image, image->rect().center());
        EXPECT_EQ(e.selection(), image);
        ClickThroughWindow(label, QPoint(3, 3));
        EXPECT_EQ(e.selection(), label);

        // A click on a band selects nothing and shows the band.
        QTest::mouseClick(band, Qt::LeftButton, {}, QPoint(band->width() - 4, band->height() - 4));
        EXPECT_EQ(e.selection(), nullptr);
        EXPECT_EQ(e.Grid->currentRow(), gridRow(e, "PageHeaderBand1"));
        EXPECT_EQ(e.edHeight->text(), QStringLiteral("80"));

        // The splitter below the band drags its height.
        auto* splitter = e.findChild<QWidget*>(QStringLiteral("PageHeaderBand1_Splitter"));
        ASSERT_NE(splitter, nullptr);
        MouseOn mouse(splitter, QPoint(20, 1));
        mouse.press();
        // Two moves check that distances add up while the splitter itself travels along: 80 + 15 +
        // 5 = 100.
        mouse.moveBy(0, 15);
        mouse.moveBy(0, 5);
        mouse.release();
        EXPECT_EQ(band->height(), 100);
        EXPECT_EQ(EditedReport->band(QStringLiteral("PageHeaderBand1"))->height, 100);
        EXPECT_EQ(e.edHeight->text(), QStringLiteral("100"));
    });
}

TEST_F(RepGenTest, DialogsChangeMirrorAndElementAndClosingWithoutSavingKeepsTheFile)
{
    const QByteArray old = "OPTIONS:PRINDEX=-1;OBINFIRST=0;OBINNEXT=0;\r\n";
    writeLayout("ORM75001.QFD", old);
    edit([&](TF_RepGen& e) {
        auto* label = qobject_cast<TPrivateLabel*>(e.mirror("QRLabel1"));
        // The three steps answer the dialogs in the order in which they are opened below: caption,
        // frame of the label, frame of the band. They must be set up first, because each dialog
        // holds up the click that opened it.
        ModalScript inner{[](QWidget* modal) {
                              auto* d = modal->findChild<QLineEdit*>(QStringLiteral("EditCaption"));
                              ASSERT_NE(d, nullptr);
                              EXPECT_EQ(modal->windowTitle(), QStringLiteral("Beschriftung"));
                              EXPECT_EQ(d->text(), QStringLiteral("Kundenliste"));
                              d->setText(QStringLiteral("Alle Kunden"));
                              modal->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
                          },
            [](QWidget* modal) {
                auto* width = modal->findChild<QSpinBox*>(QStringLiteral("UpDown1"));
                ASSERT_NE(width, nullptr);
                width->setValue(20); // the up-down keeps it at 16
                // Set as a property, so the test needs no knowledge of the widget's class.
                modal->findChild<QWidget*>(QStringLiteral("CheckBoxTop"))->setProperty("checked", true);
                modal->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
            },
            [](QWidget* modal) {
                modal->findChild<QWidget*>(QStringLiteral("CheckBoxLeft"))->setProperty("checked", true);
                modal->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
            }};
        chooseFromMirrorMenu(label, QStringLiteral("Beschriftung"));
        chooseFromMirrorMenu(label, QStringLiteral("Rahmen"));
        EXPECT_EQ(e.selection(), label);
        // The right button on a band opens the band's frame.
        auto* band = qobject_cast<TPrivatePanel*>(e.mirror("DetailBand1"));
        // Here the dialog comes straight from the right button, with no menu between, so a plain
        // click is enough. The point near the upper right corner keeps clear of the mirrors on the
        // band.
        QTest::mouseClick(band, Qt::RightButton, {}, QPoint(band->width() - 4, 2));
        EXPECT_EQ(inner.remaining(), 0);
        EXPECT_TRUE(EditedReport->band(QStringLiteral("DetailBand1"))->frame.drawLeft);
        // The frame belongs to the one band that was clicked; the others keep theirs.
        EXPECT_FALSE(EditedReport->band(QStringLiteral("PageHeaderBand1"))->frame.drawLeft);
        EXPECT_EQ(label->text(), QStringLiteral("Alle Kunden"));
        ReportElement* element = EditedReport->element(QStringLiteral("QRLabel1"));
        // Confirming the dialog changes the mirror and the element together, still without
        // touching the file.
        EXPECT_EQ(element->caption, QStringLiteral("Alle Kunden"));
        EXPECT_TRUE(element->frame.drawTop);
        EXPECT_EQ(element->frame.lineWidth, 16);
    });
    // The changes lived in EditedReport only and went with it, so the file is the same byte for
    // byte.
    EXPECT_EQ(readLayout("ORM75001.QFD"), old);
}

TEST_F(RepGenTest, UnknownTypeIsRefused)
{
    // Called directly and not through edit(), which expects an editor to open; an unknown type
    // ends after the two messages.
    OpenLayoutEditor(77000, QStringLiteral("x"), PrintFormPath(77001), 0, 0);
    EXPECT_EQ(boxes->texts(),
        (QStringList{
            "Basis-Report nicht zugewiesen (GetControlList(77000)", "Ungültige Formular-Identifizierung!"}));
    EXPECT_EQ(EditedReport, nullptr);
}

// With the Windows-folder setting empty the editor keeps its scroll position in the per-user
// settings folder (it used to write "/VRPlan01.ini").
TEST_F(RepGenTest, PlacementLandsInTheSettingsFolderWhateverTheFolderSetting)
{
    TempDir settings;
    // Declared after the temporary folder and so undone before that folder goes away.
    ScopedSettingsFolder settingsFolder(settings.path());
    const QString savedWindows = WindowsFolder;
    // Empty only while the editor runs; the saved value is put back before the checks.
    WindowsFolder.clear();
    // No steps are needed: opening and closing alone must write the scroll position.
    edit([](TF_RepGen&) {});
    WindowsFolder = savedWindows;
    const QString ini = settings.file(QStringLiteral("VRPlan01.ini"));
    // Checked first, because QSettings accepts a missing file and would merely show no groups.
    ASSERT_TRUE(QFile::exists(ini));
    EXPECT_TRUE(QSettings(ini, QSettings::IniFormat).childGroups().contains(QStringLiteral("Repgen")));
}
