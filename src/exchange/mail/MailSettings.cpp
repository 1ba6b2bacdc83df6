/*
 * Holds the mail access of the current client in one global record and keeps it in step with that
 * client's file. A load or a save also derives the flag that IsMailConfigured() returns, so a
 * change to the record alone leaves the flag as it was until the next load or save.
 */
#include "exchange/mail/MailSettings.h"

#include "backup/DefUserFtp.h"
#include "backup/ScrambledSettingsFile.h"
#include "backup/SettingsRecord.h"
#include "exchange/mail/DefMail.h"

TMailCnfRec MailCnfRec;

namespace
{

bool mailConfigured = false;

QString mailSettingsPath()
{
    return ClientSettingsPath(MailCnfFileName);
}

} // namespace

bool LoadMailSettings()
{
    MailCnfRec = TMailCnfRec();
    QByteArray bytes;
    if (!ReadSettingsRecord(mailSettingsPath(), MailCnfRecSize, CreateEmptyMailSettings, bytes)) {
        // The callback for a missing file goes through a save, which sets record and flag too;
        // both are put back to empty here.
        MailCnfRec = TMailCnfRec();
        mailConfigured = false;
        return false;
    }
    MailCnfRec = DecodeMailCnfRec(bytes);
    const TMailCnfRec& r = MailCnfRec;
    mailConfigured = !r.MailHost.isEmpty() && !r.MailSenderName.isEmpty()
        && (!r.MailAuth || (!r.MailUser.isEmpty() && !r.MailPassword.isEmpty()));
    return true;
}

bool SaveMailSettings()
{
    const QString path = mailSettingsPath();
    // Without a path nothing is written and the flag keeps its last value.
    if (path.isEmpty())
        return false;
    if (!WriteScrambledSettingsFile(path, EncodeMailCnfRec(MailCnfRec)))
        return false;
    const TMailCnfRec& r = MailCnfRec;
    mailConfigured = !r.MailHost.isEmpty() && !r.MailSenderName.isEmpty() && !r.MailPassword.isEmpty()
        && !r.MailUser.isEmpty();
    return true;
}

bool CreateEmptyMailSettings()
{
    MailCnfRec = TMailCnfRec();
    return SaveMailSettings();
}

bool IsMailConfigured()
{
    return mailConfigured;
}

void EditMailSettings()
{
    TF_DefMail dialog;
    // Loaded before the fields are filled, so the dialog starts from the file.
    LoadMailSettings();
    dialog.fillFields();
    if (dialog.exec() == QDialog::Accepted)
        SaveMailSettings();
}
