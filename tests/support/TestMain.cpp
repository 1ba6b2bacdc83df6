// One main for every test program: a QApplication on the offscreen platform, then GoogleTest.
#include "platform/ui/FormPlacement.h"
#include "platform/ui/GermanLanguage.h"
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
    // Files a test writes beside an unset folder (placements, logs, the per-user settings folder)
    // land in a private folder, never in the tree the tests were started from or the user's home.
    QTemporaryDir workFolder;
    if (workFolder.isValid()) {
        QDir::setCurrent(workFolder.path());
        qputenv("HOME", workFolder.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", workFolder.filePath(QStringLiteral(".config")).toUtf8());
    }
    QApplication app(argc, argv);
    // Windows are tested as the program shows them: German formats and Qt's own texts in German.
    InstallGermanLanguage();
    FormPlacement::keepWindowsOnScreen();
    ::testing::InitGoogleTest(&argc, argv);
    // A box that a test did not script is a test failure, not an exception in the code under test.
    InstallTestFailureHandler();
    InstallHookRestorer();
    return RUN_ALL_TESTS();
}
