/*
 * Runs one dialog class for three registers of outside documents; the DocRegisterKind chosen by
 * the caller decides which table, data source, texts and placement section it works with.
 * showDocRegister opens the tables, builds the window, runs it modally and closes the tables again
 * as its locals go out of scope. Inside the window, edits first put the row into edit mode through
 * ds_ and then write fields inside RunDbAction; most stay pending until the row is posted, at the
 * latest by done(). Opening a row joins its fields into one target string, and a hand-over copies
 * the row into the table of another register.
 */
#include "masterdata/registers/DocRegister.h"

#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/DateValue.h"
#include "core/base/Filecopy.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDBGrid.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DsTools.h"
#include "core/rules/DataModuleRulesFurther.h"
#include "core/startup/Globals.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/registers/DocRegisterTarget.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataEditGuard.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "shell/dialogs/Kalender.h"
#include "shell/texts/DbRtfDlg.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace
{

// What differs between the registers apart from their tables. numberField is read from the owner's
// table for the number in the caption.
struct DocRegisterSetup {
    const char* objectName;
    const char* word;
    const char* numberField;
    const char* ownerField;
    const char* ownerKeyField;
    const char* placementSection; // in "VRPlan01.ini"
};

// The rows stand in the order of DocRegisterKind, because the enum value is the index: Objekt is 1
// and gives F_ObjDoku. A new kind needs its row at the same position here, in the columns of
// docRegisterSortColumn and in the constructor's sources.
const DocRegisterSetup& docRegisterSetup(DocRegisterKind kind)
{
    static const DocRegisterSetup setups[] = {
        {"F_KdDoku", "Kunde", "K_Nr", "OD_KundID", "K_ID", "DocKdVerw"},
        {"F_ObjDoku", "Objekt", "O_Nr", "OD_ObjID", "O_ID", "DocObjVerw"},
        {"F_PersDoku", "Mitarbeiter", "P_Nr", "OD_PersID", "P_ID", "DocPersVerw"},
    };
    return setups[static_cast<int>(kind)];
}

Table* docRegisterTable(DocRegisterKind kind)
{
    if (!DataModule1)
        return nullptr;
    switch (kind) {
    case DocRegisterKind::Kunde:
        return DataModule1->TabKdDV;
    case DocRegisterKind::Objekt:
        return DataModule1->TabObjDV;
    case DocRegisterKind::Personal:
        return DataModule1->TabPersDV;
    }
    return nullptr;
}

// Unlike docRegisterTable, this needs an existing DataModule1; showDocRegister has checked that
// before it asks for the owner.
Table* docRegisterOwner(DocRegisterKind kind)
{
    switch (kind) {
    case DocRegisterKind::Kunde:
        return DataModule1->TabKunden;
    case DocRegisterKind::Objekt:
        return DataModule1->TabObjekt;
    case DocRegisterKind::Personal:
        return DataModule1->TabPersonal;
    }
    return nullptr;
}

// The sort column of each register survives its window, as the list it belongs to does.
int& docRegisterSortColumn(DocRegisterKind kind)
{
    // -1 means that no sort was made yet; FormActivate then sorts by group. The values last as
    // long as the program runs and are not written to the ini file.
    static int columns[] = {-1, -1, -1};
    return columns[static_cast<int>(kind)];
}

QPointer<TF_DocRegister>& openDocRegister()
{
    // A QPointer turns null by itself when the window is destroyed, so nobody has to reset it
    // after exec().
    static QPointer<TF_DocRegister> window;
    return window;
}

bool docRegisterShellOpen(const QString& target, bool explore)
{
    // The handler is read by putting an empty one in its place, which returns the current one, and
    // setting that back at once. Without a handler the result is false and the caller reports a
    // failed opening.
    const ShellOpenHandler handler = SetShellOpenHandler({});
    SetShellOpenHandler(handler);
    return handler && handler(target, explore ? QStringLiteral("explore") : QString());
}

// The shell's result code for a target that could not be opened.
int docRegisterFailureCode(const QString& target)
{
    // The folder is tested before the file, since a file in a missing folder is missing too and
    // would otherwise give 2 instead of 3. If both exist, 31 remains: no program is linked to the
    // file. ShellErrorText turns these numbers into texts.
    const QFileInfo info(target);
    if (!info.dir().exists())
        return 3;
    if (!info.exists())
        return 2;
    return 31;
}

// OD_ID and the owner fields are left out on purpose of the copy: copyRowInto sets the new owner
// itself, and the new row must not take over the id of its source.
const char* const kDocRegisterCopiedFields[] = {"OD_Gruppe", "OD_GrID", "OD_Date", "OD_Kurztext", "OD_Path",
    "OD_Filename", "OD_Mask", "OD_Suffix", "OD_Prefix", "OD_Type", "OD_Comment"};

} // namespace

QString DocRegisterCaption(DocRegisterKind kind, int ownerNr)
{
    return QStringLiteral("Dokumenten-Verwaltung  [%1 %2]")
        .arg(QString::fromLatin1(docRegisterSetup(kind).word))
        .arg(ownerNr);
}

// Builds the controls and binds them to the data source of the kind. Without DataModule1, ds_
// stays null and table() returns null, which the handlers test before they touch a row. The stored
// placement is not read here but in restorePlacement().
TF_DocRegister::TF_DocRegister(DocRegisterKind kind, QWidget* parent)
    : QDialog(parent)
    , PopupMenu1(nullptr)
    , kind_(kind)
    , ds_(nullptr)
    , placement_(QStringLiteral("VRPlan01.ini"), QString::fromLatin1(docRegisterSetup(kind).placementSection))
{
    setObjectName(QString::fromLatin1(docRegisterSetup(kind).objectName));
    // Closing asks whether a changed row is saved (done()).
    DataEditGuard::leaveClosingToWindow(this);
    setWindowTitle(QStringLiteral("Dokumenten-Verwaltung"));
    setModal(true);
    if (DataModule1) {
        // Same order as DocRegisterKind, which is the index.
        DataSource* sources[] = {DataModule1->DsKdDV, DataModule1->DsObjDV, DataModule1->DsPersDV};
        ds_ = sources[static_cast<int>(kind)];
    }

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Label5 = NewNamed<QLabel>("Label5", QStringLiteral("....."), this);
    DBNavigator1 = NewNamed<DbNavigator>("DBNavigator1", this);
    DBNavigator1->setVisibleButtons(DbNavigator::allButtonsExcept({DbNavigator::Edit}));
    DBNavigator1->setDataSource(ds_);
    sbtnInfo = NewNamed<QPushButton>("sbtnInfo", QStringLiteral("&?Info?"), this);
    // In a QDialog, push buttons are auto-default; without this, Enter in one of the edit fields
    // could press Info or close the window.
    sbtnInfo->setAutoDefault(false);
    btnClose = NewNamed<QPushButton>("btnClose", QStringLiteral("S&chließen"), this);
    btnClose->setAutoDefault(false);
    top->addWidget(DBNavigator1);
    top->addWidget(Label5, 1);
    top->addWidget(sbtnInfo);
    top->addWidget(btnClose);
    layout->addLayout(top);

    DBGrid1 = NewNamed<DbGrid>("DBGrid1", this);
    DBGrid1->setDataSource(ds_);
    DBGrid1->setConfirmDelete(true);
    DBGrid1->setColumns({{QStringLiteral("OD_Gruppe"), QStringLiteral("Gruppe"), 140},
        {QStringLiteral("OD_Date"), QStringLiteral("Datum"), 80},
        {QStringLiteral("OD_Kurztext"), QStringLiteral("Kurztext"), 260},
        {QStringLiteral("OD_Filename"), QStringLiteral("Dateiname"), 220}});
    layout->addWidget(DBGrid1, 1);

    auto* edits = new QFormLayout;
    // Takes the member pointer by reference, so that the call both creates the control and fills
    // DBEdit1 to DBEdit4.
    auto makeEdit = [this, edits](DbEdit*& edit, const char* name, const char* field, const QString& label) {
        edit = new DbEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->bind(ds_, QString::fromLatin1(field));
        edits->addRow(label, edit);
    };
    makeEdit(DBEdit1, "DBEdit1", "OD_Mask", QStringLiteral("Maske"));
    makeEdit(DBEdit2, "DBEdit2", "OD_Prefix", QStringLiteral("Präfix"));
    makeEdit(DBEdit3, "DBEdit3", "OD_Suffix", QStringLiteral("Suffix"));
    makeEdit(DBEdit4, "DBEdit4", "OD_Path", QStringLiteral("Pfad"));
    DBEdit4->setToolTip(QStringLiteral("Doppelklick: Verzeichnis auswählen"));
    DBEdit4->installEventFilter(this);
    layout->addLayout(edits);

    Panel4 = NewNamed<DbRichEdit>("Panel4", this);
    Panel4->bind(ds_, QStringLiteral("OD_Comment"));
    Panel4->setDataReadOnly(true);
    Panel4->setMaximumHeight(90);
    // Mouse events of a scrolling text control arrive at its viewport, not at the control itself,
    // so the filter sits there and eventFilter compares with the viewport.
    Panel4->viewport()->installEventFilter(this);
    layout->addWidget(Panel4);

    // Staff documents have no register to be handed to, so PopupMenu1 stays null for them and the
    // grid gets no menu.
    if (kind != DocRegisterKind::Personal) {
        PopupMenu1 = NewNamed<QMenu>("PopupMenu1", this);
        if (kind == DocRegisterKind::Kunde) {
            PopupMenu1
                ->addAction(QStringLiteral("Satz an Objekt übergeben"), this,
                    [this] {
                        // The customer number is read at the click, so it belongs to the customer
                        // current then. A cancelled selection becomes 0, which means that nothing
                        // is handed over.
                        const int nr = SelectKundenObjekt(
                            0, RowValue::Int(DataModule1->TabKunden, "K_Nr"), 400, x(), y() + 64, QString())
                                           .value_or(0);
                        if (nr != 0)
                            HandOverToObjekt(nr);
                    })
                ->setObjectName(QStringLiteral("SatzanObjektbergeben1"));
        } else {
            PopupMenu1
                ->addAction(QStringLiteral("Satz an Kunden übergeben"), this, [this] { HandOverToKunde(); })
                ->setObjectName(QStringLiteral("SatzanKundenbergeben1"));
        }
        PopupMenu1->addSeparator();
        PopupMenu1->addAction(QStringLiteral("Abbrechen"))->setObjectName(QStringLiteral("Abbrechen1"));
        // Qt emits customContextMenuRequested only under this policy.
        DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    }

    connect(DBGrid1, &DbGrid::titleClicked, this,
        [this](int, const QString& fieldName) { DBGrid1TitleClick(fieldName); });
    connect(DBGrid1, &DbGrid::dblClick, this, &TF_DocRegister::DBGrid1DblClick);
    connect(DBGrid1, &DbGrid::entered, this, [this] { Label5->setText(QStringLiteral(".....")); });
    connect(
        sbtnInfo, &QPushButton::clicked, this, [] { ShowHelpPage(QStringLiteral("fremddokumente.html")); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(760, 520);
    // Names what save() and restore() cover, so it has to be done before showDocRegister calls
    // restorePlacement().
    placement_.storeWindow(this, FormPlacement::Position | FormPlacement::Size);
    placement_.storeProperty(DBGrid1, QStringLiteral("Columns"));
}

void TF_DocRegister::restorePlacement()
{
    placement_.restore();
}

Table* TF_DocRegister::table() const
{
    return ds_ ? ds_->dataSet() : nullptr;
}

// Sorts by group the first time a register of this kind is shown in a program run. Once a column
// is remembered, the sort is not touched here. The table must already be open, otherwise nothing
// happens.
void TF_DocRegister::FormActivate()
{
    int& column = docRegisterSortColumn(kind_);
    if (column < 0 && table() && table()->isActive())
        column = SortGridByField(DBGrid1, QStringLiteral("OD_Gruppe"));
}

void TF_DocRegister::DBGrid1TitleClick(const QString& fieldName)
{
    if (table() && table()->isActive())
        docRegisterSortColumn(kind_) = SortGridByField(DBGrid1, fieldName);
}

// The column under the double click decides: group, date and file name open a selection for that
// field, every other column opens the document. A closed table ignores the click.
void TF_DocRegister::DBGrid1DblClick()
{
    Table* t = table();
    if (!t || !t->isActive())
        return;
    const QString field = DBGrid1->selectedFieldName();
    if (field.compare(QStringLiteral("OD_Gruppe"), Qt::CaseInsensitive) == 0) {
        const std::optional<int> chosen
            = SelectDvGroup(RowValue::Int(t, "OD_GrID"), 400, x() + 40, y() + 80, QString());
        if (chosen)
            ApplyGroup(*chosen);
    } else if (field.compare(QStringLiteral("OD_Date"), Qt::CaseInsensitive) == 0) {
        const QDate current = RowValue::Date(t, "OD_Date");
        TDateTime date = DateValueFromDate(current.isValid() ? current : QDate::currentDate());
        // The row goes into edit mode only after a date was picked, so cancelling the calendar
        // leaves it unchanged. A row without a valid date starts the calendar at today.
        if (PickDate(date, x() + 122, y() + 128) && ds_->edit())
            RunDbAction([&] { RowValue::SetDate(*t, "OD_Date", DateFromDateValue(date)); });
    } else if (field.compare(QStringLiteral("OD_Filename"), Qt::CaseInsensitive) == 0) {
        chooseFileName();
    } else {
        OpenTarget();
    }
}

// Asks for a new target in the way the row's type needs. Mail, web and FTP addresses have no
// dialog and only get a hint to type them in; folders and files use Qt's dialogs, and a cancelled
// dialog changes nothing.
void TF_DocRegister::chooseFileName()
{
    Table* t = table();
    switch (DocTargetTypeOf(RowValue::Int(t, "OD_Type"))) {
    case DocTargetType::Mail:
        ShowNoticeBox(QStringLiteral("Geben Sie bitte eine gültige Email-Adresse manuell ein!\rBeispiel: "
                                     "info@beispiel-hausmeister.de"));
        return;
    case DocTargetType::Web:
        ShowNoticeBox(QStringLiteral("Geben Sie bitte eine gültige Website-Adresse manuell ein!\rBeispiel: "
                                     "www.beispiel-hausmeister.de"));
        return;
    case DocTargetType::Ftp:
        ShowNoticeBox(
            QStringLiteral("Geben Sie bitte eine gültige FTP-Adresse manuell ein!\rBeispiel: 192.168.0.10"));
        return;
    case DocTargetType::Folder:
    case DocTargetType::FolderExplore: {
        QString start = RemoveBackslash(RowValue::Str(t, "OD_Filename"));
        // A stored folder that is empty or gone would give the dialog no usable start, so the
        // program folder takes its place.
        if (start.isEmpty() || !FolderExists(start))
            start = RemoveBackslash(ProgramFolder);
        const QString chosen
            = QFileDialog::getExistingDirectory(this, QStringLiteral("Verzeichnis auswählen"), start);
        if (chosen.isEmpty() || !ds_->edit())
            return;
        RunDbAction([&] {
            // A folder row keeps the whole folder in OD_Filename. OD_Path has to be emptied,
            // because BuildDokuTarget would put an old path in front of it.
            RowValue::SetStr(*t, "OD_Path", QString());
            RowValue::SetStr(*t, "OD_Filename", QDir::toNativeSeparators(chosen));
        });
        return;
    }
    case DocTargetType::File:
        break;
    }
    const QString path = RowValue::Str(t, "OD_Path");
    const QString name = RowValue::Str(t, "OD_Filename");
    const QString chosen = QFileDialog::getOpenFileName(this, QString(),
        path + (name.isEmpty() ? QStringLiteral("*.*") : name), MaskToQtFilter(RowValue::Str(t, "OD_Mask")));
    if (chosen.isEmpty() || !ds_->edit())
        return;
    const QFileInfo info(chosen);
    RunDbAction([&] {
        // The chosen D:\Plan\a.pdf is split into OD_Path "D:\Plan\" and OD_Filename "a.pdf". The
        // closing backslash is needed because the parts are later joined without a separator, both
        // for opening and for the start of the file dialog above.
        RowValue::SetStr(*t, "OD_Path", AddBackslash(QDir::toNativeSeparators(info.absolutePath())));
        RowValue::SetStr(*t, "OD_Filename", info.fileName());
    });
}

void TF_DocRegister::OpenTarget()
{
    Table* t = table();
    if (!t || !t->isActive())
        return;
    const QString target = BuildDokuTarget(RowValue::Str(t, "OD_Prefix"), RowValue::Str(t, "OD_Path"),
        RowValue::Str(t, "OD_Filename"), RowValue::Str(t, "OD_Suffix"));
    // The label is filled before the attempt, so the user sees the joined target even when opening
    // it fails.
    Label5->setText(target);
    if (target.isEmpty())
        return;
    // Only type 5 asks the shell for its "explore" verb; other types, plain folders included, pass
    // an empty verb.
    const bool explore = DocTargetTypeOf(RowValue::Int(t, "OD_Type")) == DocTargetType::FolderExplore;
    if (!docRegisterShellOpen(target, explore))
        ShowErrorBox(ShellErrorText(docRegisterFailureCode(target), target));
}

// Takes over the defaults of a document group. Type, mask, prefix and suffix are always replaced,
// whereas group name and path are filled only when empty, so texts the user entered survive a
// change of group. The row is not posted here.
void TF_DocRegister::ApplyGroup(int groupId)
{
    Table* t = table();
    if (!t || !t->isActive())
        return;
    int type = 0;
    QString name, mask, prefix, suffix, defPath;
    GetDvGroup(groupId, type, name, mask, prefix, suffix, defPath);
    if (!ds_->edit())
        return;
    RunDbAction([&] {
        RowValue::SetInt(*t, "OD_GrID", groupId);
        if (RowValue::Str(t, "OD_Gruppe").isEmpty())
            RowValue::SetStr(*t, "OD_Gruppe", name);
        RowValue::SetInt(*t, "OD_Type", type);
        RowValue::SetStr(*t, "OD_Mask", mask);
        RowValue::SetStr(*t, "OD_Prefix", prefix);
        RowValue::SetStr(*t, "OD_Suffix", suffix);
        if (RowValue::Str(t, "OD_Path").isEmpty())
            RowValue::SetStr(*t, "OD_Path", defPath);
    });
}

// Reached by a double click on the path field. It only finds the folder to start from and asks for
// the new one; CorrectPathTo makes the change. Mail, web and FTP rows have no folder and end with
// a message.
void TF_DocRegister::correctPath()
{
    Table* t = table();
    if (!t || !t->isActive() || t->isEmpty())
        return;
    const DocTargetType type = DocTargetTypeOf(RowValue::Int(t, "OD_Type"));
    const bool byPath = RowValue::Int(t, "OD_Type") == 0;
    if (!byPath && type != DocTargetType::Folder && type != DocTargetType::FolderExplore) {
        ShowErrorBox(QStringLiteral("Diese FUnktion benötigt keine Pfadangabe!"));
        return;
    }
    const QString start = RemoveBackslash(RowValue::Str(t, byPath ? "OD_Path" : "OD_Filename"));
    const QString chosen
        = QFileDialog::getExistingDirectory(this, QStringLiteral("Verzeichnis auswählen"), start);
    if (!chosen.isEmpty())
        CorrectPathTo(chosen);
}

// Changes and posts the current row first and asks about the others afterwards, so answering no
// keeps the one correction. If that first post fails, the question is not asked.
void TF_DocRegister::CorrectPathTo(const QString& chosen)
{
    Table* t = table();
    if (!t || !t->isActive() || t->isEmpty())
        return;
    const bool byPath = RowValue::Int(t, "OD_Type") == 0;
    const char* field = byPath ? "OD_Path" : "OD_Filename";
    // Has to be read before changeRow overwrites the field, since the search for further rows
    // compares with it. Both sides lose their closing backslash: with "D:\Alt\" stored, choosing
    // D:\Alt counts as no change.
    const QString old = RemoveBackslash(RowValue::Str(t, field));
    const QString folder = RemoveBackslash(QDir::toNativeSeparators(chosen));
    if (folder == old)
        return;
    // Works on whichever row the table stands on, so it serves the current row as well as each row
    // located below.
    auto changeRow = [&] {
        t->edit();
        if (byPath) {
            RowValue::SetStr(*t, "OD_Path", AddBackslash(folder));
        } else {
            RowValue::SetStr(*t, "OD_Path", QString());
            RowValue::SetStr(*t, "OD_Filename", folder);
        }
        t->post();
    };
    if (!RunDbAction(changeRow))
        return;
    if (!AskYesNo(QStringLiteral("Alle Einträge mit gleichem Pfad korrigieren?")))
        return;
    RunDbAction([&] {
        // Ids first: a changed row may move in the grid's order.
        QList<int> ids;
        // With rows 3, 5 and 9 in the old folder and 5 current, 5 was already changed above and no
        // longer matches, so ids becomes 3 and 9. The walk moves the table's cursor, which is not
        // put back afterwards.
        for (t->first(); !t->eof(); t->next()) {
            if (RemoveBackslash(RowValue::Str(t, field)) == old)
                ids << RowValue::Int(t, "OD_ID");
        }
        for (int id : ids) {
            if (t->locate(QStringLiteral("OD_ID"), id))
                changeRow();
        }
    });
}

// Opens the comment of the current row in the rich text editor. The navigator is disabled
// meanwhile, so its buttons cannot move to or delete a row under the open editor.
void TF_DocRegister::editComment()
{
    Table* t = table();
    if (!t || !t->isActive())
        return;
    QWidget* previous = focusWidget();
    DBNavigator1->setEnabled(false);
    struct EnableAfter {
        TF_DocRegister* window;
        QWidget* focus;
        // As a destructor this also runs when the editor ends with an exception; otherwise the
        // navigator would stay disabled. The focus may have been on no control, hence the test.
        ~EnableAfter()
        {
            window->DBNavigator1->setEnabled(true);
            if (focus)
                focus->setFocus();
        }
    } enableAfter{this, previous};
    EditDbRichText(this, Panel4, nullptr);
}

// Appends a copy of the current row to target under the owner ownerId and returns true only after
// the post went through. A declined duplicate question and a failed database action both give
// false. The target must be another table than the source, because it is closed and reopened here
// while the source is still being read.
bool TF_DocRegister::copyRowInto(
    Table* target, const QString& ownerField, int ownerId, const QString& duplicateQuestion)
{
    Table* source = table();
    Table* master = target->masterSource();
    const QString masterFields = target->masterFields();
    bool written = false;
    struct ReattachAfter {
        Table* table;
        Table* master;
        QString fields;
        // Runs on every way out. It restores the master link saved above and leaves the target
        // closed.
        ~ReattachAfter()
        {
            table->close();
            table->setMasterSource(master);
            table->setMasterFields(fields);
        }
    } reattach{target, master, masterFields};
    RunDbAction([&] {
        target->close();
        // Without its master link the table is no longer limited to the master's current row, so
        // the search and the new row can concern any owner.
        target->setMasterSource(nullptr);
        target->open();
        const QString path = RowValue::Str(source, "OD_Path");
        const QString file = RowValue::Str(source, "OD_Filename");
        // A duplicate is a row with the same owner, path and file name; other fields may differ.
        // The return leaves only the lambda, with written still false.
        if (target->locate(QStringLiteral("%1;OD_Path;OD_Filename").arg(ownerField), {ownerId, path, file})
            && !AskYesNo(duplicateQuestion))
            return;
        target->append();
        RowValue::SetInt(*target, ownerField, ownerId);
        for (const char* name : kDocRegisterCopiedFields) {
            if (qstrcmp(name, "OD_Comment") == 0)
                RowValue::SetStr(*target, name, RowValue::Str(source, name));
            else
                RowValue::Set(*target, name, RowValue::Value(*source, name));
        }
        // A source row without a valid date gets today's date in the copy, replacing the empty
        // value just taken over.
        if (!RowValue::Date(source, "OD_Date").isValid())
            RowValue::SetDate(*target, "OD_Date", QDate::currentDate());
        target->post();
        written = true;
    });
    return written;
}

// Checks the number first, then copies. The locate also leaves TabObjekt standing on the object
// that was found.
bool TF_DocRegister::HandOverToObjekt(int objektNr)
{
    Table* source = table();
    if (!source || !source->isActive() || source->isEmpty())
        return false;
    Table* objekte = DataModule1->TabObjekt;
    if (!objekte->isActive() || !objekte->locate(QStringLiteral("O_Nr"), objektNr)) {
        ShowErrorBox(QStringLiteral("Unbekanntes Objekt!"));
        return false;
    }
    // The user chooses by the number O_Nr, but register rows are linked by id, so the number is
    // translated before the copy.
    const int objektId = DataModule1->GetObjektIdByNr(objektNr);
    if (!copyRowInto(DataModule1->TabObjDV, QStringLiteral("OD_ObjID"), objektId,
            QStringLiteral("Der Satz ist bereits beim Objekt eingetragen!\rMöchten Sie den Satz trotzdem an "
                           "das Objekt übergeben?")))
        return false;
    ShowNoticeBox(QStringLiteral("Der Satz wurde an die Objektverwaltung übergeben."));
    return true;
}

// Needs no selection, unlike the way to an object: the customer follows from O_Kunde of the object
// TabObjekt stands on, where 0 means that none is assigned. The locate moves TabKunden to that
// customer.
bool TF_DocRegister::HandOverToKunde()
{
    Table* source = table();
    if (!source || !source->isActive() || source->isEmpty())
        return false;
    const int kundenNr = RowValue::Int(DataModule1->TabObjekt, "O_Kunde");
    if (kundenNr == 0) {
        ShowErrorBox(QStringLiteral("Dem Objekt ist kein Kunde zugewiesen!"));
        return false;
    }
    Table* kunden = DataModule1->TabKunden;
    if (!kunden->isActive() || !kunden->locate(QStringLiteral("K_Nr"), kundenNr)) {
        ShowErrorBox(QStringLiteral("Unbekannte3 Kunde!"));
        return false;
    }
    const int kundenId = DataModule1->GetKundenIdByNr(kundenNr);
    if (!copyRowInto(DataModule1->TabKdDV, QStringLiteral("OD_KundID"), kundenId,
            QStringLiteral("Der Satz ist bereits beim Kunden eingetragen!\rMöchten Sie den Satz trotzdem an "
                           "den Kunden übergeben?")))
        return false;
    ShowNoticeBox(QStringLiteral("Der Satz wurde an die Kundenverwaltung übergeben."));
    return true;
}

// Returning true ends the event here, so the double click on the path does not also select text in
// the field. The comment reacts to the release of the button; all other events go on to QDialog.
bool TF_DocRegister::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == DBEdit4) {
        correctPath();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched == Panel4->viewport()) {
        editComment();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog leads accept, reject, Escape and the window's close button through here, so this one
// place covers each way of closing. After a no, the row stays modified and showDocRegister
// discards it when it closes the table. The placement is saved only once closing is certain.
void TF_DocRegister::done(int result)
{
    Table* t = table();
    if (t && t->isActive() && t->isModified()
        && AskYesNo(QStringLiteral("Möchten Sie die Änderungen speichern?"))) {
        // A refused post keeps the window open with the row.
        if (!RunDbAction([t] { t->post(); }))
            return;
    }
    placement_.save();
    QDialog::done(result);
}

TF_DocRegister* CurrentDocRegister()
{
    return openDocRegister();
}

namespace
{

// The order of the locals matters, as they are destroyed in reverse: first the window, then the
// tables it is bound to, last the guard that keeps the background refresh off.
void showDocRegister(DocRegisterKind kind)
{
    if (!DataModule1)
        throw std::runtime_error("Das Datenmodul ist nicht geöffnet.");
    AutoRefreshGuard refreshOff;
    Table* rows = docRegisterTable(kind);
    Table* groups = DataModule1->TabDvGroups;
    struct CloseAfter {
        Table* rows;
        Table* groups;
        // Set up before the tables are opened, so a failure in between is cleaned up as well; that
        // is why each table is tested for being active. cancel() drops a row still being edited,
        // so close() has no pending change to deal with.
        ~CloseAfter()
        {
            if (groups->isActive())
                groups->close();
            if (rows->isActive()) {
                rows->cancel();
                rows->close();
            }
        }
    } closeAfter{rows, groups};
    rows->open();
    groups->open();
    auto form = std::make_unique<TF_DocRegister>(kind, FindMainForm());
    PlaceBelowMainForm(form.get(), 0, 0);
    // Comes after PlaceBelowMainForm, so that a stored position can replace the default one.
    form->restorePlacement();
    form->setWindowTitle(
        DocRegisterCaption(kind, RowValue::Int(docRegisterOwner(kind), docRegisterSetup(kind).numberField)));
    openDocRegister() = form.get();
    // The rows are open by now, which the first sort needs.
    form->FormActivate();
    form->exec();
}

} // namespace

void ShowKdDokuForm()
{
    showDocRegister(DocRegisterKind::Kunde);
}

void ShowObjDokuForm()
{
    showDocRegister(DocRegisterKind::Objekt);
}

void ShowPersDokuForm()
{
    showDocRegister(DocRegisterKind::Personal);
}
