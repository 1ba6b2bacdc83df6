#pragma once

#include "core/data/IdSequence.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <set>
#include <utility>

class Table;

// Source and state codes of day-list activities (texts in TgLSrc.DB and TgLStat.DB).
enum TglSourceCode { tglAutomatisch = 0, tglManuell = 1, tglUmgelegt = 2, tglVormerkung = 3 };
enum TglStateCode {
    tglOffen = 0,
    tglVerlegt = 1,
    tglAusgelassen = 2,
    tglUebertragen = 3,
    tglErledigt = 4,
    tglGedruckt = 5,
    tglArchiviert = 6
};
// Special function of a service (TS_Func): none, a form printed with the day list, a reminder.
enum TglFuncType { tglFuncNone = 0, tglFuncForm = 1, tglFuncReminder = 2 };

// What a tour-day object row copies from the object and its tour assignment.
struct TglObjectInfo {
    QString match; // O_Match
    int kunde = 0; // O_Kunde
    QVariant vonUhr; // TO_VonUhr of the tour assignment
    QVariant bisUhr;
};
// Fills the info of an object on a tour; false when the number is no object.
using TglObjectLookup = std::function<bool(int tourNr, int objektNr, TglObjectInfo& info)>;

// Writes activities and special-function rows into one tour day (TglTour.DB row). The cursors stay
// open while the appender lives, so a run over many tour days opens them once. The caller owns the
// transaction and writes each tour day inside one: the ids of its new rows run on from the first
// free one.
class TglAppender
{
public:
    TglAppender();
    TglAppender(const QDate& date, int tourId);
    ~TglAppender();
    TglAppender(const TglAppender&) = delete;
    TglAppender& operator=(const TglAppender&) = delete;

    // The tour day written to; clears the object-found flag and reads which objects it holds.
    void setTourDay(const QDate& date, int tourId);
    QDate date() const { return date_; }
    int tourId() const { return tourId_; }

    // The current object already has its TglObj.DB row in this tour day; AppendTglTaetigkeit
    // makes the row when it is false. setObject looks the row up and sets the flag.
    bool objectFound = false;
    void setObject(int objektNr);
    // A run over many tour days reads objects and tour assignments once and hands them in here;
    // without it each new object row reads them from the tables.
    void setObjectLookup(TglObjectLookup lookup) { objectLookup_ = std::move(lookup); }

    // Enters the service for the object: a new activity row, or, when the tour day holds that
    // service for the object already, its backlog raised by backlog + 1. False (nothing written)
    // when the object is no object of the master data.
    bool AppendTglTaetigkeit(int tourNr, int objektNr, int taetigNr, int source, int state, int backlog,
        int lsId, int termId, const QString& serviceId, const QString& zusatzText, const QString& param,
        const QString& tourText, const QString& kontrollText);
    // Notes the special function of the service for the day; a day, tour, object and service that
    // has its row already gets no second one. False when nothing was written.
    bool AppendTglFunction(int tourNr, int objektNr, int taetigNr, int type, const QString& param);

private:
    bool addObject(int tourNr, int objektNr, int lsId);

    TglObjectLookup objectLookup_;
    QDate date_;
    int tourId_ = 0;
    std::set<int> objectsOfDay_; // A_ObjektNr of the tour day's object rows
    std::set<std::pair<int, int>> activitiesOfDay_; // A_ObjNr, A_TaetigNr of its activities
    IdSequence objectIds_;
    IdSequence activityIds_;
    IdSequence functionIds_;
    std::unique_ptr<Table> objects_;
    std::unique_ptr<Table> activities_;
    std::unique_ptr<Table> functions_;
    struct Fields;
    std::unique_ptr<Fields> fields_;
};

// T_TextTour (kontroll false) or T_TextKontroll (kontroll true) of the service; empty when none.
QString GetTaetigText(int taetigNr, bool kontroll);
