/*
 * Turns each message the scripted backend hands its failure handler into a non-fatal gtest
 * failure.
 */
#include "support/MessageFailures.h"

#include "platform/ui/messages/ScriptedMessageBackend.h"

#include <gtest/gtest.h>

void InstallTestFailureHandler()
{
    ScriptedMessageBackend::setFailureHandler(
        [](const QString& message) { ADD_FAILURE() << message.toStdString(); });
}
