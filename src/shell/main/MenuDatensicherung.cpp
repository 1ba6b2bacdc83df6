/*
 * Builds the backup menu with its submenus for transport medium, vault and purging, and holds the
 * handlers that deal with whole databases. Those handlers go through BackupDatabases or
 * RestoreDatabases and differ in the number they pass; the other kinds of data have functions of
 * their own, hung directly into the menu. Rights work in two ways: the menu itself and the
 * reorganisation item are shown or hidden during the build, while the path and FTP items are
 * tested at the click. The path item also needs its action registered before the build.
 */
#include "shell/main/MenuDatensicherung.h"

#include "backup/BackupFrontEnd.h"
#include "backup/DefUserFtp.h"
#include "core/base/Common.h"
#include "core/base/PackedDate.h"
#include "core/startup/Globals.h"
#include "core/startup/Rights.h"
#include "schema/DbReorg.h"
#include "shell/clients/MandantSwitch.h"
#include "shell/main/MenuRegistry.h"
#include "shell/main/Tulomain.h"

#include <QAction>
#include <QMenu>

namespace
{

// Functions 48 and 52 decide what is visible; 49 and 50 are tested at the click.
constexpr TRightFunction kBackupFunction = 48;
constexpr TRightFunction kPathsFunction = 49;
constexpr TRightFunction kFtpSetupFunction = 50;
constexpr TRightFunction kReorgFunction = 52;

// Both values go into one arg call, which fills %1 with the date and %2 with the time in a single
// pass, so text inserted for one is not searched for the other. The time is that of the call, not
// of the menu's build.
QString Stamped(const char* format)
{
    return QString::fromUtf8(format).arg(TodayText(), NowTimeText());
}

const QString kNoFtp = QStringLiteral("Sie müssen zuerst Ihren Ftp-Zugang einrichten!");

// The plain function pointer takes only functions and captureless lambdas without parameters. An
// item that needs a captured value goes through addMenuItem directly, as the path item does.
struct Item {
    const char* name;
    const char* caption;
    void (*action)();
};

void AddItems(TF_TuloMain& w, QMenu* menu, std::initializer_list<Item> items)
{
    for (const Item& item : items)
        w.addMenuItem(menu, QString::fromLatin1(item.name), QString::fromUtf8(item.caption), item.action);
}

} // namespace

// The 0 here pairs with the 1 of the restore, as 2 does with 3 for the transport medium and 5 with
// 6 for the vault.
void Bu_SaveClick()
{
    BackupDatabases(0, Stamped("Manuelle Datensicherung am %1 um %2 Uhr"));
}

void BU_RestoreClick()
{
    RestoreDatabases(1);
    // Runs whenever the restore returns, as no result is examined here; the import and vault
    // handlers do the same.
    UpdateMainCaption();
}

void BU_ExportClick()
{
    BackupDatabases(2, Stamped("Datenexport am %1 um %2 Uhr"));
}

void BU_ImportClick()
{
    RestoreDatabases(3);
    UpdateMainCaption();
}

void DatenbankenFtpUpClick()
{
    // Without FTP access the click ends with the message, before a backup is started.
    if (!IsFtpConfigured()) {
        ShowErrorBox(kNoFtp);
        return;
    }
    BackupDatabases(5, Stamped("Tresor-Datensicherung am %1 um %2 Uhr"));
}

void DatenbankenFtpDnClick()
{
    if (!IsFtpConfigured()) {
        ShowErrorBox(kNoFtp);
        return;
    }
    RestoreDatabases(6);
    UpdateMainCaption();
}

void BuildDatensicherungMenu(TF_TuloMain& w)
{
    QMenu* menu = w.addMainMenu(QStringLiteral("BackupRestore"), QStringLiteral("Datensicherung"));
    // Function 48 governs the menu as a whole and is evaluated once, during the build; the
    // handlers do not test it again.
    menu->menuAction()->setVisible(CanView(kBackupFunction));
    AddItems(w, menu,
        {{"Bu_Save", "Datenbanken sichern", Bu_SaveClick},
            {"BU_Restore", "Datenbanken wiederherstellen", BU_RestoreClick}});
    w.addMenuSeparator(menu);
    AddItems(w, menu,
        {{"FormularLayoutssichern1", "Formular-Layouts sichern", BackupFormularLayouts},
            {"FormularLayoutwiederherstellen1", "Formular-Layout wiederherstellen", RestoreFormularLayouts}});
    w.addMenuSeparator(menu);
    AddItems(w, menu,
        {{"ImportExportDefinitionensichern1", "Import/Export-Definitionen sichern", BackupImpExpDefs},
            {"ImportExportDefinitionenwiederherstellen1", "Import/Export-Definitionen wiederherstellen",
                RestoreImpExpDefs}});
    w.addMenuSeparator(menu);
    AddItems(w, menu,
        {{"MahnbriefVorlagensichern1", "Mahnbrief-Vorlagen sichern", BackupMahnbriefVorlagen},
            {"MahnbriefVorlagenwiederherstellen1", "Mahnbrief-Vorlagen wiederherstellen",
                RestoreMahnbriefVorlagen}});
    w.addMenuSeparator(menu);
    AddItems(w, menu,
        {{"Textbausteinesichern1", "Textbausteine sichern", BackupTextbausteine},
            {"Textbausteinewiederherstellen1", "Textbausteine wiederherstellen", RestoreTextbausteine}});
    w.addMenuSeparator(menu);

    // The object names here end in 2 where the blocks above use 1, which keeps the two sets of
    // items apart.
    AddItems(w,
        w.addSubMenu(
            menu, QStringLiteral("TransportErstellen1"), QStringLiteral("Transport-Datenträger erstellen")),
        {{"BU_Export", "Datenbanken exportieren", BU_ExportClick},
            {"FormularLayoutssichern2", "Formular-Layouts exportieren", ExportFormularLayouts},
            {"ImportExportDefinitionensichern2", "Import/Export-Definitionen exportieren", ExportImpExpDefs},
            {"MahnbriefVorlagensichern2", "Mahnbrief-Vorlagen exportieren", ExportMahnbriefVorlagen},
            {"Textbausteinesichern2", "Textbausteine exportieren", ExportTextbausteine}});
    AddItems(w,
        w.addSubMenu(
            menu, QStringLiteral("TransportEinlesen1"), QStringLiteral("Transport-Datenträger einlesen")),
        {{"BU_Import", "Datenbanken importieren", BU_ImportClick},
            {"FormularLayoutwiederherstellen2", "Formular-Layouts importieren", ImportFormularLayouts},
            {"ImportExportDefinitionenwiederherstellen2", "Import/Export-Definitionen importieren",
                ImportImpExpDefs},
            {"MahnbriefVorlagenwiederherstellen2", "Mahnbrief-Vorlagen importieren", ImportMahnbriefVorlagen},
            {"Textbausteinewiederherstellen2", "Textbausteine importieren", ImportTextbausteine}});
    AddItems(w,
        w.addSubMenu(menu, QStringLiteral("TresorAblegen1"), QStringLiteral("Daten in Tresor ablegen")),
        {{"DatenbankenFtpUp", "Datenbanken versenden", DatenbankenFtpUpClick},
            {"FormularLayoutsFtpUp", "Formular-Layouts versenden", SendFormularLayoutsToTresor},
            {"ImportExportDefinitionenFtpUp", "Import/Export-Definitionen versenden", SendImpExpDefsToTresor},
            {"MahnbriefVorlagenFtpUp", "Mahnbrief-Vorlagen versenden", SendMahnbriefVorlagenToTresor},
            {"TextbausteineFtpUp", "Textbausteine versenden", SendTextbausteineToTresor}});
    AddItems(w,
        w.addSubMenu(menu, QStringLiteral("TresorAbrufen1"), QStringLiteral("Daten aus Tresor abrufen")),
        {{"DatenbankenFtpDn", "Datenbanken empfangen", DatenbankenFtpDnClick},
            {"FormularLayoutsFtpDn", "Formular-Layouts empfangen", ReceiveFormularLayoutsFromTresor},
            {"ImportExportDefinitionenFtpDn", "Import/Export-Definitionen empfangen",
                ReceiveImpExpDefsFromTresor},
            {"MahnbriefVorlagenFtpDn", "Mahnbrief-Vorlagen empfangen", ReceiveMahnbriefVorlagenFromTresor},
            {"TextbausteineFtpDn", "Textbausteine empfangen", ReceiveTextbausteineFromTresor}});
    w.addMenuSeparator(menu);
    QMenu* purge = w.addSubMenu(
        menu, QStringLiteral("Sicherungsdatenloeschen1"), QStringLiteral("Sicherungsdaten löschen"));
    // The purge needs an argument, so a lambda takes the place of an Item row. MandantDtbuPath is
    // read at the click, so a value set after the menu was built counts.
    w.addMenuItem(purge, QStringLiteral("BU_Purge"), QStringLiteral("Datenbank-Sicherungen löschen"),
        [] { PurgeDatabaseBackups(MandantDtbuPath); });
    AddItems(w, purge,
        {{"FormularSicherungenlschen1", "Sicherungen der Formularlayouts löschen",
             PurgeFormularLayoutBackups},
            {"ImportExportDefinitionenlschen1", "Sicherungen der Import/Export-Definitionen löschen",
                PurgeImpExpDefBackups},
            {"MahnbriefVorlagenlschen1", "Sicherungen der Mahnbrief-Vorlagen löschen",
                PurgeMahnbriefVorlagenBackups},
            {"SicherungenderTextbausteinelschen1", "Sicherungen der Textbausteine löschen",
                PurgeTextbausteineBackups},
            {"Tresoraufrumen1", "Tresor aufräumen", CleanUpTresor}});
    w.addMenuSeparator(menu);
    // Looked up once and copied into the click handler. RegisterShellMenuActions has to have run
    // by now; an action registered later would not reach this item.
    const std::function<void()> paths = MenuAction(QStringLiteral("Pfadeeinstellen1Click"));
    QAction* pathItem = w.addMenuItem(
        menu, QStringLiteral("Pfadeeinstellen1"), QStringLiteral("Pfade einstellen"), [paths] {
            // paths needs no test for being empty, because the item is disabled below in that case
            // and cannot be triggered.
            if (CheckFunctionRight(kPathsFunction))
                paths();
        });
    if (!paths) {
        pathItem->setEnabled(false);
        pathItem->setStatusTip(ModuleNotAvailableText());
    }
    // Stays visible without the right; a refusal at the click leaves the settings unopened.
    w.addMenuItem(menu, QStringLiteral("FtpZugangeinrichten1"), QStringLiteral("Ftp-Zugang einrichten"), [] {
        if (CheckFunctionRight(kFtpSetupFunction))
            EditFtpSettings();
    });
    w.addMenuSeparator(menu);
    QAction* reorg = w.addMenuItem(
        menu, QStringLiteral("Datenreorganisation1"), QStringLiteral("Datenreorganisation"), ShowDbReorgForm);
    // ShowDbReorgForm is hooked up directly, without a test at the click, so function 52 acts here
    // only through the item's visibility.
    reorg->setVisible(CanView(kReorgFunction));
}
