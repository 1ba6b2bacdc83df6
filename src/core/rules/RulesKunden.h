#pragma once

#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"

#include <QString>

class Field;
class TDataModule1;

// Texts shared by the master-table rules.
extern const QString NumberTakenText; // a number that is taken, empty or 0
extern const QString PostErrorText; // the engine found the number taken
extern const QString DeleteQuestion;
extern const QString ChangeQuestion;

// A post the engine refused for a key another row holds: the typed number is taken. Any other
// refusal (another user's lock, a busy file, a lost session, a disk or share error) is told with
// its own text and leaves the typed number as it is.
bool IsNumberTaken(const EDatabaseError& error);
// The text a refused post of a master row is told with.
QString PostRefusalText(const EDatabaseError& error);
// A refusal of the files (a full drive, a folder that may not be written, a share gone): passed on
// as it is, so that the worker's action tells it once and a closing window is left.
bool IsFileRefusal(const EDatabaseError& error);

// Puts the table into edit state and writes now and CurrentUserName into the two fields.
void StampLastAccess(Table* table, const QString& timeStampField, const QString& userField);

// The proposal for a new service: the first free T_Nr at or above the company minimum.
int GetNextTaetigNr();

// Customers (TabKunden).
// Brings the turnover rows of the window's year under the current customer (K_Aktjahr); after a
// scroll while the turnover page is shown, and when the page is shown.
void ShowKundenUmsatzYear(TDataModule1& dm);
void TabKundenAfterScroll(TDataModule1& dm);
void TabKundenNewRecord(TDataModule1& dm);
void TabKundenK_NrChange(TDataModule1& dm, Field& sender);
void TabKundenBeforePost(TDataModule1& dm);
void TabKundenAfterPost(TDataModule1& dm);
void TabKundenPostError(TDataModule1& dm, const EDatabaseError& error, TDataAction& action);
void TabKundenBeforeDelete(TDataModule1& dm);
void TabKundenAfterDelete(TDataModule1& dm);

// Services (TabTaetig; the handlers bound to TabLUTaetig too read and write TabTaetig).
void TabTaetigAfterScroll(TDataModule1& dm);
void TabTaetigNewRecord(TDataModule1& dm);
void TabTaetigT_KostArtChange(TDataModule1& dm, Field& sender);
void TabTaetigT_NrChange(TDataModule1& dm, Field& sender);
void TabTaetigT_MatchChange(TDataModule1& dm, Field& sender);
void TabTaetigBeforePost(TDataModule1& dm, Table& dataSet);
void TabTaetigAfterPost(TDataModule1& dm);
void TabTaetigPostError(TDataModule1& dm, Table& dataSet, const EDatabaseError& error, TDataAction& action);
void TabTaetigBeforeDelete(TDataModule1& dm);
void TabTaetigAfterDelete(TDataModule1& dm);

// Installs the service rules; part of InstallKundenTaetigRules.
void InstallTaetigRules(TDataModule1& dm);
