#pragma once

#include <QChar>
#include <QDate>

#include <functional>

// Receives a mark for a day: "P" planned, "T" standing in a day list.
using TermPrevMarkFn = std::function<void(QChar letter, const QDate& date)>;

// The service-date planner: for the object service (object, service) marks the days of the
// coming year on which a tour (tourNr, or every tour when allTours) will execute it, and the days
// on which it stands in day lists of that tour (every tour when tourNr is 0). Fixed dates are
// rolled to the current month first; the planner never writes a start date.
void PlanTermPrev(int tourNr, int objektNr, int taetigNr, bool allTours, const TermPrevMarkFn& mark,
    const QDate& today = QDate::currentDate());
