/*
 * Lists an owner's documents in a grid and previews the one that is double-clicked. FillDocGrid
 * splits the text lines into cells and keeps the raw parts beside the shown texts; showDocument
 * reads these raw parts back to find the table, record and form. The reports are reached through
 * the hooks of DocViewer, whose source kind and database name are shared state. showDocument
 * changes both, and ShowDocumentViewer sets the database name back once the dialog has ended.
 */
#include "shell/viewers/DocView.h"

#include "core/data/CommonDB.h"
#include "core/documents/DMFakturaPrint.h"
#include "platform/db/table/Table.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/source/DbAction.h"
#include "shell/dialogs/DialogFrame.h"
#include "shell/viewers/DocTypeNames.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

// One set of hooks for the whole program, built on the first call. The hooks used here must be set
// before a document is shown.
DocViewHooks& DocViewer()
{
    static DocViewHooks hooks;
    return hooks;
}

namespace
{

// How each document code is shown again, in the order of the codes.
struct DocKind {
    const char* headerTable;
    int formType;
    int sourceKind; // -1: the reports' source stays as it is
    bool sourceOnlyWhilePrinting;
};

// Indexed by GetDocTypeIndex without a range check, so a new code there needs its row here at the
// same place. "OP" has index 5 and so takes OpKopf.DB with source kind 1, while "AR", index 2,
// uses the same form type with source kind 0.
const DocKind kKinds[] = {
    {"Angkopf.DB", 12000, -1, false},
    {"Auftkopf.DB", 13000, -1, false},
    {"Rechkopf.DB", 10000, 0, false},
    {"LSkopf.DB", 40000, -1, false},
    {"GSkopf.DB", 14000, -1, false},
    {"OpKopf.DB", 10000, 1, false},
    {"ERkopf.DB", 57000, 0, false},
    {"OERkopf.DB", 57000, 1, true},
    {"bestkopf.db", 76000, -1, false},
};

constexpr int kAmountColumn = 4;
// One width for each grid column; FillDocGrid uses the column number as index, so both must have
// the same count.
constexpr int kColumnWidths[] = {108, 119, 125, 68, 87};

// Cell texts 8 pixels in from the sides and 2 below the top.
class DocCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // With the text emptied the style paints only the rest of the cell, such as background and
        // selection; the text follows below at its own place.
        opt.text.clear();
        const QWidget* view = opt.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);
        painter->save();
        painter->setPen(opt.palette.color(
            opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        // Only the horizontal alignment of the item is kept, which leaves amounts on the right;
        // vertically the text always starts at the top.
        painter->drawText(opt.rect.adjusted(8, 2, -8, 0),
            int(opt.displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop, text);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The 16 pixels are the two side margins of 8 from paint. Without them
        // resizeColumnToContents would make the columns too narrow for their texts.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(16, 0);
    }
};

// The text up to the next ":", which is dropped with it; without one nothing is taken.
QString takePart(QString& rest)
{
    // "77:1.2.:9,50" gives "77" and leaves "1.2.:9,50" in rest.
    const int at = int(rest.indexOf(QLatin1Char(':')));
    if (at < 0)
        return {};
    const QString part = rest.left(at);
    rest.remove(0, at + 1);
    return part;
}

QTableWidgetItem* cell(const QString& raw, const QString& shown)
{
    auto* item = new QTableWidgetItem(shown);
    // showDocument works with this raw value, since the shown name no longer holds the code or the
    // record number.
    item->setData(Qt::UserRole, raw);
    return item;
}

// The stored print-form variant of the document, 0 without one.
int storedVariant(const QString& databaseName, const QString& table, int id)
{
    Table header(databaseName, table);
    header.open();
    // A document that is not found counts like one without a variant, and showDocument then goes
    // by the result of SameFormFamily for 0.
    const int variant = header.locate(QStringLiteral("R_ID"), id)
        ? FieldAsIntDef(&header, QStringLiteral("R_PrintFormNo"), 0)
        : 0;
    header.close();
    return variant;
}

} // namespace

TF_DocView::TF_DocView(QWidget* parent)
    : QDialog(parent)
{
    QVBoxLayout* layout = SetUpDialog(this, "F_DocView", QStringLiteral("Dokumenten-Betrachter"));
    resize(560, 400);
    lbNrName = NewNamed<QLabel>("lbNrName", this);
    QFont bold = lbNrName->font();
    bold.setBold(true);
    lbNrName->setFont(bold);
    layout->addWidget(lbNrName);

    Grid1 = NewNamed<QTableWidget>("Grid1", 0, 5, this);
    Grid1->setHorizontalHeaderLabels({QStringLiteral("Art"), QStringLiteral("Herkunft"),
        QStringLiteral("Bezeichnung"), QStringLiteral("Datum"), QStringLiteral("Betrag")});
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->verticalHeader()->hide();
    Grid1->verticalHeader()->setDefaultSectionSize(std::max(16, fontMetrics().height() + 4));
    QHeaderView* titles = Grid1->horizontalHeader();
    titles->setSectionsMovable(true);
    titles->setHighlightSections(false);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: #E0E0E0; font-weight: bold; "
                       "padding-left: 8px; border: 0px; border-right: 1px solid #B0B0B0; "
                       "border-bottom: 1px solid #B0B0B0; }"));
    // The view does not take ownership of a delegate; the grid as parent is what deletes it.
    Grid1->setItemDelegate(new DocCellDelegate(Grid1));
    layout->addWidget(Grid1, 1);

    connect(Grid1, &QTableWidget::cellDoubleClicked, this, [this] { Grid1DblClick(); });
}

void TF_DocView::FillDocGrid(const QStringList& list)
{
    Grid1->setRowCount(0);
    for (const QString& line : list) {
        if (!line.contains(QLatin1Char(':')))
            continue;
        const int row = Grid1->rowCount();
        Grid1->insertRow(row);
        // Code and source have fixed widths, the parts after them end at a colon.
        // "AR:B00000123:77:1.2.:9,50" gives code "AR", source "B00000123", number "77" and date
        // "1.2."; what is left, "9,50", is the amount. The two takePart calls must therefore stay
        // in this order.
        const QString code = line.left(2);
        QString rest = line.mid(3);
        const QString source = rest.left(9);
        rest.remove(0, 10);
        const QString number = takePart(rest);
        const QString date = takePart(rest);
        Grid1->setItem(row, 0, cell(code, GetDocTypeName(code)));
        Grid1->setItem(row, 1, cell(source, GetDocSourceName(source.isEmpty() ? QChar() : source.at(0))));
        Grid1->setItem(row, 2, cell(number, number));
        Grid1->setItem(row, 3, cell(date, date));
        QTableWidgetItem* amount = cell(rest, rest);
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Grid1->setItem(row, kAmountColumn, amount);
    }
    if (Grid1->rowCount() > 0)
        Grid1->setCurrentCell(0, 0);
    // At least the designed widths, wider where a text would be cut.
    int width = 2 * Grid1->frameWidth();
    for (int c = 0; c < Grid1->columnCount(); ++c) {
        Grid1->resizeColumnToContents(c);
        // The first column stays at 108 when its texts need 90, and grows to 130 when they need
        // that.
        Grid1->setColumnWidth(c, std::max(kColumnWidths[c], Grid1->columnWidth(c)));
        width += Grid1->columnWidth(c);
    }
    // Room for the vertical scroll bar is included, so that it does not cover part of the last
    // column.
    Grid1->setMinimumWidth(width + Grid1->verticalScrollBar()->sizeHint().width());
}

void TF_DocView::Grid1DblClick()
{
    const int row = Grid1->currentRow();
    if (row < 0)
        return;
    RunDbAction([this, row] { showDocument(row); });
}

void TF_DocView::showDocument(int row)
{
    const auto raw
        = [this, row](int column) { return Grid1->item(row, column)->data(Qt::UserRole).toString(); };
    const QString source = raw(1);
    bool ok = false;
    // Skips the source letter: "B00000123" gives 123. Text that is no number gives 0.
    int id = source.mid(1, 8).toInt(&ok);
    if (!ok)
        id = 0;
    const DocKind& kind = kKinds[GetDocTypeIndex(raw(0))];

    DocViewHooks& hooks = DocViewer();
    // A kind of -1 leaves whatever source an earlier preview has set.
    if (kind.sourceKind >= 0)
        hooks.SetReportSourceKind(kind.sourceKind);
    // The open payables are read as such only for this print.
    auto resetSource = qScopeGuard([&] {
        if (kind.sourceOnlyWhilePrinting)
            hooks.SetReportSourceKind(0);
    });
    // The same letter decides where the reports read and where the stored variant is looked up, so
    // both use one database.
    const QString database
        = source.startsWith(QLatin1Char('B')) ? QStringLiteral("TuloDB") : QStringLiteral("AblageDB");
    hooks.SetReportDatabaseName(database);

    int variant = storedVariant(database, QString::fromLatin1(kind.headerTable), id);
    // A stored variant is used only if it belongs to the form family of this document; otherwise
    // one is selected.
    if (!hooks.SameFormFamily(variant, kind.formType))
        variant = SelectPrintFormNo(nullptr, nullptr, kind.formType, false);
    // Checked again because the selection may also return a number outside the family; nothing is
    // previewed then.
    if (hooks.SameFormFamily(variant, kind.formType))
        hooks.PreviewDocumentReport(kind.formType, id, hooks.PrintFormPath(variant));
}

void ShowDocumentViewer(int ownerNr, const QString& ownerName, int kind, const QStringList& list)
{
    auto dlg = std::make_unique<TF_DocView>();
    dlg->OwnerNr = ownerNr;
    dlg->OwnerName = ownerName;
    dlg->OwnerKind = kind;
    const QString word = kind == 11 ? QStringLiteral("Kunde")
        : kind == 12                ? QStringLiteral("Objekt")
                                    : QStringLiteral("Lieferant");
    dlg->lbNrName->setText(word + QLatin1Char(' ') + QString::number(ownerNr) + QStringLiteral(" [")
        + ownerName + QLatin1Char(']'));
    dlg->FillDocGrid(list);
    // A preview may have left the reports on "AblageDB". The name is set back after a normal close
    // and also before an exception is passed on.
    const auto workingData = [] { DocViewer().SetReportDatabaseName(QStringLiteral("TuloDB")); };
    try {
        dlg->exec();
    } catch (...) {
        workingData();
        throw;
    }
    workingData();
}
