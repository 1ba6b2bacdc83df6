#include "printforms/registry/ReportFormClasses.h"

#include "printforms/accounts/CostReports.h"
#include "printforms/accounts/OerListReports.h"
#include "printforms/frame/DocumentForms.h"
#include "printforms/frame/SimpleListReports.h"
#include "printforms/layout/EditedReport.h"
#include "printforms/planning/DayListReports.h"
#include "printforms/planning/KberichtReports.h"
#include "printforms/planning/MonPlanReports.h"
#include "printforms/sales/CalcReports.h"
#include "printforms/sales/DocumentListReports.h"
#include "printforms/sales/QRRechnung.h"
#include "printforms/worktime/WorkTimeReports.h"

void RegisterReportFormClasses()
{
    RegisterReportForm(QStringLiteral("TQR_Rechnung"), [] { return std::make_unique<TQR_Rechnung>(); });
    RegisterReportForm(QStringLiteral("TQR_Fremdlst01"), &CreateTQR_Fremdlst01);
    RegisterReportForm(QStringLiteral("TQRAdress1"), &CreateTQRAdress1);
    RegisterReportForm(QStringLiteral("TQRAdrJour"), &CreateTQRAdrJour);
    RegisterReportForm(QStringLiteral("TQRAdrProto"), &CreateTQRAdrProto);
    RegisterReportForm(QStringLiteral("TQRArtList01"), &CreateTQRArtList01);
    RegisterReportForm(QStringLiteral("TQRBankList1"), &CreateTQRBankList1);
    RegisterReportForm(QStringLiteral("TQRFirma01"), &CreateTQRFirma01);
    RegisterReportForm(QStringLiteral("TQRKartList1"), &CreateTQRKartList1);
    RegisterReportForm(QStringLiteral("TQRKrKassList1"), &CreateTQRKrKassList1);
    RegisterReportForm(QStringLiteral("TQRKundList01"), &CreateTQRKundList01);
    RegisterReportForm(QStringLiteral("TQRKundList02"), &CreateTQRKundList02);
    RegisterReportForm(QStringLiteral("TQRLiefArt01"), &CreateTQRLiefArt01);
    RegisterReportForm(QStringLiteral("TQRLiefList01"), &CreateTQRLiefList01);
    RegisterReportForm(QStringLiteral("TQRMengEHList1"), &CreateTQRMengEHList1);
    RegisterReportForm(QStringLiteral("TQRMieterList1"), &CreateTQRMieterList1);
    RegisterReportForm(QStringLiteral("TQRMwstList1"), &CreateTQRMwstList1);
    RegisterReportForm(QStringLiteral("TQRND01"), &CreateTQRND01);
    RegisterReportForm(QStringLiteral("TQRObjList01"), &CreateTQRObjList01);
    RegisterReportForm(QStringLiteral("TQRObjList2"), &CreateTQRObjList2);
    RegisterReportForm(QStringLiteral("TQRObjNotdienst1"), &CreateTQRObjNotdienst1);
    RegisterReportForm(QStringLiteral("TQRObjTaetig1"), &CreateTQRObjTaetig1);
    RegisterReportForm(QStringLiteral("TQRPersList01"), &CreateTQRPersList01);
    RegisterReportForm(QStringLiteral("TQRSchluessel01"), &CreateTQRSchluessel01);
    RegisterReportForm(QStringLiteral("TQRTaetigList01"), &CreateTQRTaetigList01);
    RegisterReportForm(QStringLiteral("TQRTourList01"), &CreateTQRTourList01);
    RegisterReportForm(QStringLiteral("TQRTourObj1"), &CreateTQRTourObj1);
    RegisterReportForm(QStringLiteral("TQRZahlArtList1"), &CreateTQRZahlArtList1);
    RegisterReportForm(QStringLiteral("TQRZahlbedList1"), &CreateTQRZahlbedList1);
    RegisterReportForm(QStringLiteral("TQRZahlInterv01"), &CreateTQRZahlInterv01);
    RegisterDocumentForms();
    RegisterDocumentListReports();
    RegisterCostReports();
    RegisterDayListReports();
    RegisterOerListReports();
    RegisterCalcReports();
    RegisterKberichtReports();
    RegisterWorkTimeReports();
    RegisterMonPlanReports();
}
