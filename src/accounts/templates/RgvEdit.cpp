#include "accounts/templates/RgvEdit.h"

#include "accounts/templates/RgvEditRules.h"
#include "accounts/templates/RgvListRules.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MwstLookup.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DataToolHeader.h"
#include "core/documents/DsTools.h"
#include "core/documents/Nummern.h"
#include "core/documents/PosNr.h"
#include "core/rules/DataModuleRules.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/ui/DbAction.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/DbRichEdit.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "shell/dialogs/Kalender.h"
#include "shell/texts/DbRtfDlg.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace
{

using RowValue::Int;
using RowValue::SetInt;
using RowValue::SetStr;
using RowValue::Str;

DocumentEditorSpec RgvEditSpec(RgvEditTables& t)
{
    DocumentEditorSpec s;
    s.objectName = QStringLiteral("F_RgvEdit");
    s.captionNew = QStringLiteral("Layout Rechnungsformular");
    s.captionEdit = QStringLiteral("Layout Rechnungsformular");
    s.helpPage = QStringLiteral("Dauerrechnungen.html");
    s.placementFile = QStringLiteral("VRPlan01.ini");
    s.placementSection = QStringLiteral("RgvEdit");
    s.gridName = QStringLiteral("GridRgvSatz");
    s.headerSource = &t.DsRgvKopf;
    s.lineSource = &t.DsRgvSatz;
    s.lineColumns = {{QStringLiteral("S_PosNr"), QStringLiteral("Pos"), 60},
        {QStringLiteral("PosartText"), QStringLiteral("Posart"), 60},
        {QStringLiteral("S_Menge"), QStringLiteral("Mge"), 60},
        {QStringLiteral("S_MengBez"), QStringLiteral("Einheit"), 60},
        {QStringLiteral("S_Kurztext"), QStringLiteral("Rechnungstext"), 240},
        {QStringLiteral("S_EPreis"), QStringLiteral("E.-Preis"), 80},
        {QStringLiteral("S_Mwst"), QStringLiteral("St %"), 50},
        {QStringLiteral("S_MwstBetrag"), QStringLiteral("Mwst"), 70, {}, true, {}, true},
        {QStringLiteral("S_Netto"), QStringLiteral("Netto"), 80, {}, true, {}, true},
        {QStringLiteral("S_Brutto"), QStringLiteral("Brutto"), 80, {}, true, {}, true}};
    s.initNewHeader = InitRgvHeader;
    s.keepEmptyNew = true;
    s.onObjectChosen = [](Table& h, int objektNr) { SetStr(h, "R_Nr", NextRgvNumber(objektNr)); };
    return s;
}

} // namespace

RgvEditTables::RgvEditTables()
    : TabRgvKopf(QStringLiteral("TuloDB"), QStringLiteral("RgvKopf.DB"))
    , TabRgvSatz(QStringLiteral("TuloDB"), QStringLiteral("RgvSatz.DB"))
    , DsRgvKopf(&TabRgvKopf)
    , DsRgvSatz(&TabRgvSatz)
{
    TabRgvKopf.setObjectName(QStringLiteral("TabRgvKopf"));
    TabRgvSatz.setObjectName(QStringLiteral("TabRgvSatz"));
    DsRgvKopf.setObjectName(QStringLiteral("DsRgvKopf"));
    DsRgvSatz.setObjectName(QStringLiteral("DsRgvSatz"));
    TabRgvSatz.setIndexName(QStringLiteral("S_IRef"));
    TabRgvSatz.setMasterSource(&TabRgvKopf);
    TabRgvSatz.setMasterFields(QStringLiteral("R_ID"));
    InstallRgvHeaderRules(TabRgvKopf);
}

TF_RgvEdit::TF_RgvEdit(RgvEditTables& tables, bool isNew, QWidget* parent)
    : DocumentEditorWindow(RgvEditSpec(tables), isNew, parent)
    , tables_(tables)
{
    setWindowTitle(QStringLiteral("Rechnungsvorlage bearbeiten"));
    if (tables_.TabRgvSatz.isActive())
        rules_ = InstallRgvLineRules(tables_.TabRgvSatz, tables_.TabRgvKopf);

    // Header.
    EditObjektNr = addHeaderEdit(
        0, 0, QStringLiteral("&Objekt"), QStringLiteral("EditObjektNr"), QStringLiteral("R_ObjektNr"));
    EditObjektNr->setDataReadOnly(true);
    bindCommand(EditObjektNr, [this] { pickObject(); });
    addHeaderEdit(0, 1, {}, QStringLiteral("EditOMatch"), QStringLiteral("R_OMatch"))->setDataReadOnly(true);
    EditKundenNr = addHeaderEdit(
        1, 0, QStringLiteral("K&unde"), QStringLiteral("EditKundenNr"), QStringLiteral("R_KundenNr"));
    EditKundenNr->setDataReadOnly(true);
    bindCommand(EditKundenNr, [this] { pickCustomer(); });
    DbEdit* kMatch = addHeaderEdit(1, 1, {}, QStringLiteral("EditKMatch"), QStringLiteral("R_KMatch"));
    kMatch->setDataReadOnly(true);
    bindCommand(kMatch, [this] { pickCustomer(); });
    EditRNr
        = addHeaderEdit(2, 0, QStringLiteral("Lfd-Nr."), QStringLiteral("EditRNr"), QStringLiteral("R_Nr"));
    const struct {
        const char* label;
        const char* field;
    } address[] = {{"Name 1", "R_OName1"}, {"Name 2", "R_OName2"}, {"Name 3", "R_OName3"},
        {"Straße", "R_OStrasse"}, {"Plz/Ort", "R_OPlz"}, {nullptr, "R_OOrt"}};
    int row = 3;
    for (const auto& a : address) {
        const QString field = QString::fromLatin1(a.field);
        DbEdit* e = addHeaderEdit(a.label ? row : row - 1, a.label ? 0 : 1,
            a.label ? QString::fromUtf8(a.label) : QString(), QStringLiteral("Edit") + field.mid(2), field);
        addAddressMenu(e);
        if (a.label)
            ++row;
    }
    EditZahlBed = addHeaderEdit(
        0, 2, QStringLiteral("&Zahlbed."), QStringLiteral("EditZahlBed"), QStringLiteral("R_ZahlBed"), 2);
    EditZahlBed->setDataReadOnly(true);
    bindCommand(EditZahlBed, [this] { pickPaymentTerms(); });
    addHeaderEdit(1, 2, QStringLiteral("Skonto Tage"), QStringLiteral("EditZahlBedTage"),
        QStringLiteral("R_ZahlBedTage"));
    addHeaderEdit(1, 3, QStringLiteral("Skonto %"), QStringLiteral("EditZahlBedSkonto"),
        QStringLiteral("R_ZahlBedSkonto"));
    addHeaderEdit(2, 2, QStringLiteral("Skonto Tage"), QStringLiteral("EditZahlBedTage2"),
        QStringLiteral("R_ZahlBedTage2"));
    addHeaderEdit(2, 3, QStringLiteral("Skonto %"), QStringLiteral("EditZahlBedSkonto2"),
        QStringLiteral("R_ZahlBedSkonto2"));
    addHeaderEdit(3, 2, QStringLiteral("Netto Tage"), QStringLiteral("EditZahlBedNettoTage"),
        QStringLiteral("R_ZahlBedNettoTage"));
    EditDatum = addHeaderEdit(
        3, 3, QStringLiteral("Rg.nicht vor"), QStringLiteral("EditDatum"), QStringLiteral("R_DatumDruck"));
    EditDatum->setToolTip(QStringLiteral("Ändern: Doppelclick"));
    bindCommand(EditDatum, [this] { datumCommand(); });
    EditBetreuer = addHeaderEdit(
        4, 2, QStringLiteral("Sachbearb."), QStringLiteral("EditBetreuer"), QStringLiteral("R_Betreuer"));
    bindCommand(EditBetreuer,
        [this] { PickPersonalToField(EditBetreuer, *header()->fieldByName(QStringLiteral("R_Betreuer"))); });
    auto* g = static_cast<QGridLayout*>(HeaderPanel->layout());
    auto* intervallLabel = new QLabel(QStringLiteral("Z.-Intervall"), HeaderPanel);
    CbIntervall = new DbLookupComboBox(HeaderPanel);
    CbIntervall->setObjectName(QStringLiteral("CbIntervall"));
    CbIntervall->setToolTip(QStringLiteral("Intervall für Rechnungserstellung auswählen"));
    CbIntervall->setMaxVisibleItems(8);
    CbIntervall->setDataSource(&tables_.DsRgvKopf);
    CbIntervall->setDataField(QStringLiteral("R_Intervall"));
    if (DataModule1)
        CbIntervall->setListSource(
            DataModule1->TabDefYearH, QStringLiteral("I_DefNo"), QStringLiteral("I_Comment"));
    connect(CbIntervall, &DbLookupComboBox::closeUp, this,
        [this] { RunDbAction([this] { intervallChosen(); }); });
    intervallLabel->setBuddy(CbIntervall);
    g->addWidget(intervallLabel, 4, 6);
    g->addWidget(CbIntervall, 4, 7);
    EditPrintForm = addHeaderEdit(5, 2, QStringLiteral("Druckformular"), QStringLiteral("EditPrintForm"),
        QStringLiteral("R_PrintFormNo"));
    EditPrintForm->setDataReadOnly(true);
    bindCommand(EditPrintForm, [this] { printFormCommand(); });
    TextPrintForm = new QLabel(HeaderPanel);
    TextPrintForm->setObjectName(QStringLiteral("TextPrintForm"));
    g->addWidget(TextPrintForm, 5, 6, 1, 2);
    addHeaderEdit(6, 2, QStringLiteral("Beschreibung"), QStringLiteral("EditBeschreibung"),
        QStringLiteral("R_Beschreibung"), 2);
    btnBerechnen = new QPushButton(QStringLiteral("Berechnen"), HeaderPanel);
    btnBerechnen->setObjectName(QStringLiteral("btnBerechnen"));
    connect(btnBerechnen, &QPushButton::clicked, this, [this] { RunDbAction([this] { berechnen(); }); });
    g->addWidget(btnBerechnen, 6, 0);

    // Line buttons; F3/F4 act in the grid, F6 in the window.
    btnVorlage = addLineCommand(0, QStringLiteral("Vorlage (F6)"), QStringLiteral("btnVorlage"),
        [this] { VorlageMenu->popup(btnVorlage->mapToGlobal(QPoint(0, btnVorlage->height()))); });
    btnArtikel = addLineCommand(
        Qt::Key_F3, QStringLiteral("Artikel (F3)"), QStringLiteral("btnArtikel"), [this] { lineArticle(); });
    btnLeistung = addLineCommand(Qt::Key_F4, QStringLiteral("Leistung (F4)"), QStringLiteral("btnLeistung"),
        [this] { lineService(); });

    VorlageMenu = new QMenu(this);
    VorlageMenu->setObjectName(QStringLiteral("PopupVorlage"));
    const struct {
        const char* text;
        int kind;
    } kinds[] = {{"Rechnungs&vorlage übernehmen", DocKindRgVorlage}, {"&Angebot übernehmen", DocKindAngebot},
        {"A&uftrag übernehmen", DocKindAuftrag}, {"&Lieferschein übernehmen", DocKindLieferschein},
        {"&Rechnung übernehmen", DocKindRechnung}, {"Gutschrift übernehmen", DocKindGutschrift},
        {"Angebot aus Ablage einfügen", DocKindAngebot + DocKindArchive},
        {"Auftrag aus Ablage einfügen", DocKindAuftrag + DocKindArchive},
        {"Lieferschein aus Ablage einfügen", DocKindLieferschein + DocKindArchive},
        {"Rechnung aus Ablage einfügen", DocKindRechnung + DocKindArchive},
        {"Gutschrift aus Ablage einfügen", DocKindGutschrift + DocKindArchive}};
    for (const auto& k : kinds) {
        QAction* a = VorlageMenu->addAction(QString::fromUtf8(k.text));
        a->setObjectName(QStringLiteral("Vorlage%1").arg(k.kind));
        const int kind = k.kind;
        connect(a, &QAction::triggered, this, [this, kind] { RunDbAction([this, kind] { vorlage(kind); }); });
        if (kind == DocKindRgVorlage)
            VorlageMenu->setDefaultAction(a);
    }
    VorlageMenu->addAction(QStringLiteral("A&bbruch"))->setObjectName(QStringLiteral("VorlageAbbruch"));

    // Line text and the calculation panel of the current line.
    MemoText = addLineTextMemo(2, [this] { editLineText(); });
    auto* pos = static_cast<QVBoxLayout*>(TsPositionen->layout());
    auto* calc = new QWidget(TsPositionen);
    calc->setObjectName(QStringLiteral("PanelBerechnung"));
    auto* cg = new QGridLayout(calc);
    cg->setContentsMargins(2, 2, 2, 2);
    cg->addWidget(new QLabel(QStringLiteral("Berechnung"), calc), 0, 0);
    CbRechmode = new DbLookupComboBox(calc);
    CbRechmode->setObjectName(QStringLiteral("CbRechmode"));
    CbRechmode->setDataSource(&tables_.DsRgvSatz);
    CbRechmode->setDataField(QStringLiteral("S_Rechmode"));
    if (DataModule1)
        CbRechmode->setListSource(DataModule1->TabRechMode, QStringLiteral("B_Nr"), QStringLiteral("B_Lang"));
    cg->addWidget(CbRechmode, 0, 1);
    auto addLineEdit
        = [this, calc, cg](int column, const QString& label, const QString& name, const QString& field) {
              auto* l = new QLabel(label, calc);
              auto* e = new DbEdit(calc);
              e->setObjectName(name);
              e->setDataSource(&tables_.DsRgvSatz);
              e->setDataField(field);
              l->setBuddy(e);
              cg->addWidget(l, 0, column);
              cg->addWidget(e, 0, column + 1);
              return e;
          };
    EditKostenart = addLineEdit(
        2, QStringLiteral("K&ostenart"), QStringLiteral("EditKostenart"), QStringLiteral("S_ErloesKonto"));
    bindCommand(EditKostenart, [this] { lineCostType(); });
    addLineEdit(4, QStringLiteral("Art./Lst-Nr."), QStringLiteral("EditSrcNr"), QStringLiteral("S_SrcNr"))
        ->setDataReadOnly(true);
    addLineEdit(6, QStringLiteral("Kurztext"), QStringLiteral("EditKurztext"), QStringLiteral("S_Kurztext"));
    pos->insertWidget(3, calc);

    Grid->onKeyDown = [this](int& key, Qt::KeyboardModifiers m) { gridKey(key, m); };
    Grid->installEventFilter(this);
    connect(Grid, &DbGrid::dblClick, this, [this] { gridCommand(Grid->selectedFieldName()); });
    bindColumnEntry(QStringLiteral("S_Kurztext"), [this] {
        if (!textEditing_ && Grid->hasFocus())
            editLineText();
    });
    ChainHandler(tables_.TabRgvSatz.afterScroll, [this](Table&) { lineMoved(); });
    ChainHandler(tables_.TabRgvKopf.afterScroll, [this](Table&) { updatePrintFormTitle(); });
    ChainHandler(tables_.TabRgvKopf.afterPost, [this](Table&) { updatePrintFormTitle(); });

    finishSetup();
}

TF_RgvEdit::~TF_RgvEdit()
{
    // The cursors outlive the window: their handlers must not reach it.
    tables_.TabRgvSatz.afterScroll = {};
    tables_.TabRgvKopf.afterScroll = {};
    tables_.TabRgvKopf.afterPost = {};
}

void TF_RgvEdit::prepareExisting()
{
    Table& h = *header();
    updateObjectId();
    if (Int(h, "R_PrintFormNo") < 1) {
        h.edit();
        SetInt(h, "R_PrintFormNo", DefaultDocumentPrintForm(NrKindRechnung));
        h.post();
    }
    lines()->first();
    updatePrintFormTitle();
    lineMoved();
}

void TF_RgvEdit::beginLineEdit()
{
    Table& l = *lines();
    if (l.state() == dsEdit || l.state() == dsInsert)
        return;
    if (l.isEmpty())
        l.append();
    else
        l.edit();
}

void TF_RgvEdit::lineArticle()
{
    Table& l = *lines();
    if (!l.isEmpty() && Int(l, "S_PosArt") >= PosArtText)
        return;
    const int current = l.isEmpty() ? 0 : Int(l, "S_MatID");
    QString sort = pickerSortField(QStringLiteral("Artikel"));
    const int id
        = SelectArtikelID(current, 0, 400, ControlScreenX(this) + 100, ControlScreenY(this) + 100, sort);
    keepPickerSortField(QStringLiteral("Artikel"), sort);
    if (id == 0)
        return;
    beginLineEdit();
    if (FillRgvLineFromArticle(l, id))
        l.post();
}

void TF_RgvEdit::lineService()
{
    Table& l = *lines();
    if (!l.isEmpty() && Int(l, "S_PosArt") >= PosArtText)
        return;
    const int current = l.isEmpty() ? 0 : Int(l, "S_MatID");
    QString sort = pickerSortField(QStringLiteral("Taetig"));
    const int id = SelectTaetigID(current, 400, ControlScreenX(this) + 100, ControlScreenY(this) + 100,
        l.isEmpty() ? QString() : Str(l, "S_Kurztext"), sort);
    keepPickerSortField(QStringLiteral("Taetig"), sort);
    if (id == 0)
        return;
    beginLineEdit();
    if (FillRgvLineFromService(l, *header(), id))
        l.post();
}

void TF_RgvEdit::lineCostType()
{
    Table& l = *lines();
    if (l.isEmpty() || Int(l, "S_PosArt") >= PosArtText)
        return;
    const int current = Int(l, "S_ErloesKonto");
    const int nr = SelectKostart(
        current, 280, ControlScreenX(this) + 100, ControlScreenY(this) + 100, QStringLiteral("A_Nr"));
    if (nr == current || nr == 0)
        return;
    beginLineEdit();
    SetInt(l, "S_ErloesKonto", nr);
}

void TF_RgvEdit::vorlage(int docKind)
{
    if (textEditing_)
        return;
    SetPosNrInsertKey(0);
    // The template itself is not offered as its own source.
    QString nr = docKind == DocKindRgVorlage ? Str(*header(), "R_Nr") : QString();
    if (!SelectVorlage(docKind, 240, ControlScreenX(this) + 100, ControlScreenY(this) + 100,
            QStringLiteral("R_IObjektNr"), DocKindSelectTitle(docKind), 0, nr))
        return;
    takeOver(docKind, nr);
}

int TF_RgvEdit::takeOver(int docKind, const QString& nr)
{
    const int taken = TakeOverIntoRgv(*header(), *lines(), *rules_, docKind, nr);
    updateObjectId();
    return taken;
}

void TF_RgvEdit::datumCommand()
{
    Table& h = *header();
    PickDateForDbEdit(EditDatum);
    h.checkBrowseMode();
    CalcDocTotalsRecalcLines(*lines(), h);
    h.checkBrowseMode();
    lines()->refresh();
    h.refresh();
}

void TF_RgvEdit::printFormCommand()
{
    SelectPrintFormNo(
        EditPrintForm, header()->fieldByName(QStringLiteral("R_PrintFormNo")), kRgvFormType, true);
    updatePrintFormTitle();
}

void TF_RgvEdit::updatePrintFormTitle()
{
    Table* h = header();
    if (!TextPrintForm || !h || !h->isActive() || h->isEmpty())
        return;
    const int variant = Int(*h, "R_PrintFormNo");
    TextPrintForm->setText(variant > 0 ? GetPrintFormTitle(variant) : QString());
}

void TF_RgvEdit::intervallChosen()
{
    Table& h = *header();
    QString comment;
    DataModule1->GetIvDefComment(Int(h, "R_Intervall"), comment);
    if (h.state() != dsEdit && h.state() != dsInsert)
        h.edit();
    SetStr(h, "R_IVname", comment);
}

void TF_RgvEdit::berechnen()
{
    Table& h = *header();
    Table& l = *lines();
    if (h.state() != dsEdit && h.state() != dsInsert)
        h.edit();
    RowValue::SetDate(h, "R_DatumErstell", QDate::currentDate());
    l.checkBrowseMode();
    h.post();
    CalcDocTotals(l, h, true);
    h.checkBrowseMode();
    l.refresh();
    h.refresh();
}

void TF_RgvEdit::editLineText()
{
    Table& l = *lines();
    if (l.isEmpty() || textEditing_)
        return;
    textEditing_ = true;
    setRowColouring(false);
    Grid->setRowSelect(true);
    DBNavigator->setEnabled(false);
    for (QPushButton* b : {btnVorlage, btnArtikel, btnLeistung})
        b->setEnabled(false);
    auto restore = qScopeGuard([this] {
        textEditing_ = false;
        setRowColouring(true);
        Grid->setRowSelect(false);
        DBNavigator->setEnabled(true);
        for (QPushButton* b : {btnVorlage, btnArtikel, btnLeistung})
            b->setEnabled(true);
    });
    EditDbRichText(this, MemoText, l.fieldByName(QStringLiteral("S_EPreis")));
    Grid->setSelectedIndex(
        Grid->columnIndexOfField(forward_ ? QStringLiteral("S_EPreis") : QStringLiteral("S_MengBez")));
}

void TF_RgvEdit::lineMoved()
{
    if (CbRechmode)
        CbRechmode->setEnabled(currentPosArt() < PosArtText);
}

void TF_RgvEdit::gridCommand(const QString& field)
{
    Table& l = *lines();
    if (l.isEmpty() || Int(l, "S_PosArt") >= PosArtText)
        return;
    RunDbAction([this, &l, field] {
        if (field == QStringLiteral("S_Menge") || field == QStringLiteral("S_Kurztext")) {
            if (Int(l, "S_Origin") == 8)
                lineService();
            else
                lineArticle();
        } else if (field == QStringLiteral("S_Mwst")) {
            int kz = Int(l, "S_MwstKz", DefaultMwstKz);
            double rate = 0;
            QString shortText, longText;
            if (SelectMwst(
                    kz, rate, shortText, longText, ControlScreenX(this) + 100, ControlScreenY(this) + 100)) {
                beginLineEdit();
                SetInt(l, "S_MwstKz", kz);
            }
        } else if (field == QStringLiteral("S_MengBez")) {
            QString unit;
            const QString old = Str(l, "S_MengBez");
            SelectMengEinh(old, 240, ControlScreenX(this) + 100, ControlScreenY(this) + 100, {}, unit);
            if (unit != old) {
                beginLineEdit();
                SetStr(l, "S_MengBez", unit);
                l.post();
            }
        }
    });
}

void TF_RgvEdit::gridKey(int& key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mods
        = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        forward_ = key == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
    } else if (key == Qt::Key_F7 && mods == Qt::NoModifier) {
        key = 0;
        return;
    } else if (key == Qt::Key_W && mods == Qt::AltModifier) {
        key = 0;
        const QString field = Grid->selectedFieldName();
        if (field == QStringLiteral("S_Menge") || field == QStringLiteral("S_Mwst")
            || field == QStringLiteral("S_MengBez"))
            gridCommand(field);
        return;
    }
    gridKeyDown(key, modifiers);
}

void TF_RgvEdit::refuseGridWithoutObject()
{
    if (refusing_)
        return;
    refusing_ = true;
    auto done = qScopeGuard([this] { refusing_ = false; });
    EditObjektNr->setFocus();
    ShowErrorBox(QStringLiteral("Sie müssen eine gültige Objektnummer eingeben!"));
    EditObjektNr->setFocus();
}

void TF_RgvEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F6 && e->modifiers() == Qt::NoModifier && isNew() && !Grid->hasFocus()
        && btnVorlage->isEnabled() && !textEditing_) {
        VorlageMenu->popup(btnVorlage->mapToGlobal(QPoint(0, btnVorlage->height())));
        return;
    }
    DocumentEditorWindow::keyPressEvent(e);
}

bool TF_RgvEdit::focusNextPrevChild(bool next)
{
    forward_ = next;
    return DocumentEditorWindow::focusNextPrevChild(next);
}

bool TF_RgvEdit::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Grid && e->type() == QEvent::FocusIn && !refusing_) {
        Table* h = header();
        if (h && h->isActive() && Int(*h, "R_ObjektNr") == 0) {
            QMetaObject::invokeMethod(
                this, [this] { refuseGridWithoutObject(); }, Qt::QueuedConnection);
            return true;
        }
    }
    return DocumentEditorWindow::eventFilter(watched, e);
}

int EditRgv(int rId)
{
    TDataModule1& dm = *DataModule1;
    RgvEditTables tables;
    const bool defYearOpen = dm.TabDefYearH->isActive();
    const bool rechModeOpen = dm.TabRechMode->isActive();
    const bool posArtOpen = dm.TabPosArt->isActive();
    auto close = qScopeGuard([&] {
        RunDbAction([&] {
            tables.TabRgvSatz.close();
            tables.TabRgvKopf.close();
        });
        if (!defYearOpen)
            dm.TabDefYearH->close();
        if (!rechModeOpen)
            dm.TabRechMode->close();
        if (!posArtOpen)
            dm.TabPosArt->close();
    });
    // The position kind is shown and chosen by its name.
    tables.TabRgvSatz.addLookupField(QStringLiteral("PosartText"), ftString, 10, QStringLiteral("S_PosArt"),
        dm.TabPosArt, QStringLiteral("A_Nr"), QStringLiteral("A_Text"));
    if (!posArtOpen)
        dm.TabPosArt->open();
    tables.TabRgvKopf.open();
    tables.TabRgvSatz.open();
    if (!defYearOpen)
        dm.TabDefYearH->open();
    if (!rechModeOpen)
        dm.TabRechMode->open();
    const bool isNew = rId == 0;
    if (!isNew && !tables.TabRgvKopf.locate(QStringLiteral("R_ID"), rId)) {
        ShowErrorBox(QStringLiteral("Datenbank-Eintrag nicht gefunden!"));
        return 0;
    }
    TF_RgvEdit w(tables, isNew, FindMainForm());
    if (!isNew)
        RunDbAction([&w] { w.prepareExisting(); });
    w.runModal();
    int id = 0;
    RunDbAction([&] {
        for (Table* t : {&tables.TabRgvSatz, &tables.TabRgvKopf})
            t->checkBrowseMode();
        if (!tables.TabRgvKopf.isEmpty())
            id = Int(tables.TabRgvKopf, "R_ID");
    });
    return id;
}
