#include "sales/orders/Auftrag.h"

#include "core/base/Common.h"
#include "core/base/Syslog.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "platform/db/Table.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbAction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbRichEdit.h"
#include "printforms/frame/ReportEntries.h"
#include "sales/orders/AuftEdit.h"

#include <QEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

constexpr TRightFunction kAuftragFunction = 22;

DocumentListSpec AuftragListSpec()
{
    DocumentListSpec s;
    s.objectName = QStringLiteral("F_Auftrag");
    s.caption = QStringLiteral("Aufträge");
    s.function = kAuftragFunction;
    s.helpPage = QStringLiteral("Auftrage.html");
    s.placementFile = QStringLiteral("VRPlan02.ini");
    s.placementSection = QStringLiteral("Auftrag");
    s.headerGridName = QStringLiteral("GridAuftKopf");
    s.lineGridName = QStringLiteral("GridAuftSatz");
    s.headerSource = DataModule1 ? DataModule1->DsAuftKopf : nullptr;
    s.lineSource = DataModule1 ? DataModule1->DsAuftSatz : nullptr;
    s.widenedWhileMarking = QStringLiteral("R_KMatch");
    s.widenedBy = -40;
    s.sortLabelName = QStringLiteral("LabelSort");
    s.defaultSortField = QStringLiteral("R_Nr");
    s.extraAddressPages = true;
    // A fully delivered line shows its delivered quantity in light green.
    s.lineCellColor = DeliveredCellColor;
    return s;
}

QPushButton* AddAuftButton(QBoxLayout* layout, QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    layout->addWidget(b);
    return b;
}

} // namespace

TF_Auftrag::TF_Auftrag(QWidget* parent)
    : DocumentListWindow(AuftragListSpec(), parent)
{
    HeaderGrid->setColumns({{QStringLiteral("R_Nr"), QStringLiteral("Auftrags-Nr."), 100},
        {QStringLiteral("R_DatumDruck"), QStringLiteral("Auftragsdatum"), 95},
        {QStringLiteral("R_ObjektNr"), QStringLiteral("Obj-Nr."), 55},
        {QStringLiteral("R_OMatch"), QStringLiteral("Objekt-Bezeichnung"), 170},
        {QStringLiteral("R_KundenNr"), QStringLiteral("Kunden-Nr."), 72},
        {QStringLiteral("R_KMatch"), QStringLiteral("Kundenname"), 170},
        {QStringLiteral("R_Brutto"), QStringLiteral("Brutto"), 80},
        {QStringLiteral("R_Selected"), QStringLiteral("Wahl"), 40}});
    HeaderGrid->setToolTip(QStringLiteral("Vorschau : Doppelclick"));
    LineGrid->setColumns({{QStringLiteral("S_PosNr"), QStringLiteral("Pos"), 60},
        {QStringLiteral("PosartText"), QStringLiteral("Art"), 60},
        {QStringLiteral("S_SrcNr"), QStringLiteral("Art./Lst-Nr"), 80},
        {QStringLiteral("S_Menge"), QStringLiteral("Mge"), 50},
        {QStringLiteral("S_MengBez"), QStringLiteral("Einheit"), 60},
        {QStringLiteral("S_MengeGeliefert"), QStringLiteral("Geliefert"), 60},
        {QStringLiteral("S_Kurztext"), QStringLiteral("Kurztext"), 200},
        {QStringLiteral("S_EPreis"), QStringLiteral("E-Preis"), 70},
        {QStringLiteral("S_Mwst"), QStringLiteral("Mwst %"), 50},
        {QStringLiteral("S_Netto"), QStringLiteral("Netto"), 80}});
    LineGrid->setToolTip(QStringLiteral("Keine Änderungen möglich"));
    MemoLineText = new DbRichEdit(PagePositionen);
    MemoLineText->setObjectName(QStringLiteral("MemoLineText"));
    MemoLineText->setDataSource(spec().lineSource);
    MemoLineText->setDataField(QStringLiteral("S_Text"));
    MemoLineText->setDataReadOnly(true);
    MemoLineText->setMaximumHeight(70);
    PagePositionen->layout()->addWidget(MemoLineText);

    addTextsPage({{"MemoKopfText", "R_KopfText", "Vorspanntext allgemein (Auswahl: Doppelclick/AltW)", true},
        {"MemoFussText", "R_FussText", "Nachspanntext allgemein", true},
        {"MemoVorspann", "R_VorspannText", "Vorspanntext individuell", false},
        {"MemoNachspann", "R_NachspannText", "Nachspanntext individuell", false}});
    addPopupTextMemo(MemoLineText);

    QBoxLayout* side = sidePanelLayout();
    sbtnPrint = AddAuftButton(side, SidePanel, "sbtnPrint", QStringLiteral("Druc&ken"));
    sbtnDelete = AddAuftButton(side, SidePanel, "sbtnDelete", QStringLiteral("&Löschen"));
    sbtnAuslag = AddAuftButton(side, SidePanel, "sbtnAuslag", QStringLiteral("Ablage"));
    SpeedButton4 = AddAuftButton(side, SidePanel, "SpeedButton4", QStringLiteral("&Liste"));
    sbtnEdit = AddAuftButton(side, SidePanel, "sbtnEdit", QStringLiteral("&Editor"));
    sbtnNeu = AddAuftButton(side, SidePanel, "sbtnNeu", QStringLiteral("Neuanla&ge"));
    btnRGV = AddAuftButton(side, SidePanel, "btnRGV", QStringLiteral("RGV"));
    btnRGV->setToolTip(QStringLiteral("Rechnungsvorlagen einblenden"));
    side->addStretch(1);

    connect(sbtnPrint, &QPushButton::clicked, this, &TF_Auftrag::sbtnPrintClick);
    connect(sbtnDelete, &QPushButton::clicked, this, &TF_Auftrag::sbtnDeleteClick);
    connect(sbtnAuslag, &QPushButton::clicked, this, &TF_Auftrag::sbtnAuslagClick);
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(1); });
    connect(sbtnEdit, &QPushButton::clicked, this, &TF_Auftrag::sbtnEditClick);
    connect(sbtnNeu, &QPushButton::clicked, this, &TF_Auftrag::sbtnNeuClick);
    connect(btnRGV, &QPushButton::clicked, this, &TF_Auftrag::btnRGVClick);
    connect(HeaderGrid, &DbGrid::dblClick, this, &TF_Auftrag::VorschauClick);

    applyRights();
    finishSetup();
}

TF_Auftrag::~TF_Auftrag() = default;

int& TF_Auftrag::storedSortColumn()
{
    static int column = -1;
    return column;
}

void TF_Auftrag::applyRights()
{
    const TRightFunction fn = spec().function;
    sbtnPrint->setVisible(CanPrint(fn));
    sbtnDelete->setVisible(CanDelete(fn));
    sbtnAuslag->setVisible(CanExport(fn));
    sbtnSelect->setVisible(CanPrint(fn) || CanDelete(fn) || CanExport(fn));
    sbtnEdit->setVisible(CanChange(fn));
    sbtnNeu->setVisible(CanCreate(fn));
    // Windows other parts of the program supply; off until they are there.
    sbtnAuslag->setEnabled(AppHooks().accounts.StartAuslagerung.isSet());
    btnRGV->setEnabled(AppHooks().accounts.ShowRgvListForm.isSet());
    SpeedButton4->setEnabled(ReportEntries().PrintFaktList01Report.isSet());
}

void TF_Auftrag::fillPopupMenu(QMenu& menu, bool marking)
{
    QAction* preview = menu.addAction(QStringLiteral("Vorschau"), this, &TF_Auftrag::VorschauClick);
    preview->setEnabled(!marking);
}

bool TF_Auftrag::event(QEvent* e)
{
    const bool result = DocumentListWindow::event(e);
    if (e->type() == QEvent::WindowActivate && !focused_) {
        focused_ = true;
        HeaderGrid->setFocus();
    }
    return result;
}

void TF_Auftrag::sbtnEditClick()
{
    if (!CanChange(spec().function)) {
        ShowNoticeBox(QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
        return;
    }
    Table* h = headers();
    setMarkingMode(false);
    if (!h || !h->isActive() || h->isEmpty()) {
        ShowErrorBox(
            QStringLiteral("Es ist kein Datensatz angewählt! Verwenden Sie bitte\rzur Neuerstellung den "
                           "Button \"Neuanlage\"."));
        return;
    }
    QVariant id;
    QString nr;
    if (!RunDbAction([&] {
            lines()->checkBrowseMode();
            h->checkBrowseMode();
            id = RowValue::Value(*h, "R_ID");
            nr = RowValue::Str(*h, "R_Nr");
        }))
        return;
    EditAuftrag(nr);
    RunDbAction([&] {
        h->refresh();
        gotoKey(id);
    });
}

void TF_Auftrag::sbtnNeuClick()
{
    if (!CheckCreateRight(spec().function))
        return;
    setMarkingMode(false);
    EditAuftrag(QString());
    RunDbAction([this] { headers()->refresh(); });
}

void TF_Auftrag::btnRGVClick()
{
    if (AppHooks().accounts.ShowRgvListForm.isSet())
        AppHooks().accounts.ShowRgvListForm();
}

void ShowAuftragForm()
{
    if (!DataModule1)
        return;
    TDataModule1& dm = *DataModule1;
    AutoRefreshGuard noRefresh;
    QList<Table*> opened;
    auto openLogged = [&opened](Table* t) {
        if (!t || t->isActive())
            return true;
        try {
            t->setDatabaseName(kTuloDB);
            t->open();
            opened << t;
            return true;
        } catch (const std::exception& e) {
            ShowErrorBox(QStringLiteral("Beim Öffnen einer Datei ist ein Fehler aufgetreten!\rMessage: ")
                + ExceptionText(e) + QStringLiteral("\r") + t->tableName());
            WriteSyslog(t->tableName() + QStringLiteral(": ERROR OPEN"));
            return false;
        }
    };
    bool ok = openLogged(dm.TabAuftKopf);
    if (ok)
        for (Table* t : {dm.TabPosArt, dm.TabAusfInterv, dm.TabAuftSatz})
            if (!(ok = openLogged(t)))
                break;
    if (ok) {
        TF_Auftrag form;
        form.showModal();
    }
    for (auto it = opened.rbegin(); it != opened.rend(); ++it) {
        try {
            (*it)->close();
        } catch (const std::exception&) {
            // Closing errors are of no consequence here.
        }
    }
}
