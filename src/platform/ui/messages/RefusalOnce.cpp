#include "platform/ui/messages/RefusalOnce.h"

#include "platform/ui/messages/LostSessionBox.h"

namespace
{

int depth = 0;
// What the running action told, and at which of the worker's inputs: a box opened inside an action
// takes further inputs, and a refusal met again at one of them is told again.
QString told;
quint64 toldAt = 0;

} // namespace

RefusalAction::RefusalAction()
{
    ++depth;
}

RefusalAction::~RefusalAction()
{
    if (--depth == 0)
        told.clear();
}

bool RefusalToldInAction(const QString& text)
{
    if (depth == 0)
        return false;
    const quint64 input = InputSerial();
    if (text == told && input == toldAt)
        return true;
    told = text;
    toldAt = input;
    return false;
}
