/*
 * Lets the user choose one master-data record from a list and hands its key back to the caller. A
 * Select function combines a static grid design, a table and a start key into a PickerRun, adjusts
 * filter, refresh mode or locate text on it, and runs it. The run builds a hidden grid for the
 * shell's record picker, and the choice comes back in the run's own key and sort field, which the
 * Select function then reads. DataModule1 and its table components must exist before a picker that
 * takes its table from them is called.
 */
#include "masterdata/MasterDataPickers.h"

#include "core/base/Common.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MwstLookup.h"
#include "core/data/RowValues.h"
#include "core/documents/DsTools.h"
#include "core/rules/DataModuleRulesSuppliers.h"
#include "platform/db/table/Table.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/DbGridColumn.h"
#include "platform/ui/source/DbAction.h"
#include "shell/dialogs/DbSelect.h"

#include <QDate>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <optional>

namespace
{

// The designed picker window: nothing but its hidden grid, which is lent to the record picker.
struct PickerGridDesign {
    const char* windowName;
    const char* gridName;
    int width;
    // An initializer_list only refers to its elements. The array behind it lives as long as the
    // object its braces initialise, which is why the designs are function-local statics and travel
    // by reference.
    std::initializer_list<DbGridColumn> columns;
};

// Titles go through UTF-8 because some carry umlauts, as "Präfix" does, while field names are
// plain Latin-1. A column given no width passes 0 on to the grid.
DbGridColumn pickCol(const char* field, const char* title, int width = 0, Qt::Alignment alignment = {})
{
    DbGridColumn c;
    c.fieldName = QLatin1String(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    c.alignment = alignment;
    return c;
}

// Built on the first call and then kept until the program ends, like the designs below, so nothing
// is constructed before main and references to a design stay valid.
const PickerGridDesign& adressGrid()
{
    static const PickerGridDesign d{"F_SelAdress", "GridSelect", 793,
        {pickCol("A_Nr", "Nummer", 49), pickCol("A_Match", "Suchbegriff", 151),
            pickCol("A_Name1", "Name1", 143), pickCol("A_Name2", "Name2", 138),
            pickCol("A_Strasse", "Strasse", 140), pickCol("A_Plz", "Plz"), pickCol("A_Ort", "Ort", 97)}};
    return d;
}

const PickerGridDesign& kostartGrid()
{
    static const PickerGridDesign d{"F_SelKostart", "GridSelect", 685,
        {pickCol("A_Nr", "Lfd. Nr", 56), pickCol("A_RubrikNr", "R-Nr.", 44, Qt::AlignHCenter),
            pickCol("A_Rubrikname", "Rubrik", 148), pickCol("A_Text", "Beschreibung", 304),
            pickCol("A_Personal", "Gemeinkosten", 100)}};
    return d;
}

const PickerGridDesign& personalGrid()
{
    static const PickerGridDesign d{"F_SelPers", "GridSelect", 539,
        {pickCol("P_Nr", "P.-Nr", 57), pickCol("P_Match", "Suchbegriff", 140),
            pickCol("P_Name1", "Name", 170), pickCol("P_Vorname", "Vorname", 135)}};
    return d;
}

// The key DG_ID that SelectDvGroup returns is not among the columns; a key field need not be
// visible in its list.
const PickerGridDesign& dvGroupGrid()
{
    static const PickerGridDesign d{"F_SelDvGroup", "GridSelect", 819,
        {pickCol("DG_Type", "Typ", 27), pickCol("DG_Name", "Bezeichnung"),
            pickCol("DG_Mask", "Suchmasken", 176), pickCol("DG_Prefix", "Präfix", 78),
            pickCol("DG_Suffix", "Suffix", 213)}};
    return d;
}

// Shared by SelectObjekt and SelectKundenObjekt, so a changed column shows in both.
const PickerGridDesign& objektGrid()
{
    static const PickerGridDesign d{"F_SelObjekt", "GridSelect", 686,
        {pickCol("O_Nr", "ObjNr.", 49), pickCol("O_Match", "Suchbegriff", 146),
            pickCol("O_Name1", "Name 1", 140), pickCol("O_Strasse", "Strasse", 131), pickCol("O_Plz", "Plz"),
            pickCol("O_Ort", "Ort", 132)}};
    return d;
}

const PickerGridDesign& kundeGrid()
{
    static const PickerGridDesign d{"F_SelKunde", "GridSelect", 673,
        {pickCol("K_Nr", "Kd-Nr.", 50), pickCol("K_Match", "Matchcode", 135),
            pickCol("K_Name1", "Name 1", 138), pickCol("K_Name2", "Name 2", 152), pickCol("K_Plz", "Plz"),
            pickCol("K_Ort", "Ort", 110)}};
    return d;
}

// The same K_ fields and widths as kundeGrid, under a window name and titles of its own.
const PickerGridDesign& lieferantGrid()
{
    static const PickerGridDesign d{"F_SelLieferant", "GridSelect", 673,
        {pickCol("K_Nr", "Lief.-Nr.", 50), pickCol("K_Match", "Matchcode", 135),
            pickCol("K_Name1", "Name 1", 138), pickCol("K_Name2", "Name 2", 152), pickCol("K_Plz", "Plz"),
            pickCol("K_Ort", "Ort", 110)}};
    return d;
}

const PickerGridDesign& taetigGrid()
{
    static const PickerGridDesign d{"F_SelTaetig", "GridSelect", 674,
        {pickCol("T_Nr", "Nr.", 47), pickCol("T_Gruppe", "Gruppe", 110),
            pickCol("T_Match", "Suchbegriff", 426), pickCol("T_BasisPreis", "Basispreis", 66)}};
    return d;
}

// Serves both article pickers, the one keyed by A_ID and the one keyed by A_ArtNo.
const PickerGridDesign& artikelGrid()
{
    static const PickerGridDesign d{"F_SelArtikel", "GridSelArt", 758,
        {pickCol("A_ArtNo", "Material-Nr"), pickCol("A_Gruppe", "Gruppe", 73),
            pickCol("A_Bezeich1", "Bezeichnung 1"), pickCol("A_Bezeich2", "Bezeichnung 2", 203),
            pickCol("A_Lagermenge", "Bestand"), pickCol("A_EkPreis", "Ek-Preis"),
            pickCol("A_Preis1", "Vk-Preis")}};
    return d;
}

const PickerGridDesign& vorlageGrid()
{
    static const PickerGridDesign d{"F_SelVorlage", "GridSelVorlage", 843,
        {pickCol("R_Nr", "Nummer", 112), pickCol("R_ObjektNr", "Obj-Nr.", 52),
            pickCol("R_OMatch", "Objekt-Bezeichnung", 211), pickCol("R_Beschreibung", "Beschreibung", 277),
            pickCol("R_DatumErstell", "Erstell-D.", 70, Qt::AlignRight), pickCol("R_Brutto", "Brutto", 78)}};
    return d;
}

const PickerGridDesign& mengBezGrid()
{
    static const PickerGridDesign d{"F_SelMengBez", "GridSelect", 422,
        {pickCol("VE_Kurz", "Kurzbez."), pickCol("VE_Lang", "Langbezeichnung", 337)}};
    return d;
}

const PickerGridDesign& fremdleistGrid()
{
    static const PickerGridDesign d{"F_SelFremdleist", "GridSelect", 654,
        {pickCol("R_Nr", "ER-Nr", 81), pickCol("S_Kurztext", "Kurztext", 319), pickCol("S_Menge", "Menge"),
            pickCol("S_MengBez", "Einheit", 69), pickCol("S_Brutto", "Brutto", 83)}};
    return d;
}

const PickerGridDesign& plzGrid()
{
    static const PickerGridDesign d{"F_SelPlz", "GridSelect", 440,
        {pickCol("PLZ", "PLZ"), pickCol("ORT", "Ort", 237), pickCol("VORWAHL", "Vorwahl", 96)}};
    return d;
}

const PickerGridDesign& zahlbedGrid()
{
    static const PickerGridDesign d{"F_SelZahlbed", "GridEdit", 829,
        {pickCol("Z_ID", "Nr", 28), pickCol("Z_Kurz", "Kurztext", 96), pickCol("Z_Text", "Text", 366),
            pickCol("Z_Tage", "Skto1 Tg", 60), pickCol("Z_Skonto", "Skto1 %", 60),
            pickCol("Z_Tage2", "Skto2 Tg", 60), pickCol("Z_Skonto2", "Skto2 %", 60),
            pickCol("Z_NettoTage", "Netto Tg", 60)}};
    return d;
}

const PickerGridDesign& mwstGrid()
{
    static const PickerGridDesign d{
        "F_Mwst", "GridSel", 400, {pickCol("Mwst_Nr", "Kennzeichen"), pickCol("Mwst_Lang", "Bezeichnung")}};
    return d;
}

// One run of a picker: the window with its grid exists only for the call.
struct PickerRun {
    // Only a reference: the design must outlive the run, which the statics above guarantee.
    const PickerGridDesign& design;
    int gridHeight;
    QString keyField;
    // Start key on the way in, chosen key after a run that returned true. A QVariant, since some
    // lists are keyed by number and others by text.
    QVariant key;
    int left;
    int top;
    QString caption;
    QString databaseName;
    QString tableName;
    // Goes in as the starting order and is read again after the run by the pickers that report the
    // order back.
    QString sortField;
    QString filter;
    // Services show their tour and control texts below the list.
    bool withRtf = false;
    // Takes effect only together with withRtf, as the plain picker call has no parameter for it.
    QString locateField;
    QVariant locateValue;
    // How the background refresh is handled around the run (the record picker switches it off
    // for the dialog in any case).
    std::optional<AutoRefreshGuard::Mode> refresh = AutoRefreshGuard::Restore;

    // Returns true when a record was chosen. The picker works on the members key and sortField
    // themselves, so callers must read them from this same object afterwards, not from a copy made
    // before.
    bool run()
    {
        // Declared before the window, so it is destroyed after it: the guard still holds while the
        // window and its grid are torn down. Without a mode no guard is created.
        std::optional<AutoRefreshGuard> noRefresh;
        if (refresh)
            noRefresh.emplace(*refresh);
        // Never shown here; it only owns the grid. The unique_ptr deletes both on either return,
        // so nobody may keep the grid pointer past the call.
        auto window = std::make_unique<QWidget>();
        window->setObjectName(QLatin1String(design.windowName));
        auto* grid = new DbGrid(window.get());
        grid->setObjectName(QLatin1String(design.gridName));
        // Copies the columns, so the shared design stays as it is whatever happens to this grid.
        grid->setColumns(QVector<DbGridColumn>(design.columns));
        grid->setRowSelect(true);
        grid->setReadOnly(true);
        grid->resize(design.width, gridHeight);
        grid->hide();
        // The two T_ fields name the texts shown below the list, which ties this branch to the
        // service table.
        if (withRtf)
            return SelectFromTableWithRtf(grid, keyField, key, locateField, locateValue, left, top, caption,
                databaseName, tableName, sortField, filter, QStringLiteral("T_TextTour"),
                QStringLiteral("T_TextKontroll"));
        return SelectFromTable(
            grid, keyField, key, left, top, caption, databaseName, tableName, sortField, filter);
    }
};

// A picker over a table component of the data module: its database and table.
PickerRun onTable(const PickerGridDesign& design, const Table* table, const char* keyField,
    const QVariant& start, int gridHeight, int left, int top, const char* caption, const QString& sortField)
{
    // The empty braces stand for the filter. The members after it keep their defaults, so a run
    // starts without texts, without a locate value and with Restore as refresh mode; callers
    // change these on the returned object.
    return PickerRun{design, gridHeight, QLatin1String(keyField), start, left, top,
        QString::fromUtf8(caption), table->databaseName(), table->tableName(), sortField, {}};
}

// Runs the picker and keeps a cancel apart from a key of 0: a cancel gives nullopt, while a chosen
// key that is null or no number gives 0 through toInt.
std::optional<int> pickedInt(PickerRun& r)
{
    if (!r.run())
        return std::nullopt;
    return r.key.toInt();
}

// For example "O_Kunde" and 17 give O_Kunde=17. The value is unquoted, so this suits numeric
// fields only.
QString filterNumber(const char* field, int value)
{
    return QLatin1String(field) + u'=' + QString::number(value);
}

} // namespace

std::optional<int> SelectAdresse(int startNr, int gridHeight, int left, int top, QString& sortField)
{
    PickerRun r = onTable(adressGrid(), DataModule1->TabAdress, "A_Nr", startNr, gridHeight, left, top,
        "Adresse auswählen", sortField);
    // Clears the default mode, so run() sets up no guard of its own.
    r.refresh.reset();
    const std::optional<int> chosen = pickedInt(r);
    // Copied whether or not a record was chosen, so an order picked before a cancel is kept too.
    sortField = r.sortField;
    return chosen;
}

std::optional<int> SelectKostart(int startNr, int gridHeight, int left, int top, const QString& sortField)
{
    PickerRun r = onTable(kostartGrid(), DataModule1->TabKostart, "A_Nr", startNr, gridHeight, left, top,
        "Kostenart wählen", sortField);
    return pickedInt(r);
}

std::optional<int> SelectPersonal(int startNr, int gridHeight, int left, int top, const QString& sortField)
{
    PickerRun r = onTable(personalGrid(), DataModule1->TabPersonal, "P_Nr", startNr, gridHeight, left, top,
        "Mitarbeiter auswählen", sortField);
    return pickedInt(r);
}

// The row's present employee is the start key, and the table is touched only when the choice
// differs from it. The row is left in edit; posting it is up to the caller.
bool PickPersonalInto(Table& table, const char* field, int gridHeight, int left, int top, bool noneAllowed)
{
    const int start = RowValue::Int(table, field);
    const std::optional<int> chosen = SelectPersonal(start, gridHeight, left, top, QString());
    // With 12 in the field, a cancel or another 12 returns false and leaves the row out of edit. A
    // 0 gets through only when noneAllowed is set.
    if (!chosen || *chosen == start || (*chosen == 0 && !noneAllowed))
        return false;
    // The row must be in edit before the field is set. The result is that of RunDbAction, so true
    // depends on the database action as well as on the choice.
    return RunDbAction([&] {
        EnsureEditState(&table);
        RowValue::SetInt(table, field, *chosen);
    });
}

std::optional<int> SelectDvGroup(int startId, int gridHeight, int left, int top, const QString& sortField)
{
    PickerRun r = onTable(dvGroupGrid(), DataModule1->TabDvGroups, "DG_ID", startId, gridHeight, left, top,
        "Dokumenten-Gruppe auswählen", sortField);
    return pickedInt(r);
}

std::optional<int> SelectObjekt(int startNr, int gridHeight, int left, int top, QString& sortField)
{
    PickerRun r = onTable(objektGrid(), DataModule1->TabObjekt, "O_Nr", startNr, gridHeight, left, top,
        "Objekt auswählen", sortField);
    // The table component's filter state serves as the switch; the filter text itself is written
    // anew here and not taken from the component.
    if (DataModule1->TabObjekt->isFiltered())
        r.filter = QStringLiteral("O_Aktiv='true'");
    const std::optional<int> chosen = pickedInt(r);
    sortField = r.sortField;
    return chosen;
}

std::optional<int> SelectKundenObjekt(
    int startNr, int kundenNr, int gridHeight, int left, int top, const QString& sortField)
{
    PickerRun r = onTable(objektGrid(), DataModule1->TabObjekt, "O_Nr", startNr, gridHeight, left, top,
        "Objekt auswählen", sortField);
    // The customer condition is set first because the next step puts the active condition in front
    // of it: customer 17 gives O_Aktiv='true' AND O_Kunde=17, or just O_Kunde=17 while the object
    // table is unfiltered.
    r.filter = filterNumber("O_Kunde", kundenNr);
    if (DataModule1->TabObjekt->isFiltered())
        r.filter = QStringLiteral("O_Aktiv='true' AND ") + r.filter;
    return pickedInt(r);
}

std::optional<int> SelectKunde(int startNr, int gridHeight, int left, int top, const QString& sortField)
{
    PickerRun r = onTable(kundeGrid(), DataModule1->TabKunden, "K_Nr", startNr, gridHeight, left, top,
        "Kunden auswählen", sortField);
    return pickedInt(r);
}

std::optional<int> SelectLieferant(int startNr, int gridHeight, int left, int top, const QString& sortField)
{
    PickerRun r = onTable(lieferantGrid(), DataModule1->TabLieferant, "K_Nr", startNr, gridHeight, left, top,
        "Lieferanten auswählen", sortField);
    return pickedInt(r);
}

namespace
{

// Common to both service pickers, which differ in the key field. Database and table are named
// directly here instead of being read from a data module component.
PickerRun taetigRun(const char* keyField, int start, int gridHeight, int left, int top,
    const QString& matchText, const QString& sortField)
{
    PickerRun r{taetigGrid(), gridHeight, QLatin1String(keyField), start, left, top,
        QStringLiteral("Taetigkeit auswählen"), QStringLiteral("TuloDB"), QStringLiteral("Taetig.DB"),
        sortField, {}};
    // Needed for the locate value as well as for the texts, since run() hands locateField on only
    // in this branch.
    r.withRtf = true;
    // A start key other than 0 already names the row to open on, so matchText is ignored then.
    if (start == 0) {
        r.locateField = QStringLiteral("T_Match");
        r.locateValue = matchText;
    }
    return r;
}

} // namespace

// T_Nr is the service number shown in the list. The sort field is const here, so an order chosen
// in the dialog is lost.
std::optional<int> SelectTaetigNr(
    int startNr, int gridHeight, int left, int top, const QString& matchText, const QString& sortField)
{
    PickerRun r = taetigRun("T_Nr", startNr, gridHeight, left, top, matchText, sortField);
    return pickedInt(r);
}

// The same list keyed by T_ID, which is not a column, and with the last order handed back even on
// cancel.
std::optional<int> SelectTaetigID(
    int startId, int gridHeight, int left, int top, const QString& matchText, QString& sortField)
{
    PickerRun r = taetigRun("T_ID", startId, gridHeight, left, top, matchText, sortField);
    const std::optional<int> chosen = pickedInt(r);
    sortField = r.sortField;
    return chosen;
}

std::optional<int> SelectArtikelID(
    int startId, int objektId, int gridHeight, int left, int top, QString& sortField)
{
    PickerRun r = onTable(artikelGrid(), DataModule1->TabArtikel, "A_ID", startId, gridHeight, left, top,
        "Material auswählen", sortField);
    // Set for 0 too: the condition is then A_ObjID=0, which limits the list to the central stock
    // and does not open it to the articles of every object.
    r.filter = filterNumber("A_ObjID", objektId);
    const std::optional<int> chosen = pickedInt(r);
    sortField = r.sortField;
    return chosen;
}

void SelectArtikelNo(int objektId, const QString& startArtNo, int gridHeight, int left, int top,
    QString& sortField, QString& artNo)
{
    // Assigned before the run so that a cancel leaves the start number in artNo.
    artNo = startArtNo;
    PickerRun r = onTable(artikelGrid(), DataModule1->TabArtikel, "A_ArtNo", startArtNo, gridHeight, left,
        top, "Material auswählen", sortField);
    // The same stock condition as in SelectArtikelID; the key here is text, so the result is read
    // with toString.
    r.filter = filterNumber("A_ObjID", objektId);
    if (r.run())
        artNo = r.key.toString();
    sortField = r.sortField;
}

// Has no return value: after a cancel unitText equals startText, so the caller cannot tell a
// cancel from the same unit chosen again.
void SelectMengEinh(
    const QString& startText, int gridHeight, int left, int top, const QString& sortField, QString& unitText)
{
    unitText = startText;
    PickerRun r = onTable(mengBezGrid(), DataModule1->TabVE, "VE_Lang", startText, gridHeight, left, top,
        "Mengenbezeichnung auswählen", sortField);
    if (r.run())
        unitText = r.key.isNull() ? QString() : r.key.toString();
}

std::optional<int> SelectFremdleist(
    int startId, int objektId, int gridHeight, int left, int top, const QString& sortField)
{
    PickerRun r = onTable(fremdleistGrid(), DataModule1->TabFremdLeist, "S_ID", startId, gridHeight, left,
        top, "Fremdleistung auswählen", sortField);
    // Object 17 gives S_ObjID=17 AND S_Gebucht=0, so rows with another S_Gebucht value stay out of
    // the list.
    r.filter = filterNumber("S_ObjID", objektId) + QStringLiteral(" AND S_Gebucht=0");
    return pickedInt(r);
}

QString NoPostcodeDirectoryText()
{
    return QStringLiteral("Für diesen Mandanten ist kein Postleitzahlenverzeichnis vorhanden.\r"
                          "Bitte geben Sie Postleitzahl und Ort von Hand ein.");
}

// An empty result stands for both a cancel and a missing table. currentText must be a different
// string from result, because result is cleared before currentText is read.
void SelectPlzOrt(
    const QString& currentText, const QString& sortField, int gridHeight, int left, int top, QString& result)
{
    result.clear();
    // Checked before the run is built, so neither the start look-up nor the picker meets a missing
    // table.
    if (!Table(kTuloDB, DataModule1->TabPlz->tableName()).exists()) {
        ShowNoticeBox(NoPostcodeDirectoryText());
        return;
    }
    // The list is keyed by P_ID, not by the postcode, so the text is first turned into an id for
    // the start row.
    PickerRun r = onTable(plzGrid(), DataModule1->TabPlz, "P_ID", FindPlzId(currentText), gridHeight, left,
        top, "Postleitzahl/Ort auswählen", sortField);
    r.refresh.reset();
    if (r.run()) {
        const int id = r.key.toInt();
        // Both parts are looked up by the chosen id and joined with a bar, such as 10115|Berlin,
        // the same form currentText has.
        result = GetPlzById(id) + u'|' + GetOrtById(id);
    }
}

bool SelectZahlbed(int& zahlbedId, int left, int top)
{
    // The height is fixed at 240. Sort field and filter are empty, so the list holds all payment
    // terms and starts in key order.
    PickerRun r{zahlbedGrid(), 240, QStringLiteral("Z_ID"), zahlbedId, left, top,
        QStringLiteral("Zahlungsbedingungen auswählen"), QStringLiteral("TuloDB"),
        QStringLiteral("Zahlbed.DB"), {}, {}};
    r.refresh.reset();
    if (!r.run())
        return false;
    zahlbedId = r.key.toInt();
    return true;
}

bool SelectVorlage(int docKind, int gridHeight, int left, int top, const QString& /*indexName*/,
    const QString& caption, int objektNr, QString& docNr)
{
    // Keeps the document itself out of the list of templates.
    QString filter = QStringLiteral("R_Nr<>") + QuoteFilterText(docNr);
    // The object condition goes in front: object 17 gives R_ObjektNr=17 AND R_Nr<> followed by the
    // quoted number. With 0 only the second part remains.
    if (objektNr != 0)
        filter = filterNumber("R_ObjektNr", objektNr) + QStringLiteral(" AND ") + filter;
    // docKind decides both the database and the header table, so the same columns must exist for
    // each kind passed in.
    PickerRun r{vorlageGrid(), gridHeight, QStringLiteral("R_Nr"), docNr, std::min(left, 80), top, caption,
        DocKindDatabase(docKind), DocKindKopfTable(docKind), {}, filter};
    r.refresh = AutoRefreshGuard::EnableAtEnd;
    if (!r.run())
        return false;
    docNr = r.key.toString();
    return true;
}

bool SelectMwst(int& mwstKz, double& satz, QString& kurz, QString& lang, int left, int top)
{
    // Dates go into the filter as date constants, which the engine binds and compares as dates.
    const QDate today = QDate::currentDate();
    // The day is read once and used for the filter and for the look-up below, so both agree even
    // if the dialog stays open past midnight. The single arg call fills both places of %1.
    const QString day = QuoteFilterText(today.toString(QStringLiteral("yyyy-MM-dd")));
    // A row with an empty bound counts as valid, as in the rate look-up.
    const QString filter
        = QStringLiteral("(Mwst_GueltigVon<=%1 AND Mwst_GueltigBis>=%1) OR Mwst_GueltigVon IS NULL "
                         "OR Mwst_GueltigBis IS NULL")
              .arg(day);
    PickerRun r{mwstGrid(), 120, QStringLiteral("Mwst_Nr"), mwstKz, left, top,
        QStringLiteral("Mehrwertsteuersatz auswählen"), QStringLiteral("TuloDB"),
        DataModule1->TabMwst->tableName(), {}, filter};
    if (!r.run())
        return false;
    // The key has to be set first, as LookupMwst finds the rate and texts by it; they do not come
    // from the picker's row.
    mwstKz = r.key.toInt();
    LookupMwst(mwstKz, satz, kurz, lang, DateValueFromDate(today));
    return true;
}
