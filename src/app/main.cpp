// Program entry: options, the wiring of every subsystem into the core's hooks, then the start-up.
#include "AppWiring.h"
#include "GuiApplication.h"
#include "core/base/FileModes.h"
#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "core/startup/ProgramStartup.h"
#include "core/startup/RightsInit.h"
#include "core/startup/ShippedResources.h"
#include "platform/ui/desktop/GermanLanguage.h"
#include "platform/ui/keys/Accelerators.h"
#include "platform/ui/keys/ClickFocusKeys.h"
#include "platform/ui/window/BlockedInput.h"
#include "platform/ui/window/EscapeClose.h"
#include "platform/ui/window/WaitCursor.h"
#include "platform/ui/window/WindowFrame.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <memory>

namespace
{

// The first rights file of an installation. User name and password come from the environment,
// never from code.
int InitRights()
{
    QTextStream err(stderr);
    const QString user = qEnvironmentVariable("VERIMO_ADMIN_USER");
    const QString password = qEnvironmentVariable("VERIMO_ADMIN_PASSWORD");
    if (user.isEmpty() || password.isEmpty()) {
        err << "VERIMO_ADMIN_USER und VERIMO_ADMIN_PASSWORD müssen gesetzt sein.\n";
        return 2;
    }
    RestrictNewFileModes();
    QString message;
    // The rights file is scrambled with the start values of the program folder's crypt.ini.
    QDir().mkpath(GetProgramFolder());
    InstallShippedResources(GetProgramFolder());
    const bool ok = InitRightsFile(GetProgramFolder(), user, password, &message);
    ShareProgramFolder(GetProgramFolder());
    err << QString(message).replace(QLatin1Char('\r'), QLatin1Char('\n')) << '\n';
    return ok ? 0 : 1;
}

// The installation step runs without a screen.
bool WantsInitRights(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--init-rights") == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    UseGermanSystemLocale();
    std::unique_ptr<QCoreApplication> appHolder;
    if (WantsInitRights(argc, argv))
        appHolder = std::make_unique<QCoreApplication>(argc, argv);
    else
        appHolder = CreateGuiApplication(argc, argv);
    QCoreApplication& app = *appHolder;
    QCoreApplication::setApplicationName(QStringLiteral("Verimo"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.40"));
    if (!InstallGermanLanguage())
        QTextStream(stderr) << "Die deutschen Texte von Qt fehlen (" << GermanQtTranslationFile()
                            << "); Qt-eigene Dialoge erscheinen englisch.\n";
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption home(
        QStringLiteral("home"), QStringLiteral("Programmordner"), QStringLiteral("DIR"));
    const QCommandLineOption initRights(QStringLiteral("init-rights"),
        QStringLiteral(
            "Erste Rechtedatei mit dem Benutzer aus VERIMO_ADMIN_USER/VERIMO_ADMIN_PASSWORD anlegen"));
    parser.addOption(home);
    parser.addOption(initRights);
    parser.process(app);
    SetProgramFolderOverride(parser.value(home));
    // The installation step runs without a window system: no window code in it.
    if (parser.isSet(initRights))
        return InitRights();
    WindowFrame::keepWindowsOnScreen();
    EscapeClose::install();
    Accelerators::install();
    ClickFocusKeys::install();
    WaitCursor::install();
    if (!BlockedInput::install())
        QTextStream(stderr) << "Die Tastenweiterleitung ist nicht eingerichtet (Qt " << qVersion()
                            << ", gebaut mit " << QT_VERSION_STR
                            << "): Tasten an verdeckte Fenster können verloren gehen.\n";
    WireSubsystems();
    return ProgramStartup();
}
