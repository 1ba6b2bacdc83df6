#pragma once

#include "DataModuleFixture.h"
#include "core/data/CommonDB.h"
#include "core/rules/MasterRulesHooks.h"
#include "core/startup/Rights.h"
#include "platform/db/locks/LockManager.h"
#include "platform/db/values/Errors.h"

#include <QVariantList>

#include <functional>

// The refusal text of a rule call: the engine error's message, "EAbort" for a silent cancel, empty
// when the call went through.
inline QString Refusal(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EDatabaseError& e) {
        return e.message();
    } catch (const EAbort&) {
        return QStringLiteral("EAbort");
    }
    return {};
}

// A fresh client with the data module created, every right granted and the rule hooks unset.
class RulesMasterFixture : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        CurrentUser = TUserRecord{};
        CurrentUser.rights.fill(AllRightBits);
        createModule();
        CurrentUserName = QStringLiteral("  1 : Erika");
    }

    void TearDown() override
    {
        MasterRulesUi() = MasterRulesHooks{};
        CurrentUser = TUserRecord{};
        DataModuleFixture::TearDown();
    }

    // Rows of a table of the client holding the value in the field.
    static int rowsWith(const QString& table, const QString& field, const QVariant& value)
    {
        return CountRecordsWhere(MandantDataPath, table, field, value);
    }

    // The field's values over the whole table in primary-key order.
    static QVariantList column(const QString& table, const QString& field)
    {
        Table t(MandantDataPath, table);
        t.open();
        QVariantList values;
        for (t.first(); !t.eof(); t.next())
            values << t.fieldByName(field)->value();
        return values;
    }

    // The engine's id of the first row whose field holds the value.
    static qint64 rowIdOf(const QString& table, const QString& field, const QVariant& value)
    {
        Table t(MandantDataPath, table);
        t.open();
        return t.locate(field, value) ? t.rowId() : -1;
    }

    // Moves a module table to the row whose field holds the value; fails the test otherwise.
    static void moveTo(Table* table, const QString& field, const QVariant& value)
    {
        table->refresh();
        ASSERT_TRUE(table->locate(field, value)) << field.toStdString();
    }

    // Another program on another host sharing the client's network folder.
    struct OtherSession {
        static SessionRegistry::Options host()
        {
            SessionRegistry::Options o;
            o.identity = {QStringLiteral("host-bernd"), QStringLiteral("host-bernd"), 4242, 0};
            o.monotonicMs = [] { return qint64(0); };
            return o;
        }
        SessionRegistry registry{host()};
        LockManager locks{registry};
        OtherSession() { registry.start(NetdirPath, QStringLiteral("Bernd")); }
        ~OtherSession() { registry.stop(); }
    };
};
