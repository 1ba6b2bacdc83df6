#pragma once

#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "masterdata/Taetig.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/report/ReportDesign.h"
#include "printforms/FormLayout.h"
#include "printforms/PrintFormRegistry.h"
#include "printforms/ReportFormFrame.h"
#include "printforms/SimpleListReports.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

// A fresh client with the data module open, a user with every right of the services window,
// window placements in a folder of the test, list prints written to PDF.
class TaetigWindowTest : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        createModule();
        CurrentUser.rights[8] = AllRightBits;
        previousOutput_ = SetReportOutputHandler([this](Report& report, bool) {
            const QString file = home.file(QStringLiteral("taetig%1.pdf").arg(++outputs));
            report.exportToPdf(file);
            pages = PdfPages(file);
        });
    }

    void TearDown() override
    {
        FreeTaetigForm();
        SetReportOutputHandler(previousOutput_);
        CurrentUser = TUserRecord();
        qunsetenv("VERIMO_WINDIR");
        DataModuleFixture::TearDown();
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
        Table t(QStringLiteral("TuloDB"), QStringLiteral("QrFrmDef.DB"));
        t.open();
        if (t.locate(QStringLiteral("QF_ID"), id))
            return;
        t.append();
        t.fieldByName(QStringLiteral("QF_ID"))->setAsInteger(id);
        t.fieldByName(QStringLiteral("Q_FormType"))->setAsInteger(id / 100 * 100);
        t.fieldByName(QStringLiteral("Q_Filename"))
            ->setAsString(QStringLiteral("ORM%1.QFD").arg(id, 5, 10, QChar('0')));
        t.fieldByName(QStringLiteral("Q_Comment"))->setAsString(QStringLiteral("Tätigkeitenliste"));
        t.post();
        SaveFormLayoutFile(PrintFormPath(id), LayoutDocumentOf(*CreateTQRTaetigList01()));
    }

    TempDir windir;
    QStringList pages;
    int outputs = 0;

private:
    ReportOutputHandler previousOutput_;
};
