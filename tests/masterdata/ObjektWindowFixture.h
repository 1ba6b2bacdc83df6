#pragma once

#include "ListVariantSteps.h"
#include "MasterDataWindowFixture.h"
#include "core/startup/Rights.h"
#include "masterdata/objects/Objekt.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReports.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

#include <QTest>

#include <functional>
#include <memory>

// A fresh client with the data module open, a user with every right of the object window and
// its neighbours, window placements in a folder of the test, list prints written to PDF.
class ObjektWindowTest : public MasterDataWindowFixture
{
protected:
    ObjektWindowTest()
        : MasterDataWindowFixture({2, 10, 11, 12, 13}, QStringLiteral("objliste"))
    {
    }

    void TearDown() override
    {
        FreeObjektForm();
        MasterDataWindowFixture::TearDown();
    }

    TF_Objekt& window()
    {
        CreateObjektForm();
        F_Objekt->show();
        F_Objekt->FormActivate();
        return *F_Objekt;
    }

    Table* objekte() { return dm().TabObjekt; }
    QString current(const char* field)
    {
        return objekte()->fieldByName(QString::fromLatin1(field))->asString();
    }

    static void addObjekt(int id, int nr, const QString& match, int kunde, bool aktiv = true)
    {
        addRow(QStringLiteral("Objekte.DB"),
            {{"O_ID", id}, {"O_Nr", nr}, {"O_Match", match}, {"O_Name1", match + QStringLiteral(" Haus")},
                {"O_Ort", QStringLiteral("Ort ") + match}, {"O_Kunde", kunde}, {"O_Aktiv", aktiv}});
    }

    // A variant of a list form type in the registry, with the design's layout file.
    static void addVariant(int id, const std::function<std::unique_ptr<Report>()>& design)
    {
        AddListFormVariant(id, design, QStringLiteral("Variante %1").arg(id));
    }
};
