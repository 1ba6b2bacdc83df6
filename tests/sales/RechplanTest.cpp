// The invoice plan: a plan run writes one row per billing event and the total row instead of
// invoices and replaces the previous plan; a row's single invoice is created once; the window
// shows the plan and prints it.
#include "sales/plan/Rechplan.h"

#include "RecurringRunFixture.h"
#include "core/base/Common.h"
#include "core/base/Money.h"
#include "core/startup/Hooks.h"
#include "platform/report/ReportDesign.h"
#include "platform/ui/grid/DbGrid.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/registry/SelForm.h"
#include "printforms/sales/DocumentListReports.h"
#include "sales/plan/RechplanWiring.h"
#include "sales/plan/RechplanWriter.h"
#include "sales/run/CreateRg.h"
#include "shell/dialogs/DateRangeDlg.h"
#include "support/ModalScript.h"
#include "support/PdfText.h"
#include "support/WidgetFind.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace
{

// One row of Rechplan.DB as plain values, so checks can go on after the table is closed.
// planRows() fills it by position: a member moved here must move there too, since swapped doubles
// would still compile.
struct PlanRow {
    int lfdNr;
    int objektNr;
    QString match;
    QString frmNr;
    QDate erstell;
    QDate von;
    QDate bis;
    double rg;
    double ls;
    double gesamt;
    // What has already been invoiced for the event; `diff` is the planned sum less this amount.
    double berechnet;
    double diff;
};

class RechplanTest : public RecurringRunFixture
{
protected:
    void SetUp() override
    {
        RecurringRunFixture::SetUp();
        addObjekt(1);
        addObjekt(2);
        // Objects 3 and 5 have templates of their own, V3 and V6, but must add nothing to a March
        // plan. That leaves V1, V2 and V7 as its three events.
        addObjekt(3, false); // inactive
        addObjekt(5, true, false, QDate(2024, 6, 1)); // contract starts later
        addTemplate(1, 1, QStringLiteral("V1"), 5, {{"R_OMatch", "Haus Eins"}});
        addTemplate(2, 2, QStringLiteral("V2"), 3, {{"R_OMatch", "Haus Zwei"}});
        addTemplate(3, 3, QStringLiteral("V3"), 1);
        addTemplate(6, 5, QStringLiteral("V6"), 1);
        // Delivery notes only: 3 × 10.00 open, at 19 %.
        addTemplate(7, 2, QStringLiteral("V7"), 0, {{"R_AutoLS", true}, {"R_OMatch", "Haus Zwei"}});
        // Delivered on 20 February, inside the period that a plan for March bills.
        addRow(QStringLiteral("LSkopf.DB"),
            {{"R_ID", 70}, {"R_Nr", "L70"}, {"R_ObjektNr", 2}, {"R_AutoLS", true},
                {"R_LiefDatum", QDate(2024, 2, 20)}, {"R_Buchung", 0}});
        // Ordered 4 less 1 already delivered leaves the 3 open pieces: 30.00 net, 35.70 gross.
        addRow(QStringLiteral("LSsatz.DB"),
            {{"S_ID", 700}, {"S_Ref", 70}, {"S_PosNr", 1}, {"S_Menge", 4.0}, {"S_MengeGeliefert", 1.0},
                {"S_EPreis", 10.0}, {"S_MwstKz", 1}, {"S_PosTyp", 4}});
        createModule();
    }

    // Plans the whole month that starts at `first` and returns the number of events, not counting
    // the total row.
    int planMonth(const QDate& first, QStringList* log = nullptr)
    {
        RecurringInvoiceRun run(dm());
        // A fixed date keeps the results independent of the day the tests are run.
        run.today = QDate(2024, 3, 5);
        RechplanWriter plan(run.today);
        // Setting the writer is what turns the run into a plan; without it the run creates
        // invoices. The run keeps a bare pointer, so the writer has to live until run() returns.
        run.plan = &plan;
        if (log)
            run.onLog = [log](const QString& line) { log->append(line); };
        return run.run(first, QDate(first.year(), first.month(), first.daysInMonth())).created;
    }

    // Keeps the order of the table, which the tests rely on when they take the last row as the
    // total.
    static std::vector<PlanRow> planRows()
    {
        std::vector<PlanRow> rows;
        Table t(MandantDataPath, QStringLiteral("Rechplan.DB"));
        t.open();
        // Reads from whatever record `t` stands on, so each pass of the loop gets the values of
        // its own row.
        auto f = [&t](const char* name) { return t.fieldByName(QString::fromLatin1(name)); };
        for (t.first(); !t.eof(); t.next())
            rows.push_back({f("RP_LfdNr")->asInteger(), f("RP_ObjektNr")->asInteger(),
                f("RP_ObjMatch")->asString(), f("RP_FrmNr")->asString(), f("RP_ErstellDatum")->asDate(),
                f("RP_VonDatum")->asDate(), f("RP_BisDatum")->asDate(), f("RP_SummeRG")->asFloat(),
                f("RP_SummeLS")->asFloat(), f("RP_SummeGesamt")->asFloat(), f("RP_SummeBerechnet")->asFloat(),
                f("RP_SummeDiff")->asFloat()});
        return rows;
    }

    // The result points into `rows` and is null if no row has that number. With a temporary vector
    // it may be used only within the same expression.
    static const PlanRow* rowOf(const std::vector<PlanRow>& rows, const char* frmNr)
    {
        for (const PlanRow& r : rows)
            if (r.frmNr == QLatin1String(frmNr))
                return &r;
        return nullptr;
    }
};

} // namespace

TEST_F(RechplanTest, PlanRunWritesOneRowPerEventAndTheTotalButNoInvoice)
{
    QStringList log;
    EXPECT_EQ(planMonth(QDate(2024, 3, 1), &log), 3);
    // Planning must leave no trace in the invoice tables, neither headers nor lines.
    EXPECT_TRUE(invoices().empty());
    EXPECT_EQ(lineRows(), 0);

    const auto rows = planRows();
    ASSERT_EQ(rows.size(), 4u);
    // Worked out per event: V1 has 65.00 net × 1.19 = 77.35, V2 has 36.00 × 1.19 = 42.84, and V7
    // has 30.00 × 1.19 = 35.70, which belongs in the delivery note column.
    const struct {
        const char* frmNr;
        int objektNr;
        const char* match;
        double rg;
        double ls;
    } expected[] = {
        {"V1", 1, "Haus Eins", 77.35, 0}, // net 11 + 12 + 13 + 14 + 15 at 19 %
        {"V2", 2, "Haus Zwei", 42.84, 0}, // net 11 + 12 + 13
        {"V7", 2, "Haus Zwei", 0, 35.70}, // 3 open × 10.00
    };
    QList<int> numbers;
    for (const auto& e : expected) {
        const PlanRow* r = rowOf(rows, e.frmNr);
        ASSERT_NE(r, nullptr) << e.frmNr;
        numbers << r->lfdNr;
        EXPECT_EQ(r->objektNr, e.objektNr) << e.frmNr;
        EXPECT_EQ(r->match, QString::fromLatin1(e.match)) << e.frmNr;
        EXPECT_EQ(r->erstell, QDate(2024, 3, 1)) << e.frmNr;
        // The March plan bills the month before, and 2024 is a leap year, so the period ends on
        // the 29th.
        EXPECT_EQ(r->von, QDate(2024, 2, 1)) << e.frmNr;
        EXPECT_EQ(r->bis, QDate(2024, 2, 29)) << e.frmNr;
        EXPECT_NEAR(r->rg, e.rg, 0.001) << e.frmNr;
        EXPECT_NEAR(r->ls, e.ls, 0.001) << e.frmNr;
        EXPECT_NEAR(r->gesamt, e.rg + e.ls, 0.001) << e.frmNr;
        // Nothing has been invoiced yet, so the difference is the full planned sum.
        EXPECT_NEAR(r->berechnet, 0, 0.001) << e.frmNr;
        EXPECT_NEAR(r->diff, e.rg + e.ls, 0.001) << e.frmNr;
    }
    // Sorted first, because the check is that the numbers run from 1 to 3 without a gap, not which
    // template got which.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (QList<int>{1, 2, 3}));

    // The total row comes last and is told apart by number 0, object 0 and no template number. Its
    // dates span the planned month, 1 to 31 March, whereas the event rows carry the billed
    // February.
    const PlanRow& total = rows.back();
    EXPECT_EQ(total.lfdNr, 0);
    EXPECT_EQ(total.objektNr, 0);
    EXPECT_EQ(total.match, QStringLiteral("Gesamt"));
    EXPECT_TRUE(total.frmNr.isEmpty());
    EXPECT_EQ(total.von, QDate(2024, 3, 1));
    EXPECT_EQ(total.bis, QDate(2024, 3, 31));
    EXPECT_NEAR(total.rg, 77.35 + 42.84, 0.001);
    EXPECT_NEAR(total.ls, 35.70, 0.001);
    EXPECT_NEAR(total.gesamt, 155.89, 0.001);
    EXPECT_NEAR(total.diff, 155.89, 0.001);

    // One line per event and one for the total, 77.35 + 42.84 + 35.70 = 155.89.
    ASSERT_EQ(log.size(), 4);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("    1 V1           01.03.2024 01.03.2024 ")));
    EXPECT_TRUE(log[0].endsWith(MoneyToStr(0, 77.35) + QStringLiteral(" 01.02.2024 - 29.02.2024")))
        << log[0].toStdString();
    EXPECT_EQ(log[3], PadLeft(MoneyToStr(0, 155.89), 53) + QStringLiteral(" (Gesamt-Bruttosumme)"));
}

TEST_F(RechplanTest, ASecondPlanRunReplacesTheRowsAndShowsInvoicedAmounts)
{
    ASSERT_EQ(planMonth(QDate(2024, 3, 1)), 3);
    // The run bills March; its invoices show up in the next plan of the month.
    ASSERT_EQ(runMonth(QDate(2024, 3, 1)).created, 3);
    // Kept from before the next plan, to show that planning again adds no invoice and to supply
    // the amounts expected in the plan rows.
    const auto billed = invoices();

    // V7's only delivery note is billed now, so V7 has nothing left to plan.
    ASSERT_EQ(planMonth(QDate(2024, 3, 1)), 2);
    const auto rows = planRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rowOf(rows, "V7"), nullptr);
    EXPECT_EQ(invoices().size(), billed.size());
    for (const char* nr : {"V1", "V2"}) {
        const PlanRow* r = rowOf(rows, nr);
        ASSERT_NE(r, nullptr) << nr;
        // Stays 0 if the template has no invoice; the check on `diff` would then fail, as the
        // planned sum would still be open.
        double brutto = 0;
        for (const auto& inv : billed)
            if (inv.templateNr == QLatin1String(nr))
                brutto = inv.brutto;
        EXPECT_NEAR(r->berechnet, brutto, 0.001) << nr;
        EXPECT_NEAR(r->diff, 0, 0.001) << nr;
    }

    // April replaces March entirely.
    ASSERT_EQ(planMonth(QDate(2024, 4, 1)), 2);
    const auto april = planRows();
    ASSERT_EQ(april.size(), 3u);
    // Leaves out the total row at the end. Written as i + 1 < size, because size() - 1 would wrap
    // around on an empty vector.
    for (size_t i = 0; i + 1 < april.size(); ++i) {
        EXPECT_EQ(april[i].erstell, QDate(2024, 4, 1));
        EXPECT_EQ(april[i].lfdNr, int(i) + 1);
    }
    EXPECT_EQ(april.back().von, QDate(2024, 4, 1));
}

TEST_F(RechplanTest, AFailedPlanRunKeepsThePreviousPlan)
{
    ASSERT_EQ(planMonth(QDate(2024, 3, 1)), 3);
    {
        RecurringInvoiceRun run(dm());
        RechplanWriter plan(QDate(2024, 3, 5));
        run.plan = &plan;
        int events = 0;
        // Throws at the second progress call, so the April run breaks off when it is already under
        // way and not before it has begun.
        run.onProgress = [&events](int) {
            if (++events == 2)
                throw std::runtime_error("Abbruch im Test");
        };
        EXPECT_THROW(run.run(QDate(2024, 4, 1), QDate(2024, 4, 30)), std::runtime_error);
    }
    // Still the three events and the total of March: no April row was added and no March row lost.
    const auto rows = planRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.back().von, QDate(2024, 3, 1));
}

TEST_F(RechplanTest, TheSingleInvoiceOfARowIsCreatedOnce)
{
    ASSERT_EQ(planMonth(QDate(2024, 3, 1)), 3);
    EXPECT_TRUE(CreateRechnungFromPlan(2, QStringLiteral("V2"), QDate(2024, 3, 1)));
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Die Rechnung wurde erstellt.")});
    auto rows = invoices();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].templateNr, QStringLiteral("V2"));
    EXPECT_EQ(rows[0].plan, QDate(2024, 3, 1));
    EXPECT_EQ(rows[0].lines, 3);

    // Each entry meets a different refusal. V2 was created just above, and object 5 has a contract
    // that starts on 1 June, after the plan date of 1 March.
    const struct {
        int objektNr;
        const char* frmNr;
        QDate plan;
        const char* message;
    } refused[] = {
        {2, "V2", QDate(2024, 3, 1), "Die gewählte Rechnung existiert bereits!"},
        {0, "", QDate(), "Das Objekt wurde nicht gefunden!"}, // the total row
        {5, "V6", QDate(2024, 3, 1), "Plandatum liegt vor Vertragsbeginn!"},
        {1, "V9", QDate(2024, 3, 1), "Rechnungsvorlage V9 nicht gefunden!"},
    };
    for (const auto& c : refused) {
        // Drops the previous message, so that the comparison sees the one box of this call.
        boxes->clear();
        EXPECT_FALSE(CreateRechnungFromPlan(c.objektNr, QString::fromLatin1(c.frmNr), c.plan)) << c.message;
        EXPECT_EQ(boxes->texts(), QStringList{QString::fromUtf8(c.message)});
    }
    EXPECT_EQ(invoices().size(), 1u);
    // The plan row itself stays as it was.
    EXPECT_NEAR(rowOf(planRows(), "V2")->berechnet, 0, 0.001);
}

TEST_F(RechplanTest, TheWindowShowsThePlanAndPrintsItAsPdf)
{
    ASSERT_EQ(planMonth(QDate(2024, 3, 1)), 3);
    // Registers the print form that the choice dialog will offer. Q_Filename has to match the
    // layout file saved next, which is built from the report's own default layout.
    addRow(QStringLiteral("QrFrmDef.DB"),
        {{"QF_ID", 74001}, {"Q_FormType", 74000}, {"Q_SelectGroup", 74000}, {"Q_Protect", false},
            {"Q_Filename", "ORM74001.QFD"}, {"Q_Comment", "Rechnungsvorschau"}});
    ASSERT_TRUE(SaveFormLayoutFile(
        MandantQrfdPath + QStringLiteral("ORM74001.QFD"), LayoutDocumentOf(*CreateTQRRgPlan1())));
    ReportEntries().PrintRechplan1Report = RunRechplan1Report;
    QStringList pages;
    int previews = 0;
    // Takes the place of the real output: it counts previews and writes the report to a PDF whose
    // text can be searched. It captures locals by reference, so the previous handler is put back
    // before they go out of scope.
    const ReportOutputHandler previous = SetReportOutputHandler([&](Report& report, bool preview) {
        previews += preview ? 1 : 0;
        const QString pdf = home.file(QStringLiteral("rechplan.pdf"));
        report.exportToPdf(pdf);
        pages = PdfPages(pdf);
    });

    RegisterRechplanHooks();
    // Filled while the window is open and checked after it has closed, when its widgets can no
    // longer be relied on.
    int gridRows = 0;
    QString lastSum;
    QDate from;
    QDate to;
    QString title;
    // The print runs from the window's own loop, so the choice dialog comes as the next step.
    ModalScript script{
        [&](QWidget* modal) {
            auto* w = qobject_cast<TF_Rechplan*>(modal);
            ASSERT_NE(w, nullptr);
            title = w->windowTitle();
            const QAbstractItemModel* rows = FindChildNamed<DbGrid>(w, "GridRechplan")->model();
            gridRows = rows->rowCount();
            // The last row is the total; its third column from the right holds the planned sum.
            lastSum = rows->index(gridRows - 1, rows->columnCount() - 3).data().toString();
            from = w->planFrom();
            to = w->planTo();
            QTimer::singleShot(0, FindChildNamed<QPushButton>(w, "btnVorschau"), &QPushButton::click);
        },
        [&](QWidget* modal) {
            auto* choice = qobject_cast<TF_SelForm*>(modal);
            ASSERT_NE(choice, nullptr);
            choice->OKBtn->click();
        },
        [&](QWidget* modal) {
            // With the choice dialog gone, the plan window is the active one again. Closing it
            // lets ShowRechplanForm() return.
            ASSERT_EQ(modal->objectName(), QStringLiteral("F_Rechplan"));
            FindChildNamed<QPushButton>(modal, "btnSchliessen")->click();
        }};
    // Blocks until the window is closed, so the script, the hooks and the output handler all have
    // to be in place before it.
    AppHooks().sales.ShowRechplanForm();
    SetReportOutputHandler(previous);

    // Nothing left over means that all three steps ran; a dialog that never opened would leave its
    // step waiting.
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(title, QStringLiteral("Rechnungs-Vorschau"));
    EXPECT_EQ(gridRows, 4);
    // The grid's sums carry no currency sign: five of them share a narrow screen with the name.
    EXPECT_EQ(lastSum, QStringLiteral("155,89"));
    EXPECT_EQ(from, QDate(2024, 3, 1));
    EXPECT_EQ(to, QDate(2024, 3, 31));
    EXPECT_EQ(previews, 1);
    const QString text = pages.join(QString());
    for (const char* part : {"vom 01.03.2024 bis 31.03.2024", "Haus Eins", "Gesamt", "77,35", "155,89"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
}

TEST_F(RechplanTest, AnEmptyPlanTakesTodayAsItsPeriod)
{
    // No plan has been run here, so there is no total row to take a period from.
    TF_Rechplan w;
    w.OpenPlan();
    EXPECT_EQ(w.planFrom(), QDate::currentDate());
    EXPECT_EQ(w.planTo(), QDate::currentDate());
    w.ClosePlan();
}

TEST_F(RechplanTest, ErzeugenRunsThePlanAndThePopupCreatesTheRowsInvoice)
{
    // Connects the window's command to the real recurring run, so the click goes through the date
    // dialog and the plan writer.
    AppHooks().sales.RunDauerrechnungen = [](bool planMode) { return RunDauerrechnungen(planMode); };
    RegisterRechplanHooks();
    int stage = 0;
    int gridRows = 0;
    // ShowRechplanForm() does not return while the window is open, so a timer acts as the user:
    // every 5 ms it looks at the active modal widget and does the next step that fits.
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Opens on top of the plan window once the run is started. It is handled before the
        // stages, as it comes up between them.
        if (auto* range = qobject_cast<TF_DateRangeDlg*>(modal)) {
            range->EditVonDatum->setText(QStringLiteral("01.03.2024"));
            range->EditBisDatum->setText(QStringLiteral("31.03.2024"));
            range->OKBtn->click();
            return;
        }
        // Null when no modal window is open or a different one is; this tick then does nothing and
        // the next one looks again.
        auto* w = qobject_cast<TF_Rechplan*>(modal);
        if (!w)
            return;
        if (stage == 0) {
            // Moved on before the click is queued, so that later ticks do not start a second run.
            stage = 1;
            // From the window's own loop, as a click would come.
            QTimer::singleShot(0, w->btnErzeugen, &QPushButton::click);
        } else if (stage == 1 && w->planFrom() == QDate(2024, 3, 1)) {
            // Reached once the window shows a period starting on 1 March, which means the new plan
            // has been loaded; the empty plan before it stood at today's date.
            stage = 2;
            gridRows = w->GridRechplan->model()->rowCount();
            // The menu action works on the row the window's table stands on, so V2 is located
            // first.
            ASSERT_TRUE(w->plan()->locate(QStringLiteral("RP_FrmNr"), QStringLiteral("V2")));
            w->GewaehlteRechnungErstellen->trigger();
            w->btnSchliessen->click();
        }
    });
    driver.start(5);
    AppHooks().sales.ShowRechplanForm();
    driver.stop();

    // Shows that the driver got through to the end, rather than the window having closed early.
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(gridRows, 4);
    // The plan run asks no backup question and counts its rows.
    EXPECT_EQ(boxes->texts(),
        (QStringList{
            QStringLiteral("3 Rechnungen erstellt."), QStringLiteral("Die Rechnung wurde erstellt.")}));
    const auto rows = invoices();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].templateNr, QStringLiteral("V2"));
    // Creating the invoice leaves the plan with its three events and the total.
    EXPECT_EQ(planRows().size(), 4u);
}
