/*
 * Shows and edits the company record in a dialog of four tabs. The edits and rich-text views carry
 * the name of their field as object name, which is how handlers get from a control to its field
 * and back. Leaving a bank or cost field starts a follow-up change in the same record, run through
 * RunDbAction, whose false result means that the action failed. The logo and the rich texts are
 * not bound to the data source and are redrawn by showLogo and showRichTexts. Typed changes wait
 * in the record until they are posted or cancelled; done posts what is left.
 */
#include "shell/clients/Firmen.h"

#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/documents/DsTools.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbCheckBox.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "shell/clients/FirmenCosts.h"
#include "shell/clients/FirmenHooks.h"
#include "shell/clients/MandantSwitch.h"
#include "shell/dialogs/DialogFrame.h"
#include "shell/dialogs/Kalender.h"
#include "shell/main/PrintFormChoiceHooks.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace
{

constexpr int kFirmaFormType = 38000;
constexpr int kInvoiceFormType = 10000;
constexpr int kInvoiceDocKind = 2;

// Base numbers: label and field.
const std::pair<const char*, const char*> kBaseNumbers[] = {
    {"&Kunden", "F_MinNrKunden"},
    {"Art&ikel", "F_MinNrArtikel"},
    {"T&ätigkeiten", "F_MinNrTaetig"},
    {"&Personal", "F_MinNrPersonal"},
    {"&Objekte", "F_MinNrObjekt"},
    {"&Touren", "F_MinNrTour"},
    {"Lief&eranten", "F_MinNrProjekt"},
    {"&Kostenarten", "F_MinNrKostart"},
    {"Not&dienste", "F_MinNrNotdienst"},
    {"Adre&ssen", "F_MinNrAdress"},
};

// Next numbers and their masks, in the window's order.
struct NumberRange {
    // One entry feeds two group boxes of buildDiverses: label and next make a row under
    // Nummernkreise, maskLabel and mask a row under Nummernformatierung.
    const char* label;
    const char* next;
    const char* mask;
    const char* maskLabel;
};
const NumberRange kNumberRanges[] = {
    {"Nächste &Lieferscheinnummer", "F_NextNr04", "F_FormatNr04", "Lieferscheine"},
    {"Nächste &Angebotsnummer", "F_NextNr02", "F_FormatNr02", "Angebote"},
    {"Nächste A&uftragsnummer", "F_NextNr03", "F_FormatNr03", "Aufträge"},
    {"Nächste &Rechnungsnummer", "F_NextNrRg", "F_FormatNrRg", "Rechnungen"},
    {"Nächste Gut&schriftnummer", "F_NextNr06", "F_FormatNr06", "Gutschriften"},
    {"Nächste Eingangsrechnung", "F_NextNr05", "F_FormatNr05", "Eingangsrechnungen"},
    {"Nächste Bestellung", "F_NextNr07", "F_FormatNr07", "Bestellungen"},
};

const std::pair<const char*, const char*> kAutoBackups[] = {
    {"OP-&Übergabe", "F_AutoSichernOP"},
    {"Kontro&llberichtserstellung", "F_AutoSichernKontroll"},
    {"Datenablage", "F_AutoSichernAblage"},
    {"Rechnungserstellung", "F_AutoSichernRechErst"},
    {"Rechnungsdruck", "F_AutoSichernRechDruck"},
    {"Tageslistenerstellung", "F_AutosichernTglErstell"},
};

const std::pair<const char*, const char*> kWageCosts[] = {
    {"Lohn/Steuer/SV", "F_JahresLohn"},
    {"VWL", "F_VWL"},
    {"betr. Sozialleistung.", "F_Sozialleistungen"},
    {"Lohnkosten", "F_Lohnkosten"},
    {"Sozialabgaben", "F_Sozialabgaben"},
    {"ZVK", "F_ZVK"},
    {"freiw. Leistungen", "F_Freileistungen"},
    {"Lohnnebenkosten", "F_LNebenkosten"},
};

const std::pair<const char*, const char*> kOverheads[] = {
    {"Mietkosten", "F_Miete"},
    {"GWG", "F_GWG"},
    {"Abschreibung", "F_Abschreibung"},
    {"Versicherungen", "F_Versicherung"},
    {"Gebühren", "F_Gebuehren"},
    {"Kfz-Kosten", "F_KfzKosten"},
    {"Reisekosten", "F_Reisekosten"},
    {"Fremdkosten", "F_Fremdkosten"},
    {"Steuerberatung", "F_Steuerberatung"},
    {"Bewirtung", "F_Bewirtung"},
    {"Verbrauchsmaterial", "F_Verbrauchsmat"},
    {"Porto/Telefon", "F_PortoTelefon"},
    {"Steuern", "F_Steuern"},
    {"Zinsen", "F_Zinsen"},
    {"Gehälter", "F_Gehaelter"},
    {"Werbung", "F_Werbung"},
    {"Reparaturen", "F_Reparaturen"},
    {"Sonstige Kosten", "F_SonstigeKosten"},
};

// The same two columns linked both ways: copyBankField takes one link as the source and the other
// as the target.
const TF_Firmen::BankLink kBankName{"F_BankName", "BankName"};
const TF_Firmen::BankLink kBankBlz{"F_Blz", "BankBLZ"};

// Number edits need no more room than an amount.
constexpr int kNumberWidth = 160;

// Set read-only in buildBasiskosten, which looks each name up among its edits, so a name without
// an edit there must not be added.
const char* const kReadOnlyTotals[] = {"F_Lohnkosten", "F_LNebenkosten", "F_Gemeinkosten", "F_GesamtKosten"};

// The captions hold umlauts, which take two bytes each in UTF-8; reading them as Latin-1, as is
// done for the plain ASCII field names, would garble them.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

template <std::size_t N> bool listed(const char* const (&names)[N], const QString& name)
{
    for (const char* n : names) {
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The & in a caption becomes an Alt key that moves the focus to the buddy, so the control has to
// exist before its label. The label has no parent until a form layout takes it over.
QLabel* buddyLabel(const char* caption, QWidget* buddy)
{
    auto* label = new QLabel(text(caption));
    label->setBuddy(buddy);
    // Room for the overhang of the last letter, which the text width does not count.
    label->setContentsMargins(0, 0, 2, 0);
    return label;
}

} // namespace

// The pages are built before the button loop and the signals below, since btnPrintForm is created
// by buildDiverses and the redraws need the logo label and the rich-text views. Without a data
// module ds_ is null; the window can still be built, with saving and cancelling disabled.
TF_Firmen::TF_Firmen(QWidget* parent)
    : QDialog(parent)
    , ds_(DataModule1 ? DataModule1->DsFirmen : nullptr)
{
    QVBoxLayout* layout = SetUpDialog(this, "F_Firmen", QStringLiteral("Firmendaten"));
    Panel1 = NewNamed<QFrame>("Panel1", this);
    auto* top = new QHBoxLayout(Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    DBNavigator1 = NewNamed<DbNavigator>("DBNavigator1", Panel1);
    DBNavigator1->setVisibleButtons({DbNavigator::Edit, DbNavigator::Refresh});
    DBNavigator1->setDataSource(ds_);
    btnUebernehmen = NewNamed<QPushButton>("btnUebernehmen", QStringLiteral("Überneh&men"), Panel1);
    btnUebernehmen->setToolTip(QStringLiteral("Änderungen speichern (F10)"));
    btnAbbrechen = NewNamed<QPushButton>("btnAbbrechen", QStringLiteral("&Abbrechen"), Panel1);
    btnAbbrechen->setToolTip(QStringLiteral("Änderungen verwerfen (Alt+Rück)"));
    btnInfo = NewNamed<QPushButton>("btnInfo", QStringLiteral("&?Info?"), Panel1);
    top->addWidget(DBNavigator1);
    top->addWidget(btnUebernehmen);
    top->addWidget(btnAbbrechen);
    top->addStretch();
    top->addWidget(btnInfo);
    layout->addWidget(Panel1);

    auto* middle = new QHBoxLayout;
    PageControl1 = NewNamed<QTabWidget>("PageControl1", this);
    tsGrunddaten = buildGrunddaten();
    tsFormularDesign = buildFormularDesign();
    tsDiverses = buildDiverses();
    tsBasiskosten = buildBasiskosten();
    PageControl1->addTab(tsGrunddaten, QStringLiteral("&Grunddaten"));
    PageControl1->addTab(tsFormularDesign, QStringLiteral("&Formular-Design"));
    PageControl1->addTab(tsDiverses, QStringLiteral("Di&verses"));
    PageControl1->addTab(tsBasiskosten, QStringLiteral("Basiskosten"));
    middle->addWidget(PageControl1, 1);

    Panel2 = NewNamed<QFrame>("Panel2", this);
    auto* right = new QVBoxLayout(Panel2);
    right->setContentsMargins(0, 0, 0, 0);
    btnDrucken = NewNamed<QPushButton>("btnDrucken", QStringLiteral("Dru&cken"), Panel2);
    // PrintClick tells printing (0) from preview (1) by this property.
    btnDrucken->setProperty("Tag", 0);
    btnVorschau = NewNamed<QPushButton>("btnVorschau", QStringLiteral("Vorsc&hau"), Panel2);
    btnVorschau->setProperty("Tag", 1);
    right->addWidget(btnDrucken);
    right->addWidget(btnVorschau);
    right->addStretch();
    middle->addWidget(Panel2);
    layout->addLayout(middle, 1);

    // A push button in a dialog is auto-default unless told otherwise, so Enter in an edit would
    // press one of them.
    for (QPushButton* b : {btnUebernehmen, btnAbbrechen, btnInfo, btnDrucken, btnVorschau, btnPrintForm})
        b->setAutoDefault(false);

    connect(btnUebernehmen, &QPushButton::clicked, this, [this] {
        if (firma())
            RunDbAction([this] { firma()->post(); });
    });
    connect(btnAbbrechen, &QPushButton::clicked, this, [this] {
        if (firma())
            RunDbAction([this] { firma()->cancel(); });
    });
    connect(btnInfo, &QPushButton::clicked, this, [] { ShowHelpPage(QStringLiteral("Firmendaten.html")); });
    connect(btnDrucken, &QPushButton::clicked, this, [this] { PrintClick(btnDrucken); });
    connect(btnVorschau, &QPushButton::clicked, this, [this] { PrintClick(btnVorschau); });
    // Both keys go through click, which does nothing on a disabled button, so F10 and
    // Alt+Backspace have no effect outside editing.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, btnUebernehmen, &QPushButton::click);
    auto* altBack = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace), this);
    connect(altBack, &QShortcut::activated, btnAbbrechen, &QPushButton::click);

    if (ds_) {
        connect(ds_, &DataSource::stateChanged, this, [this] { updateButtons(); });
        // Only a signal without a field redraws the logo and the rich texts; one that names a
        // field leaves them alone and spares decoding the picture again.
        connect(ds_, &DataSource::recordChanged, this, [this](Field* field) {
            if (!field) {
                showLogo();
                showRichTexts();
            }
        });
    }
    updateButtons();
    resize(960, 640);
}

TF_Firmen::~TF_Firmen() = default;

// Asked anew at each call instead of being stored. It is null when there is no data module, which
// callers have to test.
Table* TF_Firmen::firma() const
{
    return ds_ ? ds_->dataSet() : nullptr;
}

// Relies on makeEdit naming each edit after its field. The search covers nested widgets too, which
// matters because the layouts move the edits into pages and group boxes.
DbEdit* TF_Firmen::edit(const char* fieldName) const
{
    return findChild<DbEdit*>(QString::fromLatin1(fieldName));
}

DbEdit* TF_Firmen::makeEdit(const char* fieldName)
{
    auto* e = NewNamed<DbEdit>(QString::fromLatin1(fieldName), this);
    e->bind(ds_, QString::fromLatin1(fieldName));
    return e;
}

// Returns the edit of the first row, or null for an empty span; buildFormularDesign uses it as the
// target of Alt+Z.
DbEdit* TF_Firmen::addEditRows(QFormLayout* form, std::span<const std::pair<const char*, const char*>> rows)
{
    DbEdit* first = nullptr;
    for (const auto& [label, field] : rows) {
        DbEdit* e = makeEdit(field);
        first = first ? first : e;
        form->addRow(buddyLabel(label, e), e);
    }
    return first;
}

// The view is not typed into: eventFilter opens an editor instead. The filter sits on both objects
// because a text edit receives mouse events at its viewport and keys at itself.
QTextEdit* TF_Firmen::makeRichView(const char* fieldName)
{
    auto* view = NewNamed<QTextEdit>(QString::fromLatin1(fieldName), this);
    view->setReadOnly(true);
    view->setToolTip(QStringLiteral("Zum Bearbeiten anklicken"));
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
    return view;
}

QWidget* TF_Firmen::buildGrunddaten()
{
    auto* page = NewNamed<QWidget>("tsGrunddaten", this);
    auto* grid = new QGridLayout(page);

    auto* names = new QFormLayout;
    DbEdit* nameIntern = makeEdit("F_NameIntern");
    names->addRow(buddyLabel("Mandanten-Name", nameIntern), nameIntern);
    const std::pair<const char*, const char*> nameFields[]
        = {{"Name &1", "F_Name1"}, {"Name &2", "F_Name2"}, {"Name &3", "F_Name3"}, {"Tele&fon", "F_Telefon1"},
            {"Ha&ndy", "F_Handy"}, {"Fa&x", "F_Fax"}, {"E-&Mail", "F_Email"}};
    addEditRows(names, nameFields);
    grid->addLayout(names, 0, 0);

    auto* address = NewNamed<QGroupBox>("gbAdressdaten", QStringLiteral("Adressdaten"), page);
    auto* addressForm = new QFormLayout(address);
    const std::pair<const char*, const char*> addressFields[]
        = {{"Straße", "F_Strasse"}, {"PLZ", "F_Plz"}, {"Ort", "F_Ort"}, {"Internet", "F_Internet"}};
    addEditRows(addressForm, addressFields);
    grid->addWidget(address, 0, 1);

    auto* bank = NewNamed<QGroupBox>("gbBankverbindung", QStringLiteral("Bankverbindung"), page);
    auto* bankForm = new QFormLayout(bank);
    F_BankName = NewNamed<DbLookupComboBox>("F_BankName", bank);
    F_Blz = NewNamed<DbLookupComboBox>("F_Blz", bank);
    // Created in the order of the rows: that is the order of the Tab key.
    DbEdit* konto = makeEdit("F_KontoNr");
    F_Zahlart = NewNamed<DbLookupComboBox>("F_Zahlart", bank);
    bankForm->addRow(buddyLabel("Bank", F_BankName), F_BankName);
    bankForm->addRow(buddyLabel("BLZ", F_Blz), F_Blz);
    bankForm->addRow(buddyLabel("Konto-Nr.", konto), konto);
    bankForm->addRow(buddyLabel("Zahlart", F_Zahlart), F_Zahlart);
    if (DataModule1) {
        F_BankName->bind(ds_, QStringLiteral("F_BankName"));
        F_BankName->setListSource(
            DataModule1->TabBanken, QStringLiteral("BankName"), QStringLiteral("BankName"));
        F_Blz->bind(ds_, QStringLiteral("F_Blz"));
        F_Blz->setListSource(DataModule1->TabBanken, QStringLiteral("BankBLZ"), QStringLiteral("BankBLZ"));
        F_Zahlart->bind(ds_, QStringLiteral("F_Zahlart"));
        F_Zahlart->setListSource(DataModule1->TabZahlart, QStringLiteral("ZA_ID"), QStringLiteral("ZA_Text"));
    }
    // Closing the list and leaving the field both run the copy. When both come, the second finds
    // the values equal and stops there.
    connect(F_BankName, &DbLookupComboBox::closeUp, this, &TF_Firmen::BankNameCloseUp);
    connect(F_BankName, &DbLookupComboBox::exited, this, &TF_Firmen::BankNameCloseUp);
    connect(F_Blz, &DbLookupComboBox::closeUp, this, &TF_Firmen::BlzCloseUp);
    connect(F_Blz, &DbLookupComboBox::exited, this, &TF_Firmen::BlzCloseUp);
    grid->addWidget(bank, 1, 0);

    auto* backups
        = NewNamed<QGroupBox>("gbAutoSichern", QStringLiteral("Automatische Datensicherung vor :"), page);
    auto* backupBoxes = new QVBoxLayout(backups);
    for (const auto& [label, field] : kAutoBackups) {
        auto* box = NewNamed<DbCheckBox>(QString::fromLatin1(field), text(label), backups);
        box->bind(ds_, QString::fromLatin1(field));
        backupBoxes->addWidget(box);
    }
    grid->addWidget(backups, 1, 1);

    auto* costs = NewNamed<DbCheckBox>(
        "F_KostenausZeiterfass", QStringLiteral("Zeiterfassung erzeugt Kosteneinträge"), page);
    costs->bind(ds_, QStringLiteral("F_KostenausZeiterfass"));
    grid->addWidget(costs, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);

    // textEdited fires for typing and not when the record sets the text, so a refresh of the
    // record does not touch the main window's caption. The flag holds the update back until the
    // field is left and is cleared first, so one round of typing gives one update.
    connect(nameIntern, &QLineEdit::textEdited, this, [this] { nameInternChanged_ = true; });
    connect(nameIntern, &DbEdit::left, this, [this] {
        if (nameInternChanged_) {
            nameInternChanged_ = false;
            UpdateMainCaption();
        }
    });
    return page;
}

QWidget* TF_Firmen::buildFormularDesign()
{
    auto* page = NewNamed<QWidget>("tsFormularDesign", this);
    auto* layout = new QVBoxLayout(page);

    auto* senders = NewNamed<QGroupBox>("gbAbsenderzeilen", QStringLiteral("Absender&zeilen"), page);
    auto* senderForm = new QFormLayout(senders);
    const std::pair<const char*, const char*> senderFields[] = {{"&Rechnungen", "F_AbsenderZeileRg"},
        {"&Kontrolldrucke", "F_AbsenderZeileKA"}, {"Mahn&ungen", "F_AbsenderZeileMahn"}};
    DbEdit* first = addEditRows(senderForm, senderFields);
    // Alt+Z goes to the first sender line.
    auto* groupKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Z), page);
    connect(groupKey, &QShortcut::activated, first, [first] { first->setFocus(Qt::ShortcutFocusReason); });
    layout->addWidget(senders);

    auto* richGrid = new QGridLayout;
    const std::pair<const char*, const char*> richFields[]
        = {{"Kopfzeile Listen", "F_REListenkopf"}, {"Kopfzeile Faktura/Berichte", "F_REBriefkopf"},
            {"Fußzeile Faktura", "F_REBrieffussRg"}, {"Fußzeile Berichte", "F_REBrieffussKA"}};
    // Runs in step with richFields: entry i receives the view for field i, so a field moved or
    // added there needs the same change here, and a new one also in the lists of showRichTexts and
    // eventFilter.
    QTextEdit** views[] = {&F_REListenkopf, &F_REBriefkopf, &F_REBrieffussRg, &F_REBrieffussKA};
    int i = 0;
    for (const auto& [caption, field] : richFields) {
        // mid(2) drops the "F_", so F_REListenkopf gives its group the name gbREListenkopf.
        auto* group = NewNamed<QGroupBox>(
            QStringLiteral("gb") + QString::fromLatin1(field).mid(2), text(caption), page);
        auto* groupLayout = new QVBoxLayout(group);
        *views[i] = makeRichView(field);
        groupLayout->addWidget(*views[i]);
        // Lets a click on the title or the frame of the group open the editor too.
        group->installEventFilter(this);
        richGrid->addWidget(group, i / 2, i % 2);
        ++i;
    }
    layout->addLayout(richGrid, 1);
    return page;
}

QWidget* TF_Firmen::buildDiverses()
{
    auto* page = NewNamed<QWidget>("tsDiverses", this);
    auto* grid = new QGridLayout(page);

    auto* base = NewNamed<QGroupBox>("gbBasisNummern", QStringLiteral("Basis-Nummern"), page);
    auto* baseForm = new QFormLayout(base);
    addEditRows(baseForm, kBaseNumbers);
    grid->addWidget(base, 0, 0, 2, 1);

    auto* ranges = NewNamed<QGroupBox>("gbNummernkreise", QStringLiteral("Nummernkreise"), page);
    std::vector<std::pair<const char*, const char*>> nextRows;
    std::vector<std::pair<const char*, const char*>> maskRows;
    for (const NumberRange& r : kNumberRanges) {
        nextRows.emplace_back(r.label, r.next);
        maskRows.emplace_back(r.maskLabel, r.mask);
    }
    addEditRows(new QFormLayout(ranges), nextRows);
    grid->addWidget(ranges, 0, 1);

    auto* masks = NewNamed<QGroupBox>("gbNummernformatierung", QStringLiteral("Nummernformatierung"), page);
    addEditRows(new QFormLayout(masks), maskRows);
    grid->addWidget(masks, 0, 2);

    auto* misc = new QFormLayout;
    DbEdit* firstPos = makeEdit("F_ErstePosNo");
    misc->addRow(buddyLabel("1. Pos-Nr. für autom. Rechnungen", firstPos), firstPos);
    auto* waitRow = new QHBoxLayout;
    DbEdit* wait = makeEdit("F_Printwait");
    waitRow->addWidget(wait);
    waitRow->addWidget(new QLabel(QStringLiteral("Sekunden")));
    waitRow->addStretch();
    misc->addRow(buddyLabel("Pause beim Rechnungsdruck", wait), waitRow);
    DbEdit* markup = makeEdit("F_Aufschlag1");
    misc->addRow(buddyLabel("Artikel-Preisaufschlag in %", markup), markup);
    for (DbEdit* e : {firstPos, wait, markup})
        e->setMaximumWidth(kNumberWidth);
    btnPrintForm
        = NewNamed<QPushButton>("btnPrintForm", QStringLiteral("Standard-Rechnungs&druckformular"), page);
    lbPrintForm = NewNamed<QLabel>("lbPrintForm", page);
    lbPrintForm->setFrameShape(QFrame::StyledPanel);
    lbPrintForm->setMinimumWidth(200);
    misc->addRow(btnPrintForm, lbPrintForm);
    connect(btnPrintForm, &QPushButton::clicked, this, &TF_Firmen::PrintFormClick);

    // Kept for the open-item take-over; not shown.
    DbEdit* opBis = makeEdit("F_RG2OPBis");
    auto* opBisLabel = buddyLabel("Offe&ne Posten übernommen bis", opBis);
    opBisLabel->setObjectName(QStringLiteral("lbRG2OPBis"));
    misc->addRow(opBisLabel, opBis);
    opBis->setVisible(false);
    opBisLabel->setVisible(false);
    // eventFilter recognises this edit by its object name and opens the date picker on a double
    // click or Ctrl+K.
    opBis->installEventFilter(this);
    grid->addLayout(misc, 1, 1, 1, 2);

    gbLogo = NewNamed<QGroupBox>("gbLogo", QStringLiteral("Firmenlogo"), page);
    auto* logoLayout = new QVBoxLayout(gbLogo);
    imgLogo = NewNamed<QLabel>("imgLogo", gbLogo);
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->setMinimumSize(160, 100);
    // Makes the label send customContextMenuRequested instead of handling the click itself. The
    // position comes in label coordinates, while popup needs screen coordinates, hence mapToGlobal
    // below.
    imgLogo->setContextMenuPolicy(Qt::CustomContextMenu);
    imgLogo->setToolTip(QStringLiteral("Rechte Maustaste: Bild laden oder löschen"));
    logoLayout->addWidget(imgLogo);
    grid->addWidget(gbLogo, 2, 0, 1, 3);
    grid->setRowStretch(2, 1);

    pmLogo = NewNamed<QMenu>("pmLogo", this);
    pmLogo->addAction(QStringLiteral("Bild laden"), this, &TF_Firmen::BildLadenClick)
        ->setObjectName(QStringLiteral("BildLaden1"));
    pmLogo->addAction(QStringLiteral("Bild löschen"), this, &TF_Firmen::BildLoeschenClick)
        ->setObjectName(QStringLiteral("BildLoeschen1"));
    pmLogo->addAction(QStringLiteral("Info"), this, &TF_Firmen::InfoClick)
        ->setObjectName(QStringLiteral("Info1"));
    pmLogo->addSeparator();
    pmLogo->addAction(QStringLiteral("Abbruch"))->setObjectName(QStringLiteral("Abbruch1"));
    connect(imgLogo, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { pmLogo->popup(imgLogo->mapToGlobal(at)); });
    return page;
}

QWidget* TF_Firmen::buildBasiskosten()
{
    auto* page = NewNamed<QWidget>("tsBasiskosten", this);
    auto* grid = new QGridLayout(page);

    auto* wageTitle = NewNamed<QLabel>("lbLohngebunden", QStringLiteral("Lohngebundene Kosten"), page);
    auto* overheadTitle
        = NewNamed<QLabel>("lbNichtLohngebunden", QStringLiteral("Nicht lohngebundene Kosten"), page);
    QFont bold = wageTitle->font();
    bold.setBold(true);
    wageTitle->setFont(bold);
    overheadTitle->setFont(bold);
    grid->addWidget(wageTitle, 0, 0);
    grid->addWidget(overheadTitle, 0, 1, 1, 2);

    auto* wages = new QFormLayout;
    addEditRows(wages, kWageCosts);
    grid->addLayout(wages, 1, 0);

    // The 18 items in two columns, the total below them.
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    int i = 0;
    for (const auto& [label, field] : kOverheads) {
        // The counter sends items 0 to 8, Mietkosten to Steuerberatung, to the left column and 9
        // to 17 to the right one, where the total follows.
        DbEdit* e = makeEdit(field);
        (i++ < 9 ? left : right)->addRow(buddyLabel(label, e), e);
    }
    DbEdit* overheads = makeEdit("F_Gemeinkosten");
    right->addRow(buddyLabel("Gemeinkosten", overheads), overheads);
    grid->addLayout(left, 1, 1);
    grid->addLayout(right, 1, 2);

    auto* totals = new QFormLayout;
    DbEdit* total = makeEdit("F_GesamtKosten");
    totals->addRow(buddyLabel("Gesamtkosten", total), total);
    auto* hoursRow = new QHBoxLayout;
    DbEdit* hours = makeEdit("F_StundenproJahr");
    hoursRow->addWidget(hours);
    hoursRow->addWidget(
        new QLabel(QStringLiteral("(Jährliche Arbeitsstunden aller produktiven Mitarbeiter)")));
    totals->addRow(buddyLabel("Jahresstunden", hours), hoursRow);
    grid->addLayout(totals, 2, 0, 1, 3);
    grid->setRowStretch(3, 1);

    // The totals are computed: they look read-only.
    for (const char* name : kReadOnlyTotals) {
        // Looked up by name, so these edits have to be created above. Taking the window colour as
        // the edit's background gives the grey look in whatever palette is in use.
        DbEdit* e = edit(name);
        e->setDataReadOnly(true);
        QPalette grey = e->palette();
        grey.setColor(QPalette::Base, grey.color(QPalette::Window));
        e->setPalette(grey);
    }
    for (DbEdit* e : {total, hours})
        e->setMaximumWidth(kNumberWidth);
    // Leaving an amount recounts its total; the edit has written the amount then.
    auto recount = [this](const char* name) {
        // Needs the edit to exist: each name in the three input lists must have a row on this
        // page. The object name passed on is the field name, by which CostFieldExit chooses the
        // calculation.
        DbEdit* e = edit(name);
        connect(e, &DbEdit::left, this, [this, e] { CostFieldExit(e->objectName()); });
    };
    for (const char* name : LohnkostenInputs)
        recount(name);
    for (const char* name : LohnnebenkostenInputs)
        recount(name);
    for (const char* name : GemeinkostenInputs)
        recount(name);
    for (const char* name : {"F_Gemeinkosten", "F_GesamtKosten", "F_StundenproJahr"})
        recount(name);
    return page;
}

void TF_Firmen::updateButtons()
{
    const bool editing = ds_ && ds_->isEditing();
    btnUebernehmen->setEnabled(editing);
    btnAbbrechen->setEnabled(editing);
}

// Fills in what the bindings do not cover and has to be called by whoever opens the window, before
// exec; the constructor does not do it.
void TF_Firmen::FormShow()
{
    PageControl1->setCurrentWidget(tsGrunddaten);
    showLogo();
    showRichTexts();
    // The title comes from a hook that may not be set; the label then stays as it is. A null form
    // number is asked for as 0.
    if (PrintFormChoice().GetPrintFormTitle.isSet())
        lbPrintForm->setText(
            PrintFormChoice().GetPrintFormTitle(FieldAsIntDef(firma(), QStringLiteral("F_PrintFormNo"), 0)));
    if (DbEdit* first = edit("F_NameIntern"))
        first->setFocus();
}

void TF_Firmen::showLogo()
{
    const QByteArray bytes = firma() && firma()->isActive()
        ? firma()->fieldByName(QStringLiteral("F_Logo"))->asBytes()
        : QByteArray();
    // InfoClick reads the picture's real size from these bytes, as the pixmap on the label is
    // scaled.
    shownLogo_ = bytes;
    QPixmap picture;
    if (!bytes.isEmpty())
        picture.loadFromData(bytes);
    // Covers an empty field as well as bytes that could not be decoded; both leave the label
    // blank.
    if (picture.isNull()) {
        imgLogo->setPixmap(QPixmap());
        imgLogo->clear();
        return;
    }
    // Bounding the room by the picture's own size keeps a small logo from being enlarged. In a
    // label of 400 x 100 a picture of 300 x 200 gets a room of 300 x 100 and is drawn at 150 x
    // 100, while one of 80 x 40 stays as it is.
    const QSize room = imgLogo->size().boundedTo(picture.size());
    imgLogo->setPixmap(picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Drawing goes through a hook; if it is not set or the table is closed, the views keep what they
// showed.
void TF_Firmen::showRichTexts()
{
    if (!FirmenUi().ShowDbRichText.isSet() || !firma() || !firma()->isActive())
        return;
    for (QTextEdit* view : {F_REListenkopf, F_REBriefkopf, F_REBrieffussRg, F_REBrieffussKA})
        FirmenUi().ShowDbRichText(view, firma()->findField(view->objectName()));
}

void TF_Firmen::BildLadenClick()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Firmenlogo auswählen"), QString(),
        QStringLiteral("Alle Bilddateien (*.gif *.jpg *.jpeg *.bmp *.ico *.emf *.wmf)"));
    if (!file.isEmpty())
        LoadLogoFile(file);
}

// Stores the file's bytes without converting the picture; decoding is left to showLogo, which
// reads the record again afterwards. So after a failed write the label shows what the record
// holds.
void TF_Firmen::LoadLogoFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowErrorBox(QStringLiteral("Die Datei\r%1\rkann nicht gelesen werden.").arg(fileName));
        return;
    }
    const QByteArray bytes = file.readAll();
    if (!firma())
        return;
    RunDbAction([&] {
        PostCompanyRow(
            *firma(), [&](Table& t) { t.fieldByName(QStringLiteral("F_Logo"))->setAsBytes(bytes); });
    });
    showLogo();
}

void TF_Firmen::BildLoeschenClick()
{
    // Puts the question near the logo group: 50 to the left of it and 64 below its lower edge.
    // With the window at (100, 80), the group at (10, 300) in it and 200 high, that is (60, 644).
    const QPoint group = gbLogo->mapTo(this, QPoint(0, 0));
    const int x = this->x() + group.x() - 50;
    const int y = this->y() + group.y() + gbLogo->height() + 64;
    if (!AskYesNoAt(QStringLiteral("Soll die Grafik wirklich gelöscht werden?"), x, y) || !firma())
        return;
    RunDbAction([this] {
        PostCompanyRow(*firma(), [](Table& t) { t.fieldByName(QStringLiteral("F_Logo"))->clear(); });
    });
    showLogo();
}

void TF_Firmen::InfoClick()
{
    QImage picture;
    if (!shownLogo_.isEmpty())
        picture.loadFromData(shownLogo_);
    if (picture.isNull()) {
        ShowNoticeBox(QStringLiteral("Kein Bild geladen!"));
        return;
    }
    ShowNoticeBox(QStringLiteral("Breite : ") + QString::number(picture.width()) + QStringLiteral("\r")
        + QStringLiteral("Höhe  : ") + QString::number(picture.height()));
}

void TF_Firmen::PrintFormClick()
{
    Table* t = firma();
    if (!t)
        return;
    // With a null number the default of the document kind is offered as the current form; a stored
    // 0 is passed on as it is.
    const Field* field = t->fieldByName(QStringLiteral("F_PrintFormNo"));
    const int current
        = field->isNull() ? FirmenUi().DefaultDocumentPrintForm(kInvoiceDocKind) : field->asInteger();
    const int chosen = PrintFormChoice().SelectPrintForm(kInvoiceFormType, current, x() + 100, y() + 140);
    // 0 stands for no choice. Picking the form already in use ends here too, so the record is not
    // put into edit state for nothing; when that form is just the default for a null field, the
    // field stays null.
    if (chosen == 0 || chosen == current)
        return;
    // The number is written below but not posted: it waits with the other changes until the record
    // is saved.
    if (!ds_->edit())
        return;
    if (!RunDbAction([&] { t->fieldByName(QStringLiteral("F_PrintFormNo"))->setAsInteger(chosen); }))
        return;
    lbPrintForm->setText(PrintFormChoice().GetPrintFormTitle(chosen));
}

// The choice starts at 0, with no current form. The chosen id is printed only when SameFormFamily
// accepts it for the family the choice was made from.
void TF_Firmen::PrintClick(QPushButton* button)
{
    const bool preview = button->property("Tag").toInt() == 1;
    const int id = PrintFormChoice().SelectPrintForm(kFirmaFormType, 0, x() + 100, y() + 140);
    if (FirmenUi().SameFormFamily(id, kFirmaFormType))
        FirmenUi().PrintFirma01Report(preview, FirmenUi().PrintFormPath(id));
    button->setDown(false);
}

// With a bank name chosen, from is kBankName and to is kBankBlz: the name in F_BankName is looked
// up in the BankName column, and BankBLZ of the row found goes into F_Blz. locate moves the
// current row of the bank table.
void TF_Firmen::copyBankField(const BankLink& from, const BankLink& to)
{
    // The bank of the chosen entry: the row of the bank table that holds the company's value. A
    // drop-down left without a choice changes nothing.
    Table* banks = DataModule1 ? DataModule1->TabBanken : nullptr;
    Table* t = firma();
    if (!banks || !banks->isActive() || !t || !t->isActive())
        return;
    const QString key = FieldAsStrDef(t, QString::fromLatin1(from.companyField), QString());
    // Lookup and write share one action, so an error in either is handled the same way; the
    // returns inside leave the lambda and just end the action.
    RunDbAction([&] {
        if (key.isEmpty() || !banks->locate(QString::fromLatin1(from.bankField), key))
            return;
        const QString value = FieldAsStrDef(banks, QString::fromLatin1(to.bankField), QString());
        // Stops before edit when nothing would change, so merely tabbing through the field does
        // not put the record into edit state.
        if (value == FieldAsStrDef(t, QString::fromLatin1(to.companyField), QString()))
            return;
        t->edit();
        t->fieldByName(QString::fromLatin1(to.companyField))->setAsString(value);
    });
}

void TF_Firmen::BankNameCloseUp()
{
    copyBankField(kBankName, kBankBlz);
}

void TF_Firmen::BlzCloseUp()
{
    copyBankField(kBankBlz, kBankName);
}

// Edit state is requested before the editor opens, and a refusal opens none. A table that is not
// null implies that ds_ is not null either. The views are redrawn whatever came of the action, so
// they follow the record.
void TF_Firmen::RichTextClick(QTextEdit* view)
{
    Table* t = firma();
    if (!t || !ds_->edit())
        return;
    RunDbAction([&] { FirmenUi().EditDbRichText(this, view, t->fieldByName(view->objectName())); });
    showRichTexts();
}

// Chooses the calculation by the field that was left. The last branch takes each name the tests
// before it did not, so an input that belongs to another calculation needs its own test above it.
void TF_Firmen::CostFieldExit(const QString& fieldName)
{
    Table* t = firma();
    if (!t)
        return;
    RunDbAction([&] {
        if (listed(LohnkostenInputs, fieldName))
            CalcLohnkosten(*t);
        else if (listed(LohnnebenkostenInputs, fieldName))
            CalcLohnnebenkosten(*t);
        else if (fieldName.compare(QLatin1String("F_StundenproJahr"), Qt::CaseInsensitive) == 0)
            CalcAllCompanyCosts(*t);
        else
            CalcGemeinkosten(*t);
    });
}

// Sees events before their targets: true swallows one, false lets it go on. It serves two kinds of
// objects, the date edit, told by its object name, and the rich-text areas, told by pointer.
bool TF_Firmen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->objectName() == QLatin1String("F_RG2OPBis")) {
        const bool pick = event->type() == QEvent::MouseButtonDblClick
            || (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_K
                && static_cast<QKeyEvent*>(event)->modifiers() == Qt::ControlModifier);
        if (pick) {
            PickDateForDbEdit(static_cast<DbEdit*>(watched));
            return true;
        }
        return false;
    }
    QTextEdit* view = nullptr;
    // The text, its viewport and the surrounding group box all stand for the same view.
    // parentWidget is the group box, because adding the view to its layout moved it there.
    for (QTextEdit* v : {F_REListenkopf, F_REBriefkopf, F_REBrieffussRg, F_REBrieffussKA}) {
        if (v && (watched == v || watched == v->viewport() || watched == v->parentWidget()))
            view = v;
    }
    if (view) {
        // A double click is a single click to the group: its second release opens nothing.
        if (event->type() == QEvent::MouseButtonDblClick) {
            // Qt reports a double click as press, release, double click, release. The first
            // release already counts as the click; the flag set here marks the second one to be
            // dropped.
            doubleClickHeld_ = true;
            return true;
        }
        // exchange reads and clears the flag in one go, so the next separate click works again.
        if (event->type() == QEvent::MouseButtonRelease && std::exchange(doubleClickHeld_, false))
            return true;
        const bool click = event->type() == QEvent::MouseButtonRelease;
        const bool key = event->type() == QEvent::KeyPress && watched == view
            && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
                || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
        if (click || key) {
            RichTextClick(view);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog leads accept, reject and closing the window here, so Esc posts pending changes as well;
// to drop them, Abbrechen has to be pressed beforehand.
void TF_Firmen::done(int result)
{
    // Pending changes are posted; a refused post keeps the window open with the typed values.
    if (firma() && firma()->isActive() && !RunDbAction([this] { firma()->checkBrowseMode(); }))
        return;
    QDialog::done(result);
}

void ShowFirmenForm()
{
    // The constructor would accept a missing data module, but the window has nothing to edit then,
    // so the caller gets an exception.
    if (!DataModule1)
        throw std::runtime_error("Das Datenmodul ist nicht geöffnet.");
    // Declared before the form, so it is destroyed after it and lasts until the window is gone,
    // also when an exception ends the dialog.
    AutoRefreshGuard refreshOff;
    auto form = std::make_unique<TF_Firmen>();
    PlaceBelowMainForm(form.get(), 0, 0, 0);
    form->resize(960, 640);
    form->FormShow();
    form->exec();
}
