#pragma once

#include <QString>

#include <memory>

class Report;

// The lists of the open-payables window: the invoice list with its sums (42000), the payments of
// the current payable (43000) and the supplier account statement (44000). Their entries are the
// hooks of ReportEntries.h.

std::unique_ptr<Report> CreateTQR_OerListe1();
std::unique_ptr<Report> CreateTQR_OerListe2();
std::unique_ptr<Report> CreateTQR_OerListe3();

// Makes the forms known to the layout editor and assigns their report entries.
void RegisterOerListReports();

void RunOerListe01Report(bool preview, const QString& filter, const QString& title, const QString& rangeText,
    const QString& layoutFile);
void RunOerListe02Report(bool preview, const QString& layoutFile);
void RunOerListe03Report(bool preview, const QString& filter, const QString& text, const QString& layoutFile);
