#pragma once

#include "ListVariantSteps.h"
#include "MasterDataWindowFixture.h"
#include "core/startup/Rights.h"
#include "masterdata/articles/Artikel.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReports.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

#include <QApplication>

// A fresh client with the data module open, a user with every right of the article window,
// window placements in a folder of the test, list prints written to PDF.
class ArtikelWindowTest : public MasterDataWindowFixture
{
protected:
    ArtikelWindowTest()
        : MasterDataWindowFixture({1}, QStringLiteral("artikel"))
    {
    }

    void TearDown() override
    {
        FreeArtikelForm();
        MasterDataWindowFixture::TearDown();
    }

    // The window on a stock (0, 0: the central one), activated.
    TF_Artikel& window(int objId = 0, int objNr = 0)
    {
        ShowArtikelForm(objId, objNr);
        F_Artikel->FormActivate();
        return *F_Artikel;
    }

    Table* artikel() { return dm().TabArtikel; }
    QString current(const char* field)
    {
        return artikel()->fieldByName(QString::fromLatin1(field))->asString();
    }
    double currentFloat(const char* field)
    {
        return artikel()->fieldByName(QString::fromLatin1(field))->asFloat();
    }

    static void addArtikel(
        int id, int objId, const QString& artNo, const QString& bezeich1, const QVariantMap& more = {})
    {
        QVariantMap values = more;
        values.insert(QStringLiteral("A_ID"), id);
        values.insert(QStringLiteral("A_ObjID"), objId);
        values.insert(QStringLiteral("A_ArtNo"), artNo);
        values.insert(QStringLiteral("A_Bezeich1"), bezeich1);
        addRow(QStringLiteral("Artikel.DB"), values);
    }

    // Every row of the table with A_ObjID objId, as "number:designation" in number order.
    static QStringList stock(int objId)
    {
        Table t(QStringLiteral("TuloDB"), QStringLiteral("Artikel.DB"));
        t.setIndexName(QStringLiteral("A_IArtNo"));
        t.open();
        QStringList rows;
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName(QStringLiteral("A_ObjID"))->asInteger() == objId)
                rows << t.fieldByName(QStringLiteral("A_ArtNo"))->asString() + u':'
                        + t.fieldByName(QStringLiteral("A_Bezeich1"))->asString();
        return rows;
    }

    // A variant of the article list in the registry.
    static void addListVariant(int id) { AddListFormVariant(id, CreateTQRArtList01); }
};
