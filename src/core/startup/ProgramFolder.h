#pragma once

#include "core/base/Hook.h"

#include <QString>

// The program folder, the per-user configuration folder ("Windows folder") and the folder set of
// each client company. Every path ends with "/".
//
// The program folder holds Rights.dat, Syslog.txt, the settings files, Netdir/ (the session
// registry) and per client n the folders Data000n (the working database, alias TuloDB), Ablg000n
// (the archive, AblageDB), DTBU000n, Word000n, Form000n, IMEX000n and QRFD000n (layout files);
// client 0 is the template new clients are made from. Window placements (VRPlan0x.ini) and the
// clean-up markers live in the Windows folder.

// The folder given on the command line (--home); empty: VERIMO_HOME, else ~/Verimo.
void SetProgramFolderOverride(const QString& folder);
QString ProgramFolderOverride();

QString GetProgramFolder();
// Sets ProgramFolder (creating it when missing) and SyslogFileName; returns the data path of MandantNr.
QString InitProgramFolder();
// Sets WindowsFolder: VERIMO_WINDIR, else the per-user configuration folder + "Verimo"; created when missing.
void InitWindowsFolder();
// WindowsFolder and the folder of the placement files in one step (tests and the start-up).
void SetWindowsFolder(const QString& folder);

QString GetMandantDataPath(int mandantNr);
QString GetMandantAblgPath(int mandantNr);
QString GetMandantDtbuPath(int mandantNr);
QString GetMandantImexPath(int mandantNr);
QString GetMandantWordPath(int mandantNr);
QString GetMandantFormPath(int mandantNr);
QString GetMandantQrfdPath(int mandantNr);
QString GetNetdirPath();
QString GetSelectPath();
// No trailing "/".
QString GetDataTempPath();
QString GetAblgTempPath();

// Reads the client's path settings file (application shell); assigned by the program at start-up.
Hook<void()>& LoadPathsHook();

// Sets every folder global of the client and creates missing folders. A data folder that can be
// neither found nor created throws EFileError; other folders are reported in an error box.
void SetupMandantFolders(int mandantNr);

// The database version in Version.Dat of the current client: 0 when the file is missing, empty or
// holds no number. A file that exists but cannot be read throws EFileError, so that an unreadable
// file never starts an upgrade.
int ReadDbVersion();
// Replaces Version.Dat of the current client in one step; false with an error box when it fails.
bool WriteDbVersion(int version);

void InitProgramVersion();
// The product version of the running program; "?.??[???]" for any other file.
QString FileVersionText(const QString& filePath);
