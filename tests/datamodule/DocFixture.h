#pragma once

#include "DataModuleFixture.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"

#include <QDate>
#include <QVariantMap>

// A client with every table and its default rows, reached through the aliases TuloDB and AblageDB
// without a data module.
class DocFixture : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        Session::instance().addAlias(QStringLiteral("TuloDB"), MandantDataPath);
        Session::instance().addAlias(QStringLiteral("AblageDB"), MandantAblgPath);
    }

    static void addRowTo(const QString& database, const QString& tableName, const QVariantMap& values)
    {
        Table t(database, tableName);
        t.open();
        t.append();
        for (auto it = values.begin(); it != values.end(); ++it)
            t.fieldByName(it.key())->setValue(it.value());
        t.post();
    }
};
