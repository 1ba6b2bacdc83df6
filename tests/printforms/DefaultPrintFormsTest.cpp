#include "printforms/registry/DefaultPrintForms.h"

#include "PrintFormRegistryFixture.h"
#include "core/documents/DMFakturaPrint.h"
#include "platform/report/ReportDesign.h"
#include "printforms/layout/EditedReport.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/registry/ReportFormClasses.h"

// The default variants the program writes into a layout folder: one per built form, its design
// as it stands, its type's title; files that are there stay as they are.

namespace
{

class DefaultPrintFormsTest : public PrintFormRegistryFixture
{
protected:
    void SetUp() override
    {
        PrintFormRegistryFixture::SetUp();
        RegisterReportFormClasses();
    }

    // The report of the type as a layout file shows it, printer options as a fresh load leaves them.
    static QByteArray designText(Report& report)
    {
        FormLayoutDocument layout = LayoutDocumentOf(report);
        layout.options = LayoutOptions{};
        return WriteFormLayout(layout);
    }
};

} // namespace

TEST_F(DefaultPrintFormsTest, EveryBuiltFormGetsItsDesignAsFirstVariantWithTheTypesTitle)
{
    ASSERT_TRUE(CreateDefaultPrintForms(layoutFolder));
    int written = 0;
    for (const PrintFormTypeDef& def : PrintFormTypeDefs()) {
        SCOPED_TRACE(def.type);
        const QString name = PrintFormFileName(def.type + 1);
        std::unique_ptr<Report> fresh = CreateReportOfType(def.type);
        ASSERT_EQ(QFile::exists(layoutFolder + name), fresh != nullptr);
        if (!fresh)
            continue;
        ++written;
        // Laid over a new report, the file changes nothing of the design.
        std::unique_ptr<Report> loaded = CreateReportOfType(def.type);
        ApplyFormLayout(loaded.get(), layoutFolder + name);
        EXPECT_EQ(designText(*loaded), designText(*fresh));
    }
    EXPECT_GE(written, 30);
    EXPECT_TRUE(boxes->texts().isEmpty());

    const struct {
        int id;
        const char* title;
    } titles[] = {{10001, "Rechnungsformular"}, {38001, "Firmendaten"}, {49001, "Mehrwertsteuer-Sätze"},
        {22101, "Adressen-Journal"}};
    for (const auto& t : titles)
        EXPECT_EQ(ReadPrintFormTitle(PrintFormFileName(t.id)), QString::fromUtf8(t.title)) << t.id;
    EXPECT_TRUE(QFile::exists(layoutFolder + "ORM25001.QFD")) << "the day list is built";

    // Registered, they are the defaults of their types and documents.
    boxes->enqueue({MessageAnswer::No});
    RegisterPrintForms();
    EXPECT_EQ(DefaultDocumentPrintForm(2), 10001);
    EXPECT_EQ(DefaultPrintForm(38000), 38001);
    EXPECT_EQ(titleOf(10001), "Rechnungsformular");
}

TEST_F(DefaultPrintFormsTest, FilesThatAreThereAreKeptWhateverTheirCase)
{
    writeLayout("ORM10001.QFD", "FRMTITLE:Meine Rechnung\r\n");
    writeLayout("orm38001.qfd", "FRMTITLE:Firma kurz\r\n");
    ASSERT_TRUE(CreateDefaultPrintForms(layoutFolder));
    EXPECT_EQ(readLayout("ORM10001.QFD"), "FRMTITLE:Meine Rechnung\r\n");
    EXPECT_EQ(readLayout("orm38001.qfd"), "FRMTITLE:Firma kurz\r\n");
    EXPECT_EQ(QDir(layoutFolder).entryList({"ORM38001.QFD"}, QDir::Files).size(), 1);
    EXPECT_TRUE(QFile::exists(layoutFolder + "ORM49001.QFD"));

    // A second run writes nothing over the files of the first.
    writeLayout("ORM49001.QFD", "FRMTITLE:Steuersätze\r\n");
    ASSERT_TRUE(CreateDefaultPrintForms(layoutFolder));
    EXPECT_EQ(readLayout("ORM49001.QFD"), "FRMTITLE:Steuersätze\r\n");
}

TEST_F(DefaultPrintFormsTest, AFolderThatCannotBeMadeIsReportedWithoutABox)
{
    const QString blocked = home.file("Datei");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(CreateDefaultPrintForms(blocked + "/QRFD0000/"));
    EXPECT_TRUE(boxes->texts().isEmpty());
}
