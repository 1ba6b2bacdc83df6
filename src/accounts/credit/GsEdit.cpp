#include "accounts/credit/GsEdit.h"

#include "accounts/credit/GutschriftRules.h"
#include "accounts/docframe/DocumentLineFill.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MwstLookup.h"
#include "core/data/RowValues.h"
#include "core/documents/BuchungFlags.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DataToolHeader.h"
#include "core/documents/DsTools.h"
#include "core/documents/Nummern.h"
#include "core/documents/PosNr.h"
#include "core/rules/DataModuleRulesDocLines.h"
#include "core/startup/Globals.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbAction.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "shell/dialogs/Kalender.h"
#include "shell/texts/DbRtfDlg.h"

#include <QEvent>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TF_GsEdit* F_GsEdit = nullptr;

namespace
{

using RowValue::Int;
using RowValue::SetInt;
using RowValue::SetStr;
using RowValue::Str;

int GsDefaultPrintForm()
{
    const int variant = DefaultDocumentPrintForm(NrKindGutschrift);
    return variant > 0 ? variant : DefaultPrintForm(kGutschriftFormType);
}

DocumentEditorSpec GsEditSpec()
{
    DocumentEditorSpec s;
    s.objectName = QStringLiteral("F_GsEdit");
    s.captionNew = QStringLiteral("Gutschrift erfassen");
    s.captionEdit = QStringLiteral("Gutschrift bearbeiten");
    s.helpPage = QStringLiteral("rechnungen.html");
    s.placementFile = QStringLiteral("VRPlan02.ini");
    s.placementSection = QStringLiteral("GsEdit");
    s.gridName = QStringLiteral("GridGsSatz");
    s.headerSource = DataModule1->DsGsKopf;
    s.lineSource = DataModule1->DsGsSatz;
    s.lineColumns = {{QStringLiteral("S_PosNr"), QStringLiteral("Pos"), 60},
        {QStringLiteral("PosartText"), QStringLiteral("Art"), 50},
        {QStringLiteral("S_Menge"), QStringLiteral("Mge"), 60},
        {QStringLiteral("S_MengBez"), QStringLiteral("Einheit"), 60},
        {QStringLiteral("S_Kurztext"), QStringLiteral("Rechnungstext"), 220},
        {QStringLiteral("S_EPreis"), QStringLiteral("E.-Preis"), 80},
        {QStringLiteral("S_Mwst"), QStringLiteral("St %"), 40},
        {QStringLiteral("S_Netto"), QStringLiteral("Netto"), 80, {}, true, {}, true},
        {QStringLiteral("S_Brutto"), QStringLiteral("Brutto"), 80, {}, true, {}, true},
        {QStringLiteral("S_QuellNr"), QStringLiteral("Herkunft"), 90}};
    s.initNewHeader = [](Table& h) { InitGutschriftHeader(h, GsDefaultPrintForm()); };
    s.beforeDropEmpty = [](Table&) { ReturnGutschriftNr(); };
    s.onObjectChosen = [](Table& h, int) { SetInt(h, "R_PrintFormNo", GsDefaultPrintForm()); };
    return s;
}

} // namespace

TF_GsEdit::TF_GsEdit(bool isNew, QWidget* parent)
    : DocumentEditorWindow(GsEditSpec(), isNew, parent)
    , changeable_(isNew)
    , fresh_(isNew)
{
    const QString change = QStringLiteral("Ändern: Doppelclick");
    EditRNr = addHeaderEdit(
        0, 0, QStringLiteral("Gutschrift-Nr."), QStringLiteral("EditRNr"), QStringLiteral("R_Nr"));
    EditRNr->setToolTip(change);
    bindCommand(EditRNr, [this] { rnrCommand(); });
    EditDatum = addHeaderEdit(
        0, 1, QStringLiteral("GS-&Datum"), QStringLiteral("EditDatum"), QStringLiteral("R_DatumDruck"));
    EditPlanDatum = addHeaderEdit(
        0, 2, QStringLiteral("vom"), QStringLiteral("EditPlanDatum"), QStringLiteral("R_PlanDatum"));
    for (DbEdit* date : {EditDatum, EditPlanDatum}) {
        date->setToolTip(change);
        date->setDataReadOnly(true);
        bindCommand(date, [this, date] { datumCommand(date); });
    }
    EditANr = addHeaderEdit(
        1, 2, QStringLiteral("zu Rg-Nr."), QStringLiteral("EditANr"), QStringLiteral("R_ANr"));

    EditObjektNr = addHeaderEdit(
        1, 0, QStringLiteral("&Objekt"), QStringLiteral("EditObjektNr"), QStringLiteral("R_ObjektNr"));
    EditObjektNr->setDataReadOnly(true);
    bindCommand(EditObjektNr, [this] { pickObject(); });
    addHeaderEdit(1, 1, {}, QStringLiteral("EditOMatch"), QStringLiteral("R_OMatch"))->setDataReadOnly(true);
    EditKundenNr = addHeaderEdit(
        2, 0, QStringLiteral("&Kunde"), QStringLiteral("EditKundenNr"), QStringLiteral("R_KundenNr"));
    bindCommand(EditKundenNr, [this] { pickCustomer(); });
    EditKMatch = addHeaderEdit(2, 1, {}, QStringLiteral("EditKMatch"), QStringLiteral("R_KMatch"));
    bindCommand(EditKMatch, [this] { pickCustomer(); });

    const struct {
        const char* field;
        const char* label;
    } address[] = {{"R_OName1", "Name &1"}, {"R_OName2", "Name &2"}, {"R_OName3", "Name &3"},
        {"R_OStrasse", "&Straße"}, {"R_OPlz", "&Plz/Ort"}, {"R_OOrt", ""}};
    int row = 3;
    for (const auto& a : address) {
        const QString field = QString::fromLatin1(a.field);
        DbEdit* e
            = addHeaderEdit(row, 0, QString::fromUtf8(a.label), QStringLiteral("Edit") + field.mid(2), field);
        addAddressMenu(e);
        ++row;
    }

    EditZahlBed = addHeaderEdit(
        2, 2, QStringLiteral("&Zahlbed."), QStringLiteral("EditZahlBed"), QStringLiteral("R_ZahlBed"));
    bindCommand(EditZahlBed, [this] { pickPaymentTerms(); });
    addAddressMenu(EditZahlBed);
    const struct {
        const char* field;
        const char* label;
    } terms[] = {{"R_ZahlBedTage", "Skonto &Tage"}, {"R_ZahlBedSkonto", "Skonto &%"},
        {"R_ZahlBedTage2", "Skonto Tage 2"}, {"R_ZahlBedSkonto2", "Skonto % 2"},
        {"R_ZahlBedNettoTage", "Netto Tage"}};
    row = 3;
    for (const auto& t : terms) {
        const QString field = QString::fromLatin1(t.field);
        addHeaderEdit(row++, 1, QString::fromUtf8(t.label), QStringLiteral("Edit") + field.mid(2), field);
    }
    EditBetreuer = addHeaderEdit(
        3, 2, QStringLiteral("Sachbearb."), QStringLiteral("EditBetreuer"), QStringLiteral("R_Betreuer"));
    bindCommand(EditBetreuer,
        [this] { PickPersonalToField(EditBetreuer, *header()->fieldByName(QStringLiteral("R_Betreuer"))); });
    EditPrintForm = addHeaderEdit(4, 2, QStringLiteral("Druckformular"), QStringLiteral("EditPrintForm"),
        QStringLiteral("R_PrintFormNo"));
    EditPrintForm->setDataReadOnly(true);
    bindCommand(EditPrintForm, [this] {
        SelectPrintFormNo(
            EditPrintForm, header()->fieldByName(QStringLiteral("R_PrintFormNo")), kGutschriftFormType, true);
    });
    EditBeschreibung = addHeaderEdit(5, 2, QStringLiteral("Beschreibung"), QStringLiteral("EditBeschreibung"),
        QStringLiteral("R_Beschreibung"));
    addHeaderEdit(
        6, 2, QStringLiteral("Buchungstext"), QStringLiteral("EditBuchtext"), QStringLiteral("R_Buchtext"));
    addHeaderEdit(
        7, 2, QStringLiteral("Erlöskonto"), QStringLiteral("EditFibuKonto2"), QStringLiteral("R_FibuKonto2"));

    // Line buttons.
    addLineCommand(
        Qt::Key_F3, QStringLiteral("Artikel (F3)"), QStringLiteral("btnArtikel"), [this] { lineArticle(); });
    addLineCommand(Qt::Key_F4, QStringLiteral("Leistung (F4)"), QStringLiteral("btnLeistung"),
        [this] { lineService(); });
    addLineCommand(Qt::Key_F5, QStringLiteral("Kostenart (F5)"), QStringLiteral("btnKostenart"),
        [this] { lineCostType(); });
    addLineCommand(Qt::Key_F6, QStringLiteral("Vorlage(F6)"), QStringLiteral("btnVorlage"), [this] {
        SetPosNrInsertKey(0);
        updateVorlageMenu();
        const QWidget* b = findChild<QPushButton*>(QStringLiteral("btnVorlage"));
        VorlageMenu->popup(b->mapToGlobal(QPoint(0, b->height())));
    });

    VorlageMenu = new QMenu(this);
    VorlageMenu->setObjectName(QStringLiteral("PopupVorlage"));
    const auto addItem = [this](const QString& text, int kind) {
        QAction* a = VorlageMenu->addAction(text);
        a->setObjectName(QStringLiteral("Vorlage%1").arg(kind));
        connect(a, &QAction::triggered, this, [this, kind] { RunDbAction([this, kind] { vorlage(kind); }); });
        return a;
    };
    ActionRechnung = addItem(QStringLiteral("&Rechnung übernehmen"), DocKindRechnung);
    ActionOPRechnung = addItem(QStringLiteral("OP-Rechnung übernehmen"), DocKindOPRechnung);
    addItem(QStringLiteral("Rechnung aus Ablage übernehmen"), DocKindRechnung + DocKindArchive);
    addItem(QStringLiteral("Rechnungs&vorlage übernehmen"), DocKindRgVorlage);
    VorlageMenu->addAction(QStringLiteral("A&bbruch"));
    connect(VorlageMenu, &QMenu::aboutToShow, this, [this] { updateVorlageMenu(); });
    for (QWidget* w : {static_cast<QWidget*>(EditObjektNr), static_cast<QWidget*>(EditKundenNr),
             static_cast<QWidget*>(EditBeschreibung)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
            [this, w](const QPoint& at) { VorlageMenu->popup(w->mapToGlobal(at)); });
    }

    // Line text under the grid.
    MemoText = addLineTextMemo(2, [this] { editLineText(); });
    connect(Grid, &DbGrid::dblClick, this, [this] { gridDblClick(); });
    bindGridAltW([this] { gridDblClick(); });
    bindColumnEntry(QStringLiteral("S_Kurztext"), [this] {
        if (!textEditing_)
            editLineText();
    });

    // Extra texts, long description and extra addresses.
    addTextsPage({QStringLiteral("Vorspanntext individuell"), QStringLiteral("R_VorspannText")},
        {QStringLiteral("Nachspanntext individuell"), QStringLiteral("R_NachspannText")},
        QStringLiteral("Langbez."));
    addExtraAddressEdits();

    // A number typed in service mode passes the same checks as the renumbering dialog.
    Table* h = header();
    savedBeforePost_ = h->beforePost;
    h->beforePost = [this](Table& t) {
        if (savedBeforePost_)
            savedBeforePost_(t);
        CheckTypedGutschriftNr(t);
    };

    finishSetup();
}

TF_GsEdit::~TF_GsEdit()
{
    if (Table* h = header())
        h->beforePost = savedBeforePost_;
    if (F_GsEdit == this)
        F_GsEdit = nullptr;
}

void TF_GsEdit::prepareExisting()
{
    Table* h = header();
    changeable_ = Int(*h, "R_Creator") == 1;
    updateObjectId();
    if (Int(*h, "R_PrintFormNo") < 1) {
        h->edit();
        SetInt(*h, "R_PrintFormNo", GsDefaultPrintForm());
        h->post();
    }
    Table* l = lines();
    if (!l->isEmpty() && Int(*l, "S_PosNr") < PosNrFirst)
        NormalizeAllPosNr(*l);
    l->first();
}

bool TF_GsEdit::event(QEvent* e)
{
    if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) && EditRNr) {
        EditRNr->setDataReadOnly(!IsServiceMode());
        EditKundenNr->setDataReadOnly(!changeable_);
        EditKMatch->setDataReadOnly(!changeable_);
    }
    return DocumentEditorWindow::event(e);
}

void TF_GsEdit::updateVorlageMenu()
{
    ActionRechnung->setEnabled(fresh_);
    ActionOPRechnung->setEnabled(fresh_);
}

void TF_GsEdit::lineArticle()
{
    Table& l = *lines();
    if (!l.isEmpty() && Int(l, "S_PosArt") >= PosArtText)
        return;
    const int current = l.isEmpty() ? 0 : Int(l, "S_MatID");
    QString sort = pickerSortField(QStringLiteral("Artikel"));
    const int id = SelectArtikelID(current, DataModule1->GetArtikelObjId(current), 400, 100, 100, sort);
    keepPickerSortField(QStringLiteral("Artikel"), sort);
    // An article that is gone changes nothing.
    if (id != current && id != 0)
        FillDocLineFromArticle(*DataModule1, l, id);
}

void TF_GsEdit::lineService()
{
    Table& l = *lines();
    if (!l.isEmpty() && Int(l, "S_PosArt") >= PosArtText)
        return;
    const int current = l.isEmpty() ? 0 : Int(l, "S_MatID");
    QString sort = pickerSortField(QStringLiteral("Taetig"));
    const int id
        = SelectTaetigID(current, 400, 100, 100, l.isEmpty() ? QString() : Str(l, "S_Kurztext"), sort);
    keepPickerSortField(QStringLiteral("Taetig"), sort);
    if (id != 0 && !FillDocLineFromService(*DataModule1, l, id, DefaultMwstKz))
        ShowErrorBox(QStringLiteral("Datenbank-Eintrag nicht gefunden!"));
}

void TF_GsEdit::lineCostType()
{
    Table& l = *lines();
    if (!l.isEmpty() && Int(l, "S_PosArt") >= PosArtText)
        return;
    const int current = l.isEmpty() ? 0 : Int(l, "S_ErloesKonto");
    const int nr = SelectKostart(current, 280, 100, 100, QStringLiteral("A_Nr"));
    if (nr == current || nr == 0)
        return;
    DocLineEditState(l);
    SetInt(l, "S_ErloesKonto", nr);
    l.post();
    Grid->setFocus();
}

void TF_GsEdit::vorlage(int docKind)
{
    QString nr;
    const int objektNr = DataModule1->GetObjektNrById(objectId());
    if (!SelectVorlage(
            docKind, 240, 100, 100, QStringLiteral("R_IObjektNr"), DocKindSelectTitle(docKind), objektNr, nr))
        return;
    takeOverDocument(docKind, nr);
    Grid->setFocus();
}

int TF_GsEdit::takeOverDocument(int docKind, const QString& nr)
{
    TDataModule1& dm = *DataModule1;
    Table source(DocKindDatabase(docKind), DocKindKopfTable(docKind));
    if (!OpenFirstStoredRow(source, {QStringLiteral("R_Nr")}, {nr}))
        return 0;
    Table& h = *header();
    Table& l = *lines();
    l.checkBrowseMode();
    EnsureEditState(&h);
    TakeOverGutschriftHeader(h, source);
    h.post();
    fresh_ = false;
    const int taken = TakeOverDocLines(dm, l, Int(h, "R_ID"), docKind, Int(source, "R_ID"), nr,
        [](int kind) { return GutschriftLineQuelle(kind); });
    if (taken == 0) {
        ShowErrorBox(QStringLiteral("Es wurden keine gültigen Datensätze gefunden!"));
        return 0;
    }
    CalcDocTotalsKeepLines(l, h);
    h.post();
    return taken;
}

void TF_GsEdit::datumCommand(DbEdit* edit)
{
    Table& h = *header();
    PickDateForDbEdit(edit);
    // The lines follow the VAT period of the credit-note date, also after a cancel.
    CalcDocTotalsRecalcLines(*lines(), h);
    if (h.state() == dsEdit)
        h.post();
    lines()->refresh();
    h.refresh();
}

void TF_GsEdit::rnrCommand()
{
    ChangeDocNumber(NrKindGutschrift, ControlScreenX(EditRNr), ControlScreenY(EditRNr) + 22, 190, *header(),
        QStringLiteral("Gutschriftnummer"), QStringLiteral("R_DatumDruck"));
}

void TF_GsEdit::editLineText()
{
    Table& l = *lines();
    if (l.isEmpty() || textEditing_)
        return;
    textEditing_ = true;
    setRowColouring(false);
    Grid->setRowSelect(true);
    DBNavigator->setEnabled(false);
    auto restore = qScopeGuard([this] {
        textEditing_ = false;
        setRowColouring(true);
        Grid->setRowSelect(false);
        DBNavigator->setEnabled(true);
    });
    EditDbRichText(this, MemoText, l.fieldByName(QStringLiteral("S_EPreis")));
    Grid->setSelectedIndex(Grid->columnIndexOfField(QStringLiteral("S_EPreis")));
}

void TF_GsEdit::gridDblClick()
{
    Table& l = *lines();
    if (l.isEmpty() || Int(l, "S_PosArt") >= PosArtText)
        return;
    const QString field = Grid->selectedFieldName();
    RunDbAction([this, &l, field] {
        if (field == QStringLiteral("S_Menge")) {
            if (Int(l, "S_PosTyp", PosTypManuell) == PosTypTaetig)
                lineService();
            else
                lineArticle();
        } else if (field == QStringLiteral("S_Mwst")) {
            int kz = Int(l, "S_MwstKz");
            double rate = 0;
            QString shortText, longText;
            if (SelectMwst(kz, rate, shortText, longText, 100, 100)) {
                DocLineEditState(l);
                SetInt(l, "S_MwstKz", kz);
            }
        } else if (field == QStringLiteral("S_MengBez")) {
            QString unit;
            const QString old = Str(l, "S_MengBez");
            SelectMengEinh(old, 240, 100, 100, {}, unit);
            if (unit != old) {
                DocLineEditState(l);
                SetStr(l, "S_MengBez", unit);
                l.post();
            }
        }
    });
}

bool EditGutschrift(const QString& gsNr)
{
    TDataModule1& dm = *DataModule1;
    OpenGsTables(dm);
    auto close = qScopeGuard([&dm] { CloseGsTables(dm); });
    Table& h = *dm.TabGsKopf;
    const bool isNew = gsNr.isEmpty();
    bool booked = false;
    int id = 0;
    if (!isNew) {
        if (!h.locate(QStringLiteral("R_Nr"), gsNr))
            return false;
        id = Int(h, "R_ID");
        booked = (Int(h, "R_Buchung") & BuchungGebucht) != 0;
        if (booked)
            BookGutschriftUmsatz(dm, h, true);
    }
    // What was taken back is booked again with the amounts after editing, whatever happened.
    auto rebook = qScopeGuard([&] {
        if (!booked || !h.locate(QStringLiteral("R_ID"), id))
            return;
        try {
            h.checkBrowseMode();
            CheckCreditWithinInvoice(h);
            BookGutschriftUmsatz(dm, h, false);
        } catch (const std::exception& e) {
            // Its turnover is no longer booked: the flag must say so.
            RunDbAction([&h] {
                h.edit();
                SetInt(h, "R_Buchung", Int(h, "R_Buchung") & ~BuchungGebucht);
                h.post();
            });
            ShowErrorBox(QStringLiteral("Die Gutschrift %1 konnte nicht wieder gebucht werden und ist jetzt "
                                        "ungebucht.\r")
                             .arg(Str(h, "R_Nr"))
                + ExceptionText(e));
        }
    });
    TF_GsEdit w(isNew, FindMainForm());
    F_GsEdit = &w;
    if (!isNew)
        RunDbAction([&w] { w.prepareExisting(); });
    w.runModal();
    F_GsEdit = nullptr;
    return true;
}

void RegisterGsEditHooks()
{
    DocLineUi().FocusGsEditField = [](const QString& name) {
        if (F_GsEdit)
            F_GsEdit->selectGridField(name);
    };
}
