/*
 * Runs the modal dialog that saves, restores or deletes backup containers, as the job's mode says.
 * RunBackupDialog posts open edits, stops the auto refresh, closes the tables, shows the form and
 * then puts these back. FormActivate prepares the mode after the first show, mostly by filling the
 * grid, and the start button runs it. During a run, callbacks fill the grid and let events
 * through, so busy_ and waitFlag_ decide what clicks, keys and closing may do. The result is left
 * in LastBackupStatus.
 */
#include "backup/Datsich.h"

#include "backup/BackupContainer.h"
#include "backup/BackupHooks.h"
#include "backup/BackupName.h"
#include "backup/BackupRestore.h"
#include "backup/BackupWriter.h"
#include "backup/RestoreRefusal.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/Filecopy.h"
#include "core/base/RunFailure.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Session.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/TableFreeRoom.h"
#include "platform/ui/source/DataEditGuard.h"
#include "platform/ui/window/FormPlacement.h"
#include "platform/ui/window/WholeFields.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

// 1 means that nothing was saved or restored, as after a cancel or a purge; 0 is success and 2 a
// failure.
int LastBackupStatus = 1;
// Set after the working data were saved; a failed save leaves the earlier value, and the archive's
// container is not recorded here.
QString LastBackupFileName;
// From 2 on, restoreAllowed refuses without trying for the lock.
int ConnectedUsers = 0;

namespace
{

const QString otherUsersText = QStringLiteral(
    "Es sind noch andere Benutzer mit Ihren Datenbanken verbunden!\nZur Wiederherstellung von Daten müssen "
    "alle anderen Benutzer\nVerimo beenden!");
const QString noBackupsText = QStringLiteral("Es wurden keine Sicherungsdateien gefunden");
const QString archiveQuestion = QStringLiteral("Ablagedaten wiederherstellen?");
const QString archiveLeftText = QStringLiteral("Die Ablagedaten werden daher nicht wiederhergestellt.");

// A database error carries its text as a QString; the text of other exceptions is read as UTF-8.
QString errorText(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const EDatabaseError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

QString number12(qint64 value)
{
    return IntToStrWidth(value, 12);
}

// The day as it goes into container names: 5 March 2024 gives 05.03.2024.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// The program's database connection on a folder is closed before the folder is replaced.
void closeEngineDatabase(const QString& folder)
{
    try {
        Session::instance().closeDatabase(folder);
    } catch (const EDatabaseError&) {
        // No database there.
    }
}

} // namespace

int GetLastBackupStatus()
{
    return LastBackupStatus;
}

void CloseOpenDataSets()
{
    AppBackupHooks().CloseWorkTables();
}

void ReopenDataSets()
{
    AppBackupHooks().ReopenWorkTables();
}

// Returns when the dialog is closed. Callers read the outcome from GetLastBackupStatus, since no
// error is passed on as an exception from the steps guarded here.
void RunBackupDialog(int mode, int dataVersion, const QString& prefix, const QString& backupFolder,
    const QString& dataFolder, const QString& twinDataFolder, const QString& comment,
    const QString& extension, const QString& twinExtension, const QString& mask)
{
    // Reset before the first possible return, so that a run that never starts does not show the
    // result of an earlier one.
    LastBackupStatus = 1;
    // Closing a table drops the record being typed into it.
    if (!PostOpenEdits())
        return;
    TBackupJob job;
    job.mode = mode;
    job.dataVersion = dataVersion;
    job.prefix = prefix;
    job.backupFolder = backupFolder;
    job.dataFolder = dataFolder;
    job.twinDataFolder = twinDataFolder;
    job.comment = comment;
    job.extension = extension;
    job.twinExtension = twinExtension;
    job.mask = mask;

    // The former state is kept, so a refresh that was already off is not switched on at the end.
    // If this step fails, no table has been closed yet and a plain return is enough.
    bool autoRefresh = false;
    try {
        autoRefresh = AppBackupHooks().GetAutoRefresh();
        AppHooks().dataModule.DisableAutoRefresh();
    } catch (const std::exception& e) {
        ShowErrorBox(errorText(e));
        return;
    }
    {
        // The form lives until the tables are open again, and with it the lock a restore took. It
        // is gone before the auto refresh starts.
        TF_Datsich form(job);
        try {
            // Inside the try, so that ReopenDataSets also runs when closing failed halfway.
            CloseOpenDataSets();
            form.exec();
        } catch (const std::exception& e) {
            ShowErrorBox(errorText(e));
        }
        QCoreApplication::processEvents();
        try {
            ReopenDataSets();
        } catch (const std::exception&) {
            // A table that cannot be opened again stays closed.
        }
    }
    if (autoRefresh) {
        try {
            AppHooks().dataModule.EnableAutoRefresh();
        } catch (const std::exception& e) {
            ShowErrorBox(errorText(e));
        }
    }
}

// Builds what all modes share; titles, columns and button states that depend on the mode are set
// from FormActivate on.
TF_Datsich::TF_Datsich(const TBackupJob& job, QWidget* parent)
    : QDialog(parent)
    , job_(job)
{
    setObjectName(QStringLiteral("F_Datsich"));
    setWindowTitle(QStringLiteral("Datensicherung"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setMinimumSize(700, 450);
    resize(700, 450);

    Label1 = NewNamed<QLabel>("Label1", QStringLiteral("Sicherungsdatei"), this);
    Label2 = NewNamed<QLabel>("Label2", this);
    Label3 = NewNamed<QLabel>("Label3", QStringLiteral("Kommentar"), this);
    edComment = NewNamed<QLineEdit>("edComment", this);
    edComment->setMaxLength(63);
    edComment->installEventFilter(this);

    StringGrid1 = NewNamed<QTableWidget>("StringGrid1", this);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->horizontalHeader()->setSectionsClickable(false);
    StringGrid1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    StringGrid1->installEventFilter(this);
    GiveFreeRoomToCutCellsAlways(*StringGrid1);
    // The grid methods of this class count rows from 1, Qt from 0, hence row + 1 here and in the
    // key handling.
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int column) {
        showRowComment(row + 1);
        // Column 2 holds the delete mark in the purge layout. Rows from listed_ on hold no backup,
        // and marks stay fixed while files are being deleted.
        if (job_.mode == BackupModePurge && column == 2 && row < listed_ && !busy_)
            togglePurgeMark(row + 1);
    });
    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
        [this](int row, int, int, int) { showRowComment(row + 1); });

    ProgressBar1 = NewNamed<QProgressBar>("ProgressBar1", this);
    ProgressBar1->setTextVisible(false);
    btnStart = NewNamed<QPushButton>("btnStart", QStringLiteral("&Starten"), this);
    btnClose = NewNamed<QPushButton>("btnClose", QStringLiteral("&Abbrechen"), this);
    // No button is the default, so Enter in the grid or the comment does what they say; on a
    // button it presses that button (eventFilter).
    for (QPushButton* b : {btnStart, btnClose}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->installEventFilter(this);
    }
    connect(btnStart, &QPushButton::clicked, this, &TF_Datsich::btnStartClick);
    connect(btnClose, &QPushButton::clicked, this, &TF_Datsich::btnCloseClick);

    auto* top = new QGridLayout;
    top->addWidget(Label1, 0, 0);
    top->addWidget(Label2, 0, 1);
    top->addWidget(Label3, 1, 0);
    top->addWidget(edComment, 1, 1);
    top->setColumnStretch(1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ProgressBar1, 1);
    bottom->addWidget(btnStart);
    bottom->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(bottom);

    // Without a WindowsFolder there is no placement object, which is why the destructor tests for
    // it.
    if (!WindowsFolder.isEmpty()) {
        placement_
            = std::make_unique<FormPlacement>(QStringLiteral("VRPlan03.ini"), QStringLiteral("Datsich"));
        placement_->restoreWindow(*this, FormPlacement::Size | FormPlacement::State);
    }
    PlaceBelowMainForm(this, 0, 0);
}

TF_Datsich::~TF_Datsich()
{
    if (placement_)
        placement_->saveWindow(*this, FormPlacement::Size | FormPlacement::State);
}

// The zero timer lets the show finish first, because FormActivate may open message boxes and wait
// in an event loop of its own. A later show does not prepare the dialog again.
void TF_Datsich::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        QTimer::singleShot(0, this, &TF_Datsich::FormActivate);
    }
}

// Esc ends up here. During a run it does nothing; while a restore waits for the safety backup it
// only declines that backup, and the dialog stays open.
void TF_Datsich::reject()
{
    if (busy_)
        return;
    if (waitFlag_) {
        btnCloseClick();
        return;
    }
    QDialog::reject();
}

// The window's close button follows the same rule as reject(). The event must be ignored, or the
// dialog would vanish while a run is still on the call stack.
void TF_Datsich::closeEvent(QCloseEvent* event)
{
    if (busy_ || waitFlag_) {
        if (waitFlag_)
            btnCloseClick();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// ---- Grid ----

void TF_Datsich::ensureRows(int rows)
{
    // Only grows the grid; rows left over are cut by the callers with setRowCount.
    if (StringGrid1->rowCount() < rows)
        StringGrid1->setRowCount(rows);
}

// Row 0 and columns outside the current layout are dropped silently; a row past the end is added.
// So setGridLayout has to come before the cells are filled.
void TF_Datsich::setCell(int row, int column, const QString& text)
{
    if (row < 1 || column < 0 || column >= StringGrid1->columnCount())
        return;
    ensureRows(row);
    QTableWidgetItem* item = StringGrid1->item(row - 1, column);
    if (!item) {
        item = new QTableWidgetItem;
        StringGrid1->setItem(row - 1, column, item);
    }
    item->setText(text);
}

// A cell that was never filled reads as an empty text.
QString TF_Datsich::cell(int row, int column) const
{
    const QTableWidgetItem* item = StringGrid1->item(row - 1, column);
    return item ? item->text() : QString();
}

void TF_Datsich::setGridLayout(GridKind kind, const QString& label)
{
    // The file's path is as long as the program folder's: the window grows first, the columns
    // share its width.
    Label2->setText(label);
    ShowLabelWhole(*Label2);
    // Removes the texts but keeps the number of rows; the callers set that themselves.
    StringGrid1->clearContents();
    StringGrid1->scrollToTop();
    const int width = StringGrid1->viewport()->width();
    // The flexible column takes what the fixed ones leave, with 24 pixels spare. With a width of
    // 700 the comment column of the listing gets 700 - 414 = 286; in a narrow window it keeps at
    // least 50.
    auto rest = [width](int others) { return qMax(50, width - others); };
    QStringList headers;
    QList<int> widths;
    switch (kind) {
    case GridKind::Listing:
        headers = {QStringLiteral("Dateiname"), QStringLiteral("       Bytes"), QStringLiteral("Status"),
            QStringLiteral("Kommentar")};
        widths = {200, 120, 70, rest(414)};
        break;
    case GridKind::Save:
        headers = {QStringLiteral("Dateiname"), QStringLiteral("Datei  Bytes"),
            QStringLiteral("Kompr. Bytes"), QStringLiteral("Status")};
        widths = {rest(389), 120, 120, 125};
        break;
    case GridKind::Restore:
        headers = {QStringLiteral("Dateiname"), QStringLiteral("       Bytes"), QStringLiteral("Status"),
            QStringLiteral("Kommentar")};
        widths = {rest(120 + 70 + 200 + 24), 120, 70, 200};
        break;
    case GridKind::Purge:
        headers = {QStringLiteral("Dateiname"), QStringLiteral("       Bytes"), QStringLiteral("Löschen"),
            QStringLiteral("Kommentar"), QStringLiteral("DB-Vers.")};
        widths = {200, 120, 70, rest(484), 70};
        break;
    }
    StringGrid1->setColumnCount(int(headers.size()));
    StringGrid1->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < widths.size(); ++c)
        StringGrid1->setColumnWidth(c, widths[c]);
}

// Works on copies of all texts, since the rows are overwritten in place. Whole rows move, so size,
// status and comment stay with their file name.
void TF_Datsich::sortRows(bool newestFirst)
{
    std::vector<QStringList> rows;
    for (int r = 1; r <= listed_; ++r) {
        QStringList texts;
        for (int c = 0; c < StringGrid1->columnCount(); ++c)
            texts << cell(r, c);
        rows.push_back(texts);
    }
    // Rows with equal keys keep the order of the directory listing.
    std::stable_sort(rows.begin(), rows.end(), [newestFirst](const QStringList& a, const QStringList& b) {
        const QString ka = BackupNameSortKey(a.value(0));
        const QString kb = BackupNameSortKey(b.value(0));
        return newestFirst ? ka > kb : ka < kb;
    });
    for (int r = 1; r <= listed_; ++r) {
        for (int c = 0; c < StringGrid1->columnCount(); ++c)
            setCell(r, c, rows[size_t(r - 1)].value(c));
    }
}

// During a save, column 3 shows the status instead of a comment, and edComment is read again for
// the archive's container. So outside the purge mode the field is left alone while busy.
void TF_Datsich::showRowComment(int row)
{
    if (row >= 1 && row <= listed_ && (job_.mode == BackupModePurge || !busy_))
        edComment->setText(cell(row, 3));
}

void TF_Datsich::moveToRow(int row)
{
    // With an empty list the range for clamp would be 1 to 0, which std::clamp does not permit.
    if (listed_ < 1)
        return;
    // Moving up from the first row or down from the last stays there.
    row = std::clamp(row, 1, listed_);
    StringGrid1->setCurrentCell(row - 1, 0);
}

// Fills rows from 1 on and returns their number. Callers store it in listed_ and cut the grid to
// it; until then the row checks still use the former listed_.
int TF_Datsich::ListBackupFiles(bool purgeView)
{
    const QDir dir(job_.backupFolder);
    const QFileInfoList entries = dir.entryInfoList(
        {QStringLiteral("*.") + job_.extension}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    int count = 0;
    for (const QFileInfo& info : entries) {
        const QString name = info.fileName();
        if (!IsBackupContainerName(name) || info.suffix().compare(job_.extension, Qt::CaseInsensitive) != 0)
            continue;
        QFile file(info.absoluteFilePath());
        Theader header;
        // A file whose header cannot be read is left out without a message. With a job version of
        // 12, a container of version 11 appears in the purge list but not in the others.
        if (file.open(QIODevice::ReadOnly) && ReadBackupHeader(file, header)
            && (purgeView || header.version >= job_.dataVersion)) {
            ++count;
            setCell(count, 0, name);
            setCell(count, 1, number12(info.size()));
            setCell(count, 3, GetBackupComment(FromAnsiName(header.name)));
            if (purgeView) {
                // The text of this cell is the mark itself; DeleteMarkedBackups reads it back and
                // deletes on "Ja".
                setCell(count, 2, QStringLiteral("Nein"));
                setCell(count, 4, IntToStrWidth(header.version, 8));
            } else {
                setCell(count, 2, QStringLiteral("OK"));
            }
        }
        file.close();
        keepResponsive();
    }
    // Long comments are read whole where the screen has room.
    WidenWindowForCutCells(*StringGrid1);
    return count;
}

// ---- Progress ----

void TF_Datsich::setProgressRange(qint64 total)
{
    // QProgressBar counts in int. A total of 5,368,709,120 bytes gets the scale 1024 and a range
    // up to 5,242,880; smaller totals keep the scale 1.
    progressScale_ = 1;
    while (total / progressScale_ > std::numeric_limits<int>::max())
        progressScale_ *= 1024;
    ProgressBar1->setRange(0, int(total / progressScale_));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
}

void TF_Datsich::setProgressPosition(qint64 position)
{
    // Divided by the same scale as the range, and held at the maximum if more was processed than
    // announced.
    ProgressBar1->setValue(int(qMin<qint64>(position / progressScale_, ProgressBar1->maximum())));
}

void TF_Datsich::keepResponsive()
{
    QCoreApplication::processEvents();
}

void TF_Datsich::makeCloseButton()
{
    btnClose->setText(QStringLiteral("S&chließen"));
    btnClose->setEnabled(true);
    btnClose->setFocus();
}

QString TF_Datsich::backupPath(const QString& name) const
{
    return AddBackslash(job_.backupFolder) + name;
}

QString TF_Datsich::twinNameOf(const QString& name) const
{
    // The date in the name has dots as well, so only what follows the last one is replaced. A name
    // without a dot gets the extension added.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.left(dot)) + QLatin1Char('.') + job_.twinExtension;
}

// ---- Opening and buttons ----

void TF_Datsich::FormActivate()
{
    // Closed before it came to this: nothing is prepared any more.
    if (!isVisible())
        return;
    // Stays disabled until a prepare method has something to run. After a refused restore only
    // closing is left.
    btnStart->setEnabled(false);
    btnClose->setText(QStringLiteral("&Abbrechen"));
    StringGrid1->clearContents();
    StringGrid1->setRowCount(0);
    StringGrid1->setFocusPolicy(Qt::StrongFocus);
    edComment->clear();
    edComment->show();
    edComment->setEnabled(false);
    Label1->show();
    Label2->clear();
    Label3->show();
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->hide();

    switch (job_.mode) {
    case BackupModeSave:
    case BackupModeExport:
    case BackupModeVaultSave:
        prepareSave(job_.comment);
        break;
    case BackupModeRestore:
    case BackupModeImport:
        if (restoreAllowed())
            prepareRestore();
        break;
    case BackupModePurge:
        preparePurge();
        break;
    // The only mode that runs at once, without a list and without the start button.
    case BackupModeVaultRestore:
        if (restoreAllowed())
            immediateRestore();
        break;
    default:
        makeCloseButton();
        break;
    }
}

void TF_Datsich::btnStartClick()
{
    // While prepareRestore waits, a click only answers its question about the safety backup, and
    // prepareRestore itself then calls runSave. Falling through to the switch would start the
    // restore instead.
    if (waitFlag_) {
        waitFlag_ = false;
        waitEndedByStart_ = true;
        // The loop does not exist yet while the list is still being filled. The cleared flag is
        // then enough, as prepareRestore skips the loop.
        if (waitLoop_)
            waitLoop_->quit();
        return;
    }
    if (busy_)
        return;
    edComment->setEnabled(false);
    switch (job_.mode) {
    case BackupModeSave:
    case BackupModeExport:
    case BackupModeVaultSave:
        runSave();
        break;
    case BackupModeRestore:
    case BackupModeImport:
        runRestore();
        break;
    case BackupModePurge:
        DeleteMarkedBackups();
        break;
    default:
        return;
    }
    // One run per dialog: even after a run that the user declined at a question, only closing
    // remains.
    makeCloseButton();
    btnStart->setEnabled(false);
}

void TF_Datsich::btnCloseClick()
{
    if (waitFlag_) {
        waitFlag_ = false;
        // Makes prepareRestore go on to the list without a safety backup.
        waitEndedByStart_ = false;
        if (waitLoop_)
            waitLoop_->quit();
        return;
    }
    if (busy_)
        return;
    QDialog::reject();
}

// Returning true keeps the key from the watched widget; everything passed on to QDialog is handled
// as usual.
bool TF_Datsich::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == btnStart || watched == btnClose) {
        if (!enter)
            return QDialog::eventFilter(watched, event);
        // A held Enter that moved here from the comment or the grid presses nothing.
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
            static_cast<QPushButton*>(watched)->click();
        // Also for a repeated Enter, so the key does not travel on to the dialog.
        return true;
    }
    if (watched == edComment) {
        // Enter only moves on to the start button; a second, separate press starts the run.
        if (enter || key == Qt::Key_Tab) {
            btnStart->setFocus();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    // Esc is the dialog's before the grid sees it: it cancels as "Abbrechen" does.
    if (watched != StringGrid1 || key == Qt::Key_Escape)
        return QDialog::eventFilter(watched, event);

    // The grid takes every other key; only the restore and purge lists do something with them.
    const int row = StringGrid1->currentRow() + 1;
    if (job_.mode == BackupModeRestore && !busy_) {
        if (enter || key == Qt::Key_Tab)
            btnStart->setFocus();
        else if (key == Qt::Key_Up)
            moveToRow(row - 1);
        else if (key == Qt::Key_Down)
            moveToRow(row + 1);
    } else if (job_.mode == BackupModePurge && !busy_ && btnStart->isEnabled() && row >= 1
        && row <= listed_) {
        // Each mark moves one row down, so holding or repeating the key works through the list.
        if (enter || key == Qt::Key_Space) {
            togglePurgeMark(row);
            moveToRow(row + 1);
        } else if (key == Qt::Key_J) {
            // J and N set the mark whatever it was, unlike Enter and the space bar, which reverse
            // it.
            setPurgeMark(row, true);
            moveToRow(row + 1);
        } else if (key == Qt::Key_N) {
            setPurgeMark(row, false);
            moveToRow(row + 1);
        } else if (key == Qt::Key_Up) {
            moveToRow(row - 1);
        } else if (key == Qt::Key_Down) {
            moveToRow(row + 1);
        }
    }
    return true;
}

// ---- Save ----

void TF_Datsich::prepareSave(const QString& comment)
{
    setWindowTitle(job_.mode == BackupModeExport ? QStringLiteral("Datensicherung [exportieren]")
                                                 : QStringLiteral("Datensicherung [sichern]"));
    // The prefix "AB" on 5 March 2024 gives the stem "AB05.03.2024v", to which the number and the
    // extension are added.
    const QString stem = job_.prefix + today() + QLatin1Char('v');
    const int number = NextBackupNumber(job_.backupFolder, stem, job_.extension);
    // Nothing is set up in this case, so containerName_ stays empty; prepareRestore takes that as
    // the sign not to wait.
    if (number > 999) {
        ShowErrorBox(QStringLiteral("Für heute sind bereits 1000 Sicherungsdateien dieser Art vorhanden.\n"
                                    "Bitte löschen Sie nicht mehr benötigte Sicherungen vom heutigen Tag."));
        makeCloseButton();
        return;
    }
    // Kept for runSave, which claims the final name from this stem, starting with this number.
    stem_ = stem;
    number_ = number;
    setContainerName(BackupNameOf(stem, number, job_.extension));
    setGridLayout(GridKind::Listing, containerLabel());
    // The backups already there are shown for information; no row needs to be chosen for a save.
    listed_ = ListBackupFiles(false);

    edComment->setText(comment);
    edComment->setEnabled(true);
    edComment->setFocus();
    StringGrid1->setRowCount(listed_);
    sortRows(true);
    StringGrid1->scrollToTop();
    // Tab from the buttons then skips the grid; prepareRestore gives the tab stop back.
    StringGrid1->setFocusPolicy(Qt::ClickFocus);
    btnStart->setText(QStringLiteral("&Starten"));
    btnStart->setEnabled(true);
}

bool TF_Datsich::saveOne(const QString& folder, const QString& name)
{
    // The grid shows this container alone, as its restore will.
    StringGrid1->setRowCount(0);
    Totals totals;
    int current = 0;
    qint64 currentSize = 0;
    // The callbacks refer to locals of this method, so they must not be called after
    // WriteBackupFile has returned.
    BackupEvents events;
    events.start = [this](qint64 total) { setProgressRange(total); };
    events.fileBegun = [&](int number, const QString& fileName, qint64 size) {
        current = number;
        currentSize = size;
        // Leaves room below the current file for the line with the totals.
        ensureRows(number + 2);
        setCell(number, 0, fileName);
        setCell(number, 1, number12(size));
    };
    events.fileDone = [&](qint64 compressedSize, const QString& status) {
        // Other statuses are shown in the row, but the file is left out of the totals.
        if (status == QLatin1String("OK")) {
            setCell(current, 2, number12(compressedSize));
            ++totals.files;
            totals.bytes += currentSize;
            totals.compressed += compressedSize;
        }
        setCell(current, 3, status);
        // Before the first file current is 0; item() then gets row -1 and returns null.
        if (QTableWidgetItem* item = StringGrid1->item(current - 1, 0))
            StringGrid1->scrollToItem(item);
        keepResponsive();
    };
    events.progress = [this](qint64 processed) { setProgressPosition(processed); };
    events.idle = [this] { keepResponsive(); };

    QDir().mkpath(job_.backupFolder);
    const bool ok
        = WriteBackupFile(job_.mask, folder, backupPath(name), edComment->text(), job_.dataVersion, &events);
    // After 12 files the totals go to row 13 and the grid is cut to 13 rows. After a failure the
    // file rows stay, so the status of the last one can be read.
    if (ok) {
        setCell(current + 1, 0, QStringLiteral("Es wurden %1 Dateien gesichert,").arg(totals.files));
        setCell(current + 1, 1, number12(totals.bytes));
        setCell(current + 1, 2, number12(totals.compressed));
        StringGrid1->setRowCount(current + 1);
    }
    return ok;
}

void TF_Datsich::setContainerName(const QString& name)
{
    containerName_ = name;
    // An empty twin name stands for a job without an archive folder, and the label then leaves the
    // archive out.
    twinName_ = job_.twinDataFolder.isEmpty() ? QString() : twinNameOf(name);
}

QString TF_Datsich::containerLabel() const
{
    QString label = backupPath(containerName_);
    if (!twinName_.isEmpty())
        label += QStringLiteral(" [Ablage in .") + job_.twinExtension + QLatin1Char(']');
    return label;
}

void TF_Datsich::runSave()
{
    // Set for the whole run: the callbacks process events, and a click let through there must not
    // start a second run or close the dialog.
    busy_ = true;
    btnStart->setText(QString());
    btnStart->setEnabled(false);
    edComment->setEnabled(false);
    LastBackupStatus = 1;

    // The name shown was only proposed: another workstation may have saved under it meanwhile.
    QString error;
    const QString claimed = ClaimBackupName(job_.backupFolder, stem_, job_.extension, number_, &error);
    if (claimed.isEmpty()) {
        ShowErrorBox(error);
        LastBackupStatus = 2;
        busy_ = false;
        return;
    }
    // The archive's name is derived again from the claimed name, so both containers of a backup
    // share one number.
    setContainerName(claimed);
    setGridLayout(GridKind::Save, backupPath(containerName_));

    if (saveOne(job_.dataFolder, containerName_)) {
        LastBackupStatus = 0;
        LastBackupFileName = backupPath(containerName_);
    } else {
        // The name's empty file goes again.
        QFile::remove(backupPath(containerName_));
        LastBackupStatus = 2;
    }
    // The archive is offered only after the working data were saved. If its own save fails, the
    // status becomes 2 although the first container stays.
    if (!job_.twinDataFolder.isEmpty() && LastBackupStatus != 2
        && AskYesNo(QStringLiteral("Ablagedaten sichern?"))) {
        setGridLayout(GridKind::Save, backupPath(twinName_));
        if (!saveOne(job_.twinDataFolder, twinName_))
            LastBackupStatus = 2;
    }
    busy_ = false;
}

// ---- Restore ----

bool TF_Datsich::restoreAllowed()
{
    // Both folders go into one request, so either both are locked or neither is.
    QStringList folders{job_.dataFolder};
    if (!job_.twinDataFolder.isEmpty())
        folders << job_.twinDataFolder;
    QString refusal;
    // The lock is not given back when this returns true: it has to cover the choice of a backup
    // and the restore that follows.
    if (ConnectedUsers < 2 && lock_.acquire(folders, &refusal))
        return true;
    // An empty refusal means that another user is connected; otherwise the text names the reason
    // the locks could not be taken.
    if (refusal.isEmpty())
        ShowErrorBox(otherUsersText);
    else
        ShowRunFailure(QString(), refusal, RestoreRefusedText(QString()));
    return false;
}

void TF_Datsich::prepareRestore()
{
    if (AskYesNo(QStringLiteral("Diese Funktion überschreibt den aktuellen Datenbestand!\nMöchten Sie Ihre "
                                "aktuellen Daten vorher sichern?"))) {
        // Set before the list is read: a click while it fills already ends the wait.
        waitFlag_ = true;
        waitEndedByStart_ = false;
        prepareSave(job_.mode == BackupModeImport ? QStringLiteral("Vor Datenimport")
                                                  : QStringLiteral("Vor Restauration"));
        // prepareSave found no free number for today, so there is nothing to wait for and the
        // restore list follows directly.
        if (containerName_.isEmpty()) {
            waitFlag_ = false;
        } else if (waitFlag_) {
            // A nested loop keeps the dialog usable while this method waits. Either button quits
            // it, and the pointer is cleared before the loop object goes out of scope.
            QEventLoop loop;
            waitLoop_ = &loop;
            loop.exec();
            waitLoop_ = nullptr;
        }
        if (waitEndedByStart_) {
            edComment->setEnabled(false);
            runSave();
            // Only remembered here; runRestore asks about it once a backup has been chosen.
            saveFailedBeforeRestore_ = LastBackupStatus == 2;
        }
    }

    setWindowTitle(job_.mode == BackupModeImport ? QStringLiteral("Datensicherung [importieren]")
                                                 : QStringLiteral("Datensicherung [wiederherstellen]"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    setGridLayout(GridKind::Listing, AddBackslash(job_.backupFolder) + QStringLiteral("*.") + job_.extension);
    // Drops the rows of the safety backup. The folder is then read afresh, so a backup just made
    // can appear in the list.
    StringGrid1->setRowCount(0);
    listed_ = ListBackupFiles(false);
    StringGrid1->setRowCount(listed_);
    if (listed_ > 0) {
        btnStart->setText(QStringLiteral("&Starten"));
        btnStart->setEnabled(true);
        sortRows(true);
        StringGrid1->scrollToTop();
        StringGrid1->setFocusPolicy(Qt::StrongFocus);
        moveToRow(1);
        // Called directly as well, since the grid reports a current cell only when it changes.
        showRowComment(1);
        StringGrid1->setFocus();
    } else {
        btnStart->setEnabled(false);
        ShowNoticeBox(noBackupsText);
        makeCloseButton();
    }
}

// Replaces the contents of target by one container and shows the progress. afterFailure is a
// sentence on the consequences, added to the last error, or shown alone when no error was
// reported.
bool TF_Datsich::restoreOne(const QString& name, const QString& target, const QString& afterFailure)
{
    setGridLayout(GridKind::Restore, backupPath(name));
    StringGrid1->setRowCount(0);
    int current = 0;
    BackupEvents events;
    // The comment field now shows the text of the container being restored.
    events.comment = [this](const QString& comment) { edComment->setText(comment); };
    events.start = [this](qint64 total) { setProgressRange(total); };
    events.fileBegun = [&](int number, const QString& fileName, qint64 size) {
        current = number;
        ensureRows(number + 2);
        setCell(number, 0, fileName);
        setCell(number, 1, number12(size));
    };
    events.fileDone = [&](qint64, const QString& status) {
        setCell(current, 2, status);
        if (QTableWidgetItem* item = StringGrid1->item(current - 1, 0))
            StringGrid1->scrollToItem(item);
        keepResponsive();
    };
    events.progress = [this](qint64 processed) { setProgressPosition(processed); };
    events.idle = [this] { keepResponsive(); };
    events.restored = [&](int files, qint64 total) {
        // The line after the last file holds the sum: 12 files put it in row 13, and the spare
        // rows are cut off.
        setCell(files + 1, 0, QStringLiteral("Es wurden %1 Dateien wiederhergestellt.").arg(files));
        setCell(files + 1, 1, number12(total));
        StringGrid1->setRowCount(files + 1);
    };
    // The reasons are shown once the restore has ended, so that the last box can say what follows.
    QStringList errors;
    events.error = [&](const QString& text) { errors << text; };

    // Our own connection goes first, so the folder can be replaced.
    closeEngineDatabase(target);
    const bool done = RestoreBackupContainer(job_.backupFolder, name, target, &events);
    if (!done && !afterFailure.isEmpty()) {
        if (errors.isEmpty())
            errors << afterFailure;
        else
            errors.last() += QLatin1Char('\n') + afterFailure;
    }
    for (const QString& text : std::as_const(errors))
        ShowErrorBox(text);
    // Each call overwrites the status, so when the archive is restored after the working data, its
    // result is what remains.
    LastBackupStatus = done ? 0 : 2;
    return done;
}

bool TF_Datsich::restoreWorkingData(const QString& name)
{
    // The sentence that the archive is left out is only passed on when this backup has an archive
    // to leave out.
    return restoreOne(name, job_.dataFolder, twinExists(name) ? archiveLeftText : QString());
}

bool TF_Datsich::twinExists(const QString& name) const
{
    // True only when the job has an archive folder and the matching container lies beside the
    // first one.
    return !job_.twinDataFolder.isEmpty() && QFileInfo::exists(backupPath(twinNameOf(name)));
}

void TF_Datsich::runRestore()
{
    const int row = StringGrid1->currentRow() + 1;
    // Without a chosen backup nothing is asked and nothing is restored.
    if (row < 1 || row > listed_)
        return;
    if (saveFailedBeforeRestore_
        && !AskYesNo(QStringLiteral("Die Sicherung Ihrer aktuellen Daten ist fehlgeschlagen!\nMöchten Sie "
                                    "trotzdem wiederherstellen?")))
        return;
    btnStart->setText(QString());
    btnStart->setEnabled(false);
    // Read now, because restoreOne clears the grid that holds the name.
    const QString name = cell(row, 0);
    busy_ = true;
    // The archive of the backup's day only fits its own working data: after a refused working-data
    // restore it would stand beside today's working data, so it is not offered. "Nein" to the working
    // data is the user's choice and still leaves the archive to choose.
    bool workingRefused = false;
    // Without an archive folder there is only one thing to restore, so choosing the backup and
    // pressing start are enough.
    if (job_.twinDataFolder.isEmpty() || AskYesNo(QStringLiteral("Arbeitsdaten wiederherstellen?")))
        workingRefused = !restoreWorkingData(name);
    if (!workingRefused && twinExists(name) && AskYesNo(archiveQuestion))
        restoreOne(twinNameOf(name), job_.twinDataFolder);
    busy_ = false;
}

// Takes the name from the last successful save instead of from a list. busy_ keeps the dialog open
// until it is done; afterwards only closing is possible.
void TF_Datsich::immediateRestore()
{
    setWindowTitle(QStringLiteral("Datensicherung [wiederherstellen]"));
    busy_ = true;
    QString name = LastBackupFileName;
    // "x.CCA" becomes "x.CCB": the part after the last dot is replaced. A name without these
    // letters is used as it is.
    if (name.contains(QLatin1String("CCA"))) {
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        name = (dot < 0 ? name : name.left(dot)) + QStringLiteral(".CCB");
    }
    if (IsBackupContainerName(name)) {
        // Only a restore that was tried and failed counts as refused; a missing working-data file
        // still leaves the archive to be offered.
        const bool workingRefused = QFileInfo::exists(backupPath(name)) && !restoreWorkingData(name);
        if (!workingRefused && twinExists(name) && AskYesNo(archiveQuestion))
            restoreOne(twinNameOf(name), job_.twinDataFolder);
    }
    busy_ = false;
    makeCloseButton();
    btnStart->setEnabled(false);
}

// ---- Purge ----

void TF_Datsich::preparePurge()
{
    setWindowTitle(QStringLiteral("Datensicherungen löschen"));
    setGridLayout(GridKind::Purge, AddBackslash(job_.backupFolder) + QStringLiteral("*.") + job_.extension);
    // Lists containers of every data version, so that old ones can be deleted too.
    listed_ = ListBackupFiles(true);
    StringGrid1->setRowCount(listed_);
    if (listed_ > 0) {
        // Oldest first here, unlike in the other lists, so the likeliest candidates for deletion
        // are on top.
        sortRows(false);
        moveToRow(1);
        StringGrid1->scrollToTop();
        showRowComment(1);
        btnStart->setText(QStringLiteral("&Starten"));
        btnStart->setEnabled(true);
        StringGrid1->setFocus();
    } else {
        ShowNoticeBox(noBackupsText);
        makeCloseButton();
    }
}

void TF_Datsich::setPurgeMark(int row, bool mark)
{
    setCell(row, 2, mark ? QStringLiteral("Ja") : QStringLiteral("Nein"));
}

void TF_Datsich::togglePurgeMark(int row)
{
    // A disabled start button means that deletion has begun or is over. The column then holds
    // results, which a click must not turn back into marks.
    if (!btnStart->isEnabled())
        return;
    setPurgeMark(row, cell(row, 2) != QLatin1String("Ja"));
}

void TF_Datsich::DeleteMarkedBackups()
{
    btnStart->setText(QString());
    btnStart->setEnabled(false);
    busy_ = true;
    for (int row = 1; row <= listed_; ++row) {
        if (cell(row, 2) != QLatin1String("Ja"))
            continue;
        const QString name = cell(row, 0);
        // The name comes from the grid as text, so it is tested once more before a file is deleted
        // by it.
        if (!IsBackupContainerName(name))
            continue;
        // The result takes the place of the mark, so the row no longer counts as marked and shows
        // what became of it.
        setCell(row, 2,
            QFile::remove(backupPath(name)) ? QStringLiteral(" gelöscht.") : QStringLiteral("FEHLER"));
        // The archive's container goes as well. A backup need not have one, so the result of this
        // removal is not shown.
        if (!job_.twinExtension.isEmpty())
            QFile::remove(backupPath(twinNameOf(name)));
        keepResponsive();
    }
    busy_ = false;
}
