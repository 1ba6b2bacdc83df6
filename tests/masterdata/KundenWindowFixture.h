#pragma once

#include "ListVariantSteps.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "masterdata/Kunden.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/report/ReportDesign.h"
#include "platform/ui/DbGrid.h"
#include "printforms/FormLayout.h"
#include "printforms/PrintFormRegistry.h"
#include "printforms/ReportFormFrame.h"
#include "printforms/SimpleListReports.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// A fresh client with the data module open, a user with every right of the customer window and
// its neighbours, window placements in a folder of the test, list prints written to PDF.
class KundenWindowTest : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        createModule();
        for (TRightFunction f : {2, 3, 4, 5})
            CurrentUser.rights[f] = 63;
        previousOutput_ = SetReportOutputHandler([this](Report& report, bool) {
            const QString file = home.file(QStringLiteral("liste%1.pdf").arg(++outputs));
            report.exportToPdf(file);
            pages = PdfPages(file);
        });
    }

    void TearDown() override
    {
        FreeKundenForm();
        SetReportOutputHandler(previousOutput_);
        CurrentUser = TUserRecord();
        qunsetenv("VERIMO_WINDIR");
        DataModuleFixture::TearDown();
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

    TempDir windir;
    QStringList pages;
    int outputs = 0;

private:
    ReportOutputHandler previousOutput_;
};
