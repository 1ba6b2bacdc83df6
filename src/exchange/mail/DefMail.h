#pragma once

#include "backup/AccessDialog.h"

class QCheckBox;
class QLineEdit;

// "Mail-Zugang einrichten": the fields of MailCnfRec with a hint for the field that has the focus.
class TF_DefMail : public AccessDialog
{
    Q_OBJECT
public:
    explicit TF_DefMail(QWidget* parent = nullptr);

    // The fields from MailCnfRec.
    void fillFields() override;
    // MailCnfRec from the fields (whenever a field is left and when the window closes).
    void buildRecord() override;

    QLineEdit* MailHost;
    QLineEdit* MailSenderAddress;
    QLineEdit* MailSenderName;
    QLineEdit* MailUser;
    QLineEdit* MailPassword;
    QCheckBox* MailAuth;
    QCheckBox* MailTlsRequired;
    QCheckBox* MailPlainLoginAllowed;
};
