/*
 * Shows the calculation sheet of one quotation as a modal dialog over the data module's shared
 * header and line tables, so edits here change those records directly. ShowCalcForm puts the
 * header table on the wanted quotation, recalculates, runs the dialog and settles open records
 * afterwards. Buttons, keys and double clicks in the grid lead to the same take-over and text
 * methods, with database work run inside RunDbAction. F_Calc is set only while the dialog runs,
 * which is how FocusCalcField reaches it.
 */
#include "sales/quotations/CalcForm.h"

#include "accounts/docframe/DocumentEditorWindow.h"
#include "accounts/docframe/PosArtRowColours.h"
#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/data/CommonDBGrid.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/PosNr.h"
#include "core/rules/DataModuleRulesDocLines.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/FormPlacement.h"
#include "printforms/registry/SelForm.h"
#include "sales/quotations/CalcSheetRules.h"
#include "shell/dialogs/DbSelect.h"
#include "shell/texts/DbRtfDlg.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>

#include <array>

// Does not own the dialog: it points at a local variable of ShowCalcForm and is null otherwise.
TF_Calc* F_Calc = nullptr;

namespace
{

constexpr int kCalcFormType = 39000;
const QString kCalcIni = QStringLiteral("VRPlan04.ini");
const QString kCalcSection = QStringLiteral("Kalkulation");

using RowValue::Int;
using RowValue::Str;

QPushButton* CalcButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // In a dialog, Enter would otherwise press an auto-default button while the user is typing in
    // a field.
    b->setAutoDefault(false);
    return b;
}

DbEdit* CalcEdit(QWidget* parent, const char* name, const char* field, bool readOnly)
{
    auto* e = new DbEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // Bound to the header table's current record, so the edit shows whichever quotation that table
    // stands on.
    e->bind(DataModule1->DsAngKopf, QString::fromLatin1(field));
    e->setDataReadOnly(readOnly);
    return e;
}

// A group of read-only figures: revenue, cost, profit, working time.
QGroupBox* CalcFigures(
    QWidget* parent, const QString& title, const char* suffix, const std::array<const char*, 4>& fields)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QStringLiteral("Group") + QString::fromLatin1(suffix));
    auto* grid = new QGridLayout(box);
    // Captions, names and the passed fields are matched by position, so callers must give revenue,
    // cost, profit and time in this order.
    const char* const captions[] = {"Erlös", "Kosten", "Gewinn", "Dauer"};
    const char* const names[] = {"EditErloes", "EditKosten", "EditGewinn", "EditDauer"};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(captions[i]), box), i, 0);
        // The suffix keeps the two groups apart: "Int" gives EditErloesInt, "Einsatz" gives
        // EditErloesEinsatz.
        const QByteArray name = QByteArray(names[i]) + suffix;
        grid->addWidget(CalcEdit(box, name.constData(), fields[size_t(i)], true), i, 1);
    }
    return box;
}

} // namespace

// Builds the widgets and binds them to the data module, which must already exist. No record is
// looked up here; ShowCalcForm positions the header table after construction and the bound
// controls follow.
TF_Calc::TF_Calc(int rId, const QString& angebotNr, QWidget* parent)
    : QDialog(parent)
    , rId_(rId)
    , angebotNr_(angebotNr)
{
    setObjectName(QStringLiteral("F_Calc"));
    setWindowTitle(QStringLiteral("Angebots-Kalkulationsblatt"));
    TDataModule1& dm = *DataModule1;

    // Quotation and settings.
    auto* top = new QHBoxLayout;
    auto* ids = new QGridLayout;
    EditKalkulation = NewNamed<QLineEdit>("EditKalkulation", CalcIdText(rId), this);
    EditKalkulation->setReadOnly(true);
    EditAngebot = NewNamed<QLineEdit>("EditAngebot", angebotNr, this);
    EditAngebot->setReadOnly(true);
    ids->addWidget(new QLabel(QStringLiteral("Kalkulation"), this), 0, 0);
    ids->addWidget(EditKalkulation, 0, 1);
    ids->addWidget(new QLabel(QStringLiteral("Angebot"), this), 1, 0);
    ids->addWidget(EditAngebot, 1, 1);
    top->addLayout(ids);
    auto* settings = NewNamed<QGroupBox>("GroupEinstellungen", QStringLiteral("Einstellungen"), this);
    auto* sg = new QGridLayout(settings);
    EditAufschlag = CalcEdit(settings, "EditAufschlag", "R_CalcAufschlag", false);
    EditRaten = CalcEdit(settings, "EditRaten", "R_CalcRaten", false);
    sg->addWidget(new QLabel(QStringLiteral("Aufschlag"), settings), 0, 0);
    sg->addWidget(EditAufschlag, 0, 1);
    sg->addWidget(new QLabel(QStringLiteral("Raten"), settings), 1, 0);
    sg->addWidget(EditRaten, 1, 1);
    top->addWidget(settings);
    top->addWidget(CalcFigures(this, QStringLiteral("Intervallwerte"), "Int",
        {"R_CalcBetragInt", "KostenIntervall", "GewinnIntervall", "R_CalczeitInt"}));
    top->addWidget(CalcFigures(this, QStringLiteral("Jahreswerte"), "Einsatz",
        {"R_CalcBetragEinsatz", "KostenEinsatz", "GewinnEinsatz", "R_CalczeitEinsatz"}));

    // Lines.
    GridCalc = NewNamed<DbGrid>("GridCalc", this);
    GridCalc->setDataSource(dm.DsAngSatz);
    QVector<DbGridColumn> columns;
    // The last four columns cannot be typed into; the interval among them is changed through the
    // picker that a double click opens.
    const struct {
        const char* field;
        const char* title;
        int width;
        bool readOnly;
    } kColumns[] = {{"S_PosNr", "Pos.", 50, false}, {"S_PosArt", "Art", 30, false},
        {"S_Menge", "Menge", 60, false}, {"S_MengBez", "Einheit", 55, false},
        {"S_BasisVkpreis", "Vk-Preis", 75, false}, {"S_BasisPreis", "Grundpreis", 75, false},
        {"S_BasisMinuten", "Minuten", 65, false}, {"S_Kurztext", "Kurztext", 200, false},
        {"AusIntText", "Intervall", 120, true}, {"S_Einsaetze", "Ausf/Jr", 50, true},
        {"S_GesamtPreis", "Jahrespreis", 85, true}, {"S_IntervallPreis", "Ratenbetrag", 85, true}};
    for (const auto& c : kColumns) {
        DbGridColumn column{QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width};
        column.readOnly = c.readOnly;
        columns.append(column);
    }
    GridCalc->setColumns(columns);
    // The delegate gets the address of colouring_, so editLineText can switch the row colours by
    // changing the flag alone. A view does not own its delegate, hence the grid as parent.
    GridCalc->setItemDelegate(new PosArtRowColours(dm.DsAngSatz, &colouring_, false, GridCalc));
    GridCalc->onKeyDown = [this](int& key, Qt::KeyboardModifiers modifiers) { gridKey(key, modifiers); };
    connect(GridCalc, &DbGrid::dblClick, this, [this] { gridDblClick(); });

    // Never part of the layout: it stays hidden here and serves pickInterval as the grid of its
    // selection.
    GridSelInterv = NewNamed<DbGrid>("GridSelInterv", this);
    GridSelInterv->setColumns({{QStringLiteral("CI_Text"), QStringLiteral("Intervall"), 200},
        {QStringLiteral("CI_ApJ"), QStringLiteral("Ausf/Jr"), 60}});
    GridSelInterv->hide();

    // Line text.
    PanelText = NewNamed<QLabel>("PanelText", QStringLiteral("Angebotstext hier eingeben"), this);
    PanelText->installEventFilter(this);
    MemoText = NewNamed<DbRichEdit>("MemoText", this);
    MemoText->bind(dm.DsAngSatz, QStringLiteral("S_Text"));
    // Typing directly into the memo is blocked; the text is changed through editLineText.
    MemoText->setDataReadOnly(true);
    MemoText->setMaximumHeight(80);
    // Mouse presses reach the viewport and not the memo itself, so the filter has to sit there.
    MemoText->viewport()->installEventFilter(this);

    // Commands.
    DBNavigator = NewNamed<DbNavigator>("DBNavigator", this);
    DBNavigator->setDataSource(dm.DsAngSatz);
    DBNavigator->setVisibleButtons({DbNavigator::First, DbNavigator::Last, DbNavigator::Insert,
        DbNavigator::Delete, DbNavigator::Post, DbNavigator::Refresh});
    // Marks the coming insert just as gridKey does for the Insert key, and does so before the
    // navigator acts.
    DBNavigator->beforeAction = [](DbNavigator::Button b) {
        if (b == DbNavigator::Insert)
            SetPosNrInsertKey(PosNrInsertKey);
    };
    btnArtikel = CalcButton(this, "btnArtikel", QStringLiteral("Artikel (F3)"));
    btnLeistung = CalcButton(this, "btnLeistung", QStringLiteral("Leistung (F4)"));
    btnRechnen = CalcButton(this, "btnRechnen", QStringLiteral("Rechnen"));
    btnDrucken = CalcButton(this, "btnDrucken", QStringLiteral("Druc&ken"));
    btnVorschau = CalcButton(this, "btnVorschau", QStringLiteral("Vorschau"));
    btnUebernehmen = CalcButton(this, "btnUebernehmen", QStringLiteral("Überneh&men"));
    btnAbbrechen = CalcButton(this, "btnAbbrechen", QStringLiteral("&Abbrechen"));
    btnSchliessen = CalcButton(this, "btnSchliessen", QStringLiteral("&Schließen"));
    connect(btnArtikel, &QPushButton::clicked, this, [this] { RunDbAction([this] { articleTakeOver(); }); });
    connect(btnLeistung, &QPushButton::clicked, this, [this] { RunDbAction([this] { serviceTakeOver(); }); });
    connect(btnRechnen, &QPushButton::clicked, this, [this] { RunDbAction([this] { recalc(); }); });
    // print wraps its own database steps, so neither print button needs RunDbAction here.
    connect(btnDrucken, &QPushButton::clicked, this, [this] { print(false); });
    connect(btnVorschau, &QPushButton::clicked, this, [this] { print(true); });
    connect(btnUebernehmen, &QPushButton::clicked, this, [this] { RunDbAction([this] { postLine(); }); });
    connect(btnAbbrechen, &QPushButton::clicked, this, [this] { RunDbAction([this] { cancelLine(); }); });
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
    auto* post = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // The shortcut clicks the button, so key and mouse take the same path.
    connect(post, &QShortcut::activated, btnUebernehmen, &QPushButton::click);
    auto* cancel = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace), this);
    connect(cancel, &QShortcut::activated, btnAbbrechen, &QPushButton::click);

    auto* bar = new QHBoxLayout;
    bar->addWidget(DBNavigator);
    for (QPushButton* b :
        {btnArtikel, btnLeistung, btnRechnen, btnUebernehmen, btnAbbrechen, btnDrucken, btnVorschau})
        bar->addWidget(b);
    bar->addStretch(1);
    bar->addWidget(btnSchliessen);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GridCalc, 1);
    layout->addWidget(PanelText);
    layout->addWidget(MemoText);
    layout->addLayout(bar);
    resize(1100, 560);

    // Picker orders and the grid's columns.
    placement_ = new FormPlacement(kCalcIni, kCalcSection);
    artikelSort_ = placement_->readValue(QStringLiteral("ArtikelSort")).toString();
    taetigSort_ = placement_->readValue(QStringLiteral("TaetigSort")).toString();
    intervalSort_ = QStringLiteral("Cl_Sort");
    // Restoring follows setColumns above, which would otherwise overwrite the saved layout with
    // the default columns.
    placement_->storeProperty(GridCalc, QStringLiteral("Columns"));
    placement_->restoreProperty(*GridCalc, QStringLiteral("Columns"));
    // On a small screen the texts narrow to what they show, so that both amounts stay in view.
    FitWindowToColumnsWhenShown(*this, *GridCalc);
}

TF_Calc::~TF_Calc()
{
    // Also clears the pointer when the dialog is destroyed without ShowCalcForm having reset it,
    // for instance after an exception.
    if (F_Calc == this)
        F_Calc = nullptr;
    delete placement_;
}

Table& TF_Calc::lines() const
{
    return *DataModule1->TabAngSatz;
}

Table& TF_Calc::header() const
{
    return *DataModule1->TabAngKopf;
}

// Accepting, rejecting and closing the window all pass through here, so the picker orders and grid
// columns are saved whichever way the sheet is left.
void TF_Calc::done(int result)
{
    placement_->writeValue(QStringLiteral("ArtikelSort"), artikelSort_);
    placement_->writeValue(QStringLiteral("TaetigSort"), taetigSort_);
    placement_->saveProperty(*GridCalc, QStringLiteral("Columns"));
    QDialog::done(result);
}

void TF_Calc::selectGridField(const QString& componentName)
{
    SelectGridFieldByName(GridCalc, componentName);
}

bool TF_Calc::eventFilter(QObject* watched, QEvent* e)
{
    // PanelText gets this filter before MemoText is created, hence the null test ahead of
    // viewport(). Returning true consumes the press, so the widget itself does not handle it.
    if ((watched == PanelText || (MemoText && watched == MemoText->viewport()))
        && e->type() == QEvent::MouseButtonPress) {
        RunDbAction([this] { editLineText(); });
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TF_Calc::gridKey(int& key, Qt::KeyboardModifiers modifiers)
{
    // Drops other modifier flags such as the keypad's, so Ctrl+PageDown matches from the number
    // block too.
    const Qt::KeyboardModifiers mods
        = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Records each plain key for the position numbering. Insert is stored as PosNrInsertKey; a
    // real key that happens to have that code is stored as 0, so it cannot pass for an insert.
    if (mods == Qt::NoModifier)
        SetPosNrInsertKey(key == Qt::Key_Insert ? PosNrInsertKey : (key == PosNrInsertKey ? 0 : key));
    if (mods == Qt::NoModifier && key == Qt::Key_F3) {
        // key is a reference; setting it to 0 before the picker opens leaves the grid no key to
        // act on.
        key = 0;
        RunDbAction([this] { articleTakeOver(); });
    } else if (mods == Qt::NoModifier && key == Qt::Key_F4) {
        key = 0;
        RunDbAction([this] { serviceTakeOver(); });
    } else if (mods == Qt::ControlModifier && key == Qt::Key_PageDown) {
        key = 0;
        RunDbAction([this] { editLineText(); });
    } else if (mods == Qt::AltModifier && key == Qt::Key_W) {
        key = 0;
        gridDblClick();
    }
}

void TF_Calc::articleTakeOver()
{
    Table& l = lines();
    // S_MatID counts as an article id only when S_Origin is 3. A line with S_Origin 8 and S_MatID
    // 25 holds service 25, so the picker starts with 0 instead.
    const int current = !l.isEmpty() && Int(l, "S_Origin") == 3 ? Int(l, "S_MatID") : 0;
    const int id = SelectArtikelID(current, 0, 400, x() + 40, y() + 80, artikelSort_).value_or(0);
    // A cancelled picker gives 0; choosing the article the line already has also changes nothing.
    if (id == 0 || id == current)
        return;
    if (!CalcTakeOverArticle(*DataModule1, l, id))
        ShowErrorBox(QStringLiteral("Datenbank-Eintrag nicht gefunden!"));
}

void TF_Calc::serviceTakeOver()
{
    Table& l = lines();
    const int current = !l.isEmpty() && Int(l, "S_Origin") == 8 ? Int(l, "S_MatID") : 0;
    const int id = SelectTaetigID(
        current, 400, x() + 40, y() + 80, l.isEmpty() ? QString() : Str(l, "S_Kurztext"), taetigSort_)
                       .value_or(0);
    // Unlike with articles, choosing the line's present service again does run the take-over.
    if (id == 0)
        return;
    if (!CalcTakeOverService(l, id))
        ShowErrorBox(QStringLiteral("Datenbank-Eintrag nicht gefunden!"));
}

void TF_Calc::recalc()
{
    RecalcAngebot(*DataModule1);
}

void TF_Calc::print(bool preview)
{
    // A line that cannot be posted is not printed half-done.
    if (!RunDbAction([this] { lines().checkBrowseMode(); }))
        return;
    // 0 means that no form was chosen. The line settled just before stays stored even then.
    const int variant = SelectPrintForm(kCalcFormType, 0, x() + 100, y() + 140);
    if (variant == 0)
        return;
    RunDbAction([&] { PrintCalcVariant(variant, rId_, CalcPrintTitle(header()), angebotNr_, preview); });
}

// For a new line checkBrowseMode stores what was typed and cancels an untouched record, where post
// would store it regardless. Without an open edit nothing happens.
void TF_Calc::postLine()
{
    Table& l = lines();
    // A new line nobody typed into is no line of the quotation: it is dropped, not stored.
    if (l.state() == dsInsert)
        l.checkBrowseMode();
    else if (l.state() == dsEdit)
        l.post();
}

void TF_Calc::cancelLine()
{
    Table& l = lines();
    if (l.state() == dsEdit || l.state() == dsInsert)
        l.cancel();
}

void TF_Calc::editLineText()
{
    Table& l = lines();
    // textEditing_ stops a further click or Ctrl+PageDown from starting the text editor a second
    // time while it is open.
    if (l.isEmpty() || textEditing_)
        return;
    textEditing_ = true;
    colouring_ = false;
    // The whole row is highlighted in place of the position colours, and the navigator is disabled
    // so that it cannot move away from or delete the line whose text is open.
    GridCalc->setRowSelect(true);
    DBNavigator->setEnabled(false);
    // The guard puts everything back on each way out, including an exception from the text editor.
    auto restore = qScopeGuard([this] {
        textEditing_ = false;
        colouring_ = true;
        GridCalc->setRowSelect(false);
        DBNavigator->setEnabled(true);
    });
    EditDbRichText(this, MemoText, l.fieldByName(QStringLiteral("S_EPreis")));
}

// Double click and Alt+W both end here, and the selected column decides what opens; other columns
// do nothing. The interval and unit pickers wrap their own writes, so only the quantity branch
// needs RunDbAction here.
void TF_Calc::gridDblClick()
{
    const QString field = GridCalc->selectedFieldName();
    if (field == QStringLiteral("AusIntText") || field == QStringLiteral("S_Intervall"))
        pickInterval();
    else if (field == QStringLiteral("S_Menge"))
        RunDbAction([this] {
            // Only an article line offers articles again; other lines, and an empty table, offer
            // services.
            if (!lines().isEmpty() && Int(lines(), "S_Origin") == 3)
                articleTakeOver();
            else
                serviceTakeOver();
        });
    else if (field == QStringLiteral("S_MengBez"))
        pickUnit();
}

void TF_Calc::pickInterval()
{
    Table& l = lines();
    if (l.isEmpty())
        return;
    GridSelInterv->setFixedHeight(460);
    // key goes in as the line's present interval and comes back as the chosen CI_ID; a cancelled
    // selection returns before anything is written.
    QVariant key = RowValue::Value(l, "S_Intervall");
    if (!SelectFromTableUnfiltered(GridSelInterv, QStringLiteral("CI_ID"), key, x() + 20, y(),
            QStringLiteral("Ausführungsintervall auswählen"), kTuloDB, QStringLiteral("CalcIV.DB"),
            intervalSort_))
        return;
    RunDbAction([&] { CalcSetInterval(l, key.toInt()); });
}

void TF_Calc::pickUnit()
{
    Table& l = lines();
    if (l.isEmpty())
        return;
    const QString old = Str(l, "S_MengBez");
    // Starts as the old unit, so a picker that leaves it alone causes no write and does not put
    // the line into edit.
    QString unit = old;
    SelectMengEinh(old, 240, 200, 300, {}, unit);
    if (unit != old)
        RunDbAction([&] { CalcSetUnit(l, unit); });
}

int ShowCalcForm(int rId, const QString& angebotNr)
{
    TF_Calc form(rId, angebotNr, FindMainForm());
    // At the main window's left edge directly below it, as high as the quotation editor.
    if (FindMainForm()) {
        // With a visible quotation editor its height is taken over; without one the sheet keeps
        // the 560 set in its constructor.
        int height = form.height();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("F_AngEdit") && w->isVisible())
                height = w->height();
        form.resize(form.width(), height);
        PlaceBelowMainForm(&form, 0, 0);
    }
    // The sheet works on the data module's current quotation.
    if (!RunDbAction([rId] {
            Table& h = *DataModule1->TabAngKopf;
            // Searches only when the header table stands on another quotation. A failed search
            // throws, RunDbAction returns false, and the caller gets Rejected without the sheet
            // being shown.
            if (Int(h, "R_ID") != rId && !h.locate(QStringLiteral("R_ID"), rId))
                throw EDatabaseError(QStringLiteral("Datenbank-Eintrag nicht gefunden!"));
            RecalcAngebot(*DataModule1);
        }))
        return QDialog::Rejected;
    F_Calc = &form;
    const int result = form.exec();
    F_Calc = nullptr;
    // Runs after every way of closing, Escape included: a line still open is settled first, then
    // the header. A failure here does not alter the returned result.
    RunDbAction([] {
        DataModule1->TabAngSatz->checkBrowseMode();
        DataModule1->TabAngKopf->checkBrowseMode();
    });
    return result;
}

void FocusCalcField(const QString& componentName)
{
    // Does nothing while no sheet is open.
    if (F_Calc)
        F_Calc->selectGridField(componentName);
}
