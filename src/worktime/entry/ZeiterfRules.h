#pragma once

#include <QDate>
#include <QSet>
#include <QString>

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

    // While deferred, the months touched are collected and recomputed by flushTotals() (runs that
    // write many records); otherwise each post and delete recomputes its month at once.
    void setDeferTotals(bool defer) { deferTotals_ = defer; }
    void flushTotals();
    // Forgets collected months (after a rolled-back run).
    void dropPendingTotals() { pending_.clear(); }

private:
    void beforePost(Table& t);
    void afterPost(Table& t);
    void beforeDelete(Table& t);
    void afterDelete(Table& t);
    void touch(int personalNr, const QDate& day);

    Table& table_;
    TDataModule1& dm_;
    bool deferTotals_ = false;
    QSet<std::pair<int, int>> pending_; // (personnel number, year * 12 + month - 1)
    QList<std::pair<int, QDate>> touched_; // months of the post or delete under way
};

// "Unbekanntes Objekt!" unless the number is 0 or an object number.
void CheckZeiterfObjekt(int objektNr);
// "Kostenart: Sie müssen eine gültige Nummer eingeben" unless the number is 0 or a cost type.
void CheckZeiterfKostart(int kostart);

// The message texts of the checks.
QString UnknownObjektText();
QString UnknownKostartText();
