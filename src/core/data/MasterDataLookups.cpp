#include "core/data/MasterDataLookups.h"

#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "platform/db/Table.h"

#include <QDate>

#include <cmath>

void LookupMwst(int mwstKz, double& satz, QString& kurz, QString& lang, TDateTime date)
{
    satz = DefaultMwstSatz;
    kurz.clear();
    lang.clear();
    const double day = std::floor(date);
    Table rates(QStringLiteral("TuloDB"), QStringLiteral("MwstSatz.DB"));
    rates.open();
    for (rates.first(); !rates.eof(); rates.next()) {
        if (FieldAsIntDef(&rates, QStringLiteral("Mwst_Nr"), 0) != mwstKz)
            continue;
        if (day != NoDate) {
            const double from = std::floor(FieldAsDateDef(&rates, QStringLiteral("Mwst_GueltigVon"), NoDate));
            const double to = std::floor(FieldAsDateDef(&rates, QStringLiteral("Mwst_GueltigBis"), NoDate));
            if ((from != NoDate && day < from) || (to != NoDate && day > to))
                continue;
        }
        satz = FieldAsFloatDef(&rates, QStringLiteral("Mwst_Satz"), 0);
        kurz = FieldAsStrDef(&rates, QStringLiteral("Mwst_Kurz"), QString());
        lang = FieldAsStrDef(&rates, QStringLiteral("Mwst_Lang"), QString());
        return;
    }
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

double CalcMwstBetrag(double satz, double betrag)
{
    return RoundMoney(betrag * satz / 100.0);
}

int GetAdressID(int adressNr)
{
    const QVariant id
        = DataModule1->TabLUAdress->lookup(QStringLiteral("A_Nr"), {adressNr}, QStringLiteral("A_ID"));
    return id.isNull() ? 0 : id.toInt();
}

int GetAdressNr(int adressId)
{
    const QVariant nr
        = DataModule1->TabLUAdress->lookup(QStringLiteral("A_ID"), {adressId}, QStringLiteral("A_Nr"));
    return nr.isNull() ? 0 : nr.toInt();
}

void GetPersonalName(int personalNr, QString& text)
{
    text.clear();
    if (DataModule1->TabPersonal->locate(QStringLiteral("P_Nr"), personalNr))
        text = FieldAsStrDef(DataModule1->TabPersonal, QStringLiteral("P_Name1"), QString());
}
