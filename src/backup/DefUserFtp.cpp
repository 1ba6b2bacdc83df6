#include "backup/DefUserFtp.h"

#include "backup/ScrambledSettingsFile.h"
#include "core/base/Common.h"
#include "core/startup/Globals.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

TFtpCnfRec FtpCnfRec;

namespace
{

bool ftpConfigured = false;

bool complete(const TFtpCnfRec& r)
{
    return !r.hostName.isEmpty() && !r.userName.isEmpty() && !r.password.isEmpty() && !r.keyword.isEmpty();
}

QString settingsPath()
{
    return ProgramFolder.isEmpty() ? QString() : ProgramFolder + FtpCnfFileName(MandantNr);
}

} // namespace

QString FtpCnfFileName(int mandantNr)
{
    return QStringLiteral("Ftpcnf") + IntToStrZero(mandantNr, 4) + QStringLiteral(".ccf");
}

QString MailCnfFileName(int mandantNr)
{
    return QStringLiteral("Mailcnf") + IntToStrZero(mandantNr, 4) + QStringLiteral(".ccf");
}

bool LoadFtpSettings()
{
    FtpCnfRec = TFtpCnfRec();
    const QString path = settingsPath();
    if (path.isEmpty()) {
        ftpConfigured = false;
        return false;
    }
    QByteArray bytes;
    SettingsFileRead read = ReadScrambledSettingsFile(path, FtpCnfRecSize, bytes);
    if (read == SettingsFileRead::Missing && CreateDefaultFtpSettings())
        read = ReadScrambledSettingsFile(path, FtpCnfRecSize, bytes);
    if (read != SettingsFileRead::Ok) {
        FtpCnfRec = TFtpCnfRec();
        ftpConfigured = false;
        return false;
    }
    FtpCnfRec = DecodeFtpCnfRec(bytes);
    ftpConfigured = complete(FtpCnfRec);
    return true;
}

bool SaveFtpSettings()
{
    const QString path = settingsPath();
    if (path.isEmpty())
        return false;
    const bool written = WriteScrambledSettingsFile(path, EncodeFtpCnfRec(FtpCnfRec));
    ftpConfigured = written && complete(FtpCnfRec);
    return written;
}

bool CreateDefaultFtpSettings()
{
    FtpCnfRec = TFtpCnfRec();
    FtpCnfRec.vaultFolder = QStringLiteral("tresor");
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
    dialog.fillFields();
    if (dialog.exec() == QDialog::Accepted)
        SaveFtpSettings();
}

TF_DefFtp::TF_DefFtp(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_DefFtp"));
    setWindowTitle(QStringLiteral("FTP-Zugang einrichten"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(365, 406);

    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->installEventFilter(this);
        return e;
    };
    Edit1 = edit("Edit1");
    Edit1->setMaxLength(FtpHostNameLength);
    Edit2 = edit("Edit2");
    Edit2->setMaxLength(FtpVaultFolderLength);
    Edit3 = edit("Edit3");
    Edit3->setMaxLength(FtpUserNameLength);
    Edit4 = edit("Edit4");
    Edit4->setMaxLength(FtpPasswordLength);
    Edit4->setEchoMode(QLineEdit::Password);
    Edit5 = edit("Edit5");
    Edit5->setMaxLength(FtpKeywordLength);
    Edit5->setEchoMode(QLineEdit::Password);
    MaskEdit1 = edit("MaskEdit1");
    MaskEdit1->setMaxLength(3);
    MaskEdit1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), MaskEdit1));
    MaskEdit1->setFixedWidth(48);
    for (QLineEdit* e : {Edit4, Edit5})
        e->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);

    auto* fields = new QGridLayout;
    auto row = [&](int r, const QString& caption, QWidget* field) {
        fields->addWidget(new QLabel(caption, this), r, 0);
        fields->addWidget(field, r, 1);
    };
    row(0, QStringLiteral("FTP-Hostname"), Edit1);
    row(1, QStringLiteral("FTP-Verzeichnis"), Edit2);
    row(2, QStringLiteral("Benutzername"), Edit3);
    row(3, QStringLiteral("Passwort"), Edit4);
    row(4, QStringLiteral("Chiffrierschlüssel"), Edit5);
    auto* quota = new QHBoxLayout;
    quota->addWidget(MaskEdit1);
    quota->addWidget(new QLabel(QStringLiteral("MB"), this));
    quota->addStretch();
    fields->addWidget(new QLabel(QStringLiteral("Maximal verwendbarer Speicherplatz"), this), 5, 0);
    fields->addLayout(quota, 5, 1);
    PlainLoginAllowed = new QCheckBox(QStringLiteral("Unverschlüsselte Anmeldung erlauben"), this);
    PlainLoginAllowed->setObjectName(QStringLiteral("PlainLoginAllowed"));
    PlainLoginAllowed->installEventFilter(this);
    fields->addWidget(PlainLoginAllowed, 6, 1);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnAbort = new QPushButton(QStringLiteral("Abbruch"), this);
    btnAbort->setObjectName(QStringLiteral("btnAbort"));
    connect(btnOK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btnAbort, &QPushButton::clicked, this, [this] { done(3); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAbort);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(Memo1, 1);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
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
    TFtpCnfRec r;
    r.hostName = Edit1->text().left(FtpHostNameLength);
    r.vaultFolder = Edit2->text().left(FtpVaultFolderLength);
    r.userName = Edit3->text().left(FtpUserNameLength);
    r.password = Edit4->text().left(FtpPasswordLength);
    r.keyword = Edit5->text().left(FtpKeywordLength);
    bool ok = false;
    const int quota = MaskEdit1->text().trimmed().toInt(&ok);
    r.quotaMB = ok ? quota : 0;
    r.plainLoginAllowed = PlainLoginAllowed->isChecked();
    FtpCnfRec = r;
}

void TF_DefFtp::done(int result)
{
    buildRecord();
    QDialog::done(result);
}

bool TF_DefFtp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        buildRecord();
    else if (event->type() == QEvent::FocusIn)
        showHelp(watched);
    return QDialog::eventFilter(watched, event);
}

void TF_DefFtp::showHelp(QObject* field)
{
    QStringList lines;
    if (field == Edit1)
        lines = {QStringLiteral("Geben Sie hier die Bezeichnung des FTP-Servers ein."),
            QStringLiteral("Diese Bezeichnung entspricht normalerweise dem Namen"),
            QStringLiteral("Ihrer Internet-Präsenz, z.B. ftp.verimo.de")};
    else if (field == Edit2)
        lines = {QStringLiteral("Geben Sie hier ein Unterverzeichnis ein, das für den"),
            QStringLiteral("Datenaustausch verwendet werden soll. Verimo-FTP"),
            QStringLiteral("erzeugt dieses Verzeichnis beim ersten Zugriff, wenn"),
            QStringLiteral("es noch nicht existiert.")};
    else if (field == Edit3)
        lines = {QStringLiteral("Der Benutzername wird Ihnen von Ihrem Internet-Provider"),
            QStringLiteral("mitgeteilt. Geben Sie diese Zugangskennung exakt so ein,"),
            QStringLiteral("wie Sie Ihnen mitgeteilt wurde.")};
    else if (field == Edit4)
        lines = {QStringLiteral("Geben Sie hier das Passwort ein, das Sie bei der"),
            QStringLiteral("Einrichtung Ihres FTP-Servers angegeben haben.")};
    else if (field == Edit5)
        lines = {QStringLiteral("Geben Sie hier ein Schlüsselwort ein, mit dem Ihre"),
            QStringLiteral("Daten vor dem Transfer verschlüsselt werden sollen.")};
    else if (field == MaskEdit1)
        lines = {QStringLiteral("Geben Sie hier an, wieviel Speicherplatz auf Ihrem"),
            QStringLiteral("Webserver für den Datentresor verwendet werden darf."),
            QStringLiteral("Der eingegebene Wert (in MB) darf den gemieteten"),
            QStringLiteral("Speicherplatz abzüglich des für Ihre Website benötigten"),
            QStringLiteral("Speicherbedarfs nicht überschreiten!"), QString(),
            QStringLiteral("Wenn Sie mehrere Tresore verwalten, müssen Sie den"),
            QStringLiteral("verfügbaren Speicherplatz durch die Anzahl der Tresore"),
            QStringLiteral("dividieren!")};
    else if (field == PlainLoginAllowed)
        lines = {QStringLiteral("Markieren Sie dieses Feld nur, wenn Ihr FTP-Server keine"),
            QStringLiteral("verschlüsselte Verbindung anbietet. Benutzername und"),
            QStringLiteral("Passwort werden dann unverschlüsselt übertragen und"),
            QStringLiteral("können unterwegs mitgelesen werden.")};
    else
        return;
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}
