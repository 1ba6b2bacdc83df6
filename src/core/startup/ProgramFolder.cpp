/*
 * Works out where the program's files live and fills the folder globals from it. The client paths
 * are built on the global ProgramFolder, so InitProgramFolder or SetupMandantFolders has to set it
 * before the path functions give complete results. SetupMandantFolders then derives a client's
 * whole folder set, and ReadDbVersion and WriteDbVersion work on the data folder it chose. The
 * version text of the running program is determined here too.
 */
#include "core/startup/ProgramFolder.h"

#include "core/base/Common.h"
#include "core/base/FileError.h"
#include "core/base/SmallFiles.h"
#include "core/base/Syslog.h"
#include "core/startup/Globals.h"
#include "platform/db/store/EngineLog.h"
#include "platform/ui/window/FormPlacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{

// Empty means no override. A change reaches the ProgramFolder global only when that is computed
// again.
QString programFolderOverride;

// The version of this program, reported when no version text was given to the application.
constexpr int versionMajor = 2;
constexpr int versionMinor = 40;
constexpr int versionRelease = 0;
constexpr int versionBuild = 0;

QString withSlash(const QString& folder)
{
    // An empty folder stays empty, since adding the slash would turn it into the root folder.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QString absoluteFolder(const QString& folder)
{
    // A relative folder is resolved against the current working directory. cleanPath drops a
    // trailing slash, which withSlash puts back: "x/../Verimo" in /home/anna becomes
    // "/home/anna/Verimo/".
    return withSlash(QDir::cleanPath(QDir(folder).absolutePath()));
}

QString mandantFolder(const char* prefix, int mandantNr)
{
    // With ProgramFolder "/srv/Verimo/", the prefix "Data" and client 3 this gives
    // "/srv/Verimo/Data0003/".
    return ProgramFolder + QLatin1String(prefix) + IntToStrZero(mandantNr, 4) + QLatin1Char('/');
}

bool forceFolder(const QString& folder)
{
    // mkpath also succeeds for a folder that already exists, so false means an empty name or a
    // folder that could not be made.
    return !folder.isEmpty() && QDir().mkpath(folder);
}

// Sets a folder global and creates the folder; a failure is shown and the caller goes on.
void setupFolder(QString& global, const QString& folder)
{
    // The global is set even if creating the folder fails, so later code sees the intended path
    // and not that of the client before.
    global = folder;
    if (!forceFolder(folder))
        ShowErrorBox(FolderNotCreatedText(folder));
}

} // namespace

void SetProgramFolderOverride(const QString& folder)
{
    programFolderOverride = folder;
}

QString ProgramFolderOverride()
{
    return programFolderOverride;
}

QString GetProgramFolder()
{
    if (!programFolderOverride.isEmpty())
        return absoluteFolder(programFolderOverride);
    const QString fromEnv = qEnvironmentVariable("VERIMO_HOME");
    if (!fromEnv.isEmpty())
        return absoluteFolder(fromEnv);
    return absoluteFolder(QDir::homePath() + QLatin1String("/Verimo"));
}

QString InitProgramFolder()
{
    ProgramFolder = GetProgramFolder();
    // The log is written before the client folders exist; on a first start the folder is new.
    forceFolder(ProgramFolder);
    SyslogFileName = ProgramFolder + QLatin1String("Syslog.txt");
    // The engine's failed statements go to the log, not to the user.
    SetEngineLogHook(WriteSyslog);
    // So does a window placement left unwritten for a link out of the settings folder.
    FormPlacement::setRefusalLog(WriteSyslog);
    // Only names the data folder of the current client; it is created in SetupMandantFolders.
    return GetMandantDataPath(MandantNr);
}

void InitWindowsFolder()
{
    SetWindowsFolder(FormPlacement::userSettingsFolder());
    // Marker files are written here; a failure shows when a marker cannot be created.
    forceFolder(WindowsFolder);
}

void SetWindowsFolder(const QString& folder)
{
    // An empty folder is kept empty, because absoluteFolder would turn it into the current working
    // directory.
    WindowsFolder = folder.isEmpty() ? QString() : absoluteFolder(folder);
    FormPlacement::setDefaultFolder(WindowsFolder);
}

QString GetMandantDataPath(int mandantNr)
{
    return mandantFolder("Data", mandantNr);
}

QString GetMandantAblgPath(int mandantNr)
{
    return mandantFolder("Ablg", mandantNr);
}

QString GetMandantDtbuPath(int mandantNr)
{
    return mandantFolder("DTBU", mandantNr);
}

QString GetMandantImexPath(int mandantNr)
{
    return mandantFolder("IMEX", mandantNr);
}

QString GetMandantWordPath(int mandantNr)
{
    return mandantFolder("Word", mandantNr);
}

QString GetMandantFormPath(int mandantNr)
{
    return mandantFolder("Form", mandantNr);
}

QString GetMandantQrfdPath(int mandantNr)
{
    return mandantFolder("QRFD", mandantNr);
}

QString GetNetdirPath()
{
    return ProgramFolder + QLatin1String("Netdir/");
}

QString GetSelectPath()
{
    return ProgramFolder + QLatin1String("Select/");
}

QString GetDataTempPath()
{
    return ProgramFolder + QLatin1String("DataTemp");
}

QString GetAblgTempPath()
{
    return ProgramFolder + QLatin1String("AblgTemp");
}

Hook<void()>& LoadPathsHook()
{
    static Hook<void()> hook("LoadPaths");
    return hook;
}

void SetupMandantFolders(int mandantNr)
{
    // Determined anew on each call, and first, because all paths below are built on it.
    ProgramFolder = GetProgramFolder();
    PfadeFileName = ProgramFolder + QLatin1String("Pfade.") + IntToStrZero(mandantNr, 3);
    TemplateDataPath = GetMandantDataPath(0);

    MandantDataPath = GetMandantDataPath(mandantNr);
    // Nothing works without the data folder, hence the exception here and only a message for the
    // others. The globals set above already point to the new client when it is thrown.
    if (!forceFolder(MandantDataPath))
        throw EFileError(FolderNotCreatedText(MandantDataPath));

    // The default comes first, then the hook that reads the path settings and may replace it, and
    // only then is the folder created, so that the path finally chosen is the one made. The
    // folders set up further down are assigned after the hook and would overwrite a value it gave
    // them.
    MandantDtbuPath = GetMandantDtbuPath(mandantNr);
    LoadPathsHook()();
    if (!forceFolder(MandantDtbuPath))
        ShowErrorBox(FolderNotCreatedText(MandantDtbuPath));

    setupFolder(MandantImexPath, GetMandantImexPath(mandantNr));
    setupFolder(MandantWordPath, GetMandantWordPath(mandantNr));
    setupFolder(MandantFormPath, GetMandantFormPath(mandantNr));
    setupFolder(MandantQrfdPath, GetMandantQrfdPath(mandantNr));
    setupFolder(MandantAblgPath, GetMandantAblgPath(mandantNr));
    setupFolder(NetdirPath, GetNetdirPath());
    setupFolder(TextbstPath, ProgramFolder + QLatin1String("Textbst"));
    setupFolder(TempPath, ProgramFolder + QLatin1String("Temp"));
    setupFolder(SelectPath, GetSelectPath());

    // Only the path is set; unlike the folders above, this one is not created when missing.
    SoundsPath = ProgramFolder + QLatin1String("Sounds/");
}

int ReadDbVersion()
{
    const QString path = MandantDataPath + QLatin1String("Version.Dat");
    QStringList lines;
    switch (ReadSettingsLines(path, lines)) {
    case SmallFileRead::Missing:
        return 0;
    case SmallFileRead::Unreadable:
        // The worker reads what is wrong; where, the log tells whoever mends it.
        WriteSyslog(QStringLiteral("Nicht lesbar: ") + DisplayPath(path));
        throw EFileError(QStringLiteral("Die Versionsangabe der Mandantendaten kann nicht gelesen werden."));
    case SmallFileRead::Ok:
        break;
    }
    // Only the first line counts: "240" there gives 240 whatever follows.
    return lines.isEmpty() ? 0 : StrToIntZero(lines.first());
}

bool WriteDbVersion(int version)
{
    const QString path = MandantDataPath + QLatin1String("Version.Dat");
    QString error;
    if (WriteFileReplacing(path, QByteArray::number(version) + "\r\n", &error))
        return true;
    ShowErrorBox(error);
    return false;
}

void InitProgramVersion()
{
    ProgramVersionText = FileVersionText(QCoreApplication::applicationFilePath());
}

QString FileVersionText(const QString& filePath)
{
    // Canonical paths resolve links, so the program is recognised under a linked name too. For a
    // file that does not exist the path is empty, which is why that case is tested by itself
    // below.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString asked = QFileInfo(filePath).canonicalFilePath();
    if (asked.isEmpty() || asked != self)
        return QStringLiteral("?.??[???]");
    const QString productVersion = QCoreApplication::applicationVersion();
    if (!productVersion.isEmpty())
        return productVersion;
    return QStringLiteral("%1.%2.%3.%4")
        .arg(versionMajor)
        .arg(versionMinor)
        .arg(versionRelease)
        .arg(versionBuild);
}
