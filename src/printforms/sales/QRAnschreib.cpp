/*
 * Builds a serial letter from the current address row, loads its body from a file and prints or
 * previews it. The constructor makes the complete design with an empty body, which is all that
 * CreateTQRAnschreib01 delivers. RunAnschreibReport adds the logo and the body, applies the layout
 * file and starts the output, in that order. A flag shared by all calls keeps a second letter from
 * starting during the first.
 */
#include "core/data/Datamod1.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/sales/DocumentListReports.h"

#include <QFile>

// The serial letter (form type 80000) to the current row of the data module's address table:
// letterhead, address, place and date, salutation and the rich-text body of a file.

namespace
{

// True while a letter is being output. A call arriving meanwhile, for instance from an event loop
// running inside the output, returns without printing.
bool AnschreibBusy = false;

class TQRAnschreib01 : public Report
{
public:
    TQRAnschreib01()
        : Report(QStringLiteral("QRAnschreib01"))
    {
        title = QStringLiteral("Serienbrief");
        design();
    }

    // The body from the file; false when it cannot be read.
    bool LoadBody(const QString& bodyFile)
    {
        QFile file(bodyFile);
        if (bodyFile.isEmpty() || !file.open(QIODevice::ReadOnly))
            return false;
        // RTF is 7-bit text with escapes; anything else in it is taken as Latin-1.
        element(QStringLiteral("R_Textbereich"))->caption = QString::fromLatin1(file.readAll());
        // Checked after reading, when the caption already holds whatever was read. After false the
        // report may have a partial body, so the caller has to drop it.
        return file.error() == QFileDevice::NoError;
    }

private:
    void design()
    {
        FormDesigner d(*this);
        // Without a data module the address elements get a null table, and the design is still
        // built in full.
        Table* adr = DataModule1 ? DataModule1->TabAdress : nullptr;

        d.band(QStringLiteral("TitleBand1"), BandType::Title, 120);
        d.companyText(QStringLiteral("R_Firmenkopf"), QStringLiteral("F_REBriefkopf"), Mm(0, 0, 130, 25));
        d.image(QStringLiteral("F_Logo"), Mm(135, 0, 45, 25));
        // A blank label whose top frame rules the page width under the letterhead.
        d.label(QStringLiteral("QRLabel1"), QString(), Mm(0, 27, 180, 1));
        ShrinkToFit(d.text(QStringLiteral("R_Absenderzeile"), FormDesigner::companyTable(),
            QStringLiteral("F_AbsenderZeileRg"), Mm(0, 35, 85, 4)));
        const char* const address[][2] = {{"R_Name1", "A_Name1"}, {"R_Name2", "A_Name2"},
            {"R_Name3", "A_Name3"}, {"R_Strasse", "A_Strasse"}};
        // The lines stand 5 mm apart at 41, 46, 51 and 56, so the last ends at 61, above the
        // postcode and town at 63. A fifth line would run into them.
        for (int i = 0; i < 4; ++i)
            ShrinkToFit(Size(d.text(QString::fromLatin1(address[i][0]), adr,
                                 QString::fromLatin1(address[i][1]), Mm(0, 41 + 5 * i, 85, 5)),
                10));
        Bold(Size(d.text(QStringLiteral("R_Plz"), adr, QStringLiteral("A_Plz"), Mm(0, 63, 14, 5)), 10));
        ShrinkToFit(
            Bold(Size(d.text(QStringLiteral("R_Ort"), adr, QStringLiteral("A_Ort"), Mm(15, 63, 70, 5)), 10)));
        d.label(QStringLiteral("L_Falzmarke"), QStringLiteral("_"), Mm(-15, 85, 4, 4));
        // Place and date are two elements that read as one: this right-aligned label ends at 110 +
        // 40 = 150, where the date begins.
        Right(Size(
            d.label(QStringLiteral("L_Reserve47"), QStringLiteral("Musterstadt, den "), Mm(110, 80, 40, 5)),
            10));
        Right(Size(d.sysData(QStringLiteral("QR_DruckDatum"), SysDataKind::Date, Mm(150, 80, 30, 5)), 10));
        Size(d.text(QStringLiteral("R_Briefanrede"), adr, QStringLiteral("A_BriefAnrede"), Mm(0, 95, 180, 5)),
            10);
        // This element has no table field; LoadBody finds it by its name and fills the caption, so
        // the name has to be the same in both places.
        ReportElement* body = addElement(
            ComponentClass::RichText, d.current(), QStringLiteral("R_Textbereich"), Mm(0, 103, 180, 10));
        body->font.size = 10;
        // Lets the body grow beyond its designed height of 10 mm.
        body->autoStretch = true;
        d.reserves(11, 17, Mm(0, 115, 25, 4));
        d.reserves(41, 46, Mm(0, 115, 30, 4));

        PlaceLetterFooter(d, "R_Firmenfuss", true, "R_Listenfuss");
    }
};

} // namespace

std::unique_ptr<Report> CreateTQRAnschreib01()
{
    return std::make_unique<TQRAnschreib01>();
}

void RunAnschreibReport(bool preview, const QString& bodyFile, const QString& layoutFile)
{
    if (AnschreibBusy)
        return;
    // Declared after the test above, so a refused call does not clear the flag of the letter still
    // running. The destructor resets it on each way out, including the return for an unreadable
    // body and an exception.
    struct AnschreibGuard {
        ~AnschreibGuard() { AnschreibBusy = false; }
    } guard;
    AnschreibBusy = true;
    TQRAnschreib01 report;
    ApplyCompanyLogo(report.element(QStringLiteral("F_Logo")));
    // An empty file name or a failed read ends the call here, before the layout file is applied
    // and anything is output.
    if (!report.LoadBody(bodyFile))
        return;
    PrepareReportForm(report, layoutFile);
    OutputReportForm(report, preview);
}
