/*
 * Lets the core open master-data pickers and create forms through hooks, so it need not include
 * this area's headers.
 */
#include "masterdata/MasterDataServices.h"

#include "core/documents/DocumentUiHooks.h"
#include "core/rules/MasterRulesHooks.h"
#include "core/startup/Hooks.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/PreCreatedForms.h"

#include <QApplication>
#include <QPoint>
#include <QString>
#include <QWidget>

void WireMasterDataServices()
{
    AppHooks().masterData.CreatePreCreatedForms = CreatePreCreatedMasterDataForms;
    DocumentUiHooks& documents = DocumentUi();
    // The hook has sortField before top, the picker the reverse, so the lambda reorders them. A
    // cancel becomes 0.
    documents.SelectAdresse = [](int startNr, int gridHeight, int left, QString& sortField, int top) {
        return SelectAdresse(startNr, gridHeight, left, top, sortField).value_or(0);
    };
    documents.SelectPersonal = [](int startNr, int gridHeight, int left, QString& sortField, int top) {
        return SelectPersonal(startNr, gridHeight, left, top, sortField).value_or(0);
    };
    // Until the tour window offers its own picker: the object picker near the active window.
    MasterRulesUi().PickTourObjekt = [](int objektNr) {
        // Stays at 0,0 without an active window, so the picker opens at 40,200; a window at
        // 300,100 gives 340,300.
        QPoint corner;
        if (const QWidget* active = QApplication::activeWindow())
            corner = active->pos();
        QString sortField;
        return SelectObjekt(objektNr, 240, corner.x() + 40, corner.y() + 200, sortField).value_or(objektNr);
    };
}
