// One main for every test program: a QApplication on the offscreen platform, then GoogleTest.
#include "platform/ui/FormPlacement.h"
#include "platform/ui/GermanLanguage.h"
#include "support/HookRestore.h"
#include "support/MessageFailures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// The offscreen screen of the tests: the 1280 x 1024 pixels the office works with.
QByteArray OffscreenPlatform(const QTemporaryDir& folder)
{
    QFile config(folder.filePath(QStringLiteral("screen.json")));
    if (!config.open(QIODevice::WriteOnly))
        return "offscreen";
    config.write(R"({"screens": [{"name": "office", "x": 0, "y": 0, "width": 1280, "height": 1024}]})");
    return "offscreen:configfile=" + config.fileName().toUtf8();
}

} // namespace

int main(int argc, char** argv)
{
    // Files a test writes beside an unset folder (placements, logs, the per-user settings folder)
    // land in a private folder, never in the tree the tests were started from or the user's home.
    QTemporaryDir workFolder;
    if (workFolder.isValid()) {
        QDir::setCurrent(workFolder.path());
        qputenv("HOME", workFolder.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", workFolder.filePath(QStringLiteral(".config")).toUtf8());
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", OffscreenPlatform(workFolder));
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
