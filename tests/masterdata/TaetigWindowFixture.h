#pragma once

#include "ListVariantSteps.h"
#include "MasterDataWindowFixture.h"
#include "core/startup/Rights.h"
#include "masterdata/objects/Taetig.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReports.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

// A fresh client with the data module open, a user with every right of the services window,
// window placements in a folder of the test, list prints written to PDF.
class TaetigWindowTest : public MasterDataWindowFixture
{
protected:
    TaetigWindowTest()
        : MasterDataWindowFixture({8}, QStringLiteral("taetig"))
    {
    }

    void TearDown() override
    {
        FreeTaetigForm();
        MasterDataWindowFixture::TearDown();
    }

    TF_Taetig& window()
    {
        CreateTaetigForm();
        F_Taetig->show();
        F_Taetig->FormActivate();
        return *F_Taetig;
    }

    Table* taetig() { return dm().TabTaetig; }

    static void addTaetig(int id, int nr, const QString& match, const QString& gruppe, int func = 0)
    {
        addRow(QStringLiteral("Taetig.DB"),
            {{"T_ID", id}, {"T_Nr", nr}, {"T_Match", match}, {"T_Gruppe", gruppe}, {"T_Func", func},
                {"T_TextTour", match + QStringLiteral(" Tour")}});
    }

    static void addListVariant(int id)
    {
        AddListFormVariant(id, CreateTQRTaetigList01, QStringLiteral("Tätigkeitenliste"));
    }
};
