#pragma once

#include "ListVariantSteps.h"
#include "MasterDataWindowFixture.h"
#include "core/startup/Rights.h"
#include "masterdata/reference/RefTableWindow.h"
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

#include <QApplication>
#include <QPushButton>

#include <functional>
#include <memory>

// A fresh client with the data module open, a user with the rights of the settings tables and
// the cost types, window placements in a folder of the test, list prints written to PDF.
class RefTableTest : public MasterDataWindowFixture
{
protected:
    RefTableTest()
        : MasterDataWindowFixture({33, 36}, QStringLiteral("liste"))
    {
    }

    void TearDown() override { MasterDataWindowFixture::TearDown(); }

    // The window of the configuration, open on its table and active.
    std::unique_ptr<TF_RefTable> openWindow(RefTableConfig config)
    {
        auto w = std::make_unique<TF_RefTable>(std::move(config));
        w->openTable(false);
        w->show();
        w->FormActivate();
        return w;
    }

    // A variant of a list form in the registry, with the list's own design as its layout file.
    static void addListVariant(int id, const std::function<std::unique_ptr<Report>()>& design)
    {
        AddListFormVariant(id, design);
    }

    // Picks the first variant of the print-form choice.
    static ModalScript::Step chooseFirstVariant() { return ChooseFirstListVariant(); }

    // The stored rows of a table where the field holds the value.
    static int storedRows(const char* table, const char* field, const QVariant& value)
    {
        Table t(QStringLiteral("TuloDB"), QString::fromLatin1(table));
        t.open();
        int count = 0;
        for (t.first(); !t.eof(); t.next())
            count += t.fieldByName(QString::fromLatin1(field))->asString() == value.toString() ? 1 : 0;
        return count;
    }
};
