#pragma once

#include "backup/AccessDialog.h"
#include "backup/FtpCnfRec.h"

#include <QString>

class QCheckBox;
class QLineEdit;

// The FTP access of the current client, held once for the whole program; the vault reads it here.
extern TFtpCnfRec FtpCnfRec;

// "Ftpcnf" / "Mailcnf" + four-digit client number + ".ccf", in the program folder.
QString FtpCnfFileName(int mandantNr);
QString MailCnfFileName(int mandantNr);

// Reads the current client's file (a missing file is first written with the defaults). True when
// the whole record was read. On failure the record is empty and the access counts as not set up,
// so settings of another client are never used.
bool LoadFtpSettings();
// Writes the record (mode 0600); true when written.
bool SaveFtpSettings();
// An empty record with the vault folder "tresor", saved.
bool CreateDefaultFtpSettings();
// Host, user, password and keyword were all set at the last successful load or save.
bool IsFtpConfigured();

// The dialog "FTP-Zugang einrichten"; OK saves the file.
void EditFtpSettings();

class TF_DefFtp : public AccessDialog
{
    Q_OBJECT
public:
    explicit TF_DefFtp(QWidget* parent = nullptr);

    // The fields from FtpCnfRec.
    void fillFields() override;
    // FtpCnfRec from the fields (called whenever a field is left and when the window closes).
    void buildRecord() override;

    QLineEdit* Edit1; // host
    QLineEdit* Edit2; // vault folder
    QLineEdit* Edit3; // user
    QLineEdit* Edit4; // password
    QLineEdit* Edit5; // keyword
    QLineEdit* MaskEdit1; // quota
    QCheckBox* PlainLoginAllowed;
};
