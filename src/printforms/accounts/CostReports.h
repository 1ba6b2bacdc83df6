#pragma once

#include <QString>

#include <memory>

class Report;

// The cost-control totals per cost type (58000) and per object (59000) over KostSumH.db with the
// KostSumD.db rows below each head row, and the billing calendars (64000): their designs for the
// layout editor.
std::unique_ptr<Report> CreateTQRKostSumK1();
std::unique_ptr<Report> CreateTQRKostSumO1();
std::unique_ptr<Report> CreateTQRRgInterv();

// Makes the forms known to the layout editor and assigns their report entries.
void RegisterCostReports();

// The entries: the head table's filter, today's date text, the period text.
void RunKostsumK1Report(const QString& filter, const QString& dateText, const QString& periodText,
    bool preview, const QString& layoutFile);
void RunKostSumO1Report(const QString& filter, const QString& dateText, const QString& periodText,
    bool preview, const QString& layoutFile);
void RunRgintervReport(bool preview, const QString& layoutFile);
