/*
 * Finds the VAT rate of a key on a day by scanning the rows of the rate table, and falls back to
 * an earlier row or the preset rate when none holds the day. GetMwstSatz and the functions built
 * on it go through LookupMwst, so they share its fallback and its notice. Two static variables
 * carry state between calls: the gaps already reported and the rows of a running snapshot. Without
 * a snapshot each lookup reads the table anew.
 */
#include "core/data/MwstLookup.h"

#include "core/base/Common.h"
#include "core/base/Money.h"
#include "core/base/PackedDate.h"
#include "core/data/CommonDB.h"
#include "core/startup/Globals.h"
#include "platform/db/table/Table.h"

#include <QDate>
#include <QPair>
#include <QSet>

#include <cmath>
#include <vector>

namespace
{

// Gaps already reported in this run: (VAT key, last day of the row standing in; NoDate when the
// default rate stands in).
QSet<QPair<int, qint64>>& mwstGapsShown()
{
    static QSet<QPair<int, qint64>> shown;
    return shown;
}

void reportMwstGap(int mwstKz, TDateTime day, double precedingEnd, double satz)
{
    // The gap is keyed by the end of the row standing in, not by the day asked for, so many
    // documents inside one gap give a single notice.
    const QPair<int, qint64> gap(mwstKz, qint64(precedingEnd));
    if (mwstGapsShown().contains(gap))
        return;
    // Recorded before the box is shown, so a lookup made while it is open finds the gap already
    // reported.
    mwstGapsShown().insert(gap);
    ShowNoticeBox(MwstGapNoticeText(day, mwstKz, satz, precedingEnd != NoDate));
}

} // namespace

QString MwstGapNoticeText(TDateTime date, int mwstKz, double satz, bool fromEarlierRow)
{
    // A whole rate such as 19 is written without decimals, one such as 5.5 with two.
    const QString rate = FloatToStrLocal(1, satz == std::floor(satz) ? 0 : 2, satz);
    return QStringLiteral("Für das Datum %1 ist kein Mehrwertsteuersatz hinterlegt (Steuerkennzeichen %2).\n")
               .arg(DateToText(date))
               .arg(mwstKz)
        + (fromEarlierRow ? QStringLiteral("Es wird der zuletzt gültige Satz von %1 % verwendet.")
                          : QStringLiteral("Es wird der voreingestellte Satz von %1 % verwendet."))
              .arg(rate)
        + QStringLiteral("\nBitte ergänzen Sie die Mehrwertsteuer-Sätze.");
}

void ForgetMwstGapNotices()
{
    mwstGapsShown().clear();
}

struct MwstRow {
    int nr = 0;
    double from = NoDate;
    double to = NoDate;
    double satz = 0;
    QString kurz;
    QString lang;
};

namespace
{

std::vector<MwstRow> ReadMwstRows()
{
    std::vector<MwstRow> rows;
    Table rates(QStringLiteral("TuloDB"), QStringLiteral("MwstSatz.DB"));
    rates.open();
    // The bounds lose their time of day here, as the date does in LookupMwst, so a period still
    // holds its last day at 15:00.
    for (rates.first(); !rates.eof(); rates.next())
        rows.push_back({FieldAsIntDef(&rates, QStringLiteral("Mwst_Nr"), 0),
            std::floor(FieldAsDateDef(&rates, QStringLiteral("Mwst_GueltigVon"), NoDate)),
            std::floor(FieldAsDateDef(&rates, QStringLiteral("Mwst_GueltigBis"), NoDate)),
            FieldAsFloatDef(&rates, QStringLiteral("Mwst_Satz"), 0),
            FieldAsStrDef(&rates, QStringLiteral("Mwst_Kurz"), QString()),
            FieldAsStrDef(&rates, QStringLiteral("Mwst_Lang"), QString())});
    return rows;
}

// The rows a running snapshot read at its start; null while none runs.
const std::vector<MwstRow>*& heldMwstRows()
{
    static const std::vector<MwstRow>* held = nullptr;
    return held;
}

} // namespace

MwstRatesSnapshot::MwstRatesSnapshot()
{
    // Only the outermost snapshot fills rows_. In a nested one it stays null, which tells the
    // destructor to leave the shared pointer alone, so the outermost must be destroyed last.
    if (!heldMwstRows()) {
        rows_ = std::make_unique<std::vector<MwstRow>>(ReadMwstRows());
        heldMwstRows() = rows_.get();
    }
}

MwstRatesSnapshot::~MwstRatesSnapshot()
{
    if (rows_)
        heldMwstRows() = nullptr;
}

void LookupMwst(int mwstKz, double& satz, QString& kurz, QString& lang, TDateTime date)
{
    // Set first, so that these values remain when the key has neither a matching nor an earlier
    // row.
    satz = DefaultMwstSatz;
    kurz.clear();
    lang.clear();
    const double day = std::floor(date);
    // Declared outside the branch because rows points to it throughout the loop when no snapshot
    // runs.
    std::vector<MwstRow> read;
    const std::vector<MwstRow>* rows = heldMwstRows();
    if (!rows) {
        read = ReadMwstRows();
        rows = &read;
    }
    bool havePreceding = false;
    double precedingEnd = NoDate;
    auto take = [&](const MwstRow& row) {
        satz = row.satz;
        kurz = row.kurz;
        lang = row.lang;
    };
    // With rows ending on day 100 and day 200 and day 250 asked for, the first is taken and then
    // replaced, since 200 is later than 100. The scan still goes on, because a later row may hold
    // day 250 itself and then wins at once.
    for (const MwstRow& row : *rows) {
        if (row.nr != mwstKz)
            continue;
        // An empty bound leaves its own side open: a rate from 2007 on does not reach back to 1999.
        if (day == NoDate
            || ((row.from == NoDate || row.from <= day) && (row.to == NoDate || day <= row.to))) {
            take(row);
            return;
        }
        // The period that ended last before the date; the first in key order on a tie.
        if (row.to != NoDate && row.to < day && (!havePreceding || row.to > precedingEnd)) {
            havePreceding = true;
            precedingEnd = row.to;
            take(row);
        }
    }
    // No row holds the date: no silent rate, the user learns which one is used.
    if (day != NoDate)
        reportMwstGap(mwstKz, day, havePreceding ? precedingEnd : NoDate, satz);
}

double GetMwstSatz(int mwstKz, TDateTime date)
{
    double satz = 0;
    QString kurz;
    QString lang;
    LookupMwst(mwstKz, satz, kurz, lang, date);
    return satz;
}

void GetMwstSaetze(double& satz0, double& satz1, double& satz2, TDateTime date)
{
    satz0 = GetMwstSatz(0, date);
    satz1 = GetMwstSatz(1, date);
    satz2 = GetMwstSatz(2, date);
}

double GetDefaultMwstSatz()
{
    return GetMwstSatz(DefaultMwstKz, DateValueFromDate(QDate::currentDate()));
}

int GetMwstCode(double satz, TDateTime date)
{
    // Each comparison is a full lookup, so a date in a gap can bring up the notice here too. With
    // a rate of 19, 19.0004 matches and 19.002 does not.
    if (std::abs(satz - GetMwstSatz(1, date)) < 0.001)
        return 1;
    if (std::abs(satz - GetMwstSatz(2, date)) < 0.001)
        return 2;
    return 0;
}

double CalcMwstBetrag(double satz, double betrag)
{
    // For example, 19 percent of 9.99 is 1.8981, which becomes 1.90.
    return RoundMoney(betrag * satz / 100.0);
}

QString InvalidMwstKzText()
{
    return QStringLiteral("Ungültiges Steuerkennzeichen!\rGültige Werte sind :\r"
                          "     0 = steuerfrei\r"
                          "     1 = voller Steuersatz\r"
                          "     2 = verminderter Steuersatz");
}
