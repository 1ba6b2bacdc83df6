/*
 * Describes the invoice as a DocumentFormSpec, with InvoiceLineRules() taken over unchanged, from
 * which DocumentForm builds and runs the form.
 */
#include "printforms/sales/QRRechnung.h"

#include "core/data/Datamod1.h"

namespace
{

DocumentFormSpec RechnungSpec()
{
    DocumentFormSpec spec;
    spec.reportName = QStringLiteral("QR_Rechnung");
    spec.title = QStringLiteral("Druck Rechnungen");
    spec.docTitle = QStringLiteral("Rechnung");
    spec.lineRules = InvoiceLineRules();
    // Templates have their own tables; documents and open items those the data module names.
    spec.headerTable = QStringLiteral("Rgvkopf.db");
    spec.linesTable = QStringLiteral("Rgvsatz.db");
    // Pointers to members name the tables without needing a data module instance here; the third
    // pair is empty and names none.
    spec.sources = {{{&TDataModule1::TabRechKopf, &TDataModule1::TabRechSatz},
        {&TDataModule1::TabOposten, &TDataModule1::TabOPSatz}, {}}};
    return spec;
}

} // namespace

TQR_Rechnung::TQR_Rechnung()
    : DocumentForm(RechnungSpec())
{
    build();
}

void PrintRechnungReport(int rId, bool maskNumber, bool preview, const QString& layoutFile)
{
    RunDocumentForm<TQR_Rechnung>(rId, maskNumber, preview, layoutFile);
}
