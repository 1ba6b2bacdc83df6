// The census: every window of the tables opened with the data it needs, offscreen at 1280 x 1024,
// and every text its users look for found among the texts it shows (on any of its pages), every
// amount column of its lists in view without scrolling, every calculated or looked-up column
// showing in each row what the row shows when current. A failure names the window and what is
// missing. The same windows also on the screen: inside it, clear of the main window's bar, no
// control squeezed or covering another (at 1024 x 768 too, and with the main window maximised).
#include "Census.h"

#include "DerivedColumns.h"
#include "MenuSweep.h"
#include "WindowFaults.h"
#include "core/data/Datamod1.h"
#include "core/startup/Hooks.h"
#include "core/startup/ProgramStartup.h"
#include "exchange/ExecDialog.h"
#include "platform/db/table/Table.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "shell/main/Tulomain.h"
#include "support/FreshProgramFolder.h"
#include "support/LoopIdle.h"
#include "support/ModalScript.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>

#include <gtest/gtest.h>

#include <set>

namespace
{

// A text as the user reads it: accelerator marks gone, runs of blanks one blank.
QString AsRead(QString text)
{
    static const QRegularExpression mark(QStringLiteral("&(.)"));
    text.replace(mark, QStringLiteral("\\1"));
    return text.simplified();
}

// Shown, or on a page of a stack (tabs) the user can turn to.
bool Reachable(const QWidget& w, const QWidget& window)
{
    for (const QWidget* p = &w; p && p != &window; p = p->parentWidget())
        if (p->isHidden() && !qobject_cast<const QStackedWidget*>(p->parentWidget()))
            return false;
    return true;
}

void AddText(QString text, std::set<QString>& texts)
{
    if (Qt::mightBeRichText(text)) {
        QTextDocument rich;
        rich.setHtml(text);
        text = rich.toPlainText();
    }
    texts.insert(AsRead(text));
    for (const QString& line : text.split(QLatin1Char('\n')))
        texts.insert(AsRead(line));
}

void AddActions(const QList<QAction*>& actions, std::set<QString>& texts)
{
    for (const QAction* a : actions) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        AddText(a->text(), texts);
        if (a->menu())
            AddActions(a->menu()->actions(), texts);
    }
}

void AddHeader(const QHeaderView& header, std::set<QString>& texts)
{
    if (!header.model())
        return;
    for (int l = 0; l < header.count(); ++l)
        if (!header.isSectionHidden(l))
            AddText(header.model()->headerData(l, header.orientation()).toString(), texts);
}

std::set<QString> ShownTexts(QWidget& window)
{
    std::set<QString> texts;
    AddText(window.windowTitle(), texts);
    AddActions(window.actions(), texts);
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!Reachable(*w, window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            AddText(label->text(), texts);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            AddText(button->text(), texts);
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            AddText(box->title(), texts);
        else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    AddText(tabs->tabText(i), texts);
        } else if (auto* header = qobject_cast<QHeaderView*>(w))
            AddHeader(*header, texts);
        else if (auto* bar = qobject_cast<QMenuBar*>(w))
            AddActions(bar->actions(), texts);
        else if (auto* tools = qobject_cast<QToolBar*>(w))
            AddActions(tools->actions(), texts);
        else if (auto* list = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                AddText(list->item(i)->text(), texts);
        } else if (auto* choice = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < choice->count(); ++i)
                AddText(choice->itemText(i), texts);
        }
        // Context menus and the actions a control offers by its keys or its menu.
        AddActions(w->actions(), texts);
    }
    for (const QMenu* menu : window.findChildren<QMenu*>())
        AddActions(menu->actions(), texts);
    return texts;
}

// Looks at one entry: what its window shows against what the table names.
QStringList Faults(const CensusEntry& entry)
{
    std::set<QString> shown;
    QHash<QString, QString> amountFaults;
    for (const QString& title : entry.amountColumns)
        amountFaults[title] = QStringLiteral("no shown column \"%1\"").arg(title);
    QStringList derivedFaults;
    int looks = 0;
    const std::set<QWidget*> before = ShownWindows();
    entry.open([&](QWidget& window) {
        ++looks;
        QApplication::processEvents();
        shown.merge(ShownTexts(window));
        derivedFaults << DerivedColumnFaults(window);
        for (auto it = amountFaults.begin(); it != amountFaults.end();) {
            const Seen seen = ColumnSeen(window, it.key());
            if (seen == Seen::Inside) {
                it = amountFaults.erase(it);
                continue;
            }
            if (seen == Seen::Outside)
                it.value() = QStringLiteral("column \"%1\" out of view (window %2 px wide)")
                                 .arg(it.key())
                                 .arg(window.width());
            ++it;
        }
    });
    // Windows the road left open are closed, so the next entry starts clean.
    for (QWidget* w : ShownWindows())
        if (!before.count(w))
            w->close();
    QApplication::processEvents();
    if (looks == 0)
        return {QStringLiteral("the window did not open")};
    QStringList faults;
    QStringList missing;
    for (const QString& text : entry.texts)
        if (!shown.count(AsRead(text)))
            missing << QLatin1Char('"') + text + QLatin1Char('"');
    if (!missing.isEmpty())
        faults << QStringLiteral("missing ") + missing.join(QStringLiteral(", "));
    for (const QString& title : entry.amountColumns)
        if (amountFaults.contains(title))
            faults << amountFaults[title];
    faults << derivedFaults;
    return faults;
}

using Census = FreshProgramFolder;

} // namespace

std::vector<CensusEntry> CensusWithItsRows()
{
    AddFirstRows();
    // An object of the customer, a staff member, a supplier and a cost type: windows with an empty
    // table open without the pages and sub-windows of a record.
    AddRows({
        {"Objekte.DB",
            {{"O_ID", 1}, {"O_Nr", 12}, {"O_Match", "HAUS AM SEE"}, {"O_Kunde", 1001}, {"O_Aktiv", true}}},
        // A customer whose search key fills its field: lists that look customers up widen to it.
        {"Kunden.DB",
            {{"K_ID", 2}, {"K_Nr", 1002}, {"K_Match", "HAUSVERWALTUNG SCHMIDT-MÜLLER UND PARTNER"}}},
        // An open item with a long object name and amounts as large as a year's invoice.
        {"OpKopf.DB",
            {{"R_ID", 2}, {"R_Nr", "2024-0002"}, {"R_KundenNr", 1002}, {"R_ObjektNr", 12},
                {"R_OMatch", "WOHNUNGSBAUGESELLSCHAFT MITTELHESSEN NORD"},
                {"R_KMatch", "HAUSVERWALTUNG SCHMIDT-MÜLLER UND PARTNER"}, {"R_Brutto", 123456.78},
                {"O_ZahlSumme", 23456.78}, {"O_OffenSumme", 100000.0}, {"O_Mahnungen", 3}}},
        {"OERkopf.DB",
            {{"R_ID", 2}, {"R_Nr", 2}, {"E_LiefRgNr", "RE-2024-123456"}, {"R_KundenNr", 1},
                {"R_KMatch", "HAUSVERWALTUNG SCHMIDT-MÜLLER UND PARTNER"}, {"R_Brutto", 123456.78},
                {"O_ZahlSumme", 23456.78}, {"O_OffenSumme", 100000.0}}},
        {"Personal.DB", {{"P_ID", 1}, {"P_Nr", 1}, {"P_Match", "BERTA"}}},
        {"Liefrnt.DB", {{"K_ID", 1}, {"K_Nr", 1}, {"K_Match", "LIEFERANT"}}},
        // A supplier whose names fill their fields: the incoming invoice shows them whole.
        {"Liefrnt.DB",
            {{"K_ID", 2}, {"K_Nr", 2}, {"K_Match", "GEBAEUDETECHNIK SCHULZE"},
                {"K_Name1", "Gebaeudetechnik Schulze-Wallenhorst GmbH"},
                {"K_Strasse", "Industriestraße 128-130, Halle 4"}, {"K_Plz", "60437"},
                {"K_Ort", "Frankfurt am Main-Niederrad"}}},
        {"Kostart.DB", {{"A_ID", 1}, {"A_Nr", 1}, {"A_RubrikNr", 1}, {"A_Text", "Reinigungsmittel"}}},
        {"Taetig.DB", {{"T_ID", 1}, {"T_Nr", 1}, {"T_Match", "FENSTERREINIGUNG"}}},
        // A bought-in service with its incoming invoice's number and an amount of seven digits.
        {"Fremdlst.DB",
            {{"S_ID", 1}, {"S_ObjID", 1}, {"R_Nr", "ER-2026-0001"},
                {"S_Kurztext", "Glasreinigung Fassade und Wintergarten"}, {"S_KostArt", 1},
                {"S_Netto", 1123469.12}, {"S_Brutto", 1336928.25}}},
        // An article whose search key fills its field.
        {"Artikel.DB",
            {{"A_ID", 1}, {"A_ArtNo", "100001"}, {"A_Bezeich1", "GLASREINIGER KONZENTRAT 10L KA"},
                {"A_Bezeich2", "REINIGUNGSCHEMIE NORD GMBH"}, {"A_Preis1", 12.5}}},
        {"ObjTaet.db", {{"TS_ID", 1}, {"TS_Objekt", 12}, {"TS_Taetigkeit", 1}, {"TS_Modus", 1}}},
        // Journal rows of this month of every kind: the list of all documents shows each kind.
        {"raliste.db",
            {{"R_ID", 1}, {"R_Nr", "2026-0001"}, {"R_Satzart", 0}, {"R_DatumDruck", QDate::currentDate()},
                {"R_KundenNr", 1001}, {"R_ObjektNr", 12}, {"R_Brutto", 119.0}}},
        {"raliste.db",
            {{"R_ID", 2}, {"R_Nr", "2026-0002"}, {"R_Satzart", 2}, {"R_DatumDruck", QDate::currentDate()},
                {"R_KundenNr", 1001}, {"R_ObjektNr", 12}, {"R_Brutto", 11.9}}},
        {"raliste.db",
            {{"R_ID", 3}, {"R_Nr", "2026-0003"}, {"R_Satzart", 3}, {"R_DatumDruck", QDate::currentDate()},
                {"R_KundenNr", 1}, {"R_Brutto", 59.5}}},
    });
    // The objects and suppliers were stored after the program had read their tables: fetched as
    // the refresh of a shown window does, so the object window has a current object with services
    // and an incoming invoice shows its supplier's names.
    DataModule1->TabObjekt->refresh();
    DataModule1->TabLieferant->refresh();
    std::vector<CensusEntry> table = ShellAndMasterDataCensus();
    for (CensusEntry& entry : DocumentsPlanningAndWorkTimeCensus())
        table.push_back(std::move(entry));
    return table;
}

namespace
{

// Esc in the focused control closes the window; one that first ends a step of its own (an edit)
// closes at a later Esc. A run's window answers Esc during the run by cancelling it: Esc is
// pressed once the run has ended, each Esc once the program has handled the one before.
bool ClosesWithEscape(QWidget& window)
{
    const QPointer<QWidget> shown = &window;
    const QPointer<ExecDialog> run = qobject_cast<ExecDialog*>(&window);
    if (run && !QTest::qWaitFor([&] { return !run || run->finished(); }, kLoopHangMs))
        return false;
    for (int press = 0; press < 10 && shown && shown->isVisible(); ++press) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == &window ? focus : &window, Qt::Key_Escape);
        if (!RunUntilIdle())
            return false;
    }
    return !shown || !shown->isVisible();
}

using CensusOnScreen = FreshProgramFolder;

} // namespace

TEST_F(Census, EveryWindowShowsTheTextsItsUsersLookFor)
{
    ScopedMessageScript boxes;
    int entries = 0;
    AppHooks().shell.RunMessageLoop = [&] {
        for (const CensusEntry& entry : CensusWithItsRows()) {
            SCOPED_TRACE(entry.window.toStdString());
            boxes->clear();
            ++entries;
            const QStringList faults = Faults(entry);
            // The boxes the road met tell why a window did not open or close.
            EXPECT_TRUE(faults.isEmpty())
                << entry.window.toStdString() << ": " << faults.join(QStringLiteral("; ")).toStdString()
                << "\nboxes: " << boxes->texts().join(QStringLiteral(" | ")).toStdString();
        }
        return 0;
    };
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk) << boxes->texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(entries, 0);
}

// The windows of the census, which the main menu's windows open, on the screen as the sweep of the
// main menu looks at those (1280 x 1024 or 1024 x 768, the main window normal or maximised); Esc
// closes each.
TEST_F(CensusOnScreen, EveryWindowOfTheCensusFitsTheScreen)
{
    ScopedMessageScript boxes;
    int entries = 0;
    const bool maximised = qEnvironmentVariable("VERIMO_TEST_MAIN") == QLatin1String("maximised");
    AppHooks().shell.RunMessageLoop = [&] {
        if (maximised)
            F_TuloMain->showMaximized();
        else
            F_TuloMain->show();
        QApplication::processEvents();
        for (const CensusEntry& entry : CensusWithItsRows()) {
            SCOPED_TRACE(entry.window.toStdString());
            boxes->clear();
            ++entries;
            QStringList faults;
            entry.open([&](QWidget& window) {
                QApplication::processEvents();
                for (const QString& fault : WindowFaults(window, entry.amountColumns))
                    faults << window.objectName() + QStringLiteral(": ") + fault;
                // A window under a modal one (an editor's bar) takes no Esc of its own there; its own
                // entry shows that Esc closes it.
                const QWidget* modal = QApplication::activeModalWidget();
                const bool underModal = modal && modal != &window;
                if (&window != F_TuloMain && !underModal && !ClosesWithEscape(window))
                    faults << window.objectName() + QStringLiteral(": Esc leaves it open");
            });
            EXPECT_TRUE(faults.isEmpty())
                << entry.window.toStdString() << ": " << faults.join(QLatin1Char('\n')).toStdString();
        }
        return 0;
    };
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk) << boxes->texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(entries, 0);
}
