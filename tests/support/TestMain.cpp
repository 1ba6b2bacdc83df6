// One main for every test program: a QApplication on the offscreen platform, then GoogleTest.
#include "platform/db/values/Errors.h"
#include "platform/ui/desktop/GermanLanguage.h"
#include "platform/ui/keys/Accelerators.h"
#include "platform/ui/keys/ClickFocusKeys.h"
#include "platform/ui/window/BlockedInput.h"
#include "platform/ui/window/EscapeClose.h"
#include "platform/ui/window/WaitCursor.h"
#include "platform/ui/window/WindowFrame.h"
#include "support/HookRestore.h"
#include "support/MessageFailures.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>

namespace
{

// The offscreen screen of the tests: the 1280 x 1024 pixels the office works with, or the size
// VERIMO_TEST_SCREEN gives ("1024x768").
QByteArray OffscreenPlatform(const QTemporaryDir& folder)
{
    QFile config(folder.filePath(QStringLiteral("screen.json")));
    if (!config.open(QIODevice::WriteOnly))
        return "offscreen";
    QSize size(1280, 1024);
    const QStringList given = qEnvironmentVariable("VERIMO_TEST_SCREEN").split(QLatin1Char('x'));
    if (given.size() == 2 && given[0].toInt() > 0 && given[1].toInt() > 0)
        size = QSize(given[0].toInt(), given[1].toInt());
    config.write(
        QStringLiteral(R"({"screens": [{"name": "office", "x": 0, "y": 0, "width": %1, "height": %2}]})")
            .arg(size.width())
            .arg(size.height())
            .toUtf8());
    return "offscreen:configfile=" + config.fileName().toUtf8();
}

// Under the program's windows its safety net catches an error that escapes a handler; here the
// error fails the running test with the text that net would show, and the loop goes on as the
// program's does: nothing unwinds through a dialog's loop. EAbort stays silent and what is no
// std::exception (a program's own end) passes on, as there.
class TestApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const EAbort&) {
        } catch (const EDatabaseError& e) {
            escaped(event, e.message());
        } catch (const std::exception& e) {
            escaped(event, QString::fromLocal8Bit(e.what()));
        }
        return false;
    }

private:
    // The receiver may be gone with the handler that failed: only the event is named.
    static void escaped(QEvent* event, const QString& text)
    {
        // A window whose closing failed stays open, as under the safety net.
        if (event->type() == QEvent::Close)
            event->ignore();
        ADD_FAILURE() << "an error escaped the handler of an event of type " << int(event->type()) << ": "
                      << text.toStdString();
    }
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir workFolder;
    IsolateTestProgram(workFolder);
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", OffscreenPlatform(workFolder));
    UseGermanSystemLocale();
    TestApplication app(argc, argv);
    // Windows are tested as the program shows them: German formats and Qt's own texts in German.
    InstallGermanLanguage();
    WindowFrame::keepWindowsOnScreen();
    EscapeClose::install();
    Accelerators::install();
    ClickFocusKeys::install();
    WaitCursor::install();
    if (!BlockedInput::install()) {
        std::fputs("The handler of window-system events is not installed.\n", stderr);
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    // A box that a test did not script is a test failure, not an exception in the code under test.
    InstallTestFailureHandler();
    InstallHookRestorer();
    return RUN_ALL_TESTS();
}
