/*
 * Lays out the six detail pages of the staff window, with one build method for each page. The
 * helpers at the top bind every control they create to DsPersonal, and the pages arrange them in
 * pairs: the label in column 0 or 2, the control to its right. Controls that other methods need
 * are kept in members, because the constructor installs its event filters on them once all pages
 * are built. The bank boxes and the cost-type edits also get their context menus here.
 */
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "masterdata/MasterDataFields.h"
#include "masterdata/partners/PartnerBankLists.h"
#include "masterdata/reference/ReferenceMenu.h"
#include "masterdata/staff/Personal.h"
#include "masterdata/staff/PersonalChoiceBox.h"
#include "platform/db/table/Table.h"
#include "platform/ui/controls/DbCheckBox.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/controls/DbMemo.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/source/DbAction.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>

// The detail pages of the staff window.

namespace
{

DbEdit* AddPersonalEdit(QGridLayout* g, int row, int column, const QString& label, const QString& field,
    int width = 0, int span = 1)
{
    return AddMasterDataEdit(g, DataModule1->DsPersonal, row, column, label, field, width, span);
}

// The list holds the exact texts that are written to the field, and freeText decides whether other
// texts are accepted too. The grid column given is the label's; the box goes one column further
// right.
PersonalChoiceBox* AddPersonalChoice(QGridLayout* g, int row, int column, const QString& label,
    const QString& field, const QStringList& items, bool freeText)
{
    // Created without a parent: adding it to the grid hands it to the widget that the layout
    // belongs to, which then deletes it.
    auto* box = new PersonalChoiceBox(items, freeText);
    // The object name follows from the field, for example DBCbP_Job for P_Job, so two choices on
    // the same field would share one name.
    box->setObjectName(QStringLiteral("DBCb") + field);
    box->bind(DataModule1->DsPersonal, field);
    AddMasterDataLabel(g, row, column, label, box);
    g->addWidget(box, row, column + 1);
    return box;
}

// The key and text columns may be the same, as with the two bank boxes, or differ, as with ZA_ID
// and ZA_Text for the payment kind.
DbLookupComboBox* AddPersonalLookup(QGridLayout* g, int row, int column, const QString& label,
    const QString& name, const QString& field, Table* list, const QString& key, const QString& text)
{
    return AddMasterDataLookup(g, DataModule1->DsPersonal, row, column, label, name, field, list, key, text);
}

// Counts in half steps from "0,0" to "11,5" and then adds "12". For halves = 7, 7 / 2 gives 3 and
// the odd remainder gives 5, hence "3,5". The decimal comma matches what PersonalChoiceBox parses
// for number fields.
QStringList PersonalChildrenCounts()
{
    QStringList counts;
    for (int halves = 0; halves < 24; ++halves)
        counts << QStringLiteral("%1,%2").arg(halves / 2).arg(halves % 2 ? 5 : 0);
    counts << QStringLiteral("12");
    return counts;
}

} // namespace

void TF_Personal::buildGrunddaten()
{
    QGridLayout* g = MasterDataPageGrid(TsGrunddaten);
    DBEditPNr = AddPersonalEdit(g, 0, 0, QStringLiteral("&Personal-Nr"), QStringLiteral("P_Nr"), 80);
    DBEditPNr->setObjectName(QStringLiteral("DBEditPNr"));
    DBEditPNr->setToolTip(QStringLiteral("Doppelklick für Nummern-Vorschlag"));
    // Hands the edit to the frame, which also received the number field, the proposal of the next
    // number and the renumbering question through PersonalSpec.
    bindNumberEdit(DBEditPNr);
    AddPersonalEdit(g, 1, 0, QStringLiteral("Su&chbegriff"), QStringLiteral("P_Match"), 200)
        ->setMaxLength(30);
    AddPersonalEdit(g, 2, 0, QStringLiteral("Anr&ede"), QStringLiteral("P_Anrede"), 120);
    AddPersonalEdit(g, 3, 0, QStringLiteral("Name &1"), QStringLiteral("P_Name1"), 220);
    AddPersonalEdit(g, 4, 0, QStringLiteral("Name &2"), QStringLiteral("P_Name2"), 220);
    AddPersonalEdit(g, 5, 0, QStringLiteral("V&orname"), QStringLiteral("P_Vorname"), 220);
    AddPersonalEdit(g, 0, 2, QStringLiteral("Telefon"), QStringLiteral("P_Telefon"), 160);
    AddPersonalEdit(g, 1, 2, QStringLiteral("Handy"), QStringLiteral("P_Handy"), 160);
    AddPersonalEdit(g, 2, 2, QStringLiteral("Fax"), QStringLiteral("P_Fax"), 160);
    AddPersonalEdit(g, 3, 2, QStringLiteral("E-Mail"), QStringLiteral("P_Email"), 220);
    // Both control columns share the spare width equally, and the label columns stay narrow.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // Row 6 lies below the last used row and takes the spare height, so the edits stay together at
    // the top instead of spreading over the page.
    g->setRowStretch(6, 1);
}

void TF_Personal::buildAdresse()
{
    QGridLayout* g = MasterDataPageGrid(TsAdresse);
    AddPersonalEdit(g, 0, 0, QStringLiteral("Straße"), QStringLiteral("P_Strasse"), 220);
    AddPersonalEdit(g, 1, 0, QStringLiteral("Plz"), QStringLiteral("P_Plz"), 80);
    AddPersonalEdit(g, 2, 0, QStringLiteral("Ort"), QStringLiteral("P_Ort"), 220);
    AddPersonalEdit(g, 3, 0, QStringLiteral("Land"), QStringLiteral("P_Land"), 220);
    // This box and the next one list the same table, once by name and once by BankBLZ, and write
    // to two separate fields of the staff row. The handlers connected below work on that pair.
    DBLuCbPBankname = AddPersonalLookup(g, 0, 2, QStringLiteral("Bank&name"),
        QStringLiteral("DBLuCbPBankname"), QStringLiteral("P_Bankname"), DataModule1->TabBanken,
        QStringLiteral("BankName"), QStringLiteral("BankName"));
    DBLuCbPBankBlz = AddPersonalLookup(g, 1, 2, QStringLiteral("BL&Z"), QStringLiteral("DBLuCbPBankBlz"),
        QStringLiteral("P_BankBlz"), DataModule1->TabBanken, QStringLiteral("BankBLZ"),
        QStringLiteral("BankBLZ"));
    AddPersonalEdit(g, 2, 2, QStringLiteral("&Konto-Nr"), QStringLiteral("P_BankKontoNr"), 160);
    AddPersonalLookup(g, 3, 2, QStringLiteral("Zahlar&t"), QStringLiteral("DBLuCbPBankZahlart"),
        QStringLiteral("P_BankZahlart"), DataModule1->TabZahlart, QStringLiteral("ZA_ID"),
        QStringLiteral("ZA_Text"));
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(4, 1);

    for (const bool byName : {true, false}) {
        DbLookupComboBox* box = byName ? DBLuCbPBankname : DBLuCbPBankBlz;
        // byName must be captured by value, since the loop variable is gone by the time the
        // handler runs. The table is looked up in DataModule1 at each call.
        const auto fill = [byName] {
            FillPartnerBankHalf(DataModule1->TabPersonal, byName, {"P_Bankname", "P_BankBlz"});
        };
        // Closing the list and leaving the box both run the handler, so a bank typed in by
        // keyboard is treated like one picked with the mouse.
        connect(box, &DbLookupComboBox::closeUp, this, fill);
        connect(box, &DbLookupComboBox::exited, this, fill);
    }
    PopupBanken = CreateNamedMenu(this, "PopupBanken");
    QAction* newBank = AddNamedAction(PopupBanken, "NeuerEintrag1", QStringLiteral("&Neuer Eintrag"));
    newBank->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(newBank, &QAction::triggered, this, NewBankEntry);
    // No handler is connected: choosing this entry simply closes the menu.
    AddNamedAction(PopupBanken, "Abbrechen1", QStringLiteral("A&bbrechen"));
    for (DbLookupComboBox* box : {DBLuCbPBankname, DBLuCbPBankBlz}) {
        // Without this policy Qt does not emit customContextMenuRequested, and the handler below
        // would never run.
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        // The flag is read at each request, because applyRights may change it after the page was
        // built. The position arrives in the box's own coordinates and has to be mapped to the
        // screen for popup.
        connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint& at) {
            if (!bankMenuOff_)
                PopupBanken->popup(box->mapToGlobal(at));
        });
    }
}

void TF_Personal::buildAnstellung()
{
    QGridLayout* g = MasterDataPageGrid(TsAnstellung);
    // The empty first entry lets the user remove a value: PersonalChoiceBox clears the field when
    // it gets an empty text. As free text is allowed here, the other entries are only suggestions.
    AddPersonalChoice(g, 0, 0, QStringLiteral("Anstellungsa&rt"), QStringLiteral("P_Anstellart"),
        {QString(), QStringLiteral("Lohnempfänger"), QStringLiteral("Gehaltsempfänger"),
            QStringLiteral("305 €-Mitarbeiter"), QStringLiteral("Sonstige")},
        true);
    AddPersonalChoice(g, 1, 0, QStringLiteral("Ans&tellung "), QStringLiteral("P_Job"),
        {QString(), QStringLiteral("Aushilfen"), QStringLiteral("Außendienst"), QStringLiteral("Buchhaltung"),
            QStringLiteral("Büroangestellte"), QStringLiteral("Fensterputzer"), QStringLiteral("Gärtner"),
            QStringLiteral("Gärtner+Reiniger"), QStringLiteral("Hausmeister"), QStringLiteral("Innendienst"),
            QStringLiteral("Objektleitung"), QStringLiteral("Reiniger"), QStringLiteral("Schlüsselverwalter"),
            QStringLiteral("Sonstige"), QStringLiteral("Subunternehmer"),
            QStringLiteral("Unternehmensleitung")},
        true);
    AddPersonalChoice(g, 2, 0, QStringLiteral("&Pkw"), QStringLiteral("P_Pkw"),
        {QString(), QStringLiteral("kein Fahrzeug"), QStringLiteral("Firmenfahrzeug"),
            QStringLiteral("eigenes Fahrzeug")},
        true);
    // This edit, the two below it and DBEditPEintritt are kept in members because dateFieldOf
    // recognises them by pointer. A double click or Alt+K on them opens the calendar.
    DBEditPGeburtsDatum
        = AddPersonalEdit(g, 0, 2, QStringLiteral("Geburts&datum"), QStringLiteral("P_Geburtsdatum"), 100);
    DBEditPGeburtsDatum->setObjectName(QStringLiteral("DBEditPGeburtsDatum"));
    DBEditPGebName
        = AddPersonalEdit(g, 1, 2, QStringLiteral("Geburts&name"), QStringLiteral("P_GebName"), 180);
    DBEditPGebOrt = AddPersonalEdit(g, 2, 2, QStringLiteral("Geburts&ort"), QStringLiteral("P_GebOrt"), 180);
    DBEditPEintritt
        = AddPersonalEdit(g, 3, 2, QStringLiteral("E&intritt"), QStringLiteral("P_Eintritt"), 100);
    DBEditPEintritt->setObjectName(QStringLiteral("DBEditPEintritt"));
    auto* memo = NewNamed<DbMemo>("DBMemoPLohnZuwendung");
    memo->bind(DataModule1->DsPersonal, QStringLiteral("P_LohnZuwendung"));
    AddMasterDataLabel(g, 4, 0, QStringLiteral("Zu&wendungen Lohn"), memo);
    // Spans columns 1 to 3, so the memo runs below both columns of controls.
    g->addWidget(memo, 4, 1, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
}

void TF_Personal::buildLohndaten()
{
    QGridLayout* g = MasterDataPageGrid(TsLohndaten);
    AddPersonalChoice(g, 0, 0, QStringLiteral("Konfess&ion"), QStringLiteral("P_Religion"),
        {QString(), QStringLiteral("rk  - römisch katholisch"), QStringLiteral("ev - evangelisch"),
            QStringLiteral("so - sonstige")},
        true);
    // On a text field the whole entry is stored, including its inner blanks, and is looked up
    // again as a whole. Changing even the spacing of an entry would leave rows that hold the old
    // text blank in this list-only box.
    AddPersonalChoice(g, 1, 0, QStringLiteral("Lohnsteue&rklasse"), QStringLiteral("P_Steuerklasse"),
        {QString(), QStringLiteral("I    ledig"), QStringLiteral("II   ledig m. Kindern"),
            QStringLiteral("III  vh., Mehrverdiener"), QStringLiteral("IV vh.,  Doppelverdiener"),
            QStringLiteral("V  vh., Geringverdiener"), QStringLiteral("VI 2. Lohnsteuerkarte")},
        false);
    // A list-only box: the user can pick half steps but not type. On a number field the stored
    // value is matched by amount, so 3.5 shows "3,5", while 3.25 would match no entry and show
    // nothing.
    AddPersonalChoice(
        g, 2, 0, QStringLiteral("Kin&der"), QStringLiteral("P_Kinder"), PersonalChildrenCounts(), false);
    // KK_Match is the key column and KK_Langbezeich the text column. The window's destructor
    // closes this table again.
    AddPersonalLookup(g, 3, 0, QStringLiteral("Kra&nkenkasse"), QStringLiteral("DBLuCbPKrankenkasse"),
        QStringLiteral("P_Krankenkasse"), DataModule1->TabKrankenkassen, QStringLiteral("KK_Match"),
        QStringLiteral("KK_Langbezeich"));
    AddPersonalEdit(g, 4, 0, QStringLiteral("Arbeits&zeit"), QStringLiteral("P_Arbeitszeit"), 160);
    AddPersonalEdit(g, 0, 2, QStringLiteral("KK-Mi&tgliedsnr."), QStringLiteral("P_KKmitgliedsNr"), 160);
    AddPersonalEdit(g, 1, 2, QStringLiteral("Sozialv&ers.-Nr."), QStringLiteral("P_SozialVersNr"), 160);
    AddPersonalChoice(g, 2, 2, QStringLiteral("&Familienstand"), QStringLiteral("P_Familienstand"),
        {QString(), QStringLiteral("ledig"), QStringLiteral("verheiratet"), QStringLiteral("geschieden"),
            QStringLiteral("getrennt lebend")},
        false);
    AddPersonalEdit(g, 3, 2, QStringLiteral("Staatsangeh&örigk."), QStringLiteral("P_Nationalitaet"), 160);
    AddPersonalEdit(g, 4, 2, QStringLiteral("V&WL"), QStringLiteral("P_VWL"), 160);
    auto* free = NewNamed<DbCheckBox>("DBCbPFreistellung", QStringLiteral("Freistellung"));
    free->bind(DataModule1->DsPersonal, QStringLiteral("P_Freistellung"));
    // The check box carries its own caption, so it sits in the control column without a label
    // beside it.
    g->addWidget(free, 5, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(6, 1);
}

void TF_Personal::buildLohnberechnung()
{
    QGridLayout* g = MasterDataPageGrid(TsLohnberechnung);
    AddPersonalEdit(g, 0, 0, QStringLiteral("S&ollstunden tgl."), QStringLiteral("P_StundenProTag"), 80);
    AddPersonalEdit(g, 1, 0, QStringLiteral("Sollstunden m&tl."), QStringLiteral("P_StundenProMonat"), 80);
    AddPersonalEdit(
        g, 2, 0, QStringLiteral("Max. Stundenzahl w&öch."), QStringLiteral("P_StundenWocheMax"), 80);
    AddPersonalEdit(
        g, 3, 0, QStringLiteral("Max Stunden&zahl mtl."), QStringLiteral("P_StundenMonatMax"), 80);

    // The cost rows share the hour rows' columns so that all edits of the block line up.
    AddPersonalEdit(g, 4, 0, QStringLiteral("Stundenlohn b&rutto"), QStringLiteral("P_Bruttolohn"), 90);
    // This share and the next one can be read here but not typed over; the gross wage above and
    // the total below stay open to input. The plus and equals signs are only part of the labels,
    // and this method adds nothing up.
    AddPersonalEdit(
        g, 5, 0, QStringLiteral("+ anteilige Lohnnebenkosten"), QStringLiteral("P_LNebenkosten"), 90)
        ->setDataReadOnly(true);
    AddPersonalEdit(g, 6, 0, QStringLiteral("+ anteilige Gemeinkosten"), QStringLiteral("P_Gemeinkosten"), 90)
        ->setDataReadOnly(true);
    AddPersonalEdit(g, 7, 0, QStringLiteral("= Einstandspreis"), QStringLiteral("P_Einstandspreis"), 90);

    auto* sale = NewNamed<QGroupBox>("GroupVerkaufspreis", QStringLiteral("Verkaufspreisberechnung"));
    auto* s = new QGridLayout(sale);
    AddPersonalEdit(s, 0, 0, QStringLiteral("Kalkulations&preis"), QStringLiteral("P_Selbstkostenpreis"), 90);
    AddPersonalEdit(s, 1, 0, QStringLiteral("Gewinnau&fschlag"), QStringLiteral("P_Gewinnaufschlag"), 90);
    AddPersonalEdit(s, 2, 0, QStringLiteral("Ver&kaufspreis"), QStringLiteral("P_LohnVkPreis"), 90);
    s->setRowStretch(3, 1);
    // Eight rows high, to stand beside the four hour rows and the four cost rows of the left
    // block.
    g->addWidget(sale, 0, 2, 8, 1);

    auto* kinds = NewNamed<QGroupBox>("GroupKostenarten", QStringLiteral("Kostenarten-Zuordnung"));
    auto* k = new QGridLayout(kinds);
    PopupVorgaben = CreateNamedMenu(this, "PopupVorgaben");
    QAction* take
        = AddNamedAction(PopupVorgaben, "Vorgabenbernehmen1", QStringLiteral("Vorgaben übernehmen"));
    connect(take, &QAction::triggered, this, &TF_Personal::Vorgabenbernehmen1Click);
    AddNamedAction(PopupVorgaben, "Abbrechen2", QStringLiteral("Abbrechen"));
    // Kinds 1 to 4 fill the left pair of columns and 5 to 8 the right one. Kind 6 gives row 5 % 4
    // = 1 and label column 5 / 4 * 2 = 2, and its edit is stored at index 5. Tag stays one-based,
    // as the field names are.
    for (int kind = 1; kind <= TimeKinds; ++kind) {
        DbEdit* edit = AddPersonalEdit(k, (kind - 1) % 4, (kind - 1) / 4 * 2,
            QStringLiteral("Zeitart &%1").arg(kind), QStringLiteral("KostartText%1").arg(kind), 140);
        edit->setObjectName(QStringLiteral("DBEdKostart%1").arg(kind));
        // The edit shows the text field KostartText and is never typed into. A change goes through
        // the picker, which writes the number to P_Kostart of the same kind.
        edit->setDataReadOnly(true);
        // DBEdKostartDblClick reads the kind from this property; without it the value would be 0
        // and the double click would do nothing.
        edit->setProperty("Tag", kind);
        edit->setToolTip(QStringLiteral("Vorgaben übernehmen : rechte Maustaste"));
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        // All eight edits open the same menu, and its action fills the slots of every listed time
        // kind, not just that of the edit clicked.
        connect(edit, &QWidget::customContextMenuRequested, this,
            [this, edit](const QPoint& at) { PopupVorgaben->popup(edit->mapToGlobal(at)); });
        DBEdKostart[kind - 1] = edit;
    }
    g->addWidget(kinds, 0, 3, 8, 1);
    // Only the cost-type column grows with the window; the hours, costs and sale price keep their
    // width.
    g->setColumnStretch(3, 1);
}

void TF_Personal::buildDiverses()
{
    QGridLayout* g = MasterDataPageGrid(TsDiverses);
    auto* memo = NewNamed<DbMemo>("DBMemoPMemo");
    memo->bind(DataModule1->DsPersonal, QStringLiteral("P_Memo"));
    AddMasterDataLabel(g, 0, 0, QStringLiteral("Mem&o"), memo);
    g->addWidget(memo, 0, 1, 4, 1);
    AddPersonalEdit(g, 0, 2, QStringLiteral("Name des &Ehepartners"), QStringLiteral("P_EhefrauName"), 200);
    // Kept in members, as is the place of birth below, because both open the calendar on
    // P_EhefrauGebDat through dateFieldOf.
    DBEditPEhefrauGebdat = AddPersonalEdit(
        g, 1, 2, QStringLiteral("Geburtsdatum des Ehe&partners"), QStringLiteral("P_EhefrauGebDat"), 100);
    DBEditPEhefrauGebdat->setObjectName(QStringLiteral("DBEditPEhefrauGebdat"));
    DBEditPEhefrauGebOrt
        = AddPersonalEdit(g, 2, 2, QStringLiteral("Geburts-Or&t"), QStringLiteral("P_EhefrauGebOrt"), 200);
    // The memo's column gets twice the stretch of the partner's edits.
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 1);
}
