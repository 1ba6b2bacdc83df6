/*
 * Checks the exchange commands as they hang in the main menu: their captions and order, the rights
 * they ask for, and the window of the general export. Menus and actions are found by object name
 * in the main window built for each test, and triggering an action runs its registered handler. A
 * command that opens a modal window returns only when that window is closed. Such tests therefore
 * set up a ModalScript first, let it work the window and gather results in local variables, and
 * compare them after the trigger has returned.
 */
#include "ExchangeFixture.h"
#include "exchange/ExchangeMenu.h"
#include "platform/ui/grid/DbGrid.h"
#include "shell/main/MainMenuTree.h"
#include "shell/main/MenuRegistry.h"
#include "shell/main/Tulomain.h"
#include "support/ModalScript.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// The menu "Import/Export" of the real main window, with the handlers the exchange registers.
class ImportExportMenuTest : public ExchangeFixture
{
protected:
    // The registry is emptied first so that handlers left by another test cannot answer for the
    // exchange's own. If the main window cannot be created, the assertion leaves before
    // BuildMainMenu uses the null window, and the test body is skipped.
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        ClearMenuActions();
        RegisterExchangeMenuActions();
        ASSERT_TRUE(CreateMainWindow(false, nullptr));
        BuildMainMenu(*F_TuloMain);
    }

    // Takes things down in the reverse order of SetUp: the window with its actions goes before the
    // handlers, and the base fixture last.
    void TearDown() override
    {
        FreeMainWindow();
        ClearMenuActions();
        ExchangeFixture::TearDown();
    }

    // Gives null for an unknown name, and captions() would then read through a null pointer; the
    // first test asserts the top menu for that reason.
    static QMenu* menu(const char* name) { return F_TuloMain->findChild<QMenu*>(QString::fromLatin1(name)); }

    // The captions of a menu's items and sub-menus, separators left out.
    static QStringList captions(const QMenu* m)
    {
        QStringList list;
        for (const QAction* a : m->actions())
            if (!a->isSeparator())
                list << a->text();
        return list;
    }

    // A failed assertion leaves only this helper and the test goes on, so the message carries the
    // name. Triggering a disabled action does nothing, which shows up in the callers as missing
    // boxes.
    static void trigger(const QString& name)
    {
        QAction* a = F_TuloMain->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name.toStdString();
        a->trigger();
    }
};

TEST_F(ImportExportMenuTest, EveryCommandIsThereInItsOrderAndEnabled)
{
    ASSERT_NE(menu("Datenimport1"), nullptr);
    EXPECT_EQ(captions(menu("Datenimport1")),
        (QStringList{"Allgemeine Schnittstellen", "Schnittstellen zu KHK-Software",
            "Schnittstellen zu Lexware-Software", "Datev-Schnittstelle", "Abbrechen"}));
    const QStringList general{"Kundenimport aus ASCII-Datei", "Kundenimport-Datei einstellen",
        "Kundenimport-Definitionen bearbeiten", "Kundenexport in ASCII-Datei",
        "Kundenexport-Datei einstellen", "Kundenexport-Definitionen bearbeiten",
        "Objektimport aus ASCII-Datei", "Objektimport-Datei einstellen",
        "Objektimport-Definitionen bearbeiten", "Leistungsimport aus Ascii-Datei",
        "Leistungsimport-Datei einstellen", "Leistungsimport-Definitionen bearbeiten",
        "Personaldatenimport aus Ascii-Datei", "Personaldatenimport-Datei einstellen",
        "Personaldatenimport-Definitionen bearbeiten", "Adressenimport aus ASCII-Datei",
        "Adressenimport-Datei einstellen", "Adressenimport-Definitionen bearbeiten",
        "Artikeldatenimport aus ASCII-Datei", "Artikelimport-Datei einstellen",
        "Artikelimport-Definitionen bearbeiten", "Allgemeiner Datenexport", "Abbrechen"};
    EXPECT_EQ(captions(menu("AllgemeineSchnittstellen1")), general);
    EXPECT_EQ(captions(menu("SchnittstellenzuKHK1")),
        (QStringList{"Rechnungsexport -> KHK-Fibu", "Exportpfad für KHK-Fibu einstellen",
            "Fibu-Exportdefinitionen für KHK bearbeiten", "Debitorenexport -> KHK-Fibu",
            "Exportpfad für KHK Debitoren einstellen", "Debitoren-Exportdefinitionen bearbeiten",
            "Abbrechen"}));
    // For this menu only the number of entries and the closing "Abbrechen" are fixed, not each
    // caption.
    EXPECT_EQ(captions(menu("SchnittstellenzuLexware1")).size(), 16);
    EXPECT_EQ(captions(menu("SchnittstellenzuLexware1")).last(), "Abbrechen");

    int items = 0;
    // findChildren goes down through the sub-menus but leaves out the menu it is called on, so
    // that one is added by hand.
    QList<QMenu*> menus = menu("Datenimport1")->findChildren<QMenu*>();
    menus << menu("Datenimport1");
    for (const QMenu* m : menus)
        for (const QAction* a : m->actions())
            if (!a->isSeparator() && !a->menu()) {
                EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
                ++items;
            }
    // Entries that open a sub-menu are not counted. Of the five captions in the top menu three
    // open one, which leaves the 2; the sub-menus bring 23, 7 and 16, together 48.
    EXPECT_EQ(items, 23 + 7 + 16 + 2); // "Datev-Schnittstelle" and "Abbrechen" of the menu itself
}

TEST_F(ImportExportMenuTest, WithViewRightsOnlyEveryRunStopsAtTheRightOfItsData)
{
    // With every right set to viewing only, the imports must stop at the right to create records
    // and the exports at the right to export.
    CurrentUser.rights.fill(RightView);
    const QString noCreate = QStringLiteral("Sie haben keine Berechtigung zum Neuanlegen von Datensätzen.");
    const QString noExport = QStringLiteral("Sie haben keine Berechtigung zum Exportieren der Daten.");
    // The rows hold references to the two notices, so those strings must be declared before the
    // table and outlive it.
    const struct {
        const char* item;
        const QString& notice;
    } cases[] = {
        {"KundenASCII1", noCreate},
        {"ObjektASCII1", noCreate},
        {"LeistungASCII1", noCreate},
        {"PersonalASCII1", noCreate},
        {"AdressenASCII1", noCreate},
        {"ArtikelASCII1", noCreate},
        {"KundenExport1", noExport},
        {"DebitorenexportKHKFibu1", noExport},
        {"DebitorenexportLexwareFibu1", noExport},
        {"KreditorenexportLexwareFibu1", noExport},
        {"PersonaldatenLexwareLohnGehalt1", noExport},
        {"ArbeitszeitenLexwareLohnGehalt1", noExport},
        {"RechnungsexportKHKFibu1", noExport},
        {"RechnungsexportLexwareFibu1", noExport},
    };
    for (const auto& c : cases) {
        boxes->clear();
        trigger(QString::fromLatin1(c.item));
        // Comparing the whole list, not just its last text, shows that the refusal is the only
        // box: no file question or report comes before or after it.
        EXPECT_EQ(boxes->texts(), QStringList{c.notice}) << c.item;
    }
}

TEST_F(ImportExportMenuTest, TheGeneralExportRunsOnlyWithTheExportRightOfTheMenu)
{
    addRow("Kunden.DB", {{"K_ID", 1}, {"K_Nr", 7}});
    addRow("ExpKopf.DB",
        {{"EK_ID", 1}, {"EK_Bezeich", "Kunden"}, {"EK_Separ", ";"}, {"EK_ExpName", imex("Kunden.TXT")},
            {"EK_Databasename", "TuloDB"}, {"EK_Tablename", "Kunden.DB"}, {"EK_Headline", false}});
    // The line has no format, so the number is written plainly as 7.
    addRow("ExpSatz.DB", {{"ES_ID", 1}, {"ES_Ref", 1}, {"ES_Sort", 1}, {"ES_FieldName", "K_Nr"}});
    // Only this entry changes between the two clicks below. The window opens without the export
    // right, and the right is looked up at each click, so granting it while the window is open
    // takes effect at once.
    CurrentUser.rights[54] = RightView;
    QStringList afterRefusal, afterRun;
    QString shown;
    ModalScript script{[&](QWidget* w) {
        ASSERT_EQ(w->objectName(), "F_Export");
        auto* run = w->findChild<QPushButton*>(QStringLiteral("BtnAusfuehren"));
        run->click();
        // The texts are copied here because the list is emptied before the second click.
        afterRefusal = boxes->texts();
        CurrentUser.rights[54] = RightView | RightExport;
        boxes->clear();
        run->click();
        afterRun = boxes->texts();
        shown = w->findChild<QPlainTextEdit*>()->toPlainText();
        // The handler is still inside the modal window; without closing it the trigger below would
        // not return.
        w->close();
    }};
    trigger(QStringLiteral("AllgemeinerDatenexport1"));
    EXPECT_EQ(afterRefusal, QStringList{"Sie haben keine Berechtigung zum Exportieren der Daten."});
    EXPECT_EQ(afterRun, QStringList{"Der Datenexport wurde ausgeführt.\rEs wurden 1 Datensätze exportiert"});
    // The text view gives line ends as a single \n, while the file itself keeps \r\n.
    EXPECT_EQ(shown, "7\n");
    EXPECT_EQ(readBytes(imex("Kunden.TXT")), QByteArray("7\r\n"));
}

TEST_F(ImportExportMenuTest, TheGeneralExportShowsItsHeaderLineAsJaOrNeinAndWholeFieldNames)
{
    // The first definition has a header line and the second has none, so the grid must show "ja"
    // and then "nein".
    for (int id : {1, 2})
        addRow("ExpKopf.DB",
            {{"EK_ID", id}, {"EK_Bezeich", QStringLiteral("Kunden %1").arg(id)},
                {"EK_Databasename", "TuloDB"}, {"EK_Tablename", "Kunden.DB"}, {"EK_Headline", id == 1}});
    QStringList headlines;
    QStringList cutNames;
    int sideways = -1;
    ModalScript script{[&](QWidget* w) {
        auto* grid = w->findChild<DbGrid*>(QStringLiteral("GridKopf"));
        // The text is taken from the grid's model as it is displayed, so a raw true or false in
        // the column would fail the comparison.
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            headlines << grid->model()->index(row, 5).data().toString();
        // The firm's table has the longest field names of the working database.
        auto* tables = w->findChild<QTableWidget*>(QStringLiteral("TableList"));
        const QList<QTableWidgetItem*> firm
            = tables->findItems(QStringLiteral("Firmen.DB"), Qt::MatchExactly);
        EXPECT_EQ(firm.size(), 1);
        if (!firm.isEmpty()) {
            // The item's rectangle is in viewport coordinates, so a row scrolled out of sight
            // would put the click outside the visible area. The click goes to the viewport because
            // that is the widget that receives the list's mouse events.
            tables->scrollToItem(firm.first());
            QTest::mouseClick(
                tables->viewport(), Qt::LeftButton, {}, tables->visualItemRect(firm.first()).center());
        }
        auto* fields = w->findChild<QTableWidget*>(QStringLiteral("FieldList"));
        // Pending layout and resize events are handled first, so that the widths measured below
        // are the final ones.
        QApplication::processEvents();
        const QFontMetrics metrics(fields->font());
        // A name counts as cut when its text in the list's font is wider than the first column.
        for (int row = 0; row < fields->rowCount(); ++row)
            if (metrics.horizontalAdvance(fields->item(row, 0)->text()) > fields->columnWidth(0))
                cutNames << fields->item(row, 0)->text();
        // The columns' total width less the visible width: 300 pixels of columns in a view of 280
        // would give 20, and anything above zero means scrolling sideways.
        sideways = fields->horizontalHeader()->length() - fields->viewport()->width();
        // An empty field list would have no cut names either, so the check on them means something
        // only when there are rows.
        EXPECT_GT(fields->rowCount(), 0);
        w->close();
    }};
    trigger(QStringLiteral("AllgemeinerDatenexport1"));
    EXPECT_EQ(headlines, (QStringList{"ja", "nein"}));
    EXPECT_TRUE(cutNames.isEmpty()) << cutNames.join(QLatin1Char(' ')).toStdString();
    EXPECT_LE(sideways, 0);
}
