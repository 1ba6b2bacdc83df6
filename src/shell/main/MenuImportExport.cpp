/*
 * Builds the menu for data import and export: a submenu of general ASCII exchanges, one for KHK,
 * one for Lexware, and a single Datev item. The exchanges are rows of text constants; AddExchange
 * turns a row into its commands, and AddCommand finds the action of a command by a handler name
 * made from the item's object name. That lookup happens once, while the menu is built, so the
 * actions have to be registered before. Items appear in the order of the calls.
 */
#include "shell/main/MenuImportExport.h"

#include "core/startup/Rights.h"
#include "shell/main/MenuRegistry.h"
#include "shell/main/Tulomain.h"

#include <QAction>
#include <QMenu>

namespace
{

// One exchange: run it, choose its file or folder, edit its definitions. An empty caption leaves
// the command out.
struct Exchange {
    // Stem of the object names: "KundenASCII" gives "KundenASCII1", "KundenASCIIPfadeinstellen1"
    // and "KundenASCIIDefinitionenbearbeiten1".
    const char* object;
    const char* run;
    const char* path;
    const char* definitions;
};

void AddCommand(TF_TuloMain& w, QMenu* menu, const QString& object, const char* caption)
{
    if (!caption)
        return;
    // Has to match the registered name letter for letter: the item "KundenASCII1" looks for
    // "KundenASCII1Click".
    const QString handler = object + QStringLiteral("Click");
    const std::function<void()> action = MenuAction(handler);
    // Captions contain umlauts and are read as UTF-8. With an empty action the window still
    // creates the item but connects nothing to it.
    QAction* item = w.addMenuItem(menu, object, QString::fromUtf8(caption), action);
    if (!action) {
        // Left enabled, the item would look usable and do nothing when clicked.
        item->setEnabled(false);
        item->setStatusTip(ModuleNotAvailableText());
    }
}

void AddExchange(TF_TuloMain& w, QMenu* menu, const Exchange& x)
{
    const QString base = QString::fromLatin1(x.object);
    AddCommand(w, menu, base + QStringLiteral("1"), x.run);
    AddCommand(w, menu, base + QStringLiteral("Pfadeinstellen1"), x.path);
    AddCommand(w, menu, base + QStringLiteral("Definitionenbearbeiten1"), x.definitions);
}

constexpr TRightFunction kImportExportFunction = 54;

} // namespace

void BuildImportExportMenu(TF_TuloMain& w)
{
    QMenu* menu = w.addMainMenu(QStringLiteral("Datenimport1"), QStringLiteral("Import/Export"));
    // Without the view right the menu is still built in full and only its entry in the bar is
    // hidden. The right is read once, here.
    menu->menuAction()->setVisible(CanView(kImportExportFunction));

    // A new menu already ends in its own "Abbrechen"; what is added later is inserted above that.
    QMenu* general = w.addSubMenu(
        menu, QStringLiteral("AllgemeineSchnittstellen1"), QStringLiteral("Allgemeine Schnittstellen"));
    const Exchange generalExchanges[] = {
        {"KundenASCII", "Kundenimport aus ASCII-Datei", "Kundenimport-Datei einstellen",
            "Kundenimport-Definitionen bearbeiten"},
        {"KundenExport", "Kundenexport in ASCII-Datei", "Kundenexport-Datei einstellen",
            "Kundenexport-Definitionen bearbeiten"},
        {"ObjektASCII", "Objektimport aus ASCII-Datei", "Objektimport-Datei einstellen",
            "Objektimport-Definitionen bearbeiten"},
        {"LeistungASCII", "Leistungsimport aus Ascii-Datei", "Leistungsimport-Datei einstellen",
            "Leistungsimport-Definitionen bearbeiten"},
        {"PersonalASCII", "Personaldatenimport aus Ascii-Datei", "Personaldatenimport-Datei einstellen",
            "Personaldatenimport-Definitionen bearbeiten"},
        {"AdressenASCII", "Adressenimport aus ASCII-Datei", "Adressenimport-Datei einstellen",
            "Adressenimport-Definitionen bearbeiten"},
        {"ArtikelASCII", "Artikeldatenimport aus ASCII-Datei", "Artikelimport-Datei einstellen",
            "Artikelimport-Definitionen bearbeiten"},
    };
    // Separators stand between the groups and not above the first: seven exchanges get six.
    bool first = true;
    for (const Exchange& x : generalExchanges) {
        if (!first)
            w.addMenuSeparator(general);
        first = false;
        AddExchange(w, general, x);
    }
    // Added without a separator, so it follows directly on the three commands of the last
    // exchange.
    AddCommand(w, general, QStringLiteral("AllgemeinerDatenexport1"), "Allgemeiner Datenexport");

    QMenu* khk = w.addSubMenu(
        menu, QStringLiteral("SchnittstellenzuKHK1"), QStringLiteral("Schnittstellen zu KHK-Software"));
    AddExchange(w, khk,
        {"RechnungsexportKHKFibu", "Rechnungsexport -> KHK-Fibu", "Exportpfad für KHK-Fibu einstellen",
            "Fibu-Exportdefinitionen für KHK bearbeiten"});
    AddExchange(w, khk,
        {"DebitorenexportKHKFibu", "Debitorenexport -> KHK-Fibu", "Exportpfad für KHK Debitoren einstellen",
            "Debitoren-Exportdefinitionen bearbeiten"});

    QMenu* lex = w.addSubMenu(menu, QStringLiteral("SchnittstellenzuLexware1"),
        QStringLiteral("Schnittstellen zu Lexware-Software"));
    const Exchange lexExchanges[] = {
        {"RechnungsexportLexwareFibu", "Rechnungsexport -> Lexware-Fibu", "Exportpfad für Lexware einstellen",
            "Exportdefinitionen für Lexware bearbeiten"},
        {"DebitorenexportLexwareFibu", "Debitorenexport->Lexware-Fibu",
            "Exportpfad für Lexware-Debitoren einstellen", "Debitoren Exportdefinitionen bearbeiten"},
        {"KreditorenexportLexwareFibu", "Kreditorenexport->Lexware-Fibu",
            "Exportpfad für Lexware-Kreditoren einstellen", "Kreditoren Exportdefinitionen bearbeiten"},
        {"PersonaldatenLexwareLohnGehalt", "Personaldaten ->Lexware Lohn+Gehalt",
            "Exportpfad für Lexware Personalexport einstellen", "Personal Exportdefinitionen bearbeiten"},
        {"ArbeitszeitenLexwareLohnGehalt", "Arbeitszeiten -> Lexware Lohn+Gehalt",
            "Exportpfad für Lexware Lohndatenexport einstellen", "Lohndaten Exportdefinitionen bearbeiten"},
    };
    // No separators here: the five exchanges run on as fifteen items.
    for (const Exchange& x : lexExchanges)
        AddExchange(w, lex, x);

    // An empty handler: there is no Datev interface.
    w.addMenuItem(menu, QStringLiteral("DatevSchnittstelle1"), QStringLiteral("Datev-Schnittstelle"), [] {});
}
