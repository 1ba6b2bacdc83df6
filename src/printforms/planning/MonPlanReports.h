#pragma once

#include "platform/report/ReportColor.h"

#include <QString>

#include <memory>

class Report;

// The month sheets of the monthly tour plan: tours (73000), objects of a tour (72000) and services
// of an object (71000), one row per entry of a temporary table and one column per day.
std::unique_ptr<Report> CreateTQRMonList();
std::unique_ptr<Report> CreateTQRMonObj();
std::unique_ptr<Report> CreateTQRMonTaetig();

// Makes the forms known to the layout editor and assigns their report entries.
void RegisterMonPlanReports();

// What a day cell prints and its background: value is the day's value of the row, letters true on
// the service sheet (the value is a character code there).
struct MonPlanDayCell {
    QString text;
    TColor background;
};
MonPlanDayCell MonPlanDayCellOf(unsigned year, unsigned month, int day, const QString& value, bool letters);

void RunTglMonReport(
    unsigned year, unsigned month, const QString& tableName, bool preview, const QString& layoutFile);
void RunMonObjReport(unsigned year, unsigned month, const QString& tourHeading, const QString& tableName,
    bool preview, const QString& layoutFile);
void RunMonTaetigReport(unsigned year, unsigned month, const QString& tourHeading,
    const QString& objektHeading, const QString& tableName, bool preview, const QString& layoutFile);
