#pragma once

#include "ListVariantSteps.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "masterdata/Personal.h"
#include "masterdata/Schluessel.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "printforms/ReportFormFrame.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

#include <QPushButton>

// A fresh client with the data module open, a user with every right of the staff (6), staff
// documents (7) and object (10) functions, window placements in a folder of the test, list prints
// written to PDF.
class PersonalWindowTest : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        createModule();
        for (int f : {6, 7, 10})
            CurrentUser.rights[f] = 63;
        previousOutput_ = SetReportOutputHandler([this](Report& report, bool) {
            const QString file = home.file(QStringLiteral("liste%1.pdf").arg(++outputs));
            report.exportToPdf(file);
            pages = PdfPages(file);
        });
    }

    void TearDown() override
    {
        delete keys_;
        if (dm().TabSchluessel)
            dm().TabSchluessel->close();
        FreePersonalForm();
        SetReportOutputHandler(previousOutput_);
        CurrentUser = TUserRecord();
        qunsetenv("VERIMO_WINDIR");
        DataModuleFixture::TearDown();
    }

    TF_Personal& staffWindow()
    {
        CreatePersonalForm();
        F_Personal->show();
        F_Personal->FormActivate();
        return *F_Personal;
    }

    // The key window as ShowSchluesselForm sets it up, shown without its own event loop.
    TF_Schluessel& keyWindow()
    {
        delete keys_;
        dm().TabSchluessel->open();
        keys_ = new TF_Schluessel();
        keys_->show();
        keys_->FormActivate();
        return *keys_;
    }

    Table* staff() { return dm().TabPersonal; }
    Table* keys() { return dm().TabSchluessel; }

    void setFirma(const QVariantMap& values)
    {
        Table* f = dm().TabFirmen;
        f->first();
        f->edit();
        for (auto it = values.begin(); it != values.end(); ++it)
            f->fieldByName(it.key())->setValue(it.value());
        f->post();
    }

    QString boxTexts() { return boxes->texts().join(u'|'); }

    TempDir windir;
    QStringList pages;
    int outputs = 0;

private:
    ReportOutputHandler previousOutput_;
    TF_Schluessel* keys_ = nullptr;
};
