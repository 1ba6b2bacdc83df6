/*
 * Writes master data row by row into a fresh module's tables and reads the generated day lists
 * back for comparison. Objects, services and tours use their number as row id, while links and
 * object services draw ids from counters that start anew with each test. SetUp has to run first,
 * and a test adds its rows before it starts the generation. rowCount and activities then open
 * tables of their own, so they see what was stored.
 */
#pragma once

#include "core/data/RowValues.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/db/table/Table.h"

#include <QDate>
#include <QVariantMap>

#include <vector>

// A client with the planning master data written straight into the tables: objects, services of
// the catalogue, tours with their objects and the services of each object.
class GenerationFixture : public DataModuleFixture
{
public:
    // One generated activity joined with its tour day; source and backlog hold A_Source and
    // A_Rueckstand as stored.
    struct Activity {
        QDate date;
        int tourNr;
        int objektNr;
        int taetigNr;
        int source;
        int backlog;
    };

protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        createModule();
    }

    static void addObjekt(int nr)
    {
        addRow(QStringLiteral("Objekte.DB"),
            {{"O_ID", nr}, {"O_Nr", nr}, {"O_Match", QStringLiteral("Objekt %1").arg(nr)},
                {"O_Kunde", 100 + nr}, {"O_Aktiv", true}});
    }
    static void addTaetig(int nr, const QVariantMap& extra = {})
    {
        QVariantMap row{{"T_ID", nr}, {"T_Nr", nr}, {"T_Match", QStringLiteral("Tätigkeit %1").arg(nr)},
            {"T_TextTour", QStringLiteral("Tour %1").arg(nr)},
            {"T_TextKontroll", QStringLiteral("Kontrolle %1").arg(nr)}};
        // Extra values go in last, so they replace a default of the same field name or add a new
        // field.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            row[it.key()] = it.value();
        addRow(QStringLiteral("Taetig.DB"), row);
    }
    // An invalid next date is stored empty.
    static void addTour(int nr, int weekday, const QDate& next, const QString& pattern = {}, int kind = 0)
    {
        addRow(QStringLiteral("Touren.DB"),
            {{"TO_ID", nr}, {"TO_Nr", nr}, {"TO_Beschreibung", QStringLiteral("Tour %1").arg(nr)},
                {"TO_Wochentag", weekday}, {"TO_NextDate", next.isValid() ? QVariant(next) : QVariant()},
                {"TO_ServPatt", pattern}, {"TO_Kind", kind}});
    }
    void addTourObjekt(int tourNr, int objektNr)
    {
        addRow(QStringLiteral("TourObj.db"),
            {{"T_TourID", ++tourObjId_}, {"TO_TourNr", tourNr}, {"TO_Objekt", objektNr}});
    }
    // modus: AusfIV code (1 weekly, 2 every 2 weeks, 8 monthly, 17 fixed dates).
    int addService(int objektNr, int taetigNr, int modus = 1, const QVariantMap& extra = {})
    {
        QVariantMap row{{"TS_ID", ++serviceId_}, {"TS_Objekt", objektNr}, {"TS_Taetigkeit", taetigNr},
            {"TS_Modus", modus}, {"TS_Func", 0}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            row[it.key()] = it.value();
        addRow(QStringLiteral("ObjTaet.db"), row);
        // Handed back so that a test can find this service's row again by TS_ID; the first one is
        // 1.
        return serviceId_;
    }

    static int rowCount(const QString& table)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.recordCount();
    }

    // Every activity with its tour day, in tour-day and id order.
    static std::vector<Activity> activities()
    {
        std::vector<Activity> out;
        Table days(MandantDataPath, QStringLiteral("TglTour.DB"));
        days.setIndexName(QStringLiteral("I_DateTour"));
        days.open();
        Table acts(MandantDataPath, QStringLiteral("TglTaet.DB"));
        acts.setIndexName(QStringLiteral("I_TourObjTaetig"));
        acts.open();
        for (days.first(); !days.eof(); days.next()) {
            const int id = RowValue::Int(days, "A_TourID");
            // Narrows the activities to one tour day. The range covers the first field of the
            // chosen index, so that index must be set beforehand; a day without activities adds
            // nothing to the result.
            acts.setRange({id}, {id});
            for (acts.first(); !acts.eof(); acts.next())
                out.push_back({RowValue::Date(days, "A_Date"), RowValue::Int(days, "A_TourNr"),
                    RowValue::Int(acts, "A_ObjNr"), RowValue::Int(acts, "A_TaetigNr"),
                    RowValue::Int(acts, "A_Source"), RowValue::Int(acts, "A_Rueckstand")});
        }
        return out;
    }

private:
    int tourObjId_ = 0;
    int serviceId_ = 0;
};
