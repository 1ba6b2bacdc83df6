#pragma once

#include "backup/ClientLock.h"

#include <QDialog>
#include <QString>

#include <memory>

class FormPlacement;
class QEventLoop;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

// The backup window: one modal run saves a folder (and its twin) into a new container, restores a
// container (and its twin) into its folder, or deletes chosen containers.

// Modes of a run.
constexpr int BackupModeSave = 0; // into the backup folder
constexpr int BackupModeRestore = 1; // from the backup folder
constexpr int BackupModeExport = 2; // save to the transport medium
constexpr int BackupModeImport = 3; // restore from the transport medium
constexpr int BackupModePurge = 4; // delete containers
constexpr int BackupModeVaultSave = 5; // save before an upload to the vault
constexpr int BackupModeVaultRestore = 6; // restore the container just fetched from the vault

// Outcome of the last run: 0 done, 1 not done or cancelled, 2 failed.
extern int LastBackupStatus;
// After a save: the backup folder with "/" and the name of the (working-data) container written.
// After a vault download: the bare name of the file fetched.
extern QString LastBackupFileName;
// Sessions registered at the shared database, taken by the restore entry points.
extern int ConnectedUsers;

int GetLastBackupStatus();

// Runs the window for one job. What the windows hold in edit is posted first; a refused post is
// shown and the job does not start. The data module's refresh is off and the working tables are
// closed while it is open; both come back afterwards, also after an error.
void RunBackupDialog(int mode, int dataVersion, const QString& prefix, const QString& backupFolder,
    const QString& dataFolder, const QString& twinDataFolder, const QString& comment,
    const QString& extension, const QString& twinExtension, const QString& mask);

// Every open table of the working database closed and remembered; opened again in their order.
void CloseOpenDataSets();
void ReopenDataSets();

struct TBackupJob {
    int mode = BackupModeSave;
    int dataVersion = 240;
    QString prefix = QStringLiteral("FB");
    QString backupFolder;
    QString dataFolder;
    QString twinDataFolder; // empty: no twin
    QString comment;
    QString extension;
    QString twinExtension;
    QString mask = QStringLiteral("*.*");
};

class TF_Datsich : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Datsich(const TBackupJob& job, QWidget* parent = nullptr);
    ~TF_Datsich() override;

    // Lists the containers of the job's kind in the backup folder into the grid: in the purge
    // view every one with its version, otherwise those of at least the job's data version.
    // Returns the number of rows written.
    int ListBackupFiles(bool purgeView);

    void FormActivate();
    void btnStartClick();
    void btnCloseClick();
    void DeleteMarkedBackups();

    void reject() override;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* edComment;
    QTableWidget* StringGrid1;
    QProgressBar* ProgressBar1;
    QPushButton* btnStart;
    QPushButton* btnClose;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class GridKind { Listing, Save, Restore, Purge };
    struct Totals {
        int files = 0;
        qint64 bytes = 0;
        qint64 compressed = 0;
    };

    void setGridLayout(GridKind kind, const QString& label);
    // Data rows count from 1, as in the window's old string grid whose row 0 was the title.
    void setCell(int row, int column, const QString& text);
    QString cell(int row, int column) const;
    void ensureRows(int rows);
    void sortRows(bool newestFirst);
    void showRowComment(int row);
    void setProgressRange(qint64 total);
    void setProgressPosition(qint64 position);
    void keepResponsive();
    void makeCloseButton();
    QString backupPath(const QString& name) const;
    QString twinNameOf(const QString& name) const;

    void prepareSave(const QString& comment);
    // The container (and its twin) the save writes.
    void setContainerName(const QString& name);
    QString containerLabel() const;
    void runSave();
    // Writes one container; the grid lists its files and a summary of them, nothing else.
    bool saveOne(const QString& folder, const QString& name);
    bool restoreAllowed();
    void prepareRestore();
    void runRestore();
    // afterFailure is added to the last box of a failed restore.
    bool restoreOne(const QString& name, const QString& target, const QString& afterFailure = QString());
    // The working data; a failure also tells that the archive twin is left as it is.
    bool restoreWorkingData(const QString& name);
    bool twinExists(const QString& name) const;
    void immediateRestore();
    void preparePurge();
    void togglePurgeMark(int row);
    void setPurgeMark(int row, bool mark);
    void moveToRow(int row);

    TBackupJob job_;
    QString stem_; // prefix, date and "v" of the save's container name
    int number_ = 0; // the running number proposed
    QString containerName_;
    QString twinName_;
    int listed_ = 0;
    bool activated_ = false;
    bool busy_ = false;
    bool waitFlag_ = false;
    bool waitEndedByStart_ = false;
    QEventLoop* waitLoop_ = nullptr;
    bool saveFailedBeforeRestore_ = false;
    qint64 progressScale_ = 1;
    ClientRestoreLock lock_;
    std::unique_ptr<FormPlacement> placement_;
};
