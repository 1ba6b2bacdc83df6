/*
 * Shows the stored invoice plan from Rechplan.DB in a modal window, prints it, starts the
 * recurring-invoice run or creates the single invoice of the current row. ShowRechplanForm opens
 * the plan before the window appears and closes it afterwards. The window holds its table
 * read-only; after a run it merely rereads it. Opening and rereading also renew the period from_
 * to to_, which the printout carries as its subtitle.
 */
#include "sales/plan/Rechplan.h"

#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/startup/Hooks.h"
#include "platform/db/table/Table.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/registry/SelForm.h"
#include "sales/run/CreateRgEngine.h"

#include <QAction>
#include <QBoxLayout>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace
{

// Serves twice: as the type offered for selection and as the family the selected form must belong
// to.
constexpr int kRechplanFormType = 74000;

QString PlanDateText(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

TF_Rechplan::TF_Rechplan(QWidget* parent)
    : QDialog(parent)
    , table_(std::make_unique<Table>(kTuloDB, QStringLiteral("Rechplan.DB")))
{
    setObjectName(QStringLiteral("F_Rechplan"));
    setWindowTitle(QStringLiteral("Rechnungs-Vorschau"));
    table_->setReadOnly(true);
    source_ = new DataSource(table_.get(), this);

    GridRechplan = NewNamed<DbGrid>("GridRechplan", this);
    GridRechplan->setDataSource(source_);
    QVector<DbGridColumn> columns;
    const struct {
        const char* field;
        const char* title;
        int width;
    } kColumns[]
        = {{"RP_LfdNr", "Nr.", 40}, {"RP_ObjektNr", "Obj-Nr.", 55}, {"RP_ObjMatch", "Objektbezeichnung", 180},
            {"RP_ErstellDatum", "Erst-Datum", 75}, {"RP_RgDatum", "Rg.-Datum", 75},
            {"RP_VonDatum", "Von Datum", 75}, {"RP_BisDatum", "Bis Datum", 75}, {"RP_FrmNr", "Vorlage", 70},
            {"RP_SummeRG", "Summe R.", 80}, {"RP_SummeLS", "Summe LS", 80}, {"RP_SummeGesamt", "Gesamt", 80},
            {"RP_SummeBerechnet", "Berechnet", 80}, {"RP_SummeDiff", "Differenz", 80}};
    for (const auto& c : kColumns) {
        DbGridColumn column{QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width};
        column.readOnly = true;
        columns.append(column);
    }
    GridRechplan->setColumns(columns);
    GewaehlteRechnungErstellen = NewNamed<QAction>(
        "GewaehlteRechnungErstellen", QStringLiteral("Gewählte Rechnung erstellen"), GridRechplan);
    // With ActionsContextMenu Qt builds the right-click menu from the grid's own action list, so
    // the action has to be added here; having the grid as parent is not enough.
    GridRechplan->addAction(GewaehlteRechnungErstellen);
    GridRechplan->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(
        GewaehlteRechnungErstellen, &QAction::triggered, this, &TF_Rechplan::GewaehlteRechnungErstellenClick);

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default, so Enter pressed in the grid could otherwise
        // trigger one of them, for example the printout.
        b->setAutoDefault(false);
        return b;
    };
    btnVorschau = button("btnVorschau", QStringLiteral("&Vorschau"));
    btnDrucken = button("btnDrucken", QStringLiteral("Dr&ucken"));
    btnDrucken->setToolTip(QStringLiteral("Notiz ausdrucken"));
    btnErzeugen = button("btnErzeugen", QStringLiteral("Er&zeugen"));
    btnSchliessen = button("btnSchliessen", QStringLiteral("S&chließen"));
    btnSchliessen->setToolTip(QStringLiteral("Bearbeitung beenden"));
    // Without the report entry or the run there is nothing to call.
    const bool canPrint = ReportEntries().PrintRechplan1Report.isSet();
    btnVorschau->setEnabled(canPrint);
    btnDrucken->setEnabled(canPrint);
    // Looked up once, at construction: a hook set later would not enable the button of a window
    // already built.
    btnErzeugen->setEnabled(AppHooks().sales.RunDauerrechnungen.isSet());
    connect(btnVorschau, &QPushButton::clicked, this, [this] { PrintPlan(1); });
    connect(btnDrucken, &QPushButton::clicked, this, [this] { PrintPlan(0); });
    connect(btnErzeugen, &QPushButton::clicked, this, &TF_Rechplan::btnErzeugenClick);
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);

    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {btnVorschau, btnDrucken, btnErzeugen})
        bar->addWidget(b);
    bar->addStretch(1);
    bar->addWidget(btnSchliessen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GridRechplan, 1);
    layout->addLayout(bar);
    resize(1040, 420);
    // At the main window's left edge, directly below it.
    PlaceBelowMainForm(this, 0, 0);
}

TF_Rechplan::~TF_Rechplan() = default;

// Qt can send further show events, for instance when the window is shown again. fitted_ limits the
// fitting to the first, so a width set by the user afterwards is kept.
void TF_Rechplan::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (fitted_)
        return;
    fitted_ = true;
    // As wide as the columns: the sums at the right end are what the plan is read for.
    FitWindowToColumns(*this, *GridRechplan);
}

void TF_Rechplan::OpenPlan()
{
    // The grid reads its rows, and sizes its sums, once the sums have their format.
    source_->setEnabled(false);
    // If opening throws, source_ stays disabled; ShowRechplanForm then gives up without showing
    // the window.
    table_->open();
    // Five sums side by side: without the currency sign each, the object's name keeps room
    // beside them on a narrow screen. Every column of the preview is money.
    for (const char* sum :
        {"RP_SummeRG", "RP_SummeLS", "RP_SummeGesamt", "RP_SummeBerechnet", "RP_SummeDiff"})
        table_->fieldByName(QString::fromLatin1(sum))->setDisplayFormat(QStringLiteral("#,##0.00"));
    // Enabled before GetPlanRange, which moves the cursor to the last row and back, so the grid
    // ends up on the first row.
    source_->setEnabled(true);
    GetPlanRange();
}

void TF_Rechplan::ClosePlan()
{
    table_->close();
}

// Both dates start as today, so a closed or empty plan still prints with a valid period. Each end
// falls back on its own: a total row with 01.03.2024 as start and no end gives 01.03.2024 to
// today.
void TF_Rechplan::GetPlanRange()
{
    const QDate today = QDate::currentDate();
    from_ = today;
    to_ = today;
    Table& t = *table_;
    if (!t.isActive() || t.isEmpty())
        return;
    // The last row is the total row of the last run.
    t.last();
    const QDate von = RowValue::Date(t, "RP_VonDatum");
    const QDate bis = RowValue::Date(t, "RP_BisDatum");
    from_ = von.isValid() ? von : today;
    to_ = bis.isValid() ? bis : today;
    // Leaves the total row again. Whatever row was current before is not restored.
    t.first();
}

// Tag 1 comes from the preview button and 0 from the print button. Choosing the form and printing
// share one action, so an exception in either is handled in the same place.
void TF_Rechplan::PrintPlan(int tag)
{
    RunDbAction([&] {
        const int id = SelectPrintForm(kRechplanFormType, 0, x() + 100, y() + 140);
        // An id outside the family ends the command without printing.
        if (!SameFormFamily(id, kRechplanFormType))
            return;
        // The subtitle reads, for example, "vom 01.03.2024 bis 31.03.2024".
        PrintRechplan1Report(tag > 0,
            QStringLiteral("vom ") + PlanDateText(from_) + QStringLiteral(" bis ") + PlanDateText(to_),
            PrintFormPath(id));
    });
}

void TF_Rechplan::btnErzeugenClick()
{
    if (!AppHooks().sales.RunDauerrechnungen.isSet())
        return;
    AppHooks().sales.RunDauerrechnungen(true);
    // The refresh has to come first, as GetPlanRange takes the period from the last row of the
    // reread plan.
    RunDbAction([this] {
        table_->refresh();
        GetPlanRange();
    });
}

// Object number, template number and creation date of the current row describe the invoice to
// create. The result is not used because CreateRechnungFromPlan shows its own messages; the focus
// then returns to the grid.
void TF_Rechplan::GewaehlteRechnungErstellenClick()
{
    Table& t = *table_;
    if (!t.isActive() || t.isEmpty())
        return;
    CreateRechnungFromPlan(
        RowValue::Int(t, "RP_ObjektNr"), RowValue::Str(t, "RP_FrmNr"), RowValue::Date(t, "RP_ErstellDatum"));
    GridRechplan->setFocus();
}

// The form is a local object, so the plan is closed while the window still exists, after exec has
// returned.
void ShowRechplanForm()
{
    TF_Rechplan form(FindMainForm());
    if (!RunDbAction([&form] { form.OpenPlan(); }))
        return;
    form.exec();
    RunDbAction([&form] { form.ClosePlan(); });
}

// True only if an invoice was created. A message from the run is shown as an error and gives
// false; an exception gives false through RunDbAction; a run that neither reports nor creates
// anything gives false without a box here.
bool CreateRechnungFromPlan(int objektNr, const QString& templateNr, const QDate& planDate)
{
    // Stays in force until the function returns, so the background refresh is also held off while
    // a message box is open.
    AutoRefreshGuard noRefresh;
    QString message;
    bool created = false;
    if (!RunDbAction([&] {
            // Built inside the action, so that a failure of RequireDataModule is handled like one
            // of the run itself.
            RecurringInvoiceRun run(RequireDataModule());
            message = run.createFromPlan(objektNr, templateNr, planDate, &created);
        }))
        return false;
    if (!message.isEmpty()) {
        ShowErrorBox(message);
        return false;
    }
    if (created)
        ShowNoticeBox(QStringLiteral("Die Rechnung wurde erstellt."));
    return created;
}
