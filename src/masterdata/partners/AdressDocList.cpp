/*
 * Collects the document lines of one address by walking fixed step tables. BuildAdressDocList
 * looks up the address's link numbers, settles the kind and picks the steps; AddDocSteps scans the
 * table of each requested step, and DocListLine formats each matching row. Lines come out in step
 * order, whatever the order of the requested codes.
 */
#include "masterdata/partners/AdressDocList.h"

#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QDate>

namespace
{

const QString kDocListArchive = QStringLiteral("AblageDB");

// One table to scan. The same code may appear twice, once for the working and once for the archive
// database.
struct AdressDocStep {
    const char* code;
    const char* table;
    bool archive;
    const char* linkField; // empty: the customer or object field of the run
    const char* dateField;
};

// Customer and object documents; the link field is that of the run.
const AdressDocStep kDocStepsKundeObjekt[] = {
    {"AR", "Rechkopf.DB", false, "", "R_DatumDruck"},
    {"AN", "Angkopf.DB", false, "", "R_DatumErstell"},
    {"AU", "Auftkopf.DB", false, "", "R_DatumErstell"},
    {"LS", "LSkopf.DB", false, "", "R_DatumErstell"},
    {"GS", "GSkopf.DB", false, "", "R_DatumDruck"},
    {"OP", "OpKopf.DB", false, "", "R_DatumDruck"},
    {"AR", "Rechkopf.DB", true, "", "R_DatumDruck"},
    {"AN", "Angkopf.DB", true, "", "R_DatumErstell"},
    {"AU", "Auftkopf.DB", true, "", "R_DatumErstell"},
    {"LS", "LSkopf.DB", true, "", "R_DatumErstell"},
    {"GS", "GSkopf.DB", true, "", "R_DatumDruck"},
};

// Each supplier step names its own link field; in ERkopf.DB and OERkopf.DB the supplier number is
// compared with R_KundenNr.
const AdressDocStep kDocStepsLieferant[] = {
    {"BE", "bestkopf.db", false, "R_LiefNr", "R_DatumErstell"},
    {"BE", "bestkopf.db", true, "R_LiefNr", "R_DatumErstell"},
    {"ER", "ERkopf.DB", false, "R_KundenNr", "R_DatumErstell"},
    {"OE", "OERkopf.DB", false, "R_KundenNr", "R_DatumErstell"},
    {"ER", "ERkopf.DB", true, "R_KundenNr", "R_DatumErstell"},
};

QString DocListLine(const AdressDocStep& step, const Table& t)
{
    const Field* date = t.fieldByName(QString::fromLatin1(step.dateField));
    // An empty date is the date value 0.
    const QString dateText = date->isNull() ? QStringLiteral("30.12.1899")
                                            : date->asDate().toString(QStringLiteral("dd.MM.yyyy"));
    // The width pads but never cuts: R_ID 1234 of an archived invoice gives "AR:A00001234:", and a
    // nine-digit R_ID would keep all its digits.
    return QString::fromLatin1(step.code) + QLatin1Char(':') + QLatin1Char(step.archive ? 'A' : 'B')
        + QStringLiteral("%1").arg(FieldAsIntDef(&t, QStringLiteral("R_ID"), 0), 8, 10, QLatin1Char('0'))
        + QLatin1Char(':') + FieldAsStrDef(&t, QStringLiteral("R_Nr"), QString()) + QLatin1Char(':')
        + dateText + QLatin1Char(':') + MoneyToStr(1, FieldAsFloatDef(&t, QStringLiteral("R_Brutto"), 0));
}

int AddDocSteps(const AdressDocStep* steps, std::size_t count, const QString& runLinkField, int linkNr,
    const QStringList& codes, QStringList& list)
{
    // 0 means the address has no such link. Rows without a link also read as 0 below, so going on
    // would list all of them.
    if (linkNr == 0)
        return 0;
    int added = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const AdressDocStep& step = steps[i];
        // The comparison is exact, including case; a table whose code is not wanted is not even
        // opened.
        if (!codes.contains(QString::fromLatin1(step.code)))
            continue;
        const QString linkField = *step.linkField ? QString::fromLatin1(step.linkField) : runLinkField;
        // A table object of its own for each step, so the scan moves no cursor that a window
        // shows.
        Table t(step.archive ? kDocListArchive : kTuloDB, QString::fromLatin1(step.table));
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            if (FieldAsIntDef(&t, linkField, 0) != linkNr)
                continue;
            list << DocListLine(step, t);
            ++added;
        }
    }
    return added;
}

} // namespace

// Appends to the list without clearing it, so lines from earlier calls stay. The result counts
// only the lines added by this call.
int BuildAdressDocList(int adressNr, const QString& codes, int& kind, QStringList& list)
{
    if (!DataModule1 || !DataModule1->TabLUAdress)
        return 0;
    Table* lu = DataModule1->TabLUAdress;
    if (!lu->isActive() || !lu->locate(QStringLiteral("A_Nr"), adressNr))
        return 0;
    const int kunde = FieldAsIntDef(lu, QStringLiteral("A_KundenNr"), 0);
    const int objekt = FieldAsIntDef(lu, QStringLiteral("A_ObjektNr"), 0);
    const int lieferant = FieldAsIntDef(lu, QStringLiteral("A_LieferantNr"), 0);
    // A given kind is kept even if the address lacks that link; the result is then 0. Otherwise
    // the caller gets the choice back through kind: with A_ObjektNr 0 and A_KundenNr 57, a kind of
    // 0 becomes 11.
    if (kind != AdressDocKunde && kind != AdressDocObjekt && kind != AdressDocLieferant) {
        if (objekt != 0)
            kind = AdressDocObjekt;
        else if (kunde != 0)
            kind = AdressDocKunde;
        else if (lieferant != 0)
            kind = AdressDocLieferant;
        else
            return 0;
    }
    const QStringList wanted = codes.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    switch (kind) {
    case AdressDocKunde:
        return AddDocSteps(kDocStepsKundeObjekt, std::size(kDocStepsKundeObjekt),
            QStringLiteral("R_KundenNr"), kunde, wanted, list);
    case AdressDocObjekt:
        return AddDocSteps(kDocStepsKundeObjekt, std::size(kDocStepsKundeObjekt),
            QStringLiteral("R_ObjektNr"), objekt, wanted, list);
    // Only the supplier kind is left here. The empty run field is not used, because each supplier
    // step has its own link field.
    default:
        return AddDocSteps(
            kDocStepsLieferant, std::size(kDocStepsLieferant), QString(), lieferant, wanted, list);
    }
}
