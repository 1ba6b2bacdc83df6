#pragma once

// Another workstation with a row open in edit, as a worker there has it: this test binary again,
// running only the peer test `filter`, which calls ServeRowHolder. Its session is Bernd's.
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "support/PeerProcess.h"
#include "support/PeerServe.h"

#include <QString>
#include <QStringList>

#include <memory>

class RowHolderPeer : public PeerProcess
{
public:
    static constexpr const char* Env = "VERIMO_ROW_HOLDER_PEER";

    // On the network folder and the database folder of the program under test.
    RowHolderPeer(const QString& netDir, const QString& dataFolder, const QString& filter)
        : PeerProcess(Env, netDir + u'|' + dataFolder, filter)
    {
    }
    static bool isPeer() { return !qEnvironmentVariableIsEmpty(Env); }
};

// The peer's side: "edit <table> <field> <value>" holds the row with that value in edit, "cancel"
// lets it go; answers as ServePeerCommands does.
inline void ServeRowHolder()
{
    const QString setup = qEnvironmentVariable(RowHolderPeer::Env);
    std::unique_ptr<Table> table;
    ServePeerCommands(setup.section(u'|', 0, 0), QStringLiteral("Bernd"), [&](const QStringList& args) {
        if (args.value(0) == QLatin1String("edit")) {
            table = std::make_unique<Table>(setup.section(u'|', 1), args.value(1));
            table->open();
            if (!table->locate(args.value(2), args.value(3).toInt()))
                throw EDatabaseError(QStringLiteral("nicht gefunden"));
            table->edit();
        } else if (args.value(0) == QLatin1String("cancel") && table) {
            table->cancel();
        }
        return QString();
    });
}
