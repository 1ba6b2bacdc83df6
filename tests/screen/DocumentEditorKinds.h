#pragma once

// The document editors of the sales side and the recurring-invoice template: their header and line
// tables and how each opens a stored document.
#include "accounts/credit/GsEdit.h"
#include "accounts/templates/RgvEdit.h"
#include "sales/delivery/LSEdit.h"
#include "sales/invoices/RgEdit.h"
#include "sales/orders/AuftEdit.h"
#include "sales/quotations/AngEdit.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

struct DocumentEditorKind {
    const char* name;
    const char* header;
    const char* lines;
    std::function<void(const QString& nr, int id)> open;
    // Fields a stored header of this kind needs beyond its number.
    QVariantMap headerFields = {};
};

inline std::vector<DocumentEditorKind> SalesEditorKinds()
{
    return {
        {"Angebot", "Angkopf.DB", "AngSatz.DB", [](const QString& nr, int) { EditAngebot(nr); }},
        {"Auftrag", "Auftkopf.DB", "Auftsatz.DB", [](const QString& nr, int) { EditAuftrag(nr); }},
        {"Lieferschein", "LSkopf.DB", "LSsatz.DB",
            [](const QString& nr, int) { EditLieferschein(nr, 0, false, 0, 0); }},
        {"Rechnung", "Rechkopf.DB", "Rechsatz.db", [](const QString& nr, int) { EditRechnung(nr); }},
        {"Gutschrift", "GSkopf.DB", "GSSatz.DB", [](const QString& nr, int) { EditGutschrift(nr); }},
        {"Rechnungsvorlage", "Rgvkopf.db", "Rgvsatz.db", [](const QString&, int id) { EditRgv(id); }},
    };
}
