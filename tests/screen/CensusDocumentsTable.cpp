// The census of the windows of the accounts, sales, planning, working time and data exchange.
#include "Census.h"
#include "CensusRoads.h"
#include "MenuSweep.h"
#include "accounts/Auslag.h"
#include "planning/appointments/MultiTerm.h"
#include "planning/dates/EditFixterm.h"
#include "planning/dates/TermPrev.h"
#include "planning/monplan/EditMonTour.h"
#include "planning/plancheck/Plancheck.h"
#include "planning/reports/Openlist.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "sales/plan/Rechplan.h"
#include "support/LoopIdle.h"
#include "worktime/chipcard/ChipDriveWindow.h"
#include "worktime/overview/ZeiterfOverviewWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDebug>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <QVariantMap>

#include <utility>
#include <vector>

namespace census_documents
{

using Look = CensusLook;
using Open = CensusOpen;

// Makes an opener from a plain function that shows a window. The function is copied into the
// closure, because an entry is opened long after the expression that built it has ended; `look` is
// passed by reference and used only during the call.
Open Direct(std::function<void()> show)
{
    return [show](const Look& look) { LookAtWindowOf(show, look); };
}

// Takes a command of a window: a button, or an action of its menus.
void Trigger(QWidget& w, const char* command)
{
    // Buttons are searched first and get a real mouse click; an action is triggered only when no
    // button has this object name. If neither exists, nothing happens and no window appears. A
    // command that opens a modal dialog returns here only after that dialog has closed.
    if (auto* b = w.findChild<QAbstractButton*>(QLatin1String(command)))
        QTest::mouseClick(b, Qt::LeftButton);
    else if (auto* a = w.findChild<QAction*>(QLatin1String(command)))
        a->trigger();
}

// The window a button of another window opens.
Open ByButton(Open outer, const char* button)
{
    // The outer opener is copied, but the name is kept as a bare pointer, so callers must pass
    // string literals. The same holds for the names given to the openers below.
    return [outer, button](const Look& look) {
        // The click happens inside the look at the outer window, so that window is still open
        // while the second one is looked at. Openers can be nested this way: menu to list, list to
        // editor, editor to sheet.
        outer([&](QWidget& w) { LookAtWindowOf([&w, button] { Trigger(w, button); }, look); });
    };
}

// The window a key pressed in a control of another window opens.
Open ByKey(Open outer, const char* control, Qt::Key key)
{
    return [outer, control, key](const Look& look) {
        outer([&](QWidget& w) {
            // Without the control, `look` is not called at all, so the entry ends without having
            // seen a window.
            if (auto* c = w.findChild<QWidget*>(QLatin1String(control)))
                LookAtWindowOf(
                    [c, key] {
                        // The control takes the focus before the key, as it would have when a user
                        // presses the key there. The quotation editor's line grid, for example,
                        // opens the calculation sheet on F7 and the covering letter on F9.
                        c->setFocus();
                        QTest::keyClick(c, key);
                    },
                    look);
        });
    };
}

// A window shown beside the modal one it asks from (the run asks its period first): looked at
// while that one is open, which is then cancelled.
Open BehindModal(Open outer, const char* button, const char* window)
{
    // Differs from ByButton in what it looks at. For "btnErzeugen" ByButton sees the question
    // about the period, while this opener sees the window named F_CreateRg that stands behind that
    // question.
    return [outer, button, window](const Look& look) {
        outer([&](QWidget& w) {
            auto* b = w.findChild<QAbstractButton*>(QLatin1String(button));
            // Leaves before the timer is started; `look` is not called then.
            if (!b)
                return;
            // Remembers the modal window open before the click, or null if there is none. The
            // timer uses it to tell a new question from the window that was already there.
            QWidget* const list = QApplication::activeModalWidget();
            bool looked = false;
            // The click below does not return while the question is open, so the look has to come
            // from a timer that fires inside the question's own event loop.
            QTimer asked;
            QObject::connect(&asked, &QTimer::timeout, [&] {
                QWidget* question = QApplication::activeModalWidget();
                // Until a modal window other than the first one is up, a tick does nothing and the
                // next one tries again. The flag stops a second look.
                if (looked || !question || question == list)
                    return;
                // The wanted window is not the active modal one, so it is searched by object name
                // among the windows shown. If it is not there yet, the question stays open and a
                // later tick searches again.
                for (QWidget* shown : ShownWindows())
                    if (shown->objectName() == QLatin1String(window)) {
                        // Flag and timer are settled before the look, since looking may process
                        // events and would otherwise let another tick in.
                        looked = true;
                        asked.stop();
                        look(*shown);
                        // Cancelling the question ends its loop, and only then does the click
                        // below return. The run is given up without having started on its period.
                        if (auto* dialog = qobject_cast<QDialog*>(question))
                            dialog->reject();
                        return;
                    }
            });
            // Must be running before the click, as no line after the click is reached while the
            // question is open.
            asked.start(20);
            QTest::mouseClick(b, Qt::LeftButton);
            // Stops the timer when no question came up, so that it cannot act on a later dialog.
            asked.stop();
        });
    };
}

// The export window with the fields of a table of its list, as a click into the list shows them.
Open WithFieldsOf(Open outer, const char* table)
{
    // Hands over the same window again and not a new one: `look` sees it after a row of its table
    // list has been clicked.
    return [outer, table](const Look& look) {
        outer([&](QWidget& w) {
            // Both a missing list and a missing row end in an empty result, so one check below
            // covers the two cases.
            auto* tables = w.findChild<QTableWidget*>(QStringLiteral("TableList"));
            const QList<QTableWidgetItem*> found = tables
                ? tables->findItems(QString::fromLatin1(table), Qt::MatchExactly)
                : QList<QTableWidgetItem*>();
            if (found.isEmpty())
                return;
            // The click goes to a point of the viewport, so the row must be scrolled into view
            // first; the rectangle of a row out of view lies outside the visible area.
            tables->scrollToItem(found.first());
            QTest::mouseClick(
                tables->viewport(), Qt::LeftButton, {}, tables->visualItemRect(found.first()).center());
            // Lets the window react to the click and lay out its field list before it is looked
            // at.
            QApplication::processEvents();
            look(w);
        });
    };
}

// A definition of the general export as a user makes one, with its output file and a filter.
Open WithExportDefinition(Open open)
{
    return [open](const Look& look) {
        // The key is looked up first, since entries share one program folder and a second row with
        // the key 4701 would collide with the first.
        Table probe(QStringLiteral("TuloDB"), QStringLiteral("ExpKopf.DB"));
        probe.open();
        if (!probe.locate(QStringLiteral("EK_ID"), 4701))
            AddRows({{"ExpKopf.DB",
                {{"EK_ID", 4701}, {"EK_Bezeich", "Export (Beweg) Kunden.DB"}, {"EK_Separ", ";"},
                    {"EK_Delim", "\""}, {"EK_ExpName", "/home/buero/Verimo/IMEX0001/Kunden.TXT"},
                    {"EK_Databasename", "TuloDB"}, {"EK_Tablename", "Kunden.DB"},
                    {"EK_SourceFilter", "K_Ort = 'Hannover'"}, {"EK_Headline", true}}}});
        // The window is opened after the row is stored, so it finds the definition when it loads
        // its list.
        open(look);
    };
}

// Takes the database by name, which lets the archive rows be written to AblageDB. Each pair holds
// a table and the values of one new record, so a table may be named more than once.
void AddRowsTo(const char* database, const std::vector<std::pair<const char*, QVariantMap>>& rows)
{
    for (const auto& [table, values] : rows) {
        // The table is opened anew for each record and leaves scope with it, so nothing stays open
        // between two rows.
        Table t(QString::fromLatin1(database), QString::fromLatin1(table));
        t.open();
        t.append();
        // A QVariantMap is walked in the order of its keys, so fields are set alphabetically and
        // not in the order they were written down. Rows must not depend on one field being set
        // before another.
        for (auto it = values.begin(); it != values.end(); ++it)
            t.fieldByName(it.key())->setValue(it.value());
        // Stores this record before the next table is opened. Fields that the map does not name
        // keep what append gave them.
        t.post();
    }
}

// Used as the key in many tables at once, which works because each table has its own keys. It also
// links records: document lines point to their header through it, and tour objects and day lists
// to their tour.
constexpr int kId = 4701;
// Number and key of the one object that documents, tours and appointments refer to. The same 47
// stands as plain text in the expected caption of the fixed dates ("Tour: 47  Objekt: 47"), so a
// change here needs one there.
constexpr int kObjekt = 47;
// Serves as the name of the service and as the extra text of the day list, so both windows have to
// fit the same long text beside their other columns.
constexpr const char* kLongService = "TREPPENHAUSREINIGUNG NASS UND TROCKEN";
// Stored with the object's service and again with the day list's copy of it, as the two windows
// read different tables.
constexpr const char* kLongParam = "jeden zweiten Montag, Keller und Dachboden";

QDate PastDay()
{
    // Counted from today, so the rows keep their distance from the current date whenever the
    // census runs. The result may fall in the previous month: on 2 May it is 29 April.
    return QDate::currentDate().addDays(-3);
}

// One document of every kind, an object on a tour with a day list and an appointment: what the
// editors and planning windows open on. Added once per program folder.
void AddDocumentRows()
{
    // One record stands for the whole set. When Rgvkopf.DB has the key, nothing below runs again,
    // so a row newly added to this function does not appear in a program folder that was filled
    // before.
    Table probe(QStringLiteral("TuloDB"), QStringLiteral("Rgvkopf.DB"));
    probe.open();
    if (probe.locate(QStringLiteral("R_ID"), kId))
        return;
    // Names as long as their fields and a seven-digit amount, as a large contract's year has:
    // what the columns must show whole.
    const QVariantMap head = {{"R_ID", kId}, {"R_KundenNr", 1001},
        {"R_KMatch", "HAUSVERWALTUNG MÜLLER-LÜDENSCHEIDT & SÖH"}, {"R_ObjektNr", kObjekt},
        {"R_OMatch", "WOHNANLAGE AM STADTPARK HAUS A BIS HAUS"}, {"R_DatumDruck", PastDay()},
        {"R_Netto", 1123469.12}, {"R_Brutto", 1336928.25},
        {"R_Beschreibung", "Unterhaltsreinigung Treppenhäuser, Keller und Tiefgarage"},
        {"R_OName1", "Haus- und Großbetriebsgesellschaft mbH"}, {"R_OOrt", "Mönchengladbach-Rheindahlen"}};
    // Copies the common header and adds the document number. The copies share the key 4701, which
    // is fine as long as they go to different tables; a second one for the same table needs its
    // own key.
    auto numbered = [&head](const char* nr) {
        QVariantMap row = head;
        row.insert(QStringLiteral("R_Nr"), QString::fromLatin1(nr));
        return row;
    };
    // A quotation of a million and a quarter net.
    QVariantMap quotation = numbered("2026-4701");
    // insert replaces the amount copied from the header. Net and gross belong together at 19
    // percent: 1234567.89 times 1.19 is 1469135.79 after rounding, just as 1123469.12 gives
    // 1336928.25 in the common header.
    quotation.insert(QStringLiteral("R_Netto"), 1234567.89);
    quotation.insert(QStringLiteral("R_Brutto"), 1469135.79);
    // Invoices with a booking text as long as its field, one with a number of ten digits, as a
    // year and a count make it.
    QVariantMap invoice = numbered("*004701");
    invoice.insert(QStringLiteral("R_Buchtext"), QStringLiteral("Unterhaltsreinigung Wohnanlage Stadtpark"));
    // Copied after the booking text was set, so both invoices carry it and differ only in number
    // and key.
    QVariantMap printed = invoice;
    printed.insert(QStringLiteral("R_Nr"), QStringLiteral("2026000123"));
    // Both invoices go to Rechkopf.DB, so the second takes the next key, 4702.
    printed.insert(QStringLiteral("R_ID"), kId + 1);
    // Lines of a million and more; an order and a delivery note longer than their editors' view.
    const auto line = [](int id, int pos, double net) {
        // The reference to kId ties a line to the header with that key. With a quantity of 1 the
        // unit price equals the net amount, and gross is net times 1.19, left unrounded.
        return QVariantMap{{"S_ID", id}, {"S_Ref", kId}, {"S_PosNr", pos}, {"S_Menge", 1.0},
            {"S_EPreis", net}, {"S_Netto", net}, {"S_Brutto", net * 1.19},
            {"S_Kurztext", "Unterhaltsreinigung Treppenhäuser und Flure"}};
    };
    std::vector<std::pair<const char*, QVariantMap>> lines;
    // Positions 1 to 12 get the keys 4702 to 4713. Order and delivery note use the same keys, as
    // their lines are kept in separate tables.
    for (int pos = 1; pos <= 12; ++pos) {
        lines.emplace_back("AuftSatz.DB", line(kId + pos, pos, 1123469.12));
        lines.emplace_back("LSsatz.DB", line(kId + pos, pos, 1123469.12));
    }
    // Starts as an ordinary line with key 4701 and position 1, then gets the prices that the
    // calculation sheet shows in its own columns.
    QVariantMap calculated = line(kId, 1, 1234567.89);
    calculated.insert(QStringLiteral("S_GesamtPreis"), 1402715.40);
    // One twelfth of the total price: 12 times 116892.95 is 1402715.40.
    calculated.insert(QStringLiteral("S_IntervallPreis"), 116892.95);
    calculated.insert(QStringLiteral("S_BasisVkpreis"), 1234567.89);
    lines.emplace_back("AngSatz.DB", calculated);
    // The records depend on each other through kId, kObjekt and the tour number 47: the tour's key
    // is repeated in its objects and its day list, and the day list's key in its objects and
    // services. Sums are kept consistent too; in the planned invoice 1234567.89 twice makes the
    // total 2469135.78. Change linked values together, or windows open without their detail rows.
    AddRows({
        {"Objekte.DB", {{"O_ID", kObjekt}, {"O_Nr", kObjekt}, {"O_Match", "HAUS AM SEE"}, {"O_Kunde", 1001}}},
        {"Rechkopf.DB", invoice},
        {"Rechkopf.DB", printed},
        {"Rechsatz.DB", line(kId, 1, 1123469.12)},
        {"Angkopf.DB", quotation},
        {"Auftkopf.DB", numbered("2026-4702")},
        {"LSkopf.DB", numbered("2026-4703")},
        {"Gskopf.DB", numbered("2026-4704")},
        // From the supplier whose names fill their fields, with a booking text as long as its.
        {"ERKopf.DB",
            {{"R_ID", kId}, {"R_Nr", 4705}, {"R_KundenNr", 2}, {"R_Brutto", 238.0},
                {"E_LiefRgNr", "RE-2026-123456"}, {"R_Buchtext", "Reinigungsmaschinen und Zubehör Q3 2026"}}},
        {"Rgvkopf.DB", numbered("4706")},
        // A planned invoice: its dates and five sums of seven digits side by side.
        {"Rechplan.DB",
            {{"RP_ID", kId}, {"RP_LfdNr", 1}, {"RP_ObjektNr", kObjekt},
                {"RP_ObjMatch", "WOHNANLAGE AM STADTPARK HAUS A BIS HAUS"}, {"RP_ErstellDatum", PastDay()},
                {"RP_RgDatum", PastDay()}, {"RP_VonDatum", PastDay()}, {"RP_BisDatum", PastDay()},
                {"RP_FrmNr", "4701"}, {"RP_SummeRG", 1234567.89}, {"RP_SummeLS", 1234567.89},
                {"RP_SummeGesamt", 2469135.78}, {"RP_SummeBerechnet", 1234567.89},
                {"RP_SummeDiff", 1234567.89}}},
        {"Touren.DB",
            {{"TO_ID", kId}, {"TO_Nr", 47}, {"TO_Beschreibung", "Montag früh"}, {"TO_Wochentag", 1}}},
        {"TourObj.db",
            {{"T_TourID", kId}, {"TO_TourNr", 47}, {"TO_Objekt", kObjekt}, {"TO_VonUhr", QTime(7, 0)},
                {"TO_BisUhr", QTime(9, 0)}}},
        {"TglTour.DB",
            {{"A_TourID", kId}, {"A_Date", PastDay()}, {"A_TourNr", 47},
                {"A_Bezeichnung", "Tour 1 Gelsenkirchen-Buer / Gladbeck"},
                {"A_PersName", "Schmidt-Müller, Hannelore"}}},
        {"TglObj.DB", {{"A_TourID", kId}, {"A_ObjektNr", kObjekt}, {"A_ObjektBez", "HAUS AM SEE"}}},
        // A service of the object with texts as long as an office writes them, on the tour and
        // its day list: the columns beside them must stay in view.
        {"Taetig.DB", {{"T_ID", kId}, {"T_Nr", kObjekt}, {"T_Match", kLongService}}},
        {"ObjTaet.db",
            {{"TS_ID", kId}, {"TS_Objekt", kObjekt}, {"TS_Taetigkeit", kObjekt}, {"TS_Modus", 1},
                {"TS_Wtag", "1"}, {"TS_Param", kLongParam}}},
        {"TglTaet.DB",
            {{"A_TOTID", kId}, {"A_TourID", kId}, {"A_ObjNr", kObjekt}, {"A_TaetigNr", kObjekt},
                {"A_ZusatzText", kLongService}, {"A_Param", kLongParam}}},
        // A settled open item, for the archive move's cut-off.
        {"OpKopf.DB",
            {{"R_ID", kId}, {"R_Nr", "2026-4707"}, {"R_KundenNr", 1001},
                {"R_DatumDruck", PastDay().addDays(-90)}, {"R_Brutto", 50.0}, {"O_ZahlSumme", 50.0},
                {"O_OffenSumme", 0.0}, {"O_Erledigt", true}}},
        // Payments of the first open item: a seven-digit amount and a remark as long as its field.
        {"OPZahl.db",
            {{"OZ_ID", kId}, {"OZ_RgNo", "2024-0001"}, {"OZ_Datum", PastDay()}, {"OZ_Betrag", 1234567.89},
                {"OZ_Comment", "Teilzahlung lt. Kontoauszug 47 Sparkasse Hannover"}}},
        {"OPZahl.db",
            {{"OZ_ID", kId + 1}, {"OZ_RgNo", "2024-0001"}, {"OZ_Datum", PastDay()}, {"OZ_Betrag", 1000.0}}},
        // An invoice passed on, for the journal of passed-on documents.
        {"RAListe.db",
            {{"R_ID", kId}, {"R_Nr", "2026-4708"}, {"R_KundenNr", 1001},
                {"R_DatumDruck", QDate::currentDate()}, {"R_Brutto", 119.0}}},
        // An appointment of today, for the day list's appointment list.
        {"TermObj.DB",
            {{"T_ID", kId + 1}, {"T_Objekt", kObjekt}, {"T_Date", QDate::currentDate()},
                {"T_Kurztext", "Treppenhaus"}}},
        {"Zeiterf.DB",
            {{"Z_ID", kId}, {"Z_Datum", PastDay()}, {"Z_PersNr", 1}, {"Z_ObjNr", kObjekt}, {"Z_Art", 1},
                {"Z_Stunden", 2.0}}},
        {"TermObj.DB",
            {{"T_ID", kId}, {"T_Objekt", kObjekt}, {"T_Date", PastDay()}, {"T_Kurztext", "Fenster"}}},
    });
    // The lines follow in a second call, after the headers they refer to. They are covered by the
    // same check at the top and so are added once as well.
    AddRows(lines);
    // Archived documents may repeat the key 4701 and the table names of the working data because
    // they are kept in another database. Their numbers, 4711 to 4716, differ from those of the
    // working documents.
    AddRowsTo("AblageDB",
        {
            {"Rechkopf.DB", numbered("2026-4711")},
            {"Angkopf.DB", numbered("2026-4712")},
            {"Auftkopf.DB", numbered("2026-4713")},
            {"LSkopf.DB", numbered("2026-4714")},
            {"Gskopf.DB", numbered("2026-4715")},
            {"ERKopf.DB", {{"R_ID", kId}, {"R_Nr", 4716}, {"R_KundenNr", 1}, {"R_Brutto", 238.0}}},
        });
}

// The rows first, then the window.
Open WithRows(Open open)
{
    return [open](const Look& look) {
        // Runs when the entry is opened and not when the table is built, since the rows need a
        // running program. Wrapping an opener twice does no harm: the second call finds the rows
        // and returns.
        AddDocumentRows();
        open(look);
    };
}

// What a command of a window leaves shown after its run (a window of this name, or without a name
// the window itself): the period the run asks is taken as proposed, the backup it offers declined.
Open AfterRun(Open outer, const char* command, const char* window = nullptr)
{
    return [outer, command, window](const Look& look) {
        outer([&](QWidget& w) {
            // The modal window open before the command, or null. It must not be accepted by the
            // timer, or the window to be looked at would close itself.
            QWidget* const host = QApplication::activeModalWidget();
            // The period is taken only from a dialog waiting for its user, never from inside the
            // run's own progress, however slowly a busy machine gets there.
            LoopWaiting loop;
            // The command may block in a dialog's loop, so the answer has to come from a timer
            // that fires inside that loop.
            QTimer asked;
            QObject::connect(&asked, &QTimer::timeout, [&] {
                // Gives null both when no modal window is open and when the open one is no
                // QDialog, so either case just waits for the next tick.
                auto* period = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!period || period == host || !loop.waiting())
                    return;
                // Forgets the waiting state before the dialog closes, so that a following dialog
                // is answered only after the loop has come to rest again.
                loop.clear();
                // Takes the proposed values unchanged. The timer keeps running, so further dialogs
                // of the same run are accepted in the same way.
                period->accept();
            });
            asked.start(20);
            // Answers the offered backup with No, so no backup is made. The script stays in force
            // until this look is over, and its recorded texts are used in the warning at the end.
            ScopedMessageScript boxes({MessageAnswer::No});
            // Returns when the command has finished, including the dialogs answered by the timer
            // meanwhile.
            Trigger(w, command);
            asked.stop();
            // Windows and panels the run has left get a chance to appear before they are searched.
            QApplication::processEvents();
            // Without a window name the command's own window is looked at, as for the options
            // panel that "sbtnOptionen" opens within the appointments window.
            if (!window)
                look(w);
            // Stays false without a window name too, which is why the warning below asks for both.
            bool found = false;
            for (QWidget* shown : ShownWindows())
                if (window && shown->objectName() == QLatin1String(window)) {
                    found = true;
                    look(*shown);
                }
            // The boxes of the run tell why its window is not there.
            if (window && !found)
                qWarning().noquote() << command << "left no" << window << "; its boxes:" << boxes->texts();
        });
    };
}

// The dialog a command of a window asks after `passed` others, each of those taken as proposed.
Open AtDialog(Open outer, const char* command, int passed)
{
    // The same command can serve several entries. "sBtnRAListe" with 0 shows the question about
    // the period; with 1 the period is accepted and the next dialog, the choice of what to print,
    // is shown.
    return [outer, command, passed](const Look& look) {
        outer([&](QWidget& w) {
            // Keeps the window that owns the command from being counted as one of its dialogs.
            QWidget* const host = QApplication::activeModalWidget();
            // A dialog already answered may still be the active one at the next tick. Comparing
            // with it keeps it from being counted twice.
            QWidget* last = nullptr;
            int asked = 0;
            LoopWaiting loop;
            QTimer dialogs;
            // The dialogs come up one after another inside the call of Trigger, so they are
            // counted and answered from a timer.
            QObject::connect(&dialogs, &QTimer::timeout, [&] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                // A dialog counts only when it is new and its loop is waiting for the user; until
                // then the tick passes without effect.
                if (!dialog || dialog == host || dialog == last || !loop.waiting())
                    return;
                loop.clear();
                // Noted before the look below, because the timer is still running and a tick
                // during the look must not take the same dialog again.
                last = dialog;
                // The count is compared first and then raised. With `passed` = 1 the first dialog
                // compares 0 and is accepted; the second compares 1, is looked at and raises the
                // count to 2.
                if (asked++ == passed)
                    look(*dialog);
                // After the look the count exceeds `passed`, so this dialog is rejected, and so is
                // one that might follow it. That ends the command without its result.
                if (asked > passed)
                    dialog->reject();
                else
                    dialog->accept();
            });
            // Started ahead of the command, which does not return before its dialogs are answered.
            dialogs.start(20);
            Trigger(w, command);
            dialogs.stop();
        });
    };
}

// The first and last day of this month, as the journal offers its period.
QString ThisMonthRange()
{
    // The date is read once, so both ends of the range belong to the same month.
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    // Adding the number of days less one leads to the last day. For February 2024 that is the 1st
    // plus 28 days, giving "[01.02.2024 - 29.02.2024]". Leap years and month lengths need no case
    // of their own.
    return QStringLiteral("[%1 - %2]")
        .arg(first.toString(QStringLiteral("dd.MM.yyyy")),
            first.addDays(first.daysInMonth() - 1).toString(QStringLiteral("dd.MM.yyyy")));
}

// The window a button opens once the choice box of its window shows the entry at this index, chosen
// by the keyboard.
Open ByButtonUnderChoice(Open outer, const char* choice, int index, const char* button)
{
    return [outer, choice, index, button](const Look& look) {
        outer([&](QWidget& w) {
            // Both controls are fetched before anything is pressed, so a missing one leaves the
            // window untouched and `look` uncalled.
            auto* box = w.findChild<QComboBox*>(QLatin1String(choice));
            auto* b = w.findChild<QAbstractButton*>(QLatin1String(button));
            if (!box || !b)
                return;
            // The keys are meant for the box, so it takes the focus before the first one.
            box->setFocus();
            // Each Down key moves one entry on, so going from entry 0 to index 2 takes two keys.
            // The second condition ends the loop at the last entry if the index is too high. A box
            // already past the index is left where it is. Keys also raise the signals of a user's
            // choice, which setting the index from code would not do in full.
            while (box->currentIndex() < index && box->currentIndex() + 1 < box->count())
                QTest::keyClick(box, Qt::Key_Down);
            // The click comes after the choice, since the window decides by the chosen entry what
            // the button offers.
            LookAtWindowOf([b] { QTest::mouseClick(b, Qt::LeftButton); }, look);
        });
    };
}

// The backup offered before a run declined.
Open NoBackup(Open open)
{
    return [open](const Look& look) {
        // Has to be in place before the window opens, because the question comes up during the
        // opening. It stays in force until the look has ended.
        ScopedMessageScript boxes({MessageAnswer::No});
        open(look);
    };
}

} // namespace census_documents

using namespace census_documents;

// Building the table opens no window and adds no rows; it only puts openers together. Each entry
// opens its whole chain of windows afresh when it is called, so entries do not rely on one another
// having run.
std::vector<CensusEntry> DocumentsPlanningAndWorkTimeCensus()
{
    // Named because several entries start from it: the list itself, moving items out, the payment
    // list with its period question, and the reminder. The copies share no state beyond the rows
    // in the database.
    const Open oposten = WithRows(ByMenu("OffeneAusgangsrechnungen1"));
    const Open rgvList = WithRows(ByMenu("Rechnungsvorlagen1"));
    // Needs none of the document rows, so it is used without WithRows, as are the control reports
    // and the working time window below.
    const Open rechint = ByMenu("Rechnungstermine1");
    const Open gutschriften = WithRows(ByMenu("Gutschriften1"));
    const Open rechEin = WithRows(ByMenu("Wareneingang"));
    // The base of the invoice list, its editor, the handover, both dialogs of the journal and both
    // views of the run that makes invoices.
    const Open rechnungen = WithRows(ByMenu("Rechnungen1"));
    const Open angebote = WithRows(ByMenu("Angebote2"));
    // Three windows deep at its longest: the menu opens the quotation list, the list opens the
    // editor, and from there F7 and F9 lead to the calculation sheet and the covering letter.
    const Open angEdit = ByButton(angebote, "btnEditor");
    const Open auftraege = WithRows(ByMenu("Auftrge2"));
    const Open lieferscheine = WithRows(ByMenu("Lieferscheine1"));
    const Open berichte = ByMenu("Kontrollberichte1");
    // The plain window does without rows. The entry for moving hours out adds WithRows around its
    // button, because that dialog names the date up to which hours are recorded.
    const Open zeiterf = ByMenu("Zeiterfassung1");
    // The options entry builds on this opener too and shows the same window after its button was
    // pressed.
    const Open termine = WithRows(ByMenu("Termine1"));
    // The pages every document list shows below its headers.
    const QStringList listPages = {"Positionen", "Zusatztexte", "Zusatzadr. 1", "Zusatzadr. 2",
        "Zusatzadr. 3", "Vorspanntext allgemein (Auswahl: Doppelclick/AltW)", "Nachspanntext allgemein",
        "Vorspanntext individuell", "Nachspanntext individuell", "AdressNr", "Verwendung der Adresse"};
    // The lines of a document list, read only.
    const QStringList listLines
        = {"Pos", "Art", "Art./Lst-Nr", "Mge", "Einheit", "Kurztext", "E-Preis", "Mwst %", "Netto"};
    // The header and totals of a document editor.
    const QStringList editorHeader = {"&Objekt", "Name &1", "Name &3", "&Straße", "&Plz/Ort", "&Zahlbed.",
        "Skonto &Tage", "Skonto &%", "Beschreibung", "Sachbearb.", "Druckformular", "Netto/Mwst",
        "Gesamt Netto/Brutto", "Art./Lst-Nr.", "Kurztext", "Überneh&men", "&Abbrechen", "&?Info?"};
    // A header's totals by rate.
    const QStringList vatRows = {"ohne", "halb", "voll"};
    // The commands of an archived document viewer; no marking mode yet, so no "Wahl".
    const QStringList viewerCommands
        = {"W&ählen", "Dr&uck", "L&öschen", "&Liste", "Ändern", "&?Info?", "&Suchen"};
    // An archived document viewer of the "Datenablage" menu: its caption, columns and commands.
    const auto viewer = [&viewerCommands](const char* caption, const char* item, const QStringList& columns) {
        // The caption does double duty as the name of the entry and as the first expected text.
        // Each viewer is checked for the amount columns "Brutto" and "Netto", so both must be
        // among the columns passed in. The commands are captured by reference, so the helper may
        // be used only within this function.
        return CensusEntry{QString::fromUtf8(caption), WithRows(ByMenu(item)),
            QStringList{QString::fromUtf8(caption)} + columns + viewerCommands, {"Brutto", "Netto"}};
    };
    // The parts of an entry go by position: name, opener, expected texts, amount columns. Leaving
    // out the last one means that no amount column is checked. Texts that show only in a certain
    // mode or under a filter must stay out of the list, unless the opener brings the window into
    // that state.
    return {
        // "Erledigen" is shown in service mode only, the group "Kto-Ausz." under the object and
        // customer filters only, the payment list and the progress panel while they run.
        // "Fällig am", "Skonto %" and "Skonto Tage" of the detail panel: built on branch openitems.
        {"Offene Posten", oposten,
            {"Offene Posten", "&Filter", "&Suchen", "Suchen", "Rechnen", "Ändern", "Mahnen",
                "Erledigt / Restbetrag erlassen", "OP-Liste", "Zahlung", "Rechnung", "Druck", "Vorsc&hau",
                "Vorschau", "Auslagern", "&?Info?", "Überneh&men", "&Abbrechen", "Rechn.-Nr.", "Rech.-D.",
                "Vorlage", "O-Nr.", "Objekt-Bezeichnung", "Kdnr.", "Kundenname", "Brutto", "Bezahlt", "Offen",
                "Mahn", "Datum", "Zahlbetrag", "Bemerkung", "Fällig am", "Skonto %", "Skonto Tage",
                "Objekt Saldo", "Kunde Saldo", "Gesamtsaldo"},
            {"Brutto", "Bezahlt", "Offen", "Zahlbetrag"}},
        {"Offene Posten: Auslagern",
            ByButtonUnderChoice(WithRows(oposten), "cbSelectRgState", 2, "sbtnAuslag"),
            {"Rechnungen sind vorhanden ab", "Rechnungen auslagern bis einschließlich"}},
        {"Offene Posten: Zahlungseingänge auflisten", ByButton(oposten, "ZahlungenAuflisten"),
            {"Zahlungen berücksichtigen für den Zeitraum:"}},
        {"Offene Posten: Zahlungsliste", AfterRun(oposten, "ZahlungenAuflisten"),
            {"Speichern", "Drucken", "Schließen"}},
        {"Mahnung erstellen", ByButton(oposten, "btnMahnung"),
            {"Mahnung erstellen", "&Druck", "&Vorschau", "S&chließen"}},
        // "Kto-Ausz." is shown under the supplier filter only. Its width for the amounts: built on
        // branch smallscreen.
        {"Offene Eingangsrechnungen", ByMenu("OPER1"),
            {"Offene Eingangsrechnungen", "&Filter", "&Suchen", "Rechnen", "Erledigt ", "OP-Liste", "Zahlung",
                "Rechnung", "Druck", "Vorsc&hau", "Vorschau", "Auslagern", "&?Info?", "Überneh&men",
                "&Abbrechen", "Rechn.-Nr.", "Rech.-Datum", "Fälligkeit", "Lief.-Rechn.-Nr.", "Lief.-Nr.",
                "Lieferantenname", "Brutto", "Bezahlt", "Offen", "Datum", "Zahlbetrag", "Bemerkung",
                "Skonto %", "Skonto Tage", "Saldo Lieferant", "Gesamtsaldo"},
            {"Brutto", "Bezahlt", "Offen", "Zahlbetrag"}},
        {"Daten auslagern", Direct([] {
             // Called directly with its table names, without going through the quotation list and
             // without adding rows first, so the texts expected here must not depend on data.
             StartAuslagerung(QStringLiteral("Angkopf.DB"), QStringLiteral("AngSatz.DB"),
                 QStringLiteral("Angkopf.DB"), QStringLiteral("AngSatz.DB"));
         }),
            {"Daten auslagern", "ACHTUNG!", "&Starten", "&Abbrechen"}},
        // "Wahl" is a hidden column.
        {"Rechnungsvorlagen", rgvList,
            {"Rechnungsvorlagen", "Neuanla&ge", "&Editor", "&Druck", "&Vorschau", "&Aktual. K/F",
                "Aktu. Mwst", "&Suchen", "&?Info?", "Lfd. Nr.", "O-Nr.", "Objekt-Bezeichnung", "IV",
                "Intervall", "Letzte Rg.", "Nächste Rg.", "Kdnr.", "Kundenname", "Brutto", "Positionen",
                "Pos", "Berechnung", "Art./Lst-Nr", "Mge", "Einheit", "Kurztext", "E.-Preis", "Mwst %",
                "Netto", "Zusatztexte", "Vorspanntext allgemein (Auswahl: Doppelclick/AltW)",
                "Nachspanntext allgemein", "Vorspanntext individuell", "Nachspanntext individuell",
                "Sonstiges", "Laufende Nr.", "Sachbearb.", "Beschreibung", "Zahlungsbed.",
                "Rechnung nicht vor", "Letzte Rg", "Nächste Rg", "Zahlungsintervall", "Kop&ien", "Formular",
                "Erlöskonto", "Buchtext", "LS einbeziehen", "Ausgesetzt", "Leerrechnung erlaubt",
                "Objekt-Langbezeichnung", "Zusatzadr. 1", "Zusatzadr. 2", "Zusatzadr. 3", "AdressNr",
                "Suchbegriff", "Name 1", "Name 3", "Straße", "Plz/Ort", "Telefon", "Handy", "Fax", "Email",
                "Website", "Verwendung der Adresse"},
            {"Brutto", "Netto"}},
        // Its caption while it is active.
        {"Rechnungsvorlage bearbeiten", ByButton(rgvList, "btnEditor"),
            QStringList{"Layout Rechnungsformular", "K&unde", "Lfd-Nr.", "Name 1", "Name 3", "Straße",
                "Plz/Ort", "&Zahlbed.", "Skonto Tage", "Skonto %", "Rg.nicht vor", "Sachbearb.",
                "Z.-Intervall", "Druckformular", "Beschreibung", "Berechnen", "Netto/Mwst",
                "Gesamt Netto/Brutto", "Vorlage (F6)", "Artikel (F3)", "Leistung (F4)", "Überneh&men",
                "&Abbrechen", "&?Info?", "&Objekt", "Pos", "Posart", "Mge", "Einheit", "Rechnungstext",
                "E.-Preis", "St %", "Mwst", "Netto", "Brutto", "Berechnung", "K&ostenart", "Art./Lst-Nr.",
                "Kurztext"}
                + vatRows,
            {"Netto", "Brutto"}},
        // The period list's titles stand in its first row, not in a header.
        {"Rechnungsintervalle", rechint,
            {"Rechnungsintervalle", "Nr", "Beschreibung", "Bearbeiten", "Dr&uck", "Vorsc&hau", "&Schließen"}},
        // The caption carries the calendar's name.
        {"Rechnungstermine festlegen", ByButton(rechint, "btnEdit"),
            {"Definition selektieren :  Linke Maustaste oder Tabellenzeile anclicken", "Alles löschen",
                "Definition löschen", "Neuzeichnen", "OK", "Abbrechen"}},
        // "Wahl" is shown in marking mode only.
        {"Gutschriften", gutschriften,
            QStringList{"Gutschriften", "Testdr&uck", "Druc&ken", "&Löschen", "&Ablage", "&Editor",
                "Neuanla&ge", "W&ählen", "&Liste", "RGV", "&?Info?", "&Suchen", "Zweitdruck mit Kopievermerk",
                "Gutschr.-Nr.", "GS-Datum", "O-Nr.", "Objekt-Bezeichnung", "Kdnr.", "Kundenname", "Brutto",
                "&Suchbegriff", "Name &1", "Name &3", "Stra&ße", "Pl&z/", "&Ort", "Tele&fon", "Hand&y",
                "Fa&x", "Email", "Website", "Sach&bearb."}
                + listPages + listLines,
            {"Brutto", "Netto"}},
        {"Gutschrift bearbeiten", ByButton(gutschriften, "btnEditor"),
            QStringList{"Gutschrift bearbeiten", "&Kunde", "Gutschrift-Nr.", "GS-&Datum", "vom", "zu Rg-Nr.",
                "Langbez.", "Buchungstext", "Erlöskonto", "Pos", "Art", "Mge", "Einheit", "Rechnungstext",
                "E.-Preis", "St %", "Netto", "Brutto", "Herkunft", "Kostenart", "Artikel (F3)",
                "Leistung (F4)", "Kostenart (F5)", "Vorlage(F6)"}
                + editorHeader + vatRows,
            {"Netto", "Brutto"}},
        // "Wahl" is shown in marking mode only.
        viewer("Gutschriften [Ablage]", "Gutschriften2",
            {"Gutschrift-Nr.", "GS-Datum", "Rechnungs-Nr.", "Rg.-Datum", "O-Nr.", "Objekt-Bezeichnung",
                "Kdnr.", "Kundenname", "Brutto", "Pos", "Art./Lst-Nr.", "Menge", "Einheit", "Kurztext",
                "Netto", "Mwst"}),
        {"Eingangs-Rechnungen", rechEin,
            {"Eingangs-Rechnungen", "Rechnungs-Nr.", "Lieferanten-Nr.", "Lieferanten-Name", "Rechnungsdatum",
                "Fälligkeit zum", "Bruttobetrag", "Obj-Nr", "Artikel-Nr", "Kostenart", "Lief. Artikel-Nr",
                "Kurztext", "Menge", "Nettobetrag", "Mwst%", "Mwst", "Positionstext", "&Suchen", "Neuanla&ge",
                "&Editor", "&Löschen", "Vorsc&hau", "Druck", "&OP-Überg.", "&Liste", "&RA-Liste", "&?Info?"},
            {"Bruttobetrag", "Nettobetrag", "Mwst"}},
        {"Eingangsrechnung bearbeiten", ByButton(rechEin, "btnEditor"),
            {"Eingangsrechnung bearbeiten", "&Lieferant", "Rechnungs-Nr.", "Lieferanten-Rg-Nr",
                "Rechnungs-&Datum", "Rechnungs-&Eingang", "&Zahlbed.", "Skonto &Tage", "Skonto &%", "netto",
                "Fälligkeit zum", "Kostenkonto", "Buchtext", "Netto/Mwst", "voll", "halb", "ohne",
                "Gesamt Netto/Brutto", "Berechnen", "Druck&formular", "Überneh&men", "&Abbrechen", "&?Info?",
                "Obj-Nr.", "Artikel-Nr.", "Kostenart", "Lief. Artikel-Nr.", "Kurztext", "Menge", "Einheit",
                "Nettobetrag", "Mwst%", "Mwst", "Einzelpreis", "Artikelw.(F3)", "Objektw. (F4)",
                "Kostartw. (F5)", "Bestellung (F6)", "Positionstext"},
            {"Nettobetrag", "Mwst"}},
        {"Eingangsrechnungen [Ablage]", WithRows(ByMenu("Eingangsrechnungen1")),
            {"Eingangsrechnungen [Ablage]", "Vorsc&hau", "Druck", "&Liste", "&?Info?", "Rechnungs-Nr.",
                "Lieferanten-Nr.", "Lieferanten-Name", "Rechnungsdatum", "Fälligkeit zum", "Bruttobetrag",
                "Obj-Nr", "Artikel-Nr", "Kostenart", "Lief. Artikel-Nr", "Kurztext", "Menge", "Nettobetrag",
                "Mwst%", "Mwst"},
            {"Bruttobetrag", "Nettobetrag", "Mwst"}},
        {"Objektkosten", ByMenu("KostensummeObjekt1"),
            {"Objektkosten", "&Monat", "&Jahr", "&Gesamt", "Objekt-Nr", "Objektbezeichnung", "Zugang",
                "Bestand", "Kosten Periode", "Erlöse", "Kostenart", "Bezeichnung", "Druck", "Vorsc&hau",
                "S&chließen", "&?Info?"},
            {"Zugang", "Bestand", "Kosten Periode", "Erlöse"}},
        {"Kostenarten-Übersicht", ByMenu("KostenartenOverview"),
            {"Kostenarten-Übersicht", "&Monat", "&Jahr", "&Gesamt", "&GMK verteilen", "Kostenart",
                "Bezeichnung", "Zugang", "Bestand", "Kosten Periode", "Erlöse", "Objekt-Nr",
                "Objektbezeichnung", "Druck", "Vorsc&hau", "S&chließen", "&?Info?"},
            {"Zugang", "Bestand", "Kosten Periode", "Erlöse"}},
        // "Wahl" is shown in marking mode only, the print panel while the invoices are printed.
        {"Rechnungen", rechnungen,
            QStringList{"Rechnungen", "Druc&ken", "Testdr&uck", "&Löschen", "Rg-&Datum", "Zei&traum",
                "&Editor", "Neuanla&ge", "Er&zeugen", "&OP-Überg.", "&RA-Liste", "W&ählen", "&Liste", "RGV",
                "&?Info?", "&Suchen", "Zweitdruck mit Kopievermerk", "O-Nr.", "Objekt-Bezeichnung",
                "Rech.-Nr.", "IV", "Art/Intervall", "Plan-Dat.", "Rech.-D.", "Kdnr.", "Kundenname", "Vorlage",
                "Brutto"}
                + listPages + listLines,
            {"Brutto", "Netto"}},
        {"Rechnung bearbeiten", ByButton(rechnungen, "btnEditor"),
            {"Rechnung bearbeiten", "&Objekt", "&Kunde", "&Zahlbed.", "Rg-&Datum", "Rechnungs-Nr.",
                "Druckformular", "Sachbearb.", "Überneh&men", "&Abbrechen", "&?Info?", "Artikel (F3)",
                "Leistung (F4)", "Kostenart (F5)", "Vorlage(F6)", "ObjektArt. (F7)", "Fremdleist. (F8)",
                "Pos", "Kostenart"},
            {"Netto", "Brutto"}},
        {"Rechnungen: OP-Übergabe", ByButton(rechnungen, "btnRg2OP"),
            {"Grenzdatum eingeben", "An OP-Verwaltung übergeben bis einschl."}},
        {"RA-Liste: Zeitraum", WithRows(AtDialog(rechnungen, "sBtnRAListe", 0)),
            {"RA-Liste erstellen für den Zeitraum " + ThisMonthRange()}},
        {"RA-Liste: Druckumfang", WithRows(AtDialog(rechnungen, "sBtnRAListe", 1)),
            {"Druckumfang wählen", "Ausgangsrechnungen", "Gutschriften", "Eingangsrechnungen",
                "Alle Satzarten"}},
        // The run asks its period first: its window is looked at while it asks.
        {"Dauerrechnungen erstellen", NoBackup(BehindModal(rechnungen, "btnErzeugen", "F_CreateRg")),
            {"Dauerrechnungen erstellen"}},
        {"Rechnungen erstellen für den Zeitraum", NoBackup(ByButton(rechnungen, "btnErzeugen")),
            {"Rechnungen erstellen für den Zeitraum", "OK", "Abbrechen"}},
        {"Rechnungs-Vorschau", WithRows(Direct(ShowRechplanForm)),
            {"Rechnungs-Vorschau", "Nr.", "Obj-Nr.", "Objektbezeichnung", "Erst-Datum", "Rg.-Datum",
                "Von Datum", "Bis Datum", "Vorlage", "Summe R.", "Summe LS", "Gesamt", "Berechnet",
                "Differenz", "&Vorschau", "Dr&ucken", "Er&zeugen", "S&chließen"},
            {"Summe R.", "Summe LS", "Gesamt", "Berechnet", "Differenz"}},
        // "Wahl" is shown in marking mode only.
        {"Angebote", angebote,
            QStringList{"Angebote", "Druc&ken", "&Löschen", "Ablage", "W&ählen", "&Editor", "Neuanla&ge",
                "&Liste", "RGV", "&?Info?", "&Suchen", "Angebots-Nr.", "Angeb.Dat.", "Obj-Nr.",
                "Objekt-Bezeichnung", "Beschreibung", "Kd.-Nr.", "Kundenname", "Brutto"}
                + listPages + listLines,
            {"Brutto", "Netto"}},
        {"Angebot bearbeiten", angEdit,
            QStringList{"Angebot bearbeiten", "K&unde", "Angebots-Nr.", "Erstell-&Datum", "Angebotsdatum",
                "Langbez.", "Artikel (F3)", "Leistung (F4)", "Vorlage (F6)", "Kalukulat.(F7)",
                "Anschreib.(F9)", "Pos", "Art", "Mge", "Einheit", "Angebotstext", "E.-Preis", "St %", "Mwst",
                "Netto", "Brutto", "Ausführung"}
                + editorHeader + vatRows,
            {"Netto", "Brutto"}},
        {"Angebots-Kalkulationsblatt", ByKey(angEdit, "GridAngSatz", Qt::Key_F7),
            {"Angebots-Kalkulationsblatt", "Artikel (F3)", "Leistung (F4)", "Rechnen", "Druc&ken", "Vorschau",
                "&Schließen", "Überneh&men", "&Abbrechen", "Angebotstext hier eingeben", "Pos.", "Art",
                "Menge", "Einheit", "Vk-Preis", "Grundpreis", "Minuten", "Kurztext", "Intervall", "Ausf/Jr",
                "Jahrespreis", "Ratenbetrag", "Aufschlag", "Raten", "Einstellungen", "Intervallwerte",
                "Jahreswerte", "Erlös", "Kosten", "Gewinn", "Dauer", "Kalkulation", "Angebot"},
            {"Vk-Preis", "Grundpreis", "Jahrespreis", "Ratenbetrag"}},
        {"Anschreiben bearbeiten", ByKey(angEdit, "GridAngSatz", Qt::Key_F9),
            {"Anschreiben bearbeiten", "&Druck", "&Vorschau", "S&chließen"}},
        // "Wahl" is shown in marking mode only.
        {"Aufträge", auftraege,
            QStringList{"Aufträge", "Druc&ken", "&Löschen", "Ablage", "W&ählen", "&Editor", "Neuanla&ge",
                "&Liste", "RGV", "&?Info?", "&Suchen", "Auftrags-Nr.", "Auftragsdatum", "Obj-Nr.",
                "Objekt-Bezeichnung", "Kunden-Nr.", "Kundenname", "Brutto", "Geliefert"}
                + listPages + listLines,
            {"Brutto", "Netto"}},
        {"Auftrag bearbeiten", ByButton(auftraege, "sbtnEdit"),
            QStringList{"Auftrag bearbeiten", "K&unde", "Erstell-&Datum", "Auftragsdatum", "Langbez.",
                "Artikel (F3)", "Leistung (F4)", "Vorlage (F6)", "Pos", "Art", "Mge", "Einheit",
                "Auftragstext", "E.-Preis", "St %", "Mwst", "Netto", "Brutto", "Abbuch.", "Ausführung"}
                + editorHeader + vatRows,
            {"Netto", "Brutto"}},
        // "Wahl" is shown in marking mode only.
        viewer("Rechnungen [Ablage]", "Rechnungen2",
            {"O-Nr.", "Objekt-Bezeichnung", "Rech.-Nr.", "IV", "Art/Intervall", "Plan-Dat.", "Rech.-D.",
                "Kdnr.", "Kundenname", "Vorlage", "Brutto", "Pos", "Art./Lst-Nr.", "Menge", "Einheit",
                "Kurztext", "Netto", "Mwst"}),
        viewer("Angebote [Ablage]", "Angebote1",
            {"Angebots-Nr.", "Angeb.-Dat.", "Obj-Nr.", "Objekt-Bezeichnung", "Kunden-Nr.", "Kundenname",
                "Brutto", "Pos", "Art", "Art./Lst-Nr.", "Menge", "Einheit", "Kurztext", "Netto", "Mwst"}),
        viewer("Aufträge [Ablage]", "Auftrge1",
            {"Auftrags-Nr.", "Auftragsdat.", "Obj-Nr.", "Objekt-Bezeichnung", "Kunden-Nr.", "Kundenname",
                "Brutto", "Pos", "Art", "Art./Lst-Nr.", "Menge", "Einheit", "Geliefert", "Kurztext",
                "Netto"}),
        viewer("Lieferscheine [Ablage]", "Lieferscheine2",
            {"Lieferschein-Nr.", "LS-Datum", "Liefertermin", "Obj-Nr.", "Objekt-Bezeichnung", "Kunden-Nr.",
                "Kundenname", "Brutto", "Pos", "Art", "Art./Lst-Nr.", "Menge", "Einheit", "Berechnet",
                "Kurztext", "Netto"}),
        // "Wahl" is shown in marking mode only.
        {"Lieferscheine", lieferscheine,
            {"Lieferscheine", "W&ählen", "Druc&ken", "&Löschen", "Ablage", "&Liste", "&Editor", "Neuanla&ge",
                "&Suchen", "RGV", "&?Info?", "Zusatztexte", "Positionen", "Zusatzadr. 1", "ZusatzAdr. 2",
                "ZusatzAdr. 3", "Vorspanntext allgemein (Auswahl: Doppelclick/AltW)",
                "Nachspanntext allgemein", "Lieferschein-Nr.", "LS-Datum.", "Liefertermin", "Obj-Nr.",
                "Objekt-Bezeichnung", "Kunden-Nr.", "Kundenname", "Brutto", "Automatische Rechnung", "Pos",
                "Art", "Art./Lst-Nr", "Mge", "Einheit", "Geliefert", "Kurztext", "E-Preis", "Mwst %",
                "Netto"},
            {"Brutto", "Netto"}},
        {"Lieferschein bearbeiten", ByButton(lieferscheine, "sbtnEditRg"),
            {"Lieferschein bearbeiten", "LS-Nr.", "Automatische Rechnung", "Überneh&men", "&Abbrechen",
                "&?Info?", "Artikel (F3)", "Objekt-Art.(F7)", "Leistung (F4)", "Fremdleist.(F8)",
                "Vorlage (F6)", "Pos", "Art", "Mge", "Einheit", "Lieferscheintext", "E.-Preis", "St %",
                "Mwst", "Netto", "Brutto", "Berech.", "ohne", "halb", "voll", "Gesamt Netto/Brutto",
                "Rg-Nr."},
            {"Netto", "Brutto"}},
        {"Touren", WithRows(ByMenu("Touren1")),
            {"Touren", "Tour-Nr", "Beschreibung", "Wochentag", "N. Termin", "Mitarbeiter-Name", "Dienste",
                "Obj.-Nr.", "Objektbezeichnung", "Von ", "Bis ", "T.-Nr.", "Tätigkeit", "Ausf.-Intervall",
                "D", "Wochtag", "Zusatz", "Pnr", "Name", "Datensätze:", "Satznummer:", "&Suchen",
                "Überneh&men", "&Abbrechen", "&?Info?", "Druck", "Vorsc&hau", "Objekte", "Vorschau"}},
        {"Tageslisten", WithRows(ByMenu("Tagesliste1")),
            {"Tageslisten", "Tour-Nr", "Dienst", "Beschreibung", "PersNr", "Mitarbeiter", "Obj.-Nr.",
                "Objektbezeichnung", "von Uhr", "bis Uhr", "Tät.-Nr.", "D", "Benennung der Tätigkeit",
                "Status", "Erstellt", "R", "Zusatz", "&Datum", "Überneh&men", "&Abbrechen", "&?Info?",
                "Er&zeugen", "Dr&uck", "Vorsc&hau", "&Liefersch", "Übersicht", "Termine", "Ansehen",
                "Vorschau", "Drucken", "Text Tagesliste", "Text  Kontrollbericht"}},
        {"Terminliste", ByButton(WithRows(ByMenu("Tagesliste1")), "btnTermAnsehen"),
            {"Terminliste für den " + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), "&OK"}},
        // The panel keeping its counts after the run: built on branch openitems.
        {"Tageslisten-Erstellung",
            AfterRun(WithRows(ByMenu("Tagesliste1")), "btnErzeugen", "TF_TaglistProgress"),
            {"Tageslisten-Erstellung:"}},
        {"Feste Ausführungstermine", WithRows(Direct([] { EditFixTermine(47, kObjekt, 1, 1); })),
            {"Feste Ausführungstermine festlegen für   Tour: 47  Objekt: 47  Tätigkeit: 1  (Montag)",
                "Speichern", "Abbrechen"}},
        {"Termin-Vorschau", WithRows(Direct([] {
             // When the form cannot be created, filling and showing are skipped and no window
             // comes up for this entry.
             if (CreateTermPrevForm()) {
                 // Filled before it is shown, so the preview has its contents when it is looked
                 // at. Tour 47 and kObjekt match the tour object that AddDocumentRows stores.
                 FillTermPrev(47, kObjekt, 1, true);
                 ShowTermPrevForm();
             }
         })),
            {"Termin-Vorschau"}},
        {"Nicht planbare Objekttätigkeiten", Direct(ShowPlanCheckForm),
            {"Nicht planbare Objekttätigkeiten", "&Speichern", "&Drucken"}},
        // The options panel is shown by "Optionen".
        {"Erfassung Terminaufträge", termine,
            {"Erfassung Terminaufträge", "Obj.-Nr.", "Termin", "Uhrzeit", "Objekt-Bezeichnung",
                "Beschreibung", "Erled.", "Lieferschein", "&Suchen", "&Filter", "Nur offene", "Überneh&men",
                "&Abbrechen", "&?Info?", "S&chließen", "Druck", "Vorsc&hau", "&Liefersch.", "Erl. lösch.",
                "Arbeitssch.", "Drucken", "Vorschau", "Optionen", "Arbeitsanweisung", "Mitarbeiter",
                "Mitarbeiter-Name", "Brutto-Betrag"}},
        {"Erfassung Terminaufträge: Optionen", AfterRun(termine, "sbtnOptionen"),
            {"Termin übernehmen in Tour", "Termin melden am", "um"}},
        {"Mehrfachtermine erzeugen", WithRows(Direct([] { ShowMultiTermForm(kObjekt, PastDay()); })),
            {"Mehrfachtermine erzeugen", "Obj-Nr", "Bezeichnung", "Wahl", "&OK", "&Abbrechen"}},
        // The caption names the month shown; "Keine Objekte definiert" and "Keine Tätigkeiten
        // definiert" cover an empty grid only.
        {"Touren-Monatsübersicht", WithRows(Direct([] { ShowMonTourForm(PastDay()); })),
            {"Datum/Wochentag", "Lieferschein", "Dr&uck", "Vorsc&hau", "Teams", "Objekte", "Taetigkeiten",
                "Druck Objekt-Tätigk.", "Vorschau Objekt-Tätigk.", "Druck Objekt-Liste",
                "Vorschau Objekt-Liste", "&Schließen"}},
        // The mark grid is shown in mark mode only.
        {"Kontrollberichte", berichte,
            {"Kontrollberichte", "Objekt", "Objektbezeichnung", "Kunde", "Drucktermin", "Zeitraum von",
                "Zeitraum bis", "Sätze", "Drucke", "T.-Nr", "Tätigkeit", "Ausf.", "Datum", "Kontrolltext",
                "&Suchen", "Er&zeugen", "W&ählen", "Dr&uck", "&Löschen", "Druck+L.", "Abla&ge", "Druck+A.",
                "&Zusatztext", "&?Info?", "Überneh&men", "&Abbrechen"}},
        {"Berichts-Zusatztexte bearbeiten", ByButton(berichte, "btnEdTexte"),
            {"Berichts-Zusatztexte bearbeiten", "Vorspann-Text", "Nachspann-Text", "S&chließen"}},
        // The mark grid is shown in mark mode only.
        {"Kontrollberichte [Ablage]", ByMenu("Kontrollberichte2"),
            {"Kontrollberichte [Ablage]", "Objekt", "Objektbezeichnung", "Kunde", "Drucktermin",
                "Zeitraum von", "Zeitraum bis", "Sätze", "Drucke", "T.-Nr", "Tätigkeit", "Ausf.",
                "Kontrolltext", "W&ählen", "Dr&uck", "&Löschen", "&?Info?"}},
        {"Kontrollberichte [Ablage]: Löschen", ByButton(ByMenu("Kontrollberichte2"), "btnDelete"),
            {"Kontrollberichte löschen bis einschließlich"}},
        {"Soforterledigung offener Tätigkeiten", WithRows(Direct(ShowOpenlistForm)),
            {"Soforterledigung offener Tätigkeiten", "Datum", "Tour-Nr.", "Bezeichnung", "Obj-Nr.",
                "Objektbezeichnung", "Tätigkeit", "Erledigungsdatum setzen auf den ", "Erledigen"}},
        // The totals' kind captions are the time kinds' short texts.
        {"Arbeitszeit erfassen", zeiterf,
            {"Arbeitszeit erfassen", "P-Nr.", "Mitarbeiter-Name", "Zeiterfassung für", "Zeit Pers. (F4)",
                "Zeit alle (F5)", "Stundensumme", "Woche", "Tag", "Überneh&men", "&Abbrechen", "&?Info?",
                "Art", "Stunden", "Objekt", "Obj.-Bezeich", "Text", "Std-Satz", "Kostart", "Stundenzahl",
                "Lohn-Selbstkosten", "Gesamt", "Import 1", "Import 2", "Auslagern", "Übersicht", "Objekte",
                "Mitarbeiter", "Chipdrive"},
            {"Stunden", "Std-Satz"}},
        {"Arbeitszeit erfassen: Import 2", ByButton(zeiterf, "SpeedButton3"),
            {"Arbeitszeiten erstellen für den Zeitraum"}},
        {"Arbeitszeit erfassen: Auslagern", WithRows(ByButton(zeiterf, "sbtnAuslag")),
            {"Arbeitszeiten auslagern bis einschließlich", "Arbeitszeiten sind erfasst bis einschließlich"}},
        {"Arbeitszeit Objekte", Direct([] { ShowZeiterfO(false); }),
            {"Arbeitszeit Objekte", "Arbeitszeiterfassung für", "ObjNr.", "Objektbezeichnung", "Datum",
                "Mitarbeiter", "Stunden", "Art", "Text", "Stundenzahl", "Lohn-Selbstkosten", "Gesamt",
                "Liste", "Objekt", "Druck", "Vorsc&hau"},
            {"Stunden"}},
        {"Arbeitszeit Mitarbeiter", Direct([] { ShowZeiterfP(false); }),
            {"Arbeitszeit Mitarbeiter", "Arbeitszeiterfassung für", "Datum", "Objekt", "Stunden", "Art",
                "Text", "Stundenzahl", "Lohn-Selbstkosten", "Gesamt", "Liste", "Person", "Druck",
                "Vorsc&hau"},
            {"Stunden"}},
        {"Arbeitszeit-Arten", ByMenu("Zeitarten1"),
            {"Arbeitszeit-Arten", "Kz", "Kurzbezeichnung", "Beschreibung", "Zuschlagsfaktor", "Kostenart",
                "Kostenart-Bezeichnung", "Dr&uck", "Vorsc&hau", "S&chließen", "&?Info?"}},
        {"Arbeitszeit erfassen (Ablage)", ByMenu("Zeiterfassung2"),
            {"Arbeitszeit erfassen (Ablage)", "Zeiterfassung für", "&?Info?", "Übersicht", "Objekte",
                "Mitarbeiter", "P-Nr.", "Mitarbeiter-Name", "Art", "Stunden", "Objekt", "Obj.-Bezeich",
                "Text", "Std-Satz", "Kostart", "Normalstd.", "Überstd. 25%", "Überstd.50%", "Überstd. 100%",
                "Krankheit", "Urlaub", "Leerlaufzeit", "Freizeit"}},
        // "Import-Pfad ist ungültig" shows while the folder does not exist.
        {"Chipdrive-Anbindung", Direct(ShowChipDrive),
            {"Chipdrive-Anbindung", "Import-Pfad", "Tarif", "Zeitart", "Ext. Daten einlesen", "Import",
                "Abbrechen"}},
        // "A&bbruch" is hidden once the run has ended, as it has here (no definition file).
        {"Kundenexport in ASCII-Datei", NoBackup(ByMenu("KundenExport1")),
            {"Datenexport : Kundendaten", "&Schließen"}},
        // The field list as a chosen table fills it: the firm's table has the longest field names.
        {"Datenbanken exportieren: Felder",
            WithFieldsOf(WithExportDefinition(ByMenu("AllgemeinerDatenexport1")), "Firmen.DB"),
            {"Datenbanken exportieren", "Name", "Länge", "Typ"}},
        {"Datenbanken exportieren", ByMenu("AllgemeinerDatenexport1"),
            {"Datenbanken exportieren", "Datenbank-Auswahl", "Bewegungsdaten", "Ablagedaten", "Tabellen-Name",
                "Name", "Länge", "Typ", "Bezeichnung", "Tabelle", "Sep", "Del", "Ausgabename", "Kopfzeile",
                "Filter-Anweisung", "Nr", "Feld", "Befehl", "Formatierung", "Nach oben", "Nach unten",
                "Ausführen", "&?Info?"}},
    };
}
