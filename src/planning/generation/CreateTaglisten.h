#pragma once

#include <QDate>
#include <QString>

#include <functional>

// The counts the generation reports after each tour day and each day.
struct TaglistProgress {
    QDate day; // the day being generated
    int dayTourDays = 0; // tour days of that day so far
    int dayActivities = 0; // activities entered on that day so far
    int totalTourDays = 0; // tour days of the run so far
};

// Called after every tour day and every day; false stops the run after the tour day written last.
using TaglistProgressFn = std::function<bool(const TaglistProgress&)>;

struct TaglistRunResult {
    int tourDays = 0; // tour days processed (also those left empty)
    int activities = 0;
    bool cancelled = false;
};

// Generates the day lists of [from, to] from the tours (kind 0), their objects and the services
// due for them. A tour day already holding generated activities is skipped; each tour day is
// written with its objects, activities and special functions in one transaction, so a stop or an
// error leaves whole tour days only. Activities are locked against other users only while the run
// writes. Errors reach the caller (the tour days written before stay).
TaglistRunResult CreateTaglisten(const QDate& from, const QDate& to, const TaglistProgressFn& progress = {});

// Tour days dated in [from, to] holding at least one generated activity.
int CountGeneratedTaglisten(const QDate& from, const QDate& to);
// The tour day holds an activity of the generation (source 0).
bool HasGeneratedTaetigkeiten(int tourId);
