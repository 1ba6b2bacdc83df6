#pragma once

#include "core/startup/UserRecord.h"
#include "shell/rights/RightsEditorFrame.h"

class QTableWidget;

// "Gruppenrechte-Verwaltung": the 24 group slots and the rights of the selected group.
class TF_EditUGroups : public RightsEditorFrame
{
    Q_OBJECT
public:
    explicit TF_EditUGroups(QWidget* parent = nullptr);

    QTableWidget* GridGroups;
    QTableWidget* GridRights;
    QPushButton* btnNeueGruppe;

    TUserRecord EditGroup;

    // The state of ShowGroupRights before the window shows: the names and the first slot.
    void Prepare();
    // Shows the group of a row of GridGroups (0 is slot 1); an empty slot shows no rights.
    void SelectGroupRow(int row);

    void GridGroupsClick(int row);
    void GridRightsClick(int row, int column);
    void NewGroupClick();
    void DeleteClick();

protected:
    QString saveQuestion() const override;
    void saveEdited() override;
};

// Shows the group administration below the main window, modally; the caller holds Rights.lck.
void ShowGroupRights();
