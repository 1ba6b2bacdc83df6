#pragma once

#include <QString>

#include <memory>

class Report;

// The working-time forms: monthly totals per object (60000) and per employee (62000), the records
// of one object (61000) or one employee (63000) in a month, and the list of time kinds (65000).
std::unique_ptr<Report> CreateTQRZeitSumOM();
std::unique_ptr<Report> CreateTQRZeitSumPM();
std::unique_ptr<Report> CreateTQRZeitSumOD();
std::unique_ptr<Report> CreateTQRZeitSumPD();
std::unique_ptr<Report> CreateTQRZeitart01();

// Makes the forms known to the layout editor and assigns their report entries.
void RegisterWorkTimeReports();

// The totals table the monthly forms read: the working-time windows fill a table of their own
// session and name it here while they are open; "ZeitsumO.DB" otherwise.
QString WorkTimeSumsTable();
void SetWorkTimeSumsTable(const QString& tableName);

void RunZeitsumOMReport(const QString& title, bool preview, const QString& layoutFile);
void RunZeitsumPMReport(const QString& title, bool preview, const QString& layoutFile);
void RunZeitsumODReport(const QString& monthText, const QString& filter, const QString& numberText,
    const QString& name, bool archive, bool preview, const QString& layoutFile);
void RunZeitSumPDReport(const QString& monthText, const QString& filter, const QString& numberText,
    const QString& name, bool archive, bool preview, const QString& layoutFile);
void RunZeitart01Report(bool preview, const QString& layoutFile);
