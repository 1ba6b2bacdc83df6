#pragma once

#include <QString>

#include <memory>

class Report;

// The carers' papers of the service planning: the day list of one tour and day (25000), its work
// reports, one page per object (35000), the appointment lists in four column layouts (31000 to
// 34000) and the work sheets of appointments (41000): their designs for the layout editor.
std::unique_ptr<Report> CreateTQRTagList01();
std::unique_ptr<Report> CreateTQRTagList2();
std::unique_ptr<Report> CreateTQRTermEditList00();
std::unique_ptr<Report> CreateTQRTermEditList01();
std::unique_ptr<Report> CreateTQRTermEditList02();
std::unique_ptr<Report> CreateTQRTermEditList03();
std::unique_ptr<Report> CreateTQRArbeitsSchein01();

// Makes the forms known to the layout editor and assigns their report entries.
void RegisterDayListReports();

void RunTagListReport(const QString& dateText, const QString& tourNrText, const QString& staffName,
    bool preview, const QString& layoutFile);
void RunTaglist02Report(const QString& dateText, const QString& tourNrText, const QString& staffName,
    bool preview, const QString& layoutFile);
// layout 0 to 3
void RunTermlistReport(int layout, bool preview, const QString& filter, const QString& heading1,
    const QString& heading2, const QString& layoutFile);
void RunArbeitsschein01Report(bool preview, const QString& filter, const QString& dateText,
    const QString& objectText, const QString& addressText, const QString& layoutFile);
