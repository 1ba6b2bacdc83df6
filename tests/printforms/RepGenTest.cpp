#include "printforms/editor/RepGen.h"

#include "LayoutEditorFixture.h"
#include "core/startup/Globals.h"
#include "printforms/editor/RepGenMirrors.h"
#include "printforms/layout/FormLayout.h"
#include "support/ModalScript.h"
#include "support/ScopedSettingsFolder.h"
#include "support/TempDir.h"

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>

namespace
{

class RepGenTest : public LayoutEditorFixture
{
protected:
    void SetUp() override
    {
        LayoutEditorFixture::SetUp();
        RasterStep = 4;
    }

    // Opens the editor on variant 75001 and runs the steps inside it.
    void edit(const std::function<void(TF_RepGen&)>& steps)
    {
        ModalScript script{[&](QWidget* modal) {
            auto* editor = qobject_cast<TF_RepGen*>(modal);
            ASSERT_NE(editor, nullptr);
            steps(*editor);
            editor->reject();
        }};
        OpenLayoutEditor(kType, QStringLiteral("Kunden kurz"), PrintFormPath(75001), 10, 10);
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(EditedReport, nullptr); // released on closing
    }

    static int gridRow(TF_RepGen& e, const QString& name)
    {
        for (int r = 0; r < e.Grid->rowCount(); ++r)
            if (e.Grid->item(r, 0)->text() == name)
                return r;
        return -1;
    }
};

} // namespace

TEST_F(RepGenTest, NewVariantShowsTheDesignAndSavesACompleteFile)
{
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
        EXPECT_EQ(e.meBottom->text(), QStringLiteral(" 15.00 mm"));
        EXPECT_EQ(e.PanelForm->x(), 38);
        EXPECT_NE(qobject_cast<TPrivateLabel*>(e.mirror("QRLabel1")), nullptr);
        EXPECT_NE(qobject_cast<TPrivateImage*>(e.mirror("QRImage1")), nullptr);
        EXPECT_NE(qobject_cast<TPrivatePanel*>(e.mirror("DetailBand1")), nullptr);
        EXPECT_EQ(e.mirror("QRMemo1"), nullptr);
        e.btnSave->click();
    });
    EXPECT_EQ(boxes->texts(), QStringList{"Neue Formulardefinition wird erzeugt!"});
    const QByteArray file = readLayout("ORM75001.QFD");
    EXPECT_TRUE(file.startsWith("OPTIONS:PRINDEX=-1;OBINFIRST=0;OBINNEXT=0;\r\nFormBorderleft=38\r\n"
                                "FormBordertop=38\r\nFormBorderright=38\r\nFormBorderbottom=57\r\n"
                                "FRMTITLE:Kunden kurz\r\n"))
        << file.left(200).toStdString();
    for (const char* block :
        {"\r\nPageHeaderBand1\r\nParent=QRKundList02\r\n", "\r\nK_Nr\r\nParent=PageHeaderBand1\r\n",
            "\r\nQRMemo1\r\nParent=DetailBand1\r\n", "\r\nMASK=*****\r\n"})
        EXPECT_TRUE(file.contains(block)) << block;
}

TEST_F(RepGenTest, DraggingKeysAndTheActiveColumnChangeTheElementsAndTheFile)
{
    writeLayout("ORM75001.QFD", "OPTIONS:PRINDEX=-1;OBINFIRST=3;OBINNEXT=7;\r\n");
    edit([&](TF_RepGen& e) {
        QWidget* label = e.mirror("QRLabel1");
        ASSERT_NE(label, nullptr);
        ReportElement* element = EditedReport->element(QStringLiteral("QRLabel1"));
        e.MirrorMouseDown(label, Qt::LeftButton, QPoint(5, 5));
        EXPECT_EQ(e.selection(), label);
        EXPECT_EQ(e.Grid->currentRow(), gridRow(e, "QRLabel1"));
        EXPECT_EQ(e.edLeft->text(), QStringLiteral("10"));
        e.MirrorMouseMove(label, QPoint(8, 5)); // 3 pixels: below the raster of 4
        EXPECT_EQ(element->left, 10);
        e.MirrorMouseMove(label, QPoint(11, 5)); // 6 pixels: (10 + 6) div 4 * 4
        EXPECT_EQ(element->left, 16);
        EXPECT_EQ(e.edLeft->text(), QStringLiteral("16"));
        e.MirrorMouseUp();
        e.MirrorMouseMove(label, QPoint(40, 5));
        EXPECT_EQ(element->left, 16);

        // Ctrl moves by one pixel, never past the band's edges; Shift sizes within 8 to 1000.
        for (int i = 0; i < 20; ++i)
            e.ArrowKey(Qt::Key_Left, Qt::ControlModifier);
        EXPECT_EQ(element->left, 0);
        EXPECT_TRUE(e.ArrowKey(Qt::Key_Down, Qt::ShiftModifier));
        EXPECT_EQ(element->height, 21);
        EXPECT_FALSE(e.ArrowKey(Qt::Key_Down, Qt::NoModifier));
        QWidget* number = e.mirror("K_Nr");
        e.MirrorMouseDown(number, Qt::MiddleButton, QPoint(1, 1));
        e.ArrowKey(Qt::Key_Left, Qt::ShiftModifier); // 8 wide: stays
        EXPECT_EQ(EditedReport->element(QStringLiteral("K_Nr"))->width, 8);
        const int right = number->parentWidget()->width() - number->width();
        e.MirrorMouseDown(number, Qt::LeftButton, QPoint(1, 1));
        e.MirrorMouseMove(number, QPoint(3000, 1));
        EXPECT_EQ(number->x(), right);
        EXPECT_EQ(EditedReport->element(QStringLiteral("K_Nr"))->left, right);
        e.MirrorMouseUp();

        // "Nein" hides the mirror; plain bands cannot be switched.
        e.ToggleActive(gridRow(e, "K_Nr"));
        EXPECT_FALSE(number->isVisible());
        EXPECT_EQ(e.Grid->item(gridRow(e, "K_Nr"), 1)->text(), QStringLiteral("Nein"));
        e.ToggleActive(gridRow(e, "DetailBand1"));
        EXPECT_TRUE(EditedReport->band(QStringLiteral("DetailBand1"))->enabled);

        // "10,5 mm" is 40 pixels; the printable width gives up the difference.
        const int printable = e.printableWidth();
        e.meLeft->setText(QStringLiteral("10,5 mm"));
        e.MarginOkClick();
        EXPECT_EQ(e.leftMargin(), 40);
        EXPECT_EQ(e.printableWidth(), printable - 2);
        EXPECT_EQ(e.meLeft->text(), QStringLiteral(" 10.53 mm"));
        e.meTop->setText(QStringLiteral("abc"));
        e.MarginOkClick();
        EXPECT_EQ(e.topMargin(), 0);
        e.btnSave->click();
    });
    const QByteArray file = readLayout("ORM75001.QFD");
    EXPECT_TRUE(file.startsWith("OPTIONS:PRINDEX=-1;OBINFIRST=3;OBINNEXT=7;\r\nFormBorderleft=40\r\n"
                                "FormBordertop=0\r\n"));
    EXPECT_TRUE(file.contains("K_Nr\r\nParent=PageHeaderBand1\r\nEnabled=false\r\n"));
    EXPECT_TRUE(
        file.contains("QRLabel1\r\nParent=PageHeaderBand1\r\nEnabled=true\r\nHeight=21\r\nWidth=200\r\n"
                      "Left=0\r\n"));
}

TEST_F(RepGenTest, DialogsChangeMirrorAndElementAndClosingWithoutSavingKeepsTheFile)
{
    const QByteArray old = "OPTIONS:PRINDEX=-1;OBINFIRST=0;OBINNEXT=0;\r\n";
    writeLayout("ORM75001.QFD", old);
    edit([&](TF_RepGen& e) {
        auto* label = qobject_cast<TPrivateLabel*>(e.mirror("QRLabel1"));
        e.MirrorMouseDown(label, Qt::MiddleButton, QPoint(1, 1));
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
                modal->findChild<QWidget*>(QStringLiteral("CheckBoxTop"))->setProperty("checked", true);
                modal->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
            }};
        e.CaptionClick();
        e.FrameClick();
        EXPECT_EQ(label->text(), QStringLiteral("Alle Kunden"));
        ReportElement* element = EditedReport->element(QStringLiteral("QRLabel1"));
        EXPECT_EQ(element->caption, QStringLiteral("Alle Kunden"));
        EXPECT_TRUE(element->frame.drawTop);
        EXPECT_EQ(element->frame.lineWidth, 16);
    });
    EXPECT_EQ(readLayout("ORM75001.QFD"), old);
}

TEST_F(RepGenTest, UnknownTypeIsRefused)
{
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
    ScopedSettingsFolder settingsFolder(settings.path());
    const QString savedWindows = WindowsFolder;
    WindowsFolder.clear();
    edit([](TF_RepGen&) {});
    WindowsFolder = savedWindows;
    const QString ini = settings.file(QStringLiteral("VRPlan01.ini"));
    ASSERT_TRUE(QFile::exists(ini));
    EXPECT_TRUE(QSettings(ini, QSettings::IniFormat).childGroups().contains(QStringLiteral("Repgen")));
}
