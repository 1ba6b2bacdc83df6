/*
 * Manages the users ranked below the current editor: their rights, group membership and passwords.
 * The user list is filtered by Editor, and the chosen user is held as a working copy in EditUser,
 * from which showEditUser draws the rights and membership grids. Grid clicks change EditUser and
 * set the modified mark, and saveEdited passes it to SaveUserRights; new users, passwords and
 * deletions go to the rights file directly. Prepare has to run before the form is shown, since it
 * loads Editor.
 */
#include "shell/rights/EditURights.h"

#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/startup/Rights.h"
#include "platform/ui/desktop/NewNamed.h"
#include "shell/rights/LoginDialog.h"
#include "shell/rights/RightsEditRules.h"
#include "shell/rights/RightsFileUpdate.h"
#include "shell/rights/RightsGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace
{

const QString kMark = QStringLiteral("*");
// Passwords are kept as hashes; the grid only tells whether one is set.
const QString kPasswordShown = QStringLiteral("********");

// Pads the level to four characters: three spaces, then the level itself.
QString levelText(char level)
{
    return QString(QLatin1Char(level)).rightJustified(4, QLatin1Char(' '));
}

// Error boxes of the login-style dialogs stand below them.
void dialogError(const QDialog& dialog, const QString& text)
{
    ShowErrorBoxAt(text, dialog.x() + 32, dialog.frameGeometry().bottom() + 8);
}

} // namespace

TF_EditURights::TF_EditURights(QWidget* parent)
    : RightsEditorFrame(QStringLiteral("F_EditURights"), QStringLiteral("Benutzerverwaltung"), parent)
{
    btnNeuerBenutzer = addButton(QStringLiteral("Neuer Benutzer"), QStringLiteral("btnNeuerBenutzer"));
    btnNeuerSubmaster = addButton(QStringLiteral("Neuer Submaster"), QStringLiteral("btnNeuerSubmaster"));
    btnPasswort = addButton(QStringLiteral("Passwort ändern"), QStringLiteral("btnPasswort"));

    // Users above their groups, so that the rights grid shows all six columns.
    auto* left = new QVBoxLayout;
    GridUsers = NewNamed<QTableWidget>("GridUsers", this);
    const int usersWidth = SetupStringGrid(GridUsers,
        {QStringLiteral("Benutzername"), QStringLiteral("Passwort"), QStringLiteral("Ebene")}, {80, 80, 32},
        0, 0);
    GridUsers->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridGroups = NewNamed<QTableWidget>("GridGroups", this);
    const int groupsWidth = SetupStringGrid(GridGroups,
        {QStringLiteral("Gruppenbezeichnung"), QStringLiteral("Mitglied")}, {120, 80}, GroupSlotCount, 0);
    for (QTableWidget* grid : {GridUsers, GridGroups})
        grid->setFixedWidth(qMax(usersWidth, groupsWidth));
    left->addWidget(GridUsers, 1);
    left->addWidget(GridGroups, 2);
    GridRights = NewNamed<QTableWidget>("GridRights", this);
    SetupRightsGrid(GridRights);
    gridRow()->addLayout(left);
    gridRow()->addWidget(GridRights, 1);

    orderTabs({GridUsers, GridGroups, GridRights});
    for (QTableWidget* grid : {GridUsers, GridRights, GridGroups})
        ClickCellsWithSpace(grid);
    connect(GridUsers, &QTableWidget::cellClicked, this, [this](int row, int) { GridUsersClick(row); });
    connect(GridRights, &QTableWidget::cellClicked, this, &TF_EditURights::GridRightsClick);
    connect(GridGroups, &QTableWidget::cellClicked, this, [this](int row, int) { GridGroupsClick(row); });
    connect(btnNeuerBenutzer, &QPushButton::clicked, this, [this] { NewUserClick(UserLevelUser); });
    connect(btnNeuerSubmaster, &QPushButton::clicked, this, [this] { NewUserClick(UserLevelSubmaster); });
    connect(btnPasswort, &QPushButton::clicked, this, &TF_EditURights::PasswordClick);
    connect(btnLoeschen, &QPushButton::clicked, this, &TF_EditURights::DeleteClick);
    resize(960, 640);
}

void TF_EditURights::Prepare()
{
    FillGroupNames(GridGroups, 0);
    setModified(false);
    // Needed before FillUserList, which compares each user's level with Editor.level; the button
    // for new submasters also depends on it.
    Editor = GetCurrentUserRecord();
    btnNeuerSubmaster->setVisible(Editor.level == UserLevelMaster);
    FillUserList();
    SelectUserRow(0);
}

// Rebuilds the list from nothing. Hidden users leave no gap, so a row isn't a user index: if user
// 0 is hidden and user 1 isn't, user 1 stands in row 0. Other methods therefore look users up by
// the name in column 0.
void TF_EditURights::FillUserList()
{
    GridUsers->setRowCount(0);
    for (int i = 0; i <= LastUserIndex(); ++i) {
        // A smaller level ranks higher; equal levels are left out too, so the list offers nobody
        // of the editor's own rank.
        TUserRecord user;
        // Masters see submasters and users, submasters see users.
        if (!GetUserByIndex(i, user) || user.level <= Editor.level)
            continue;
        const int row = GridUsers->rowCount();
        GridUsers->insertRow(row);
        GridUsers->setItem(row, 0, new QTableWidgetItem(user.name));
        GridUsers->setItem(
            row, 1, new QTableWidgetItem(user.password.isEmpty() ? QString() : kPasswordShown));
        GridUsers->setItem(row, 2, new QTableWidgetItem(levelText(user.level)));
    }
}

// Finds a user's row by name, ignoring case, or -1 when the list doesn't show the name;
// SelectUserRow turns -1 into an empty selection.
int TF_EditURights::rowOfUser(const QString& name) const
{
    for (int row = 0; row < GridUsers->rowCount(); ++row) {
        if (GridText(GridUsers, row, 0).compare(name, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

void TF_EditURights::SelectUserRow(int row)
{
    TUserRecord user;
    // Row 0 of an empty list fails here as well, so Prepare and DeleteClick can ask for it without
    // checking.
    if (row >= 0 && row < GridUsers->rowCount() && GetUserByName(GridText(GridUsers, row, 0), user)) {
        GridUsers->setCurrentCell(row, 0);
        EditUser = user;
    } else {
        EditUser = TUserRecord();
    }
    showEditUser();
}

void TF_EditURights::showEditUser()
{
    FillRightsGrid(GridRights, EditUser.rights);
    // Slots count from 1 and rows from 0: slot 1 is marked in row 0.
    for (int slot = 1; slot <= GroupSlotCount; ++slot)
        SetGridText(GridGroups, slot - 1, 1, IsGroupMember(EditUser, slot) ? kMark : QString());
    const bool someone = !EditUser.name.isEmpty();
    for (QPushButton* b : {btnPasswort, btnLoeschen})
        b->setEnabled(someone);
}

QString TF_EditURights::saveQuestion() const
{
    return QStringLiteral("Möchten Sie die Änderungen für Benutzer %1 speichern?").arg(EditUser.name);
}

void TF_EditURights::saveEdited()
{
    if (!EditUser.name.isEmpty())
        SaveUserRights(EditUser);
}

void TF_EditURights::GridUsersClick(int row)
{
    // Runs while EditUser is still the old user, whose name the question shows and whose rights
    // get saved.
    askSave();
    setModified(false);
    TUserRecord user;
    if (GetUserByName(GridText(GridUsers, row, 0), user))
        EditUser = user;
    showEditUser();
}

void TF_EditURights::GridRightsClick(int row, int column)
{
    if (EditUser.name.isEmpty() || column < 1 || column > 6)
        return;
    ClickUserRight(EditUser, Editor, FunctionOfRow(row), column);
    FillRightsGrid(GridRights, EditUser.rights);
    setModified(true);
}

void TF_EditURights::GridGroupsClick(int row)
{
    const int slot = row + 1;
    TUserRecord group;
    // Clicks without a selected user or on an unnamed slot do nothing; otherwise the name is
    // resolved to the group record that ClickUserGroup needs besides the slot.
    if (EditUser.name.isEmpty() || GridText(GridGroups, row, 0).trimmed().isEmpty()
        || !GetGroupByName(GridText(GridGroups, row, 0), group))
        return;
    ClickUserGroup(EditUser, Editor, group, slot);
    UpdateUserInMemory(EditUser);
    showEditUser();
    setModified(true);
}

// Creates a user or submaster in three steps: the dialog's checker validates the input and fills
// record, AddUserToRightsFile stores it, and the list is rebuilt with the new user selected.
// record keeps an empty name unless the checker accepted, which is how a cancelled or refused
// dialog is recognised afterwards.
void TF_EditURights::NewUserClick(char level)
{
    askSave();
    setModified(false);
    const TUserRecord kept = EditUser;
    TUserRecord record;

    LoginDialog dialog(this);
    dialog.setWindowTitle(
        level == UserLevelSubmaster ? QStringLiteral("Neuer Submaster") : QStringLiteral("Neuer Benutzer"));
    dialog.setTitleText(dialog.windowTitle());
    dialog.setHintText(QStringLiteral("Geben Sie bitte den Benutzernamen und das Passwort ein."));
    dialog.setMaxAttempts(1); // the dialog closes after OK in every case
    dialog.setChecker([&](const QString& typedName, const QString& typedPassword) {
        const QString name = typedName.trimmed();
        // Lengths count after trimming: a three-letter name with blanks around it is still
        // refused. known is only there for the call; what matters is whether the name is found.
        QByteArray known;
        if (name.size() < 4) {
            dialogError(dialog, QStringLiteral("Der Benutzername muss mindestens 4 Zeichen lang sein!"));
            return false;
        }
        if (FindUserPassword(name, known)) {
            dialogError(dialog, QStringLiteral("Der Benutzername ist bereits vergeben!"));
            return false;
        }
        const QString password = typedPassword.trimmed();
        if (password.size() < 6) {
            dialogError(dialog, QStringLiteral("Das Passwort muss mindestens 6 Zeichen lang sein!"));
            return false;
        }
        // A non-empty name also marks the record as accepted for the test after exec.
        record.name = name.left(MaxUserNameLength);
        SetRecordPassword(record, password);
        return true;
    });
    dialog.exec();

    if (record.name.isEmpty() || !AddUserToRightsFile(record, level)) {
        EditUser = kept;
        showEditUser();
        return;
    }
    FillUserList();
    SelectUserRow(rowOfUser(record.name));
}

void TF_EditURights::PasswordClick()
{
    if (EditUser.name.isEmpty())
        return;
    const QString name = EditUser.name;
    LoginDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Passwort-Änderung"));
    dialog.setUserName(name);
    dialog.setUserNameReadOnly(true);
    dialog.setHintText(QStringLiteral("Geben Sie bitte das neue Passwort ein."));
    dialog.setTitleText(QStringLiteral("Passwort-Änderung"));
    dialog.setMaxAttempts(1);
    // The first argument is ignored, as the name field is read-only and name already holds the
    // user. A failed write returns false without the success notice.
    dialog.setChecker([&](const QString&, const QString& typed) {
        const QString password = typed.trimmed();
        if (password.size() < 6) {
            dialogError(dialog, QStringLiteral("Das Passwort muss mindestens 6 Zeichen lang sein!"));
            return false;
        }
        if (!SetPasswordInRightsFile(name, password))
            return false;
        ShowNoticeBox(QStringLiteral("Neues Passwort wurde gespeichert."));
        return true;
    });
    dialog.exec();
    // Refilling updates the password column and clears the current row. Only the highlight is put
    // back: EditUser isn't reloaded, so unsaved right changes stay in it.
    FillUserList();
    const int row = rowOfUser(name);
    if (row >= 0)
        GridUsers->setCurrentCell(row, 0);
}

void TF_EditURights::DeleteClick()
{
    if (EditUser.name.isEmpty()
        || !AskYesNo(
            QStringLiteral("Möchten Sie den Benutzer %1 aus der Benutzerliste löschen?").arg(EditUser.name)))
        return;
    DeleteUserFromRightsFile(EditUser.name);
    // The changes belonged to the deleted user, so they are dropped before row 0 is selected.
    setModified(false);
    FillUserList();
    SelectUserRow(0);
}

void ShowUserRights()
{
    auto form = std::make_unique<TF_EditURights>();
    PlaceBelowMainForm(form.get(), 0, 0, 0);
    // The old width, unless the fonts here need more room.
    form->resize(qMax(960, form->minimumSizeHint().width()), form->height());
    // Loads Editor and fills the grids; exec then blocks until the form closes, after which form
    // is destroyed.
    form->Prepare();
    form->exec();
}
