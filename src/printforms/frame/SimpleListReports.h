/*
 * Declares the entries that run the simple lists and the makers of their designs, without showing
 * the class behind them. A Print entry carries what its run needs, such as a key number, a table
 * name or the use of a selection, and ends with the layout file. The makers take no arguments, so
 * a design they return has no values of a run yet. Their common signature is the one
 * ReportFormClass::make expects, which lets them be registered under a class name.
 */
#pragma once

#include <QString>

#include <memory>

// Forward declaration only: calling a Print entry needs no more, but code that destroys a maker's
// result must include the full Report type.
class Report;

// The simple lists of the master-data and reference tables. Each entry prints (preview false) or
// previews its list with the variant's layout file and returns when done; while the same list
// runs already it does nothing.

void PrintAdress01Report(bool preview, const QString& layoutFile);
void PrintAdrJourReport(bool preview, const QString& layoutFile);
void PrintAdrProtoReport(bool preview, const QString& layoutFile);
// The number stands between the flag and the layout file here, while PrintObjektNotdienst1Report,
// PrintObjektTaetig1Report and PrintTourObj01Report take theirs first. int and bool convert into
// each other implicitly, so a call with the two swapped still compiles.
void PrintArtlist01Report(bool preview, int objektNr, const QString& layoutFile);
void PrintBanklistReport(bool preview, const QString& layoutFile);
void PrintFirma01Report(bool preview, const QString& layoutFile);
void PrintFremdlstReport(bool preview, const QString& layoutFile);
void PrintKostartlist01Report(bool preview, const QString& layoutFile);
void PrintKrkassen01Report(bool preview, const QString& layoutFile);
// Two flags and two strings stand side by side, so the compiler does not notice either pair
// swapped. PrintLieflist01Report has the same order.
void PrintKundlist01Report(
    bool preview, bool useSelection, const QString& tableName, const QString& layoutFile);
void PrintLiefart01Report(
    bool preview, int lieferantNr, const QString& lieferantName, const QString& layoutFile);
void PrintLieflist01Report(
    bool preview, bool useSelection, const QString& tableName, const QString& layoutFile);
void PrintMengEH01Report(bool preview, const QString& layoutFile);
void PrintMieterList1Report(bool preview, const QString& layoutFile);
void PrintMwstList1Report(bool preview, const QString& layoutFile);
void PrintND01Report(bool preview, const QString& layoutFile);
void PrintObjektNotdienst1Report(int objektNr, bool preview, const QString& layoutFile);
void PrintObjektTaetig1Report(int objektNr, bool preview, const QString& layoutFile);
void PrintObjlist01Report(bool preview, const QString& layoutFile);
void PrintObjlist02Report(bool preview, const QString& layoutFile);
void PrintPersList01Report(bool preview, const QString& layoutFile);
void PrintSchluessel01Report(bool preview, const QString& layoutFile);
void PrintTaetiglist01Report(bool preview, const QString& layoutFile);
void PrintTourlist01Report(bool preview, const QString& layoutFile);
void PrintTourObj01Report(int tourNr, bool preview, const QString& layoutFile);
void PrintZahlart01Report(bool preview, const QString& layoutFile);
void PrintZahlbed01Report(bool preview, const QString& layoutFile);
void PrintZahlInterv01Report(bool preview, const QString& layoutFile);

// The designs of the lists, for the layout editor.
std::unique_ptr<Report> CreateTQR_Fremdlst01();
std::unique_ptr<Report> CreateTQRAdress1();
std::unique_ptr<Report> CreateTQRAdrJour();
std::unique_ptr<Report> CreateTQRAdrProto();
std::unique_ptr<Report> CreateTQRArtList01();
std::unique_ptr<Report> CreateTQRBankList1();
std::unique_ptr<Report> CreateTQRFirma01();
std::unique_ptr<Report> CreateTQRKartList1();
std::unique_ptr<Report> CreateTQRKrKassList1();
std::unique_ptr<Report> CreateTQRKundList01();
// Only a design: no window provides its table.
std::unique_ptr<Report> CreateTQRKundList02();
// Takes no arguments although PrintLiefart01Report has a number and a name: those belong to a run,
// not to the design.
std::unique_ptr<Report> CreateTQRLiefArt01();
std::unique_ptr<Report> CreateTQRLiefList01();
std::unique_ptr<Report> CreateTQRMengEHList1();
std::unique_ptr<Report> CreateTQRMieterList1();
std::unique_ptr<Report> CreateTQRMwstList1();
std::unique_ptr<Report> CreateTQRND01();
std::unique_ptr<Report> CreateTQRObjList01();
std::unique_ptr<Report> CreateTQRObjList2();
std::unique_ptr<Report> CreateTQRObjNotdienst1();
std::unique_ptr<Report> CreateTQRObjTaetig1();
std::unique_ptr<Report> CreateTQRPersList01();
std::unique_ptr<Report> CreateTQRSchluessel01();
std::unique_ptr<Report> CreateTQRTaetigList01();
std::unique_ptr<Report> CreateTQRTourList01();
std::unique_ptr<Report> CreateTQRTourObj1();
std::unique_ptr<Report> CreateTQRZahlArtList1();
std::unique_ptr<Report> CreateTQRZahlbedList1();
std::unique_ptr<Report> CreateTQRZahlInterv01();
