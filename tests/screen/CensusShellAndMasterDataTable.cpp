// The census of the main window, the shell's dialogs, the print-form windows and the master-data
// windows with the pickers and dialogs they open.
#include "Census.h"
#include "CensusRoads.h"
#include "MenuSweep.h"
#include "accounts/costs/ChooseKey.h"
#include "exchange/commands/EditExport.h"
#include "exchange/mail/Mailing.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/articles/LiefArt.h"
#include "masterdata/objects/Notdienst.h"
#include "masterdata/objects/Objekt.h"
#include "masterdata/registers/DocRegister.h"
#include "printforms/registry/SelForm.h"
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

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTemporaryFile>

namespace
{

CensusOpen Modal(std::function<void()> open)
{
    return [open](const CensusLook& look) { LookAtWindowOf(open, look); };
}

} // namespace

std::vector<CensusEntry> ShellAndMasterDataCensus()
{
    return {
        {"Hauptfenster", [](const CensusLook& look) { look(*F_TuloMain); }, {}},
        {"Firmendaten", ByMenu("Firmendaten1"), {}},
        {"Benutzerrechte bearbeiten", ByMenu("Benutzerrechtebearbeiten1"), {}},
        {"Gruppenrechte bearbeiten", ByMenu("Benutzergruppenbearbeiten1"), {}},
        {"Pfade einstellen", ByMenu("Pfadeeinstellen1"), {}},
        {"Über Verimo", ByMenu("AboutBoxCLick"), {}},
        {"Verimo Hilfesystem", ByMenu("VerimoHilfesystem1"), {}},
        {"Dokument-Gruppen", ByMenu("DokumentGruppen1"), {}},
        {"Druckformulare verwalten", ByMenu("Druckformulareverwalten1"), {}},
        {"Druckformular-Auswahl", Modal([] { SelectPrintForm(18000, 0, 100, 100); }), {}},
        {"Kunden", ByMenu("Kunden3"), {}},
        {"Adressen", ByMenu("Adressen1"), {}},
        {"Objekte", ByMenu("Objekte1"), {}},
        {"Leistungen", ByMenu("Leistungen"), {}},
        {"Mitarbeiter", ByMenu("Mitarbeiter1"), {}},
        {"Notdienste", ByMenu("Notdienste"), {}},
        {"Schlüsselverwaltung", ByMenu("sbtnSchluessel"), {}},
        {"Fremdleistungen", ByMenu("Fremdleistungen1"), {}},
        {"Kopf-/Fusstexte", ByMenu("KopfFusstexte1"), {}},
        {"Berichtsintervalle", ByMenu("Zahlungsintervalle1"), {}},
        {"Artikel", ByMenu("Artikel1"), {}},
        {"Lieferanten", ByMenu("Lieferanten1"), {}},
        {"Mehrwertsteuer-Sätze", ByMenu("MwstSaetze"), {}},
        {"Banken", ByMenu("Banken1"), {}},
        {"Kostenarten", ByMenu("Kostenarten1"), {}},
        {"Krankenkassen", ByMenu("Krankenkassen1"), {}},
        {"Mengeneinheiten", ByMenu("Mengeneinheiten1"), {}},
        {"Zahlungsarten", ByMenu("Zahlungsarten1"), {}},
        {"Zahlungsbedingungen", ByMenu("Zahlungsbedingungen1"), {}},
        {"Kundenumsatz", ByMenu("Kundenumsatz1"), {}},
        {"Objekt-Umsatz", ByMenu("ObjektUmsatz1"), {}},
        {"Lieferanten-Umsatz", ByMenu("LieferantenUmsatz1"), {}},
        {"Rechnungsliste", ByMenu("Rechnungsliste1"), {}},
        {"Definition Berichtsintervalle < 1 Monat", Modal([] {
             QString pattern;
             EditIntervalPatternShort(pattern);
         }),
            {}},
        {"Definition Berichtsintervalle >= 1 Monat", Modal([] {
             QString pattern;
             EditIntervalPatternLong(pattern);
         }),
            {}},
        {"Verteilerschlüssel bestimmen", Modal([] { ChooseVerteilerschluessel(); }), {}},
        {"Mailing versenden", Modal([] { ShowMailing(); }), {}},
        {"Kunden auswählen", Modal([] { SelectKunde(1001, 300, 0, 0, QString()); }), {}},
        {"Objekte auswählen", Modal([] {
             QString sort;
             SelectObjekt(0, 300, 0, 0, sort);
         }),
            {}},
        {"Mitarbeiter auswählen", Modal([] { SelectPersonal(0, 300, 0, 0, QString()); }), {}},
        {"Lieferanten auswählen", Modal([] { SelectLieferant(0, 300, 0, 0, QString()); }), {}},
        {"Leistungen auswählen", Modal([] {
             QString sort;
             SelectTaetigID(0, 300, 0, 0, QString(), sort);
         }),
            {}},
        {"Artikel auswählen", Modal([] {
             QString sort;
             SelectArtikelID(0, 0, 300, 0, 0, sort);
         }),
            {}},
        {"Adressen auswählen", Modal([] {
             QString sort;
             SelectAdresse(0, 300, 0, 0, sort);
         }),
            {}},
        {"Kostenarten auswählen", Modal([] { SelectKostart(0, 300, 0, 0, QString()); }), {}},
        {"Fremdleistungen auswählen", Modal([] { SelectFremdleist(0, 0, 300, 0, 0, QString()); }), {}},
        {"Notdienste auswählen", Modal([] { SelectNotdienst(0, 0, 0); }), {}},
        {"Dokument-Gruppen auswählen", Modal([] { SelectDvGroup(0, 300, 0, 0, QString()); }), {}},
        {"Zahlungsbedingungen auswählen", Modal([] {
             int id = 0;
             SelectZahlbed(id, 0, 0);
         }),
            {}},
        {"Mengeneinheiten auswählen", Modal([] {
             QString unit;
             SelectMengEinh(QString(), 300, 0, 0, QString(), unit);
         }),
            {}},
        {"Mehrwertsteuer auswählen", Modal([] {
             int kz = 0;
             double satz = 0;
             QString kurz;
             QString lang;
             SelectMwst(kz, satz, kurz, lang, 0, 0);
         }),
            {}},
        {"Auswahl", Modal([] {
             SelectFromGrid({QStringLiteral("Nr;Name;"), QStringLiteral("1;Anton;")},
                 QStringLiteral("Auswahl"), 0, 0, 640, 300, 2, 0, 1);
         }),
            {}},
        {"Monat bestimmen", Modal([] {
             int month = 1;
             int year = 2026;
             SelectMonthYear(month, year, 2024, 2028, QStringLiteral("Lohndaten übergeben für Monat:"));
         }),
            {}},
        {"Druckoptionen wählen", Modal([] {
             int taglist = 0;
             int worklist = 0;
             bool printTaglist = true;
             bool printWorklist = false;
             bool printExtra = false;
             SelectTaglistPrintOptions(taglist, worklist, printTaglist, TDateTime(46000), TDateTime(46001),
                 printWorklist, printExtra);
         }),
            {}},
        {"Optionen...", Modal([] {
             SelectRadioOption(
                 0, 0, 0, QStringLiteral("Ausgangsrechnungen|Gutschriften|"), QStringLiteral("Optionen..."));
         }),
            {}},
        {"Zeitraum", Modal([] {
             TDateTime from(46000);
             TDateTime to(46030);
             SelectDateRange(from, to);
         }),
            {}},
        {"Kalender", Modal([] {
             TDateTime date(46000);
             PickDate(date, 0, 0);
         }),
            {}},
        {"Dokumenten-Verwaltung (Kunde)", FromMenuWindow("Kunden3", [] { ShowKdDokuForm(); }), {}},
        {"Dokumenten-Verwaltung (Objekt)", FromMenuWindow("Objekte1", [] { ShowObjDokuForm(); }), {}},
        {"Dokumenten-Verwaltung (Mitarbeiter)", FromMenuWindow("Mitarbeiter1", [] { ShowPersDokuForm(); }),
            {}},
        {"Notizen bearbeiten", FromMenuWindow("Objekte1", [] { F_Objekt->sbtnNotes->click(); }), {}},
        {"Speicher", Modal([] { ShowMemoryCheck(); }), {}},
        {"Lieferanten-Artikel", Modal([] { ShowLiefartForm(1, 1); }), {}},
        {"Kundenimport aus ASCII-Datei", ByMenu("KundenASCII1"), {}},
        {"Definitionen bearbeiten", Modal([] {
             QTemporaryFile definitions;
             if (definitions.open())
                 EditDefinitionFile(definitions.fileName(), 0, 0);
         }),
            {}},
    };
}
