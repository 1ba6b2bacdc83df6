#pragma once

#include <QString>

#include <memory>

class Report;

// The forms of the dunning letter, invoice plan, purchase order, serial letter, outgoing-invoice
// journal, billing list and open-item lists: their designs for the layout editor. Their entries
// are the hooks of ReportEntries.h.

std::unique_ptr<Report> CreateTQRMahnung();
std::unique_ptr<Report> CreateTQRRgPlan1();
std::unique_ptr<Report> CreateTQR_Bestell01();
std::unique_ptr<Report> CreateTQRAnschreib01();
std::unique_ptr<Report> CreateTQR_OpProto();
std::unique_ptr<Report> CreateTQR_FaktList01();
std::unique_ptr<Report> CreateTQR_OpListe01();
std::unique_ptr<Report> CreateTQR_OpListe2();
std::unique_ptr<Report> CreateTQR_OpListe3();
std::unique_ptr<Report> CreateTQR_OpListe4();

// Makes the forms known to the layout editor and assigns their report entries.
void RegisterDocumentListReports();

// The entries, with the arguments of their hooks.
void RunMahnungReport(const QString& tableName, bool preview, const QString& layoutFile);
void RunRechplan1Report(bool preview, const QString& periodText, const QString& layoutFile);
void RunBestellReport(int rId, bool preview, const QString& layoutFile);
void RunAnschreibReport(bool preview, const QString& bodyFile, const QString& layoutFile);
void RunOpProtoReport(const QString& title, const QString& indexName, const QString& filter, bool preview,
    const QString& layoutFile);
void RunFaktList01Report(bool preview, const QString& titleSuffix, const QString& layoutFile,
    const QString& indexName, const QString& tableName, const QString& databaseName);
void RunOpliste01Report(bool preview, const QString& filter, const QString& title, const QString& rangeText,
    const QString& layoutFile);
void RunOpliste02Report(bool preview, const QString& layoutFile);
void RunOpliste03Report(bool preview, const QString& text1, const QString& text2, const QString& layoutFile);
void RunOpliste04Report(bool preview, const QString& text1, const QString& text2, const QString& layoutFile);
