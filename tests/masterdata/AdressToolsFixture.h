#pragma once

#include "core/rules/DataModuleRulesSuppliers.h"
#include "datamodule/RulesMasterFixture.h"
#include "masterdata/partners/AdressFilter.h"
#include "support/TestFiles.h"

#include <QVariantMap>

// A fresh client with the data module, every right granted and the address table open.
class AdressToolsFixture : public RulesMasterFixture
{
protected:
    void SetUp() override
    {
        RulesMasterFixture::SetUp();
        adress()->open();
    }

    void TearDown() override
    {
        SupplierUi() = SupplierUiHooks{};
        AdressPhoneFilter.clear();
        RulesMasterFixture::TearDown();
    }

    Table* adress() { return dm().TabAdress; }

    // An address row (A_ID = A_Nr = nr) with further values.
    static void addAdress(int nr, const QVariantMap& values = {})
    {
        QVariantMap row = values;
        row.insert(QStringLiteral("A_ID"), nr);
        row.insert(QStringLiteral("A_Nr"), nr);
        addRow(QStringLiteral("Adress.DB"), row);
    }

    static bool marked(int nr)
    {
        Table t(MandantDataPath, QStringLiteral("Adress.DB"));
        t.open();
        return t.locate(QStringLiteral("A_Nr"), nr)
            && t.fieldByName(QStringLiteral("A_Selected"))->asBoolean();
    }

    // The numbers of the marked addresses in number order.
    static QList<int> markedNumbers()
    {
        Table t(MandantDataPath, QStringLiteral("Adress.DB"));
        t.open();
        QList<int> numbers;
        for (t.first(); !t.eof(); t.next()) {
            if (t.fieldByName(QStringLiteral("A_Selected"))->asBoolean())
                numbers << t.fieldByName(QStringLiteral("A_Nr"))->asInteger();
        }
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }

    static void setMarks(const QList<int>& numbers)
    {
        Table t(MandantDataPath, QStringLiteral("Adress.DB"));
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            t.fieldByName(QStringLiteral("A_Selected"))
                ->setAsBoolean(numbers.contains(t.fieldByName(QStringLiteral("A_Nr"))->asInteger()));
            t.post();
        }
    }

    // Takes one right of a function away from the user.
    static void withoutRight(TRightFunction function, quint8 bit)
    {
        CurrentUser.rights[std::size_t(function)] &= quint8(~bit);
    }
};
