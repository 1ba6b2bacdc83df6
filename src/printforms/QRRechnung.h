#pragma once

#include "platform/report/ReportDesign.h"

#include <QString>

#include <memory>

class Table;

// The invoice (form type 10000, "Druck Rechnungen"): letterhead and address on page 1, the lines
// with a carry-over between pages, the totals with their VAT rates, the payment terms and the
// letter footer. Reads the header and lines that ReportSourceKind names on ReportDatabaseName.
class TQR_Rechnung : public Report
{
public:
    TQR_Rechnung();
    ~TQR_Rechnung() override;

    std::unique_ptr<Table> TabRgKopf;
    std::unique_ptr<Table> TabRgSatz;
    std::unique_ptr<Table> TabAdrRef0;
    std::unique_ptr<Table> TabAdrRef1;
    std::unique_ptr<Table> TabAdrRef2;

    // Run flags, set by the entry.
    bool MaskDocNumber = false;
    bool SuppressNet = false;
    bool SuppressGross = false;
    bool SuppressVat = false;
    QString ReportLayoutFile;

    // Per pass: pages finished, net sum of the normal lines printed so far, kind of the line.
    int PageCounter = 0;
    double CarryOverSum = 0;
    int CurrentPosArt = 0;

    // Prints or previews the invoice with that R_ID; nothing when there is none.
    void RunReport(int rId, bool preview);

private:
    void design();
    void connectEvents();
    void openDocumentTables();
    bool anyShownElementOn(const Table* table) const;
    void setVatCaptions();
    void applyCopyMark();
    void setLineFontStyle(ReportElement& e) const;
    int lineKind() const;
    double lineValue(const char* field) const;
};

// Prints (preview false) or previews the invoice with that R_ID; with maskNumber its number and
// year print as "*****". Nothing happens while an invoice prints already.
void PrintRechnungReport(int rId, bool maskNumber, bool preview, const QString& layoutFile);
