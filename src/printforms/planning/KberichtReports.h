#pragma once

#include <QString>

#include <memory>

class Report;

// The control reports of one object and report date (BerKopf.db head, BerSatz.db lines): summary
// (26000), counted (27000, with the number of executions) and complete (28000, with the
// execution date); their designs for the layout editor.
std::unique_ptr<Report> CreateTQRKbericht01();
std::unique_ptr<Report> CreateTQRKbericht2();
std::unique_ptr<Report> CreateTQRKbericht03();

// Makes the forms known to the layout editor and assigns their report entries.
void RegisterKberichtReports();
