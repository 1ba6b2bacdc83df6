#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

class TDataModule1;

// The rules of the cost-sum views (objects and cost types) and of the overhead distribution,
// without widgets.

// What the period buttons show: all time, a year, a month.
enum class KostSumMode { Gesamt = 0, Jahr = 1, Monat = 2 };

// The sum rows' year and month of a view: year 0 and month 0 for all time, month 0 for a year.
struct KostSumPeriod {
    int jahr = 0;
    int monat = 0;
};
KostSumPeriod KostSumViewPeriod(KostSumMode mode, int jahr, int monat);

// "Gesamtzeitraum", "Jahr 2026" or "Monat 3/2026".
QString KostSumPeriodText(const KostSumPeriod& period);

// The filter of a view's head rows: per object ("K_ObjektID") or per cost type ("K_Kostart"), the
// main store or the rows without cost type included.
QString KostSumObjectFilter(const KostSumPeriod& period);
QString KostSumKostartFilter(const KostSumPeriod& period);

// One month on or back, carrying into the year.
void StepKostSumMonth(int& jahr, int& monat, int delta);

// The overhead costs booked on the main store in one month, to be distributed.
struct OverheadAmounts {
    double zugang = 0;
    double bestand = 0;
    double erloes = 0;
};

// The six distribution keys in the order of the key dialog.
QStringList DistributionKeyNames();
constexpr int kDistributionKeyCount = 6;

// The main store's sums of the cost type in the month; none when the row is missing or holds no
// additions (then there is nothing left to distribute).
std::optional<OverheadAmounts> MainStoreOverhead(int jahr, int monat, int kostart);

// One object's value of a key.
struct KeyShare {
    int objektId = 0;
    int objektNr = 0;
    double value = 0;
};

// The objects' values of a key (main store excluded) in primary order, their sum and the row of
// the largest share: the first whose value is above 0 and above every earlier one; -1 when no
// value is above 0.
struct DistributionKeyValues {
    QVector<KeyShare> objects;
    double sum = 0;
    int largest = -1;
};
DistributionKeyValues ReadDistributionKey(int key, int jahr, int monat);

// One booking of a distribution.
struct OverheadShare {
    int objektId = 0;
    double zugang = 0;
    double bestand = 0;
    double erloes = 0;
};

// The shares of every object and the main store's debit: each object its rounded share, the
// object with the largest share the rest, so the objects' shares add up to the amounts to the
// cent; the main store gives them all. Needs a key with a positive value.
QVector<OverheadShare> SplitOverhead(const DistributionKeyValues& key, const OverheadAmounts& amounts);

// The right of the distribution, function "Kostenverteilung".
constexpr int kKostenverteilungRight = 39;
bool CanDistributeOverhead();

// Distributes the main store's costs of the cost type in the month by the key, all bookings in
// one transaction dated on the first of the month. Returns the German message of a refusal or
// error; empty when booked. The progress callback gets (done, total).
QString DistributeOverhead(TDataModule1& dm, int kostart, int jahr, int monat, int key,
    const std::function<void(int, int)>& progress = {});

// The messages of the stops.
extern const QString kOverheadMonthOnlyText;
extern const QString kOverheadNothingToDistributeText;
extern const QString kOverheadNoKeyText;
extern const QString kOverheadNegativeKeyText;
extern const QString kOverheadNotOverheadQuestion;
