/*
 * Hands the report forms to the layout editor's registration as pairs of class name and creator.
 * One part is listed here directly, the rest comes from the registration functions of the separate
 * report groups. The names listed here are spelled as in the reportClass entries of the form type
 * table, so a renamed class has to change in both places.
 */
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
    // The pairs carry the creators themselves, not their results, so no report is built by this
    // list. TQR_Rechnung is the one entry that uses the MakeReport template instead of a Create
    // function.
    RegisterReportForms({{"TQR_Rechnung", MakeReport<TQR_Rechnung>}, {"TQR_Fremdlst01", CreateTQR_Fremdlst01},
        {"TQRAdress1", CreateTQRAdress1}, {"TQRAdrJour", CreateTQRAdrJour},
        {"TQRAdrProto", CreateTQRAdrProto}, {"TQRArtList01", CreateTQRArtList01},
        {"TQRBankList1", CreateTQRBankList1}, {"TQRFirma01", CreateTQRFirma01},
        {"TQRKartList1", CreateTQRKartList1}, {"TQRKrKassList1", CreateTQRKrKassList1},
        {"TQRKundList01", CreateTQRKundList01}, {"TQRKundList02", CreateTQRKundList02},
        {"TQRLiefArt01", CreateTQRLiefArt01}, {"TQRLiefList01", CreateTQRLiefList01},
        {"TQRMengEHList1", CreateTQRMengEHList1}, {"TQRMieterList1", CreateTQRMieterList1},
        {"TQRMwstList1", CreateTQRMwstList1}, {"TQRND01", CreateTQRND01},
        {"TQRObjList01", CreateTQRObjList01}, {"TQRObjList2", CreateTQRObjList2},
        {"TQRObjNotdienst1", CreateTQRObjNotdienst1}, {"TQRObjTaetig1", CreateTQRObjTaetig1},
        {"TQRPersList01", CreateTQRPersList01}, {"TQRSchluessel01", CreateTQRSchluessel01},
        {"TQRTaetigList01", CreateTQRTaetigList01}, {"TQRTourList01", CreateTQRTourList01},
        {"TQRTourObj1", CreateTQRTourObj1}, {"TQRZahlArtList1", CreateTQRZahlArtList1},
        {"TQRZahlbedList1", CreateTQRZahlbedList1}, {"TQRZahlInterv01", CreateTQRZahlInterv01}});
    RegisterDocumentForms();
    // This call does more than name designs: it also assigns the hooks through which these reports
    // are printed, so leaving it out would cost the printing as well.
    RegisterDocumentListReports();
    RegisterCostReports();
    RegisterDayListReports();
    RegisterOerListReports();
    RegisterCalcReports();
    RegisterKberichtReports();
    RegisterWorkTimeReports();
    RegisterMonPlanReports();
}
