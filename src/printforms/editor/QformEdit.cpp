/*
 * Manages the print forms in a window with two linked lists over the same registry table:
 * protected base forms on the left, the user's variants of the selected one on the right. A
 * variant is a registry row plus a layout file named by that row, and the commands for copying,
 * importing and deleting handle both. Button clicks run through RunDbAction, and table events keep
 * the buttons matched to the current row. The tables must be opened before the window is shown and
 * closed afterwards, as ShowQformEdit() does.
 */
#include "printforms/editor/QformEdit.h"

#include "backup/BackupFrontEnd.h"
#include "core/base/Common.h"
#include "core/base/Filecopy.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DsTools.h"
#include "core/startup/Globals.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/FormPlacement.h"
#include "platform/ui/window/WindowFrame.h"
#include "printforms/editor/RepGen.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"

#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace
{

const QString kRegistryDb = QStringLiteral("TuloDB");
const QString kRegistryTable = QStringLiteral("QrFrmDef.DB");
// Five characters stand between the prefix and the extension, as in ORM10001.QFD.
const QString kLayoutMask = QStringLiteral("ORM?????.QFD");
// The form types whose variants may take over the layout of invoice form 10001.
constexpr int kHeadCopyTypes[] = {11000, 12000, 13000, 14000, 40000, 57000, 76000};

// Constructor and done() both use this, so that they read and write the same section of the same
// file.
FormPlacement placement()
{
    return FormPlacement(QStringLiteral("VRPlan01.ini"), QStringLiteral("Formedit"));
}

} // namespace

// Links the tables, builds the controls, connects the commands and restores the window last. The
// tables stay closed here; OpenTables() opens them.
TF_QformEdit::TF_QformEdit(QWidget* parent)
    : QDialog(parent)
    , TabFDSys(new Table(kRegistryDb, kRegistryTable, this))
    , TabFDUser(new Table(kRegistryDb, kRegistryTable, this))
    , DsFDSys(new DataSource(TabFDSys, this))
    , DsFDUser(new DataSource(TabFDUser, this))
{
    setObjectName(QStringLiteral("F_QformEdit"));
    setWindowTitle(QStringLiteral("Druckformulare verwalten"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    resize(708, 622);

    // The base forms are for selection only; changes go through TabFDUser.
    TabFDSys->setReadOnly(true);
    TabFDSys->setIndexName(QStringLiteral("I_Comment"));
    TabFDSys->setFilter(QStringLiteral("Q_Protect='true'"));
    TabFDSys->setFiltered(true);
    TabFDUser->setIndexName(QStringLiteral("Q_I_Formtype"));
    TabFDUser->setFilter(QStringLiteral("Q_Protect='false'"));
    TabFDUser->setFiltered(true);
    // Master and detail: only variants with the Q_FormType of the selected base form are listed,
    // and the index on that field serves the link.
    TabFDUser->setMasterSource(TabFDSys);
    TabFDUser->setMasterFields(QStringLiteral("Q_FormType"));
    // Append calls this, so each new variant gets its id, type and file name before the user can
    // edit the row.
    TabFDUser->onNewRecord = [this](Table& t) { newRecord(t); };
    TabFDUser->afterScroll = [this](Table&) { updateButtons(); };
    TabFDUser->afterPost = [this](Table&) { updateButtons(); };
    // Scrolling and posting don't cover the start of an edit or a cancel, so the state of the data
    // source is watched as well.
    connect(DsFDUser, &DataSource::stateChanged, this, [this] { updateButtons(); });
    connect(DsFDUser, &DataSource::layoutChanged, this, [this] { updateButtons(); });

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* fileLabel = new QLabel(QStringLiteral("Dateiname"), this);
    DBEditFilename = NewNamed<DbEdit>("DBEditFilename", this);
    DBEditFilename->bind(DsFDUser, QStringLiteral("Q_Filename"));
    // The file name follows from the form id; newRecord() sets it and the user can only read or
    // copy it.
    DBEditFilename->setDataReadOnly(true);
    DBEditFilename->setFocusPolicy(Qt::ClickFocus);
    fileLabel->setBuddy(DBEditFilename);
    BtnBackup = NewNamed<QPushButton>("BtnBackup", QStringLiteral("Formular-Layouts sichern"), this);
    QFont bold = BtnBackup->font();
    bold.setBold(true);
    BtnBackup->setFont(bold);
    top->addWidget(fileLabel);
    top->addWidget(DBEditFilename, 1);
    top->addWidget(BtnBackup);
    layout->addLayout(top);

    // Holds a reference to the member pointer, so the loop below fills BtnNew, BtnCopy and the
    // others. Shortcuts and connections must come after that loop.
    struct ButtonDef {
        QPushButton*& button;
        const char* name;
        const char* caption;
        const char* hint;
    };
    const ButtonDef defs[] = {
        {BtnNew, "BtnNew", "&Neu", "Neues Formular erstellen"},
        {BtnCopy, "BtnCopy", "&Kopieren", "Neues Formular erstellen"},
        {BtnImport, "BtnImport", "&Importieren", "Formular bearbeiten"},
        {BtnPost, "BtnPost", "Überneh&men", "Übernehmen"},
        {BtnEdit, "BtnEdit", "&Bearbeiten", "Formular bearbeiten"},
        {BtnHeadCopy, "BtnHeadCopy", "Kopf-Kopie", "Neues Formular erstellen"},
        {BtnDelete, "BtnDelete", "&Löschen", "Löschen"},
        {BtnCancel, "BtnCancel", "&Abbrechen", "Abbrechen"},
        {BtnInfo, "BtnInfo", "&?Info?", ""},
    };
    auto* commands = new QHBoxLayout;
    commands->setSpacing(2);
    for (const ButtonDef& d : defs) {
        d.button = new QPushButton(QString::fromUtf8(d.caption), this);
        d.button->setObjectName(QLatin1String(d.name));
        d.button->setToolTip(QString::fromUtf8(d.hint));
        // In a dialog, push buttons are auto-default; without this, Enter could trigger a command
        // such as Löschen.
        d.button->setAutoDefault(false);
        commands->addWidget(d.button);
    }
    BtnPost->setShortcut(Qt::Key_F10);
    BtnCancel->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
    commands->addStretch();
    layout->addLayout(commands);

    Splitter1 = NewNamed<QSplitter>("Splitter1", Qt::Horizontal, this);
    DBGridSys = NewNamed<DbGrid>("DBGridSys", Splitter1);
    DBGridSys->setReadOnly(true);
    DBGridSys->setRowSelect(true);
    DBGridSys->setAutoSort(false);
    DBGridSys->setDataSource(DsFDSys);
    DBGridSys->setColumns({{QStringLiteral("Q_Comment"), QStringLiteral("Grundformular"), 260}});
    DBGridUser = NewNamed<DbGrid>("DBGridUser", Splitter1);
    DBGridUser->setAutoSort(false);
    DBGridUser->setDataSource(DsFDUser);
    DBGridUser->setColumns(
        {{QStringLiteral("Q_Comment"), QStringLiteral("Benutzerdefinierte Formulare"), 383}});
    Splitter1->addWidget(DBGridSys);
    Splitter1->addWidget(DBGridUser);
    Splitter1->setStretchFactor(1, 1);
    // Both lists show their form names whole; the window grows to them.
    for (DbGrid* grid : {DBGridSys, DBGridUser})
        grid->setKeepAllColumnsInView(true);
    layout->addWidget(Splitter1, 1);

    // Wraps a member function for a click signal. The handler pointer is copied into the lambda,
    // since the connection outlives this constructor.
    const auto run = [this](void (TF_QformEdit::*handler)()) {
        return [this, handler] { RunDbAction([this, handler] { (this->*handler)(); }); };
    };
    connect(BtnNew, &QPushButton::clicked, this, run(&TF_QformEdit::NewClick));
    connect(BtnCopy, &QPushButton::clicked, this, run(&TF_QformEdit::CopyClick));
    connect(BtnImport, &QPushButton::clicked, this, run(&TF_QformEdit::ImportClick));
    connect(BtnEdit, &QPushButton::clicked, this, run(&TF_QformEdit::EditClick));
    connect(BtnHeadCopy, &QPushButton::clicked, this, run(&TF_QformEdit::HeadCopyClick));
    connect(BtnDelete, &QPushButton::clicked, this, run(&TF_QformEdit::DeleteClick));
    connect(BtnBackup, &QPushButton::clicked, this, run(&TF_QformEdit::BackupClick));
    connect(BtnInfo, &QPushButton::clicked, this, run(&TF_QformEdit::InfoClick));
    connect(BtnPost, &QPushButton::clicked, this, [this] { RunDbAction([this] { TabFDUser->post(); }); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { RunDbAction([this] { TabFDUser->cancel(); }); });

    // A replaceable function, so the import can get its folder without the system dialog.
    ChooseImportFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Verzeichnis auswählen"), start);
    };

    // Comes after the splitter has its two panes, because the stored sizes apply to them.
    FormPlacement stored = placement();
    stored.storeWindow(this, FormPlacement::Position | FormPlacement::Size);
    stored.storeProperty(Splitter1, QStringLiteral("Sizes"));
    stored.restore();
    updateButtons();
    DBGridSys->setFocus();
}

TF_QformEdit::~TF_QformEdit() = default;

// Opens only what is still closed, so a second call does no harm; the master comes before the
// detail.
void TF_QformEdit::OpenTables()
{
    if (!TabFDSys->isActive())
        TabFDSys->open();
    if (!TabFDUser->isActive())
        TabFDUser->open();
    updateButtons();
}

// Discards an edit that was not posted, then closes the detail before its master.
void TF_QformEdit::CloseTables()
{
    if (TabFDUser->isActive() && DsFDUser->isEditing())
        TabFDUser->cancel();
    TabFDUser->close();
    TabFDSys->close();
}

// Returns the lowest unused id from type + 1 to type + 99, or 0 when the type is invalid or the
// range is full. For type 10000 with row 10001 taken and a file already there for 10002, the
// result is 10003.
int TF_QformEdit::FirstFreeFormId(int formType)
{
    if (formType <= 0)
        return 0;
    // A table object of its own, so the search neither moves the cursor of the visible lists nor
    // is limited by their filters.
    Table forms(kRegistryDb, kRegistryTable);
    forms.open();
    // Ids stay within the type's family, so that every variant can be printed.
    for (int id = formType + 1; id < formType + 100; ++id) {
        if (forms.findKey({id}))
            continue;
        // A layout file without a row also blocks its id; otherwise a new form would start with
        // that old layout.
        if (QFile::exists(PrintFormPath(id)))
            continue;
        return id;
    }
    return 0;
}

// Fills the key fields of a new variant from the selected base form. With no base form the type is
// 0, FirstFreeFormId() returns 0 and the new record is refused.
void TF_QformEdit::newRecord(Table& table)
{
    const int type = TabFDSys->isActive() && !TabFDSys->isEmpty()
        ? FieldAsIntDef(TabFDSys, QStringLiteral("Q_FormType"), 0)
        : 0;
    const int id = FirstFreeFormId(type);
    if (id == 0) {
        ShowErrorBox(QStringLiteral("Ungültiger Formular-Typ"));
        // The message has been shown already; the exception leaves before any field is set.
        throw EAbort();
    }
    table.fieldByName(QStringLiteral("QF_ID"))->setAsInteger(id);
    table.fieldByName(QStringLiteral("Q_FormType"))->setAsInteger(type);
    table.fieldByName(QStringLiteral("Q_Protect"))->setAsBoolean(false);
    table.fieldByName(QStringLiteral("Q_Filename"))->setAsString(PrintFormFileName(id));
    // The name is left for the user; CopyClick() fills it with the old one.
    table.fieldByName(QStringLiteral("Q_Comment"))->clear();
}

// Only starts the row through newRecord(); the user names it and posts it with Übernehmen.
void TF_QformEdit::NewClick()
{
    TabFDUser->append();
    DBGridUser->setFocus();
}

void TF_QformEdit::CopyClick()
{
    // Read name and title before append(): afterwards the current record is the new one, and
    // Q_Filename names the target.
    const QString oldFile = FieldAsStrDef(TabFDUser, QStringLiteral("Q_Filename"), QString());
    const QString oldTitle = FieldAsStrDef(TabFDUser, QStringLiteral("Q_Comment"), QString());
    const QString source = LayoutFilePath(oldFile);
    TabFDUser->append();
    TabFDUser->fieldByName(QStringLiteral("Q_Comment"))->setAsString(oldTitle);
    const QString target = LayoutFilePath(TabFDUser->fieldByName(QStringLiteral("Q_Filename"))->asString());
    // A variant without a file of its own gets none; the copy may fail unreported.
    if (!source.isEmpty() && !target.isEmpty() && QFile::exists(source))
        CopyFileKeepDate(source, target);
    DBGridUser->setFocus();
}

// Returns the full path of the selected variant's file, or an empty string after telling the user,
// so callers just return.
QString TF_QformEdit::selectedLayoutPath()
{
    const QString name = FieldAsStrDef(TabFDUser, QStringLiteral("Q_Filename"), QString());
    const QString path = LayoutFilePath(name);
    if (path.isEmpty())
        ShowErrorBox(QStringLiteral("Ungültiger Dateiname für ein Formular-Layout:\n") + name);
    return path;
}

void TF_QformEdit::EditClick()
{
    if (TabFDUser->isEmpty() || TabFDUser->eof())
        return;
    // Settles a row still being edited before its fields are read for the editor.
    TabFDUser->checkBrowseMode();
    const QString path = selectedLayoutPath();
    if (path.isEmpty())
        return;
    // Lives until this function returns, so it covers the whole call of the layout editor.
    AutoRefreshGuard noRefresh;
    OpenLayoutEditor(FieldAsIntDef(TabFDUser, QStringLiteral("Q_FormType"), 0),
        FieldAsStrDef(TabFDUser, QStringLiteral("Q_Comment"), QString()), path, x() + 42, y());
}

void TF_QformEdit::HeadCopyClick()
{
    // An empty list gives type 0, which is not in the allowed list, so it ends in the same message
    // as a form of the wrong type.
    const int type = TabFDUser->isEmpty() ? 0 : FieldAsIntDef(TabFDUser, QStringLiteral("Q_FormType"), 0);
    if (std::find(std::begin(kHeadCopyTypes), std::end(kHeadCopyTypes), type) == std::end(kHeadCopyTypes)) {
        ShowErrorBox(QStringLiteral("Funktion ist für dieses Formular nicht erlaubt!"));
        return;
    }
    if (!AskYesNo(
            QStringLiteral("Aktuelles Formular an das erste Rechnungsformular (ORM10001.QFD) anpassen?")))
        return;
    const QString target = selectedLayoutPath();
    if (target.isEmpty())
        return;
    // Only the layout file is replaced; the registry row keeps its id, type and title.
    if (CopyFileKeepDate(PrintFormPath(10001), target))
        ShowNoticeBox(QStringLiteral("Aktuelles Formular wurde an Rechnungslayout 1 angepasst"));
    else
        ShowErrorBox(QStringLiteral("Die Formularanpassung ist fehlgeschlagen.\nPrüfen Sie, ob "
                                    "Rechnungsformular 1 (QRM10001.QFD) existiert!"));
}

void TF_QformEdit::DeleteClick()
{
    if (TabFDUser->isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("Datensatz löschen?")))
        return;
    // A file of a name that is no layout file name is left alone; the row goes all the same.
    const QString path = LayoutFilePath(FieldAsStrDef(TabFDUser, QStringLiteral("Q_Filename"), QString()));
    // The result is not checked, so a missing file doesn't keep the row from being deleted.
    if (!path.isEmpty())
        QFile::remove(path);
    TabFDUser->deleteRecord();
}

// Brings layout files from a chosen folder into the client's folder, then registers them and
// refreshes both lists.
void TF_QformEdit::ImportClick()
{
    if (!AskYesNo(QStringLiteral("Vorhandene Formular-Layouts werden beim Import möglicherweise ersetzt!\n"
                                 "Möchten Sie den Import trotzdem durchführen?")))
        return;
    const QString folder = ChooseImportFolder(ProgramFolder);
    if (folder.isEmpty())
        return;
    const QString source = AddBackslash(UpperText(folder));
    const QString target = AddBackslash(UpperText(MandantQrfdPath));
    // When the chosen folder is the target itself, nothing is copied onto itself; the files there
    // are only counted, and registration still follows.
    const int count = source != target ? CopyFilesByMask(AddBackslash(folder), MandantQrfdPath, kLayoutMask)
                                       : CountFiles(MandantQrfdPath, kLayoutMask);
    ShowNoticeBox(QStringLiteral("Es wurden %1 Layouts importiert!").arg(count));
    // Must come before the refreshes, or the lists would show the registry as it was before the
    // import.
    RegisterPrintForms();
    TabFDSys->refresh();
    TabFDUser->refresh();
}

void TF_QformEdit::BackupClick()
{
    BackupFormularLayouts();
}

void TF_QformEdit::InfoClick()
{
    ShowHelpPage(QStringLiteral("druckformulare.html"));
}

// Sets the buttons that depend on the current row: edit needs an existing row, post and cancel
// need an open edit. The constructor calls it with closed tables, so isActive() is tested before
// anything else.
void TF_QformEdit::updateButtons()
{
    const bool active = TabFDUser->isActive();
    const bool editing = active && DsFDUser->isEditing();
    BtnEdit->setEnabled(active && !TabFDUser->isEmpty() && !TabFDUser->eof());
    BtnPost->setEnabled(editing);
    BtnCancel->setEnabled(editing);
}

// Updates the buttons when the window becomes active again, for example after another window has
// been in front.
void TF_QformEdit::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        updateButtons();
}

// Accept, reject and the close button all end here in Qt, so position, size and splitter are saved
// on each of these ways out.
void TF_QformEdit::done(int result)
{
    placement().saveWindow(*this, FormPlacement::Position | FormPlacement::Size);
    placement().saveProperty(*Splitter1, QStringLiteral("Sizes"));
    QDialog::done(result);
}

void ShowQformEdit(int left, int top)
{
    TF_QformEdit window;
    // Comes after the constructor's restore, so the given position wins over the stored one.
    WindowFrame::placeFrame(window, QPoint(left, top));
    window.OpenTables();
    window.exec();
    // exec() returns only when the window is closed, so the tables stay open for the whole time it
    // is shown.
    window.CloseTables();
}
