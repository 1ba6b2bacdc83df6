#pragma once

#include <QFont>
#include <QList>
#include <QString>

#include <array>
#include <memory>

// Program-wide values of the start-up, the folder set, the settings files and the log.
// Folder texts always end with "/".

// The current client company (0 is the template client).
extern int MandantNr;

// Set when the database upgrade ran in this start or installation.
extern bool InstallDone;
extern bool NoSplash;
extern bool FormsMissing;
extern int DbVersion;
extern QString DataTempPath;
extern QString AblgTempPath;

extern QString ProgramFolder;
extern QString WindowsFolder;
extern QString ProgramVersionText;

// Folders of the current client and the template client.
extern QString TemplateDataPath;
extern QString MandantDataPath;
extern QString MandantAblgPath;
extern QString MandantDtbuPath;
extern QString MandantImexPath;
extern QString MandantWordPath;
extern QString MandantFormPath;
extern QString MandantQrfdPath;
extern QString PfadeFileName;
// The transport medium for exports to and imports from a removable medium (with trailing "/").
extern QString TransportPath;
QString DefaultTransportPath();

// Program-wide folders. TextbstPath and TempPath carry no trailing "/".
extern QString NetdirPath;
extern QString TextbstPath;
extern QString TempPath;
extern QString SelectPath;
extern QString SoundsPath;

// The log.
extern QString SyslogFileName;
extern bool SyslogEnabled;
// The session tag of this workstation, printed in every log line and stamped into last-user fields.
extern QString CurrentUserName;

// Settings files.
extern std::array<QString, 7> PartoptTexts; // index 0 holds text 1
extern QList<int> TabStops;
extern std::unique_ptr<QFont> DefaultFont;
extern std::array<int, 3> RubrikKostart; // index 0 holds rubric 1
extern bool NoEmptyRgFlag;
// The VAT rate used when no row of MwstSatz.DB applies (DefMwst.txt).
extern double DefaultMwstSatz;

// Main window: the statistics year of the windows that show turnover, and the maintenance mode
// chosen by the command-line parameter "+SM".
extern int AktJahr;
extern bool ServiceMode;
inline bool IsServiceMode()
{
    return ServiceMode;
}

// Back to the values at process start (for tests and a fresh client switch of the folder globals).
void ResetGlobals();
