#pragma once

#include <QList>
#include <QMetaObject>

// Connections that end with the object holding them. A window keeps them as its last member for
// senders that may still call it while QWidget's destructor runs, after the window's own part is
// gone: that destructor moves the focus away (the application's focus changes, a child control
// reacting to the focus leaving it) and only then deletes the children.
class ScopedConnections
{
public:
    ScopedConnections() = default;
    ~ScopedConnections() { disconnectAll(); }
    ScopedConnections(const ScopedConnections&) = delete;
    ScopedConnections& operator=(const ScopedConnections&) = delete;

    ScopedConnections& operator<<(const QMetaObject::Connection& connection);
    ScopedConnections& operator<<(const QList<QMetaObject::Connection>& connections);
    void disconnectAll();
    bool isEmpty() const { return connections_.isEmpty(); }

private:
    QList<QMetaObject::Connection> connections_;
};
