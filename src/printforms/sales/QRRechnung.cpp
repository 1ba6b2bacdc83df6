#include "printforms/sales/QRRechnung.h"

#include "core/data/Datamod1.h"
#include "core/documents/ReportSource.h"
#include "platform/db/Table.h"
#include "printforms/frame/ReportFormFrame.h"

namespace
{

bool RechnungBusy = false;

DocumentFormSpec RechnungSpec()
{
    DocumentFormSpec spec;
    spec.reportName = QStringLiteral("QR_Rechnung");
    spec.title = QStringLiteral("Druck Rechnungen");
    spec.docTitle = QStringLiteral("Rechnung");
    spec.lineRules = InvoiceLineRules();
    return spec;
}

} // namespace

TQR_Rechnung::TQR_Rechnung()
    : DocumentForm(RechnungSpec())
{
    if (DataModule1)
        TabRgSatz->addLookupField(QStringLiteral("ProvisName"), ftString, 40, QStringLiteral("S_ProvisID"),
            DataModule1->TabPersonal, QStringLiteral("P_ID"), QStringLiteral("P_Match"));
    build();
}

void TQR_Rechnung::setTableNames()
{
    switch (ReportSourceKind) {
    case ReportSourceOpenItems:
        TabRgKopf->setTableName(DataModule1->TabOposten->tableName());
        TabRgSatz->setTableName(DataModule1->TabOPSatz->tableName());
        break;
    case ReportSourceTemplates:
        TabRgKopf->setTableName(QStringLiteral("Rgvkopf.db"));
        TabRgSatz->setTableName(QStringLiteral("Rgvsatz.db"));
        break;
    default:
        TabRgKopf->setTableName(DataModule1->TabRechKopf->tableName());
        TabRgSatz->setTableName(DataModule1->TabRechSatz->tableName());
        break;
    }
}

void PrintRechnungReport(int rId, bool maskNumber, bool preview, const QString& layoutFile)
{
    RunReportEntry<TQR_Rechnung>(RechnungBusy, layoutFile, [&](TQR_Rechnung& report) {
        report.MaskDocNumber = maskNumber;
        report.SuppressNet = false;
        report.SuppressGross = false;
        report.SuppressVat = false;
        report.ReportLayoutFile = layoutFile;
        report.RunReport(rId, preview);
    });
}
