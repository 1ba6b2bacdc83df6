#include "backup/ScrambledSettingsFile.h"

#include "core/base/Common.h"
#include "core/base/Crypt.h"
#include "core/base/Filecopy.h"
#include "core/base/ReplacingFile.h"
#include "core/base/SmallFiles.h"
#include "core/base/Syslog.h"
#include "platform/db/store/SqliteReason.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

SettingsFileRead ReadScrambledSettingsFile(const QString& path, int size, QByteArray& record)
{
    record = QByteArray(size, '\0');
    if (!QFileInfo::exists(path))
        return SettingsFileRead::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return SettingsFileRead::Unreadable;
    const QByteArray bytes = file.read(size);
    record.replace(0, bytes.size(), bytes);
    if (bytes.size() != size)
        return SettingsFileRead::Short;
    try {
        std::uint16_t reg = SettingsScrambleStart();
        ScrambleBuffer(record, reg);
    } catch (const std::runtime_error&) {
        record = QByteArray(size, '\0');
        return SettingsFileRead::Unreadable;
    }
    return SettingsFileRead::Ok;
}

bool WriteScrambledSettingsFile(const QString& path, const QByteArray& record)
{
    QByteArray scrambled = record;
    try {
        std::uint16_t reg = SettingsScrambleStart();
        ScrambleBuffer(scrambled, reg);
    } catch (const std::runtime_error&) {
        return false;
    }
    const QString notSaved = QStringLiteral("Die Einstellungen wurden nicht gespeichert.\n");
    int refusal = 0;
    if (QFileInfo::exists(path) && !AskClearReadOnly(path, &refusal)) {
        // "Nein" was the worker's own choice; a protection that stays is told with its cause.
        if (refusal != 0)
            ShowErrorBox(notSaved + FileErrnoReasonText(refusal));
        return false;
    }
    // Readable by the owner alone from the first byte on.
    ReplacingFile file(path, ReplacingFile::Access::OwnerOnly);
    QString error;
    if (!file.open(&error) || !file.write(scrambled) || !file.commit(&error)) {
        // Where the file lies is for the log; the worker reads what was not done and why.
        WriteSyslog(error.isEmpty() ? FileNotWritableText(path) : error);
        // A link out of the folder is refused on purpose and named as such.
        ShowErrorBox(error == FileLinkedOutText(path) ? error : notSaved + file.reasonText());
        return false;
    }
    return true;
}
