#pragma once

#include <QString>

#include <memory>

class Report;

// The calculation sheet of a quotation (form type 39000, landscape) and its bill of quantities
// (39500, portrait): the lines of AngSatz.DB of one quotation with the calculation figures of the
// data module's quotation header.

std::unique_ptr<Report> CreateTQRKalk01();
std::unique_ptr<Report> CreateTQRKalk02();

// Makes both forms known to the layout editor and assigns their report entries.
void RegisterCalcReports();

// The entries: the quotation's R_ID, the title text, the quotation number, preview or print.
void RunKalk01Report(
    int rId, const QString& title, const QString& numberText, bool preview, const QString& layoutFile);
void RunKalk02Report(
    int rId, const QString& title, const QString& numberText, bool preview, const QString& layoutFile);
