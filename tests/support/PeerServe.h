#pragma once

#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/values/Errors.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <iostream>
#include <string>

// The second program's side of PeerProcess: a session of the user in the network folder (unless
// one runs already), then "PEER READY" and one answer per command line read from stdin until
// "quit": "PEER OK" with what run returns appended, or "PEER ERR <engine error code>".
inline void ServePeerCommands(
    const QString& netDir, const QString& user, const std::function<QString(const QStringList&)>& run)
{
    if (!SessionRegistry::instance().isStarted())
        SessionRegistry::instance().start(netDir, user);
    std::cout << "PEER READY" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList args = QString::fromStdString(line).split(QLatin1Char(' '));
        if (args.value(0) == QLatin1String("quit"))
            break;
        try {
            const std::string extra = run(args).toStdString();
            std::cout << "PEER OK" << extra << std::endl;
        } catch (const EDatabaseError& e) {
            std::cout << "PEER ERR " << int(e.code()) << std::endl;
        }
    }
    SessionRegistry::instance().stop();
}
