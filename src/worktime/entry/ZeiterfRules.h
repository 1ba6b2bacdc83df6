#pragma once

#include "core/data/IdSequence.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

#include <map>
#include <memory>
#include <tuple>
#include <utility>

class Table;
class TDataModule1;

// The rules of a cursor on Zeiterf.DB, whoever writes through it (the entry window, the imports,
// the chip-card import): a record is checked, books its labour cost into the cost journal when the
// company allows it, cancels that booking when deleted, and keeps the employee's monthly totals.
// Costs and totals always take the record's own date and employee.
class ZeiterfRules
{
public:
    // Installs the rules on the table's events; the object must outlive the table's use.
    ZeiterfRules(Table& table, TDataModule1& dm);
    ZeiterfRules(const ZeiterfRules&) = delete;
    ZeiterfRules& operator=(const ZeiterfRules&) = delete;
    // Installs the same rules on a further cursor on Zeiterf.DB (a run that deletes through one
    // cursor and appends through another); deferred costs and totals are collected together.
    void alsoFor(Table& table);

    // While deferred (runs that write many records inside one transaction), the cost-journal rows
    // are written through one cursor, the cost sums and the months touched are collected and
    // booked by flushTotals(), and objects and cost types are looked up once; otherwise each post
    // and delete books and recomputes at once.
    void setDeferTotals(bool defer);
    void flushTotals();
    // Forgets what was collected (after a rolled-back run).
    void dropPendingTotals();
    // O_ID of the object number, 0 when there is none; while deferred from one read of the objects.
    int objektIdOf(int objektNr);
    ~ZeiterfRules();

private:
    void beforePost(Table& t);
    void afterPost(Table& t);
    void beforeDelete(Table& t);
    void afterDelete(Table& t);
    void touch(int personalNr, const QDate& day);
    void checkKostart(int kostart);
    int bookCost(int objektId, const QDate& date, double hours, double amount, int kostart);
    void cancelCost(int kostId);

    TDataModule1& dm_;
    bool deferTotals_ = false;
    QSet<std::pair<int, int>> pending_; // (personnel number, year * 12 + month - 1)
    QList<std::pair<int, QDate>> touched_; // months of the post or delete under way
    struct CostRowCursor;
    std::unique_ptr<CostRowCursor> costRows_; // Kosten.db while deferred
    IdSequence costIds_;
    std::map<std::tuple<int, int, int>, double>
        pendingCosts_; // (object id, cost type, month index) -> amount
    QHash<int, int> objektIds_;
    bool objektIdsRead_ = false;
    QSet<int> kostarten_;
};

// "Unbekanntes Objekt!" unless the number is 0 or an object number.
void CheckZeiterfObjekt(int objektNr);
// "Kostenart: Sie müssen eine gültige Nummer eingeben" unless the number is 0 or a cost type.
void CheckZeiterfKostart(int kostart);

// O_ID of the object number; 0 when there is none.
int ZeiterfObjektId(int objektNr);

// The message texts of the checks.
QString UnknownObjektText();
QString UnknownKostartText();
