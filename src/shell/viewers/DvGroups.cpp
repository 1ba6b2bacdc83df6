/*
 * Edits the document groups in a modal window bound to the shared groups table of the data module.
 * ShowDvGroupsForm opens that table, runs the dialog and closes the table again; the grid, the
 * navigator and the path field work on one data source and so on the same current row. Copying a
 * group and choosing a folder write through that row too. A pending edit is posted when the window
 * closes or a copy starts.
 */
#include "shell/viewers/DvGroups.h"

#include "core/base/Filecopy.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/documents/DsTools.h"
#include "core/rules/DataModuleRulesFurther.h"
#include "core/startup/Globals.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "shell/dialogs/DialogFrame.h"

#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

TF_DvGroups::TF_DvGroups(QWidget* parent)
    : QDialog(parent)
    , ds_(DataModule1 ? DataModule1->DsDvGroups : nullptr)
{
    QVBoxLayout* layout = SetUpDialog(this, "F_DvGroups", QStringLiteral("Dokument-Gruppen"));
    auto* top = new QHBoxLayout;
    DBNavigator1 = NewNamed<DbNavigator>("DBNavigator1", this);
    // The Edit button is left out; the remaining navigator buttons stay.
    DBNavigator1->setVisibleButtons(DbNavigator::allButtonsExcept({DbNavigator::Edit}));
    DBNavigator1->setDataSource(ds_);
    btnInfo = NewNamed<QPushButton>("btnInfo", QStringLiteral("&?Info?"), this);
    btnInfo->setAutoDefault(false);
    top->addWidget(DBNavigator1);
    top->addStretch();
    top->addWidget(btnInfo);
    layout->addLayout(top);

    auto* pathRow = new QHBoxLayout;
    DG_Defpath = NewNamed<DbEdit>("DG_Defpath", this);
    DG_Defpath->bind(ds_, QStringLiteral("DG_Defpath"));
    DG_Defpath->setToolTip(QStringLiteral("Doppelklick: Verzeichnis auswählen"));
    // Double clicks on the field arrive in eventFilter, which opens the folder dialog.
    DG_Defpath->installEventFilter(this);
    auto* pathLabel = new QLabel(QStringLiteral("Vorgabepfad"), this);
    pathLabel->setBuddy(DG_Defpath);
    pathRow->addWidget(pathLabel);
    pathRow->addWidget(DG_Defpath, 1);
    layout->addLayout(pathRow);

    DBGrid1 = NewNamed<DbGrid>("DBGrid1", this);
    DBGrid1->setDataSource(ds_);
    DBGrid1->setColumns({{QStringLiteral("DG_Type"), QStringLiteral("Typ"), 40},
        {QStringLiteral("DG_Name"), QStringLiteral("Bezeichnung"), 200},
        {QStringLiteral("DG_Mask"), QStringLiteral("Suchmasken"), 200},
        {QStringLiteral("DG_Prefix"), QStringLiteral("Präfix"), 100},
        {QStringLiteral("DG_Suffix"), QStringLiteral("Suffix"), 120}});
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(DBGrid1, 1);

    PopupMenu1 = NewNamed<QMenu>("PopupMenu1", this);
    PopupMenu1->addAction(QStringLiteral("Gruppe kopieren"), this, &TF_DvGroups::GruppeKopierenClick)
        ->setObjectName(QStringLiteral("Gruppekopieren1"));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(QStringLiteral("Abbrechen"))->setObjectName(QStringLiteral("Abbrechen1"));
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    connect(
        btnInfo, &QPushButton::clicked, this, [] { ShowHelpPage(QStringLiteral("fremddokumente.html")); });
    resize(720, 420);
}

// Reads the current group by its DG_ID into local variables, appends a row and fills it from them.
// An inactive or empty table has no group to copy, so nothing happens.
void TF_DvGroups::GruppeKopierenClick()
{
    Table* t = ds_ ? ds_->dataSet() : nullptr;
    if (!t || !t->isActive() || t->isEmpty())
        return;
    RunDbAction([t] {
        // Finishes a pending edit before the group is looked up and the cursor moves to the new
        // row.
        t->checkBrowseMode();
        int type = 0;
        QString name, mask, prefix, suffix, defPath;
        // The lookup comes before the append: once the new row is current, the source group's
        // DG_ID is no longer at hand. A failed lookup leaves the table without a new row.
        if (!GetDvGroup(
                FieldAsIntDef(t, QStringLiteral("DG_ID"), 0), type, name, mask, prefix, suffix, defPath))
            return;
        t->append();
        t->fieldByName(QStringLiteral("DG_Name"))->setAsString(name);
        t->fieldByName(QStringLiteral("DG_Type"))->setAsInteger(type);
        t->fieldByName(QStringLiteral("DG_Mask"))->setAsString(mask);
        t->fieldByName(QStringLiteral("DG_Prefix"))->setAsString(prefix);
        t->fieldByName(QStringLiteral("DG_Suffix"))->setAsString(suffix);
        t->fieldByName(QStringLiteral("DG_Defpath"))->setAsString(defPath);
        t->post();
    });
}

QString DvGroupStartFolder(const QString& defPath)
{
    const QString folder = RemoveBackslash(defPath);
    return !folder.isEmpty() && FolderExists(folder) ? folder : RemoveBackslash(ProgramFolder);
}

void TF_DvGroups::DefpathDblClick()
{
    Table* t = ds_ ? ds_->dataSet() : nullptr;
    if (!t || !t->isActive())
        return;
    // An empty or missing folder still gives the dialog a valid starting point, the program
    // folder.
    const QString start = DvGroupStartFolder(FieldAsStrDef(t, QStringLiteral("DG_Defpath"), QString()));
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Vorgabepfad"), start);
    // A cancelled dialog returns an empty string and leaves the row untouched. The row must be in
    // edit mode before the field can be set, so a refused edit ends here as well.
    if (chosen.isEmpty() || !ds_->edit())
        return;
    // The value is only set, not posted; the row stays in edit until it is posted, at the latest
    // by done().
    RunDbAction([&] { t->fieldByName(QStringLiteral("DG_Defpath"))->setAsString(AddBackslash(chosen)); });
}

// Consumes the double click, so the edit field does not also select a word with it. Other events
// go on to QDialog.
bool TF_DvGroups::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DG_Defpath && event->type() == QEvent::MouseButtonDblClick) {
        DefpathDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog sends accept, reject, Escape and the window's close button through here, so one check
// covers every way out.
void TF_DvGroups::done(int result)
{
    // A row being edited is posted, not dropped with the table; a refused post keeps the window.
    Table* t = ds_ ? ds_->dataSet() : nullptr;
    if (t && t->isActive() && !RunDbAction([t] { t->checkBrowseMode(); }))
        return;
    QDialog::done(result);
}

// Needs an open data module and throws without one. The locals are destroyed in reverse order:
// first the form, then the table is closed, and last the refresh guard ends.
void ShowDvGroupsForm()
{
    if (!DataModule1)
        throw std::runtime_error("Das Datenmodul ist nicht geöffnet.");
    AutoRefreshGuard refreshOff;
    Table* groups = DataModule1->TabDvGroups;
    // Declared before open(), so the table is closed even when opening it or running the form
    // throws.
    struct CloseAfter {
        Table* table;
        ~CloseAfter() { table->close(); }
    } closeAfter{groups};
    groups->open();
    auto form = std::make_unique<TF_DvGroups>();
    form->exec();
}
