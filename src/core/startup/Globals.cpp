/*
 * Defines the variables shared by the start-up, the folder set, the settings and the log, together
 * with their starting values. ResetGlobals repeats those values by hand, so a new variable or a
 * changed starting value has to be entered in both places.
 */
#include "core/startup/Globals.h"

#include "core/data/MwstLookup.h"

#include <QDir>

QString DefaultTransportPath()
{
    // No drive letters here: the user's home stands in for the first floppy drive.
    return QDir::homePath() + QLatin1Char('/');
}

int MandantNr = 1;
bool InstallDone = false;
bool NoSplash = false;
bool FormsMissing = false;
int DbVersion = 0;
QString DataTempPath;
QString AblgTempPath;

QString ProgramFolder;
QString WindowsFolder;
QString ProgramVersionText;

QString TemplateDataPath;
QString MandantDataPath;
QString MandantAblgPath;
QString MandantDtbuPath;
QString MandantImexPath;
QString MandantWordPath;
QString MandantFormPath;
QString MandantQrfdPath;
QString PfadeFileName;
// Runs while the program's statics are initialised, so DefaultTransportPath must not rely on a
// global defined further down.
QString TransportPath = DefaultTransportPath();

QString NetdirPath;
QString TextbstPath;
QString TempPath;
QString SelectPath;
QString SoundsPath;

QString SyslogFileName;
bool SyslogEnabled = true;
QString CurrentUserName;

std::array<QString, 7> PartoptTexts;
QList<int> TabStops;
std::unique_ptr<QFont> DefaultFont;
std::array<int, 3> RubrikKostart = {0, 0, 0};
int AktJahr = 0;
bool ServiceMode = false;
bool NoEmptyRgFlag = false;
double DefaultMwstSatz = InitialDefaultMwstSatz;

void ResetGlobals()
{
    MandantNr = 1;
    InstallDone = false;
    NoSplash = false;
    FormsMissing = false;
    DbVersion = 0;
    DataTempPath.clear();
    AblgTempPath.clear();
    ProgramFolder.clear();
    WindowsFolder.clear();
    ProgramVersionText.clear();
    // TransportPath is not in this list because it goes back to the home folder and not to an
    // empty text.
    for (QString* path : {&TemplateDataPath, &MandantDataPath, &MandantAblgPath, &MandantDtbuPath,
             &MandantImexPath, &MandantWordPath, &MandantFormPath, &MandantQrfdPath, &PfadeFileName,
             &NetdirPath, &TextbstPath, &TempPath, &SelectPath, &SoundsPath, &SyslogFileName})
        path->clear();
    TransportPath = DefaultTransportPath();
    SyslogEnabled = true;
    CurrentUserName.clear();
    PartoptTexts = {};
    TabStops.clear();
    // Deletes the font, so a plain pointer taken from DefaultFont earlier is no longer valid.
    DefaultFont.reset();
    RubrikKostart = {0, 0, 0};
    AktJahr = 0;
    ServiceMode = false;
    NoEmptyRgFlag = false;
    DefaultMwstSatz = InitialDefaultMwstSatz;
    ForgetMwstGapNotices();
}
