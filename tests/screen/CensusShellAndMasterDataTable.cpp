// The census of the main window, the shell's dialogs, the print-form windows and the master-data
// windows with the pickers and dialogs they open.
#include "Census.h"
#include "CensusRoads.h"
#include "MenuSweep.h"
#include "accounts/costs/ChooseKey.h"
#include "backup/BackupWriter.h"
#include "core/data/Datamod1.h"
#include "core/documents/DsTools.h"
#include "core/startup/Globals.h"
#include "exchange/commands/EditExport.h"
#include "exchange/mail/MailSettings.h"
#include "exchange/mail/Mailing.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/articles/LiefArt.h"
#include "masterdata/objects/Notdienst.h"
#include "masterdata/objects/Objekt.h"
#include "masterdata/objects/SelectTour.h"
#include "masterdata/partners/FakAdr.h"
#include "masterdata/registers/DocRegister.h"
#include "platform/db/table/Table.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "printforms/editor/AlignDialog.h"
#include "printforms/editor/CaptionDialog.h"
#include "printforms/editor/Framedialog.h"
#include "printforms/editor/OptionsDialog.h"
#include "printforms/editor/PictureDialog.h"
#include "printforms/editor/RepGen.h"
#include "printforms/registry/SelForm.h"
#include "shell/dialogs/DateRange.h"
#include "shell/dialogs/DateRangeDlg.h"
#include "shell/dialogs/DefMonat.h"
#include "shell/dialogs/Defjahr.h"
#include "shell/dialogs/Gridsel.h"
#include "shell/dialogs/Kalender.h"
#include "shell/dialogs/SelDaterange.h"
#include "shell/dialogs/SelPrintOpt.h"
#include "shell/dialogs/SelectMonat.h"
#include "shell/dialogs/SelectRadioBox.h"
#include "shell/main/Memcheck.h"
#include "shell/main/Tulomain.h"
#include "shell/rights/CheckPW.h"
#include "shell/texts/RtfDlg.h"
#include "shell/texts/ViewRtf.h"
#include "shell/viewers/DocView.h"
#include "support/ControlRoads.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace
{

// Turns a plain function that opens a window into a road of the census. The function may block in
// a modal window or merely leave one shown when it returns, since LookAtWindowOf copes with both.
// For a modal window, the locals of `open` stay alive during the look, because the call comes back
// only after the window has been closed.
CensusOpen Modal(std::function<void()> open)
{
    // `open` is copied into the closure, as the parameter is gone by the time the census calls it.
    // `look` is passed on by reference and is needed just for the duration of this call.
    return [open](const CensusLook& look) { LookAtWindowOf(open, look); };
}

// The picker a double click in a grid's column opens, in the window of the menu item (on its page
// of this title where one is given).
CensusOpen ByDoubleClick(const char* item, const char* field, const QString& page = QString())
{
    // This inner closure runs while the item's window is still up, either inside its modal loop or
    // before it is closed. `page` is copied, but `field` is kept as a bare pointer, so callers
    // have to pass a string literal or something else that lives as long as the table entry.
    return FromMenuWindow(item, [field, page] {
        // FromMenuWindow does not tell `open` which window belongs to the item, so all top-level
        // windows are candidates. The field and the page title therefore have to be distinctive
        // enough that no other visible window offers a match earlier in the list.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The order of the tests matters: a hidden window is dropped before TurnToPage could
            // change its page, and without a page title TurnToPage is not called at all. The page
            // has to be turned before the grids are examined, because a grid on a page that is not
            // in front does not count as visible. With "Tätigkeit", for example, a window that has
            // no such tab is skipped altogether.
            if (!w->isVisible() || (!page.isEmpty() && !TurnToPage(*w, page)))
                continue;
            // findChildren searches the whole widget tree, so grids inside tab pages and panels
            // are found as well as direct children of the window.
            for (DbGrid* grid : w->findChildren<DbGrid*>()) {
                const int column = grid->columnIndexOfField(QLatin1String(field));
                // A negative index means that the grid has no column for the field. The visibility
                // test keeps out a grid with the same field on another page, where a user could
                // not double click either.
                if (!grid->isVisible() || column < 0)
                    continue;
                // If the picker is modal, this call returns only after LookAtWindowOf has looked
                // at the picker and closed it. Returning at once keeps a second matching grid from
                // opening another picker, and avoids walking on through widget lists that were
                // collected before the click. When no grid matches, the closure ends without a
                // double click.
                DoubleClickColumn(grid, column);
                return;
            }
        }
    });
}

// The window a button opens, in the window of the menu item.
CensusOpen ByButton(const char* item, const QString& button)
{
    // The text is copied into the closure and compared with the '&' markers taken out of the
    // button's own text, so it has to be given without them: "Neue Gruppe", not a form with an
    // accelerator.
    return FromMenuWindow(item, [button] {
        // Hidden windows supply an empty list instead of their buttons, so they drop out without a
        // separate test. A button must be visible as well, which excludes one on a tab page that
        // is not in front. QAbstractButton also covers tool buttons, check boxes and radio
        // buttons, so the text may belong to any of these.
        for (QWidget* w : QApplication::topLevelWidgets())
            for (QAbstractButton* b :
                w->isVisible() ? w->findChildren<QAbstractButton*>() : QList<QAbstractButton*>())
                if (b->isVisible() && b->text().remove(QLatin1Char('&')) == button) {
                    // click() runs the connected slots directly. When they open a modal dialog,
                    // the call stays here until the timer in LookAtWindowOf has closed that
                    // dialog.
                    b->click();
                    // Leaves both loops after the first match. The remaining button pointers were
                    // gathered before the click, and the slots may have deleted some of those
                    // widgets in the meantime.
                    return;
                }
    });
}

// A dialog the table makes itself, shown and looked at.
// A backup container of the client's databases first (once), then the window.
CensusOpen WithBackup(CensusOpen open)
{
    // The preparation belongs inside the closure: building the table must not write any files, and
    // the backup is needed only when this entry really runs. The wrapped road is copied in, so it
    // can be any CensusOpen.
    return [open](const CensusLook& look) {
        // No separator is put between folder and file name, so MandantDtbuPath has to end with
        // one. The fixed name is what lets a later call recognise the container.
        const QString container = MandantDtbuPath + QStringLiteral("FB01.01.2026v000.CCB");
        // The folder to be backed up is a temporary one and is removed when the closure ends. The
        // container lies outside it and stays, which the existence test below depends on.
        QTemporaryDir source;
        QFile file(source.filePath(QStringLiteral("Notiz.txt")));
        // The existence test comes first, so with a container already there the && stops and the
        // note file is not even created. Otherwise the open creates the one file that the backup
        // will hold.
        if (!QFile::exists(container) && file.open(QIODevice::WriteOnly)) {
            file.write("Sicherung");
            // Has to happen before the backup is written: the nine bytes of "Sicherung" may still
            // sit in QFile's buffer, and the writer reads the file from disk by its folder.
            file.close();
            // An EXPECT rather than an ASSERT: a failed backup is recorded as a test failure, but
            // the closure goes on and the window is still opened and looked at.
            EXPECT_TRUE(WriteBackupFile(QStringLiteral("*.*"), source.path(), container,
                QStringLiteral("Sicherung vor dem Jahreswechsel"), 240));
        }
        // Comes last so that the window already finds the container when it opens and builds its
        // list.
        open(look);
    };
}

// The documents of this month that the turnover statistics list: numbers and names as long as
// their fields and amounts of seven digits, for the customer, the object and the supplier the
// census has. Added once, before the first statistics window.
CensusOpen WithTurnover(CensusOpen open)
{
    // Several statistics entries are wrapped this way, and each of them checks for the documents
    // itself. It therefore does not matter which one runs first, or whether one is run on its own.
    return [open](const CensusLook& look) {
        // One table stands for all three. The rows for invoices, credit notes and incoming
        // invoices are added by a single AddRows call, so finding the row here is taken to mean
        // that the others exist too. A document added in a separate step would need a test of its
        // own.
        Table probe(QStringLiteral("TuloDB"), QStringLiteral("ERKopf.DB"));
        probe.open();
        if (!probe.locate(QStringLiteral("R_ID"), 4801)) {
            // The fields common to the documents; R_ID and R_Nr are missing on purpose and are
            // filled in for each table below. The amounts fit together at 19 percent: 1123469.12
            // net plus 213459.13 tax gives 1336928.25 gross after rounding to cents. The date is
            // taken when the entry runs, since a fixed one would fall out of the statistics'
            // month.
            const QVariantMap document = {{"R_KundenNr", 1001}, {"R_ObjektNr", 12},
                {"R_KMatch", "HAUSVERWALTUNG SCHMIDT-MÜLLER UND PARTNER"},
                {"R_OMatch", "WOHNUNGSBAUGESELLSCHAFT MITTELHESSEN NORD"},
                {"R_Buchtext", "UNTERHALTSREINIGUNG GESAMTJAHR WOHNANLAGE"},
                {"R_DatumDruck", QDate::currentDate()}, {"R_Netto", 1123469.12}, {"R_Brutto", 1336928.25}};
            // Gives a copy of the common fields its own id and number. For 4801 and
            // "RE-2026-000047110815" the result has ten fields: the eight from `document` plus
            // R_ID and R_Nr. The number is 20 characters long.
            const auto numbered = [&document](int id, const char* nr) {
                // Works on a copy, so `document` is unchanged for the next call and the fields set
                // for one table cannot leak into another.
                QVariantMap row = document;
                row.insert(QStringLiteral("R_ID"), id);
                row.insert(QStringLiteral("R_Nr"), QString::fromLatin1(nr));
                return row;
            };
            // An incoming invoice starts from the same fields but is then changed from a
            // customer's document into a supplier's. The id 4801 is the one the probe above looks
            // for, so the two must be changed together.
            QVariantMap incoming = numbered(4801, "ER-2026-000047110815");
            // An object belongs to the outgoing documents here. Without this step the supplier's
            // invoice would carry the number and name of object 12.
            incoming.remove(QStringLiteral("R_ObjektNr"));
            incoming.remove(QStringLiteral("R_OMatch"));
            // In this table the R_Kunden fields hold the supplier. insert() replaces the value
            // already stored under a key, so 1001 becomes 1 and the field is not kept twice.
            incoming.insert(QStringLiteral("R_KundenNr"), 1);
            // The name has to change along with the number; otherwise the supplier statistics
            // would show the property manager's name beside supplier 1.
            incoming.insert(
                QStringLiteral("R_KMatch"), QStringLiteral("REINIGUNGSCHEMIE NORD GMBH UND CO. KG"));
            // The same id can be used three times because each row goes into a different table.
            // The prefixes RE, GS and ER in the numbers make it visible in the combined list which
            // table a row came from.
            AddRows({{"Rechkopf.DB", numbered(4801, "RE-2026-000047110815")},
                {"GSkopf.DB", numbered(4801, "GS-2026-000047110815")}, {"ERKopf.DB", incoming}});
        }
        // Runs whether or not rows were added. It has to follow the insertion so that the
        // statistics window reads the new documents when it opens.
        open(look);
    };
}

// Services and articles with names as long as their fields, more than a picker shows at once.
// Added once, before the first picker.
CensusOpen WithLongNames(CensusOpen open)
{
    // As with the turnover rows, the data is made when an entry runs, not when the table is built.
    // Both pickers that use this wrapper can run alone or in either order, since the first to run
    // adds the rows for both.
    return [open](const CensusLook& look) {
        Table probe(QStringLiteral("TuloDB"), QStringLiteral("Taetig.DB"));
        probe.open();
        // The first service id stands for the whole block. A match means that all services and
        // articles were added earlier, so a second run does not insert the same ids again.
        if (!probe.locate(QStringLiteral("T_ID"), 4901)) {
            std::vector<std::pair<const char*, QVariantMap>> rows;
            // Thirty passes, each adding one service and one article. The ids run from 4901 to
            // 4930, and the lowest of them must stay equal to the id tested above.
            for (int i = 0; i < 30; ++i) {
                // The counter is padded to two digits, so i = 7 gives "GRUNDREINIGUNG TREPPENHAUS
                // UND KELLER 07" with id and number 4908. Padding keeps every name at 40
                // characters and makes the alphabetical order the same as the numerical one:
                // unpadded, 10 would sort before 2.
                rows.emplace_back("Taetig.DB",
                    QVariantMap{{"T_ID", 4901 + i}, {"T_Nr", 4901 + i},
                        {"T_Match",
                            QStringLiteral("GRUNDREINIGUNG TREPPENHAUS UND KELLER %1")
                                .arg(i, 2, 10, QLatin1Char('0'))}});
                // The article number is text, unlike the service number: i = 7 gives "4901007"
                // beside the id 4908. The price of 1234.5 has four digits before the decimal
                // separator, so the price column is tested with more than a short amount.
                rows.emplace_back("Artikel.DB",
                    QVariantMap{{"A_ID", 4901 + i}, {"A_ArtNo", QString::number(4901000 + i)}, {"A_ObjID", 0},
                        {"A_Bezeich1",
                            QStringLiteral("WISCHPFLEGE KONZENTRAT 10L %1").arg(i, 2, 10, QLatin1Char('0'))},
                        {"A_Bezeich2", "REINIGUNGSCHEMIE NORD GMBH"}, {"A_Preis1", 1234.5}});
            }
            // All 60 rows go in with one call, alternating between the two tables. The refresh
            // after it is for tables of the data module that were already open before the
            // insertion; one that is still closed is skipped, as it reads the new rows when it is
            // opened.
            AddRows(rows);
            // Fetched as a shown window's refresh does: the lists open on them with their widths.
            for (Table* t : {DataModule1->TabArtikel, DataModule1->TabTaetig})
                if (t->isActive())
                    t->refresh();
        }
        // The picker opens only after the insertion and the refresh, so its list and its column
        // widths are based on the long names.
        open(look);
    };
}

// For dialog classes that can simply be constructed and shown, without a function that runs them.
// The class appears in no parameter, so it has to be named at the call, as in
// Made<TAlignDialog>(). A class that needs arguments or its own Execute call goes through Modal
// instead.
template <class Dialog> CensusOpen Made()
{
    return [](const CensusLook& look) {
        // Constructed anew on every run, so no state is carried over, and not while the table is
        // being built. LookAtShown shows it, closes it and processes the pending events before it
        // returns, so the dialog is already closed when its destructor runs here.
        Dialog dialog;
        LookAtShown(dialog, look);
    };
}

} // namespace

// Builds the table of entries. Each has a title, a road that opens the window, and the window's
// texts; some add a second list that repeats the names of their amount columns, such as "Betrag"
// or "Brutto". The roads are closures, so calling this function opens no window and touches no
// database. The preparation an entry needs is done inside its own road, which leaves the entries
// independent of their order.
std::vector<CensusEntry> ShellAndMasterDataCensus()
{
    // The main window is looked at where it stands and is not closed, because the menu roads
    // search F_TuloMain for their actions. Title and caption of an entry may differ: "Artikel"
    // opens a window called "Lager". Texts are listed with their '&' markers, whereas page and
    // button arguments are given without: the customer window lists "&Umsatz", but OnPage is asked
    // for "Umsatz".
    return {
        {"Hauptfenster", [](const CensusLook& look) { look(*F_TuloMain); },
            {"Verlegen mit Kalender", "Artikel", "Kunden", "Mitarbeiter", "Touren", "Berichte",
                "Lieferscheine", "Angebote", "Zeiterfassung", "Wareneing.", "Leistungen", "Lieferanten",
                "Objekte", "Tageslisten", "Termine", "Rechnungen", "Aufträge", "Off. Post. AR",
                "Off. Post. ER", "Abbrechen", "Datenbanken", "Adressen", "Bestellungen", "Fremdleistungen",
                "Gutschriften", "Kontrollberichte", "Notdienste", "Offene Ausgangsrechnungen",
                "Offene Eingangsrechnungen", "Rechnungsvorlagen", "Schlüsselverwaltung", "Wareneingang",
                "Einstellungen", "Druckformulare verwalten", "Banken", "Berichtsintervalle",
                "Gruppenrechte bearbeiten", "Benutzerrechte bearbeiten", "Dokument-Gruppen", "Firmendaten",
                "Kopf-/Fusstexte", "Kostenarten", "Krankenkassen", "Mengeneinheiten", "Mehrwertsteuer-Sätze",
                "Rechnungstermine", "Zahlungsarten", "Zahlungsbedingungen", "Zeitarten", "Statistiken",
                "Kostensumme Objekt", "Kostenarten-Übersicht", "Kundenumsatz", "Objekt-Umsatz",
                "Lieferanten-Umsatz", "Rechnungsliste", "Datenablage", "Eingangsrechnungen", "Datensicherung",
                "Datenbanken sichern", "Datenbanken wiederherstellen", "Formular-Layouts sichern",
                "Formular-Layout wiederherstellen", "Import/Export-Definitionen sichern",
                "Import/Export-Definitionen wiederherstellen", "Mahnbrief-Vorlagen sichern",
                "Mahnbrief-Vorlagen wiederherstellen", "Textbausteine sichern",
                "Textbausteine wiederherstellen", "Transport-Datenträger erstellen",
                "Datenbanken exportieren", "Formular-Layouts exportieren",
                "Import/Export-Definitionen exportieren", "Mahnbrief-Vorlagen exportieren",
                "Textbausteine exportieren", "Transport-Datenträger einlesen", "Datenbanken importieren",
                "Formular-Layouts importieren", "Import/Export-Definitionen importieren",
                "Mahnbrief-Vorlagen importieren", "Textbausteine importieren", "Daten in Tresor ablegen",
                "Datenbanken versenden", "Formular-Layouts versenden", "Import/Export-Definitionen versenden",
                "Mahnbrief-Vorlagen versenden", "Textbausteine versenden", "Daten aus Tresor abrufen",
                "Datenbanken empfangen", "Formular-Layouts empfangen", "Import/Export-Definitionen empfangen",
                "Mahnbrief-Vorlagen empfangen", "Textbausteine empfangen", "Sicherungsdaten löschen",
                "Datenbank-Sicherungen löschen", "Sicherungen der Formularlayouts löschen",
                "Sicherungen der Import/Export-Definitionen löschen",
                "Sicherungen der Mahnbrief-Vorlagen löschen", "Sicherungen der Textbausteine löschen",
                "Tresor aufräumen", "Pfade einstellen", "Ftp-Zugang einrichten", "Datenreorganisation",
                "Import/Export", "Allgemeine Schnittstellen", "Allgemeiner Datenexport",
                "Schnittstellen zu KHK-Software", "Schnittstellen zu Lexware-Software", "Datev-Schnittstelle",
                "Mandant", "Demoinstallation", "Mandant 1", "Mandant 4", "Sonstiges", "Über Verimo",
                "Formulare Grundeinstellung", "Splash ein/aus", "Passwort ändern",
                "Rechnungsvorlagen konvertieren", "Adressdatenbank erstellen",
                "Neue Druckformulare einbinden", "Programm beenden", "Hilfe", "Online-Handbuch",
                "Erste Schritte", "Verimo Handbuch", "Update Version 2.20/2.30", "Verimo Hilfesystem"}},
        {"Firmendaten", ByMenu("Firmendaten1"),
            {"Firmendaten", "&Grunddaten", "Mandanten-Name", "Adressdaten", "Bankverbindung",
                "Automatische Datensicherung vor :", "OP-&Übergabe", "Kontro&llberichtserstellung",
                "Datenablage", "Rechnungserstellung", "Rechnungsdruck", "Tageslistenerstellung",
                "Zeiterfassung erzeugt Kosteneinträge", "&Formular-Design", "Absender&zeilen", "&Rechnungen",
                "&Kontrolldrucke", "Mahn&ungen", "Kopfzeile Listen", "Kopfzeile Faktura/Berichte",
                "Fußzeile Faktura", "Fußzeile Berichte", "Di&verses", "Basis-Nummern", "Nummernkreise",
                "Nächste &Lieferscheinnummer", "Nächste &Angebotsnummer", "Nächste A&uftragsnummer",
                "Nächste &Rechnungsnummer", "Nächste Gut&schriftnummer", "Nächste Eingangsrechnung",
                "Nächste Bestellung", "Nummernformatierung", "1. Pos-Nr. für autom. Rechnungen",
                "Pause beim Rechnungsdruck", "Sekunden", "Standard-Rechnungs&druckformular",
                "Artikel-Preisaufschlag in %", "Firmenlogo", "Basiskosten", "Lohn/Steuer/SV", "VWL",
                "betr. Sozialleistung.", "Lohnkosten", "Sozialabgaben", "ZVK", "freiw. Leistungen",
                "Lohnnebenkosten", "Mietkosten", "GWG", "Abschreibung", "Versicherungen", "Gebühren",
                "Kfz-Kosten", "Reisekosten", "Fremdkosten", "Steuerberatung", "Bewirtung",
                "Verbrauchsmaterial", "Porto/Telefon", "Steuern", "Zinsen", "Gehälter", "Werbung",
                "Reparaturen", "Sonstige Kosten", "Gemeinkosten", "Gesamtkosten", "Jahresstunden",
                "(Jährliche Arbeitsstunden aller produktiven Mitarbeiter)", "Nicht lohngebundene Kosten",
                "Lohngebundene Kosten", "&Kunden", "Art&ikel", "T&ätigkeiten", "&Personal", "&Objekte",
                "&Touren", "Lief&eranten", "&Kostenarten", "Not&dienste", "Adre&ssen", "Überneh&men",
                "&Abbrechen", "&?Info?", "Dru&cken", "Vorsc&hau", "Bild laden", "Bild löschen", "Info",
                "Abbruch"}},
        {"Benutzerrechte bearbeiten", ByMenu("Benutzerrechtebearbeiten1"),
            {"Benutzerverwaltung", "Speichern", "Benutzername", "Passwort", "Ebene", "Rechtebezeichnung",
                "ansehen", "drucken", "ändern", "erzeugen", "exportieren", "löschen", "Gruppenbezeichnung",
                "Mitglied", "Neuer Benutzer", "Neuer Submaster", "Passwort ändern", "Löschen", "&?Info?"}},
        {"Gruppenrechte bearbeiten", ByMenu("Benutzergruppenbearbeiten1"),
            {"Gruppenrechte-Verwaltung", "Speichern", "Rechtebezeichnung", "ansehen", "drucken", "ändern",
                "erzeugen", "exportieren", "löschen", "Gruppenbezeichnung", "Löschen", "&?Info?",
                "Neue Gruppe"}},
        // The list of the backups with one container in it, the grid focused: Esc closes it too.
        {"Datensicherungen löschen", WithBackup(ByMenu("BU_Purge")),
            {"Datensicherungen löschen", "Dateiname", "Löschen", "Kommentar", "DB-Vers.", "&Starten"}},
        {"Pfade einstellen", ByMenu("Pfadeeinstellen1"),
            {"Datensicherungspfade einstellen", "Laufwerk oder Verzeichnis für die Daten&sicherung",
                "Laufwerk oder Verzeichnis für den Daten&export/-import", "&OK", "A&bbruch"}},
        {"Über Verimo", ByMenu("AboutBoxCLick"),
            {"Über Verimo", "Verwaltungsprogramm für den Gebäudeservice", "Verfügbarer Speicherplatz :",
                "Belegter Speicherplatz:", "Angemeldete Benutzer:", "Benutzername                 Session",
                "Verimo  "}},
        {"Verimo Hilfesystem", ByMenu("VerimoHilfesystem1"),
            {"Verimo Hilfesystem", "Verzeichnis", "Dokument", "Anzeigen"}},
        {"Dokument-Gruppen", ByMenu("DokumentGruppen1"),
            {"Dokument-Gruppen", "&?Info?", "Vorgabepfad", "Typ", "Bezeichnung", "Suchmasken", "Präfix",
                "Suffix", "Gruppe kopieren", "Abbrechen"}},
        {"Druckformulare verwalten", ByMenu("Druckformulareverwalten1"),
            {"Druckformulare verwalten", "Grundformular", "Benutzerdefinierte Formulare", "Dateiname",
                "Formular-Layouts sichern", "&Neu", "&Kopieren", "&Importieren", "Überneh&men", "&Bearbeiten",
                "Kopf-Kopie", "&Löschen", "&Abbrechen", "&?Info?"}},
        {"Druckformular-Auswahl", Modal([] { SelectPrintForm(18000, 0, 100, 100); }),
            {"Druckformular-Auswahl", "ID", "Dateiname", "Beschreibung"}},
        {"Kunden", ByMenu("Kunden3"),
            {"Kunden", "&Suchen", "&?Info?", "&Druck", "&Vorschau", "Dokum.", "Kd-Nr.", "Suchbegriff",
                "Name 1", "Name 2", "Plz", "Ort", "&Grunddaten", "Name &3", "&Telefon", "Hand&y", "Fa&x",
                "E-Ma&il", "Stra&ße", "Pl&z/", "&Website", "Ansprech&partner", "Name des Ansprechpartners",
                "Abteilung", "&Lieferadresse", "Lie&ferart", "Anschrift &1", "Anschrift &3",
                "Sachbea&rbeiter", "&Bank", "Bank&name", "BL&Z", "&Konto-Nr", "Zahlar&t", "Mem&o",
                "Telefon-Nr.", "&Umsatz", "Versc&hiedenes", "Mah&nsperre", "Kred&itlimit", "&Zahlungsbed.",
                "&Fibu-Konto", "Kostenstelle &1", "Kostenstelle &2", "Briefan&rede", "Offene Rechnungen",
                "Gesamt-Umsatz", "Letzter Umsatz", "Datum letzter Umsatz", "Su&chmerkm.", "undefiniert",
                "Ob&jekte", "Obj.-Nr", "Strasse", "Letzt. Rechn.", "Offene Posten", "&Neuer Eintrag",
                "A&bbrechen", "Monat", "Kosten", "Erlöse", "Rechn.-Nr.", "Rech.-D.", "Vorlage", "O-Nr.",
                "Objekt-Bezeichnung", "Brutto", "Bezahlt", "Offen", "Mahn"}},
        {"Adressen", ByMenu("Adressen1"),
            {"Adressen", "Nummer", "Suchbegriff", "Name1", "Name2", "Strasse", "Plz", "Ort", "Wahl",
                "&Grunddaten", "Name &1", "Name &2", "Name &3", "Tele&fon", "Hand&y", "Fa&x", "Sach&bearb.",
                "Stra&ße", "Pl&z/", "Email", "Website", "Kunde", "Objekt", "Lieferant", "Mitarbeiter",
                "Notdienst", "Ansprec&hp.", "Name", "Abteilung", "Bemerkung", "Memo", "Beschr./Notizen",
                "Notizen", "Beschreibung", "Zusatzdaten", "&Briefanrede", "Plan&quadrat", "Bank&name",
                "&Konto-Nr", "Anspre&chpartner", "BL&Z", "Zahlar&t", "Telefon&-Nr.", "&Langbezeichn.",
                "&Journal", "Datum", "Uhrzeit", "Neu", "Löschen", "&Protokoll", "Art", "Serienbrief",
                "Mailing", "Betreff", "Suchbe&griffe", "Suchbegriff 1", "Suchbegriff 14",
                "Feldnamen übernehmen", "Abbrechen", "Verbindung löschen", "Abbruch", "&Suchen",
                "Telefon-&Filter", "&Ausdrucksfilter", "Dokumente", "Vorschau", "Drucken", "&?Info?",
                "Neues Objekt anlegen", "Neuen Kunden anlegen", "Neuen Mitarbeiter anlegen",
                "Neuen Lieferanten anlegen", "Neuen Notdienst anlegen", "Änderungen mitteilen",
                "Alle anwählen", "Alle abwählen", "Gewählte speichern", "Auswahl laden"}},
        {"Objekte", ByMenu("Objekte1"),
            {"Objekte", "nur Aktive", "Obj.-Nr.", "Suchbegriff", "Name 1", "Name 2", "Strasse", "Plz", "Ort",
                "Kunde", "Aktiv", "&Grunddaten", "Langbezeich.", "Kunden-Name", "Kundenadresse übernehmen",
                "Ansprec&hp.", "Name des Ansprechpartners", "Bereich", "Telefon", "Bemerkung", "Ob&jektdaten",
                "Grundstück qm", "WE pri&vat", "WE gewerb&lich", "Plan&quadrat", "Ölheizung",
                "Zentralheizung", "Gasheizung", "Fernheizung", "Sonstige", "&Tanks", "Beschreibung",
                "T&ätigkeit", "Beri&chte", "&Berichtsintervall", "&Druckumfang", "Uner&ledigte Positionen",
                "Anzahl Berichts&kopien", "Kunde ist Berichts&empfänger", "&Touren", "Tour-Nr.", "von Uhr",
                "bis Uhr", "Wochentag", "Dienste", "Faktu&ra", "Ku&nden-Nummer", " &Vertragsbeginn",
                "Korrespondenzanschrift", "Adress-Übernahme aus", "Objekt", "Adressen", "&Zahlungsbed.",
                "Rechnungsdruck-Exemplare", "Keine Rechnungsstellung", "Notdi&enste", "ND-Nr", "Branche",
                "Mieter", "Unterobjekt/Bereich", "M.-Nr", "Mieter-Name", "Familienmitglieder", "Untermieter",
                "Bemerkungen", "Offene Posten", "Rechn.-Nr.", "Rech.-D.", "Vorlage", "Kdnr.", "Kundenname",
                "Brutto", "Bezahlt", "Offen", "Mahn", "Notizen", "Lager", "Dokum.", "Druck", "Vorschau",
                "Druckf&ormular", "Überneh&men", "&Abbrechen", "Objekt-Adr", "Tätigkeit.", "Ersttermin",
                "Zusatz", "T.-Nr.", "Bezeichnung der Tätigkeit", "Ausf.-Intervall", "Wochentage", "nach oben",
                "nach unten", "Tätigkeit hinzufügen", "Termin-Vorschau", "Angebot übernehmen",
                "Kontroll-Liste erstellen", "Abbruch"}},
        {"Leistungen", ByMenu("Leistungen"),
            {"Tätigkeiten", "Nummer", "Gruppe", "Funktion", "Suchbegriff", "Saison von", "Saison bis",
                "Text für Tageslisten", "Text für Kontrollberichte", "Basis&einheit", "&Preis/Einheit",
                "Mi&nuten/Einheit", "Kostenart", "Leistungssatz kopieren", "Abbrechen", "Druck", "Vorsc&hau",
                "&?Info?"}},
        {"Mitarbeiter", ByMenu("Mitarbeiter1"),
            {"Mitarbeiter", "P.-Nr", "Suchbegriff", "Name", "Vorname", "Plz", "Ort", "Telefon", "&Grunddaten",
                "&Personal-Nr", "Anr&ede", "Name &1", "Name &2", "Adresse/&Bank", "Bank&name", "BL&Z",
                "&Konto-Nr", "Zahlar&t", "&Neuer Eintrag", "A&bbrechen", "Anstell&ung", "Anstellungsa&rt",
                "Lohnempfänger", "Gehaltsempfänger", "305 €-Mitarbeiter", "Sonstige", "Aushilfen",
                "Außendienst", "Buchhaltung", "Büroangestellte", "Fensterputzer", "Gärtner",
                "Gärtner+Reiniger", "Hausmeister", "Innendienst", "Objektleitung", "Reiniger",
                "Schlüsselverwalter", "Subunternehmer", "Unternehmensleitung", "&Pkw", "kein Fahrzeug",
                "Firmenfahrzeug", "eigenes Fahrzeug", "Geburts&datum", "Geburts&name", "Geburts&ort",
                "E&intritt", "Zu&wendungen Lohn", "&Lohndaten", "Konfess&ion", "rk  - römisch katholisch",
                "ev - evangelisch", "so - sonstige", "Lohnsteue&rklasse", "I    ledig",
                "II   ledig m. Kindern", "III  vh., Mehrverdiener", "IV vh.,  Doppelverdiener",
                "V  vh., Geringverdiener", "VI 2. Lohnsteuerkarte", "Kin&der", "Kra&nkenkasse",
                "Arbeits&zeit", "KK-Mi&tgliedsnr.", "Sozialv&ers.-Nr.", "&Familienstand", "ledig",
                "verheiratet", "geschieden", "getrennt lebend", "Staatsangeh&örigk.", "V&WL", "Freistellung",
                "Lohnbere&chnung", "S&ollstunden tgl.", "Sollstunden m&tl.", "Max. Stundenzahl w&öch.",
                "Max Stunden&zahl mtl.", "Stundenlohn b&rutto", "+ anteilige Lohnnebenkosten",
                "+ anteilige Gemeinkosten", "= Einstandspreis", "Verkaufspreisberechnung",
                "Kalkulations&preis", "Gewinnau&fschlag", "Ver&kaufspreis", "Kostenarten-Zuordnung",
                "Zeitart &1", "Zeitart &8", "Vorgaben übernehmen", "Di&verses", "Mem&o",
                "Name des &Ehepartners", "Geburtsdatum des Ehe&partners", "Geburts-Or&t", "Druck",
                "Vorsc&hau", "Dokum.", "&?Info?"}},
        {"Notdienste", ByMenu("Notdienste"),
            {"Notdienste", "B&ranche", "ND-Nr", "Suchbegriff", "Name", "Ort", "Telefon", "&Grunddaten",
                "Notdienst-&Nr", "Name &1", "S&trasse", "&Plz/", "Hand&y", "Fa&x", "E-Ma&il", "Sachb&earb.",
                "&Bank/Memo", "Bank&name", "BL&Z", "&Neuer Eintrag", "A&bbrechen", "&Konto-Nr", "Zahlar&t",
                "Mem&o", "Datensätze:", "Satznummer:", "Vorsc&hau", "&?Info?"}},
        {"Schlüsselverwaltung", ByMenu("sbtnSchluessel"),
            {"Schlüsselverwaltung", "Objekt", "S-Nr", "Bezeichnung", "Pers-Nr", "Mitarbeiter", "Gegeben am",
                "&Grunddaten", "Mem&o", "Datensätze:", "Satznummer:", "Druck", "Vorsc&hau", "&?Info?"}},
        {"Fremdleistungen", ByMenu("Fremdleistungen1"),
            {"Fremdleistungen", "ER-Nr.", "Obj.-Nr.", "Objektbezeichnung", "Kurztext", "Kostart", "Brutto",
                "Gebucht", "Grunddaten", "Menge", "Mwst-Betrag", "Netto", "Text",
                "Datensätze:", "Satznummer:", "Vorsc&hau", "&?Info?"},
            {"Brutto"}},
        {"Kopf-/Fusstexte", ByMenu("KopfFusstexte1"),
            {"Definition Kopf/-Fußtexte", "Kurzbezeichnung", "Textzeile &hinzufügen", "&Abbrechen",
                "Kopftext ", "Fußtext ", "&OK", "&?Info?", "Überneh&men"}},
        {"Berichtsintervalle", ByMenu("Zahlungsintervalle1"),
            {"Berichtsintervalle", "Bezeichnung", "Definition", "Intervall < 1 Monat", "Intervall >=1 Monat",
                "Abbruch", "&< Monat", "&>= Monat", "Dr&uck", "Vorsc&hau", "S&chließen", "&?Info?"}},
        {"Artikel", ByMenu("Artikel1"),
            {"Lager", "Suchbegriff", "Hersteller", "Kurzbeschreibung", "Bestand", "Istbestand",
                "Mindestbestand", "Gesamtumsatz", "Bestandsführung", "Umverpackung", "Importieren",
                "MWSt-Sat&z", "Druck", "Vorschau", "Grunddaten", "&Einkaufspreis", "Aufschlag &%",
                "&Verkaufspreis", "Beschreibung", "Umsatz", "Monat", "Kosten", "Erlöse", "Lieferanten",
                "Lieferant", "Lieferanten-Name", "Lief.-Artikel-Nr", "Bezeichnung", "Ek-Preis", "Liefertage",
                "Hauptlieferant", "Vormerkungen", "Artikelsatz kopieren", "Textbaustein laden", "Abbrechen",
                "?Info?", "Übernehmen"}},
        {"Lieferanten", ByMenu("Lieferanten1"),
            {"Lieferanten", "&Grunddaten", "&Druck", "Sortiment", "Lief-Nr.", "Suchbegriff", "Name 1",
                "Name 2", "Plz", "Ort", "Ansprech&partner", "&Bank", "&Umsatz", "Versc&hiedenes",
                "Off. &Rechnungen", "&Neuer Eintrag", "A&bbrechen", "Monat", "Betrag", "Offene Rechnungen",
                "Datum letzter Umsatz", "Gesamt-Umsatz", "Letzter Umsatz", "&Fibu-Konto", "Rechnungs-Nr.",
                "Lief.- Rechn.-Nr.", "Rechnungsdatum", "Eingang", "Fälligkeit zum", "Bruttobetrag", "Bezahlt",
                "Offen", "&Vorschau", "&?Info?", "Übernehmen"}},
        {"Mehrwertsteuer-Sätze", ByMenu("MwstSaetze"),
            {"Mehrwertsteuer-Sätze", "Bezeichnung", "Kennz.", "Kurzname", "Satz", "Gueltig von",
                "Gueltig bis", "Übernehmen", "Abbrechen", "?Info?", "Dr&uck", "Vorsc&hau", "S&chließen"}},
        {"Banken", ByMenu("Banken1"),
            {"Banken", "Name der Bank", "BLZ", "&?Info?", "Dr&uck", "Vorsc&hau", "S&chließen", "Überneh&men",
                "&Abbrechen"}},
        {"Kostenarten", ByMenu("Kostenarten1"),
            {"Gemeinkosten", "Beschreibung", "Kostenarten definieren", "Kostart-Nr.", "R.-Nr.",
                "Rubrikbezeichnung", "Mwst-Kz", "Überneh&men", "&Abbrechen", "&?Info?", "Vorsc&hau",
                "S&chließen", "Dr&ucken"}},
        {"Krankenkassen", ByMenu("Krankenkassen1"),
            {"BLZ", "Krankenkassen", "Suchbegriff", "Kassen-Name", "Kassen-Nummer", "Beitragssatz %",
                "Telefon", "Überneh&men", "&Abbrechen", "&?Info?", "Dr&uck", "Vorsc&hau", "S&chließen",
                "&Grunddaten", "S&onstiges"}},
        {"Mengeneinheiten", ByMenu("Mengeneinheiten1"),
            {"Kurztext", "Text", "Mengeneinheiten", "&?Info?", "Dr&uck", "Vorsc&hau", "S&chließen",
                "Überneh&men", "&Abbrechen"}},
        {"Zahlungsarten", ByMenu("Zahlungsarten1"),
            {"Zahlungsarten", "Beschreibung", "&?Info?", "Dr&uck", "Vorsc&hau", "S&chließen", "Überneh&men",
                "&Abbrechen"}},
        {"Zahlungsbedingungen", ByMenu("Zahlungsbedingungen1"),
            {"Zahlungsbedingungen", "Kurztext", "Text", "Skto1 Tg", "Skto1 %", "Skto2 Tg", "Skto2 %",
                "Netto Tg", "&?Info?", "Dr&uck", "Vorsc&hau", "S&chließen", "Überneh&men", "&Abbrechen"}},
        {"Kundenumsatz", WithTurnover(ByMenu("Kundenumsatz1")),
            {"Umsatzstatistik Kunden", "Ausgangsrechnungen", "Gutschriften", "Druck", "Vorsc&hau", "&?Info?",
                "S&chließen", "Summe", "Satzarten einbeziehen", "Nummer", "Art", "Datum", "Buchungstext",
                "Betrag", "Kunden-Nr.", "Kundenbezeichnung", "Obj-Nr."},
            {"Betrag"}},
        {"Objekt-Umsatz", WithTurnover(ByMenu("ObjektUmsatz1")),
            {"Umsatzstatistik Objekte", "Ausgangsrechnungen", "Gutschriften", "Druck", "Vorsc&hau", "&?Info?",
                "S&chließen", "Summe", "Satzarten einbeziehen", "Nummer", "Art", "Datum", "Buchungstext",
                "Betrag", "Objekt-Nr.", "Objektbezeichnung"},
            {"Betrag"}},
        {"Lieferanten-Umsatz", WithTurnover(ByMenu("LieferantenUmsatz1")),
            {"Umsatzstatistik Lieferanten", "Druck", "Vorsc&hau", "&?Info?", "S&chließen", "Summe", "Nummer",
                "Art", "Datum", "Buchungstext", "Betrag", "Kunden-Nr.", "Kundenbezeichnung"},
            {"Betrag"}},
        {"Rechnungsliste", WithTurnover(ByMenu("Rechnungsliste1")),
            {"Umsatzstatistik gesamt", "Ausgangsrechnungen", "Gutschriften", "Eingangsrechnungen", "Druck",
                "Vorsc&hau", "&?Info?", "S&chließen", "Summe", "Satzarten einbeziehen", "Nummer", "Art",
                "Datum", "Buchungstext", "Betrag", "Objektbezeichnung", "Kundenbezeichnung", "Obj-Nr",
                "Kd-Nr."},
            {"Betrag"}},
        {"Definition Berichtsintervalle < 1 Monat", Modal([] {
             // The editor works on a variable of the caller, so a local one is supplied. It lives
             // until the dialog has been closed, and its value is not read afterwards.
             QString pattern;
             EditIntervalPatternShort(pattern);
         }),
            {"Definition Berichtsintervalle < 1 Monat"}},
        {"Definition Berichtsintervalle >= 1 Monat", Modal([] {
             // The counterpart for longer intervals, reached through its own function. The two
             // captions split the range at one month, and an interval of exactly one month belongs
             // to this dialog.
             QString pattern;
             EditIntervalPatternLong(pattern);
         }),
            {"Definition Berichtsintervalle >= 1 Monat"}},
        {"Verteilerschlüssel bestimmen", Modal([] { ChooseVerteilerschluessel(); }),
            {"Verteilerschlüssel bestimmen", "Erlösen im aktuellen Monat", "Kosten im aktuellen Monat",
                "Erlösen im aktuellen Jahr", "Kosten im aktuellen Jahr", "Erlösen über die Gesamtzeit",
                "Kosten über die Gesamtzeit", "Verteilerschlüssel berechnen anhand von"}},
        {"Mailing versenden", Modal([] { ShowMailing(); }),
            {"Mailing versenden", "Betreff", "Anrede (An: )", "Anhänge", "Mailtext", "Zugangsdaten",
                "Mail-Hostname", "Absender-Mail", "Absender-Name", "Benutzername", "Passwort",
                "Mailversand einrichten", "Sendeliste", "Senden"}},
        {"Kunden auswählen", Modal([] { SelectKunde(1001, 300, 0, 0, QString()); }),
            {"Plz", "Ort", "Name 1", "Kd-Nr.", "Matchcode", "Name 2", "&Suchen", "&OK", "&Abbrechen",
                "Kunden auswählen"}},
        {"Objekte auswählen", Modal([] {
             // A named variable for the sort order, where the customer picker above gets a
             // temporary. It has to exist until SelectObjekt returns, which happens once the timer
             // has closed the picker; the value is not used after that.
             QString sort;
             SelectObjekt(0, 300, 0, 0, sort);
         }),
            {"Suchbegriff", "Strasse", "Plz", "Ort", "ObjNr.", "Name 1", "&Suchen", "&OK", "&Abbrechen",
                "Objekt auswählen"}},
        {"Mitarbeiter auswählen", Modal([] { SelectPersonal(0, 300, 0, 0, QString()); }),
            {"Suchbegriff", "P.-Nr", "Name", "Vorname", "&Suchen", "&OK", "&Abbrechen",
                "Mitarbeiter auswählen"}},
        {"Lieferanten auswählen", Modal([] { SelectLieferant(0, 300, 0, 0, QString()); }),
            {"Plz", "Ort", "Name 1", "Matchcode", "Name 2", "Lief.-Nr.", "&Suchen", "&OK", "&Abbrechen",
                "Lieferanten auswählen"}},
        {"Leistungen auswählen", WithLongNames(Modal([] {
             // The wrappers work from the outside in: WithLongNames makes sure of the rows, then
             // Modal calls this function. The other way round, the picker would be on screen
             // before its data existed. The window calls itself "Taetigkeit auswählen", so that is
             // the caption in the list, although the entry has another title.
             QString sort;
             SelectTaetigID(0, 300, 0, 0, QString(), sort);
         })),
            {"Suchbegriff", "Nr.", "Gruppe", "Basispreis", "&Suchen", "&OK", "&Abbrechen",
                "Taetigkeit auswählen"},
            {"Basispreis"}},
        {"Artikel auswählen", WithLongNames(Modal([] {
             // Uses the same block of rows as the services picker. The wrapper tests for a service
             // id even though articles are shown here, which works because both kinds are added
             // together. If the other entry has run before, nothing is inserted a second time.
             QString sort;
             SelectArtikelID(0, 0, 300, 0, 0, sort);
         })),
            {"Gruppe", "Material-Nr", "Bezeichnung 1", "Bezeichnung 2", "Bestand", "Ek-Preis", "Vk-Preis",
                "&Suchen", "&OK", "&Abbrechen", "Material auswählen"},
            {"Ek-Preis", "Vk-Preis"}},
        {"Adressen auswählen", Modal([] {
             // Like the object picker, this one is given a variable for the sort order that is
             // dropped when the lambda ends. Closing by rejection means that no address is chosen.
             QString sort;
             SelectAdresse(0, 300, 0, 0, sort);
         }),
            {"Nummer", "Suchbegriff", "Name1", "Name2", "Strasse", "Plz", "Ort", "&Suchen", "&OK",
                "&Abbrechen", "Adresse auswählen"}},
        {"Kostenarten auswählen", Modal([] { SelectKostart(0, 300, 0, 0, QString()); }),
            {"Lfd. Nr", "R-Nr.", "Rubrik", "Beschreibung", "Gemeinkosten", "&Suchen", "&OK", "&Abbrechen",
                "Kostenart wählen"}},
        {"Fremdleistungen auswählen", Modal([] { SelectFremdleist(0, 0, 300, 0, 0, QString()); }),
            {"Brutto", "ER-Nr", "Kurztext", "Menge", "Einheit", "&Suchen", "&OK", "&Abbrechen",
                "Fremdleistung auswählen"},
            {"Brutto"}},
        {"Notdienste auswählen", Modal([] { SelectNotdienst(0, 0, 0); }),
            {"B&ranche", "ND-Nr", "Suchbegriff", "Name", "A&bbrechen", "Notdienst auswählen"}},
        {"Dokument-Gruppen auswählen", Modal([] { SelectDvGroup(0, 300, 0, 0, QString()); }),
            {"Typ", "Bezeichnung", "Suchmasken", "Präfix", "Suffix", "&Suchen", "&OK", "&Abbrechen",
                "Dokumenten-Gruppe auswählen"}},
        {"Zahlungsbedingungen auswählen", Modal([] {
             // Holds the id for the picker. Zero is set explicitly, since an int has no value of
             // its own before it is initialised.
             int id = 0;
             SelectZahlbed(id, 0, 0);
         }),
            {"Kurztext", "Nr", "Text", "Skto1 Tg", "Skto1 %", "Skto2 Tg", "Skto2 %", "Netto Tg", "&Suchen",
                "&OK", "&Abbrechen", "Zahlungsbedingungen auswählen"}},
        {"Mengeneinheiten auswählen", Modal([] {
             // Of the two kinds of text arguments, only the unit is kept in a variable; the other
             // strings are temporaries that last until the end of the call, and so as long as the
             // picker is open.
             QString unit;
             SelectMengEinh(QString(), 300, 0, 0, QString(), unit);
         }),
            {"Kurzbez.", "Langbezeichnung", "&Suchen", "&OK", "&Abbrechen", "Mengenbezeichnung auswählen"}},
        {"Mehrwertsteuer auswählen", Modal([] {
             // The picker deals with a tax rate as four values: code, rate, short name and long
             // name. The two numbers are initialised by hand because, unlike the QStrings, they
             // would otherwise hold undefined values when they are passed on.
             int kz = 0;
             double satz = 0;
             QString kurz;
             QString lang;
             SelectMwst(kz, satz, kurz, lang, 0, 0);
         }),
            {"Kennzeichen", "Bezeichnung", "Mehrwertsteuersatz auswählen", "Abbrechen"}},
        {"Objekte des Kunden auswählen", Modal([] { SelectKundenObjekt(0, 1001, 300, 0, 0, QString()); }),
            {"Suchbegriff", "Strasse", "Plz", "Ort", "ObjNr.", "Name 1", "&Suchen", "&OK", "&Abbrechen",
                "Objekt auswählen"}},
        {"Angebot auswählen", Modal([] {
             // The document kind appears twice in the call, once to choose the documents and once
             // to derive the title. Both must name the same kind, and the caption "Angebot
             // auswählen" in the list below depends on it as well.
             QString docNr;
             SelectVorlage(DocKindAngebot, 300, 0, 0, {}, DocKindSelectTitle(DocKindAngebot), 0, docNr);
         }),
            {"Nummer", "Beschreibung", "Obj-Nr.", "Objekt-Bezeichnung", "Erstell-D.", "Brutto", "&Suchen",
                "&OK", "&Abbrechen", "Angebot auswählen"},
            {"Brutto"}},
        {"Tourenauswahl", Modal([] { SelectTour(0, 0, 0, QStringLiteral("Tourenauswahl")); }),
            {"Tourenauswahl", "&Suchen", "&OK", "&Abbrechen", "Tour-Nr.", "Tour-Benennung", "Wochentag",
                "Mitarbeiter"}},
        {"Rubrik auswählen", ByDoubleClick("Kostenarten1", "A_RubrikNr"),
            {"Rubrik auswählen", "Nummer", "Rubrikname"}},
        {"Ausführungsintervall auswählen",
            ByDoubleClick("Objekte1", "ModusName", QStringLiteral("Tätigkeit")),
            {"Nr.", "Ausführungsintervall", "&Suchen", "&OK", "&Abbrechen",
                "Ausführungsintervall auswählen"}},
        // The postcode picker is left out: its table PLZ.DB is not part of a new client's data.
        {"Auswahl", Modal([] {
             // The grid's content is passed as text, one string for each line and with every cell
             // closed by a semicolon, the last one included. "Nr;Name;" and "1;Anton;" thus give
             // two lines of two cells. The data is made up on the spot, so this entry depends on
             // no table.
             SelectFromGrid({QStringLiteral("Nr;Name;"), QStringLiteral("1;Anton;")},
                 QStringLiteral("Auswahl"), 0, 0, 640, 300, 2, 0, 1);
         }),
            {"Auswahl", "&OK", "&Abbrechen"}},
        {"Monat bestimmen", Modal([] {
             // Fixed starting values instead of today's month, so the dialog opens in the same
             // state on every run. The year 2026 lies between 2024 and 2028, the two years passed
             // after it; a change to one should keep that order.
             int month = 1;
             int year = 2026;
             SelectMonthYear(month, year, 2024, 2028, QStringLiteral("Lohndaten übergeben für Monat:"));
         }),
            {"Monat bestimmen", "Monat", "Jahr", "&OK", "&Abbrechen"}},
        {"Druckoptionen wählen", Modal([] {
             // The dialog gets a variable for each form number and each switch. They start in
             // different states, with the daily lists on and the other two prints off, so the
             // window is seen with both checked and unchecked options. The two dates are constants
             // one apart, which makes the content independent of the day of the run.
             int taglist = 0;
             int worklist = 0;
             bool printTaglist = true;
             bool printWorklist = false;
             bool printExtra = false;
             SelectTaglistPrintOptions(taglist, worklist, printTaglist, TDateTime(46000), TDateTime(46001),
                 printWorklist, printExtra);
         }),
            {"Druckoptionen wählen", "Tageslisten drucken", "Formular", "Arbeitsberichte drucken",
                "Zusatzformulare drucken", "&OK", "&Abbrechen"}},
        {"Optionen...", Modal([] {
             // The choices come as one string in which each is closed by '|', so this makes two:
             // "Ausgangsrechnungen" and "Gutschriften". The text list below covers just the
             // caption and the buttons, so changing the choices here does not affect it.
             SelectRadioOption(
                 0, 0, 0, QStringLiteral("Ausgangsrechnungen|Gutschriften|"), QStringLiteral("Optionen..."));
         }),
            {"&OK", "&Abbrechen", "Optionen..."}},
        {"Zeitraum", Modal([] {
             // The two ends are 30 apart and in ascending order. They are constants, so the range
             // shown does not move with the current date. The entry is titled "Zeitraum", while
             // the window's own caption is "Datumsbereich wählen".
             TDateTime from(46000);
             TDateTime to(46030);
             SelectDateRange(from, to);
         }),
            {"Datumsbereich wählen", "Gewählt:"}},
        {"Kalender", Modal([] {
             // A fixed date decides which month the calendar shows, so the number of week rows is
             // the same on every run. The variable is local and is not read after the calendar has
             // been closed.
             TDateTime date(46000);
             PickDate(date, 0, 0);
         }),
            {"Kalender", "&Heute", "&OK", "&Abbrechen"}},
        {"Grenzdatum eingeben", Modal([] {
             // The starting date is ten above 45990, the other date in the call, so the two differ
             // visibly and are in order. Both labels are passed in by the caller; a change to
             // their wording has to be repeated in the text list below.
             TDateTime date(46000);
             AskGrenzdatum(date, 0, 0, 45990, QStringLiteral("Rechnungen sind übergeben bis einschl."),
                 QStringLiteral("An OP-Verwaltung übergeben bis einschl."));
         }),
            {"Grenzdatum eingeben", "Rechnungen sind übergeben bis einschl.",
                "An &OP-Verwaltung übergeben bis einschl."}},
        {"Datumsbereich eingeben", Modal([] {
             // Unlike SelectDateRange above, this dialog takes its heading from the caller. The
             // same wording stands in the text list, so both places have to be changed together.
             // The range again runs over 30 with fixed ends.
             TDateTime from(46000);
             TDateTime to(46030);
             EnterDateRange(from, to, 0, 0, QStringLiteral("Rechnungen erstellen für den Zeitraum"));
         }),
            {"Datumsbereich eingeben", "Rechnungen erstellen für den Zeitraum", "von einschl.",
                "bis einschl."}},
        {"Sicherheitsabfrage", Modal([] { AskSecurityDigits(); }),
            {"Sicherheitsabfrage",
                "Geben Sie die vorstehende Ziffernfolge bitte\r\nrückwärts in das untenstehende Feld ein."}},
        {"Brieftext bearbeiten", Modal([] {
             // The serial letter's text, a file of the text-block folder.
             QFile letter(TextbstPath + QStringLiteral("/Brief.rtf"));
             // WriteOnly empties an existing file, so the letter has the same content on each run,
             // whatever an earlier one left behind. With the escaped backslash resolved, the file
             // holds a minimal RTF document of one group and a single line of text.
             if (letter.open(QIODevice::WriteOnly))
                 letter.write("{\\rtf1 Sehr geehrte Damen und Herren}");
             // The text must be on disk before the editor loads the file by name. Closing writes
             // out the buffer; on a file that could not be opened it does nothing.
             letter.close();
             // Just the file name, because the folder is passed separately. The name also turns up
             // in the caption, "Brieftext bearbeiten [Brief.rtf]", so renaming the file means
             // changing the text list too.
             QString body = QStringLiteral("Brief.rtf");
             EditRtfFile(
                 body, QStringLiteral("Brieftext bearbeiten"), TextbstPath, 0, 0, 800, 600, 0, 0, 1000, 800);
         }),
            {"Brieftext bearbeiten [Brief.rtf]", "Bearbeitung beenden", "Editierfenster groß/klein",
                "Datei/Block laden", "Datei/Block speichern", "Text drucken", "Schrift auswählen", "Fett",
                "Kursiv", "Unterstrichen", "linksbündig", "zentriert", "rechtsbündig", "Auswahl löschen",
                "Auswahl kopieren", "Zwischenablage einfügen", "Widerrufen", "Textbaustein laden",
                "Textbaustein speichern", "Abbrechen"}},
        {"Listenansicht", Modal([] {
             QFile list(TextbstPath + QStringLiteral("/Liste.rtf"));
             // Written for the same reason as the letter: the viewer loads a finished file, and
             // starting from an empty one each time keeps the content constant.
             if (list.open(QIODevice::WriteOnly))
                 list.write("{\\rtf1 Tagesliste}");
             // Closed before the viewer is called, otherwise the short text could still be in the
             // buffer and the viewer would find an empty file.
             list.close();
             // Here the full path is handed over in one piece, not split into folder and name as
             // for the editor. fileName() returns the path given to the constructor and stays
             // valid after close().
             ShowFilledRtf(QString(), nullptr, list.fileName(), true);
         }),
            {"Listenansicht", "&Schließen"}},
        {"Adressdaten ändern", Modal([] {
             // The dialog is given a table instead of an id, so the choice of document is made
             // through the table's position. The table is a local one and lives until the dialog
             // has been closed.
             Table header(QStringLiteral("TuloDB"), QStringLiteral("OpKopf.DB"));
             header.open();
             // Puts the table on its first record, so some document header is current when the
             // dialog opens. Which one it is does not matter, since the list below names labels
             // and no values of the record.
             header.first();
             ShowFakAdrDialog(header);
         }),
            {"Adressdaten ändern", "Beleg-Nr.", "&Objekt", "Name &1", "Name &2", "Name &3", "&Straße",
                "&Plz/Ort", "Datum", "Beschreibung", "Sachbearb.", "Netto/Mwst", "ohne", "halb", "voll",
                "Gesamt Netto/Brutto", "Kopftext", "Fußtext", "Wählen", "Vorspanntext individuell",
                "Nachspanntext individuell", "Überneh&men", "&Abbrechen", "Objektadresse übernehmen",
                "Kundenadresse übernehmen", "Anschrift aus Adressdatenbank", "Zusatzadresse1 übernehmen",
                "Zusatzadresse2 übernehmen", "Zusatzadresse3 übernehmen",
                "Objekt-Korrespondenzanschrift übernehmen"}},
        {"Dokumente einer Adresse", Modal([] { ShowDocumentViewer(1001, QStringLiteral("ANTON"), 11, {}); }),
            {"Dokumenten-Betrachter", "Art", "Herkunft", "Bezeichnung", "Datum", "Betrag"}, {"Betrag"}},
        {"Formular-Layout",
            Modal([] { OpenLayoutEditor(18000, QStringLiteral("Kundenliste"), QString(), 0, 0); }),
            {"Druckformulare anpassen", "Oben", "Links", "Breite", "Höhe", "Formularränder", "Unten",
                "Rechts", "OK", "Abbrechen", "Speichern", "Optionen", "Raster", "Feldbezeichnung", "Aktiv",
                "Font", "Rahmen", "Beschriftung", "Ausrichtung", "Formatieren"}},
        {"Ausrichtung", Made<TAlignDialog>(),
            {"Ausrichtung", "Textausrichtung", "Linksbündig", "Rechtsbündig", "Zentriert"}},
        {"Rahmeneinstellungen", Made<TFramedialog>(),
            {"Rahmeneinstellungen", "Rahmen oben", "Rahmen unten", "Rahmen rechts", "Rahmen links",
                "Strichstärke", "Farbe"}},
        {"Optionen einstellen", Modal([] {
             // This dialog is opened by its own Execute method, so it cannot go through Made,
             // which would merely construct and show it. The object stays alive on the stack for
             // as long as Execute runs.
             TOptionsDialog options;
             options.Execute(0, 0);
         }),
            {"Optionen einstellen", "Druckerauswahl", "Einzug", "Erstes Fach", "Oberes Fach", "Unteres Fach",
                "Mittleres Fach", "Manueller Einzug", "Umschlagfach", "Umschlag manuell", "Auto", "Traktor",
                "Klein-Format", "Groß-Format,", "Übergröße,", "Kassette", "Letztes Fach",
                "Standard-Drucker"}},
        {"Bild formatieren", Made<TPictureDialog>(),
            {"Bild formatieren", "Bildgröße anpassen", "Bild zentrieren"}},
        {"Betreff für Protokoll eingeben", Modal([] {
             // A general input dialog whose caption is chosen by the caller. That caption is the
             // one text listed for it, so the argument and the list entry have to stay the same.
             QString subject;
             ExecuteCaptionDialog(subject, QStringLiteral("Betreff für Protokoll eingeben"), 0, 0, 400);
         }),
            {"Betreff für Protokoll eingeben"}},
        {"Mail-Zugang einrichten", Modal([] { EditMailSettings(); }),
            {"Mail-Zugang einrichten", "Mail-Hostname", "Benutzername", "Absender-Name", "Absender-Mail",
                "Passwort", "Authentifizierung erforderlich", "Abbruch"}},
        {"Passwort ändern", ByMenu("Passwortndern1"),
            {"Passwort-Änderung", "Geben Sie bitte das neue Passwort ein.", "Abbrechen"}},
        {"Kunden: Offene Posten", OnPage("Kunden3", QStringLiteral("Offene Posten")),
            {"Offene Posten", "Rechn.-Nr.", "Rech.-D.", "Vorlage", "O-Nr.", "Objekt-Bezeichnung", "Brutto",
                "Bezahlt", "Offen", "Mahn"},
            {"Brutto", "Bezahlt", "Offen"}},
        {"Kunden: Umsatz", OnPage("Kunden3", QStringLiteral("Umsatz")),
            {"&Umsatz", "Monat", "Kosten", "Erlöse"}, {"Kosten", "Erlöse"}},
        {"Objekte: Offene Posten", OnPage("Objekte1", QStringLiteral("Offene Posten")),
            {"Offene Posten", "Rechn.-Nr.", "Rech.-D.", "Vorlage", "Kdnr.", "Kundenname", "Brutto", "Bezahlt",
                "Offen", "Mahn"},
            {"Brutto", "Bezahlt", "Offen"}},
        {"Lieferanten: Off. Rechnungen", OnPage("Lieferanten1", QStringLiteral("Off. Rechnungen")),
            {"Off. Rechnungen", "Rechnungs-Nr.", "Lief.- Rechn.-Nr.", "Rechnungsdatum", "Eingang",
                "Fälligkeit zum", "Bruttobetrag", "Bezahlt", "Offen"},
            {"Bruttobetrag", "Bezahlt", "Offen"}},
        {"Lieferanten: Umsatz", OnPage("Lieferanten1", QStringLiteral("Umsatz")),
            {"Umsatz", "Monat", "Betrag"}, {"Betrag"}},
        {"Artikel: Umsatz", OnPage("Artikel1", QStringLiteral("Umsatz")),
            {"Umsatz", "Monat", "Kosten", "Erlöse"}, {"Kosten", "Erlöse"}},
        {"Artikel: Lieferanten", OnPage("Artikel1", QStringLiteral("Lieferanten")),
            {"Lieferant", "Lieferanten-Name", "Lief.-Artikel-Nr", "Ek-Preis", "Liefertage"}, {"Ek-Preis"}},
        {"Gruppenbezeichnung eingeben", ByButton("Benutzergruppenbearbeiten1", QStringLiteral("Neue Gruppe")),
            {"Gruppenbezeichnung eingeben", "Neue Gruppe:"}},
        {"Dokumenten-Verwaltung (Kunde)", FromMenuWindow("Kunden3", [] { ShowKdDokuForm(); }),
            {"Gruppe", "Datum", "Kurztext", "Dateiname", ".....", "&?Info?", "S&chließen", "Maske", "Präfix",
                "Suffix", "Pfad", "Satz an Objekt übergeben", "Abbrechen"}},
        {"Dokumenten-Verwaltung (Objekt)", FromMenuWindow("Objekte1", [] { ShowObjDokuForm(); }),
            {"Gruppe", "Datum", "Kurztext", "Dateiname", ".....", "&?Info?", "S&chließen", "Maske", "Präfix",
                "Suffix", "Pfad", "Abbrechen", "Satz an Kunden übergeben"}},
        {"Dokumenten-Verwaltung (Mitarbeiter)", FromMenuWindow("Mitarbeiter1", [] { ShowPersDokuForm(); }),
            {"Gruppe", "Datum", "Kurztext", "Dateiname", ".....", "&?Info?", "S&chließen", "Maske", "Präfix",
                "Suffix", "Pfad"}},
        {"Notizen bearbeiten",
            [](const CensusLook& look) {
                // The object window carries the caption while its notes are edited.
                FromMenuWindow("Objekte1", [] { F_Objekt->sbtnNotes->click(); })([&look](QWidget& editor) {
                    // This look comes first and happens while the editor is still open, because
                    // LookAtWindowOf closes the editor only after the callback has returned. It
                    // supplies "Notizen bearbeiten [Objekt 12]"; the number in it is that of the
                    // object on which the window opens. FromMenuWindow passes on just the newly
                    // opened window, so the object window has to be added by hand.
                    look(*F_Objekt);
                    // The second look, at the editor itself, supplies the toolbar texts. The texts
                    // listed for this entry are thus spread over two windows, and neither look
                    // alone would find them all.
                    look(editor);
                });
            },
            {"Bearbeitung beenden", "Editierfenster groß/klein", "Datei/Block laden", "Datei/Block speichern",
                "Text drucken", "Schrift auswählen", "Fett", "Kursiv", "Unterstrichen", "linksbündig",
                "zentriert", "rechtsbündig", "Auswahl löschen", "Auswahl kopieren", "Zwischenablage einfügen",
                "Widerrufen", "Texteditor", "Textbaustein laden", "Textbaustein speichern", "Abbrechen",
                "Notizen bearbeiten [Objekt 12]"}},
        {"Speicher", Modal([] { ShowMemoryCheck(); }),
            {"Memory-Check", "Min. Avail :", "Max. Avail :", "Akt. Avail :", "Akt. Used  :", "Akt. Occ.  :"}},
        {"Lieferanten-Sortiment", Modal([] { ShowLiefartForm(1, 1); }),
            {"Sortiment [Lieferant 1]", "&Druck", "A&bbrechen", "&Vorschau", "&?Info?", "Artikel-Nr",
                "Lieferanten-Artikel-Nr.", "Bezeichnung 1", "Bezeichnung 2", "Einkaufspreis",
                "&Lieferanten-Art-Nr.", "Bezeichnung &3", "Mindest-&Bestellmenge", "&Verpackungseinheit",
                "Gewicht in &kg", "Umverpack&ung", "Bes&chreibung", "Liefer&zeit (Tage)", "Übernehmen"}},
        // "Abbruch" is hidden once the run has ended, as it has here (no data file).
        {"Kundenimport aus ASCII-Datei",
            [](const CensusLook& look) {
                // No backup first.
                ScopedMessageScript boxes({MessageAnswer::No});
                // Called from within the closure, so the scripted answer is in force while the
                // menu item runs and is withdrawn when `boxes` goes out of scope. Using ByMenu
                // directly as the entry's road would leave no place for it: the script has to
                // exist during the run, not while the table is built. ByMenu returns a road, which
                // is called at once with the same look.
                ByMenu("KundenASCII1")(look);
            },
            {"Datenimport : Kundendaten", "&Schließen"}},
        // The caption carries the file's path, a temporary one here.
        {"Definitionen bearbeiten", Modal([] {
             // The name exists only after open(), which creates the file; before that, fileName()
             // is empty, hence the test. The file is deleted when this object goes out of scope,
             // so it has to be declared in the same function that runs the editor and not in a
             // helper that returns earlier.
             QTemporaryFile definitions;
             if (definitions.open())
                 EditDefinitionFile(definitions.fileName(), 0, 0);
         }),
            {"OK", "Abbrechen"}},
    };
}
