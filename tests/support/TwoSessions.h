#pragma once

#include "platform/db/locks/LockManager.h"
#include "platform/db/locks/SessionRegistry.h"

#include <QString>

// This program's session and one of another workstation on the same network folder, both in the
// test process; both end with the object. The other one's locks go through `otherLocks`.
class TwoSessions
{
public:
    explicit TwoSessions(const QString& netdir, const QString& otherUser = QStringLiteral("anna"))
        : other(otherHost())
        , otherLocks(other)
    {
        SessionRegistry::instance().start(netdir, QStringLiteral("ich"));
        other.start(netdir, otherUser);
    }
    ~TwoSessions()
    {
        other.stop();
        SessionRegistry::instance().stop();
    }
    TwoSessions(const TwoSessions&) = delete;
    TwoSessions& operator=(const TwoSessions&) = delete;

    SessionRegistry other;
    LockManager otherLocks;

private:
    static SessionRegistry::Options otherHost()
    {
        SessionRegistry::Options o;
        o.identity = {QStringLiteral("anderer-rechner"), QStringLiteral("anderer-rechner"), 4242, 0};
        return o;
    }
};
