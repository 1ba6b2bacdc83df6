/*
 * Builds the invoice list window and opens it modally from the menu. RechnungSpec() gives the base
 * class its tables, fields and texts; the constructor then adds columns, buttons and the floating
 * print panel, and finishes with applyRights() and finishSetup(). The editor, the recurring run,
 * the plan and the transfer to the open items are called through AppHooks().sales, and their
 * controls stay disabled while the hook is not set. Several handlers refresh the tables
 * afterwards, because the called code works on the same invoices. ShowRechnungForm() has to open
 * the invoice tables before the window is built and releases them after it is gone.
 */
#include "sales/invoices/Rechnung.h"

#include "core/base/Common.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RechTables.h"
#include "core/data/RowValues.h"
#include "core/documents/BuchungFlags.h"
#include "core/documents/DataToolRechBooking.h"
#include "core/documents/ReportSource.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "platform/db/store/NamedStatements.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/ReportEntries.h"
#include "shell/main/MenuRegistry.h"
#include "shell/main/Tulomain.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// Used twice: for the right checked by the menu action and, through the spec, for the rights
// checked inside the window. Both have to stay the same number.
constexpr TRightFunction kRechnungFunction = 24;
constexpr int kInvoiceFormType = 10000;

DocumentListSpec RechnungSpec()
{
    DocumentListSpec s
        = MakeDocumentListSpec({"F_Rechnung", "Rechnungen", kRechnungFunction, "Rechnungen.html",
                                   "VRPlan02.ini", "Rechnung", "GridRgKopf", "GridRgSatz", "R_ObjektNr"},
            &TDataModule1::DsRechkopf, &TDataModule1::DsRechsatz);
    // HeaderRowColor is static, so it can be handed over here, while the window itself is not
    // constructed yet.
    s.setBooked(QStringLiteral("Diese Rechnung wurde bereits abgeschlossen!\rTrotzdem markieren?"),
        &TF_Rechnung::HeaderRowColor);
    // While invoices are being marked, the plan date column gives up its place and the object name
    // gets wider. Both fields must therefore stay among the header grid's columns.
    s.hiddenWhileMarking = QStringLiteral("R_PlanDatum");
    s.widenedWhileMarking = QStringLiteral("R_OMatch");
    s.extraAddressPages = true;
    s.formType = kInvoiceFormType;
    s.listTitle = QStringLiteral("Rechnungen");
    return s;
}

// A missing, closed or empty table yields 0, so a caller can test a flag bit directly and simply
// finds it unset.
int CurrentBuchung(const Table* t)
{
    return t && t->isActive() && !t->isEmpty() ? RowValue::Int(*t, "R_Buchung") : 0;
}

} // namespace

TF_Rechnung::TF_Rechnung(QWidget* parent)
    : DocumentListWindow(RechnungSpec(), parent)
{
    HeaderGrid->setColumns(GridColumns(
        {{"R_ObjektNr", "O-Nr.", 50}, {"R_OMatch", "Objekt-Bezeichnung", 150}, {"R_Nr", "Rech.-Nr.", 80},
            {"R_Intervall", "IV", 30}, {"R_IVname", "Art/Intervall", 90}, {"R_PlanDatum", "Plan-Dat.", 70},
            {"R_DatumDruck", "Rech.-D.", 70}, {"R_KundenNr", "Kdnr.", 50}, {"R_KMatch", "Kundenname", 130},
            {"R_ANr", "Vorlage", 80}, {"R_Brutto", "Brutto", 80}, {"R_Selected", "Wahl", 40}}));
    LineGrid->setColumns(DocumentLineColumns(false));
    // Without the change right the line text can still be read but not edited.
    addLineTextMemo()->setDataReadOnly(!CanChange(spec().function));
    addDocumentTextsPage(TextsOrder::GeneralFirst);
    addPopupTextMemo(MemoLineText);

    QBoxLayout* side = sidePanelLayout();
    btnDrucken = addSideButton(
        "btnDrucken", QStringLiteral("Druc&ken"), ListRight::Print, [this] { btnDruckenClick(); });
    btnPrint = addSideButton(
        "btnPrint", QStringLiteral("Testdr&uck"), ListRight::Print, [this] { btnPrintClick(); });
    btnDelete = addSideButton(
        "btnDelete", QStringLiteral("&Löschen"), ListRight::Delete, [this] { btnDeleteClick(); });
    btnRgDatum = addSideButton(
        "btnRgDatum", QStringLiteral("Rg-&Datum"), ListRight::Change, [this] { btnRgDatumClick(); });
    btnZeitraum = addSideButton(
        "btnZeitraum", QStringLiteral("Zei&traum"), ListRight::Change, [this] { btnZeitraumClick(); });
    btnEditor = addSideButton(
        "btnEditor", QStringLiteral("&Editor"), ListRight::Change, [this] { btnEditorClick(); });
    btnNeu
        = addSideButton("btnNeu", QStringLiteral("Neuanla&ge"), ListRight::Create, [this] { btnNeuClick(); });
    btnErzeugen = addSideButton(
        "btnErzeugen", QStringLiteral("Er&zeugen"), ListRight::Create, [this] { btnErzeugenClick(); });
    // No handler is passed here; the click is connected further down, where the hook call is
    // framed by leaving the marking mode and a refresh.
    btnRg2OP = addSideButton("btnRg2OP", QStringLiteral("&OP-Überg."), ListRight::Export);
    sBtnRAListe = addSideButton("sBtnRAListe", QStringLiteral("&RA-Liste"), ListRight::Export,
        [this] { AppHooks().sales.sBtnRAListeClick(this); });
    // The tag is read through the member when the button is clicked, by which time the result of
    // addListButton() has been stored in it.
    btnListe = addListButton("btnListe", [this] { btnListeClick(btnListe->property("tag").toInt()); });
    btnRGV = addRgvButton("btnRGV", false, true);
    // The picture beside the buttons opens the templates as "RGV" does.
    ImageRGV = NewNamed<QToolButton>("ImageRGV", SidePanel);
    ImageRGV->setAutoRaise(true);
    ImageRGV->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    ImageRGV->setIconSize(QSize(32, 32));
    ImageRGV->setToolTip(QStringLiteral("Click: Rechnungsvorlagen einblenden"));
    // The enabled state is copied once, at this moment. The picture forwards its click to btnRGV,
    // so a later change of that button's state would have to be repeated here.
    ImageRGV->setEnabled(btnRGV->isEnabled());
    connect(ImageRGV, &QToolButton::clicked, btnRGV, &QPushButton::click);
    side->addWidget(ImageRGV);
    cbKopieVermerk
        = NewNamed<QCheckBox>("cbKopieVermerk", QStringLiteral("Zweitdruck mit Kopievermerk"), SidePanel);
    // Set before the toggled signal is connected, so loading the stored choice does not write it
    // back.
    cbKopieVermerk->setChecked(GetRgKopieVermerk());
    side->addWidget(cbKopieVermerk);
    side->addStretch(1);

    // The print panel stands over the foot of the button column, as wide as its texts need: laid
    // into the narrow column, its counts and its button were cut on a small screen.
    auto* printFrame = NewNamed<QFrame>("PanelPrint", this);
    printFrame->setFrameShape(QFrame::StyledPanel);
    // The panel lies over the buttons, which would show through without a filled background.
    printFrame->setAutoFillBackground(true);
    PanelPrint = printFrame;
    auto* printLayout = new QVBoxLayout(PanelPrint);
    printLayout->addWidget(new QLabel(QStringLiteral("Rechnungsdruck"), PanelPrint));
    LabelPrinted = NewNamed<QLabel>("LabelPrinted", PanelPrint);
    LabelCopy = NewNamed<QLabel>("LabelCopy", PanelPrint);
    printLayout->addWidget(LabelPrinted);
    printLayout->addWidget(LabelCopy);
    PanelWait = NewNamed<QWidget>("PanelWait", PanelPrint);
    auto* waitLayout = new QVBoxLayout(PanelWait);
    waitLayout->addWidget(new QLabel(QStringLiteral("Druckpause"), PanelWait));
    LabelWait = NewNamed<QLabel>("LabelWait", PanelWait);
    waitLayout->addWidget(LabelWait);
    // Hidden explicitly, so that showing PanelPrint does not bring up the wait lines with it.
    PanelWait->hide();
    printLayout->addWidget(PanelWait);
    btnCancelPrint = NewNamed<QPushButton>("btnCancelPrint", QStringLiteral("Druck abbrechen"), PanelPrint);
    printLayout->addWidget(btnCancelPrint);
    PanelPrint->hide();

    // The timer is started by printPause(), whose loop waits for pauseLeft_ to reach 0; this tick
    // is what counts it down. A pause of 5 shows 5, then 4, 3, 2, 1 and 0, one second apart.
    waitTimer_ = new QTimer(this);
    waitTimer_->setInterval(1000);
    connect(waitTimer_, &QTimer::timeout, this, [this] {
        --pauseLeft_;
        LabelWait->setText(QString::number(pauseLeft_));
    });

    // The click just sets a flag. The print run looks at it between copies, so a report already
    // under way is finished.
    connect(btnCancelPrint, &QPushButton::clicked, this, &TF_Rechnung::requestCancel);
    connect(btnRg2OP, &QPushButton::clicked, this, [this] {
        setMarkingMode(false);
        AppHooks().sales.btnRg2OPClick(this);
        RunDbAction([this] { headers()->refresh(); });
    });
    connect(cbKopieVermerk, &QCheckBox::toggled, this, [](bool on) { SetRgKopieVermerk(on); });
    connect(HeaderGrid, &DbGrid::dblClick, this, &TF_Rechnung::Vorschau1Click);

    // Must come after the buttons are created, since it sets their state through the member
    // pointers.
    applyRights();
    finishSetup();
}

TF_Rechnung::~TF_Rechnung() = default;

void TF_Rechnung::placePrintPanel()
{
    // Does nothing while the panel is hidden; whoever shows it has to call this afterwards.
    if (!PanelPrint->isVisible())
        return;
    PanelPrint->adjustSize();
    // The side panel's corner is converted to window coordinates, because the print panel is a
    // child of the window and not of the column.
    const QRect column(SidePanel->mapTo(this, QPoint(0, 0)), SidePanel->size());
    const int width = std::min(PanelPrint->width(), this->width());
    PanelPrint->resize(width, PanelPrint->height());
    // Aligns the panel with the lower right corner of the column. QRect::right() is the last pixel
    // inside, hence the + 1: a column from 600 with width 200 has right() 799, and a panel 260
    // wide starts at 799 + 1 - 260 = 540. The lower limit of 0 keeps the top left corner visible
    // in a small window.
    PanelPrint->move(
        std::max(0, column.right() + 1 - width), std::max(0, column.bottom() + 1 - PanelPrint->height()));
    PanelPrint->raise();
}

void TF_Rechnung::resizeEvent(QResizeEvent* event)
{
    DocumentListWindow::resizeEvent(event);
    // The panel belongs to no layout, so a resize has to place it again by hand.
    placePrintPanel();
}

QColor TF_Rechnung::HeaderRowColor(int buchung)
{
    // Tested before BuchungGebucht, so an invoice carrying both flags gets this colour.
    if (buchung & BuchungFibu)
        return QColor(102, 170, 204);
    if (buchung & BuchungGebucht)
        return QColor(124, 118, 252);
    return QColor(Qt::white);
}

void TF_Rechnung::applyRights()
{
    // Windows other parts of the program supply; off until they are there.
    btnEditor->setEnabled(AppHooks().sales.EditRechnung.isSet());
    btnNeu->setEnabled(AppHooks().sales.EditRechnung.isSet());
    btnErzeugen->setEnabled(AppHooks().sales.RunDauerrechnungen.isSet());
    btnRg2OP->setEnabled(AppHooks().sales.btnRg2OPClick.isSet());
    sBtnRAListe->setEnabled(AppHooks().sales.sBtnRAListeClick.isSet());
}

void TF_Rechnung::markAllBy(int scope, bool value)
{
    // Scope 1 takes the manual invoices and 2 the recurring ones; any other value falls through to
    // the statement for all of them.
    const NamedStatement statement = scope == 1 ? NamedStatement::RechKopfMarkManual
        : scope == 2                            ? NamedStatement::RechKopfMarkRecurring
                                                : NamedStatement::RechKopfMarkAll;
    // The statement changes the stored rows behind the list's table, so new marks appear after the
    // refresh, which is done on a result of 0.
    if (ExecSQLStatement(statement, kTuloDB, {value}) == 0)
        RunDbAction([this] { headers()->refresh(); });
}

void TF_Rechnung::fillPopupMenu(QMenu& menu, bool marking)
{
    if (marking) {
        const struct {
            const char* text;
            int scope;
            bool value;
        } items[] = {{"Alle aus", 0, false}, {"Alle ein", 0, true}, {"manuelle Rechnungen aus", 1, false},
            {"manuelle Rechnungen ein", 1, true}, {"Dauerrechnungen aus", 2, false},
            {"Dauerrechnungen ein", 2, true}};
        for (const auto& item : items) {
            // Copied into locals because the menu action runs after this loop and its array are
            // gone.
            const int scope = item.scope;
            const bool value = item.value;
            menu.addAction(
                QString::fromUtf8(item.text), this, [this, scope, value] { markAllBy(scope, value); });
        }
        return;
    }
    const TRightFunction fn = spec().function;
    menu.addAction(QStringLiteral("Vorschau"), this, &TF_Rechnung::Vorschau1Click);
    QAction* plan
        = menu.addAction(QStringLiteral("Rechnungsvorschau"), this, &TF_Rechnung::RechnungsvorschauClick);
    plan->setEnabled(CanCreate(fn) && AppHooks().sales.ShowRechplanForm.isSet());
    QAction* op = menu.addAction(QStringLiteral("OP-Übergabe"), this, [this] {
        AppHooks().sales.OPUebergabe1Click(this);
        RunDbAction([this] { headers()->refresh(); });
    });
    // Needs the export right, the hook and a current invoice that is booked. In an empty list
    // CurrentBuchung() gives 0, which switches the entry off.
    op->setEnabled(CanExport(fn) && (CurrentBuchung(headers()) & BuchungGebucht)
        && AppHooks().sales.OPUebergabe1Click.isSet());
    // Has no handler: choosing it just closes the menu.
    menu.addAction(QStringLiteral("&Abbrechen"));
}

// ---- Editor, run, plan, templates, list ----

void TF_Rechnung::btnEditorClick()
{
    if (!AppHooks().sales.EditRechnung.isSet())
        return;
    Table* h = headers();
    // An empty list has no current invoice whose booking could matter, so the check is skipped.
    if (!h->isEmpty() && !mayTouchBooked())
        return;
    if (!readyForEditor())
        return;
    AppHooks().sales.EditRechnung(RowValue::Str(*h, "R_Nr"));
    // What the editor stored, and an invoice another workstation took away meanwhile.
    RunDbAction([h] { h->refresh(); });
}

void TF_Rechnung::btnNeuClick()
{
    if (!AppHooks().sales.EditRechnung.isSet())
        return;
    setMarkingMode(false);
    // The same hook as for editing, called without an invoice number.
    AppHooks().sales.EditRechnung(QString());
}

void TF_Rechnung::btnErzeugenClick()
{
    if (!AppHooks().sales.RunDauerrechnungen.isSet())
        return;
    setMarkingMode(false);
    AppHooks().sales.RunDauerrechnungen(false);
    RunDbAction([this] { headers()->refresh(); });
}

void TF_Rechnung::RechnungsvorschauClick()
{
    if (!AppHooks().sales.ShowRechplanForm.isSet())
        return;
    AppHooks().sales.ShowRechplanForm();
    RunDbAction([this] {
        lines()->refresh();
        headers()->refresh();
    });
}

// ---- Show ----

void ShowRechnungForm()
{
    if (!DataModule1)
        return;
    // Lives until the function returns, so the background refresh is still off while the tables
    // are being closed.
    AutoRefreshGuard noRefresh;
    ReportSourceKind = ReportSourceDocuments;
    // A failed opening keeps its count, so the release follows in either case.
    if (RunDbAction([] { OpenRechTables(*DataModule1, false); })) {
        // The inner block destroys the window, whose grids show these tables, before
        // CloseRechTables() runs.
        TF_Rechnung form;
        form.showModal();
    }
    RunDbAction([] { CloseRechTables(*DataModule1); });
}

void RegisterRechnungMenuActions()
{
    RegisterMenuAction(QStringLiteral("btnRechnungClick"), [] {
        // Checked at each call and not at registration, so the right in force at the time of the
        // click decides.
        if (!CheckFunctionRight(kRechnungFunction))
            return;
        ShowRechnungForm();
    });
}
