#pragma once

#include "platform/report/ReportDesign.h"

#include <QString>

#include <memory>

class Table;

// The turnover statistics list (form type 47000): one line per invoice, credit note or incoming
// invoice of a statistics result table with net, VAT and gross, and their sums. Credit notes
// and incoming invoices count negative in the sums unless the caller asks for positive amounts;
// the lines print the stored amounts, credit notes in red.
class TQR_UmsStat : public Report
{
public:
    TQR_UmsStat();
    ~TQR_UmsStat() override;

    std::unique_ptr<Table> Tablist;

    // Kept for one call.
    QString FromDateText;
    QString ToDateText;
    bool AllPositive = false;
    int RangeKey = 0;

    // Per pass: the kind of the line and the five sums.
    int CurrentKind = 0;
    double SumNetto = 0;
    double SumBrutto = 0;
    double SumMwst = 0;
    double SumMwst1 = 0;
    double SumMwst2 = 0;

    // Opens the result table in the index's order (only the key's rows when the key is not 0)
    // and prints or previews it; the table is closed afterwards, also after an error.
    void RunReport(const QString& tableName, const QString& indexName, const QString& numberText,
        const QString& descriptionText, bool preview);

private:
    void design();
    void connectEvents();
};

std::unique_ptr<Report> CreateTQR_UmsStat();

// The entry of the turnover statistics windows; nothing happens while the list prints already.
void RunUmsatzStatReport(const QString& tableName, const QString& indexName, const QString& numberText,
    const QString& descriptionText, const QString& fromDateText, const QString& toDateText,
    const QString& layoutFile, bool allPositive, bool preview);

// Makes the form known to the layout editor and assigns its report entry.
void RegisterUmsStatReport();
