// Every window the main menu opens, on a screen of 1280 x 1024 pixels (and 1024 x 768, run a
// second time with VERIMO_TEST_SCREEN), with the main window normal and maximised: inside the
// available screen, clear of the main window's menu and buttons, no control covering or leaving
// its neighbours, no shortcut ampersand printed as text; Esc closes it.
#include "AppWiring.h"
#include "MenuSweep.h"
#include "WindowFaults.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "core/startup/ProgramFolder.h"
#include "core/startup/ProgramStartup.h"
#include "core/startup/RightsInit.h"
#include "core/startup/UserRecord.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "shell/main/Tulomain.h"
#include "support/FreshProgramFolder.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>

#include <gtest/gtest.h>

#include <iterator>
#include <set>

namespace
{

// Each item of the main menu with the windows it opens, in order ("F_Datsich,F_ExecImport": the
// import first offers a backup).
struct MenuWindows {
    // The objectName of the menu's QAction. It is compared exactly, so case and trailing digits
    // count: "Rechnungen1" and "Rechnungen2" are different items with different windows.
    const char* item;
    // Compared as one string with the window names joined by commas, so the order matters and no
    // blank may follow a comma.
    const char* windows;
};

// An item may stand here or in kNoWindow once at most. The entries end up in one hash, where a
// second entry replaces the first, while the final count of the test adds up the sizes of both
// arrays and would no longer match.
const MenuWindows kMenuWindows[] = {
    {"Adressen1", "F_Adress"},
    {"Angebote2", "F_Angebot"},
    {"Artikel1", "F_Artikel"},
    {"Auftrge2", "F_Auftrag"},
    {"Fremdleistungen1", "F_Fremdleist"},
    {"Gutschriften1", "F_Gutschrift"},
    {"Kontrollberichte1", "F_Bericht"},
    {"Kunden3", "F_Kunden"},
    {"Leistungen", "F_Taetig"},
    {"Lieferanten1", "F_Lieferant"},
    {"Lieferscheine1", "F_Liefschein"},
    {"Mitarbeiter1", "F_Personal"},
    {"Notdienste", "F_Notdienst"},
    {"Objekte1", "F_Objekt"},
    {"OffeneAusgangsrechnungen1", "F_Oposten"},
    {"OPER1", "F_OpER"},
    {"Rechnungen1", "F_Rechnung"},
    {"Rechnungsvorlagen1", "F_RgvList"},
    {"sbtnSchluessel", "F_Schluessel"},
    {"Tagesliste1", "F_Taglist"},
    {"Termine1", "F_TermEdit"},
    {"Touren1", "F_Tour"},
    {"Wareneingang", "F_RechEin"},
    {"Zeiterfassung1", "F_Zeiterf"},
    {"Druckformulareverwalten1", "F_QformEdit"},
    {"Banken1", "F_Banken"},
    {"Zahlungsintervalle1", "F_ZahlInterv"},
    {"Benutzergruppenbearbeiten1", "F_EditUGroups"},
    {"Benutzerrechtebearbeiten1", "F_EditURights"},
    {"DokumentGruppen1", "F_DvGroups"},
    {"Firmendaten1", "F_Firmen"},
    {"KopfFusstexte1", "F_RechHead"},
    {"Kostenarten1", "F_Kostart"},
    {"Krankenkassen1", "F_Krankenkasse"},
    {"Mengeneinheiten1", "F_MengEinh"},
    {"MwstSaetze", "F_Mwst"},
    {"Rechnungstermine1", "F_Rechint"},
    {"Zahlungsarten1", "F_Zahlart"},
    {"Zahlungsbedingungen1", "F_ZahlBed"},
    {"Zeitarten1", "F_Zeitart"},
    {"KostensummeObjekt1", "F_KostsumO"},
    {"KostenartenOverview", "F_KostsumK"},
    {"Kundenumsatz1", "TF_UmStatKund"},
    {"ObjektUmsatz1", "TF_UmStatObj"},
    {"LieferantenUmsatz1", "TF_UmStatLief"},
    {"Rechnungsliste1", "TF_UmStatGesamt"},
    {"Rechnungen2", "F_RechView"},
    {"Gutschriften2", "F_GsView"},
    {"Angebote1", "F_AngView"},
    {"Auftrge1", "F_AuftView"},
    {"Lieferscheine2", "F_LiefView"},
    {"Kontrollberichte2", "F_BerAblage"},
    {"Eingangsrechnungen1", "F_RechEinView"},
    {"Zeiterfassung2", "F_Zeiterf1"},
    {"Bu_Save", "F_Datsich"},
    {"BU_Restore", "F_Datsich"},
    {"FormularLayoutssichern1", "F_Datsich"},
    {"FormularLayoutwiederherstellen1", "F_Datsich"},
    {"ImportExportDefinitionensichern1", "F_Datsich"},
    {"ImportExportDefinitionenwiederherstellen1", "F_Datsich"},
    {"MahnbriefVorlagensichern1", "F_Datsich"},
    {"MahnbriefVorlagenwiederherstellen1", "F_Datsich"},
    {"Textbausteinesichern1", "F_Datsich"},
    {"Textbausteinewiederherstellen1", "F_Datsich"},
    {"BU_Export", "F_Datsich"},
    {"FormularLayoutssichern2", "F_Datsich"},
    {"ImportExportDefinitionensichern2", "F_Datsich"},
    {"MahnbriefVorlagensichern2", "F_Datsich"},
    {"Textbausteinesichern2", "F_Datsich"},
    {"BU_Import", "F_Datsich"},
    {"FormularLayoutwiederherstellen2", "F_Datsich"},
    {"ImportExportDefinitionenwiederherstellen2", "F_Datsich"},
    {"MahnbriefVorlagenwiederherstellen2", "F_Datsich"},
    {"Textbausteinewiederherstellen2", "F_Datsich"},
    {"FormularLayoutsFtpUp", "F_Datsich"},
    {"ImportExportDefinitionenFtpUp", "F_Datsich"},
    {"MahnbriefVorlagenFtpUp", "F_Datsich"},
    {"TextbausteineFtpUp", "F_Datsich"},
    {"BU_Purge", "F_Datsich"},
    {"FormularSicherungenlschen1", "F_Datsich"},
    {"ImportExportDefinitionenlschen1", "F_Datsich"},
    {"MahnbriefVorlagenlschen1", "F_Datsich"},
    {"SicherungenderTextbausteinelschen1", "F_Datsich"},
    {"Pfadeeinstellen1", "F_Path"},
    {"FtpZugangeinrichten1", "F_DefFtp"},
    {"Datenreorganisation1", "F_DbReorg"},
    {"KundenASCII1", "F_Datsich,F_ExecImport"},

    {"KundenExport1", "F_Datsich,F_ExecExport"},
    {"ObjektASCII1", "F_Datsich,F_ExecImport"},
    {"LeistungASCII1", "F_Datsich,F_ExecImport"},
    {"PersonalASCII1", "F_Datsich,F_ExecImport"},
    {"AdressenASCII1", "F_Datsich,F_ExecImport"},
    {"ArtikelASCII1", "F_Datsich,F_ExecImport"},
    {"AllgemeinerDatenexport1", "F_Export"},
    {"RechnungsexportKHKFibu1", "F_SelectMonat"},
    {"DebitorenexportKHKFibu1", "F_Datsich,F_ExecExport"},
    {"RechnungsexportLexwareFibu1", "F_SelectMonat"},
    {"DebitorenexportLexwareFibu1", "F_Datsich,F_ExecExport"},
    {"KreditorenexportLexwareFibu1", "F_Datsich,F_ExecExport"},
    {"PersonaldatenLexwareLohnGehalt1", "F_Datsich,F_ExecExport"},
    {"ArbeitszeitenLexwareLohnGehalt1", "F_SelectMonat"},
    {"AboutBoxCLick", "AboutBox"},
    {"Passwortndern1", "LoginDialog"},
    {"Rechnungsavorlagenkonvertieren1", "F_CnvRgv"},
    {"Adressendatenbankkonvertieren1", "F_CnvAdress"},
    {"VerimoHilfesystem1", "F_HelpView"},
};

// Items that open no window of their own: the cancel entry of each menu, switches, questions
// answered no, the client choice, programs outside (manuals), parts not in this version.
const char* const kNoWindow[] = {
    "Bestellungen1",
    "Datenbanken1Abbrechen",
    "Einstellungen1Abbrechen",
    "Kostenauswertungen1Abbrechen",
    "Bestellungen2",
    "Datenablage1Abbrechen",
    "TransportErstellen1Abbrechen",
    "TransportEinlesen1Abbrechen",
    "DatenbankenFtpUp",
    "TresorAblegen1Abbrechen",
    "DatenbankenFtpDn",
    "FormularLayoutsFtpDn",
    "ImportExportDefinitionenFtpDn",
    "MahnbriefVorlagenFtpDn",
    "TextbausteineFtpDn",
    "TresorAbrufen1Abbrechen",
    "Tresoraufrumen1",
    "Sicherungsdatenloeschen1Abbrechen",
    "BackupRestoreAbbrechen",
    "KundenASCIIPfadeinstellen1",
    "KundenASCIIDefinitionenbearbeiten1",
    "KundenExportPfadeinstellen1",
    "KundenExportDefinitionenbearbeiten1",
    "ObjektASCIIPfadeinstellen1",
    "ObjektASCIIDefinitionenbearbeiten1",
    "LeistungASCIIPfadeinstellen1",
    "LeistungASCIIDefinitionenbearbeiten1",
    "PersonalASCIIPfadeinstellen1",
    "PersonalASCIIDefinitionenbearbeiten1",
    "AdressenASCIIPfadeinstellen1",
    "AdressenASCIIDefinitionenbearbeiten1",
    "ArtikelASCIIPfadeinstellen1",
    "ArtikelASCIIDefinitionenbearbeiten1",
    "AllgemeineSchnittstellen1Abbrechen",
    "RechnungsexportKHKFibuPfadeinstellen1",
    "RechnungsexportKHKFibuDefinitionenbearbeiten1",
    "DebitorenexportKHKFibuPfadeinstellen1",
    "DebitorenexportKHKFibuDefinitionenbearbeiten1",
    "SchnittstellenzuKHK1Abbrechen",
    "RechnungsexportLexwareFibuPfadeinstellen1",
    "RechnungsexportLexwareFibuDefinitionenbearbeiten1",
    "DebitorenexportLexwareFibuPfadeinstellen1",
    "DebitorenexportLexwareFibuDefinitionenbearbeiten1",
    "KreditorenexportLexwareFibuPfadeinstellen1",
    "KreditorenexportLexwareFibuDefinitionenbearbeiten1",
    "PersonaldatenLexwareLohnGehaltPfadeinstellen1",
    "PersonaldatenLexwareLohnGehaltDefinitionenbearbeiten1",
    "ArbeitszeitenLexwareLohnGehaltPfadeinstellen1",
    "ArbeitszeitenLexwareLohnGehaltDefinitionenbearbeiten1",
    "SchnittstellenzuLexware1Abbrechen",
    "DatevSchnittstelle1",
    "Datenimport1Abbrechen",
    "Kunden1",
    "Merkmale1Abbrechen",
    "Mandant1Abbrechen",
    "VerlegenmitKalender1",
    "FormulareGrundeinstellung1",
    "Splasheinaus1",
    "Druckformulareeinbinden",
    "Info1Abbrechen",
    "Handbuch1",
    "ErsteSchritte1",
    "VerimoHandbuch1",
    "UpdateVersion2202301",
    "Hilfe1Abbrechen",
};

using WindowsOnScreen = FreshProgramFolder;

} // namespace

// The sweep runs inside the program's own startup: the test puts a function in the place of the
// message loop, and ProgramStartup is expected to call it once the main window exists. The
// function triggers the menu items one after the other, compares the opened windows with the
// tables and collects layout faults. One item's failure does not stop the others, because the
// checks in the loop are EXPECTs.
TEST_F(WindowsOnScreen, EveryWindowOfTheMainMenuFitsTheScreenAndClosesWithEsc)
{
    // The full screen size counts here, not the available area. Any other size ends the test
    // before the program starts, since the results hold for these two screens alone.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    ASSERT_TRUE(screen == QSize(1280, 1024) || screen == QSize(1024, 768))
        << "the test main gives the offscreen platform the office screen";
    // Both tables merged, keyed by objectName, so that one lookup tells a known item from a new
    // one and also gives its windows.
    QHash<QString, QString> expected;
    for (const MenuWindows& m : kMenuWindows)
        expected.insert(QString::fromLatin1(m.item), QString::fromLatin1(m.windows));
    // A null string stands for "opens nothing". It compares equal to the empty string that joining
    // an empty list of windows gives, so these items need no branch of their own in the loop.
    for (const char* item : kNoWindow)
        expected.insert(QString::fromLatin1(item), QString());
    // Stands before ProgramStartup so that message boxes are answered by the script and not by a
    // user.
    ScopedMessageScript boxes;
    // Counts the swept items and is compared with the table sizes after startup has returned. If
    // the loop function never ran, it stays 0 and the test fails.
    int checked = 0;
    // Run again with the main window maximised (VERIMO_TEST_MAIN=maximised).
    const bool maximised = qEnvironmentVariable("VERIMO_TEST_MAIN") == QLatin1String("maximised");
    // The function refers to locals of this test, so it may run only while the test body is
    // active, which the call of ProgramStartup below ensures.
    AppHooks().shell.RunMessageLoop = [&] {
        AddFirstRows();
        // The main window stands as the program shows it.
        if (maximised)
            F_TuloMain->showMaximized();
        else
            F_TuloMain->show();
        // Showing and maximising take effect through events. Without this the state read next, and
        // the places of the windows opened later, could still belong to the window before it was
        // shown.
        QApplication::processEvents();
        // Without this check a platform that ignores the maximising would let the second run test
        // the normal window again unnoticed.
        EXPECT_EQ(F_TuloMain->isMaximized(), maximised);
        for (QAction* item : SweptMenuItems()) {
            // Puts the item's name into each failure reported during this pass, also into those
            // raised in the helpers.
            SCOPED_TRACE(item->objectName().toStdString());
            // An item unknown to the tables is reported but still opened and checked for faults.
            // Just the comparison of its windows is left out below.
            const auto it = expected.constFind(item->objectName());
            EXPECT_NE(it, expected.constEnd()) << "a new item: add it to the table";
            // Drops the texts of the item before, so that the boxes printed with a failure belong
            // to this item.
            boxes->clear();
            // The answer must be queued before the item is triggered, because the question comes
            // up while OpenAndCheck is still running.
            if (AnsweredYes(*item))
                boxes->enqueue(MessageAnswer::Yes);
            // The check is handed in as a function and run on the opened windows. WindowFaults
            // gets no extra amount columns here, so its default, the empty list, applies.
            const Opened opened = OpenAndCheck(item, [](QWidget& w) { return WindowFaults(w); });
            // The iterator may be at the end for a new item, and reading through it would then be
            // undefined.
            if (it != expected.constEnd()) {
                // For "KundenASCII1" the joined names must read "F_Datsich,F_ExecImport". The box
                // texts are printed along, as an unexpected question is a likely reason for a
                // window that did not open.
                EXPECT_EQ(opened.windows.join(QLatin1Char(',')), *it)
                    << "boxes: " << boxes->texts().join(QLatin1Char('|')).toStdString();
            }
            EXPECT_TRUE(opened.faults.isEmpty()) << opened.faults.join(QLatin1Char('\n')).toStdString();
            ++checked;
        }
        return 0;
    };
    // Must exist before startup begins: the login is a modal dialog, which would otherwise wait
    // for input.
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    // The lookup in the loop finds items the tables lack; this count finds the opposite, a table
    // entry that the menu no longer has. One new and one vanished item would balance here, but the
    // new one has then already failed in the loop.
    EXPECT_EQ(checked, int(std::size(kMenuWindows) + std::size(kNoWindow))) << "an item of the table is gone";
}
