#pragma once

#include "core/base/DateValue.h"

#include <QString>

#include <memory>
#include <vector>

// The VAT services: a VAT key (0 tax free, 1 full rate, 2 reduced rate) and a date give a rate
// from MwstSatz.DB, where each key may have several rows with periods of validity.

// The VAT key of lines without one and of new documents.
inline constexpr int DefaultMwstKz = 1;
// The first value of the DefaultMwstSatz setting (the German full rate since 01.01.2007).
inline constexpr double InitialDefaultMwstSatz = 19.0;

// The rate of the first row of MwstSatz.DB in key order with the VAT key whose period (both days
// included; an empty bound is open on its side, an empty date takes the key's first row) holds
// the date, with its short and long text. When no row holds the date, the row
// of the key whose period ended last before the date stands in; without one, DefaultMwstSatz and
// empty texts. Either way the user is told once per program run and gap.
void LookupMwst(int mwstKz, double& satz, QString& kurz, QString& lang, TDateTime date);
double GetMwstSatz(int mwstKz, TDateTime date);
void GetMwstSaetze(double& satz0, double& satz1, double& satz2, TDateTime date);
// The rate of DefaultMwstKz today.
double GetDefaultMwstSatz();
// 1 when the rate is that of key 1 on the date (within 0.001), else 2 when it is that of key 2,
// else 0.
int GetMwstCode(double satz, TDateTime date);
// amount × rate ÷ 100, rounded to cents.
double CalcMwstBetrag(double satz, double betrag);

// The box of a VAT key other than 0, 1 or 2.
QString InvalidMwstKzText();

// The notice shown when no row holds the date.
QString MwstGapNoticeText(TDateTime date, int mwstKz, double satz, bool fromEarlierRow);
// Every gap is reported again (a new program run).
void ForgetMwstGapNotices();

struct MwstRow;
// While one lives, every lookup answers from the rates read when it was made, so a run over
// many documents reads the rate table once and uses one set of rates throughout. Nested ones
// share the outermost's rows.
class MwstRatesSnapshot
{
public:
    MwstRatesSnapshot();
    ~MwstRatesSnapshot();
    MwstRatesSnapshot(const MwstRatesSnapshot&) = delete;
    MwstRatesSnapshot& operator=(const MwstRatesSnapshot&) = delete;

private:
    std::unique_ptr<std::vector<MwstRow>> rows_;
};
