#include "platform/ui/keys/CaretPlace.h"

int EditPlaceOf(const QString& shown, int shownPlace, const QString& edit)
{
    int place = 0;
    const int end = qMin(shownPlace, int(shown.size()));
    for (int i = 0; i < end && place < edit.size(); ++i) {
        if (shown.at(i) == edit.at(place))
            ++place;
    }
    return place;
}
