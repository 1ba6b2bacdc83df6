/*
 * Reads two 16-bit start values from an ini file and keeps one copy of them for the whole process.
 * CurrentCryptSettings fills that copy on first use by walking the candidate paths, while
 * SetCryptSettingsFile replaces it at once; both hold settingsMutex when they touch current and
 * chosenFile. A file that is missing or incomplete ends in a std::runtime_error with a German
 * text.
 */
#include "platform/crypto/CryptSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <mutex>
#include <optional>
#include <stdexcept>

namespace
{

std::mutex settingsMutex;
std::optional<CryptSettings> current;
QString chosenFile;

[[noreturn]] void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

std::uint16_t readStart(QSettings& ini, const QString& key, const QString& file)
{
    const QString text = ini.value(key).toString().trimmed();
    bool ok = false;
    const uint value = text.toUInt(&ok, 0); // decimal or 0x hex
    // Zero is accepted, but a missing key gives an empty text and fails. 70000 is refused here,
    // since the cast below would cut it to 4464.
    if (text.isEmpty() || !ok || value > 0xFFFF)
        fail(QStringLiteral("Einstellung %1 fehlt oder ist ungültig in %2").arg(key, file));
    return std::uint16_t(value);
}

QStringList candidates()
{
    QStringList files;
    if (!chosenFile.isEmpty())
        files << chosenFile;
    const QString fromEnv = qEnvironmentVariable("VERIMO_CRYPT_INI");
    if (!fromEnv.isEmpty())
        files << fromEnv;
    if (QCoreApplication::instance()) {
        const QString dir = QCoreApplication::applicationDirPath();
        files << dir + QStringLiteral("/crypt.ini") << dir + QStringLiteral("/resources/crypt.ini")
              << dir + QStringLiteral("/../share/verimo/crypt.ini");
    }
#ifdef VERIMO_SHIPPED_RESOURCES
    files << QStringLiteral(VERIMO_SHIPPED_RESOURCES "/crypt.ini");
#endif
    return files;
}

} // namespace

CryptSettings LoadCryptSettings(const QString& iniFile)
{
    // QSettings opens a missing file without an error, so its absence has to be caught here.
    if (!QFileInfo(iniFile).isFile())
        fail(QStringLiteral("Die Datei %1 fehlt").arg(iniFile));
    QSettings ini(iniFile, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        fail(QStringLiteral("Die Datei %1 kann nicht gelesen werden").arg(iniFile));
    CryptSettings s;
    s.rightsScrambleStart = readStart(ini, QStringLiteral("Scrambler/RightsStart"), iniFile);
    s.settingsScrambleStart = readStart(ini, QStringLiteral("Scrambler/SettingsStart"), iniFile);
    s.sourceFile = iniFile;
    return s;
}

const CryptSettings& CurrentCryptSettings()
{
    std::lock_guard lock(settingsMutex);
    if (!current) {
        const QStringList files = candidates();
        for (const QString& file : files) {
            // The first existing file decides: if it is incomplete, the load throws, later
            // candidates are not tried and current stays empty for the next call.
            if (QFileInfo(file).isFile()) {
                current = LoadCryptSettings(file);
                break;
            }
        }
        if (!current)
            fail(QStringLiteral("Die Datei crypt.ini wurde nicht gefunden (gesucht: %1)")
                     .arg(files.join(QStringLiteral(", "))));
    }
    return *current;
}

void SetCryptSettingsFile(const QString& iniFile)
{
    // Loaded before anything is changed, so a throw leaves the previous file and values in use.
    CryptSettings loaded = LoadCryptSettings(iniFile);
    std::lock_guard lock(settingsMutex);
    chosenFile = iniFile;
    current = std::move(loaded);
}
