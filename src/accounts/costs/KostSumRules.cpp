/*
 * Holds the period arithmetic and row filters of the cost-sum views and the distribution of
 * main-store costs over the objects. A distribution reads the main store's amounts and the
 * objects' key values, splits the amounts in whole cents and books one entry per share.
 * DistributeOverhead runs these steps in that order inside one transaction, so the amounts read
 * are the amounts booked. In a period, month 0 stands for a whole year, and year 0 with month 0
 * for all time.
 */
#include "accounts/costs/KostSumRules.h"

#include "core/base/DateValue.h"
#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DataToolKosten.h"
#include "core/startup/Rights.h"
#include "platform/db/locks/RunTableLock.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"

#include <QDate>

#include <cmath>

const QString kOverheadMonthOnlyText
    = QStringLiteral("Die Gemeinkostenverteilung kann nur in\rder Monatsansicht vorgenommen werden!");
const QString kOverheadNothingToDistributeText = QStringLiteral(
    "Der Eintrag wurde bereits verteilt oder auf\rdem Hauptlager sind keine Kosten gebucht!");
const QString kOverheadNoKeyText = QStringLiteral("Es konnte kein Verteil-Schlüssel errechnet werden!");
const QString kOverheadNegativeKeyText
    = QStringLiteral("Der Verteil-Schlüssel enthält keinen Wert über 0!\rDie Kosten wurden nicht verteilt.");
const QString kOverheadNotOverheadQuestion
    = QStringLiteral("Die gewählte Kostenart gehört nicht zu den Gemeinkosten.!\r"
                     "Soll die Kostenart dennoch auf alle Objekte verteilt werden?");

namespace
{

qint64 ToCents(double amount)
{
    // llround is needed because a product can fall just short of the whole cent: 0.29 * 100.0
    // gives slightly less than 29, and plain truncation would lose a cent.
    return std::llround(RoundMoney(amount) * 100.0);
}

double FromCents(qint64 cents)
{
    return double(cents) / 100.0;
}

// Revenue keys are the even ones; the period is month, year or all time by pairs.
KostSumPeriod KeyPeriod(int key, int jahr, int monat)
{
    // Integer division forms the pairs: keys 0 and 1 use the month, 2 and 3 the year, 4 and 5 all
    // time. Key 3 in 5/2026 thus reads year 2026, month 0.
    switch (key / 2) {
    case 0:
        return {jahr, monat};
    case 1:
        return {jahr, 0};
    default:
        return {0, 0};
    }
}

double KeyValue(int key, const Table& row)
{
    if (key % 2 == 0)
        return RowValue::Float(row, "K_Erloes");
    // The costs of a period are the additions less the stock: additions of 500 and a stock of 120
    // give a key value of 380.
    return RowValue::Float(row, "K_Zugang") - RowValue::Float(row, "K_Bestand");
}

} // namespace

KostSumPeriod KostSumViewPeriod(KostSumMode mode, int jahr, int monat)
{
    switch (mode) {
    case KostSumMode::Gesamt:
        return {0, 0};
    case KostSumMode::Jahr:
        return {jahr, 0};
    case KostSumMode::Monat:
        break;
    }
    return {jahr, monat};
}

QString KostSumPeriodText(const KostSumPeriod& period)
{
    // The year is tested first because all time has month 0 as well and would otherwise read "Jahr
    // 0".
    if (period.jahr == 0)
        return QStringLiteral("Gesamtzeitraum");
    if (period.monat == 0)
        return QStringLiteral("Jahr %1").arg(period.jahr);
    return QStringLiteral("Monat %1/%2").arg(period.monat).arg(period.jahr);
}

QString KostSumObjectFilter(const KostSumPeriod& period)
{
    // Object 0, the main store, passes the >=0 test. Rows with a negative object number stay out
    // of this view.
    return QStringLiteral("K_Jahr=%1 AND K_Monat=%2 AND K_ObjektID>=0").arg(period.jahr).arg(period.monat);
}

QString KostSumKostartFilter(const KostSumPeriod& period)
{
    return QStringLiteral("K_Jahr=%1 AND K_Monat=%2 AND K_Kostart>=0").arg(period.jahr).arg(period.monat);
}

void StepKostSumMonth(int& jahr, int& monat, int delta)
{
    // Counts months from year 0 so that the carry works both ways: 1/2026 with delta -1 gives
    // 24312 - 1 = 24311, which is year 2025, remainder 11, so 12/2025.
    const int index = jahr * 12 + (monat - 1) + delta;
    jahr = index / 12;
    monat = index % 12 + 1;
}

QStringList DistributionKeyNames()
{
    // The order is part of the logic: KeyPeriod and KeyValue derive period and kind from the
    // position, so a moved entry would distribute by another key than the one shown.
    return {QStringLiteral("Erlösen im aktuellen Monat"), QStringLiteral("Kosten im aktuellen Monat"),
        QStringLiteral("Erlösen im aktuellen Jahr"), QStringLiteral("Kosten im aktuellen Jahr"),
        QStringLiteral("Erlösen über die Gesamtzeit"), QStringLiteral("Kosten über die Gesamtzeit")};
}

std::optional<OverheadAmounts> MainStoreOverhead(int jahr, int monat, int kostart)
{
    Table row(kTuloDB, QStringLiteral("KostSumD.db"));
    if (!OpenFirstStoredRow(row,
            {QStringLiteral("K_Jahr"), QStringLiteral("K_Monat"), QStringLiteral("K_Kostart"),
                QStringLiteral("K_ObjektNr")},
            {jahr, monat, kostart, 0}))
        return std::nullopt;
    OverheadAmounts amounts;
    amounts.zugang = RowValue::Float(row, "K_Zugang");
    amounts.bestand = RowValue::Float(row, "K_Bestand");
    amounts.erloes = RowValue::Float(row, "K_Erloes");
    // Only the additions decide, compared in cents so that a floating-point remainder below half a
    // cent counts as zero. Stock or revenue alone doesn't make a row distributable.
    if (ToCents(amounts.zugang) == 0)
        return std::nullopt;
    return amounts;
}

DistributionKeyValues ReadDistributionKey(int key, int jahr, int monat)
{
    DistributionKeyValues values;
    const KostSumPeriod period = KeyPeriod(key, jahr, monat);
    Table rows(kTuloDB, QStringLiteral("KostSumH.db"));
    rows.setReadOnly(true);
    // K_Kostart=-1 selects the rows kept per object, and K_ObjektID>0 leaves out the main store,
    // which must not receive a share of its own costs.
    rows.setFilter(QStringLiteral("K_Jahr=%1 AND K_Monat=%2 AND K_Kostart=-1 AND K_ObjektID>0")
                       .arg(period.jahr)
                       .arg(period.monat));
    rows.setFiltered(true);
    rows.open();
    double largest = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        const KeyShare share{
            RowValue::Int(rows, "K_ObjektID"), RowValue::Int(rows, "K_ObjektNr"), KeyValue(key, rows)};
        if (share.value > 0 && share.value > largest) {
            largest = share.value;
            // The size before the append is the index this row is about to get. The strict
            // comparison lets the first of several equal values win.
            values.largest = int(values.objects.size());
        }
        values.sum += share.value;
        values.objects.append(share);
    }
    return values;
}

QVector<OverheadShare> SplitOverhead(const DistributionKeyValues& key, const OverheadAmounts& amounts)
{
    QVector<OverheadShare> shares;
    // Stops before key.objects is indexed with -1 or a share is divided by a sum that is
    // practically zero.
    if (key.largest < 0 || std::abs(key.sum) < 0.005)
        return shares;
    const qint64 z = ToCents(amounts.zugang);
    const qint64 b = ToCents(amounts.bestand);
    const qint64 e = ToCents(amounts.erloes);
    qint64 restZ = z;
    qint64 restB = b;
    qint64 restE = e;
    shares.reserve(key.objects.size() + 1);
    const int largestNr = key.objects[key.largest].objektNr;
    for (const KeyShare& object : key.objects) {
        // The receiver of the rest is skipped by object number, not by index, so a further row
        // with that number gets no share of its own.
        if (object.objektNr == largestNr)
            continue;
        const double factor = object.value / key.sum;
        // Each share is rounded to cents before it is taken off the rest, so the rest absorbs the
        // rounding. With 100.00 and three equal values, the second and third object get 33.33 each
        // and the first gets 100.00 - 66.66 = 33.34.
        const qint64 sz = ToCents(FromCents(z) * factor);
        const qint64 sb = ToCents(FromCents(b) * factor);
        const qint64 se = ToCents(FromCents(e) * factor);
        restZ -= sz;
        restB -= sb;
        restE -= se;
        shares.append({object.objektId, FromCents(sz), FromCents(sb), FromCents(se)});
    }
    shares.append({key.objects[key.largest].objektId, FromCents(restZ), FromCents(restB), FromCents(restE)});
    // The main store is booked with the negated totals, so all shares together add up to zero for
    // each of the three amounts.
    shares.append({0, FromCents(-z), FromCents(-b), FromCents(-e)});
    return shares;
}

bool CanDistributeOverhead()
{
    return CanView(kKostenverteilungRight);
}

QString DistributeOverhead(TDataModule1& dm, int kostart, int jahr, int monat, int key,
    const std::function<void(int, int)>& progress)
{
    if (!CanDistributeOverhead())
        return QStringLiteral("Sie haben keine Berechtigung für diese Funktion.");
    if (jahr == 0 || monat == 0)
        return kOverheadMonthOnlyText;
    if (key < 0 || key >= kDistributionKeyCount)
        return kOverheadNoKeyText;

    // Locals are destroyed in reverse order: the transaction ends first, then the table locks go,
    // and the opened sums close last. Moving a declaration changes that order.
    const KostSumUse open(dm);
    // The thousands of sum and turnover rows the run books are held as tables while it lasts, not
    // row by row (its transaction holds the file anyway), and given back after its commit.
    const RunTableLock headSums(kTuloDB, QStringLiteral("KostSumH.db"));
    const RunTableLock detailSums(kTuloDB, QStringLiteral("KostSumD.db"));
    const RunTableLock turnover(kTuloDB, QStringLiteral("KUmsatz.DB"));
    // Read and book under one write lock: a second distribution waits and then finds nothing.
    Transaction tx(Session::instance().database(kTuloDB));
    const std::optional<OverheadAmounts> amounts = MainStoreOverhead(jahr, monat, kostart);
    if (!amounts)
        return kOverheadNothingToDistributeText;
    const DistributionKeyValues values = ReadDistributionKey(key, jahr, monat);
    // A sum near zero can't serve as a divisor. Values such as -5 and -3 pass this test with the
    // sum -8 and are stopped by the next one, as none is above 0.
    if (values.objects.isEmpty() || std::abs(values.sum) < 0.005)
        return kOverheadNoKeyText;
    if (values.largest < 0)
        return kOverheadNegativeKeyText;

    const QVector<OverheadShare> shares = SplitOverhead(values, *amounts);
    const TDateTime date = DateValueFromDate(QDate(jahr, monat, 1));
    const int total = int(shares.size());
    for (int i = 0; i < total; ++i) {
        const OverheadShare& s = shares[i];
        BookKostSum(dm, s.objektId, kostart, date, s.zugang, s.bestand, s.erloes);
        // The callback may throw to cancel. It runs before the commit even for the last booking,
        // so cancelling is possible up to that point.
        if (progress)
            progress(i + 1, total);
    }
    tx.commit();
    return {};
}
