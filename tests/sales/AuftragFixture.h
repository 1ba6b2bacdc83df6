/*
 * Prepares a client database with known base rows, creates the data module and opens the order
 * tables, then puts everything back after the test. The static helpers write and read through
 * tables of their own, so checks see stored data and not the cursor or buffer of a window. Dialogs
 * are driven by steps handed to a ModalScript: inEditor works in the order editor and pick answers
 * a record picker opened from there. The signed-in user's rights and an environment variable are
 * global state, which is why TearDown has to reset both.
 */
#pragma once

#include "core/data/Datamod1.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/source/DataSource.h"
#include "sales/orders/AuftEdit.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/WidgetFind.h"

#include <QPushButton>

#include <functional>

// A fresh client with customer 12 and its object 7, an article and a service, every right, the
// order editor's hook, placements in a folder of the test; the order tables open as the list
// opens them.
class AuftragFixture : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        addRow(QStringLiteral("Kunden.DB"),
            {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "MUSTER"}, {"K_Name1", "Muster GmbH"},
                {"K_Ort", "Kassel"}});
        // The id 70 and the number 7 differ on purpose, so code that mixes them up finds no
        // object. O_Kunde refers to the customer's number 12, not to K_ID.
        addRow(QStringLiteral("Objekte.DB"),
            {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 12}, {"O_Aktiv", true}, {"O_Match", "HAUS7"},
                {"O_Name1", "Haus Sieben"}});
        addRow(QStringLiteral("Artikel.DB"),
            {{"A_ID", 5}, {"A_ArtNo", "A5"}, {"A_ObjID", 0}, {"A_Bezeich1", "Reiniger"}, {"A_Preis1", 10.0},
                {"A_Mwst", 1}, {"A_EkPreis", 4.0}});
        addRow(QStringLiteral("Taetig.DB"),
            {{"T_ID", 3}, {"T_Nr", 30}, {"T_Match", "GLAS"}, {"T_BasisPreis", 100.0},
                {"T_BasisEinheit", "Std"}, {"T_TextTour", "Glasreinigung"}});
        createModule();
        // Starts with full rights; a test that needs fewer calls setRights again before it creates
        // its window.
        setRights(63);
        RegisterAuftEditHooks();
        for (Table* t : {dm().TabAuftKopf, dm().TabPosArt, dm().TabAusfInterv, dm().TabAuftSatz})
            t->open();
    }

    void TearDown() override
    {
        // Closes in the reverse of the opening order.
        for (Table* t : {dm().TabAuftSatz, dm().TabAusfInterv, dm().TabPosArt, dm().TabAuftKopf})
            t->close();
        // The user record is global and would carry this test's rights into the next one.
        CurrentUser = TUserRecord();
        qunsetenv("VERIMO_WINDIR");
        DataModuleFixture::TearDown();
    }

    // Gives every function from 1 to 63 all six bits and then narrows only function 22, the one
    // the order tests depend on. So 63 allows everything, 1 only viewing and 0 not even opening
    // the list.
    static void setRights(quint8 bits)
    {
        for (TRightFunction f = 1; f < 64; ++f)
            CurrentUser.rights[f] = 63;
        CurrentUser.rights[22] = bits;
    }

    static int rows(const QString& table)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.recordCount();
    }

    // A missing row gives an invalid QVariant, which converts to 0, false or an empty string. Use
    // isValid() where absence has to be told apart from an empty field.
    static QVariant value(
        const QString& table, const QString& key, const QVariant& keyValue, const QString& field)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.locate(key, keyValue) ? t.fieldByName(field)->value() : QVariant();
    }

    // The lines of an order in position order: field values of each.
    static QList<QVariantMap> orderLines(int orderId, const QStringList& fields)
    {
        Table t(MandantDataPath, QStringLiteral("Auftsatz.DB"));
        t.open();
        // The map sorts by position whatever the record order. Two lines with the same position
        // would collapse into one entry, so the size of the result also checks that positions are
        // distinct.
        QMap<int, QVariantMap> byPos;
        for (t.first(); !t.eof(); t.next()) {
            if (t.fieldByName(QStringLiteral("S_Ref"))->asInteger() != orderId)
                continue;
            QVariantMap m;
            for (const QString& f : fields)
                m[f] = t.fieldByName(f)->value();
            byPos[t.fieldByName(QStringLiteral("S_PosNr"))->asInteger()] = m;
        }
        return byPos.values();
    }

    // An order with lines (quantity, delivered, execution interval).
    static void addOrder(
        int id, const QVariantMap& extra = {}, const QList<std::tuple<double, double, int>>& lines = {})
    {
        QVariantMap head{{"R_ID", id}, {"R_Nr", QStringLiteral("AU%1").arg(id)}, {"R_ObjektNr", 7},
            {"R_KundenNr", 12}, {"R_Creator", 1}, {"R_Drucke", 0}, {"R_Selected", false}};
        // Entries in extra replace the defaults of the same name, so a caller can override even
        // the number or the customer.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            head[it.key()] = it.value();
        addRow(QStringLiteral("Auftkopf.DB"), head);
        int n = 0;
        for (const auto& [menge, geliefert, interval] : lines) {
            ++n;
            // Line ids follow the order id: order 1 gets 11 and 12, order 3 starts at 31. Tests
            // use this to find a single line.
            addRow(QStringLiteral("Auftsatz.DB"),
                {{"S_ID", id * 10 + n}, {"S_Ref", id}, {"S_PosNr", 1000000 * n}, {"S_PosArt", 0},
                    {"S_PosTyp", 4}, {"S_Menge", menge}, {"S_MengeGeliefert", geliefert}, {"S_EPreis", 1.0},
                    {"S_MwstKz", 1}, {"S_AusfInterv", interval},
                    {"S_Kurztext", QStringLiteral("Zeile %1").arg(n)}});
        }
    }

    // Confirms the record picker on the row with that key.
    static ModalScript::Step pick(const QString& keyField, const QVariant& key)
    {
        // Key and field are captured by value because the step runs long after this function has
        // returned.
        return [keyField, key](QWidget* dlg) {
            EXPECT_EQ(dlg->objectName(), QStringLiteral("F_DbSelect"));
            Table* t = FindChildNamed<DataSource>(dlg, "DsSelect")->dataSet();
            EXPECT_TRUE(t->locate(keyField, key)) << keyField.toStdString();
            // Clicked even if the row was not found: the failure is already recorded, and an open
            // modal dialog would hold up the test.
            FindChildNamed<QPushButton>(dlg, "btnOK")->click();
        };
    }

    // Runs the work in the editor's own event loop once the step has returned, so that the
    // pickers it opens are served by the following steps.
    static ModalScript::Step inEditor(std::function<void(TF_AuftEdit*)> work)
    {
        return [work](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), QStringLiteral("F_AuftEdit"));
            auto* ed = qobject_cast<TF_AuftEdit*>(modal);
            QMetaObject::invokeMethod(
                ed,
                [ed, work] {
                    // An exception must not travel through Qt's event loop. It is turned into a
                    // test failure, and closing the editor lets the blocked caller return.
                    try {
                        work(ed);
                    } catch (const std::exception& e) {
                        ADD_FAILURE() << "in the editor: " << e.what();
                        ed->close();
                    }
                },
                Qt::QueuedConnection);
        };
    }

    TempDir windir;
};
