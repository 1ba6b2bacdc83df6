/*
 * Edits the client's backup path and transport path in two edits that share one folder browser.
 * FormActivate copies MandantDtbuPath and TransportPath into the edits and must run before the
 * dialog is shown. From then on focus events pick the edit the browser follows, Mode remembers it,
 * and a folder or drive chosen in the browser is written back into that edit. The two globals
 * change only in takeValues, which done() calls on the way out.
 */
#include "shell/clients/PathForm.h"

#include "core/base/Common.h"
#include "core/base/Filecopy.h"
#include "core/startup/Globals.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/window/WholeFields.h"
#include "shell/clients/DirectoryList.h"
#include "shell/clients/PathSettings.h"
#include "shell/dialogs/DialogFrame.h"
#include "shell/dialogs/OkCancelRow.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStorageInfo>
#include <QVBoxLayout>

#include <memory>

namespace
{

// Each text opens the sentence that CheckBackupPath ends with "wird der Standard-Sicherungspfad
// ... verwendet!".
const QString kBackupPurpose = QStringLiteral("Zur Datensicherung");
const QString kExportPurpose = QStringLiteral("Zum Datenexport");

// The mount points stand for the drives of the old system.
QStringList driveRoots()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Volumes that are not ready are left out, and a root mounted more than once is listed
        // once.
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    roots.sort();
    return roots;
}

} // namespace

TF_Path::TF_Path(QWidget* parent)
    : QDialog(parent)
{
    QVBoxLayout* layout = SetUpDialog(this, "F_Path", QStringLiteral("Datensicherungspfade einstellen"));
    edBackupPath = NewNamed<QLineEdit>("edBackupPath", this);
    auto* backupLabel = new QLabel(QStringLiteral("Laufwerk oder Verzeichnis für die Daten&sicherung"), this);
    backupLabel->setBuddy(edBackupPath);
    edImportExportPath = NewNamed<QLineEdit>("edImportExportPath", this);
    auto* exportLabel
        = new QLabel(QStringLiteral("Laufwerk oder Verzeichnis für den Daten&export/-import"), this);
    exportLabel->setBuddy(edImportExportPath);
    layout->addWidget(backupLabel);
    layout->addWidget(edBackupPath);
    layout->addWidget(exportLabel);
    layout->addWidget(edImportExportPath);

    cbDrive = NewNamed<QComboBox>("cbDrive", this);
    cbDrive->addItems(driveRoots());
    lbxDir = NewNamed<DirectoryList>("lbxDir", this);
    layout->addWidget(cbDrive);
    layout->addWidget(lbxDir, 1);

    auto* buttons = new QHBoxLayout;
    // Sets btnOK and btnAbbruch, so it has to run before the connects below use them.
    FillOkCancelRow(this, buttons, btnOK, btnAbbruch,
        {.okName = "btnOK",
            .cancelName = "btnAbbruch",
            .placement = OkCancelLook::AtRight,
            .okDefault = false,
            .okText = QStringLiteral("&OK"),
            .cancelText = QStringLiteral("A&bbruch")});
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, btnOK, &QPushButton::click);
    for (QLineEdit* e : {edBackupPath, edImportExportPath}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, &TF_Path::updateChanged);
    }
    lbxDir->installEventFilter(this);
    connect(lbxDir, &DirectoryList::directoryChanged, this, &TF_Path::listChanged);
    // activated is emitted only for a choice by the user, so the setCurrentIndex in ShowPathInList
    // does not run driveChosen and overwrite the edit being shown.
    connect(cbDrive, &QComboBox::activated, this, &TF_Path::driveChosen);
    resize(520, 420);
    // The folders' paths are as long as the program folder's.
    WidenWindowForCutFieldsAlways(*this);
}

QLineEdit* TF_Path::modeEdit() const
{
    return Mode == 0 ? edBackupPath : edImportExportPath;
}

void TF_Path::FormActivate()
{
    edImportExportPath->setText(TransportPath);
    edBackupPath->setText(MandantDtbuPath);
    Mode = 0;
    // Mode is set before this, because the browser's handlers write to the edit that Mode names.
    ShowPathInList(edBackupPath->text());
    updateChanged();
    enterEdit(edBackupPath);
    edBackupPath->setFocus();
}

// A relative or empty path leaves the browser as it was, and a volume missing from cbDrive leaves
// the drive selection alone.
void TF_Path::ShowPathInList(const QString& path)
{
    const QString folder = AddBackslash(path);
    if (!QFileInfo(folder).isAbsolute())
        return;
    const int drive = cbDrive->findText(QStorageInfo(QFileInfo(folder).absolutePath()).rootPath());
    if (drive >= 0)
        cbDrive->setCurrentIndex(drive);
    lbxDir->setDirectory(folder);
}

// Makes edit the one the browser serves. The colour keeps showing which one that is after the
// focus has moved on to the list; the default palette takes the colour off the other edit again.
void TF_Path::enterEdit(QLineEdit* edit)
{
    QLineEdit* other = edit == edBackupPath ? edImportExportPath : edBackupPath;
    QPalette highlighted = edit->palette();
    highlighted.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
    edit->setPalette(highlighted);
    other->setPalette(QPalette());
    Mode = edit == edBackupPath ? 0 : 1;
    ShowPathInList(edit->text());
}

void TF_Path::listChanged()
{
    // Only a folder the user chose replaces the edit: a typed path that does not exist yet stays.
    modeEdit()->setText(AddBackslash(lbxDir->directory()));
    updateChanged();
}

void TF_Path::driveChosen(int index)
{
    // The edit takes the drive's root only when the list could open it; otherwise the typed path
    // stays.
    if (index >= 0 && lbxDir->setDirectory(cbDrive->itemText(index)))
        listChanged();
}

// Upper and lower case do not count as a change: "d:\daten\" against a stored "D:\Daten\" leaves
// Changed false, and done() then asks nothing.
void TF_Path::updateChanged()
{
    Changed = edBackupPath->text().compare(MandantDtbuPath, Qt::CaseInsensitive) != 0
        || edImportExportPath->text().compare(TransportPath, Qt::CaseInsensitive) != 0;
}

bool TF_Path::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::FocusIn) {
        enterEdit(edit);
    } else if (edit && event->type() == QEvent::MouseButtonDblClick) {
        // The focus change reaches this filter again as FocusIn of lbxDir, which opens the folder
        // of the edit just left. Returning true keeps the double-click from also selecting text in
        // the edit.
        lbxDir->setFocus();
        return true;
    } else if (watched == lbxDir && event->type() == QEvent::FocusIn) {
        ShowPathInList(modeEdit()->text());
    }
    return QDialog::eventFilter(watched, event);
}

// Expects the edits as done() has completed them. Each path is judged by itself: a refused one
// keeps its previous global value while the other is still taken over, and the file is written
// with whatever both globals then hold.
void TF_Path::takeValues()
{
    if (CheckBackupPath(edBackupPath->text(), kBackupPurpose, MandantDtbuPath))
        MandantDtbuPath = edBackupPath->text();
    if (CheckBackupPath(edImportExportPath->text(), kExportPurpose, TransportPath))
        TransportPath = edImportExportPath->text();
    SavePaths();
}

// Accepting and rejecting a QDialog both end here, so this is the one place where values are taken
// over. They are dropped only when the dialog was cancelled, something changed and the user
// answered no.
void TF_Path::done(int result)
{
    // An emptied edit stays empty (and is refused), it does not become the root folder.
    for (QLineEdit* e : {edBackupPath, edImportExportPath}) {
        // LoadPaths passes its paths through AddBackslash as well, so a path typed without the
        // final separator is completed before it is compared and stored.
        if (!e->text().isEmpty())
            e->setText(AddBackslash(e->text()));
    }
    updateChanged();
    if (result == QDialog::Accepted || !Changed
        || AskYesNo(QStringLiteral("Möchten Sie die Änderungen speichern?")))
        takeValues();
    QDialog::done(result);
}

void ShowPathsForm()
{
    auto form = std::make_unique<TF_Path>();
    form->FormActivate();
    form->exec();
}
