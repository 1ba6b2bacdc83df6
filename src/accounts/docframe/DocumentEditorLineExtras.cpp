// The line columns most kinds share, the line text under the editors' grid, the price menu over
// it and the extra address page.
#include "accounts/docframe/DocumentEditorWindow.h"
#include "accounts/docframe/DocumentLineFill.h"
#include "core/base/Common.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DataTool.h"
#include "platform/db/table/Table.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NamedAction.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DbAction.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <utility>

// Gives 9 columns, or 10 when vatAmount puts the tax amount before net and gross. Only the
// captions and widths that differ between kinds are parameters.
QVector<DbGridColumn> StandardDocumentLineColumns(const QString& kindCaption, int kindWidth,
    const QString& textCaption, int textWidth, int vatWidth, bool vatAmount)
{
    QVector<DbGridColumn> columns = {{QStringLiteral("S_PosNr"), QStringLiteral("Pos"), 60},
        {QStringLiteral("PosartText"), kindCaption, kindWidth},
        {QStringLiteral("S_Menge"), QStringLiteral("Mge"), 60},
        {QStringLiteral("S_MengBez"), QStringLiteral("Einheit"), 60},
        {QStringLiteral("S_Kurztext"), textCaption, textWidth},
        {QStringLiteral("S_EPreis"), QStringLiteral("E.-Preis"), 80},
        {QStringLiteral("S_Mwst"), QStringLiteral("St %"), vatWidth}};
    if (vatAmount)
        columns.append({QStringLiteral("S_MwstBetrag"), QStringLiteral("Mwst"), 70, {}, true, {}, true});
    columns.append({QStringLiteral("S_Netto"), QStringLiteral("Netto"), 80, {}, true, {}, true});
    columns.append({QStringLiteral("S_Brutto"), QStringLiteral("Brutto"), 80, {}, true, {}, true});
    return columns;
}

// index is the position in the page's vertical layout, so the caller decides whether the text
// stands above or below its neighbours.
DbRichEdit* DocumentEditorWindow::addLineTextMemo(int index, const std::function<void()>& onPress)
{
    auto* memo = NewNamed<DbRichEdit>("MemoText", TsPositionen);
    memo->bind(spec_.lineSource, QStringLiteral("S_Text"));
    memo->setDataReadOnly(true);
    memo->setMaximumHeight(80);
    static_cast<QVBoxLayout*>(TsPositionen->layout())->insertWidget(index, memo);
    // The press is bound to the viewport because a scrolling text edit receives its mouse events
    // there, not on the outer widget.
    if (onPress)
        bindPress(memo->viewport(), onPress);
    MemoText = memo;
    return memo;
}

// Returns the number of lines taken, 0 when the document or usable lines were not found. In both
// cases the method ends before the totals and the post. sourceId is reset first, so no number from
// an earlier call remains in it.
int DocumentEditorWindow::takeOverDocLines(int docKind, const QString& nr,
    const std::function<int(int)>& quelle, bool resetDelivered, int& sourceId,
    const std::function<void()>& beforeTotals)
{
    TDataModule1& dm = *DataModule1;
    sourceId = 0;
    if (!dm.FindDocIdByNr(docKind, nr, sourceId))
        return 0;
    Table& l = *lines();
    Table& h = *header();
    const int taken
        = TakeOverDocLines(dm, l, RowValue::Int(h, "R_ID"), docKind, sourceId, nr, quelle, resetDelivered);
    if (taken == 0) {
        ShowErrorBox(QStringLiteral("Es wurden keine gültigen Datensätze gefunden!"));
        return 0;
    }
    // Runs after the lines are in and before the totals, so that header values the caller takes
    // over here are already set when the sums are calculated.
    if (beforeTotals)
        beforeTotals();
    CalcDocTotalsKeepLines(l, h);
    h.post();
    return taken;
}

void DocumentEditorWindow::addPriceMenu()
{
    PriceMenu = CreateNamedMenu(this, "PopupPreis");
    QAction* special
        = AddNamedAction(PriceMenu, "SonderpreisMerken", QStringLiteral("Preis als Sonderpreis merken"));
    connect(special, &QAction::triggered, this, [this] { RunDbAction([this] { priceAsSpecial(); }); });
    connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = Grid->indexAt(at);
        if (!index.isValid() || !lines() || lines()->isEmpty())
            return;
        // index.column() is the logical column, which stays the same when the user drags columns.
        // visualIndex turns it into the position on screen, which columnFieldName is given: a
        // price column with logical index 5 dragged to the front is asked for as 0.
        const QString field = Grid->columnFieldName(Grid->horizontalHeader()->visualIndex(index.column()));
        // Only the unit price of an article line offers the menu, since the special price is
        // stored under the line's S_MatID.
        if (field == QStringLiteral("S_EPreis")
            && RowValue::Int(*lines(), "S_PosTyp", PosTypManuell) == PosTypArtikel)
            PriceMenu->popup(Grid->viewport()->mapToGlobal(at));
    });
}

void DocumentEditorWindow::priceAsSpecial()
{
    Table& l = *lines();
    // The conditions of the menu are tested again, so the method also holds when it is called
    // another way or the current line has changed meanwhile.
    if (l.isEmpty() || RowValue::Int(l, "S_PosTyp", PosTypManuell) != PosTypArtikel)
        return;
    if (!AskYesNo(QStringLiteral("Artikelpreis als Sonderpreis in Objekt-Artikeldatei eintragen?")))
        return;
    SetObjektArtikelPreis(RowValue::Int(l, "S_MatID"), RowValue::Float(l, "S_EPreis"));
}

// The page must not have a layout yet, so this may run only once. Labels count from 1 and fields
// from 0: the first row reads "Zusatzadresse 1" and holds R_AnrID0 and R_AdrZweck0, with
// EditAnrID0 and EditAdrZweck0 as object names.
void DocumentEditorWindow::addExtraAddressEdits()
{
    auto* extra = new QGridLayout(TsZusatzadr);
    for (int i = 0; i < 3; ++i) {
        extra->addWidget(new QLabel(QStringLiteral("Zusatzadresse %1").arg(i + 1), TsZusatzadr), i, 0);
        for (const auto& [column, prefix] : {std::pair{1, "R_AnrID"}, std::pair{2, "R_AdrZweck"}}) {
            auto* e = new DbEdit(TsZusatzadr);
            const QString field = QString::fromLatin1(prefix) + QString::number(i);
            e->setObjectName(QStringLiteral("Edit") + field.mid(2));
            e->bind(spec_.headerSource, field);
            extra->addWidget(e, i, column);
        }
    }
    // The empty fourth row takes all spare height and keeps the three address rows together at the
    // top.
    extra->setRowStretch(3, 1);
}
