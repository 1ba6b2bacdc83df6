/*
 * Sets the default locale first, then loads Qt's own German texts and installs them in the
 * application.
 */
#include "platform/ui/GermanLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace
{

const char* const kQtBase = "qtbase_de";

} // namespace

QString GermanQtTranslationFile()
{
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        .filePath(QString::fromLatin1(kQtBase) + QStringLiteral(".qm"));
}

bool InstallGermanLanguage()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Lives as long as the program; a second call keeps the one already installed.
    static QTranslator* qtTexts = nullptr;
    if (qtTexts)
        return true;
    // The application object owns the translator, because installTranslator() does not take
    // ownership.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLatin1String(kQtBase), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    // Recorded only after a successful load, so a call that follows a failed one tries again.
    qtTexts = translator;
    return true;
}
