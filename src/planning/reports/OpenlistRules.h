#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// The open activities of past day lists and their immediate completion into the control reports.

// One open activity (state 0) of a tour day before today, with what its completion needs.
struct OpenTaetigkeit {
    QDate date; // A_Date of the tour day
    int tourId = 0;
    int tourNr = 0;
    QString bezeichnung; // A_Bezeichnung of the tour day
    int persNr = 0;
    int totId = 0; // A_TOTID
    int objNr = 0;
    QString objMatch;
    int intervall = 1;
    int modus = 1;
    int kunde = 0; // O_Kunde
    int taetigNr = 0;
    int termId = 0;
    int rueckstand = 0;
    QString zusatzText;
    QVariant tourText;
    QVariant kontrollText;
};

// Every open activity of a tour day before today whose object exists, ordered by date, tour,
// object and service.
QList<OpenTaetigkeit> ListOpenTaetigkeiten();

// Completes the activity on the day (its tour day when invalid): a done line of the object's
// report of that day's print date, then the activity leaves the day list with its special-function
// row, a linked appointment is released, and an object row and tour day left empty go too. All in
// one transaction. Returns the log line: the service number in 4 places, " erledigt am :", the
// day, " Druckdatum: " and the print date; for an activity another workstation completed since
// the list was read nothing is booked and the line says so.
QString CompleteOpenTaetigkeiten(const OpenTaetigkeit& row, const QDate& completionDate = {});
