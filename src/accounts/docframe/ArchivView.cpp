/*
 * Shows one archive of documents as a modal list of headers with the lines of the current one. A
 * kind record supplies tables, columns, captions and rights, so one window class serves the
 * different archives. The window owns its cursors in Tables, which must exist before the base
 * class is built because the base receives their data sources. ShowArchivView builds the window,
 * opens the tables, runs it and closes them, and points the reports at the archive database for
 * that time.
 */
#include "accounts/docframe/ArchivView.h"

#include "core/base/Common.h"
#include "core/base/Syslog.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/OpenFailureBox.h"
#include "core/data/RowValues.h"
#include "core/documents/PosNr.h"
#include "core/documents/ReportSource.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbMemo.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/ReportEntries.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace
{

const QString kArchivDB = QStringLiteral("AblageDB");

// Returns an invalid colour where the grid should keep its own. Only the delivered-quantity column
// can turn green.
QColor ArchivDeliveredCell(const Table& t, int row, const QString& field)
{
    if (field.compare(QStringLiteral("S_MengeGeliefert"), Qt::CaseInsensitive) != 0)
        return QColor();
    // Values are read by row number, because the row being painted need not be the current one. A
    // missing field gives an empty value, which counts as 0.
    const auto value = [&](const char* name) {
        const Field* f = t.findField(QString::fromLatin1(name));
        return f ? t.valueAt(row, int(t.fields().indexOf(const_cast<Field*>(f)))) : QVariant();
    };
    return ArchivLineFullyDelivered(
               value("S_PosArt").toInt(), value("S_Menge").toDouble(), value("S_MengeGeliefert").toDouble())
        ? QColor(0xA0, 0xFF, 0xA0)
        : QColor();
}

} // namespace

// The viewer's own cursors on the archive, the lines following the header.
struct TF_ArchivView::Tables {
    // The data sources take the addresses of the two tables, so header and lines must stay
    // declared before them; that order also destroys the sources first.
    explicit Tables(const ArchivViewKind& kind)
        : header(kArchivDB, kind.headerTable)
        , lines(kArchivDB, kind.lineTable)
        , headerSource(&header)
        , lineSource(&lines)
    {
        header.setObjectName(QStringLiteral("TabKopf"));
        lines.setObjectName(QStringLiteral("TabSatz"));
        if (!kind.headerIndex.isEmpty())
            header.setIndexName(kind.headerIndex);
        lines.setIndexName(QStringLiteral("S_IRef"));
        // The lines are tied to the header's R_ID through the index S_IRef, so moving in the
        // header selects the matching lines.
        lines.setMasterFields(QStringLiteral("R_ID"));
        lines.setMasterSource(&header);
        if (DataModule1 && DataModule1->TabPosArt)
            lines.addLookupField(QStringLiteral("PosartText"), ftString, 10, QStringLiteral("S_PosArt"),
                DataModule1->TabPosArt, QStringLiteral("A_Nr"), QStringLiteral("A_Text"));
        // A deleted document takes its lines with it, found by its id rather than through the
        // link, which may not follow the header while a run holds the controls.
        header.beforeDelete = [this](Table& h) {
            Table own(h.databaseName(), lines.tableName());
            own.setIndexName(QStringLiteral("S_IRef"));
            own.open();
            const QVariant id = RowValue::Value(h, "R_ID");
            // The range with the same id at both ends limits the cursor to this document. Without
            // it the loop below would empty the whole line table.
            own.setRange({id}, {id});
            // Each pass returns to the first remaining line and deletes it; three lines take three
            // passes, and a document without lines takes none.
            for (own.first(); !own.isEmpty(); own.first())
                own.deleteRecord();
        };
    }

    Table header;
    Table lines;
    DataSource headerSource;
    DataSource lineSource;
};

// Members are initialised after the base class, so the cursors are created here and passed on as
// an argument.
TF_ArchivView::TF_ArchivView(ArchivKind kind, QWidget* parent)
    : TF_ArchivView(kind, std::make_unique<Tables>(ArchivViewKindOf(kind)), parent)
{
}

// The base class gets pointers into *tables before the pointer is moved to tables_. The move
// changes only the owner, not the object's address, so those pointers stay valid.
TF_ArchivView::TF_ArchivView(ArchivKind kind, std::unique_ptr<Tables> tables, QWidget* parent)
    : DocumentListWindow(specFor(ArchivViewKindOf(kind), *tables), parent)
    , kind_(ArchivViewKindOf(kind))
    , tables_(std::move(tables))
{
    HeaderGrid->setColumns(kind_.headerColumns);
    LineGrid->setColumns(kind_.lineColumns);
    // The memo has to be created before addRemarks, which takes it out of the page and places it
    // next to the remarks.
    addLineTextMemo()->setDataReadOnly(true);
    if (kind_.showsRemarks)
        addRemarks();

    QBoxLayout* side = sidePanelLayout();
    btnDruck = addSideButton("btnDruck", QStringLiteral("Dr&uck"));
    btnLoeschen = addSideButton("btnLoeschen", QStringLiteral("L&öschen"));
    btnListe = addSideButton("btnListe", QStringLiteral("&Liste"));
    btnListe->setProperty("tag", 1);
    btnAendern = addSideButton("btnAendern", QStringLiteral("Ändern"));
    side->addStretch(1);
    // Stays disabled until openTables has found at least one document.
    SidePanel->setEnabled(false);

    connect(btnDruck, &QPushButton::clicked, this, &TF_ArchivView::btnDruckClick);
    connect(btnLoeschen, &QPushButton::clicked, this, &TF_ArchivView::btnLoeschenClick);
    connect(btnListe, &QPushButton::clicked, this, &TF_ArchivView::btnListeClick);
    connect(btnAendern, &QPushButton::clicked, this, &TF_ArchivView::btnAendernClick);
    connect(HeaderGrid, &DbGrid::dblClick, this, &TF_ArchivView::Vorschau1Click);

    applyRights();
    finishSetup();
    // The sort outlives the window only while the program runs, not in the ini file.
    if (SortLabel)
        SortLabel->setText(kind_.initialSortField);
}

TF_ArchivView::~TF_ArchivView()
{
    // The controls let go of the cursors before these go.
    DBNavigator->setDataSource(nullptr);
    HeaderGrid->setDataSource(nullptr);
    LineGrid->setDataSource(nullptr);
    MemoLineText->setDataSource(nullptr);
    if (MemoRemarks)
        MemoRemarks->setDataSource(nullptr);
    closeTables();
}

void TF_ArchivView::addRemarks()
{
    // The two texts side by side, so the line grid keeps its height.
    auto* page = static_cast<QVBoxLayout*>(PagePositionen->layout());
    // The position is noted before the memo is removed, so the new row can go back to the same
    // place in the page.
    const int at = page->indexOf(MemoLineText);
    page->removeWidget(MemoLineText);
    auto* row = new QWidget(PagePositionen);
    auto* columns = new QHBoxLayout(row);
    columns->setContentsMargins(0, 0, 0, 0);
    MemoLineText->setParent(row);
    MemoRemarks = NewNamed<DbMemo>("MemoRemarks", row);
    MemoRemarks->bind(spec().headerSource, QStringLiteral("R_Memo"));
    MemoRemarks->setDataReadOnly(true);
    MemoRemarks->setMaximumHeight(MemoLineText->maximumHeight());
    for (const auto& [caption, memo] :
        {std::pair<QString, QWidget*>{QStringLiteral("Positionstext"), MemoLineText},
            std::pair<QString, QWidget*>{QStringLiteral("Bemerkungen"), MemoRemarks}}) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(caption, row));
        column->addWidget(memo);
        columns->addLayout(column, 1);
    }
    page->insertWidget(at, row);
}

// Runs while the base class is not yet built, so it works from its arguments alone and must not
// touch members of the window.
DocumentListSpec TF_ArchivView::specFor(const ArchivViewKind& kind, Tables& tables)
{
    DocumentListSpec s;
    s.objectName = kind.objectName;
    s.caption = kind.caption;
    s.function = kind.function;
    s.helpPage = QStringLiteral("Datenablage.html");
    s.placementFile = QStringLiteral("VRPlan04.ini");
    s.placementSection = kind.iniSection;
    s.headerGridName = QStringLiteral("GridKopf");
    s.lineGridName = QStringLiteral("GridSatz");
    s.headerSource = &tables.headerSource;
    s.lineSource = &tables.lineSource;
    s.hiddenWhileMarking = kind.hiddenWhileMarking;
    s.widenedWhileMarking = kind.resizedWhileMarking;
    s.widenedBy = kind.resizedBy;
    s.sortLabelName = QStringLiteral("LabelSort");
    s.defaultSortField = kind.initialSortField;
    if (kind.showsDelivered)
        s.lineCellColor = ArchivDeliveredCell;
    return s;
}

int& TF_ArchivView::storedSortColumn()
{
    // Shared by the windows of the running program, with one slot for each archive kind and -1 as
    // the starting value. The kind is the index, so a sixth kind would need a larger array.
    static int columns[5] = {-1, -1, -1, -1, -1};
    return columns[int(kind_.kind)];
}

void TF_ArchivView::applyRights()
{
    const TRightFunction fn = kind_.function;
    btnDruck->setVisible(CanPrint(fn));
    btnListe->setVisible(CanPrint(fn));
    btnLoeschen->setVisible(CanDelete(fn));
    btnAendern->setVisible(CanChange(fn));
    // Marking is offered only to users who may print or delete.
    sbtnSelect->setVisible(CanPrint(fn) || CanDelete(fn));
}

void TF_ArchivView::openTables()
{
    Table& h = tables_->header;
    Table& l = tables_->lines;
    h.open();
    l.open();
    if (Field* posNr = l.findField(QStringLiteral("S_PosNr")))
        posNr->onGetText
            = [](Field& f, QString& text, bool) { text = PosNrDisplayText(IntToStrWidth(f.asInteger(), 1)); };
    // An empty archive leaves the side buttons disabled, as there is no current document to work
    // on.
    SidePanel->setEnabled(!h.isEmpty());
}

void TF_ArchivView::closeTables()
{
    // Each table has its own try, so a failure with the lines does not keep the header open. This
    // also runs from the destructor, where an escaping exception would end the program; a second
    // call finds the tables closed and does nothing.
    for (Table* t : {&tables_->lines, &tables_->header}) {
        try {
            if (t->isActive())
                t->close();
        } catch (...) {
            // Closing at the end of the viewer; nothing left to do about it.
        }
    }
}

void TF_ArchivView::fillPopupMenu(QMenu& menu, bool marking)
{
    if (marking)
        return;
    menu.addAction(QStringLiteral("Vorschau"), this, &TF_ArchivView::Vorschau1Click);
}

// ---- Show ----

void ShowArchivView(ArchivKind kind)
{
    const ArchivViewKind& k = ArchivViewKindOf(kind);
    auto form = std::make_unique<TF_ArchivView>(kind);
    const bool silent = kind == ArchivKind::Rechnungen || kind == ArchivKind::Gutschriften;
    if (silent)
        ReportSourceKind = ReportSourceDocuments;
    ReportDatabaseName = kArchivDB;
    // Sets the report database back to the working data on every way out, including an exception
    // from the window. It is declared after the form, so it acts before the form is destroyed.
    struct Back {
        ~Back() { ReportDatabaseName = kTuloDB; }
    } back;
    bool opened = false;
    try {
        form->openTables();
        opened = true;
    } catch (const std::exception& e) {
        // Quiet archives stay quiet about their tables, not about a refusal of the files.
        if (!silent || IsFileRefusal(e))
            ShowOpenFailure(e, form->headers()->isActive() ? k.lineTable : k.headerTable);
    }
    if (opened)
        form->showModal();
    // Also reached after a failed opening, where the header may be open without its lines.
    form->closeTables();
}

void ShowAngViewForm()
{
    ShowArchivView(ArchivKind::Angebote);
}

void ShowAuftViewForm()
{
    ShowArchivView(ArchivKind::Auftraege);
}

void ShowLiefViewForm()
{
    ShowArchivView(ArchivKind::Lieferscheine);
}

void ShowRechViewForm()
{
    ShowArchivView(ArchivKind::Rechnungen);
}
