#pragma once

#include "core/startup/UserRecord.h"
#include "shell/rights/RightsEditorFrame.h"

class QTableWidget;

// "Benutzerverwaltung": the users below the editor's level, their rights and group memberships.
// No right given here goes beyond the editor's own. Passwords are never shown.
class TF_EditURights : public RightsEditorFrame
{
    Q_OBJECT
public:
    explicit TF_EditURights(QWidget* parent = nullptr);

    QTableWidget* GridUsers;
    QTableWidget* GridRights;
    QTableWidget* GridGroups;
    QPushButton* btnNeuerBenutzer;
    QPushButton* btnNeuerSubmaster;
    QPushButton* btnPasswort;

    TUserRecord EditUser;
    TUserRecord Editor;

    // The state of ShowUserRights before the window shows: editor, list, first user.
    void Prepare();
    void FillUserList();
    // Shows the user of a row of GridUsers (0 is the first user).
    void SelectUserRow(int row);

    void GridUsersClick(int row);
    void GridRightsClick(int row, int column);
    void GridGroupsClick(int row);
    void NewUserClick(char level);
    void PasswordClick();
    void DeleteClick();

protected:
    QString saveQuestion() const override;
    void saveEdited() override;

private:
    void showEditUser();
    int rowOfUser(const QString& name) const;
};

// Shows the user administration below the main window, modally; the caller holds Rights.lck.
void ShowUserRights();
