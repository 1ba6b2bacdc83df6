#pragma once

#include "RulesMasterFixture.h"
#include "core/data/RechTables.h"
#include "core/documents/PosNr.h"
#include "core/rules/DataModuleRulesDocLines.h"
#include "platform/db/values/Errors.h"

#include <QDate>
#include <QVariantMap>

#include <functional>

// A fresh client with the data module, objects 12 (O_ID 7, customer 30) and 40 (O_ID 8), the
// material cost type 2, and the document tables of the module open; every helper writes through
// the module's components, so the rules run as they do under the editors.
class RulesDocLineFixture : public RulesMasterFixture
{
protected:
    void SetUp() override
    {
        RulesMasterFixture::SetUp();
        SetPosNrInsertKey(0);
        addRow("Kunden.DB", {{"K_ID", 3}, {"K_Nr", 30}});
        addRow("Objekte.DB", {{"O_ID", 7}, {"O_Nr", 12}, {"O_Kunde", 30}});
        addRow("Objekte.DB", {{"O_ID", 8}, {"O_Nr", 40}});
        addRow("Kostart.DB", {{"A_ID", 2}, {"A_Nr", 2}, {"A_RubrikNr", 2}, {"A_Text", "Material"}});
        dm().TabLUObjekt->refresh();
        dm().TabKostart->refresh();
        OpenRechTables(dm(), false);
        for (Table* t : {dm().TabLSKopf, dm().TabGsKopf, dm().TabGsSatz, dm().TabAuftKopf, dm().TabAuftSatz,
                 dm().TabAngKopf, dm().TabAngSatz})
            t->open();
    }

    void TearDown() override
    {
        DocLineUi() = DocLineUiHooks{};
        SetPosNrInsertKey(0);
        RulesMasterFixture::TearDown();
    }

    // An article in a list (objId 0: the general list).
    static void addArtikel(int id, int objId, const QString& artNo, double ek, double stock,
        bool keepsStock = true, int kostart = 0)
    {
        addRow("Artikel.DB",
            {{"A_ID", id}, {"A_ObjID", objId}, {"A_ArtNo", artNo}, {"A_EkPreis", ek}, {"A_Lagermenge", stock},
                {"A_Lagerwert", stock * ek}, {"A_Bestandsfuehrung", keepsStock}, {"A_Kostart", kostart}});
    }

    static double artikel(int id, const char* field)
    {
        Table t(MandantDataPath, QStringLiteral("Artikel.DB"));
        t.open();
        return t.locate(QStringLiteral("A_ID"), id) ? t.fieldByName(QString::fromLatin1(field))->asFloat()
                                                    : -999.0;
    }
    static double stock(int id) { return artikel(id, "A_Lagermenge"); }

    // A field of the stored row of a table whose key field holds the id.
    static QVariant stored(const QString& table, const QString& keyField, int id, const QString& field)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.locate(keyField, id) ? t.fieldByName(field)->value() : QVariant();
    }

    // A new header of the document appended and posted through its component; its R_ID.
    static int newHeader(Table* header, int objektNr)
    {
        header->append();
        header->fieldByName("R_ObjektNr")->setAsInteger(objektNr);
        header->fieldByName("R_DatumDruck")->setAsDate(QDate::currentDate());
        header->post();
        return header->fieldByName("R_ID")->asInteger();
    }

    // Appends a line through the component, lets the caller set its fields and posts it; its S_ID.
    static int addLine(Table* lines, const std::function<void(Table&)>& fill)
    {
        lines->append();
        fill(*lines);
        lines->post();
        return lines->fieldByName("S_ID")->asInteger();
    }

    // An article line of menge units at the price.
    static int addArticleLine(Table* lines, int artikelId, double menge, double preis = 10)
    {
        return addLine(lines, [&](Table& t) {
            t.fieldByName("S_PosTyp")->setAsInteger(0);
            t.fieldByName("S_MatID")->setAsInteger(artikelId);
            t.fieldByName("S_Menge")->setAsFloat(menge);
            t.fieldByName("S_EPreis")->setAsFloat(preis);
        });
    }

    // Moves the component to the line and changes one field, then posts.
    static void changeLine(Table* lines, int lineId, const char* field, const QVariant& value)
    {
        ASSERT_TRUE(lines->locate("S_ID", lineId));
        lines->edit();
        lines->fieldByName(QString::fromLatin1(field))->setValue(value);
        lines->post();
    }

    static void deleteLine(Table* lines, int lineId)
    {
        ASSERT_TRUE(lines->locate("S_ID", lineId));
        lines->deleteRecord();
    }

    // The refusal of a call: the text of an engine error, "EAbort", or "" when it went through.
    static QString refusal(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const EDatabaseError& e) {
            return e.message();
        } catch (const EAbort&) {
            return QStringLiteral("EAbort");
        }
        return {};
    }
};
