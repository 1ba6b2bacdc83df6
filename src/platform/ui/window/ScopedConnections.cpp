/*
 * Gathers connection handles through chained << and cuts them together in disconnectAll().
 */
#include "platform/ui/window/ScopedConnections.h"

#include <QObject>

ScopedConnections& ScopedConnections::operator<<(const QMetaObject::Connection& connection)
{
    connections_ << connection;
    return *this;
}

ScopedConnections& ScopedConnections::operator<<(const QList<QMetaObject::Connection>& connections)
{
    connections_ << connections;
    return *this;
}

void ScopedConnections::disconnectAll()
{
    // A handle already disconnected, its sender deleted say, just yields false here.
    for (const auto& c : std::as_const(connections_))
        QObject::disconnect(c);
    connections_.clear();
}
