// One main for every test program: a QApplication on the offscreen platform, then GoogleTest.
#include "support/HookRestore.h"
#include "support/MessageFailures.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A box that a test did not script is a test failure, not an exception in the code under test.
    InstallTestFailureHandler();
    InstallHookRestorer();
    return RUN_ALL_TESTS();
}
