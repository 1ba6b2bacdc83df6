/*
 * Supplies the monthly tour plan tests with master data and three tour days, and writes and reads
 * the day-list tables directly, without the plan's own code. Objects and activities hang on a tour
 * day through A_TourID, whereas special functions and appointments carry a tour number and a date
 * of their own. Moving a tour day therefore leaves the first two untouched but means rewriting the
 * others. The read helpers open the table anew on each call and so show what is stored, not what a
 * model holds in memory.
 */
#pragma once

#include "core/data/RowValues.h"
#include "datamodule/RulesMasterFixture.h"

#include <QDate>
#include <QTime>

// A client with two tours, two objects, two services and helpers that write day-list rows straight
// into the tables. Tour 1 "Nord" runs on 4 and 11 March 2030, tour 2 "Süd" on 11 March.
class MonTourFixture : public RulesMasterFixture
{
protected:
    static constexpr int kYear = 2030;
    static constexpr int kMonth = 3;

    void SetUp() override
    {
        RulesMasterFixture::SetUp();
        addRow(
            QStringLiteral("Objekte.DB"), {{"O_ID", 1}, {"O_Nr", 10}, {"O_Match", "Haus A"}, {"O_Kunde", 7}});
        addRow(
            QStringLiteral("Objekte.DB"), {{"O_ID", 2}, {"O_Nr", 20}, {"O_Match", "Haus B"}, {"O_Kunde", 8}});
        addRow(QStringLiteral("Taetig.DB"),
            {{"T_ID", 1}, {"T_Nr", 100}, {"T_Match", "Fenster"}, {"T_TextTour", "Fenster putzen"}});
        addRow(QStringLiteral("Taetig.DB"), {{"T_ID", 2}, {"T_Nr", 200}, {"T_Match", "Treppe"}});
        addRow(QStringLiteral("ObjTaet.db"), {{"TS_ID", 1}, {"TS_Objekt", 20}, {"TS_Taetigkeit", 100}});
        addRow(QStringLiteral("ObjTaet.db"), {{"TS_ID", 2}, {"TS_Objekt", 20}, {"TS_Taetigkeit", 200}});
        // The first argument identifies the tour day, the second the tour: id 2 is tour 1 on the
        // 11th, id 3 is tour 2 on the same date. Expected strings such as "3/10/100:0" begin with
        // the tour day id.
        addTourDay(1, 1, day(4), QStringLiteral("Nord"));
        addTourDay(2, 1, day(11), QStringLiteral("Nord"));
        addTourDay(3, 2, day(11), QStringLiteral("Süd"));
    }

    static QDate day(int d) { return QDate(kYear, kMonth, d); }

    static void addTourDay(int id, int tourNr, const QDate& date, const QString& name)
    {
        addRow(QStringLiteral("TglTour.DB"),
            {{"A_TourID", id}, {"A_TourNr", tourNr}, {"A_Date", date}, {"A_Bezeichnung", name}});
    }
    // Without times, both ends are stored as midnight, which gives a planned span of zero.
    static void addObject(int id, int tourId, int objektNr, QTime von = QTime(0, 0), QTime bis = QTime(0, 0))
    {
        addRow(QStringLiteral("TglObj.DB"),
            {{"A_TOID", id}, {"A_TourID", tourId}, {"A_ObjektNr", objektNr}, {"A_VonUhr", von},
                {"A_BisUhr", bis}, {"A_LsID", 0}});
    }
    // An aggregate filled by position, so the order of the fields matters to the tests: {1, 1, 10,
    // 100, 0, 0, 3, 9} is activity 1 with source 3 and appointment 9. tourId is the id of the tour
    // day, not the number of the tour.
    struct Activity {
        int id;
        int tourId;
        int objektNr;
        int taetigNr;
        int state = 0;
        int backlog = 0;
        int source = 0;
        int termId = 0;
    };
    static void addActivity(const Activity& a)
    {
        addRow(QStringLiteral("TglTaet.DB"),
            {{"A_TOTID", a.id}, {"A_TourID", a.tourId}, {"A_ObjNr", a.objektNr}, {"A_TaetigNr", a.taetigNr},
                {"A_State", a.state}, {"A_Rueckstand", a.backlog}, {"A_Source", a.source},
                {"A_TermID", a.termId}, {"A_ServiceID", "W"}, {"A_Param", "p"},
                {"A_ZusatzText", QStringLiteral("Text %1").arg(a.taetigNr)}});
    }
    // Takes the date and the tour number, not a tour day id, so these rows do not follow when an
    // activity changes its tour day.
    static void addFunction(int id, const QDate& date, int tourNr, int objektNr, int taetigNr)
    {
        addRow(QStringLiteral("TglFunc.DB"),
            {{"FL_ID", id}, {"FL_Date", date}, {"FL_TourNr", tourNr}, {"FL_ObjNr", objektNr},
                {"FL_TaetigNr", taetigNr}, {"FL_Type", 1}, {"FL_Param", "Form.rtf"}});
    }

    static void addAppointment(int id, int activityId, int tourNr, const QDate& date)
    {
        addRow(QStringLiteral("TermObj.DB"),
            {{"T_ID", id}, {"T_TglID", activityId}, {"T_TourNr", tourNr}, {"T_Date", date},
                {"T_Taglist", true}});
    }
    // "activity tour day" of the appointment's day-list link.
    static QString appointment(int id)
    {
        // A missing appointment gives "0 0 0", since an empty value converts to 0 and an invalid
        // date has day 0.
        return QStringLiteral("%1 %2 %3")
            .arg(valueOf("TermObj.DB", "T_ID", id, "T_TglID").toInt())
            .arg(valueOf("TermObj.DB", "T_ID", id, "T_TourNr").toInt())
            .arg(valueOf("TermObj.DB", "T_ID", id, "T_Date").toDate().day());
    }
    // A field of the row whose key fields (';'-list) hold the key; null when there is none.
    static QVariant valueOf(
        const QString& table, const QString& keyFields, const QVariantList& keys, const QString& field)
    {
        // A null result thus also proves that a row is gone, which the tests use to check
        // deletions.
        Table t(MandantDataPath, table);
        t.open();
        return t.locate(keyFields, keys) ? t.fieldByName(field)->value() : QVariant();
    }
    static QVariant valueOf(const QString& table, const QString& keyField, int key, const QString& field)
    {
        return valueOf(table, keyField, QVariantList{key}, field);
    }
    // "tourId/objektNr/taetigNr:backlog" (or the field named) of every activity in key order.
    static QStringList activities(const char* field = "A_Rueckstand")
    {
        Table t(MandantDataPath, QStringLiteral("TglTaet.DB"));
        // The index fixes the order of the list, so tests can compare it whole, whatever order the
        // rows were written in.
        t.setIndexName(QStringLiteral("I_TourObjTaetig"));
        t.open();
        QStringList list;
        for (t.first(); !t.eof(); t.next())
            list << QStringLiteral("%1/%2/%3:%4")
                        .arg(RowValue::Int(t, "A_TourID"))
                        .arg(RowValue::Int(t, "A_ObjNr"))
                        .arg(RowValue::Int(t, "A_TaetigNr"))
                        .arg(RowValue::Int(t, field));
        return list;
    }
    // "dd tour/object/service" of every special-function row.
    static QStringList functions()
    {
        Table t(MandantDataPath, QStringLiteral("TglFunc.DB"));
        // Sorted by the index as well, so expected lists do not depend on which row was written
        // first.
        t.setIndexName(QStringLiteral("I_DTOT"));
        t.open();
        QStringList list;
        for (t.first(); !t.eof(); t.next())
            list << QStringLiteral("%1 %2/%3/%4")
                        .arg(RowValue::Date(t, "FL_Date").day())
                        .arg(RowValue::Int(t, "FL_TourNr"))
                        .arg(RowValue::Int(t, "FL_ObjNr"))
                        .arg(RowValue::Int(t, "FL_TaetigNr"));
        return list;
    }
};
