#pragma once

#include "ListVariantSteps.h"
#include "MasterDataWindowFixture.h"
#include "core/startup/Rights.h"
#include "masterdata/objects/Schluessel.h"
#include "masterdata/staff/Personal.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "printforms/frame/ReportFormFrame.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

#include <QPushButton>

// A fresh client with the data module open, a user with every right of the staff (6), staff
// documents (7) and object (10) functions, window placements in a folder of the test, list prints
// written to PDF.
class PersonalWindowTest : public MasterDataWindowFixture
{
protected:
    PersonalWindowTest()
        : MasterDataWindowFixture({6, 7, 10}, QStringLiteral("liste"))
    {
    }

    void TearDown() override
    {
        delete keys_;
        if (dm().TabSchluessel)
            dm().TabSchluessel->close();
        FreePersonalForm();
        MasterDataWindowFixture::TearDown();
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

private:
    TF_Schluessel* keys_ = nullptr;
};
