#include "core/data/Datamod1.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReport.h"
#include "printforms/frame/SimpleListReports.h"

// The list of cost types (form type 55000) in the order of the cost-type window.

namespace
{

bool KartList1Busy = false;

const ListFormSpec kKartList1Spec{
    .reportName = "QRKartList1",
    .reportTitle = "Druck Kostenarten",
    .title = "Kostenarten",
    .tableName = "Kostart.DB",
    .indexName = "ANr",
    .heading = "F_Listenkopf",
    .dateElement = "U_Date",
    .pageElement = "QR_Seite",
    .reserves = false,
};

const std::vector<ListColumn> kKartList1Columns = {
    {"L_RubrikNr", "Rubrik-Nr.", nullptr, nullptr, 18, lcRight, nullptr},
    {"L_Nummer", "Nummer", "A_Nummer", "A_Nr", 18, lcRight, nullptr},
    {"L_Bezeichnung", "Kostenarten-Bezeichnung", "A_Bezeichnung", "A_Text", 60, 0, nullptr},
    {"L_Rubrik", "Rubrikbezeichnung", "A_Rubrik", "A_Rubrikname", 45, 0, nullptr},
    {"L_Gemeinkosten", "Gemeinkosten", "A_Gemeinkosten", "A_Personal", 22, 0, nullptr},
    {"L_MwstKz", "Mwst-Kz", "A_MwstKz", "A_MwstKz", 17, lcRight, nullptr},
};

class TQRKartList1 : public SimpleListReport
{
public:
    TQRKartList1()
        : SimpleListReport(kKartList1Spec, kKartList1Columns)
    {
        // The rubric number prints in the first column; overhead prints "Ja" or "Nein".
        ReportElement* rubrik = designer()->text(QStringLiteral("A_RubrikNr"), TabList.get(),
            QStringLiteral("A_RubrikNr"), element(QStringLiteral("L_RubrikNr"))->geometry());
        rubrik->band = detail();
        Right(rubrik);
        element(QStringLiteral("A_Gemeinkosten"))->onPrint = [this](ReportElement&, QString& text) {
            text = TabList->fieldByName(QStringLiteral("A_Personal"))->asBoolean() ? QStringLiteral("Ja")
                                                                                   : QStringLiteral("Nein");
        };
    }

    void RunReport(bool preview) { runInOrderOf(DataModule1->TabKostart, false, false, preview); }
};

} // namespace

std::unique_ptr<Report> CreateTQRKartList1()
{
    return std::make_unique<TQRKartList1>();
}

void PrintKostartlist01Report(bool preview, const QString& layoutFile)
{
    RunReportEntry<TQRKartList1>(
        KartList1Busy, layoutFile, [&](TQRKartList1& report) { report.RunReport(preview); });
}
