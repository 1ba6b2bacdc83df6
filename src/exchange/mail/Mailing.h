#pragma once

#include "exchange/mail/MailingSend.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

// "Mailing versenden": one message to every marked address of the address book, with the mail
// settings shown on the right and the run logged in the send list.
class TF_Mailing : public QDialog, private MailingProgress
{
    Q_OBJECT
public:
    explicit TF_Mailing(QWidget* parent = nullptr);

    QLineEdit* EditBetreff;
    QLineEdit* EditAnrede;
    QLineEdit* EditAnhaenge;
    QLineEdit* EditMailtext;
    QPlainTextEdit* MemoText;
    QPushButton* btnAnhaenge;
    QPushButton* btnMailtext;
    QGroupBox* GbZugang; // "Zugangsdaten"
    QLabel* LbHost;
    QLabel* LbSenderAddress;
    QLabel* LbSenderName;
    QLabel* LbUser;
    QLabel* LbPassword;
    QLabel* LbAuth;
    QPushButton* btnSetup; // "Mailversand einrichten"
    QListWidget* ListSend; // "Sendeliste"
    QPushButton* btnSenden;
    QPushButton* btnClose;
    QStatusBar* StatusBar;

    // The server a send goes to, from the mail settings.
    std::function<SmtpConnection(const TMailCnfRec&)> serverFor = MailServerConnection;

    // Loads the mail settings into the panel; when they are not complete and complain is set, says
    // so and puts the focus on "Mailversand einrichten".
    void refreshSettings(bool complain);
    // The attachment line from chosen files, each followed by ",".
    void setAttachments(const QStringList& paths);
    // Shows the text file's path and puts its content into the message text.
    void loadMailText(const QString& path);

    void btnSetupClick();
    void btnAnhaengeClick();
    void btnMailtextClick();
    void btnSendenClick();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void status(const QString& text) override;
    void addLine(const QString& text) override;
    void keepResponsive() override;

    bool shownOnce_ = false;
};

// Opens the mailing window modally below the main window.
void ShowMailing();
