/*
 * Lets the user write a mailing, shows the mail access it will go out with and starts the send.
 * Every refresh reads the settings file again and fills the panel from the global record, so
 * panel, record and configured flag belong together. Pressing Senden copies the fields into a
 * MailingInput, has it checked, asks about the protocol and hands it to SendMailing, which reports
 * back through the window's own status(), addLine() and keepResponsive(). The window lives for one
 * ShowMailing() call, and so do its texts and its send list.
 */
#include "exchange/mail/Mailing.h"

#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/startup/Globals.h"
#include "exchange/mail/MailMessage.h"
#include "exchange/mail/MailSettings.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/window/WindowFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

TF_Mailing::TF_Mailing(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Mailing"));
    setWindowTitle(QStringLiteral("Mailing versenden"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(820, 560);

    // Qt's tab order follows the order in which the widgets are created, so moving these lines
    // also changes the way Tab walks through the window.
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Enter in a field must not press a button.
        b->setAutoDefault(false);
        return b;
    };
    EditBetreff = edit("EditBetreff");
    EditAnrede = edit("EditAnrede");
    EditAnrede->setText(QStringLiteral("alle Kunden"));
    EditAnhaenge = edit("EditAnhaenge");
    EditMailtext = edit("EditMailtext");
    btnAnhaenge = button("btnAnhaenge", QStringLiteral("Anhänge"));
    btnMailtext = button("btnMailtext", QStringLiteral("Mailtext"));
    MemoText = NewNamed<QPlainTextEdit>("MemoText", this);
    // Tab leaves the text instead of entering a tab character, so the keyboard can reach the
    // buttons after it.
    MemoText->setTabChangesFocus(true);

    auto* message = new QGridLayout;
    // Lays out one row: caption in column 0, field in column 1, an optional button in column 2.
    // The buddy would make a shortcut in the caption lead to the field.
    auto row = [&](int r, const QString& caption, QWidget* field, QWidget* extra = nullptr) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        message->addWidget(label, r, 0);
        message->addWidget(field, r, 1);
        if (extra)
            message->addWidget(extra, r, 2);
    };
    row(0, QStringLiteral("Betreff"), EditBetreff);
    row(1, QStringLiteral("Anrede (An: )"), EditAnrede);
    row(2, QStringLiteral("Anhänge"), EditAnhaenge, btnAnhaenge);
    row(3, QStringLiteral("Mailtext"), EditMailtext, btnMailtext);
    // Spans all three columns; with the only row stretch it takes all extra height, while the
    // single-line rows above stay as they are.
    message->addWidget(MemoText, 4, 0, 1, 3);
    message->setRowStretch(4, 1);

    GbZugang = NewNamed<QGroupBox>("GbZugang", QStringLiteral("Zugangsdaten"), this);
    auto label = [this](const char* name) {
        auto* l = new QLabel(GbZugang);
        l->setObjectName(QString::fromLatin1(name));
        // The access data can be read but not marked or copied with the mouse.
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        return l;
    };
    LbHost = label("LbHost");
    LbSenderAddress = label("LbSenderAddress");
    LbSenderName = label("LbSenderName");
    LbUser = label("LbUser");
    LbPassword = label("LbPassword");
    LbAuth = label("LbAuth");
    LbAuth->setText(QStringLiteral("Authentifizierung erforderlich"));
    auto* panel = new QFormLayout(GbZugang);
    panel->addRow(QStringLiteral("Mail-Hostname"), LbHost);
    panel->addRow(QStringLiteral("Absender-Mail"), LbSenderAddress);
    panel->addRow(QStringLiteral("Absender-Name"), LbSenderName);
    panel->addRow(QStringLiteral("Benutzername"), LbUser);
    panel->addRow(QStringLiteral("Passwort"), LbPassword);
    // Added without a caption, the label takes the whole row; refreshSettings() shows or hides it.
    panel->addRow(LbAuth);

    btnSetup = button("btnSetup", QStringLiteral("Mailversand einrichten"));
    ListSend = NewNamed<QListWidget>("ListSend", this);
    ListSend->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ListSend->setSelectionMode(QAbstractItemView::NoSelection);

    auto* right = new QVBoxLayout;
    right->addWidget(GbZugang);
    right->addWidget(btnSetup);
    right->addWidget(new QLabel(QStringLiteral("Sendeliste"), this));
    right->addWidget(ListSend, 1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(message, 3);
    columns->addLayout(right, 2);

    btnSenden = button("btnSenden", QStringLiteral("Senden"));
    btnClose = button("btnClose", QStringLiteral("Schließen"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSenden);
    buttons->addWidget(btnClose);

    StatusBar = NewNamed<QStatusBar>("StatusBar", this);
    StatusBar->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar);

    connect(btnSetup, &QPushButton::clicked, this, &TF_Mailing::btnSetupClick);
    connect(btnAnhaenge, &QPushButton::clicked, this, &TF_Mailing::btnAnhaengeClick);
    connect(btnMailtext, &QPushButton::clicked, this, &TF_Mailing::btnMailtextClick);
    connect(btnSenden, &QPushButton::clicked, this, &TF_Mailing::btnSendenClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs on showing, on activation and after the settings dialog. When the load fails the record is
// empty, so the labels are cleared too and cannot go on showing an earlier client's access.
void TF_Mailing::refreshSettings(bool complain)
{
    LoadMailSettings();
    LbHost->setText(MailCnfRec.MailHost);
    LbSenderAddress->setText(MailCnfRec.MailSenderAddress);
    LbSenderName->setText(MailCnfRec.MailSenderName);
    LbUser->setText(MailCnfRec.MailUser);
    // Stars of a fixed number, so not even the password's length shows.
    LbPassword->setText(MailCnfRec.MailPassword.isEmpty() ? QString() : QStringLiteral("********"));
    LbAuth->setVisible(MailCnfRec.MailAuth);
    if (complain && !IsMailConfigured()) {
        ShowErrorBox(QStringLiteral("Sie müssen zuerst Ihren Mail-Verand einrichten!"));
        btnSetup->setFocus();
    }
}

void TF_Mailing::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events can come again, for instance after the window was minimised; only the first one
    // may lead to the complaint.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // Fills the panel silently before the window is painted. The timer with 0 ms then runs from
    // the event loop, and having this window as its context it is dropped if the window is gone by
    // then.
    refreshSettings(false);
    // The complaint comes once the window is on the screen.
    QTimer::singleShot(0, this, [this] { refreshSettings(true); });
}

void TF_Mailing::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Coming back from another window: the settings may have changed; only the first showing and
    // the settings dialog complain, so closing the complaint does not bring it back.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && shownOnce_)
        refreshSettings(false);
}

void TF_Mailing::btnSetupClick()
{
    // The refresh reads the file again however the dialog was closed. The configured flag
    // therefore follows the rule of LoadMailSettings(), where user and password count only with a
    // login, and not the one of SaveMailSettings().
    EditMailSettings();
    refreshSettings(true);
}

// Replaces the whole line rather than adding to it: "C:/a.txt" and "C:/b.txt" give
// "C:/a.txt,C:/b.txt,". The last comma is needed, because MailAttachmentPaths() takes text after
// the last comma as no file.
void TF_Mailing::setAttachments(const QStringList& paths)
{
    QString line;
    for (const QString& p : paths)
        line += p + QLatin1Char(',');
    EditAnhaenge->setText(line);
}

void TF_Mailing::loadMailText(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened leaves both the path and the text already entered untouched.
    if (!file.open(QIODevice::ReadOnly)) {
        ShowErrorBox(QStringLiteral("Datei %1 kann nicht gelesen werden!").arg(path));
        return;
    }
    const QByteArray bytes = file.readAll();
    EditMailtext->setText(path);
    // The file is read as raw bytes, so the encoding can be judged on the unchanged content; line
    // ends are turned into plain LF only after decoding.
    QString text = DecodeMailTextFile(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    MemoText->setPlainText(text);
}

void TF_Mailing::btnAnhaengeClick()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialogAnhaenge"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDirectory(ProgramFolder);
    const QStringList filters{QStringLiteral("Textdateien (*.txt)"), QStringLiteral("Programme (*.exe)"),
        QStringLiteral("Word-Dokumente (*.doc)"), QStringLiteral("Excel-Dokumente (*.xls)"),
        QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("Bilder (*.jpg)"),
        QStringLiteral("Datensicherungen (*.CC3)"), QStringLiteral("Alle Dateien (*.*)")};
    dialog.setNameFilters(filters);
    // "Alle Dateien" is preselected by its position, so it has to stay the last entry of the list.
    dialog.selectNameFilter(filters.last());
    if (dialog.exec() == QDialog::Accepted)
        setAttachments(dialog.selectedFiles());
}

void TF_Mailing::btnMailtextClick()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialogMailtext"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(ProgramFolder);
    dialog.setNameFilter(QStringLiteral("Textdateien (*.txt)"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        loadMailText(dialog.selectedFiles().first());
}

void TF_Mailing::btnSendenClick()
{
    // The fields are copied once, so the check and the send work on the same texts even if boxes
    // open in between.
    MailingInput input;
    input.subject = EditBetreff->text();
    input.salutation = EditAnrede->text();
    input.attachmentLine = EditAnhaenge->text();
    input.body = MemoText->toPlainText();
    switch (CheckMailing(input)) {
    case MailingCheck::NotConfigured:
        // Complains through the refresh, which also loads the settings anew and puts the focus on
        // the setup button.
        refreshSettings(true);
        return;
    case MailingCheck::Empty:
        ShowErrorBox(
            QStringLiteral("Sie haben keine Mitteilung, keinen Betreff\rund keinen Email-Anhang angegeben!"));
        return;
    case MailingCheck::InvalidSender:
        ShowErrorBox(QStringLiteral("Ungültige Absenderadresse!"));
        return;
    case MailingCheck::Ready:
        break;
    }
    // Asked only after the check has passed; the answer decides whether SendMailing() writes
    // protocol rows.
    const bool note = AskYesNo(QStringLiteral("Versand notieren?"));
    ShowNoticeBox(
        QStringLiteral("Wenn Ihre Internet-Verbindung nicht automatisch gestartet\rwird, müssen Sie sie "
                       "jetzt manuell aktivieren!"));
    // One send per opening of the window.
    btnSenden->setEnabled(false);
    // The server is worked out from the record as it stands now, after the boxes. MailingProgress
    // is a private base, so only code inside the class can pass the window as the progress.
    SendMailing(input, note, serverFor(MailCnfRec), *this);
}

void TF_Mailing::status(const QString& text)
{
    StatusBar->showMessage(text);
    // Painted at once: the send runs through its steps without returning to the event loop, so a
    // normal update would show the phase too late.
    StatusBar->repaint();
}

void TF_Mailing::addLine(const QString& text)
{
    ListSend->addItem(text);
    ListSend->scrollToBottom();
}

// Lets painting and timers run while the addresses are collected. Clicks and keys are held back
// until later, so the user can neither close the window nor press a button in the middle of the
// walk.
void TF_Mailing::keepResponsive()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ShowMailing()
{
    QWidget* main = FindMainForm();
    // Built anew for each opening, which also makes Senden available again.
    TF_Mailing window(main);
    if (main) {
        const QRect m = main->frameGeometry();
        // Centred under the main window: with the main window at x 100 and 1000 wide and this one
        // 820 wide, x is 100 + 90 = 190. QRect::bottom() is the last row inside the frame, hence
        // the + 1.
        QPoint at(m.x() + (m.width() - window.width()) / 2, m.bottom() + 1);
        if (const QScreen* screen = main->screen()) {
            const QRect area = screen->availableGeometry();
            // Pulls the window back onto the screen: with an available area from 0 to 1079 and a
            // height of 560, a y of 800 becomes 519. The qMax keeps the upper bound from falling
            // below the lower one when the window is larger than the area; then the left or top
            // edge wins.
            at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - window.width())));
            at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() - window.height())));
        }
        WindowFrame::placeFrame(window, at);
    }
    // The salutation is not cleared, so it keeps its preset "alle Kunden".
    window.EditAnhaenge->clear();
    window.EditMailtext->clear();
    window.MemoText->clear();
    window.ListSend->clear();
    window.exec();
}
