#pragma once

#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "planning/reports/BerichtTables.h"
#include "platform/db/table/Table.h"
#include "printforms/ReportFormFixture.h"

#include <QDate>
#include <QVariantMap>

// A client with the data module open and the report output written to PDF, and helpers that
// build day lists and read the report tables.
class BerichtFixture : public ReportFormTest
{
protected:
    // An object with its report settings (mode, interval, skipped executions).
    static void addObjekt(int nr, const char* match, int modus, int intervall = 1, int unerledigt = 1)
    {
        addRow(QStringLiteral("Objekte.DB"),
            {{"O_ID", 100 + nr}, {"O_Nr", nr}, {"O_Match", QString::fromUtf8(match)}, {"O_Kunde", 500 + nr},
                {"O_Name1", QStringLiteral("Name %1").arg(match)}, {"O_BerichtModus", modus},
                {"O_BerichtIntervall", intervall}, {"O_BerichtUnerledigt", unerledigt}, {"O_KopienKB", 1}});
    }

    // A tour day with one object row; its A_TourID.
    int addTourDay(const QDate& date, int tourNr, int objektNr)
    {
        const int tourId = nextTourId_++;
        addRow(QStringLiteral("TglTour.DB"),
            {{"A_TourID", tourId}, {"A_Date", date}, {"A_TourNr", tourNr}, {"A_PersNr", 9},
                {"A_Bezeichnung", QStringLiteral("Tour %1").arg(tourNr)}});
        addObjektRow(tourId, objektNr);
        return tourId;
    }

    void addObjektRow(int tourId, int objektNr)
    {
        addRow(QStringLiteral("TglObj.DB"),
            {{"A_TOID", nextObjId_++}, {"A_TourID", tourId}, {"A_ObjektNr", objektNr},
                {"A_Kunde", 500 + objektNr}});
    }

    // An activity of the object on the tour day; its A_TOTID.
    int addActivity(int tourId, int objektNr, int taetigNr, int state, int termId = 0)
    {
        const int id = nextActivityId_++;
        addRow(QStringLiteral("TglTaet.DB"),
            {{"A_TOTID", id}, {"A_TourID", tourId}, {"A_ObjNr", objektNr}, {"A_TaetigNr", taetigNr},
                {"A_State", state}, {"A_ZusatzText", QStringLiteral("Leistung %1").arg(taetigNr)},
                {"A_KontrollText", QStringLiteral("Kontrolle %1").arg(taetigNr)}, {"A_TermID", termId}});
        return id;
    }

    static int count(const QString& database, const QString& table, const QString& filter = {})
    {
        Table t(database, table);
        if (!filter.isEmpty()) {
            t.setFilter(filter);
            t.setFiltered(true);
        }
        t.open();
        return t.recordCount();
    }

    // A field of the first row passing the filter; null when none does.
    static QVariant value(
        const QString& database, const QString& table, const QString& filter, const char* field)
    {
        Table t(database, table);
        t.setFilter(filter);
        t.setFiltered(true);
        t.open();
        return t.isEmpty() ? QVariant() : t.fieldByName(QString::fromLatin1(field))->value();
    }

    static QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

private:
    int nextTourId_ = 1;
    int nextObjId_ = 1;
    int nextActivityId_ = 1;
};
