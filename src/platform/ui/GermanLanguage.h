#pragma once

#include <QString>

// Qt's own texts (dialog buttons, file dialogs, the context menu of every field) in German, and
// German as the default locale of every number, date and month name that Qt formats. Call once
// after the application object exists. False when Qt's German translation is not installed: the
// formats are German all the same, Qt's own texts stay English.
bool InstallGermanLanguage();

// The file Qt's German texts are read from.
QString GermanQtTranslationFile();
