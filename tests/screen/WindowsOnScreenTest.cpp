// Every window the main menu opens, on a screen of 1280 x 1024 pixels (and 1024 x 768, run a
// second time with VERIMO_TEST_SCREEN), with the main window normal and maximised: inside the
// available screen, clear of the main window's menu and buttons, no control covering or leaving
// its neighbours, no shortcut ampersand printed as text; Esc closes it.
#include "AppWiring.h"
#include "MenuSweep.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "core/startup/ProgramFolder.h"
#include "core/startup/ProgramStartup.h"
#include "core/startup/RightsInit.h"
#include "core/startup/UserRecord.h"
#include "platform/db/Field.h"
#include "platform/db/Session.h"
#include "platform/db/SessionRegistry.h"
#include "platform/db/Table.h"
#include "platform/ui/ScriptedMessageBackend.h"
#include "platform/ui/window/OwnedWindows.h"
#include "shell/main/Tulomain.h"
#include "support/FreshProgramFolder.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

namespace
{

// Widgets whose children are Qt's own parts (scroll bars, the edit of a combo box, tabs).
bool IsLeaf(const QWidget& w)
{
    return (qobject_cast<const QAbstractScrollArea*>(&w) && !qobject_cast<const QScrollArea*>(&w))
        || qobject_cast<const QComboBox*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w)
        || qobject_cast<const QTabBar*>(&w) || qobject_cast<const QCalendarWidget*>(&w)
        || qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QLineEdit*>(&w)
        || qobject_cast<const QLabel*>(&w) || qobject_cast<const QProgressBar*>(&w)
        || qobject_cast<const QAbstractSlider*>(&w) || qobject_cast<const QMenuBar*>(&w)
        || qobject_cast<const QStatusBar*>(&w) || qobject_cast<const QHeaderView*>(&w)
        || qobject_cast<const QSplitterHandle*>(&w);
}

QString NameOf(const QWidget& w)
{
    const QString name
        = w.objectName().isEmpty() ? QStringLiteral("<%1>").arg(w.metaObject()->className()) : w.objectName();
    if (const auto* label = qobject_cast<const QLabel*>(&w))
        return name + QStringLiteral(" \"%1\"").arg(label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w))
        return name + QStringLiteral(" \"%1\"").arg(button->text());
    return name;
}

// A label whose "&" no buddy turns into a shortcut prints it.
bool ShowsAmpersand(const QLabel& label)
{
    if (label.buddy() || Qt::mightBeRichText(label.text()) || label.textFormat() == Qt::RichText)
        return false;
    return QString(label.text()).remove(QStringLiteral("&&")).contains(QLatin1Char('&'));
}

// The smallest size a layout gives the widget: its own minimum where set, else its hint, nothing
// where its size policy lets it shrink away.
QSize LeastSize(const QWidget& w)
{
    QSize least = w.minimumSizeHint().expandedTo(QSize(0, 0));
    const QSizePolicy policy = w.sizePolicy();
    if (policy.horizontalPolicy() == QSizePolicy::Ignored)
        least.setWidth(0);
    if (policy.verticalPolicy() == QSizePolicy::Ignored)
        least.setHeight(0);
    if (w.minimumWidth() > 0)
        least.setWidth(w.minimumWidth());
    if (w.minimumHeight() > 0)
        least.setHeight(w.minimumHeight());
    return least;
}

void CheckChildren(const QWidget& parent, QStringList& faults)
{
    if (const auto* area = qobject_cast<const QScrollArea*>(&parent)) {
        if (area->widget())
            CheckChildren(*area->widget(), faults);
        return;
    }
    // A tab widget's bar and page frame share their border; its controls are on the page.
    if (const auto* tabs = qobject_cast<const QTabWidget*>(&parent)) {
        if (tabs->currentWidget())
            CheckChildren(*tabs->currentWidget(), faults);
        return;
    }
    // A table the user cannot scroll sideways shows all its columns.
    if (const auto* table = qobject_cast<const QTableView*>(&parent);
        table && table->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
        const QHeaderView* header = table->horizontalHeader();
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c)
                && header->sectionViewportPosition(c) + header->sectionSize(c) > table->viewport()->width())
                faults << QStringLiteral("column \"%1\" of %2 outside its view")
                              .arg(table->model()->headerData(c, Qt::Horizontal).toString(), NameOf(parent));
    }
    QList<const QWidget*> shown;
    for (const QObject* o : parent.children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisible() || w->geometry().isEmpty())
            continue;
        shown << w;
        const QSize least = LeastSize(*w);
        if (w->width() < least.width() || w->height() < least.height())
            faults << QStringLiteral("%1 squeezed to %2x%3 below %4x%5")
                          .arg(NameOf(*w))
                          .arg(w->width())
                          .arg(w->height())
                          .arg(least.width())
                          .arg(least.height());
        if (!parent.rect().contains(w->geometry()))
            faults << QStringLiteral("%1 leaves %2").arg(NameOf(*w), NameOf(parent));
        if (const auto* label = qobject_cast<const QLabel*>(w); label && ShowsAmpersand(*label))
            faults << QStringLiteral("%1 prints its ampersand").arg(NameOf(*w));
    }
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                faults << QStringLiteral("%1 covers %2").arg(NameOf(*shown[j]), NameOf(*shown[i]));
    for (const QWidget* w : std::as_const(shown))
        if (!IsLeaf(*w))
            CheckChildren(*w, faults);
}

// Lists of a page that take the room the page has left and scroll sideways in it: the tour's
// services stand beside its objects, whose columns come first.
const char* const kScrollingPageLists[] = {"GridTourTaetig"};

// Detail pages fit their window: none is cut at its right edge behind a sideways scroll bar, and
// the lists on them show all their columns. Each page is looked at; the first is shown again.
void CheckPagesFit(QWidget& window, QStringList& faults)
{
    for (const QScrollArea* area : window.findChildren<QScrollArea*>()) {
        auto* pages = qobject_cast<QTabWidget*>(area->widget());
        if (!pages || !area->isVisible())
            continue;
        if (const int hidden = area->horizontalScrollBar()->maximum(); hidden > 0)
            faults << QStringLiteral("pages %1 cut: %2 px out of view").arg(NameOf(*pages)).arg(hidden);
        const int shown = pages->currentIndex();
        for (int p = 0; p < pages->count(); ++p) {
            pages->setCurrentIndex(p);
            QApplication::processEvents();
            for (const QTableView* table : pages->widget(p)->findChildren<QTableView*>()) {
                if (std::any_of(std::begin(kScrollingPageLists), std::end(kScrollingPageLists),
                        [table](const char* name) { return table->objectName() == QLatin1String(name); }))
                    continue;
                const QHeaderView* header = table->horizontalHeader();
                for (int c = 0; table->isVisible() && c < header->count(); ++c)
                    if (!header->isSectionHidden(c)
                        && header->sectionViewportPosition(c) + header->sectionSize(c)
                            > table->viewport()->width())
                        faults << QStringLiteral("column \"%1\" of %2 on page \"%3\" out of view")
                                      .arg(table->model()->headerData(c, Qt::Horizontal).toString(),
                                          NameOf(*table), pages->tabText(p));
            }
        }
        pages->setCurrentIndex(shown);
    }
}

// What is wrong with a shown window on the screen.
QStringList WindowFaults(QWidget& window)
{
    QStringList faults;
    CheckPagesFit(window, faults);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (!screen.contains(window.frameGeometry()))
        faults << QStringLiteral("frame %1,%2 %3x%4 outside the screen")
                      .arg(window.frameGeometry().x())
                      .arg(window.frameGeometry().y())
                      .arg(window.frameGeometry().width())
                      .arg(window.frameGeometry().height());
    // The main window's menu and buttons stay in sight; a box opens over the window that raised it.
    if (F_TuloMain && &window != F_TuloMain && !qobject_cast<QMessageBox*>(&window)) {
        const QRect bar = OwnedWindows::barOf(*F_TuloMain);
        if (window.frameGeometry().intersects(bar))
            faults << QStringLiteral(
                "frame %1,%2 %3x%4 over the main window's menu and buttons (%5,%6 %7x%8)")
                          .arg(window.frameGeometry().x())
                          .arg(window.frameGeometry().y())
                          .arg(window.frameGeometry().width())
                          .arg(window.frameGeometry().height())
                          .arg(bar.x())
                          .arg(bar.y())
                          .arg(bar.width())
                          .arg(bar.height());
    }
    CheckChildren(window, faults);
    return faults;
}

// Each item of the main menu with the windows it opens, in order ("F_Datsich,F_ExecImport": the
// import first offers a backup).
struct MenuWindows {
    const char* item;
    const char* windows;
};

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

TEST_F(WindowsOnScreen, EveryWindowOfTheMainMenuFitsTheScreenAndClosesWithEsc)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    ASSERT_TRUE(screen == QSize(1280, 1024) || screen == QSize(1024, 768))
        << "the test main gives the offscreen platform the office screen";
    QHash<QString, QString> expected;
    for (const MenuWindows& m : kMenuWindows)
        expected.insert(QString::fromLatin1(m.item), QString::fromLatin1(m.windows));
    for (const char* item : kNoWindow)
        expected.insert(QString::fromLatin1(item), QString());
    ScopedMessageScript boxes;
    int checked = 0;
    // Run again with the main window maximised (VERIMO_TEST_MAIN=maximised).
    const bool maximised = qEnvironmentVariable("VERIMO_TEST_MAIN") == QLatin1String("maximised");
    AppHooks().shell.RunMessageLoop = [&] {
        AddFirstRows();
        // The main window stands as the program shows it.
        if (maximised)
            F_TuloMain->showMaximized();
        else
            F_TuloMain->show();
        QApplication::processEvents();
        EXPECT_EQ(F_TuloMain->isMaximized(), maximised);
        for (QAction* item : SweptMenuItems()) {
            SCOPED_TRACE(item->objectName().toStdString());
            const auto it = expected.constFind(item->objectName());
            EXPECT_NE(it, expected.constEnd()) << "a new item: add it to the table";
            boxes->clear();
            if (AnsweredYes(*item))
                boxes->enqueue(MessageAnswer::Yes);
            const Opened opened = OpenAndCheck(item, WindowFaults);
            if (it != expected.constEnd()) {
                EXPECT_EQ(opened.windows.join(QLatin1Char(',')), *it)
                    << "boxes: " << boxes->texts().join(QLatin1Char('|')).toStdString();
            }
            EXPECT_TRUE(opened.faults.isEmpty()) << opened.faults.join(QLatin1Char('\n')).toStdString();
            ++checked;
        }
        return 0;
    };
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    EXPECT_EQ(checked, int(std::size(kMenuWindows) + std::size(kNoWindow))) << "an item of the table is gone";
}
