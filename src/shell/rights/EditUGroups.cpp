/*
 * Edits the rights of one user group at a time through a working copy. Selecting a row loads that
 * group into EditGroup, clicks on the rights grid change this copy and set the modified mark, and
 * saveEdited hands it to SaveGroupRights. Adding and deleting groups goes to the rights file
 * directly. Pending changes have to be settled before EditGroup is replaced, because the save
 * question and the save both read it.
 */
#include "shell/rights/EditUGroups.h"

#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/startup/Rights.h"
#include "platform/ui/desktop/NewNamed.h"
#include "shell/rights/RightsEditRules.h"
#include "shell/rights/RightsFileUpdate.h"
#include "shell/rights/RightsGrid.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

TF_EditUGroups::TF_EditUGroups(QWidget* parent)
    : RightsEditorFrame(QStringLiteral("F_EditUGroups"), QStringLiteral("Gruppenrechte-Verwaltung"), parent)
{
    btnNeueGruppe = addButton(QStringLiteral("Neue Gruppe"), QStringLiteral("btnNeueGruppe"));

    GridGroups = NewNamed<QTableWidget>("GridGroups", this);
    GridGroups->setFixedWidth(
        SetupStringGrid(GridGroups, {QStringLiteral("Gruppenbezeichnung")}, {120}, GroupSlotCount, 0));
    GridGroups->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridRights = NewNamed<QTableWidget>("GridRights", this);
    SetupRightsGrid(GridRights);
    gridRow()->addWidget(GridGroups);
    gridRow()->addWidget(GridRights, 1);

    orderTabs({GridGroups, GridRights});
    for (QTableWidget* grid : {GridGroups, GridRights})
        ClickCellsWithSpace(grid);
    connect(GridGroups, &QTableWidget::cellClicked, this, [this](int row, int) { GridGroupsClick(row); });
    connect(GridRights, &QTableWidget::cellClicked, this, &TF_EditUGroups::GridRightsClick);
    connect(btnNeueGruppe, &QPushButton::clicked, this, &TF_EditUGroups::NewGroupClick);
    connect(btnLoeschen, &QPushButton::clicked, this, &TF_EditUGroups::DeleteClick);
    resize(680, 640);
}

void TF_EditUGroups::Prepare()
{
    FillGroupNames(GridGroups, 0);
    setModified(false);
    SelectGroupRow(0);
}

// The current cell is set by code, which raises no cellClicked, so GridGroupsClick and its askSave
// don't run here. Callers settle the modified mark themselves.
void TF_EditUGroups::SelectGroupRow(int row)
{
    GridGroups->setCurrentCell(row, 0);
    TUserRecord group;
    const QString name = GridText(GridGroups, row, 0);
    // An empty slot or an unknown name gives a blank record; its empty name then blocks deleting,
    // right clicks and saving.
    EditGroup = !name.isEmpty() && GetGroupByName(name, group) ? group : TUserRecord();
    FillRightsGrid(GridRights, EditGroup.rights);
    btnLoeschen->setEnabled(!EditGroup.name.isEmpty());
}

QString TF_EditUGroups::saveQuestion() const
{
    return QStringLiteral("Möchten Sie die Änderungen für Gruppe %1 speichern?").arg(EditGroup.name);
}

void TF_EditUGroups::saveEdited()
{
    if (!EditGroup.name.isEmpty())
        SaveGroupRights(EditGroup);
}

void TF_EditUGroups::GridGroupsClick(int row)
{
    // Must come before the new selection, while EditGroup still holds the group with the changes.
    askSave();
    SelectGroupRow(row);
    setModified(false);
}

void TF_EditUGroups::GridRightsClick(int row, int column)
{
    // An empty slot has no rights to edit.
    if (EditGroup.name.isEmpty() || column < 1 || column > 6)
        return;
    // The click changes the working copy; the grid is then redrawn from it instead of patching the
    // clicked cell.
    ClickGroupRight(EditGroup, FunctionOfRow(row), column);
    FillRightsGrid(GridRights, EditGroup.rights);
    setModified(true);
}

void TF_EditUGroups::NewGroupClick()
{
    if (!HasFreeGroupSlot()) {
        ShowErrorBox(QStringLiteral("Sie können keine weiteren Benutzergruppen anlegen!"));
        return;
    }
    askSave();
    setModified(false);
    QString name;
    // Asks again, without a message, while the name is blank or already taken; only a free name or
    // cancel ends the loop.
    for (;;) {
        bool ok = false;
        name = QInputDialog::getText(this, QStringLiteral("Gruppenbezeichnung eingeben"),
            QStringLiteral("Neue Gruppe:"), QLineEdit::Normal, QString(), &ok)
                   .trimmed();
        if (!ok)
            return;
        TUserRecord existing;
        if (!name.isEmpty() && !GetGroupByName(name, existing))
            break;
    }
    TUserRecord group;
    group.name = name.left(MaxUserNameLength);
    if (!AddGroupToRightsFile(group))
        return;
    FillGroupNames(GridGroups, 0);
    // The new group's row is found by name, ignoring case, once the names are reloaded.
    for (int row = 0; row < GridGroups->rowCount(); ++row) {
        if (GridText(GridGroups, row, 0).compare(group.name, Qt::CaseInsensitive) == 0)
            SelectGroupRow(row);
    }
}

void TF_EditUGroups::DeleteClick()
{
    const QString name = GridText(GridGroups, GridGroups->currentRow(), 0);
    if (name.isEmpty()
        || !AskYesNo(QStringLiteral("Möchten Sie die Benutzergruppe %1 löschen?").arg(EditGroup.name)))
        return;
    DeleteGroupFromRightsFile(name);
    // Drops pending edits of the deleted group, so that no later save question refers to it.
    setModified(false);
    FillGroupNames(GridGroups, 0);
    SelectGroupRow(0);
}

void ShowGroupRights()
{
    auto form = std::make_unique<TF_EditUGroups>();
    PlaceBelowMainForm(form.get(), 0, 0, 0);
    // The old width, unless the fonts here need more room.
    form->resize(qMax(680, form->minimumSizeHint().width()), form->height());
    // The constructor leaves the grid without group names, so this must run before exec.
    form->Prepare();
    form->exec();
}
