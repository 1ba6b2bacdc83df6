#include "platform/ui/desktop/GermanLanguage.h"

#include "platform/ui/desktop/FileDialogColumns.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <vector>

namespace
{

const char* const kQtBase = "qtbase_de";

// What Qt reads for the system's locale, LC_ALL first.
const char* const kLocaleVariables[] = {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LC_MONETARY", "LC_MESSAGES",
    "LC_MEASUREMENT", "LC_COLLATE", "LANG", "LANGUAGE"};

} // namespace

QString GermanQtTranslationFile()
{
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        .filePath(QString::fromLatin1(kQtBase) + QStringLiteral(".qm"));
}

bool InstallGermanLanguage()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The German type names need more room than the English ones.
    WidenFileDialogColumns();
    // Lives as long as the program; a second call keeps the one already installed.
    static QTranslator* qtTexts = nullptr;
    if (qtTexts)
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLatin1String(kQtBase), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    qtTexts = translator;
    return true;
}

void UseGermanSystemLocale()
{
    struct Saved {
        const char* name;
        bool set;
        QByteArray value;
    };
    std::vector<Saved> saved;
    for (const char* name : kLocaleVariables) {
        saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qunsetenv(name);
    }
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("LANGUAGE", "de_DE:de");
    // Qt keeps what it read at its first look.
    const QLocale german = QLocale::system();
    Q_UNUSED(german);
    for (const Saved& s : saved) {
        if (s.set)
            qputenv(s.name, s.value);
        else
            qunsetenv(s.name);
    }
}
