/*
 * Swaps a control's connections when it turns to another data source.
 */
#include "platform/ui/source/FollowedSource.h"

#include "platform/ui/source/DataSource.h"

bool FollowedSource::follow(DataSource* source, const Connect& connect)
{
    // A destroyed source reads as nullptr, so following nullptr after it returns false.
    if (get() == source)
        return false;
    connections_.disconnectAll();
    source_ = source;
    if (source)
        connections_ << connect(*source);
    return true;
}

DataSource* FollowedSource::get() const
{
    return static_cast<DataSource*>(source_.data());
}
