/*
 * Counts overlapping hand-ons, so the end of an inner one leaves active() true.
 */
#include "platform/ui/keys/HandedOnInput.h"

namespace
{

int handingOn = 0;

} // namespace

HandedOnInput::HandedOnInput()
{
    ++handingOn;
}

HandedOnInput::~HandedOnInput()
{
    --handingOn;
}

bool HandedOnInput::active()
{
    return handingOn > 0;
}
