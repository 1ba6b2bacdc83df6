/*
 * Shows one error box; the lost-session text is shown without lead and tail.
 */
#include "core/base/RunFailure.h"

#include "core/base/Common.h"
#include "platform/db/locks/SessionRegistry.h"

void ShowRunFailure(const QString& lead, const QString& cause, const QString& tail)
{
    ShowErrorBox(cause == SessionLostText() ? cause : lead + cause + tail);
}
