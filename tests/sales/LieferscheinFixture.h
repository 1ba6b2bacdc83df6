#pragma once

#include "core/data/Datamod1.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/source/DataSource.h"
#include "sales/delivery/LSEdit.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/WidgetFind.h"

#include <QPushButton>

#include <functional>

// A fresh client with customer 12 and its object 7 (O_ID 70), a central article "A5" with 20 in
// stock and a service; every right, the editor's hooks, placements in a folder of the test.
class LieferscheinFixture : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        addRow(QStringLiteral("Kunden.DB"),
            {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "MUSTER"}, {"K_Name1", "Muster GmbH"}});
        addRow(QStringLiteral("Objekte.DB"),
            {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 12}, {"O_Aktiv", true}, {"O_Match", "HAUS7"},
                {"O_Name1", "Haus Sieben"}});
        addRow(QStringLiteral("Artikel.DB"),
            {{"A_ID", 5}, {"A_ArtNo", "A5"}, {"A_ObjID", 0}, {"A_Bezeich1", "Reiniger"}, {"A_Preis1", 10.0},
                {"A_Mwst", 1}, {"A_EkPreis", 4.0}, {"A_Lagermenge", 20.0}, {"A_Lagerwert", 80.0},
                {"A_Bestandsfuehrung", true}});
        addRow(QStringLiteral("Taetig.DB"),
            {{"T_ID", 3}, {"T_Nr", 30}, {"T_Match", "GLAS"}, {"T_BasisPreis", 100.0},
                {"T_BasisEinheit", "Std"}});
        createModule();
        setRights(63);
        RegisterLSEditHooks();
    }

    void TearDown() override
    {
        CurrentUser = TUserRecord();
        qunsetenv("VERIMO_WINDIR");
        DataModuleFixture::TearDown();
    }

    static void setRights(quint8 bits)
    {
        for (TRightFunction f = 1; f < 64; ++f)
            CurrentUser.rights[f] = 63;
        CurrentUser.rights[23] = bits;
    }

    static int rows(const QString& table)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.recordCount();
    }

    static QVariant value(
        const QString& table, const QString& key, const QVariant& keyValue, const QString& field)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.locate(key, keyValue) ? t.fieldByName(field)->value() : QVariant();
    }

    // Stock of article number A5 over the central list and every object's copy.
    static double stockA5()
    {
        Table t(MandantDataPath, QStringLiteral("Artikel.DB"));
        t.open();
        double sum = 0;
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName(QStringLiteral("A_ArtNo"))->asString() == QStringLiteral("A5"))
                sum += t.fieldByName(QStringLiteral("A_Lagermenge"))->asFloat();
        return sum;
    }

    // Confirms the record picker on the row with that key.
    static ModalScript::Step pick(const QString& keyField, const QVariant& key)
    {
        return [keyField, key](QWidget* dlg) {
            EXPECT_EQ(dlg->objectName(), QStringLiteral("F_DbSelect"));
            Table* t = FindChildNamed<DataSource>(dlg, "DsSelect")->dataSet();
            EXPECT_TRUE(t->locate(keyField, key)) << keyField.toStdString();
            FindChildNamed<QPushButton>(dlg, "btnOK")->click();
        };
    }

    // Runs the work in the editor's own event loop once the step has returned, so that the
    // pickers it opens are served by the following steps.
    static ModalScript::Step inEditor(std::function<void(TF_LSEdit*)> work)
    {
        return [work](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), QStringLiteral("F_LSEdit"));
            auto* ed = qobject_cast<TF_LSEdit*>(modal);
            QMetaObject::invokeMethod(
                ed, [ed, work] { work(ed); }, Qt::QueuedConnection);
        };
    }

    // A note of object 7 entered through the editor with one article line of `menge` A5; its R_ID.
    int noteWithArticleLine(double menge)
    {
        ModalScript script{inEditor([menge](TF_LSEdit* ed) {
            ASSERT_TRUE(ed->fillFromArticle(5));
            Table* l = ed->lines();
            l->edit();
            l->fieldByName(QStringLiteral("S_Menge"))->setAsFloat(menge);
            l->post();
            ed->close();
        })};
        const int id = EditLieferschein(QString(), 7, false, 0, 0);
        EXPECT_EQ(script.remaining(), 0);
        return id;
    }

    TempDir windir;
};
