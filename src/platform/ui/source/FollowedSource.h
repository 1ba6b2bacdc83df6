#pragma once

#include "platform/ui/window/ScopedConnections.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <functional>

class DataSource;

// The data source a control follows, with the connections the control made to it; following
// another source drops them, and so does the follower's destruction. Reads as a pointer to the
// source (nullptr once it is destroyed).
class FollowedSource
{
public:
    using Connect = std::function<QList<QMetaObject::Connection>(DataSource& source)>;

    // False when the source is followed already. Otherwise drops the connections to the old
    // source and keeps those connect makes to the new one (none for nullptr).
    bool follow(DataSource* source, const Connect& connect);

    DataSource* get() const;
    operator DataSource*() const { return get(); }
    DataSource* operator->() const { return get(); }

private:
    QPointer<QObject> source_;
    ScopedConnections connections_;
};
