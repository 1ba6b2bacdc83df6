#pragma once

#include "core/startup/Rights.h"
#include "core/startup/UserRecord.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

// A fresh client with the data module open, a user with every right of the given functions,
// window placements in a folder of the test, list prints written to PDF files named after the
// stem and read back into `pages`.
class MasterDataWindowFixture : public DataModuleFixture
{
protected:
    MasterDataWindowFixture(std::initializer_list<TRightFunction> rights, QString pdfStem)
        : rights_(rights)
        , pdfStem_(std::move(pdfStem))
    {
    }

    void SetUp() override
    {
        DataModuleFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        createModule();
        for (TRightFunction f : rights_)
            CurrentUser.rights[f] = AllRightBits;
        previousOutput_ = SetReportOutputHandler([this](Report& report, bool) {
            const QString file = home.file(QStringLiteral("%1%2.pdf").arg(pdfStem_).arg(++outputs));
            report.exportToPdf(file);
            pages = PdfPages(file);
        });
    }

    // Called by the windows' fixtures after they have freed their windows.
    void TearDown() override
    {
        SetReportOutputHandler(previousOutput_);
        CurrentUser = TUserRecord();
        qunsetenv("VERIMO_WINDIR");
        DataModuleFixture::TearDown();
    }

    TempDir windir;
    QStringList pages;
    int outputs = 0;

private:
    std::vector<TRightFunction> rights_;
    QString pdfStem_;
    ReportOutputHandler previousOutput_;
};
