#pragma once

#include "core/base/Hook.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QTableWidget;

// What the document viewer asks of the print forms; src/app assigns them.
struct DocViewHooks {
    // The database the document reports read ("TuloDB" or "AblageDB").
    VERIMO_HOOK(void(const QString& databaseName), SetReportDatabaseName);
    // The tables of the invoice and incoming-invoice reports: 0 documents, 1 open items.
    VERIMO_HOOK(void(int kind), SetReportSourceKind);
    // Whether the variant id belongs to the form type.
    VERIMO_HOOK(bool(int formId, int formType), SameFormFamily);
    // The layout file of the variant.
    VERIMO_HOOK(QString(int formId), PrintFormPath);
    // Previews the document with the header id in the report of the form type (10000 invoice,
    // its number not masked; 12000 quotation; 13000 order; 14000 credit note; 40000 delivery
    // note; 57000 incoming invoice; 76000 purchase order) with the layout file.
    VERIMO_HOOK(void(int formType, int rId, const QString& layoutFile), PreviewDocumentReport);
};
DocViewHooks& DocViewer();

// "Dokumenten-Betrachter": the documents of one customer, object or supplier; a double click
// previews a document again in its print form.
class TF_DocView : public QDialog
{
    Q_OBJECT
public:
    explicit TF_DocView(QWidget* parent = nullptr);

    QLabel* lbNrName;
    // Column 0 the code, 1 the source letter and R_ID, 2 the number, 3 the date, 4 the amount,
    // as the list gives them (Qt::UserRole); columns 0 and 1 show their names.
    QTableWidget* Grid1;

    int OwnerNr = 0;
    QString OwnerName;
    int OwnerKind = 0; // 11 customer, 12 object, else supplier

    // One row per list line holding ":" ("AR:B00000012:RG-12:01.03.2024:1.234,50 €").
    void FillDocGrid(const QStringList& list);
    // Previews the document of the current row.
    void Grid1DblClick();

private:
    void showDocument(int row);
};

// Shows the viewer modally for the owner (kind 11 customer, 12 object, otherwise supplier) and the
// document list; afterwards the reports read the working database again.
void ShowDocumentViewer(int ownerNr, const QString& ownerName, int kind, const QStringList& list);
