#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Mail-Zugang einrichten": the fields of MailCnfRec with a hint for the field that has the focus.
class TF_DefMail : public QDialog
{
    Q_OBJECT
public:
    explicit TF_DefMail(QWidget* parent = nullptr);

    // The fields from MailCnfRec.
    void fillFields();
    // MailCnfRec from the fields (whenever a field is left and when the window closes).
    void buildRecord();

    void done(int result) override;

    QLineEdit* MailHost;
    QLineEdit* MailSenderAddress;
    QLineEdit* MailSenderName;
    QLineEdit* MailUser;
    QLineEdit* MailPassword;
    QCheckBox* MailAuth;
    QCheckBox* MailTlsRequired;
    QCheckBox* MailPlainLoginAllowed;
    QPlainTextEdit* Memo1;
    QPushButton* btnOK;
    QPushButton* btnAbort;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showHint(QObject* field);
};
