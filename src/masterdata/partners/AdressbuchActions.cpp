// The address book's commands: filters, links, record copies, marking, printing, serial letter,
// mailing and the document list.
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/rules/MasterRulesHooks.h"
#include "core/startup/Globals.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/partners/AdrSuche.h"
#include "masterdata/partners/AdressDocList.h"
#include "masterdata/partners/AdressFilter.h"
#include "masterdata/partners/AdressRoleCopy.h"
#include "masterdata/partners/AdressSelection.h"
#include "masterdata/partners/Adressbuch.h"
#include "masterdata/partners/Kunden.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/editor/CaptionDialog.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/SimpleListReports.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/SelForm.h"
#include "shell/main/MenuRegistry.h"
#include "shell/texts/DbRtfDlg.h"
#include "shell/texts/RtfDlg.h"
#include "shell/viewers/DocView.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// Hands out the shared TabAdress of DataModule1, not a copy. Every filter, edit state and row
// change made through it in this code therefore acts on that one table object.
Table* AdressbuchTable()
{
    return DataModule1->TabAdress;
}

// The link field of a link edit's tag; any other tag is the emergency service.
QString AdressbuchLinkField(int tag)
{
    // PrefTabsDblClick and Verbindungloeschen both get their field here, so choosing and clearing
    // a link always hit the same column. CreateRole and PrefTabsDblClick treat unlisted tags as
    // the emergency service too; a new kind of link needs a case in all three places.
    switch (tag) {
    case 11:
        return QStringLiteral("A_KundenNr");
    case 12:
        return QStringLiteral("A_ObjektNr");
    case 13:
        return QStringLiteral("A_LieferantNr");
    case 14:
        return QStringLiteral("A_PersonalNr");
    default:
        return QStringLiteral("A_NotdienstNr");
    }
}

QPoint AdressbuchMainCorner()
{
    // Without a main window the pickers are placed relative to the screen origin instead.
    const QWidget* main = FindMainForm();
    return main ? main->pos() : QPoint(0, 0);
}

// The search key of a stored row, "" when there is none.
QString AdressbuchLinkedMatch(Table* kind, const QString& numberField, const QString& matchField, int number)
{
    // A separate Table on the same database and table name does the lookup, so the current row and
    // the filter of the table passed in stay as they are. Number 0 means no link and returns
    // before the probe is opened.
    Table probe(kind->databaseName(), kind->tableName());
    if (number == 0 || !OpenFirstStoredRow(probe, {numberField}, {number}))
        return {};
    return FieldAsStrDef(&probe, matchField, QString());
}

// Puts the filter of the address table back on every way out.
struct AdressbuchFilterKeeper {
    Table* table;
    QString filter;
    bool filtered;
    // The state is taken at construction, so the keeper has to be created before the filter is
    // changed. It only borrows the table, which must outlive it.
    explicit AdressbuchFilterKeeper(Table* t)
        : table(t)
        , filter(t->filter())
        , filtered(t->isFiltered())
    {
    }
    ~AdressbuchFilterKeeper()
    {
        // A destructor is noexcept by default, so an exception leaving it would end the program,
        // even during a normal return. The expression goes back before the switch, so the saved
        // on/off state is set with the saved expression already in place.
        try {
            table->setFilter(filter);
            table->setFiltered(filtered);
        } catch (const std::exception&) {
            // The table stays as the letter left it; the user can set the filter again.
        }
    }
    // A copy would restore the filter a second time, at the end of its own scope.
    AdressbuchFilterKeeper(const AdressbuchFilterKeeper&) = delete;
    AdressbuchFilterKeeper& operator=(const AdressbuchFilterKeeper&) = delete;
};

} // namespace

// ---- Filters ----

void TF_Adress::cbAuswahlExit()
{
    const QString text = cbAuswahl->currentText().trimmed();
    QString error;
    // The user's text reaches the engine only when it is an expression over the address fields.
    if (!CheckAddressFilter(text, &error)) {
        ShowErrorBox(error);
        // A rejected expression leaves the table's previous filter in force, while the rejected
        // text stays in the box for correction.
        return;
    }
    Table* t = AdressbuchTable();
    const bool applied = RunDbAction([&] {
        // Blank input clears the expression and switches filtering off, which shows all addresses
        // again.
        t->setFilter(text);
        t->setFiltered(!text.isEmpty());
    });
    // Only an expression that the table has accepted enters the history; blank or failing ones do
    // not.
    if (applied && !text.isEmpty())
        AddAdrSucheEntry(*cbAuswahl);
    DBNavigator->setEnabled(true);
}

void TF_Adress::EditFilterKeyUp()
{
    // The whole trimmed text is passed on at each call, so a box holding nothing but spaces counts
    // as empty.
    const QString text = EditFilter->text().trimmed();
    RunDbAction([&] { SetAdressPhoneFilter(text); });
}

void TF_Adress::Feldnamenbernehmen(const QWidget* edit)
{
    // The tooltip of the edit serves as the field name. It is appended at the end of the
    // expression without a separator, and the filter does not change until cbAuswahlExit runs.
    cbAuswahl->setEditText(cbAuswahl->currentText() + edit->toolTip());
}

// ---- Links, postcode and town ----

void TF_Adress::Verbindungloeschen(int tag)
{
    Table* t = AdressbuchTable();
    // The link is set to null, not to 0. The row stays in edit state afterwards, as nothing here
    // posts it.
    RunDbAction([&] {
        EnsureEditState(t);
        t->fieldByName(AdressbuchLinkField(tag))->clear();
    });
}

void TF_Adress::PrefTabsDblClick(int tag)
{
    Table* t = AdressbuchTable();
    if (!t->isActive() || t->isEmpty())
        return;
    const QString field = AdressbuchLinkField(tag);
    const int start = FieldAsIntDef(t, field, 0);
    const QPoint corner = AdressbuchMainCorner();
    const int left = corner.x() + 240;
    const int top = corner.y() + 140;
    // Each kind of link keeps its sort order in its own label: the picker receives the text by
    // reference, may change it, and the result is written back even when nothing was chosen. A
    // picker without a result yields 0.
    auto withSort = [&](QLabel* label, auto picker) {
        QString sort = label->text();
        const int chosen = picker(sort).value_or(0);
        label->setText(sort);
        return chosen;
    };
    int chosen = 0;
    switch (tag) {
    case 11:
        chosen = withSort(lbSortKunde, [&](QString& s) { return SelectKunde(start, 400, left, top, s); });
        break;
    case 12:
        chosen = withSort(lbSortObjekt, [&](QString& s) { return SelectObjekt(start, 400, left, top, s); });
        break;
    case 13:
        chosen = withSort(
            lbSortLieferant, [&](QString& s) { return SelectLieferant(start, 400, left, top, s); });
        break;
    case 14:
        chosen
            = withSort(lbSortPersonal, [&](QString& s) { return SelectPersonal(start, 400, left, top, s); });
        break;
    default:
        // The emergency service picker is a hook that may be unset; chosen then stays 0 and the
        // method ends without a change.
        if (MasterRulesUi().SelectNotdienst.isSet())
            chosen = MasterRulesUi().SelectNotdienst(start, left, top);
        break;
    }
    // Picking the number that is already linked must not put the address into edit state, so it is
    // handled like no choice at all.
    if (chosen == 0 || chosen == start)
        return;
    RunDbAction([&] {
        EnsureEditState(t);
        t->fieldByName(field)->setAsInteger(chosen);
    });
}

void TF_Adress::PlzOrtDblClick(bool byPlz)
{
    Table* t = AdressbuchTable();
    if (!t->isActive())
        return;
    // The picker takes and returns postcode and town as one string with a bar between them, for
    // example "12345|Musterstadt".
    const QString current = FieldAsStrDef(t, QStringLiteral("A_Plz"), QString()) + QLatin1Char('|')
        + FieldAsStrDef(t, QStringLiteral("A_Ort"), QString());
    const QPoint at = DBEditAPlz->mapToGlobal(QPoint(0, 0));
    QString result;
    // The postcode table is copied into a new client, never made: without it the picker says so.
    if (!RunDbAction([&] {
            SelectPlzOrt(current, byPlz ? QStringLiteral("PLZ") : QStringLiteral("ORT"), 400, at.x() - 280,
                at.y() - 550, result);
        }))
        return;
    if (result.isEmpty())
        return;
    const qsizetype bar = result.indexOf(QLatin1Char('|'));
    RunDbAction([&] {
        EnsureEditState(t);
        // With "12345|Musterstadt" the bar is at index 5: left(5) gives the postcode and mid(6)
        // the town. A result without a bar goes into the postcode as a whole and empties the town.
        t->fieldByName(QStringLiteral("A_Plz"))->setAsString(bar < 0 ? result : result.left(bar));
        t->fieldByName(QStringLiteral("A_Ort"))->setAsString(bar < 0 ? QString() : result.mid(bar + 1));
    });
}

void TF_Adress::BankChosen(bool byName)
{
    Table* banks = DataModule1->TabBanken;
    Table* t = AdressbuchTable();
    // One routine serves both lookups: the chosen column is searched in the bank list and the
    // other column of the row found is carried over. With byName, A_Bankname is looked up in
    // BankName and BankBLZ goes into A_BankBlz.
    const QString chosenField = byName ? QStringLiteral("A_Bankname") : QStringLiteral("A_BankBlz");
    const QString listField = byName ? QStringLiteral("BankName") : QStringLiteral("BankBLZ");
    const QString otherList = byName ? QStringLiteral("BankBLZ") : QStringLiteral("BankName");
    const QString otherField = byName ? QStringLiteral("A_BankBlz") : QStringLiteral("A_Bankname");
    if (!t->isActive() || !banks->isActive() || t->isReadOnly())
        return;
    const QString chosen = FieldAsStrDef(t, chosenField, QString());
    if (chosen.isEmpty())
        return;
    RunDbAction([&] {
        // A value that is not in the bank list leaves the other field as it is. The return leaves
        // only the lambda.
        if (!banks->locate(listField, chosen))
            return;
        const QString other = banks->fieldByName(otherList)->asString();
        // Equal values are not written again, so an unchanged pair does not put the address into
        // edit state.
        if (t->fieldByName(otherField)->asString() == other)
            return;
        EnsureEditState(t);
        t->fieldByName(otherField)->setAsString(other);
    });
}

// ---- Rich texts and journal ----

void TF_Adress::EditRichField(DbRichEdit* control, DbGrid* afterwards)
{
    if (!control->field())
        return;
    // The control is writable only while the dialog runs; before and after that its text cannot be
    // changed in place.
    control->setDataReadOnly(false);
    EditDbRichText(this, control, nullptr);
    control->setDataReadOnly(true);
    if (afterwards)
        afterwards->setFocus();
}

void TF_Adress::Button5Click()
{
    if (AdressbuchTable()->isEmpty())
        return;
    if (RunDbAction([this] {
            // A pending edit of the address is settled before the journal row is appended. The new
            // row is posted at once without any field being set here, and the grid gets the focus
            // only if all of this succeeded.
            AdressbuchTable()->checkBrowseMode();
            TabJour->append();
            TabJour->post();
        }))
        DBGrid3->setFocus();
}

void TF_Adress::Button4Click()
{
    if (!TabJour->isActive() || TabJour->isEmpty())
        return;
    if (AskYesNo(QStringLiteral("Möchten Sie den Datensatz löschen?")))
        RunDbAction([this] { TabJour->deleteRecord(); });
}

// ---- Grid pop-up ----

void TF_Adress::CreateRole(int kind)
{
    const AdressRole role = kind == 11 ? AdressRole::Kunde
        : kind == 12                   ? AdressRole::Objekt
        : kind == 13                   ? AdressRole::Lieferant
        : kind == 14                   ? AdressRole::Personal
                                       : AdressRole::Notdienst;
    // Two results count: RunDbAction reports whether the action ran without error, created whether
    // a record was really made. The role's window opens only when both hold.
    bool created = false;
    if (!RunDbAction([&] {
            AdressbuchTable()->checkBrowseMode();
            created = CreateRoleFromAdress(role);
        })
        || !created)
        return;
    if (role == AdressRole::Kunde) {
        ShowKundenForm();
        return;
    }
    const char* handler = role == AdressRole::Objekt ? "btnObjekteClick"
        : role == AdressRole::Lieferant              ? "Lieferanten1Click"
        : role == AdressRole::Personal               ? "btnPersonalClick"
                                                     : "sbtnNotdienstClick";
    // Without a registered menu action nothing opens, but the record created above remains.
    if (const auto open = MenuAction(QString::fromLatin1(handler)))
        open();
}

void TF_Adress::nderungenmitteilen1Click()
{
    RunDbAction([] {
        AdressbuchTable()->checkBrowseMode();
        PassAdressChanges();
    });
}

void TF_Adress::MarkAll(bool flag)
{
    RunDbAction([flag] { MarkAllAdressen(flag); });
}

void TF_Adress::Gewhltespeichern1Click()
{
    RunDbAction([this] { SaveAdressSelection(this); });
}

void TF_Adress::Auswahlladen1Click()
{
    RunDbAction([this] { LoadAdressSelection(this); });
}

// ---- Printing ----

void TF_Adress::PrintPrevClick(int tag)
{
    QPushButton* pressed = tag == 1 ? sbtnPreview : sbtnPrint;
    // The destructor lets the button come up again on every way out, including an exception from
    // the form selection.
    struct Release {
        QPushButton* b;
        ~Release() { b->setDown(false); }
    } release{pressed};
    const int chosen = SelectPrintForm(22000, 0, x() + 100, y() + 140);
    const bool preview = tag == 1;
    const QString layout = PrintFormPath(chosen);
    // Integer division rounds the form number down to its hundred, so 22137 becomes 22100 and
    // prints the protocol report with its own layout. A result of 0 reaches the default branch and
    // prints nothing.
    switch (chosen / 100 * 100) {
    case 22000:
        RunDbAction([&] { PrintAdress01Report(preview, layout); });
        break;
    case 22100:
        RunDbAction([&] { PrintAdrProtoReport(preview, layout); });
        break;
    case 22200:
        RunDbAction([&] { PrintAdrJourReport(preview, layout); });
        break;
    default:
        break;
    }
}

void TF_Adress::printList(bool preview, const QString& layoutFile)
{
    // No form selection here: the layout comes from the caller, and the report is always the one
    // PrintPrevClick uses for 22000 to 22099.
    PrintAdress01Report(preview, layoutFile);
}

// ---- Mailing, serial letter, documents ----

void TF_Adress::sbtnMailingClick()
{
    if (MarkedAdressNumbers().isEmpty()) {
        ShowErrorBox(QStringLiteral("Es sind keine Sätze markiert!"));
        return;
    }
    if (const auto open = MenuAction(QStringLiteral("MailingClick")))
        open();
}

void TF_Adress::sbtnSerbriefClick()
{
    if (MarkedAdressNumbers().isEmpty()) {
        ShowErrorBox(QStringLiteral("Es sind keine Sätze markiert!"));
        return;
    }
    QString body;
    EditRtfFile(body, QStringLiteral("Brieftext bearbeiten"), TextbstPath, x(), y() + 32, width(),
        height() - 32, x(), y() + 32, width(), height() - 32);
    if (body.isEmpty())
        return;
    // A bare name such as "brief.rtf" is taken as lying in TextbstPath; an absolute path stays
    // unchanged.
    if (QFileInfo(body).isRelative())
        body = TextbstPath + QLatin1Char('/') + body;
    if (!QFileInfo::exists(body))
        return;
    const int chosen = SelectPrintForm(80000, 0, x() + 100, y() + 140);
    if (chosen == 0)
        return;
    const QString layout = PrintFormPath(chosen);
    Table* t = AdressbuchTable();
    // Declared outside the action, so the user's filter returns after the lambda has ended,
    // whether it finished, failed or stopped at the print question.
    AdressbuchFilterKeeper keep(t);
    RunDbAction([&] {
        // A pending edit is settled first, because setting the filter can move the table off the
        // current row.
        t->checkBrowseMode();
        t->setFilter(QStringLiteral("A_Selected='True'"));
        t->setFiltered(true);
        t->first();
        PrintAnschreibReport(true, body, layout);
        if (!AskYesNo(QStringLiteral("Drucken?")))
            return;
        bool note = false;
        QString subject;
        if (AskYesNo(QStringLiteral("Versand notieren?")))
            note = ExecuteCaptionDialog(
                subject, QStringLiteral("Betreff für Protokoll eingeben"), x() + 350, y() + 400, 400);
        // A blank subject gets the default text. This does not switch note on, so if the dialog
        // returned false no protocol rows are written.
        if (subject.trimmed().isEmpty())
            subject = QStringLiteral("Serienbrief verschickt");
        // The loop goes back to the first marked row, whatever row the preview left current, and
        // prints one letter for each address.
        for (t->first(); !t->eof(); t->next()) {
            PrintAnschreibReport(false, body, layout);
            if (!note)
                continue;
            // The protocol row follows the print call, so an address whose printing throws gets no
            // entry, while rows posted for earlier addresses remain.
            TabProto->append();
            TabProto->fieldByName(QStringLiteral("AP_Art"))->setAsInteger(1);
            TabProto->fieldByName(QStringLiteral("AP_Text"))->setAsString(subject);
            TabProto->post();
        }
    });
}

void TF_Adress::sbtnDocviewClick()
{
    Table* t = AdressbuchTable();
    if (!t->isActive() || t->isEmpty())
        return;
    int kind = 0;
    // The focused link edit decides the kind: tags 11 to 13 stand for customer, object and
    // supplier. A widget without the property yields 0, and tags 14 and 15 are ignored, so kind
    // stays 0 in those cases.
    if (const QWidget* focused = focusWidget()) {
        const int tag = focused->property("Tag").toInt();
        if (tag >= 11 && tag <= 13)
            kind = tag;
    }
    QStringList list;
    const int adressNr = FieldAsIntDef(t, QStringLiteral("A_Nr"), 0);
    int lines = 0;
    if (!RunDbAction([&] {
            lines = BuildAdressDocList(adressNr, QStringLiteral("AN;AU;AR;LS;GS;OP;ER;OE;BE"), kind, list);
        }))
        return;
    if (lines == 0 || list.isEmpty()) {
        ShowNoticeBox(QStringLiteral("Es wurden keine passenden Datensätze gefunden!"));
        return;
    }
    ShowNoticeBox(QStringLiteral("Es wurden %1 Datensätze gefunden.").arg(list.size()));
    int number = 0;
    QString name;
    if (kind == 11) {
        number = FieldAsIntDef(t, QStringLiteral("A_KundenNr"), 0);
        name = AdressbuchLinkedMatch(
            DataModule1->TabKunden, QStringLiteral("K_Nr"), QStringLiteral("K_Match"), number);
    } else if (kind == 12) {
        number = FieldAsIntDef(t, QStringLiteral("A_ObjektNr"), 0);
        name = AdressbuchLinkedMatch(
            DataModule1->TabObjekt, QStringLiteral("O_Nr"), QStringLiteral("O_Match"), number);
    } else {
        number = FieldAsIntDef(t, QStringLiteral("A_LieferantNr"), 0);
        name = AdressbuchLinkedMatch(
            DataModule1->TabLieferant, QStringLiteral("K_Nr"), QStringLiteral("K_Match"), number);
    }
    ShowDocumentViewer(number, name, kind, list);
}
