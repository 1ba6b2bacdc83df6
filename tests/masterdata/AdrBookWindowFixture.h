#pragma once

#include "ListVariantSteps.h"
#include "MasterDataWindowFixture.h"
#include "core/rules/DataModuleRulesSuppliers.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "masterdata/partners/AdressFilter.h"
#include "masterdata/partners/Adressbuch.h"
#include "masterdata/partners/AdressbuchMenu.h"
#include "masterdata/partners/Kunden.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReports.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "shell/main/MenuRegistry.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

#include <QVariantMap>

// A fresh client with the data module open, a user with every right of the address book and the
// master records it creates, the address book's registration done, window placements in a folder
// of the test and list prints written to PDF.
class AdrBookWindowTest : public MasterDataWindowFixture
{
protected:
    AdrBookWindowTest()
        : MasterDataWindowFixture({2, 6, 9, 10, 33, 62}, QStringLiteral("adressen"))
    {
    }

    void SetUp() override
    {
        MasterDataWindowFixture::SetUp();
        ClearMenuActions();
        RegisterAdressbuchMenuActions();
    }

    void TearDown() override
    {
        FreeAdressForm();
        FreeKundenForm();
        ClearMenuActions();
        SupplierUi() = SupplierUiHooks{};
        AppHooks().masterData.OpenAdressTables.reset();
        AdressPhoneFilter.clear();
        MasterDataWindowFixture::TearDown();
    }

    TF_Adress& window()
    {
        CreateAdressForm();
        F_Adress->show();
        F_Adress->FormActivate();
        return *F_Adress;
    }

    Table* adress() { return dm().TabAdress; }
    QString current(const char* field)
    {
        return adress()->fieldByName(QString::fromLatin1(field))->asString();
    }

    // An address row (A_ID = A_Nr = nr) with further values.
    static void addAdress(int nr, const QVariantMap& values = {})
    {
        QVariantMap row = values;
        row.insert(QStringLiteral("A_ID"), nr);
        row.insert(QStringLiteral("A_Nr"), nr);
        addRow(QStringLiteral("Adress.DB"), row);
    }

    // The A_Nr of the rows the address table shows, in its order.
    QList<int> shownNumbers()
    {
        QList<int> numbers;
        for (adress()->first(); !adress()->eof(); adress()->next())
            numbers << adress()->fieldByName(QStringLiteral("A_Nr"))->asInteger();
        return numbers;
    }

    // A variant of the address list in the registry.
    static void addListVariant(int id) { AddListFormVariant(id, CreateTQRAdress1); }
};
