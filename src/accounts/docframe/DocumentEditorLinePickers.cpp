// The pickers the document editors open on a line (article, service, VAT code, unit).
#include "accounts/docframe/DocumentEditorWindow.h"
#include "accounts/docframe/DocumentLineFill.h"
#include "core/base/Common.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/PosNr.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/db/table/Table.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/WindowFrame.h"

#include <QHeaderView>
#include <QPoint>
#include <QRect>

#include <optional>

namespace
{

// The picker's time may have dropped the new line nobody typed into yet (the line list read
// again meanwhile): the choice comes as a new line again, never into the line that became current.
void RestoreDroppedNewLine(Table* l, bool hadNewLine)
{
    // A line that outlived the picker is still in dsInsert, so dsBrowse is what shows that it was
    // dropped. Appending without this test would start a second line beside the surviving one.
    if (hadNewLine && l && l->isActive() && l->state() == dsBrowse)
        l->append();
}

// The current cell of the grid on the screen, as far as it is in view; without one the grid's
// first row.
QRect CurrentCellOnScreen(const DbGrid& grid)
{
    const QWidget* view = grid.viewport();
    QRect cell = grid.visualRect(grid.currentIndex()).intersected(view->rect());
    // An invalid current index gives an empty rectangle, and so does a cell scrolled out of view
    // once it is cut to the viewport. Both cases end at the first row.
    if (cell.isEmpty())
        cell = QRect(0, 0, view->width(), grid.verticalHeader()->defaultSectionSize());
    return {view->mapToGlobal(cell.topLeft()), cell.size()};
}

} // namespace

// The pick runs before this returns, because the callers read what it chose straight afterwards. A
// given place wins; otherwise the point comes from an anchor beside the current cell, which stays
// alive while the pick runs.
void DocumentEditorWindow::atLinePlace(
    const LinePickerPlace& place, const std::function<void(const QPoint& at)>& pick)
{
    if (place) {
        pick(*place);
        return;
    }
    const WindowFrame::BesideAnchor beside(*this, CurrentCellOnScreen(*Grid));
    pick(beside.below());
}

// Without a line the answer is 0, so callers need no test of their own for an empty document.
int DocumentEditorWindow::currentLineInt(const char* field) const
{
    const Table* l = lines();
    return !l || l->isEmpty() ? 0 : RowValue::Int(*l, field);
}

bool DocumentEditorWindow::fillFromArticle(int artikelId)
{
    if (FillDocLineFromArticle(*DataModule1, *lines(), artikelId))
        return true;
    ShowErrorBox(QStringLiteral("Datenbank-Eintrag nicht gefunden!"));
    return false;
}

bool DocumentEditorWindow::fillFromService(int taetigId, int mwstKz)
{
    if (FillDocLineFromService(*DataModule1, *lines(), taetigId, mwstKz))
        return true;
    ShowErrorBox(QStringLiteral("Datenbank-Eintrag nicht gefunden!"));
    return false;
}

// Gives 0 unless the current line is of the asked kind. An article's number is thus not handed to
// the service picker as its preselection, nor the other way round.
int DocumentEditorWindow::currentLineMatId(int posTyp) const
{
    const Table* l = lines();
    if (!l || l->isEmpty() || RowValue::Int(*l, "S_PosTyp", PosTypManuell) != posTyp)
        return 0;
    return RowValue::Int(*l, "S_MatID");
}

// Returns 0 when nothing was chosen. A negative stock means that it is looked up from the line's
// current article, while 0 and above are passed on as they are.
int DocumentEditorWindow::pickArticle(int stock, int listHeight, const LinePickerPlace& place)
{
    const int current = currentLineMatId(PosTypArtikel);
    if (stock < 0)
        stock = DataModule1->GetArtikelObjId(current);
    QString sort = pickerSortField(QStringLiteral("Artikel"));
    // Asked before the picker opens: afterwards a dropped line can no longer be told from one that
    // was never there.
    const bool newLine = untouchedNewLine();
    std::optional<int> id;
    atLinePlace(place,
        [&](const QPoint& at) { id = SelectArtikelID(current, stock, listHeight, at.x(), at.y(), sort); });
    // The sort order is kept even when the picker was cancelled.
    keepPickerSortField(QStringLiteral("Artikel"), sort);
    if (id.value_or(0) == 0)
        return 0;
    RestoreDroppedNewLine(lines(), newLine);
    return *id;
}

int DocumentEditorWindow::pickService(int listHeight, const LinePickerPlace& place)
{
    const Table& l = *lines();
    QString sort = pickerSortField(QStringLiteral("Taetig"));
    const bool newLine = untouchedNewLine();
    std::optional<int> id;
    atLinePlace(place, [&](const QPoint& at) {
        id = SelectTaetigID(currentLineMatId(PosTypTaetig), listHeight, at.x(), at.y(),
            l.isEmpty() ? QString() : RowValue::Str(l, "S_Kurztext"), sort);
    });
    keepPickerSortField(QStringLiteral("Taetig"), sort);
    if (id.value_or(0) == 0)
        return 0;
    RestoreDroppedNewLine(lines(), newLine);
    return *id;
}

void DocumentEditorWindow::lineArticleCommand(int stock, int listHeight, const LinePickerPlace& at,
    bool anotherOnly, const std::function<void(int)>& fill)
{
    if (currentPosArt() >= PosArtText)
        return;
    // Read before the pick, since pickArticle may append a new line and the old article would then
    // be out of reach. With anotherOnly, current 12 and chosen 12 fill nothing, while chosen 15
    // calls fill(15).
    const int current = currentLineMatId(PosTypArtikel);
    const int id = pickArticle(stock, listHeight, at);
    if (id != 0 && !(anotherOnly && id == current))
        fill(id);
}

void DocumentEditorWindow::lineServiceCommand(
    int listHeight, const LinePickerPlace& at, const std::function<void(int)>& fill)
{
    if (currentPosArt() >= PosArtText)
        return;
    if (const int id = pickService(listHeight, at); id != 0)
        fill(id);
}

// The key goes into the picker as preselection and comes back as the choice. Only the key is
// written to the line; rate and texts are dropped. The line stays in edit state, unlike in
// pickLineUnit, which posts it.
void DocumentEditorWindow::pickLineVat(const LinePickerPlace& place, int nullKz)
{
    Table& l = *lines();
    int kz = RowValue::Int(l, "S_MwstKz", nullKz);
    double rate = 0;
    QString shortText;
    QString longText;
    bool chosen = false;
    atLinePlace(
        place, [&](const QPoint& at) { chosen = SelectMwst(kz, rate, shortText, longText, at.x(), at.y()); });
    if (!chosen)
        return;
    DocLineEditState(l);
    RowValue::SetInt(l, "S_MwstKz", kz);
}

void DocumentEditorWindow::pickLineUnit(int listHeight, const LinePickerPlace& place, bool emptyTakes)
{
    Table& l = *lines();
    QString unit;
    const QString old = RowValue::Str(l, "S_MengBez");
    atLinePlace(place, [&](const QPoint& at) { SelectMengEinh(old, listHeight, at.x(), at.y(), {}, unit); });
    // An unchanged unit must not put the line into edit state. An empty one replaces the old unit
    // only where emptyTakes allows it.
    if (unit == old || (unit.isEmpty() && !emptyTakes))
        return;
    DocLineEditState(l);
    RowValue::SetStr(l, "S_MengBez", unit);
    l.post();
}

void DocumentEditorWindow::pickInGrid(const std::function<void()>& quantity, const LinePickerPlaces& places)
{
    if (lines()->isEmpty() || currentPosArt() >= PosArtText)
        return;
    const QString field = Grid->selectedFieldName();
    // The action holds references to this method's arguments and local field name, so it has to
    // finish before the method returns.
    RunDbAction([this, &quantity, &places, &field] {
        if (field == QStringLiteral("S_Menge"))
            quantity();
        else if (field == places.vatField)
            pickLineVat(places.vatAt);
        else if (field == QStringLiteral("S_MengBez"))
            pickLineUnit(places.unitHeight, places.unitAt, places.emptyUnitTakes);
    });
}

// An empty document and every kind without its own branch go to the article command. So does a
// bought-in line when the editor passes no boughtIn function.
void DocumentEditorWindow::pickByLineType(const std::function<void()>& article,
    const std::function<void()>& service, const std::function<void()>& boughtIn)
{
    const Table& l = *lines();
    const int typ = l.isEmpty() ? PosTypManuell : RowValue::Int(l, "S_PosTyp", PosTypManuell);
    if (typ == PosTypTaetig)
        service();
    else if (typ == PosTypFremdleistung && boughtIn)
        boughtIn();
    else
        article();
}
