/*
 * Holds the FTP access of the current client in one program-wide record and moves it between that
 * record, the client's settings file and a dialog. Loading and saving pass through the record
 * codec and both refresh a separate flag that tells whether the access is complete. The dialog
 * does no file access itself: its overrides copy between widgets and record, while EditFtpSettings
 * loads before it opens and saves after OK.
 */
#include "backup/DefUserFtp.h"

#include "backup/ScrambledSettingsFile.h"
#include "backup/SettingsRecord.h"
#include "core/base/Common.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

TFtpCnfRec FtpCnfRec;

namespace
{

// Set by LoadFtpSettings and SaveFtpSettings, so a change to FtpCnfRec in memory does not show
// here until it is saved.
bool ftpConfigured = false;

// Vault folder and quota do not count. Defaults therefore remain incomplete although their folder
// is filled in, and a quota of 0 passes here.
bool complete(const TFtpCnfRec& r)
{
    return !r.hostName.isEmpty() && !r.userName.isEmpty() && !r.password.isEmpty() && !r.keyword.isEmpty();
}

QString settingsPath()
{
    // Hands over the naming function itself, not a finished name. SaveFtpSettings treats an empty
    // result as having nowhere to write.
    return ClientSettingsPath(FtpCnfFileName);
}

} // namespace

QString FtpCnfFileName(int mandantNr)
{
    // The number is padded with zeros: client 7 gives "Ftpcnf0007.ccf".
    return QStringLiteral("Ftpcnf") + IntToStrZero(mandantNr, 4) + QStringLiteral(".ccf");
}

QString MailCnfFileName(int mandantNr)
{
    return QStringLiteral("Mailcnf") + IntToStrZero(mandantNr, 4) + QStringLiteral(".ccf");
}

bool LoadFtpSettings()
{
    FtpCnfRec = TFtpCnfRec();
    QByteArray bytes;
    // CreateDefaultFtpSettings is the callback for a missing file and fills FtpCnfRec itself, so a
    // read that fails afterwards would leave defaults behind. That is why the failure branch
    // empties the record again.
    if (!ReadSettingsRecord(settingsPath(), FtpCnfRecSize, CreateDefaultFtpSettings, bytes)) {
        FtpCnfRec = TFtpCnfRec();
        ftpConfigured = false;
        return false;
    }
    FtpCnfRec = DecodeFtpCnfRec(bytes);
    // Separate from the return value: a file that reads well but has no password gives true here
    // and still counts as not configured.
    ftpConfigured = complete(FtpCnfRec);
    return true;
}

bool SaveFtpSettings()
{
    const QString path = settingsPath();
    if (path.isEmpty())
        return false;
    const bool written = WriteScrambledSettingsFile(path, EncodeFtpCnfRec(FtpCnfRec));
    // A failed write switches the access off even when the record in memory is complete, since the
    // flag speaks for what is in the file.
    ftpConfigured = written && complete(FtpCnfRec);
    return written;
}

bool CreateDefaultFtpSettings()
{
    FtpCnfRec = TFtpCnfRec();
    FtpCnfRec.vaultFolder = QStringLiteral("tresor");
    // Saving also sets the flag to false, because host, user, password and keyword are still
    // empty.
    return SaveFtpSettings();
}

bool IsFtpConfigured()
{
    return ftpConfigured;
}

void EditFtpSettings()
{
    TF_DefFtp dialog;
    LoadFtpSettings();
    // Must follow the load, otherwise the widgets would show the record of the previous load.
    // After a failed load the fields come up empty.
    dialog.fillFields();
    // Nothing is collected from the widgets here; what gets saved is the record as buildRecord
    // last left it.
    if (dialog.exec() == QDialog::Accepted)
        SaveFtpSettings();
}

TF_DefFtp::TF_DefFtp(QWidget* parent)
    : AccessDialog(
        QStringLiteral("F_DefFtp"), QStringLiteral("FTP-Zugang einrichten"), QSize(365, 406), 3, parent)
{
    // The limits are the field lengths of the file record, the same constants buildRecord cuts to.
    Edit1 = addEdit("Edit1", FtpHostNameLength);
    Edit2 = addEdit("Edit2", FtpVaultFolderLength);
    Edit3 = addEdit("Edit3", FtpUserNameLength);
    Edit4 = addSecretEdit("Edit4", FtpPasswordLength);
    Edit5 = addSecretEdit("Edit5", FtpKeywordLength);
    MaskEdit1 = addEdit("MaskEdit1", 3);
    // Up to three digits, so 0 to 999. The pattern also accepts an empty field, which buildRecord
    // turns into 0.
    MaskEdit1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), MaskEdit1));
    MaskEdit1->setFixedWidth(48);
    PlainLoginAllowed = addCheck("PlainLoginAllowed", QStringLiteral("Unverschlüsselte Anmeldung erlauben"));

    addRow(QStringLiteral("FTP-Hostname"), Edit1);
    addRow(QStringLiteral("FTP-Verzeichnis"), Edit2);
    addRow(QStringLiteral("Benutzername"), Edit3);
    addRow(QStringLiteral("Passwort"), Edit4);
    addRow(QStringLiteral("Chiffrierschlüssel"), Edit5);
    auto* quota = new QHBoxLayout;
    quota->addWidget(MaskEdit1);
    quota->addWidget(new QLabel(QStringLiteral("MB"), this));
    quota->addStretch();
    addRow(QStringLiteral("Maximal verwendbarer Speicherplatz"), quota);
    addRow(PlainLoginAllowed);

    setHint(Edit1,
        {QStringLiteral("Geben Sie hier die Bezeichnung des FTP-Servers ein."),
            QStringLiteral("Diese Bezeichnung entspricht normalerweise dem Namen"),
            QStringLiteral("Ihrer Internet-Präsenz, z.B. ftp.verimo.de")});
    setHint(Edit2,
        {QStringLiteral("Geben Sie hier ein Unterverzeichnis ein, das für den"),
            QStringLiteral("Datenaustausch verwendet werden soll. Verimo-FTP"),
            QStringLiteral("erzeugt dieses Verzeichnis beim ersten Zugriff, wenn"),
            QStringLiteral("es noch nicht existiert.")});
    setHint(Edit3,
        {QStringLiteral("Der Benutzername wird Ihnen von Ihrem Internet-Provider"),
            QStringLiteral("mitgeteilt. Geben Sie diese Zugangskennung exakt so ein,"),
            QStringLiteral("wie Sie Ihnen mitgeteilt wurde.")});
    setHint(Edit4,
        {QStringLiteral("Geben Sie hier das Passwort ein, das Sie bei der"),
            QStringLiteral("Einrichtung Ihres FTP-Servers angegeben haben.")});
    setHint(Edit5,
        {QStringLiteral("Geben Sie hier ein Schlüsselwort ein, mit dem Ihre"),
            QStringLiteral("Daten vor dem Transfer verschlüsselt werden sollen.")});
    setHint(MaskEdit1,
        {QStringLiteral("Geben Sie hier an, wieviel Speicherplatz auf Ihrem"),
            QStringLiteral("Webserver für den Datentresor verwendet werden darf."),
            QStringLiteral("Der eingegebene Wert (in MB) darf den gemieteten"),
            QStringLiteral("Speicherplatz abzüglich des für Ihre Website benötigten"),
            QStringLiteral("Speicherbedarfs nicht überschreiten!"), QString(),
            QStringLiteral("Wenn Sie mehrere Tresore verwalten, müssen Sie den"),
            QStringLiteral("verfügbaren Speicherplatz durch die Anzahl der Tresore"),
            QStringLiteral("dividieren!")});
    setHint(PlainLoginAllowed,
        {QStringLiteral("Markieren Sie dieses Feld nur, wenn Ihr FTP-Server keine"),
            QStringLiteral("verschlüsselte Verbindung anbietet. Benutzername und"),
            QStringLiteral("Passwort werden dann unverschlüsselt übertragen und"),
            QStringLiteral("können unterwegs mitgelesen werden.")});
    btnOK->setFocus();
}

void TF_DefFtp::fillFields()
{
    Edit1->setText(FtpCnfRec.hostName);
    Edit2->setText(FtpCnfRec.vaultFolder);
    Edit3->setText(FtpCnfRec.userName);
    Edit4->setText(FtpCnfRec.password);
    Edit5->setText(FtpCnfRec.keyword);
    MaskEdit1->setText(QString::number(FtpCnfRec.quotaMB));
    PlainLoginAllowed->setChecked(FtpCnfRec.plainLoginAllowed);
}

void TF_DefFtp::buildRecord()
{
    // Built from scratch and assigned as a whole at the end. A member added to TFtpCnfRec must be
    // set here too, or each call puts it back to its default.
    TFtpCnfRec r;
    r.hostName = Edit1->text().left(FtpHostNameLength);
    r.vaultFolder = Edit2->text().left(FtpVaultFolderLength);
    r.userName = Edit3->text().left(FtpUserNameLength);
    r.password = Edit4->text().left(FtpPasswordLength);
    r.keyword = Edit5->text().left(FtpKeywordLength);
    bool ok = false;
    const int quota = MaskEdit1->text().trimmed().toInt(&ok);
    // Text that is no number, the empty field included, gives a quota of 0, and an upload then
    // finds no free space.
    r.quotaMB = ok ? quota : 0;
    r.plainLoginAllowed = PlainLoginAllowed->isChecked();
    FtpCnfRec = r;
}
