// One main for every test program: a QApplication on the offscreen platform, then GoogleTest.
#include "support/HookRestore.h"
#include "support/MessageFailures.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Files a test writes beside an unset folder (placements, logs) land in a private folder,
    // never in the tree the tests were started from.
    QTemporaryDir workFolder;
    if (workFolder.isValid())
        QDir::setCurrent(workFolder.path());
    ::testing::InitGoogleTest(&argc, argv);
    // A box that a test did not script is a test failure, not an exception in the code under test.
    InstallTestFailureHandler();
    InstallHookRestorer();
    return RUN_ALL_TESTS();
}
