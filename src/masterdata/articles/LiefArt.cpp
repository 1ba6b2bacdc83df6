#include "masterdata/articles/LiefArt.h"

#include "core/base/Common.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "core/rules/DataModuleRulesSuppliers.h"
#include "core/startup/Rights.h"
#include "masterdata/MasterDataFields.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/db/table/Table.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/controls/DbMemo.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/SimpleListReports.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

QPointer<TF_Liefart> F_Liefart;

namespace
{

// The range belongs to the supplier: its rights apply here too.
constexpr TRightFunction kLiefArtRight = 9;

MasterDataSpec LiefArtSpec()
{
    MasterDataSpec s = MasterDataSpec::Of({"F_Liefart", "Lieferanten-Sortiment", kLiefArtRight, 56000,
        "lieferanten.html", "VRPlan03.ini", "Liefersortiment", "GridLiefart"});
    s.splashStatus = QStringLiteral("Liefer-Sortiment");
    s.source = DataModule1->DsLiefart;
    s.pagesHeight = 250;
    return s;
}

DbEdit* LiefArtEdit(
    QGridLayout* g, int row, int column, const QString& label, const QString& field, int width = 0)
{
    return AddMasterDataEdit(g, DataModule1->DsLiefart, row, column, label, field, width);
}

bool IsLiefArtKey(const QKeyEvent* e, int key, Qt::KeyboardModifier modifier)
{
    return e->key() == key && (e->modifiers() & modifier);
}

} // namespace

TF_Liefart::TF_Liefart(int lieferantId, int lieferantNr, QWidget* parent)
    : MasterDataWindow(LiefArtSpec(), parent)
    , lieferantId_(lieferantId)
    , lieferantNr_(lieferantNr)
{
    setWindowTitle(rangeCaption());
    Grid->setColumns({{QStringLiteral("A_ArtNo"), QStringLiteral("Artikel-Nr"), 70},
        {QStringLiteral("A_LiefArtNo"), QStringLiteral("Lieferanten-Artikel-Nr."), 160},
        {QStringLiteral("A_Bezeich1"), QStringLiteral("Bezeichnung 1"), 200},
        {QStringLiteral("A_Bezeich2"), QStringLiteral("Bezeichnung 2"), 200},
        {QStringLiteral("A_EkPreis"), QStringLiteral("Einkaufspreis"), 90}});
    sbtnPrint->setText(QStringLiteral("Druck"));
    sbtnPreview->setText(QStringLiteral("Vorsc&hau"));

    // The platform's own question before a line goes; no master-data confirmation.
    Grid->setConfirmDelete(true);
    DBNavigator->setConfirmDelete(true);
    DBNavigator->beforeAction = nullptr;
    Grid->onKeyDown = [this](int& key, Qt::KeyboardModifiers m) { gridKey(key, m); };
    connect(Grid, &DbGrid::dblClick, this, [this] {
        if (Grid->selectedFieldName().compare(QStringLiteral("A_ArtNo"), Qt::CaseInsensitive) == 0)
            SelectArticle();
    });
    connect(DataModule1->DsLiefart, &DataSource::currentRowChanged, this, &TF_Liefart::ShowRecordPosition);
    connect(DataModule1->DsLiefart, &DataSource::layoutChanged, this, &TF_Liefart::ShowRecordPosition);

    lbRecPos = NewNamed<QLabel>("lbRecPos", ToolBar);
    if (auto* bar = qobject_cast<QHBoxLayout*>(ToolBar->layout()))
        bar->insertWidget(bar->count() - 1, lbRecPos);
    lbSortArtik = NewNamed<QLabel>("lbSortArtik", this);
    lbSortArtik->hide();

    QWidget* page = addPage(QStringLiteral("TsArtikel"), QStringLiteral("Artikel"));
    PageControl1->setTabBarAutoHide(true);
    buildDetails(page);
    addDetailControls(page);

    placement().storeProperty(lbSortArtik, QStringLiteral("Caption"));
    finishSetup();
}

void TF_Liefart::buildDetails(QWidget* page)
{
    QGridLayout* g = MasterDataPageGrid(page);
    DBEditArtNo = LiefArtEdit(g, 0, 0, QStringLiteral("Artikel-&Nr"), QStringLiteral("A_ArtNo"), 80);
    DBEditArtNo->setToolTip(QStringLiteral("Doppelklick oder Alt+W: Artikel auswählen"));
    DBEditArtNo->installEventFilter(this);
    DBEditLiefArtNo
        = LiefArtEdit(g, 1, 0, QStringLiteral("&Lieferanten-Art-Nr."), QStringLiteral("A_LiefArtNo"), 200);
    LiefArtEdit(g, 2, 0, QStringLiteral("Bezeichnung &1"), QStringLiteral("A_Bezeich1"), 220);
    LiefArtEdit(g, 3, 0, QStringLiteral("Bezeichnung &2"), QStringLiteral("A_Bezeich2"), 220);
    LiefArtEdit(g, 4, 0, QStringLiteral("Bezeichnung &3"), QStringLiteral("A_Bezeich3"), 220);
    LiefArtEdit(g, 0, 2, QStringLiteral("Mindest-&Bestellmenge"), QStringLiteral("A_BestellmengeMin"), 90);
    LiefArtEdit(g, 1, 2, QStringLiteral("&Einkaufspreis"), QStringLiteral("A_EkPreis"), 90);
    AddMasterDataLookup(g, DataModule1->DsLiefart, 2, 2, QStringLiteral("&Verpackungseinheit"),
        QStringLiteral("DBLuCbVerpackEinheit"), QStringLiteral("A_VerpackEinheit"), DataModule1->TabVE,
        QStringLiteral("VE_ID"), QStringLiteral("VE_Lang"));
    LiefArtEdit(g, 3, 2, QStringLiteral("Gewicht in &kg"), QStringLiteral("A_Gewicht"), 90);
    LiefArtEdit(g, 4, 2, QStringLiteral("Umverpack&ung"), QStringLiteral("A_VerpackMenge"), 90);
    LiefArtEdit(g, 5, 2, QStringLiteral("Liefer&zeit (Tage)"), QStringLiteral("A_Liefertage"), 60);
    auto* memo = NewNamed<DbMemo>("DBMemoBeschreibung");
    memo->bind(DataModule1->DsLiefart, QStringLiteral("A_Beschreibung"));
    auto* memoLabel = new QLabel(QStringLiteral("Bes&chreibung"));
    memoLabel->setBuddy(memo);
    g->addWidget(memoLabel, 0, 4);
    g->addWidget(memo, 1, 4, 5, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(4, 2);
    g->setRowStretch(6, 1);
}

QString TF_Liefart::rangeCaption() const
{
    return QStringLiteral("Sortiment [Lieferant %1]").arg(lieferantNr_);
}

void TF_Liefart::openAuxTables()
{
    setWindowTitle(rangeCaption());
    for (Table* t : {DataModule1->TabVE, DataModule1->TabArtikel})
        if (!t->isActive())
            RunDbAction([t] { t->open(); });
    ShowRecordPosition();
}

void TF_Liefart::ShowRecordPosition()
{
    Table* t = DataModule1->TabLiefArt;
    if (!t->isActive()) {
        lbRecPos->clear();
        return;
    }
    // An empty range has no current line: number 0, not the table's -1.
    const int count = t->recordCount();
    const int number = count > 0 ? std::max(t->recNo(), 0) : 0;
    lbRecPos->setText(QStringLiteral("%1 / %2").arg(number, 5).arg(count, 5));
}

void TF_Liefart::gridKey(int& key, Qt::KeyboardModifiers modifiers)
{
    if ((modifiers & Qt::ControlModifier) && key == Qt::Key_PageDown) {
        key = 0;
        DBEditLiefArtNo->setFocus();
    } else if ((modifiers & Qt::AltModifier) && key == Qt::Key_W) {
        key = 0;
        SelectArticle();
    } else if ((modifiers & Qt::ControlModifier) && key == Qt::Key_Delete
        && !CheckDeleteRight(kLiefArtRight)) {
        key = 0;
    }
}

bool TF_Liefart::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == DBEditArtNo && e->type() == QEvent::MouseButtonDblClick) {
        SelectArticle();
        return true;
    }
    if ((watched == EditSearch || watched == DBEditArtNo) && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (IsLiefArtKey(k, Qt::Key_W, Qt::AltModifier)) {
            SelectArticle();
            return true;
        }
        if (watched == EditSearch && IsLiefArtKey(k, Qt::Key_PageDown, Qt::ControlModifier)) {
            DBEditLiefArtNo->setFocus();
            return true;
        }
    }
    return MasterDataWindow::eventFilter(watched, e);
}

void TF_Liefart::SelectArticle()
{
    Table* t = DataModule1->TabLiefArt;
    if (!t->isActive() || t->isReadOnly())
        return;
    const QString current = RowValue::Str(t, "A_ArtNo");
    QString sortField = lbSortArtik->text();
    QString chosen;
    SelectArtikelNo(0, current, 400, x() + 40, y() + 80, sortField, chosen);
    lbSortArtik->setText(sortField);
    if (chosen.isEmpty() || chosen == current)
        return;
    RunDbAction([&] {
        EnsureEditState(t);
        RowValue::SetStr(*t, "A_ArtNo", chosen);
        FillFromArticle(chosen);
    });
}

void TF_Liefart::FillFromArticle(const QString& artNo)
{
    Table article(kTuloDB, QStringLiteral("Artikel.db"));
    if (!OpenFirstStoredRow(article, {QStringLiteral("A_ArtNo")}, {artNo}))
        return;
    Table* t = DataModule1->TabLiefArt;
    EnsureEditState(t);
    for (const char* field : {"A_Bezeich1", "A_Bezeich2", "A_Beschreibung", "A_Mwst", "A_VerpackEinheit",
             "A_VerpackMenge", "A_Gewicht"})
        RowValue::Set(*t, field, RowValue::Value(article, field));
    RowValue::SetMoney(*t, "A_EkPreis", RowValue::Float(article, "A_EkPreis"));
}

void TF_Liefart::printList(bool preview, const QString& layoutFile)
{
    const QVariant match = StoredValue(
        QStringLiteral("Liefrnt.db"), QStringLiteral("K_ID"), lieferantId_, QStringLiteral("K_Match"));
    PrintLiefart01Report(preview, lieferantNr_, match.toString(), layoutFile);
}

void TF_Liefart::closeEvent(QCloseEvent* e)
{
    // Unposted changes of the line are kept; a line the rules refuse keeps the window open.
    Table* t = table();
    const auto editing = [t] { return t && (t->state() == dsEdit || t->state() == dsInsert); };
    if (editing())
        RunDbAction([t] { t->post(); });
    if (editing()) {
        e->ignore();
        return;
    }
    MasterDataWindow::closeEvent(e);
    if (e->isAccepted())
        emit closed();
}

void ShowLiefartForm(int lieferantId, int lieferantNr)
{
    AutoRefreshGuard refreshOff;
    struct CloseRange {
        ~CloseRange()
        {
            delete F_Liefart.data();
            if (DataModule1 && DataModule1->TabLiefArt)
                DataModule1->TabLiefArt->close();
        }
    } closeRange;
    F_Liefart = new TF_Liefart(lieferantId, lieferantNr);
    SetLiefArtFilter(*DataModule1, lieferantId);
    F_Liefart->showModal();
}
