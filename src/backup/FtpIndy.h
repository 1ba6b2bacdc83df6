#pragma once

#include "backup/FtpCnfRec.h"
#include "platform/net/FtpClient.h"

#include <QChar>
#include <QDialog>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableWidget;

// The vault's reading of the FTP server's long listing and of its file names.

struct FtpListEntry {
    QChar type = QLatin1Char('?'); // first character of the first field in upper case
    qint64 size = 0;
    QString name;

    bool isEntry() const { return type != QLatin1Char('?'); }
    bool isFolder() const { return type == QLatin1Char('D'); }
    bool isFile() const { return isEntry() && !isFolder(); }
};

// One line of a Unix-style long listing; listings without a group column are understood too.
FtpListEntry ParseFtpListLine(const QString& line);

// The "Kommentar" text of a vault file: its kind, date and number read from the container name.
QString DescribeVaultFile(const QString& name);

// A listed file is offered for download only when it is a file whose whole name is a container
// name of the kind or the twin kind; no other server name ever reaches a local path.
bool IsVaultDownloadEntry(const FtpListEntry& entry, const QString& kind, const QString& twinKind);

// The vault: containers kept enciphered with the user's keyword on the FTP server of the settings
// (FtpCnfRec), in its vault folder, under their own names.

// Sends the container (and for a working-data container its archive twin, when there) from its
// folder into the vault. True when everything was sent.
bool UploadToTresor(const QString& containerPath);
// Lists the vault's containers whose name holds kind or twinKind (none: only kind), lets the user
// mark some and fetches them into the backup folder. True, with the name of the first file
// fetched, when at least one was fetched.
bool DownloadFromTresor(const QString& kind, const QString& twinKind, QString& fetchedName);

// The server of the settings: the host field may carry a port ("ftp.example.de:2121").
FtpConnection VaultConnection(const TFtpCnfRec& settings);

// The transfer window "Ftp-Transfer". Every FTP operation runs on a worker thread while the
// window keeps working, so the abort button and the progress display stay alive.
class TF_Ftp : public QDialog
{
    Q_OBJECT
public:
    // Upload mode for the container at uploadPath, or download mode for the kinds.
    static TF_Ftp* forUpload(const QString& uploadPath, QWidget* parent = nullptr);
    static TF_Ftp* forDownload(const QString& kind, const QString& twinKind, QWidget* parent = nullptr);

    bool succeeded() const { return succeeded_; }
    QString fetchedFileName() const { return fetchedFileName_; }

    void FormActivate();
    void btnStartClick();
    void btnAbortClick();
    // Events of the FTP client.
    void FtpConnected();
    void FtpWorkBegin(qint64 expected);
    void FtpWork(qint64 done);

    void reject() override;

    QLabel* Label2;
    QPushButton* btnStart;
    QPushButton* btnAbort;
    QTableWidget* GridUserDn;
    QCheckBox* cbDelFile;
    QPlainTextEdit* Proto;
    QProgressBar* ProgressBar;
    QStatusBar* StatusBar1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit TF_Ftp(bool downloadMode, QWidget* parent);

    void protocol(const QString& line);
    void setCell(int row, int column, const QString& text);
    QString cell(int row, int column) const;
    int addRow(const QString& name, const QString& comment, const QString& choice);
    void selectRow(int row);
    void finishAsCloseButton();
    QString localFolder() const;
    QString tempPath(const QString& name) const;
    // Runs one FTP step off the window thread; false when it failed.
    bool ftpCall(const std::function<bool()>& step);
    FtpClient::Progress progressReporter();

    bool connectFtp();
    void disconnectFtp();
    bool enterVaultFolder(bool create);

    void runUpload();
    void fillUploadList();
    qint64 usedSpace();
    bool sendRow(int row, qint64& freeSpace);

    void runList();
    void runDownload();
    bool fetchRow(int row);

    bool downloadMode_;
    QString uploadPath_;
    QString kind_;
    QString twinKind_ = QStringLiteral("###");
    TFtpCnfRec settings_;
    FtpClient Ftp;
    QVector<qint64> fileSizes_;
    QString fetchedFileName_;
    bool activated_ = false;
    bool busy_ = false;
    bool connected_ = false;
    bool abortFlag_ = false;
    bool transferInProgress_ = false;
    // Read by the worker between the steps of one file, so an abort before the transfer began is
    // not lost.
    std::atomic<bool> abortNow_{false};
    bool closeButton_ = false;
    bool succeeded_ = false;
    qint64 progressScale_ = 1;
};
