/*
 * Derives the display columns of a cost-sum row from its stored amounts and keys. AddKostSumFields
 * only declares the fields and installs a handler; the values arise later, each time the table
 * calculates a row. The handler uses the two arithmetic functions for the amounts and two lookup
 * cursors of its own for the names.
 */
#include "core/documents/KostSumFields.h"

#include "core/base/Money.h"
#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <memory>

double KostSumDiff(double zugang, double bestand)
{
    // Additions of 100.00 and a stock of 30.00 give 70.00; with revenues of 80.00 KostSumSaldo
    // gives 30 + 80 - 100 = 10.00.
    return RoundMoney(zugang - bestand);
}

double KostSumSaldo(double zugang, double bestand, double erloes)
{
    return RoundMoney(bestand + erloes - zugang);
}

void AddKostSumFields(Table& sums)
{
    sums.addCalculatedField(QStringLiteral("Diff"), ftCurrency);
    sums.addCalculatedField(QStringLiteral("Saldo"), ftCurrency);
    sums.addCalculatedField(QStringLiteral("ObjektName"), ftString, 40);
    sums.addCalculatedField(QStringLiteral("KostartName"), ftString, 40);
    // One cursor each for the names, opened at the first row and kept while the table lives.
    struct Names {
        std::unique_ptr<Table> objekte;
        std::unique_ptr<Table> kostarten;
        QString lookup(std::unique_ptr<Table>& table, const QString& name, const QString& key, int value,
            const QString& result)
        {
            // Each cursor is created when a row first needs a name from it. One that was closed in
            // between is opened again below.
            if (!table) {
                table = std::make_unique<Table>(kTuloDB, name);
                table->setReadOnly(true);
            }
            if (!table->isActive())
                table->open();
            return table->lookup(key, {value}, result).toString();
        }
    };
    // The handler holds this pointer by value, so the cursors outlive this call and copies of the
    // handler share them.
    auto names = std::make_shared<Names>();
    // Plain assignment: this takes the place of a handler set before.
    sums.onCalcFields = [names](Table& t) {
        const double zugang = RowValue::Float(t, "K_Zugang");
        const double bestand = RowValue::Float(t, "K_Bestand");
        const double erloes = RowValue::Float(t, "K_Erloes");
        t.fieldByName(QStringLiteral("Diff"))->setAsFloat(KostSumDiff(zugang, bestand));
        t.fieldByName(QStringLiteral("Saldo"))->setAsFloat(KostSumSaldo(zugang, bestand, erloes));
        // The number decides between main store and object, but the name is looked up by
        // K_ObjektID, a different field.
        const int objektNr = RowValue::Int(t, "K_ObjektNr");
        t.fieldByName(QStringLiteral("ObjektName"))
            ->setAsString(objektNr == 0
                    ? QStringLiteral("Hauptlager")
                    : names->lookup(names->objekte, QStringLiteral("Objekte.DB"), QStringLiteral("O_ID"),
                        RowValue::Int(t, "K_ObjektID"), QStringLiteral("O_Match")));
        const int kostart = RowValue::Int(t, "K_Kostart");
        t.fieldByName(QStringLiteral("KostartName"))
            ->setAsString(kostart == 0 ? QStringLiteral("ohne Kostenzuordnung")
                                       : names->lookup(names->kostarten, QStringLiteral("Kostart.DB"),
                                           QStringLiteral("A_Nr"), kostart, QStringLiteral("A_Text")));
    };
}
