/*
 * Turns static tables of menu items and speed buttons into the main window's menus. Each table row
 * names a handler; MenuAction supplies the action registered under that name, and Dispatch wraps
 * it in the row's check, so that rights, re-entry and locking are settled before the action runs.
 * EntriesByHandler is the state shared between the steps: AddEntries fills it while the menus are
 * built, and AddButtons and the address click read it to apply the same check as the menu item.
 * Actions are looked up once during the build, so they have to be registered before BuildMainMenu
 * runs.
 */
#include "shell/main/MainMenuTree.h"

#include "core/base/Common.h"
#include "core/documents/DsTools.h"
#include "core/startup/Rights.h"
#include "shell/clients/Firmen.h"
#include "shell/clients/PathForm.h"
#include "shell/main/MenuDatensicherung.h"
#include "shell/main/MenuImportExport.h"
#include "shell/main/MenuMandant.h"
#include "shell/main/MenuRegistry.h"
#include "shell/main/MenuSonstiges.h"
#include "shell/main/Tulomain.h"
#include "shell/rights/EditUGroups.h"
#include "shell/rights/EditURights.h"
#include "shell/texts/SyncFromAddress.h"
#include "shell/viewers/DvGroups.h"
#include "shell/viewers/HelpView.h"

#include <QAction>
#include <QColor>
#include <QHash>
#include <QMenu>
#include <QToolButton>

namespace
{

// Selects the wrapper that Dispatch builds around an action. Each value needs a case there, since
// an action that falls out of the switch is returned without a check.
enum class Check {
    None,
    Right, // view right of the function number
    Reentry, // a second click while the first still runs does nothing
    MasterUser, // group rights: master users only, under the rights-file lock
    NotPlainUser, // user rights: everybody but plain users, under the rights-file lock
};

// One menu row. Its strings are literals, so copies of an Entry held in the map or in a click
// handler stay valid. Object names and handlers are read as Latin-1, captions and hints as UTF-8,
// so umlauts belong only in the latter two.
struct Entry {
    const char* object; // nullptr: a separator
    const char* caption;
    const char* handler;
    Check check = Check::None;
    // Tested only with Check::Right; the other kinds leave it at 0.
    TRightFunction right = 0;
    char syncLetter = 0; // position the module's table on the current address first
    const char* hint = nullptr;
};

// AddEntries recognises a separator by the null object alone.
constexpr Entry Sep{nullptr, nullptr, nullptr};

// Row guarded by a function right. The hint is no parameter, so a row that needs one is written
// out in full, as MwstSaetze is.
Entry R(const char* object, const char* caption, const char* handler, TRightFunction right, char sync = 0)
{
    return {object, caption, handler, Check::Right, right, sync};
}

Entry N(const char* object, const char* caption, const char* handler)
{
    return {object, caption, handler, Check::None, 0, 0};
}

// The items that open data windows. Several of them had no right check of their own; they check
// the function of their module where the rights table has one (addresses 62, credit notes 25,
// invoice templates 11, customer statistics 3, the other statistics their module's function, the
// settings tables the settings menu's function 33).
const QList<Entry>& DatenbankenEntries()
{
    // The handlers of the speed buttons all come from this table. Dropping a row here therefore
    // also takes the check entry from its button, and AddButtons then gives that button no action.
    static const QList<Entry> entries = {
        R("Adressen1", "Adressen", "AdressClick", 62),
        R("Angebote2", "Angebote", "sbtnAngeboteClick", 21),
        R("Artikel1", "Artikel", "btnArtikelClick", 1),
        R("Auftrge2", "Aufträge", "sbtnAuftragClick", 22),
        N("Bestellungen1", "Bestellungen", "Bestellungen1Click"),
        N("Fremdleistungen1", "Fremdleistungen", "Fremdleistungen1Click"),
        R("Gutschriften1", "Gutschriften", "Gutschriften1Click", 25),
        R("Kontrollberichte1", "Kontrollberichte", "btnBerichtClick", 19),
        R("Kunden3", "Kunden", "btnKundenClick", 2, 'K'),
        R("Leistungen", "Leistungen", "LeistungenClick", 8),
        R("Lieferanten1", "Lieferanten", "Lieferanten1Click", 9, 'L'),
        R("Lieferscheine1", "Lieferscheine", "sbtnLieferscheinClick", 23),
        R("Mitarbeiter1", "Mitarbeiter", "btnPersonalClick", 6, 'P'),
        {"Notdienste", "Notdienste", "sbtnNotdienstClick", Check::Reentry, 0, 'N'},
        R("Objekte1", "Objekte", "btnObjekteClick", 10, 'O'),
        R("OffeneAusgangsrechnungen1", "Offene Ausgangsrechnungen", "OffenePostenClick", 26),
        R("OPER1", "Offene Eingangsrechnungen", "OPERClick", 28),
        R("Rechnungen1", "Rechnungen", "btnRechnungClick", 24),
        R("Rechnungsvorlagen1", "Rechnungsvorlagen", "Rechnungsvorlagen1Click", 11),
        {"sbtnSchluessel", "Schlüsselverwaltung", "sbtnSchluesselClick", Check::Reentry, 0, 0},
        R("Tagesliste1", "Tageslisten", "Tagesliste1Click", 15),
        R("Termine1", "Termine", "sbtnTermineClick", 20),
        R("Touren1", "Touren", "btnTourenClick", 14),
        R("Wareneingang", "Wareneingang", "WareneingangClick", 27),
        R("Zeiterfassung1", "Zeiterfassung", "Zeiterfassung1Click", 29),
    };
    return entries;
}

const QList<Entry>& EinstellungenEntries()
{
    // Rows with a number other than 33, such as 61 or 37, still sit in a menu that BuildMainMenu
    // hides without the view right of 33, so their users need both.
    static const QList<Entry> entries = {
        R("Druckformulareverwalten1", "Druckformulare verwalten", "Druckformulareverwalten1Click", 61),
        R("Banken1", "Banken", "Banken1Click", 33),
        R("Zahlungsintervalle1", "Berichtsintervalle", "Zahlungsintervalle1Click", 33),
        {"Benutzergruppenbearbeiten1", "Gruppenrechte bearbeiten", "Benutzergruppenbearbeiten1Click",
            Check::MasterUser, 0, 0},
        {"Benutzerrechtebearbeiten1", "Benutzerrechte bearbeiten", "Benutzerrechtebearbeiten1Click",
            Check::NotPlainUser, 0, 0},
        R("DokumentGruppen1", "Dokument-Gruppen", "DokumentGruppen1Click", 35),
        R("Firmendaten1", "Firmendaten", "Firmendaten1Click", 34),
        R("KopfFusstexte1", "Kopf-/Fusstexte", "KopfFusstexte1Click", 33),
        R("Kostenarten1", "Kostenarten", "Kostenarten1Click", 36),
        R("Krankenkassen1", "Krankenkassen", "Krankenkassen1Click", 33),
        R("Mengeneinheiten1", "Mengeneinheiten", "Mengeneinheiten1Click", 33),
        {"MwstSaetze", "Mehrwertsteuer-Sätze", "MwstSaetzeClick", Check::Right, 33, 0,
            "Mwst-Sätze festlegen"},
        R("Rechnungstermine1", "Rechnungstermine", "Rechnungstermine1Click", 33),
        R("Zahlungsarten1", "Zahlungsarten", "Zahlungsarten1Click", 33),
        R("Zahlungsbedingungen1", "Zahlungsbedingungen", "Zahlungsbedingungen1Click", 33),
        R("Zeitarten1", "Zeitarten", "Zeitarten1Click", 37),
    };
    return entries;
}

const QList<Entry>& StatistikenEntries()
{
    // The object and supplier turnover reuse 10 and 9, the functions of Objekte1 and Lieferanten1,
    // so a right withdrawn there closes the statistic as well.
    static const QList<Entry> entries = {
        R("KostensummeObjekt1", "Kostensumme Objekt", "KostensummeObjekt1Click", 38),
        R("KostenartenOverview", "Kostenarten-Übersicht", "KostenartenOverviewClick", 38),
        Sep,
        R("Kundenumsatz1", "Kundenumsatz", "Kundenumsatz1Click", 3),
        R("ObjektUmsatz1", "Objekt-Umsatz", "ObjektUmsatz1Click", 10),
        R("LieferantenUmsatz1", "Lieferanten-Umsatz", "LieferantenUmsatz1Click", 9),
        R("Rechnungsliste1", "Rechnungsliste", "Rechnungsliste1Click", 24),
    };
    return entries;
}

const QList<Entry>& DatenablageEntries()
{
    // Zeiterfassung2 shares function 29 with Zeiterfassung1. The menu as a whole depends on
    // function 40, tested in BuildMainMenu.
    static const QList<Entry> entries = {
        R("Rechnungen2", "Rechnungen", "Rechnungen2Click", 41),
        R("Gutschriften2", "Gutschriften", "Gutschriften2Click", 42),
        R("Angebote1", "Angebote", "Angebote1Click", 43),
        R("Auftrge1", "Aufträge", "Auftrge1Click", 44),
        R("Lieferscheine2", "Lieferscheine", "Lieferscheine2Click", 45),
        R("Kontrollberichte2", "Kontrollberichte", "BerichtsAblageClick", 46),
        R("Eingangsrechnungen1", "Eingangsrechnungen", "Eingangsrechnungen1Click", 47),
        N("Bestellungen2", "Bestellungen", "Bestellungen2Click"),
        R("Zeiterfassung2", "Zeiterfassung", "Zeiterfassung2Click", 29),
    };
    return entries;
}

const QList<Entry>& HilfeEntries()
{
    static const QList<Entry> entries = {
        N("Handbuch1", "Online-Handbuch", "Handbuch1Click"),
        N("ErsteSchritte1", "Erste Schritte", "ErsteSchritte1Click"),
        N("VerimoHandbuch1", "Verimo Handbuch", "VerimoHandbuch1Click"),
        N("UpdateVersion2202301", "Update Version 2.20/2.30", "UpdateVersion2202301Click"),
        N("VerimoHilfesystem1", "Verimo Hilfesystem", "VerimoHilfesystem1Click"),
    };
    return entries;
}

// A speed button carries no right of its own: the handler is the key under which AddButtons finds
// the menu entry and takes over its check.
struct Button {
    const char* object;
    int row;
    int column;
    const char* caption;
    const char* hint;
    QColor color;
    const char* handler;
    bool smallFont = false;
};

const QList<Button>& Buttons()
{
    static const QColor blue(0, 0, 255), navy(0, 0, 128), green(0, 128, 0), red(255, 0, 0), text(0, 0, 0);
    // btnKunden shows the chain: its handler btnKundenClick is also that of Kunden3, so a click
    // tests function 2, positions on the current address with 'K' and then runs the same action as
    // the menu.
    static const QList<Button> buttons = {
        {"btnArtikel", 0, 0, "Artikel", "Verwaltung von Material und Artikeln", blue, "btnArtikelClick"},
        {"btnKunden", 0, 1, "Kunden", "Verwaltung von Kunden-Informationen", blue, "btnKundenClick"},
        {"btnPersonal", 0, 2, "Mitarbeiter", "Personalverwaltung", blue, "btnPersonalClick"},
        {"btnTouren", 0, 3, "Touren", "Verwaltung der Touren-Informationen", navy, "btnTourenClick"},
        {"btnBericht", 0, 4, "Berichte", "Kontrollberichte erstellen und drucken", navy, "btnBerichtClick"},
        {"sbtnLieferschein", 0, 5, "Lieferscheine", "Lieferscheine verarbeiten", green,
            "sbtnLieferscheinClick"},
        {"sbtnAngebote", 0, 6, "Angebote", "Angebote erstellen, bearbeiten und drucken", green,
            "sbtnAngeboteClick"},
        // Takes the caption of the menu item "Zeiterfassung".
        {"sbtnZeiterfass", 0, 7, "Zeiterfassung", "Arbeitszeiten erfassen", text, "Zeiterfassung1Click",
            true},
        {"sbtnER", 0, 8, "Wareneing.", "Eingangsrechnungen verarbeiten", text, "WareneingangClick", true},
        {"btnTaetigkeiten", 1, 0, "Leistungen", "Verwaltung der Tätigkeiten", blue, "LeistungenClick"},
        {"SpeedButton3", 1, 1, "Lieferanten", "Verwaltung von Lieferanten", blue, "Lieferanten1Click"},
        {"btnObjekte", 1, 2, "Objekte", "Verwaltung der Objektdaten", red, "btnObjekteClick"},
        {"btnTaglist", 1, 3, "Tageslisten", "Erstellung und Bearbeitung von Tageslisten", navy,
            "Tagesliste1Click"},
        {"sbtnTermine", 1, 4, "Termine", "Sondertermine erfassen", navy, "sbtnTermineClick"},
        {"SpeedButton1", 1, 5, "Rechnungen", "Rechnungen erstellen, bearbeiten und drucken", green,
            "btnRechnungClick"},
        {"sbtnAuftrag", 1, 6, "Aufträge", "Aufträge verarbeiten", green, "sbtnAuftragClick"},
        {"sbtnOP", 1, 7, "Off. Post. AR", "Verwaltung der offenen Posten \r\n(Ausgangsrechnungen)", text,
            "OffenePostenClick"},
        {"sbtnOPER", 1, 8, "Off. Post. ER", "Verwaltung der offenen Posten \r\n(Eingangsrechnungen)", text,
            "OPERClick", true},
    };
    return buttons;
}

// Runs the registered action of a handler after its check.
std::function<void()> Dispatch(const Entry& e, std::function<void()> action)
{
    const QString handler = QString::fromLatin1(e.handler);
    switch (e.check) {
    case Check::None:
    case Check::Right:
        // Entry and action are captured by value because the click comes long after the build; a
        // reference into EntriesByHandler would dangle once the map is cleared.
        return [e, action] {
            if (e.check == Check::Right && !CheckFunctionRight(e.right))
                return;
            // Runs after the right check, so a refused click moves no table.
            if (e.syncLetter)
                SyncFromCurrentAddress(e.syncLetter);
            action();
        };
    case Check::Reentry:
        return [e, action] {
            // One map serves all re-entry wrappers, since a static in the lambda body is shared by
            // its copies. The handler name as key keeps Notdienste and sbtnSchluessel apart: one
            // running does not block the other.
            static QHash<QString, bool> running;
            const QString key = QString::fromLatin1(e.handler);
            if (running.value(key))
                return;
            running[key] = true;
            // The destructor clears the flag on every way out, an exception included; otherwise
            // the item would ignore clicks until the program ends.
            struct Clear {
                QString key;
                ~Clear() { running[key] = false; }
            } clear{key};
            if (e.syncLetter)
                SyncFromCurrentAddress(e.syncLetter);
            action();
        };
    case Check::MasterUser:
    case Check::NotPlainUser:
        return [e, action] {
            // The user is tested before the lock is taken, so a refused click never holds the
            // rights file.
            if (e.check == Check::MasterUser && !IsMasterUser()) {
                ShowErrorBox(QStringLiteral("Sie haben keine Berechtigung, Gruppenrechte zu bearbeiten!"));
                return;
            }
            if (e.check == Check::NotPlainUser && IsPlainUser()) {
                ShowErrorBox(QStringLiteral("Sie haben keine Berechtigung für die Benutzerverwaltung!"));
                return;
            }
            // The guard below does not exist yet at this point, so a failed attempt does not
            // release a lock it never got.
            if (!LockRightsFile())
                return;
            // Releases the lock when the action returns or throws. The lock lasts only as long as
            // the call, so an editor has to block until it is closed to be covered throughout.
            struct Unlock {
                ~Unlock() { UnlockRightsFile(); }
            } unlock;
            action();
        };
    }
    return action;
}

// Keyed by handler and not by object name, because a button and its menu item share the handler
// but have different object names.
QHash<QString, Entry>& EntriesByHandler()
{
    static QHash<QString, Entry> map;
    return map;
}

void AddEntries(TF_TuloMain& w, QMenu* menu, const QList<Entry>& entries)
{
    for (const Entry& e : entries) {
        if (!e.object) {
            w.addMenuSeparator(menu);
            continue;
        }
        // Stored even when no action is registered. insert replaces an entry with the same
        // handler, so if two rows shared one, the buttons would follow the later row's check.
        EntriesByHandler().insert(QString::fromLatin1(e.handler), e);
        const std::function<void()> action = MenuAction(QString::fromLatin1(e.handler));
        // The wrapper from Dispatch would not be empty even around a missing action; calling the
        // empty std::function inside it would throw std::bad_function_call.
        QAction* item = w.addMenuItem(menu, QString::fromLatin1(e.object), QString::fromUtf8(e.caption),
            action ? Dispatch(e, action) : std::function<void()>());
        if (e.hint) {
            item->setToolTip(QString::fromUtf8(e.hint));
            item->setStatusTip(item->toolTip());
            menu->setToolTipsVisible(true);
        }
        // Comes after the hint, so the status tip ends up explaining the greyed item while the
        // tooltip keeps the hint.
        if (!action) {
            item->setEnabled(false);
            item->setStatusTip(ModuleNotAvailableText());
        }
    }
}

QMenu* AddMenu(TF_TuloMain& w, const char* object, const char* caption, const QList<Entry>& entries)
{
    QMenu* menu = w.addMainMenu(QString::fromLatin1(object), QString::fromUtf8(caption));
    AddEntries(w, menu, entries);
    return menu;
}

void AddButtons(TF_TuloMain& w)
{
    for (const Button& b : Buttons()) {
        const QString handler = QString::fromLatin1(b.handler);
        const std::function<void()> action = MenuAction(handler);
        // A handler without a menu entry has no known check, so its button gets an empty function
        // and not the bare action.
        const auto entry = EntriesByHandler().constFind(handler);
        QToolButton* button = w.addSpeedButton(QString::fromLatin1(b.object), QString::fromUtf8(b.caption),
            QString::fromUtf8(b.hint), b.row, b.column, b.color,
            action && entry != EntriesByHandler().constEnd() ? Dispatch(*entry, action)
                                                             : std::function<void()>());
        if (b.smallFont) {
            QFont f = button->font();
            f.setPixelSize(10);
            button->setFont(f);
        }
        // The reason goes on a new line below the hint in the tooltip, where menu items use the
        // status tip.
        if (!action) {
            button->setEnabled(false);
            button->setToolTip(QString::fromUtf8(b.hint) + QStringLiteral("\n") + ModuleNotAvailableText());
        }
    }
}

} // namespace

void BuildMainMenu(TF_TuloMain& w)
{
    // Drops the entries of an earlier build, so no button can pick up a check from it.
    EntriesByHandler().clear();
    AddMenu(w, "Datenbanken1", "Datenbanken", DatenbankenEntries());
    QMenu* settings = AddMenu(w, "Einstellungen1", "Einstellungen", EinstellungenEntries());
    // Visibility is decided once, from the rights at build time, while the items with a function
    // right test it again at each click.
    settings->menuAction()->setVisible(CanView(33));
    AddMenu(w, "Kostenauswertungen1", "Statistiken", StatistikenEntries());
    QMenu* archive = AddMenu(w, "Datenablage1", "Datenablage", DatenablageEntries());
    archive->menuAction()->setVisible(CanView(40));
    BuildDatensicherungMenu(w);
    BuildImportExportMenu(w);
    QMenu* features = w.addMainMenu(QStringLiteral("Merkmale1"), QStringLiteral("Merkmale"));
    w.addMenuItem(features, QStringLiteral("Kunden1"), QStringLiteral("Kunden"), nullptr);
    features->menuAction()->setVisible(false);
    BuildMandantMenu(w);
    BuildSonstigesMenu(w);
    AddMenu(w, "Hilfe1", "Hilfe", HilfeEntries());
    // Has to follow the AddMenu calls: before the entries exist each lookup would fail and the
    // buttons would get no action.
    AddButtons(w);
    // The address book opens from the picture and the clock panel too.
    if (const std::function<void()> address = MenuAction(QStringLiteral("AdressClick")))
        w.setAddressClick(Dispatch(EntriesByHandler().value(QStringLiteral("AdressClick")), address));
}

// The names must match the handler strings of the menu tables exactly, since MenuAction finds an
// action only by its name. Rights are not tested here but in the wrappers around the actions.
void RegisterShellMenuActions()
{
    RegisterMenuAction(QStringLiteral("Bestellungen1Click"), [] {});
    RegisterMenuAction(QStringLiteral("Bestellungen2Click"), [] {});
    RegisterMenuAction(QStringLiteral("Firmendaten1Click"), ShowFirmenForm);
    RegisterMenuAction(QStringLiteral("Benutzerrechtebearbeiten1Click"), ShowUserRights);
    RegisterMenuAction(QStringLiteral("Benutzergruppenbearbeiten1Click"), ShowGroupRights);
    RegisterMenuAction(QStringLiteral("DokumentGruppen1Click"), ShowDvGroupsForm);
    // Stands in none of the tables above; BuildDatensicherungMenu looks it up for its path item.
    RegisterMenuAction(QStringLiteral("Pfadeeinstellen1Click"), ShowPathsForm);
    RegisterMenuAction(QStringLiteral("VerimoHilfesystem1Click"), ShowHelpBrowser);
    RegisterMenuAction(QStringLiteral("Handbuch1Click"), ShowHelpIndex);
    RegisterMenuAction(
        QStringLiteral("ErsteSchritte1Click"), [] { OpenManualPdf(QStringLiteral("FirstSteps.pdf")); });
    RegisterMenuAction(
        QStringLiteral("VerimoHandbuch1Click"), [] { OpenManualPdf(QStringLiteral("Handbuchv2x.pdf")); });
    RegisterMenuAction(
        QStringLiteral("UpdateVersion2202301Click"), [] { OpenManualPdf(QStringLiteral("AddV230.pdf")); });
}
