/*
 * Creates the first rights file of a program folder, holding empty group slots and one master user
 * with every used right. Input is checked before anything touches the disk, the content is encoded
 * before the file is created, and an existing file is refused. Success and failure alike report
 * through the optional message.
 */
#include "core/startup/RightsInit.h"

#include "core/base/SmallFiles.h"
#include "core/startup/UserRecord.h"

#include <QDir>
#include <QFile>

bool InitRightsFile(
    const QString& programFolder, const QString& userName, const QString& password, QString* message)
{
    auto fail = [message](const QString& text) {
        if (message)
            *message = text;
        return false;
    };

    QString error;
    if (!IsStorableUserName(userName, &error))
        return fail(error);
    if (password.isEmpty())
        return fail(QStringLiteral("Das Passwort darf nicht leer sein."));

    if (!QDir().mkpath(programFolder))
        return fail(FolderNotCreatedText(programFolder));
    const QString path = QDir(programFolder).filePath(QStringLiteral("Rights.dat"));
    if (QFile::exists(path))
        return fail(QStringLiteral("Die Rechtedatei\n%1\nexistiert bereits und wird nicht überschrieben.")
                        .arg(DisplayPath(path)));

    // Empty records fill the group slots, so the user appended below sits at the position where
    // user records begin.
    TUserList list(GroupSlotCount);
    TUserRecord master;
    master.kind = UserKindUser;
    master.name = userName;
    master.level = UserLevelMaster;
    for (int f = FirstRightFunction; f <= LastUsedRightFunction; ++f)
        master.rights[f] = AllRightBits;
    master.password = HashUserPassword(password);
    list.append(master);
    QByteArray bytes;
    try {
        bytes = EncodeRightsFile(list);
    } catch (const std::exception& settingsMissing) {
        return fail(QString::fromUtf8(settingsMissing.what()));
    }

    // NewOnly: a file that appeared meanwhile is not overwritten either.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(FileNotWritableText(path));
    // The flush is tested too, as buffered bytes may fail only there. A partial file is removed,
    // since it would make the next attempt stop at the exists test.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        file.remove();
        return fail(FileNotWritableText(path));
    }
    file.close();
    if (message)
        *message = QStringLiteral("Die Rechtedatei\n%1\nwurde mit dem Hauptbenutzer %2 angelegt.")
                       .arg(DisplayPath(path), userName);
    return true;
}
