#include "support/MessageFailures.h"

#include "platform/ui/ScriptedMessageBackend.h"

#include <gtest/gtest.h>

void InstallTestFailureHandler()
{
    ScriptedMessageBackend::setFailureHandler(
        [](const QString& message) { ADD_FAILURE() << message.toStdString(); });
}
