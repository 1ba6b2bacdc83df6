/*
 * Answers small questions about addresses, staff, texts and customers from the tables of
 * DataModule1, which must exist before the calls that use it. A missing row becomes 0, empty text
 * or false instead of an error. The staff and billing functions use locate on shared tables and so
 * move their cursors; only the customer cursor is put back. The head and foot texts come from a
 * table opened just for the call.
 */
#include "core/data/MasterDataLookups.h"

#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QScopeGuard>

#include <cmath>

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

void GetAdressNrText(const Field* field, QString& text, bool /*displayText*/)
{
    if (!field)
        return;
    // An empty field is looked up as ID 0, and an address number of 0 gives empty text, so an
    // empty field, a missing address and a number of 0 look alike.
    const int nr = GetAdressNr(field->isNull() ? 0 : field->asInteger());
    text = nr == 0 ? QString() : QString::number(nr);
}

void GetKopfFussText(int id, QString& kopfText, QString& fussText)
{
    kopfText.clear();
    fussText.clear();
    Table texts(QStringLiteral("TuloDB"), QStringLiteral("ORgHDef.DB"));
    if (OpenFirstStoredRow(texts, {QStringLiteral("RH_ID")}, {id})) {
        kopfText = FieldAsStrDef(&texts, QStringLiteral("RH_KopfText"), QString());
        fussText = FieldAsStrDef(&texts, QStringLiteral("RH_FussText"), QString());
    }
}

bool GetKundeFakturaData(int kundenNr, KundeFakturaData& data)
{
    Table* kunden = DataModule1->TabLUKunden;
    const TBookmark kept = kunden->getBookmark();
    // The guard runs on every way out, the early false and an exception included, so other users
    // of TabLUKunden find their row again.
    auto restore = qScopeGuard([&] { kunden->gotoBookmark(kept); });
    if (!kunden->locate(QStringLiteral("K_Nr"), kundenNr))
        return false;
    data.match = FieldAsStrDef(kunden, QStringLiteral("K_Match"), QString());
    data.name1 = FieldAsStrDef(kunden, QStringLiteral("K_Name1"), QString());
    data.name2 = FieldAsStrDef(kunden, QStringLiteral("K_Name2"), QString());
    data.name3 = FieldAsStrDef(kunden, QStringLiteral("K_Name3"), QString());
    data.plz = FieldAsStrDef(kunden, QStringLiteral("K_Plz"), QString());
    data.ort = FieldAsStrDef(kunden, QStringLiteral("K_Ort"), QString());
    data.strasse = FieldAsStrDef(kunden, QStringLiteral("K_Strasse"), QString());
    // Rounded because a plain cast would cut a stored 1399.9999 to 1399 instead of 1400.
    data.fibuKonto = int(std::lround(FieldAsFloatDef(kunden, QStringLiteral("K_FibuKonto"), 0)));
    data.zahlbedId = FieldAsIntDef(kunden, QStringLiteral("K_RechBed"), 0);
    Table* zahlbed = DataModule1->TabZahlbed;
    // The ID stays in data even when its row is not found, so a positive zahlbedId does not prove
    // that the terms below were filled.
    if (data.zahlbedId > 0 && zahlbed->locate(QStringLiteral("Z_ID"), data.zahlbedId)) {
        data.zahlbedText = FieldAsStrDef(zahlbed, QStringLiteral("Z_Text"), QString());
        data.skonto1 = FieldAsFloatDef(zahlbed, QStringLiteral("Z_Skonto"), 0);
        data.tage1 = FieldAsIntDef(zahlbed, QStringLiteral("Z_Tage"), 0);
        data.skonto2 = FieldAsFloatDef(zahlbed, QStringLiteral("Z_Skonto2"), 0);
        data.tage2 = FieldAsIntDef(zahlbed, QStringLiteral("Z_Tage2"), 0);
        data.nettoTage = FieldAsIntDef(zahlbed, QStringLiteral("Z_NettoTage"), 0);
    }
    return true;
}
