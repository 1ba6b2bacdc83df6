#pragma once

#include <QDate>
#include <QString>
#include <QVector>

class Table;
class TDataModule1;

// The take-over of the day lists into time records: the objects of the employee's tours on a day,
// with his daily hours spread over them.

// One object visit of the employee on the day; minutes from midnight, -1 without a time.
struct ObjektZeit {
    int objektNr = 0;
    int vonMinute = -1;
    int bisMinute = -1;
    double hours = 0;
};

// Every object of the day-list tours of the day that the employee drives (as the tour's person or
// one of its additional staff), in the order of the tours and their objects.
QVector<ObjektZeit> CollectDayListObjects(int personalNr, const QDate& day);
// Each visit with an end after its start gets its length; what the visits leave of the daily hours
// is shared equally by every visit.
void SpreadDailyHours(QVector<ObjektZeit>& visits, double stundenProTag);

enum class TakeOverOutcome { Written, NothingFound, Declined, NoRight };

inline const QString kDayListTakeOverChangedText
    = QStringLiteral("Die Arbeitszeiten dieses Tages wurden inzwischen an einem anderen Arbeitsplatz "
                     "geändert.\rDie Tagesliste wurde nicht übernommen.");

// Turns the employee's visits of the day into records of kind 1 written through the cursor (which
// carries the record rules). Records of the day already there need the delete right; in all-mode
// they are replaced without a question, otherwise the user is asked. Single mode reports an empty
// day list with "Keine Einträge gefunden!". Deletion and writing are one transaction, refused
// (kDayListTakeOverChangedText) when the day's records changed on another workstation since they
// were looked at.
TakeOverOutcome TakeOverDayList(Table& zeiterf, int personalNr, double stundenProTag, const QDate& day,
    bool allMode, int* written = nullptr);
