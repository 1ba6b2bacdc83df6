#pragma once

#include "ListVariantSteps.h"
#include "MasterDataWindowFixture.h"
#include "core/startup/Rights.h"
#include "masterdata/partners/Kunden.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/report/ReportDesign.h"
#include "platform/ui/grid/DbGrid.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReports.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// A fresh client with the data module open, a user with every right of the customer window and
// its neighbours, window placements in a folder of the test, list prints written to PDF.
class KundenWindowTest : public MasterDataWindowFixture
{
protected:
    KundenWindowTest()
        : MasterDataWindowFixture({2, 3, 4, 5}, QStringLiteral("liste"))
    {
    }

    void TearDown() override
    {
        FreeKundenForm();
        MasterDataWindowFixture::TearDown();
    }

    TF_Kunden& window()
    {
        CreateKundenForm();
        F_Kunden->show();
        F_Kunden->FormActivate();
        return *F_Kunden;
    }

    Table* kunden() { return dm().TabKunden; }
    QString current(const char* field)
    {
        return kunden()->fieldByName(QString::fromLatin1(field))->asString();
    }

    static void addKunde(int id, int nr, const QString& match, const QString& name1, const QString& name2,
        const QString& plz, const QString& ort)
    {
        addRow(QStringLiteral("Kunden.DB"),
            {{"K_ID", id}, {"K_Nr", nr}, {"K_Match", match}, {"K_Name1", name1}, {"K_Name2", name2},
                {"K_Plz", plz}, {"K_Ort", ort}});
    }

    // A variant of the customer list in the registry.
    static void addListVariant(int id) { AddListFormVariant(id, CreateTQRKundList01); }
};
