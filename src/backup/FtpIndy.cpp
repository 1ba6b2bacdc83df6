/*
 * Moves backup containers between the local disk and the FTP vault through one modal window that
 * either uploads or downloads. An upload starts by itself once the window is shown and enciphers
 * and sends row after row. A download connects once to fetch the list, disconnects while the user
 * marks rows, and connects again on Start. Network and cipher work goes through ftpCall, while
 * shared flags block closing, mark a running transfer and carry the wish to abort. Both runs end
 * by turning the Start button into the close button.
 */
#include "backup/FtpIndy.h"

#include "backup/BackupContainer.h"
#include "backup/ContainerCheck.h"
#include "backup/DefUserFtp.h"
#include "backup/OffThread.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/Crypt.h"
#include "core/startup/Globals.h"
#include "platform/db/store/SqliteReason.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/window/WindowFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdio>
#include <limits>

// Expects the long Unix listing with nine columns: type and rights first, size fifth, name from
// the ninth on. Lines with fewer columns give an entry with an empty name, which the callers skip.
FtpListEntry ParseFtpListLine(const QString& line)
{
    QStringList fields = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Some servers leave out the group: "-rw-r--r-- 1 user 1234 May 10 12:00 name" has eight
    // fields with the month in the fifth. An empty field put in at index 2 moves the size to index
    // 4 and the name to index 8.
    if (fields.size() == 8 && !fields[4].isEmpty() && fields[4][0].isLetter())
        fields.insert(2, QString());
    FtpListEntry entry;
    if (!fields.isEmpty() && !fields[0].isEmpty())
        entry.type = fields[0][0].toUpper();
    if (fields.size() >= 5) {
        bool ok = false;
        const qint64 size = fields[4].toLongLong(&ok);
        // A size that is no number or is negative counts as 0.
        entry.size = ok && size > 0 ? size : 0;
    }
    // A name with blanks was split as well, so everything from the ninth field on belongs to it.
    if (fields.size() >= 9)
        entry.name = fields.mid(8).join(QLatin1Char(' '));
    return entry;
}

QString DescribeVaultFile(const QString& name)
{
    const QString unknown = QStringLiteral("Unbekanntes Sicherungsformat");
    // The fixed length makes the cuts below valid: ten characters of date from index 2, three of
    // version from index 13, the kind as last letter. "xx2024-05-10x001.CCB" becomes "Datenbanken
    // vom 2024-05-10 Version 001".
    if (name.size() != 20)
        return unknown;
    QString kind;
    switch (name.back().unicode()) {
    case 'A':
        kind = QStringLiteral("Datenablage ");
        break;
    case 'B':
        kind = QStringLiteral("Datenbanken ");
        break;
    case 'E':
        kind = QStringLiteral("Import/Export-Einstellungen ");
        break;
    case 'L':
        kind = QStringLiteral("Formular-Layouts ");
        break;
    case 'M':
        kind = QStringLiteral("Mahntexte ");
        break;
    case 'T':
        kind = QStringLiteral("Textbausteine ");
        break;
    default:
        kind = unknown;
        break;
    }
    return kind + QStringLiteral("vom ") + name.mid(2, 10) + QStringLiteral(" Version ") + name.mid(13, 3);
}

bool IsVaultDownloadEntry(const FtpListEntry& entry, const QString& kind, const QString& twinKind)
{
    if (!entry.isFile() || !IsBackupContainerName(entry.name))
        return false;
    // An empty kind has to be skipped, because contains() with an empty string is true and would
    // let every container through.
    return (!kind.isEmpty() && entry.name.contains(kind))
        || (!twinKind.isEmpty() && entry.name.contains(twinKind));
}

// ---- The transfer window ----

namespace
{

const QString transferFailedText = QStringLiteral("Transfer konnte nicht ausgeführt werden.");
const QString folderHintText = QStringLiteral(
    "\nÜberprüfen Sie, ob das eingestellte Zielverzeichnis\nauf Ihrem FTP-Server eingerichtet ist!");
const QString listFailedText = QStringLiteral("Listenabruf konnte nicht ausgeführt werden.");
const QString abortedText = QStringLiteral("Der FTP-Transfer wurde abgebrochen");

QString nowText()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" um ")
        + QTime::currentTime().toString(QStringLiteral("hh:mm")) + QStringLiteral(" Uhr");
}

QString freeSpaceText(qint64 freeSpace)
{
    return QStringLiteral("Freier Speicherplatz: ") + QString::number(freeSpace / 1048576)
        + QStringLiteral(" MB");
}

void removeFile(const QString& path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

} // namespace

FtpConnection VaultConnection(const TFtpCnfRec& settings)
{
    FtpConnection c;
    c.host = settings.hostName.trimmed();
    const int colon = c.host.lastIndexOf(QLatin1Char(':'));
    // A port is split off only at a single colon, so a bare IPv6 address stays whole.
    // "server:2121" gives host "server" and port 2121; with "server:0" or "server:abc" the text
    // stays in the host and the port keeps its default.
    if (colon > 0 && colon == c.host.indexOf(QLatin1Char(':'))) {
        bool ok = false;
        const int port = c.host.mid(colon + 1).toInt(&ok);
        if (ok && port > 0 && port < 65536) {
            c.port = port;
            c.host.truncate(colon);
        }
    }
    c.user = settings.userName;
    c.password = settings.password;
    // Explicit TLS whenever the server offers it; the password travels in clear only where the
    // user allowed it.
    c.tls = FtpConnection::Tls::Try;
    c.plainLoginAllowed = settings.plainLoginAllowed;
    return c;
}

bool UploadToTresor(const QString& containerPath)
{
    // Containers are enciphered with the keyword before they are sent, so nothing can start
    // without one. Missing host or login data shows only when connecting.
    if (FtpCnfRec.keyword.isEmpty()) {
        ShowErrorBox(QStringLiteral("Sie müssen zuerst Ihren Ftp-Zugang einrichten!"));
        return false;
    }
    std::unique_ptr<TF_Ftp> window(TF_Ftp::forUpload(containerPath));
    window->exec();
    // The dialog code would not do as the result: the close button accepts the dialog after a
    // failed run too.
    return window->succeeded();
}

bool DownloadFromTresor(const QString& kind, const QString& twinKind, QString& fetchedName)
{
    fetchedName.clear();
    if (FtpCnfRec.keyword.isEmpty()) {
        ShowErrorBox(QStringLiteral("Sie müssen zuerst Ihren Ftp-Zugang einrichten!"));
        return false;
    }
    std::unique_ptr<TF_Ftp> window(TF_Ftp::forDownload(kind, twinKind));
    window->exec();
    fetchedName = window->fetchedFileName();
    // True as soon as one file has arrived, even if a later row failed and the window reported an
    // error.
    return !fetchedName.isEmpty();
}

TF_Ftp* TF_Ftp::forUpload(const QString& uploadPath, QWidget* parent)
{
    auto* window = new TF_Ftp(false, parent);
    window->uploadPath_ = uploadPath;
    return window;
}

TF_Ftp* TF_Ftp::forDownload(const QString& kind, const QString& twinKind, QWidget* parent)
{
    auto* window = new TF_Ftp(true, parent);
    window->kind_ = kind;
    if (!twinKind.isEmpty())
        window->twinKind_ = twinKind;
    return window;
}

TF_Ftp::TF_Ftp(bool downloadMode, QWidget* parent)
    : QDialog(parent)
    , downloadMode_(downloadMode)
    , settings_(FtpCnfRec)
{
    setObjectName(QStringLiteral("F_Ftp"));
    setWindowTitle(QStringLiteral("Ftp-Transfer"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(822, 414);

    Label2 = NewNamed<QLabel>("Label2", this);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label2->setStyleSheet(QStringLiteral("color: red"));
    btnStart = NewNamed<QPushButton>("btnStart", QStringLiteral("Start"), this);
    btnStart->setDefault(true);
    btnAbort = NewNamed<QPushButton>("btnAbort", QStringLiteral("Abbrechen"), this);
    // Keeps the Enter key on Start, the default button, even while Abort has the focus.
    btnAbort->setAutoDefault(false);
    btnAbort->setEnabled(false);
    connect(btnStart, &QPushButton::clicked, this, &TF_Ftp::btnStartClick);
    connect(btnAbort, &QPushButton::clicked, this, &TF_Ftp::btnAbortClick);

    GridUserDn = NewNamed<QTableWidget>("GridUserDn", 0, 3, this);
    GridUserDn->setHorizontalHeaderLabels(
        {QStringLiteral("Dateiname"), QStringLiteral("Kommentar"), QStringLiteral("Wahl")});
    GridUserDn->setColumnWidth(0, 124);
    GridUserDn->setColumnWidth(1, 313);
    GridUserDn->setColumnWidth(2, 51);
    GridUserDn->verticalHeader()->hide();
    GridUserDn->verticalHeader()->setDefaultSectionSize(20);
    GridUserDn->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridUserDn->setSelectionMode(QAbstractItemView::SingleSelection);
    GridUserDn->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(GridUserDn, &QTableWidget::cellClicked, this, [this](int row, int) {
        // The choice can be changed only between the end of the listing and the start of the
        // download; once the close button is there the column shows results.
        if (!downloadMode_ || busy_ || closeButton_)
            return;
        setCell(
            row, 2, cell(row, 2) == QLatin1String("Nein") ? QStringLiteral("Ja") : QStringLiteral("Nein"));
    });

    cbDelFile
        = NewNamed<QCheckBox>("cbDelFile", QStringLiteral("Dateien nach Download vom Server löschen"), this);
    cbDelFile->hide();
    auto* protoLabel = new QLabel(QStringLiteral("Protokoll"), this);
    Proto = NewNamed<QPlainTextEdit>("Proto", this);
    Proto->setReadOnly(true);
    ProgressBar = NewNamed<QProgressBar>("ProgressBar", this);
    ProgressBar->setTextVisible(false);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    StatusBar1 = NewNamed<QStatusBar>("StatusBar1", this);
    StatusBar1->setSizeGripEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(Label2, 1);
    top->addWidget(btnStart);
    top->addWidget(btnAbort);
    auto* right = new QVBoxLayout;
    right->addWidget(cbDelFile);
    right->addWidget(protoLabel);
    right->addWidget(Proto, 1);
    auto* centre = new QHBoxLayout;
    centre->addWidget(GridUserDn, 3);
    centre->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(centre, 1);
    layout->addWidget(ProgressBar);
    layout->addWidget(StatusBar1);

    if (FindMainForm())
        PlaceAtMainForm(this, 100, 100);
    else
        WindowFrame::placeFrame(*this, QPoint(150, 150));
}

void TF_Ftp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window can receive several show events, but the run must start once. The zero timer lets
    // this event finish first, so the work begins from the event loop with the window already
    // shown.
    if (!activated_) {
        activated_ = true;
        QTimer::singleShot(0, this, &TF_Ftp::FormActivate);
    }
}

void TF_Ftp::reject()
{
    // Escape comes here without a close event, so both ways out need the check. A running step
    // still uses this window and its connection, and closing would let the caller destroy them.
    if (!busy_)
        QDialog::reject();
}

void TF_Ftp::closeEvent(QCloseEvent* event)
{
    if (busy_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TF_Ftp::FormActivate()
{
    // The window may have been closed between the show event and the timer; no transfer may start
    // then.
    if (!isVisible())
        return;
    if (downloadMode_)
        runList();
    else
        runUpload();
}

void TF_Ftp::protocol(const QString& line)
{
    Proto->appendPlainText(line);
}

void TF_Ftp::setCell(int row, int column, const QString& text)
{
    // A new table row has no items yet, so the first write to a cell creates one, which the table
    // then owns.
    QTableWidgetItem* item = GridUserDn->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        GridUserDn->setItem(row, column, item);
    }
    item->setText(text);
}

QString TF_Ftp::cell(int row, int column) const
{
    const QTableWidgetItem* item = GridUserDn->item(row, column);
    return item ? item->text() : QString();
}

int TF_Ftp::addRow(const QString& name, const QString& comment, const QString& choice)
{
    const int row = GridUserDn->rowCount();
    GridUserDn->setRowCount(row + 1);
    setCell(row, 0, name);
    setCell(row, 1, comment);
    setCell(row, 2, choice);
    return row;
}

void TF_Ftp::selectRow(int row)
{
    GridUserDn->setCurrentCell(row, 0);
    GridUserDn->scrollToItem(GridUserDn->item(row, 0));
}

// From here on btnStartClick closes the window instead of starting a run, and clicks in the grid
// have no effect.
void TF_Ftp::finishAsCloseButton()
{
    btnStart->setEnabled(true);
    btnStart->setText(QStringLiteral("S&chließen"));
    closeButton_ = true;
    btnAbort->setEnabled(false);
}

QString TF_Ftp::localFolder() const
{
    // An upload reads from the folder its container lies in, a download writes to the client's
    // backup folder.
    if (!downloadMode_)
        return QFileInfo(uploadPath_).absolutePath();
    return MandantDtbuPath;
}

QString TF_Ftp::tempPath(const QString& name) const
{
    // Holds the enciphered form in both directions. sendRow and fetchRow remove it again whatever
    // the outcome.
    return ProgramFolder + QStringLiteral("Ftptemp") + name;
}

FtpClient::Progress TF_Ftp::progressReporter()
{
    return [this](qint64 done, qint64 total) {
        // The report comes from within a step that runs off the window's thread, and widgets may
        // be touched only on that thread, hence the queued call.
        QMetaObject::invokeMethod(
            this,
            [this, done, total] {
                // Without a known total the maximum set before stays in force; for a download that
                // is the size from the listing.
                if (total > 0)
                    FtpWorkBegin(total);
                FtpWork(done);
            },
            Qt::QueuedConnection);
    };
}

void TF_Ftp::FtpWorkBegin(qint64 expected)
{
    progressScale_ = 1;
    // The progress bar counts in int. 5368709120 bytes exceed that, so the scale becomes 1024 and
    // the maximum 5242880. FtpWork divides by the same scale.
    while (expected / progressScale_ > std::numeric_limits<int>::max())
        progressScale_ *= 1024;
    ProgressBar->setMaximum(int(expected / progressScale_));
}

void TF_Ftp::FtpWork(qint64 done)
{
    // Capped at the maximum, because more bytes can arrive than the listing announced and the bar
    // ignores values outside its range.
    ProgressBar->setValue(int(qMin<qint64>(done / progressScale_, ProgressBar->maximum())));
}

void TF_Ftp::FtpConnected()
{
    StatusBar1->showMessage(QStringLiteral("Verbunden"));
    protocol(QStringLiteral("FTP-Verbindung aktiv"));
    connected_ = true;
}

// Runs a blocking step off the window's thread and hands back its result. The steps capture locals
// by reference, which relies on RunOffThread returning only after the step has ended.
bool TF_Ftp::ftpCall(const std::function<bool()>& step)
{
    bool ok = false;
    RunOffThread([&] { ok = step(); });
    return ok;
}

bool TF_Ftp::connectFtp()
{
    StatusBar1->showMessage(QStringLiteral("Verbinde mit FTP-Server. Einen Moment bitte..."));
    btnAbort->setEnabled(false);
    // disconnectFtp leaves this flag set, so without the reset a failed second connection would
    // pass for the one made for the listing.
    connected_ = false;
    const FtpConnection connection = VaultConnection(settings_);
    if (ftpCall([&] { return Ftp.connectToServer(connection); })) {
        FtpConnected();
        // A running transfer can be stopped.
        btnAbort->setEnabled(true);
        return true;
    }
    btnAbort->setEnabled(true);
    StatusBar1->clearMessage();
    protocol(Ftp.lastError());
    if (Ftp.plainLoginRefused())
        ShowErrorBox(Ftp.lastError()); // the user's internet access is not the cause
    else
        ShowErrorBox(
            QStringLiteral("Keine FTP-Verbindung möglich!\nStellen Sie sicher, dass Ihr Internetzugang "
                           "aktiv\noder auf \"automatisch verbinden\" eingestellt ist!"));
    return false;
}

void TF_Ftp::disconnectFtp()
{
    // connected_ is left alone on purpose of the callers' order: runUpload still reads it after
    // disconnecting to decide on success.
    ftpCall([this] {
        Ftp.disconnect();
        return true;
    });
    StatusBar1->clearMessage();
}

bool TF_Ftp::enterVaultFolder(bool create)
{
    const QString folder = settings_.vaultFolder;
    // No folder set means staying in the directory the login led to.
    if (folder.isEmpty())
        return true;
    if (ftpCall([&] { return Ftp.changeDir(folder); }))
        return true;
    // Only an upload creates the folder; for a download a folder that cannot be entered is a
    // failure.
    if (!create)
        return false;
    abortFlag_ = false;
    return ftpCall([&] { return Ftp.makeDir(folder) && Ftp.changeDir(folder); });
}

// ---- Upload ----

void TF_Ftp::fillUploadList()
{
    auto addContainer = [this](const QString& path, bool reportMissing) {
        QFile file(path);
        QString header;
        const bool opened = file.open(QIODevice::ReadOnly);
        // Taken right after open(), before other calls can overwrite errno. It is used only if the
        // file did not open; a file that opens but has no readable header is reported as damaged.
        const int cause = errno;
        if (!opened || !ReadBackupHeaderName(path, header)) {
            if (reportMissing) {
                // The cause below the message the worker knows: the drive's, or a container cut short.
                ShowErrorBox(QStringLiteral("Datei %1 kann nicht geöffnet werden!\n").arg(path)
                    + (opened ? QStringLiteral("Die Sicherungsdatei ist beschädigt.")
                              : FileErrnoReasonText(cause)));
                // Makes runUpload skip the connection altogether. For the accompanying container,
                // which may be absent, the entry is simply left out.
                abortFlag_ = true;
            }
            return;
        }
        addRow(QFileInfo(path).fileName(), header, QStringLiteral("Ja"));
    };
    addContainer(uploadPath_, true);
    // A CCB container takes the CCA file of the same base name along if there is one: "name.CCB"
    // looks for "name.CCA" in the same folder.
    if (!abortFlag_ && uploadPath_.contains(QLatin1String("CCB"))) {
        const QFileInfo info(uploadPath_);
        addContainer(
            QDir(info.absolutePath()).filePath(info.completeBaseName() + QStringLiteral(".CCA")), false);
    }
}

qint64 TF_Ftp::usedSpace()
{
    QStringList lines;
    if (!ftpCall([&] { return Ftp.list(lines); }))
        return 0;
    qint64 used = 0;
    for (const QString& line : lines) {
        const FtpListEntry entry = ParseFtpListLine(line);
        if (!entry.isFile() || entry.name.isEmpty())
            continue;
        qint64 size = -1;
        // The step returns true in any case, since the answer is in size. A negative value means
        // the server gave none, and the size from the listing is used instead.
        ftpCall([&] {
            size = Ftp.size(entry.name);
            return true;
        });
        used += size >= 0 ? size : entry.size;
    }
    return used;
}

bool TF_Ftp::sendRow(int row, qint64& freeSpace)
{
    const QString name = cell(row, 0);
    const QString local = QDir(localFolder()).filePath(name);
    const qint64 size = QFileInfo(local).size();
    // Equal size is refused as well. Once freeSpace is 0 or negative no file passes, not even an
    // empty one.
    if (size >= freeSpace) {
        const QString text = QStringLiteral("Nicht genügend Speicherplatz auf dem Server!");
        ShowErrorBox(text);
        protocol(text);
        setCell(row, 2, QStringLiteral("ERR"));
        return false;
    }
    const QString temp = tempPath(name);
    const QString keyword = settings_.keyword;
    QString cryptError;
    // btnAbortClick sets abortNow_ and stops the connection only while this flag is up. abortNow_
    // is cleared before the step starts, so a request meant for an earlier file does not stop this
    // one.
    transferInProgress_ = true;
    abortNow_ = false;
    bool aborted = false;
    const bool ok = ftpCall([&] {
        try {
            // The enciphered copy is what gets sent; the container itself is only read.
            EncryptFile(local, temp, keyword);
        } catch (const ECryptError& e) {
            cryptError = e.message();
            return false;
        }
        // Ftp.abort() acts on the connection and cannot interrupt the cipher, so a request made
        // meanwhile is honoured here, before anything is sent.
        if (abortNow_) {
            aborted = true;
            return false;
        }
        if (Ftp.store(temp, name, progressReporter()))
            return true;
        // No half-sent container is left in the vault under its name.
        Ftp.remove(name);
        return false;
    });
    transferInProgress_ = false;
    removeFile(temp);
    // Each cause is reported in its own way: a cipher error in a box, an abort and a connection
    // error in the protocol.
    if (!cryptError.isEmpty())
        ShowErrorBox(cryptError);
    protocol(name + (ok ? QStringLiteral(" (OK)") : QStringLiteral(" (ERR)")));
    if (!ok) {
        if (aborted)
            protocol(abortedText);
        else if (cryptError.isEmpty())
            protocol(Ftp.lastError());
        setCell(row, 2, QStringLiteral("ERR"));
        return false;
    }
    setCell(row, 2, QStringLiteral("OK"));
    // The next row is measured against what this one left over.
    freeSpace -= size;
    protocol(freeSpaceText(freeSpace));
    return true;
}

void TF_Ftp::runUpload()
{
    busy_ = true;
    Proto->clear();
    abortFlag_ = false;
    btnStart->setEnabled(false);
    btnAbort->setEnabled(true);
    Label2->setText(QStringLiteral("Daten werden versendet..."));
    fillUploadList();

    if (!abortFlag_) {
        // The order matters: the folder can be entered only on a live connection, and a failed
        // connection skips it.
        const bool entered = connectFtp() && enterVaultFolder(true);
        if (!entered || abortFlag_) {
            ShowErrorBox(transferFailedText + folderHintText);
            protocol(transferFailedText);
            abortFlag_ = true;
        } else {
            // The quota counts in millions of bytes: 100 with 30000000 bytes in use leaves
            // 70000000. The result is negative when the vault already holds more than the quota,
            // and sendRow then refuses the first file.
            qint64 freeSpace = qint64(settings_.quotaMB) * 1000000 - usedSpace();
            protocol(freeSpaceText(freeSpace));
            protocol(QStringLiteral("Transfer zum Ftp-Server beginnt."));
            // The flag is tested before each row, so an abort or a failed file leaves the
            // remaining rows unsent.
            for (int row = 0; row < GridUserDn->rowCount() && !abortFlag_; ++row) {
                if (cell(row, 2) != QLatin1String("Ja"))
                    continue;
                selectRow(row);
                setCell(row, 2, QStringLiteral("senden.."));
                // A file that could not be sent makes the whole run a failure.
                if (!sendRow(row, freeSpace))
                    abortFlag_ = true;
            }
        }
        if (connected_)
            disconnectFtp();
    }
    // Needs both: a connection that came about and no abort or error since.
    succeeded_ = connected_ && !abortFlag_;

    busy_ = false;
    finishAsCloseButton();
    Label2->clear();
    ProgressBar->setValue(0);
    protocol(QStringLiteral("Upload beendet: ") + nowText());
    if (succeeded_)
        ShowNoticeBox(QStringLiteral("Datentransfer beendet"));
    else
        ShowErrorBox(QStringLiteral("Beim DatenTransfer ist ein Fehler aufgetreten!"));
}

// ---- Download ----

void TF_Ftp::runList()
{
    busy_ = true;
    cbDelFile->setChecked(false);
    cbDelFile->show();
    Label2->setText(QStringLiteral("Datenliste wird abgerufen..."));
    btnStart->setEnabled(false);
    btnAbort->setEnabled(true);
    abortFlag_ = false;
    // Rows and fileSizes_ run in parallel, entry i belonging to row i, so they are emptied, filled
    // and sorted together.
    GridUserDn->setRowCount(0);
    fileSizes_.clear();

    const bool connected = connectFtp();
    protocol(QStringLiteral("Liste der bereitstehenden Daten wird abgerufen"));
    if (!connected || !enterVaultFolder(false) || abortFlag_) {
        // After an abort by the user the box would only repeat what they already know.
        if (!abortFlag_)
            ShowErrorBox(listFailedText + folderHintText);
        protocol(listFailedText);
        abortFlag_ = true;
    } else {
        QStringList lines;
        if (ftpCall([&] { return Ftp.list(lines); })) {
            for (const QString& line : lines) {
                if (abortFlag_)
                    break;
                const FtpListEntry entry = ParseFtpListLine(line);
                if (!IsVaultDownloadEntry(entry, kind_, twinKind_))
                    continue;
                addRow(entry.name, DescribeVaultFile(entry.name), QStringLiteral("Nein"));
                fileSizes_.append(entry.size);
            }
        } else {
            // A failed listing adds no rows and so ends below like an empty vault; its cause
            // stands in the protocol.
            protocol(Ftp.lastError());
        }
        protocol(QStringLiteral("Listenabruf beendet."));
    }
    // No connection is held while the user chooses; runDownload opens a new one.
    if (connected_)
        disconnectFtp();
    // A list cut short is dropped, so the window goes straight to its close state instead of
    // offering part of the vault.
    if (abortFlag_) {
        GridUserDn->setRowCount(0);
        fileSizes_.clear();
    }
    busy_ = false;

    if (GridUserDn->rowCount() == 0) {
        Label2->clear();
        finishAsCloseButton();
        ShowErrorBox(QStringLiteral("Es stehen keine Dateien zum Download bereit!"));
        return;
    }
    Label2->setText(QStringLiteral("Bitte Dateien markieren"));
    // Newest first, keeping each row's listed size with it.
    QVector<int> order(GridUserDn->rowCount());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    QStringList names;
    for (int i = 0; i < order.size(); ++i)
        names << cell(i, 0);
    // Sorts row numbers instead of rows, so names and sizes can follow the same order. Names with
    // equal keys keep the order of the server's list.
    std::stable_sort(order.begin(), order.end(),
        [&](int a, int b) { return BackupNameSortKey(names[a]) > BackupNameSortKey(names[b]); });
    // The copy is needed because fileSizes_ is overwritten in place: with order 2, 0, 1 the first
    // step replaces entry 0, which row 1 still has to receive.
    const QVector<qint64> sizes = fileSizes_;
    for (int i = 0; i < order.size(); ++i) {
        const QString name = names[order[i]];
        setCell(i, 0, name);
        setCell(i, 1, DescribeVaultFile(name));
        setCell(i, 2, QStringLiteral("Nein"));
        fileSizes_[i] = sizes[order[i]];
    }
    btnStart->setEnabled(true);
    // Abort stays available while the user chooses; as no run is active it then turns Start into
    // the close button.
    btnAbort->setEnabled(true);
}

bool TF_Ftp::fetchRow(int row)
{
    const QString name = cell(row, 0);
    const QString temp = tempPath(name);
    const QString target = QDir(localFolder()).filePath(name);
    // Deciphered beside the target and checked before it takes the target's place.
    const QString staged = QDir(localFolder()).filePath(QStringLiteral(".") + name + QStringLiteral(".neu"));
    const QString keyword = settings_.keyword;
    QString error;
    QDir().mkpath(localFolder());
    transferInProgress_ = true;
    abortNow_ = false;
    const bool ok = ftpCall([&] {
        // A leftover from an earlier run must not be mistaken for the new download.
        QFile::remove(temp);
        if (abortNow_ || !Ftp.retrieve(name, temp, progressReporter())) {
            error = abortNow_ ? abortedText : Ftp.lastError();
            return false;
        }
        try {
            // The deciphered data goes to the staged name, so a wrong keyword or a broken file
            // leaves an existing target untouched.
            DecryptFile(temp, staged, keyword);
        } catch (const ECryptError& e) {
            error = e.message();
            return false;
        }
        if (!CheckBackupContainerFile(staged)) {
            error = QStringLiteral("Die Datei %1 ist nach dem Entschlüsseln keine gültige Sicherungsdatei.\n"
                                   "Bitte prüfen Sie den Chiffrierschlüssel.")
                        .arg(name);
            return false;
        }
        // On POSIX systems this replaces an existing target in one step, where QFile::rename would
        // refuse. Both names lie in the same folder, so the move stays on one file system.
        if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) != 0) {
            error = QStringLiteral("Die Sicherungsdatei %1 kann nicht im Sicherungsverzeichnis abgelegt "
                                   "werden: ")
                        .arg(name)
                + FileErrnoReasonText(errno);
            return false;
        }
        return true;
    });
    transferInProgress_ = false;
    removeFile(temp);
    // After success the staged name no longer exists and this does nothing; after a failure it
    // clears away the rejected file.
    removeFile(staged);
    if (!ok) {
        ShowErrorBox(QStringLiteral("Decrypt-Error:") + error);
        protocol(name + QStringLiteral(" (ERR)"));
        setCell(row, 2, QStringLiteral("ERR"));
        return false;
    }
    protocol(name + QStringLiteral(" (OK)"));
    setCell(row, 2, QStringLiteral("OK"));
    // The first success is kept. Rows run from newest to oldest, so the caller gets the newest of
    // the files fetched.
    if (fetchedFileName_.isEmpty())
        fetchedFileName_ = name;
    // Reached only when the checked file is in its place. If the deletion fails, that goes to the
    // protocol and the download still counts as successful.
    if (cbDelFile->isChecked()) {
        if (ftpCall([&] { return Ftp.remove(name); }))
            protocol(name + QStringLiteral(" vom Server gelöscht."));
        else
            protocol(Ftp.lastError());
    }
    return true;
}

void TF_Ftp::runDownload()
{
    abortFlag_ = false;
    bool marked = false;
    // Checked before busy_ is set and any button changes, so the user can go on marking rows after
    // the message.
    for (int row = 0; row < GridUserDn->rowCount(); ++row)
        marked = marked || cell(row, 2) == QLatin1String("Ja");
    if (!marked) {
        ShowErrorBox(QStringLiteral("Sie haben keine Listeneinträge gewählt!"));
        return;
    }
    busy_ = true;
    btnStart->setEnabled(false);
    btnAbort->setEnabled(true);
    Label2->setText(QStringLiteral("Daten werden heruntergeladen..."));

    if (!connectFtp() || !enterVaultFolder(false)) {
        ShowErrorBox(transferFailedText + folderHintText);
        protocol(transferFailedText);
        abortFlag_ = true;
    } else {
        protocol(QStringLiteral("Transfer vom Ftp-Server beginnt."));
        for (int row = 0; row < GridUserDn->rowCount(); ++row) {
            if (cell(row, 2) != QLatin1String("Ja"))
                continue;
            selectRow(row);
            setCell(row, 2, QStringLiteral("empf..."));
            // At least 1, because a range of 0 to 0 turns the progress bar into a busy indicator.
            FtpWorkBegin(qMax<qint64>(1, fileSizes_.value(row)));
            // A file that could not be fetched makes the whole run a failure.
            if (!fetchRow(row)) {
                abortFlag_ = true;
                // The rows after a failed one are not tried and keep their "Ja".
                break;
            }
        }
    }
    if (connected_)
        disconnectFtp();
    succeeded_ = !abortFlag_;

    busy_ = false;
    finishAsCloseButton();
    ProgressBar->setValue(0);
    protocol(QStringLiteral("Download beendet: ") + nowText());
    if (succeeded_)
        ShowNoticeBox(QStringLiteral("Datenaustausch beendet"));
    else
        ShowErrorBox(QStringLiteral("Beim Datenaustausch ist ein Fehler aufgetreten!"));
}

// ---- Buttons ----

void TF_Ftp::btnStartClick()
{
    if (busy_)
        return;
    if (closeButton_) {
        accept();
        return;
    }
    // In upload mode a click before the run has begun does nothing, as FormActivate starts it.
    if (downloadMode_)
        runDownload();
}

void TF_Ftp::btnAbortClick()
{
    // Set in any case, so that a run between two transfers sees it wherever it tests the flag.
    abortFlag_ = true;
    if (transferInProgress_) {
        // Set before the connection is stopped, so the step that returns from the broken transfer
        // already finds the reason and can tell an abort from an error.
        abortNow_ = true;
        Ftp.abort();
        ShowErrorBox(abortedText);
        protocol(abortedText);
    }
    protocol(QStringLiteral("Die Funktion wurde abgebrochen"));
    protocol(QStringLiteral("Beendet: ") + nowText());
    btnAbort->setEnabled(false);
    // While a step still winds down it turns the start button into the close button itself.
    if (!busy_)
        finishAsCloseButton();
}
