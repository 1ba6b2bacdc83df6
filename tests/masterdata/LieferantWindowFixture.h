#pragma once

#include "ListVariantSteps.h"
#include "MasterDataWindowFixture.h"
#include "core/startup/Rights.h"
#include "masterdata/articles/LiefArt.h"
#include "masterdata/articles/Lieferant.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/report/ReportDesign.h"
#include "platform/ui/grid/DbGrid.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/SelForm.h"
#include "support/ModalScript.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

// A fresh client with the data module open, a user with every right of the supplier window,
// window placements in a folder of the test, list prints written to PDF.
class LieferantWindowTest : public MasterDataWindowFixture
{
protected:
    LieferantWindowTest()
        : MasterDataWindowFixture({9}, QStringLiteral("liste"))
    {
    }

    void TearDown() override
    {
        FreeLieferantForm();
        MasterDataWindowFixture::TearDown();
    }

    TF_Lieferant& window()
    {
        CreateLieferantForm();
        F_Lieferant->show();
        F_Lieferant->FormActivate();
        return *F_Lieferant;
    }

    Table* lieferanten() { return dm().TabLieferant; }
    QString current(const char* field)
    {
        return lieferanten()->fieldByName(QString::fromLatin1(field))->asString();
    }

    static void addLieferant(int id, int nr, const QString& match, const QString& name1 = {},
        const QString& plz = {}, const QString& ort = {})
    {
        addRow(QStringLiteral("Liefrnt.db"),
            {{"K_ID", id}, {"K_Nr", nr}, {"K_Match", match}, {"K_Name1", name1}, {"K_Plz", plz},
                {"K_Ort", ort}});
    }

    // A variant of a list form in the registry, with its base layout written.
    static void addListVariant(int id, const std::function<std::unique_ptr<Report>()>& design)
    {
        AddListFormVariant(id, design);
    }

    // Picks the first variant of the print-form choice.
    static ModalScript::Step ChooseFirstVariant() { return ChooseFirstListVariant(); }
};
