#pragma once

#include <QString>

// Qt's own texts (dialog buttons, file dialogs, the context menu of every field) in German, and
// German as the default locale of every number, date and month name that Qt formats. Call once
// after the application object exists. False when Qt's German translation is not installed: the
// formats are German all the same, Qt's own texts stay English. The file dialog's columns take the
// room of the German texts.
bool InstallGermanLanguage();

// The file Qt's German texts are read from.
QString GermanQtTranslationFile();

// Qt's own dialogs (the file dialog's dates and sizes) format with the system's locale, which Qt
// reads once from the environment. Call before the application object exists: Qt reads the German
// locale here, and the environment is given back at once, so the C library, the programs started
// from here and the reading of numbers keep the user's settings.
void UseGermanSystemLocale();
