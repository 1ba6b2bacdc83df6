// The object window's buttons: notes, stock, documents, the print groups, the control-report
// print form, the emergency services and the rich texts; and the pre-created instance.
#include "core/base/Common.h"
#include "core/base/Syslog.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/rules/MasterRulesHooks.h"
#include "masterdata/articles/Artikel.h"
#include "masterdata/objects/Objekt.h"
#include "masterdata/registers/DocRegister.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/SimpleListReports.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/registry/SelForm.h"
#include "shell/texts/DbRtfDlg.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <utility>

namespace
{

// Reads from whatever record TabObjekt stands on at the moment of the call. A caller that needs
// the number after a dialog must take its copy beforehand. 0 is the fallback value.
int CurrentObjektInt(const QString& name)
{
    return FieldAsIntDef(DataModule1->TabObjekt, name, 0);
}

// Writes the syslog pair around an action, also when it fails.
struct ObjektLogPair {
    QString out;
    ObjektLogPair(const QString& in, QString outText)
        : out(std::move(outText))
    {
        WriteSyslog(in);
    }
    ~ObjektLogPair() { WriteSyslog(out); }
};

// Raises the side button on each way out of the scope, early returns included. The button is
// borrowed, not owned, and may be null.
struct ObjektButtonRelease {
    QPushButton* b;
    ~ObjektButtonRelease()
    {
        if (b)
            b->setDown(false);
    }
};

} // namespace

// Common path of the print buttons: the user picks a form of the given type, and print gets the
// preview flag and the layout path. A tag above 0 means preview, so tag 1 calls print(true, path)
// and tag 0 calls print(false, path).
void TF_Objekt::printGroup(
    int formType, int tag, QPushButton* pressed, const std::function<void(bool, const QString&)>& print)
{
    ObjektButtonRelease release{pressed};
    const int chosen = SelectPrintForm(formType, 0, x() + 100, y() + 140);
    // A choice outside the requested family ends here, before a layout path is formed, so a report
    // is not started with another list's layout.
    if (!SameFormFamily(chosen, formType))
        return;
    print(tag > 0, PrintFormPath(chosen));
}

void TF_Objekt::printList(bool preview, const QString& layoutFile)
{
    ObjektLogPair log(QStringLiteral("ObjPrint IN"), QStringLiteral("ObjPrint OUT"));
    PrintObjlist01Report(preview, layoutFile);
}

void TF_Objekt::sbtnPrintObjAdrClick(int tag)
{
    ObjektLogPair log(QStringLiteral("ObjPrintAdr IN"), QStringLiteral("ObjPrintAdr OUT"));
    printGroup(17000, tag, tag > 0 ? sbtnPreviewObjAdr : sbtnPrintObjAdr,
        [](bool preview, const QString& file) { PrintObjlist02Report(preview, file); });
}

void TF_Objekt::sbtnPrintTaetigClick(int tag)
{
    // Taken before the form choice opens and captured by value, so the report keeps the object
    // that was current at the click.
    const int nr = CurrentObjektInt(QStringLiteral("O_Nr"));
    printGroup(16000, tag, tag > 0 ? sbtnPreviewTaetig : sbtnPrintTaetig,
        [nr](bool preview, const QString& file) { PrintObjektTaetig1Report(nr, preview, file); });
}

// One pair of buttons serves two pages, and the visible page decides. On the emergency services
// page the report is given the object number; on any other page the tenant list runs, which takes
// no number here.
void TF_Objekt::SpeedButton3Click(int tag)
{
    QPushButton* pressed = tag > 0 ? SpeedButton4 : SpeedButton3;
    if (PageControl1->currentIndex() == PageNotdienste) {
        const int nr = CurrentObjektInt(QStringLiteral("O_Nr"));
        printGroup(70000, tag, pressed,
            [nr](bool preview, const QString& file) { PrintObjektNotdienst1Report(nr, preview, file); });
        return;
    }
    printGroup(36000, tag, pressed,
        [](bool preview, const QString& file) { PrintMieterList1Report(preview, file); });
}

// Together with NotdiensteHide this keeps the group's title in step with what SpeedButton3Click
// prints for the page.
void TF_Objekt::NotdiensteShow()
{
    GroupMieter->setTitle(QStringLiteral("Notdienste"));
}

void TF_Objekt::NotdiensteHide()
{
    GroupMieter->setTitle(QStringLiteral("Mieter"));
}

void TF_Objekt::Button1Click()
{
    const int mode = FieldAsIntDef(DataModule1->TabObjekt, QStringLiteral("O_BerichtModus"), 1);
    // Each report scope has its own form family: mode 1 gives 26000, mode 2 gives 27000, and any
    // other value, such as 3, gives 28000. The fallback of 1 above leads to 26000.
    const int formType = mode == 1 ? 26000 : mode == 2 ? 27000 : 28000;
    const int chosen = SelectPrintForm(formType, 0, x() + 100, y() + 140);
    // 0 means nothing was chosen; the stored form number and the displayed title then stay as they
    // are.
    if (chosen != 0) {
        Table* t = DataModule1->TabObjekt;
        RunDbAction([&] {
            EnsureEditState(t);
            t->fieldByName(QStringLiteral("O_PrintFormNoKB"))->setAsInteger(chosen);
        });
        // This line edit is not bound to a field, so the new title has to be set by hand.
        edBerichtformName->setText(GetPrintFormTitle(chosen));
    }
    Grid->setFocus();
}

// Builds a rich text view over the grid for the length of one edit and removes it again. The title
// bar names the object meanwhile; Restore puts the caption back, raises the button and refreshes
// the table after the view is gone.
void TF_Objekt::sbtnNotesClick()
{
    Table* t = DataModule1->TabObjekt;
    if (!t->isActive() || t->isEmpty())
        return;
    const QString caption = windowTitle();
    setWindowTitle(QStringLiteral("Notizen bearbeiten [Objekt ")
        + QString::number(CurrentObjektInt(QStringLiteral("O_Nr"))) + QLatin1Char(']'));
    struct Restore {
        TF_Objekt* w;
        QString caption;
        Table* t;
        ~Restore()
        {
            w->setWindowTitle(caption);
            w->sbtnNotes->setDown(false);
            RunDbAction([this] { t->refresh(); });
        }
    } restore{this, caption, t};
    auto* notes = NewNamed<DbRichEdit>("DBRichEditNotizen", this);
    notes->bind(DataModule1->DsObjekt, QStringLiteral("O_Notizen"));
    // Lies over the grid's column from y 34 down to 6 pixels above the bottom edge: at a window
    // height of 600 it is 560 high and ends at 594.
    notes->setGeometry(Grid->x(), 34, Grid->width(), height() - 40);
    notes->show();
    RunDbAction([&] {
        struct FreeNotes {
            DbRichEdit* n;
            ~FreeNotes() { delete n; }
        } freeNotes{notes};
        EditDbRichText(this, notes, nullptr);
        // Called while the bound view still exists, because FreeNotes deletes it only when this
        // lambda ends.
        t->checkBrowseMode();
    });
}

void TF_Objekt::sbtnLagerClick()
{
    ObjektLogPair log(QStringLiteral("ObjLager IN"), QStringLiteral("ObjLager OUT"));
    // Declared after the log pair and so destroyed before it: the button is up again when the OUT
    // line is written.
    ObjektButtonRelease release{sbtnLager};
    ShowArtikelForm(CurrentObjektInt(QStringLiteral("O_ID")), CurrentObjektInt(QStringLiteral("O_Nr")));
}

void TF_Objekt::sBtnDokuClick()
{
    ObjektLogPair log(QStringLiteral("ObjDoku IN"), QStringLiteral("ObjDoku OUT"));
    ObjektButtonRelease release{sBtnDoku};
    ShowObjDokuForm();
}

void TF_Objekt::LbOBeschreibungClick()
{
    Table* t = DataModule1->TabObjekt;
    if (!t->isActive() || t->isEmpty() || t->isReadOnly())
        return;
    AutoRefreshGuard refresh;
    // The view is built read-only by ObjektRichView. It is opened for the dialog and locked again
    // once the dialog returns.
    DBMemoOBeschreibung->setDataReadOnly(false);
    EditDbRichText(this, DBMemoOBeschreibung, nullptr);
    DBMemoOBeschreibung->setDataReadOnly(true);
}

void TF_Objekt::Panel13Click()
{
    Table* nd = DataModule1->TabObjND;
    if (!nd->isActive() || nd->isEmpty() || nd->isReadOnly())
        return;
    // Runs again afterwards in any case.
    AutoRefreshGuard refresh(AutoRefreshGuard::EnableAtEnd);
    DBRichEditONDInfo->setDataReadOnly(false);
    EditDbRichText(this, DBRichEditONDInfo, nullptr);
    DBRichEditONDInfo->setDataReadOnly(true);
}

// Looks for the pair of current object and given service. It names the table by database and file,
// so the row TabObjND stands on is not involved.
bool TF_Objekt::ObjNotdienstListed(int notdienstNr)
{
    return RecordExistsInt2(QStringLiteral("TuloDB"), QStringLiteral("ObjektND.db"),
        QStringLiteral("OND_ObjNr;OND_NdNr"), CurrentObjektInt(QStringLiteral("O_Nr")), notdienstNr);
}

void TF_Objekt::DBGridNotdienstDblClick()
{
    Table* nd = DataModule1->TabObjND;
    const MasterRulesHooks& ui = MasterRulesUi();
    // The selection dialog is a hook that may be unset, so it is tested before the call.
    if (!nd->isActive() || !ui.SelectNotdienst.isSet())
        return;
    const int start = FieldAsIntDef(nd, QStringLiteral("OND_NdNr"), 0);
    const int chosen = ui.SelectNotdienst(start, x() + 240, y() + 140);
    // The test against start must come before the duplicate check. With service 5 in the row and 5
    // chosen again, ObjNotdienstListed(5) would find this very row and report a duplicate.
    if (chosen == 0 || chosen == start)
        return;
    if (ObjNotdienstListed(chosen)) {
        ShowErrorBox(QStringLiteral("Dieser Notdienst ist bereits in der Liste enthalten!"));
        return;
    }
    RunDbAction([&] {
        EnsureEditState(nd);
        nd->fieldByName(QStringLiteral("OND_NdNr"))->setAsInteger(chosen);
    });
}

// ---- The pre-created instance ----

void CreateObjektForm()
{
    CreateMasterDataForm(F_Objekt);
}

void FreeObjektForm()
{
    // Deleting null does nothing, so this also works when no window was created. The QPointer
    // turns null by itself once the window is destroyed.
    delete F_Objekt.data();
}

void ShowObjektForm()
{
    ShowMasterDataForm(F_Objekt);
}
