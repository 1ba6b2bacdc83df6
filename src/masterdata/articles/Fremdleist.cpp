#include "masterdata/articles/Fremdleist.h"

#include "core/data/AutoRefreshGuard.h"
#include "core/data/Datamod1.h"
#include "core/rules/DataModuleRulesCosts.h"
#include "core/startup/Rights.h"
#include "masterdata/MasterDataFields.h"
#include "masterdata/RecordPositionLabels.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/SimpleListReports.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>

QPointer<TF_Fremdleist> F_Fremdleist;

namespace
{

// The rows come from the lines of incoming invoices: their right covers them.
constexpr TRightFunction kFremdleistRight = 27;

MasterDataSpec FremdleistSpec()
{
    MasterDataSpec s = MasterDataSpec::Of({"F_Fremdleist", "Fremdleistungen", kFremdleistRight, 51000,
        "Wareneingang.html", "VRPlan03.ini", "Fremdleist", "GridFremdleist"});
    s.setSortLabel("lbSortND", "R_Nr");
    s.source = DataModule1->DsFremdleist;
    s.minWidth = 780;
    return s;
}

} // namespace

TF_Fremdleist::TF_Fremdleist(QWidget* parent)
    : MasterDataWindow(FremdleistSpec(), parent)
{
    Grid->setColumns({{QStringLiteral("R_Nr"), QStringLiteral("ER-Nr."), 80},
        {QStringLiteral("ObjNr"), QStringLiteral("Obj.-Nr."), 55},
        {QStringLiteral("ObjName"), QStringLiteral("Objektbezeichnung"), 190},
        {QStringLiteral("S_Kurztext"), QStringLiteral("Kurztext"), 220},
        {QStringLiteral("S_KostArt"), QStringLiteral("Kostart"), 55},
        {QStringLiteral("S_Brutto"), QStringLiteral("Brutto"), 80},
        {QStringLiteral("S_Gebucht"), QStringLiteral("Gebucht"), 60}});
    Grid->setReadOnly(true);
    Grid->setRowSelect(true);

    // Deleting is all the navigator changes; nothing is started here.
    DBNavigator->setVisibleButtons({DbNavigator::First, DbNavigator::Prior, DbNavigator::Next,
        DbNavigator::Last, DbNavigator::Delete, DbNavigator::Refresh});
    DBNavigator->beforeAction = [](DbNavigator::Button b) {
        if (b == DbNavigator::Insert)
            throw EAbort();
        // The data module asks about rows not yet billed; the right is checked first.
        if (b == DbNavigator::Delete && !CheckDeleteRight(kFremdleistRight))
            throw EAbort();
    };
    // The read-only grid deletes nothing: Ctrl+Del would only ask in vain.
    auto gridKey = Grid->onKeyDown;
    Grid->onKeyDown = [gridKey](int& key, Qt::KeyboardModifiers m) {
        if (key == Qt::Key_Delete && (m & Qt::ControlModifier)) {
            key = 0;
            return;
        }
        if (gridKey)
            gridKey(key, m);
    };

    const RecordPositionLabels position = AddRecordPositionLabels(ToolBar);
    lbRecordCount = position.count;
    lbRecordNo = position.number;

    // The position follows the cursor as well, not only the activation.
    connect(
        DataModule1->DsFremdleist, &DataSource::currentRowChanged, this, &TF_Fremdleist::ShowRecordPosition);
    connect(DataModule1->DsFremdleist, &DataSource::layoutChanged, this, &TF_Fremdleist::ShowRecordPosition);

    TsGrunddaten = addPage(QStringLiteral("TsGrunddaten"), QStringLiteral("Grunddaten"));
    buildGrunddaten();
    addDetailControls(TsGrunddaten);
    finishSetup();
}

void TF_Fremdleist::buildGrunddaten()
{
    QGridLayout* g = MasterDataPageGrid(TsGrunddaten);
    auto shown = [&](int row, const QString& label, const QString& field, int column = 0) {
        DbEdit* edit = AddMasterDataEdit(g, DataModule1->DsFremdleist, row, column, label, field);
        edit->setDataReadOnly(true);
        edit->setMaximumWidth(120);
        return edit;
    };
    shown(0, QStringLiteral("Menge"), QStringLiteral("S_Menge"));
    shown(0, QString(), QStringLiteral("S_MengBez"), 1);
    shown(1, QStringLiteral("Mwst-Betrag"), QStringLiteral("S_MwstBetrag"));
    shown(2, QStringLiteral("Netto"), QStringLiteral("S_Netto"));
    DBRichEditText = NewNamed<DbRichEdit>("DBRichEditText");
    DBRichEditText->bind(DataModule1->DsFremdleist, QStringLiteral("S_Text"));
    DBRichEditText->setDataReadOnly(true);
    auto* textLabel = new QLabel(QStringLiteral("Text"));
    textLabel->setBuddy(DBRichEditText);
    g->addWidget(textLabel, 0, 3, Qt::AlignTop);
    g->addWidget(DBRichEditText, 0, 4, 4, 1);
    g->setColumnStretch(4, 1);
    g->setRowStretch(3, 1);
}

void TF_Fremdleist::ShowRecordPosition()
{
    ::ShowRecordPosition({lbRecordCount, lbRecordNo}, DataModule1 ? DataModule1->TabFremdLeist : nullptr);
}

void TF_Fremdleist::openAuxTables()
{
    // The object number and name are looked up through the data module's object list.
    if (Table* objects = DataModule1->TabLUObjekt; !objects->isActive())
        RunDbAction([objects] { objects->open(); });
    ShowRecordPosition();
}

void TF_Fremdleist::printList(bool preview, const QString& layoutFile)
{
    PrintFremdlstReport(preview, layoutFile);
}

void TF_Fremdleist::closeEvent(QCloseEvent* e)
{
    MasterDataWindow::closeEvent(e);
    if (e->isAccepted())
        emit closed();
}

void ShowFremdleistForm()
{
    AutoRefreshGuard refreshOff;
    struct CloseTable {
        ~CloseTable() { CloseFremdLeist(*DataModule1); }
    } closeTable;
    TF_Fremdleist form;
    F_Fremdleist = &form;
    if (!OpenFremdLeist(*DataModule1))
        return;
    form.showModal();
}
