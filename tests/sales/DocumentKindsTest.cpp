// The document kinds side by side: what every list and every editor shows and which keys and
// buttons it takes, one row per kind, so that a control one kind lacks fails as that kind.
#include "EditorSteps.h"
#include "accounts/credit/GsEdit.h"
#include "accounts/credit/Gutschrift.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/startup/Rights.h"
#include "datamodule/BookingFixture.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/rtf/RtfCodec.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/ReportEntries.h"
#include "sales/delivery/LSEdit.h"
#include "sales/delivery/Lschein.h"
#include "sales/invoices/Rechnung.h"
#include "sales/invoices/RgEdit.h"
#include "sales/orders/AuftEdit.h"
#include "sales/orders/Auftrag.h"
#include "sales/quotations/AngEdit.h"
#include "sales/quotations/Angebot.h"
#include "support/ControlRoads.h"
#include "support/FileWriterPeer.h"
#include "support/LoopIdle.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"
#include "support/WindowSystemInput.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace
{

struct DocKind {
    const char* name;
    Table* TDataModule1::*header;
    Table* TDataModule1::*lines;
    std::function<std::unique_ptr<DocumentListWindow>()> list;
    const char* listButton; // "&Liste"
    bool askedWhenBooked; // J on a booked document asks first
    bool markAfterNo; // the mark of a marked, booked document after J and "Nein"
    std::function<std::unique_ptr<DocumentEditorWindow>()> editor;
    QStringList editorControls; // the controls the kind's editor must have
};

const QList<DocKind>& Kinds()
{
    static const QList<DocKind> kinds = {
        {"Rechnung", &TDataModule1::TabRechKopf, &TDataModule1::TabRechSatz,
            [] { return std::make_unique<TF_Rechnung>(); }, "btnListe", true, true,
            [] { return std::make_unique<TF_RgEdit>(true); },
            {"EditBeschreibung", "EditBuchtext", "EditFibuKonto2"}},
        {"Gutschrift", &TDataModule1::TabGsKopf, &TDataModule1::TabGsSatz,
            [] { return std::make_unique<TF_Gutschrift>(); }, "btnListe", true, false,
            [] { return std::make_unique<TF_GsEdit>(true); },
            {"EditBeschreibung", "EditBuchtext", "EditFibuKonto2", "EditSrcNr", "EditKurztext",
                "EditKostenart", "EditKostartName"}},
        {"Angebot", &TDataModule1::TabAngKopf, &TDataModule1::TabAngSatz,
            [] { return std::make_unique<TF_Angebot>(); }, "btnListe", false, true,
            [] { return std::make_unique<TF_AngEdit>(true); },
            {"EditBeschreibung", "EditSrcNr", "EditKurztext"}},
        {"Auftrag", &TDataModule1::TabAuftKopf, &TDataModule1::TabAuftSatz,
            [] { return std::make_unique<TF_Auftrag>(); }, "SpeedButton4", false, true,
            [] { return std::make_unique<TF_AuftEdit>(true); },
            {"EditBeschreibung", "EditSrcNr", "EditKurztext"}},
        {"Lieferschein", &TDataModule1::TabLSKopf, &TDataModule1::TabLSSatz,
            [] { return std::make_unique<TF_Liefschein>(); }, "SpeedButton4", false, true,
            [] { return std::make_unique<TF_LSEdit>(true, 0, false, 0, 0); },
            {"EditBeschreibung", "EditSrcNr"}},
    };
    return kinds;
}

// The text a grid shows in the column titled so on its first row; empty without such a column.
QString GridText(DbGrid* grid, const QString& title)
{
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c).title == title)
            return grid->model()->index(0, c).data().toString();
    return {};
}

class DocumentKinds : public BookingFixture
{
protected:
    void SetUp() override
    {
        BookingFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        for (TRightFunction f = 1; f < 64; ++f)
            CurrentUser.rights[f] = AllRightBits;
        addRow(QStringLiteral("Kostart.DB"), {{"A_ID", 1400}, {"A_Nr", 400}, {"A_Text", "Material"}});
        if (dm().TabKostart->isActive())
            dm().TabKostart->refresh();
        // The windows open the look-ups their columns show.
        dm().TabPosArt->close();
        ReportEntries().PrintFaktList01Report
            = [this](bool preview, const QString&, const QString&, const QString&, const QString&,
                  const QString&) { listPreviews << preview; };
        PrintChoiceUi().ExecuteSelFormDialog = [](int formType, int, int, int) { return formType + 1; };
    }

    void TearDown() override
    {
        for (Table* t : opened_)
            t->close();
        qunsetenv("VERIMO_WINDIR");
        BookingFixture::TearDown();
    }

    // Document 1 of the kind, marked and (when asked) booked, with one normal line of cost type 400.
    void addDocument(const DocKind& kind, bool booked)
    {
        Table* h = dm().*kind.header;
        Table* l = dm().*kind.lines;
        QVariantMap header{
            {"R_ID", 1}, {"R_Nr", "D-1"}, {"R_Selected", true}, {"R_Beschreibung", "Beschreibung"}};
        if (booked)
            header[QStringLiteral("R_Buchung")] = 1;
        addKnown(h->tableName(), header);
        addKnown(l->tableName(),
            {{"S_ID", 11}, {"S_Ref", 1}, {"S_PosNr", 1000000}, {"S_PosArt", 0}, {"S_PosTyp", 4},
                {"S_Menge", 1.0}, {"S_SrcNr", "A-7"}, {"S_Kurztext", "Glasreinigung"},
                {"S_ErloesKonto", 400}});
        for (Table* t : {h, l}) {
            if (!t->isActive()) {
                t->open();
                opened_ << t;
            }
            t->refresh();
        }
        h->first();
    }

    // Document 1 of the kind in its editor, shown and active, its line grid in the short-text
    // column; of a new line after the last one when asked.
    std::unique_ptr<DocumentEditorWindow> inLineText(const DocKind& kind, bool newLine)
    {
        InstallRtfCodec();
        addDocument(kind, false);
        std::unique_ptr<DocumentEditorWindow> ed = kind.editor();
        ed->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ed.get()));
        QApplication::setActiveWindow(ed.get());
        EXPECT_TRUE(RunUntilIdle());
        if (newLine) {
            ed->Grid->setFocus();
            PressFocused(Qt::Key_End, Qt::ControlModifier);
            PressFocused(Qt::Key_Down);
            EXPECT_EQ(ed->lines()->state(), dsInsert);
        }
        GoToColumn(ed->Grid, QStringLiteral("S_Kurztext"));
        return ed;
    }

    TempDir windir;
    QList<bool> listPreviews;

private:
    QList<Table*> opened_;
};

} // namespace

// Every list: the extra-address pages, the position kind by name, "&Liste" as a preview, and J on
// a booked document that is already marked: "Nein" keeps an invoice's mark and clears a credit
// note's.
TEST_F(DocumentKinds, ListsShowTheirPagesKindsAndPreviewAndTakeJByTheirRule)
{
    for (const DocKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        addDocument(kind, kind.askedWhenBooked);
        const std::unique_ptr<DocumentListWindow> w = kind.list();
        w->show();
        // Laid out as the user sees it once the window is up.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        QCoreApplication::processEvents();
        for (const char* page : {"TabZusatzadr1", "TabZusatzadr2", "TabZusatzadr3"}) {
            QWidget* p = w->findChild<QWidget*>(QLatin1String(page));
            EXPECT_NE(p, nullptr) << page;
            // The delivery notes write the second and third page's title with a capital A.
            const bool capital = QLatin1String(kind.name) == QLatin1String("Lieferschein")
                && QLatin1String(page) != QLatin1String("TabZusatzadr1");
            EXPECT_EQ(w->PageControl1->tabText(w->PageControl1->indexOf(p)).toStdString(),
                QStringLiteral("%1 %2")
                    .arg(capital ? QStringLiteral("ZusatzAdr.") : QStringLiteral("Zusatzadr."))
                    .arg(QLatin1String(page).back())
                    .toStdString());
        }
        EXPECT_EQ(GridText(w->LineGrid, QStringLiteral("Art")).toStdString(), "Normal");

        listPreviews.clear();
        auto* liste = FindChildNamed<QPushButton>(w.get(), kind.listButton);
        ASSERT_TRUE(liste->isEnabled());
        QTest::mouseClick(liste, Qt::LeftButton);
        EXPECT_EQ(listPreviews, QList<bool>({true})) << "a look first, as the button's tag says";

        w->sbtnSelect->click();
        ASSERT_TRUE(w->markingMode());
        boxes->clear();
        if (kind.askedWhenBooked)
            boxes->enqueue(MessageAnswer::No);
        QTest::keyClick(w->HeaderGrid, Qt::Key_J);
        EXPECT_EQ(boxes->count(), kind.askedWhenBooked ? 1 : 0);
        EXPECT_EQ(
            valueOf(w->headers()->tableName(), QStringLiteral("R_ID"), {1}, QStringLiteral("R_Selected"))
                .toBool(),
            kind.markAfterNo);
        w->setMarkingMode(false);
    }
}

// Where the description's row has an empty column beside it, the description takes it: it is as
// wide as the address lines above it.
TEST_F(DocumentKinds, DescriptionTakesTheEmptyColumnBesideIt)
{
    for (const DocKind& kind : Kinds()) {
        if (QLatin1String(kind.name) != QLatin1String("Angebot")
            && QLatin1String(kind.name) != QLatin1String("Auftrag"))
            continue;
        SCOPED_TRACE(kind.name);
        addDocument(kind, false);
        const std::unique_ptr<DocumentEditorWindow> ed = kind.editor();
        ed->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ed.get()));
        const auto* description = ed->findChild<DbEdit*>(QStringLiteral("EditBeschreibung"));
        const auto* name = ed->findChild<DbEdit*>(QStringLiteral("EditOName1"));
        ASSERT_TRUE(description && name);
        EXPECT_GE(description->width(), name->width());
        ed->close();
    }
}

// Every editor labels each line of its address and lays the lines out in reading order, the
// keyboard's order: an address typed down the lines, Tab after Tab, is stored field by field.
TEST_F(DocumentKinds, AddressLinesAreLabelledInReadingOrderAndStoredAsTypedDownThem)
{
    const struct {
        const char* edit;
        const char* label; // of the line; the town shares the postcode's
        const char* typed;
    } lines[] = {{"EditOName1", "Name 1", "Hausverwaltung Berger & Söhne GmbH"},
        {"EditOName2", "Name 2", "z. Hd. Frau Schmidt-Müller"}, {"EditOName3", "Name 3", "Hinterhaus"},
        {"EditOStrasse", "Straße", "Marktplatz 3"}, {"EditOPlz", "Plz/Ort", "71032"},
        {"EditOOrt", nullptr, "Böblingen"}};
    for (const DocKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        addDocument(kind, false);
        const std::unique_ptr<DocumentEditorWindow> ed = kind.editor();
        ed->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ed.get()));
        QApplication::setActiveWindow(ed.get());
        ASSERT_TRUE(RunUntilIdle());
        QRect before;
        for (const auto& line : lines) {
            SCOPED_TRACE(line.edit);
            auto* edit = ed->findChild<DbEdit*>(QLatin1String(line.edit));
            ASSERT_NE(edit, nullptr);
            const QRect at(edit->mapTo(ed.get(), QPoint(0, 0)), edit->size());
            if (line.label) {
                const QLabel* label = nullptr;
                for (const QLabel* l : ed->findChildren<QLabel*>())
                    if (l->buddy() == edit)
                        label = l;
                ASSERT_NE(label, nullptr) << "a label of its own";
                EXPECT_EQ(label->text().remove(QLatin1Char('&')).toStdString(), line.label);
                const QRect labelAt(label->mapTo(ed.get(), QPoint(0, 0)), label->size());
                EXPECT_LE(labelAt.right(), at.left()) << "the label before its line";
                EXPECT_TRUE(labelAt.top() < at.bottom() && at.top() < labelAt.bottom()) << "on its line";
            }
            if (!before.isNull()) {
                const bool below = at.top() > before.bottom();
                const bool besideOnItsLine
                    = at.left() > before.right() && at.top() < before.bottom() && before.top() < at.bottom();
                EXPECT_TRUE(below || besideOnItsLine) << "read after the line before";
            }
            before = at;
        }

        QTest::mouseClick(ed->findChild<DbEdit*>(QStringLiteral("EditOName1")), Qt::LeftButton);
        ASSERT_TRUE(RunUntilIdle());
        for (const auto& line : lines) {
            ASSERT_EQ(Focused(), ed->findChild<DbEdit*>(QLatin1String(line.edit))) << line.edit;
            TypeFocused(QString::fromUtf8(line.typed));
            PressFocused(Qt::Key_Tab);
        }
        QTest::keyClick(ed.get(), Qt::Key_M, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&ed] { return ed->header()->state() == dsBrowse; }, kLoopHangMs));
        const QVariant id = ed->header()->fieldByName(QStringLiteral("R_ID"))->value();
        for (const auto& line : lines)
            EXPECT_EQ(valueOf(ed->header()->tableName(), QStringLiteral("R_ID"), {id},
                          QStringLiteral("R_") + QLatin1String(line.edit).mid(4))
                          .toString()
                          .toStdString(),
                line.typed)
                << line.edit;
        ed->close();
    }
}

// Every editor: its controls, the position kind by name in the line grid, the take-over menu as
// the pop-up of "Beschreibung"; the credit note's line panel shows the line's cost type by name.
TEST_F(DocumentKinds, EditorsShowTheirControlsKindsAndTheTakeOverMenuOnTheDescription)
{
    for (const DocKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        addDocument(kind, false);
        const std::unique_ptr<DocumentEditorWindow> ed = kind.editor();
        for (const QString& name : kind.editorControls)
            EXPECT_NE(ed->findChild<QWidget*>(name), nullptr) << name.toStdString();
        EXPECT_EQ(GridText(ed->Grid, QStringLiteral("Art")).toStdString(), "Normal");

        auto* beschreibung = ed->findChild<DbEdit*>(QStringLiteral("EditBeschreibung"));
        ASSERT_NE(beschreibung, nullptr);
        ASSERT_NE(ed->VorlageMenu, nullptr);
        EXPECT_EQ(beschreibung->contextMenuPolicy(), Qt::CustomContextMenu);
        RightClickAt(beschreibung, QPoint(4, 4));
        EXPECT_TRUE(QTest::qWaitFor([&ed] { return ed->VorlageMenu->isVisible(); }, kLoopHangMs));
        ed->VorlageMenu->hide();

        if (auto* name = ed->findChild<DbEdit*>(QStringLiteral("EditKostartName"))) {
            EXPECT_EQ(ed->findChild<DbEdit*>(QStringLiteral("EditKostenart"))->text(), QStringLiteral("400"));
            EXPECT_EQ(name->text(), QStringLiteral("Material"));
            EXPECT_EQ(ed->findChild<DbEdit*>(QStringLiteral("EditSrcNr"))->text(), QStringLiteral("A-7"));
        }
    }
}

// Every list opens its editor by keyboard, on the stored document (Alt+E) and on a new one
// (Alt+G); the window the window manager then makes active takes the next key at once in the
// control that has the keyboard: the stored document's line grid, the new one's header field.
TEST_F(DocumentKinds, AnEditorOpenedByKeyboardTakesTheNextKeyInItsFirstControl)
{
    InvoiceEditorReady();
    for (const DocKind& kind : Kinds()) {
        addDocument(kind, false);
        for (const bool stored : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (stored ? " stored" : " new"));
            const std::unique_ptr<DocumentListWindow> w = kind.list();
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
            QApplication::setActiveWindow(w.get());
            w->HeaderGrid->setFocus();
            ASSERT_TRUE(RunUntilIdle());
            QString picker;
            QPointer<DocumentEditorWindow> editor;
            ModalScript script{
                [&](QWidget* modal) {
                    auto* ed = qobject_cast<DocumentEditorWindow*>(modal);
                    ASSERT_NE(ed, nullptr) << modal->objectName().toStdString();
                    editor = ed;
                    QApplication::setActiveWindow(ed);
                    EXPECT_TRUE(RunUntilIdle());
                    QWidget* focus = QApplication::focusWidget();
                    ASSERT_TRUE(focus && focus->window() == ed && focus->isVisible())
                        << "no control of the editor";
                    if (stored) {
                        EXPECT_EQ(focus, ed->Grid);
                        const int column = ed->Grid->currentIndex().column();
                        PressFocused(Qt::Key_Right);
                        EXPECT_EQ(ed->Grid->currentIndex().column(), column + 1);
                        ed->close();
                    } else {
                        // The new document's field takes its picker's key.
                        ASSERT_NE(qobject_cast<DbEdit*>(focus), nullptr) << focus->objectName().toStdString();
                        QMetaObject::invokeMethod(
                            focus, [] { PressFocused(Qt::Key_W, Qt::AltModifier); }, Qt::QueuedConnection);
                    }
                },
                [&](QWidget* modal) {
                    picker = modal->objectName();
                    modal->close();
                    if (editor)
                        QMetaObject::invokeMethod(
                            editor, [&] { editor->close(); }, Qt::QueuedConnection);
                }};
            QTest::keyClick(w->HeaderGrid, stored ? Qt::Key_E : Qt::Key_G, Qt::AltModifier);
            EXPECT_EQ(script.remaining(), stored ? 1 : 0) << "no editor or no picker opened";
            EXPECT_TRUE(stored || !picker.isEmpty());
        }
    }
}

TEST(DocumentKindsPeer, Serve)
{
    if (!FileWriterPeer::isPeer())
        GTEST_SKIP() << "runs only as the other workstation of DocumentKinds";
    ServeFileWriter();
}

namespace
{

// Every line text editor that opens, with the text it shows; closed as the user closes it.
class LineTextEditors
{
public:
    LineTextEditors()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != QStringLiteral("F_DbRtf") || !modal->isVisible())
                return;
            texts << modal->findChild<QTextEdit*>(QStringLiteral("Editor"))->toPlainText();
            modal->findChild<QToolButton*>(QStringLiteral("btnClose"))->click();
        });
        timer_.start(5);
    }
    QStringList texts;

private:
    QTimer timer_;
};

} // namespace

// Another workstation keeps the data file past the bound while a word is typed into the text
// cell of a new line: one box, no text editor opens with a part of the word, the grid stays in
// the column, and once the file is free and the line stored nothing of the word is in it.
TEST_F(DocumentKinds, AWordRefusedInALinesTextOpensNoEditorAndStoresNothingOfIt)
{
    if (FileWriterPeer::isPeer())
        GTEST_SKIP();
    for (const DocKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const std::unique_ptr<DocumentEditorWindow> ed = inLineText(kind, true);
        Table* l = ed->lines();
        const QString file = QDir(Session::instance().resolveFolder(l->databaseName()))
                                 .filePath(QString::fromLatin1(Database::kFileName));
        LineTextEditors editors;
        boxes->clear();
        {
            FileWriterPeer peer(QStringLiteral("DocumentKindsPeer.Serve"));
            ASSERT_EQ(peer.answer(), "READY");
            ASSERT_EQ(peer.ask(QStringLiteral("lock ") + file), "OK");
            QueueWindowText(ed->windowHandle(), QStringLiteral("Neumann"));
            // Handled in an event loop, as the program handles input.
            ASSERT_TRUE(RunUntilIdle());
            ASSERT_FALSE(WindowSystemInputQueued());
            ASSERT_EQ(peer.ask(QStringLiteral("commit ") + file), "OK");
        }
        EXPECT_EQ(boxes->count(), 1) << boxes->texts().join(u'|').toStdString();
        EXPECT_EQ(editors.texts, QStringList()) << "an editor opened";
        EXPECT_EQ(ed->Grid->selectedFieldName(), QStringLiteral("S_Kurztext"));
        // The line stored as F10 stores it: nothing of the word.
        QTest::keyClick(ed.get(), Qt::Key_F10);
        ASSERT_TRUE(RunUntilIdle());
        ASSERT_TRUE(RunDbAction([l] {
            l->checkBrowseMode();
            l->refresh();
        }));
        for (l->first(); !l->eof(); l->next()) {
            QApplication::processEvents();
            for (const QString& text :
                {ed->MemoText->toPlainText(), l->fieldByName(QStringLiteral("S_Kurztext"))->asString()})
                EXPECT_FALSE(text.contains(QLatin1Char('N')) || text.contains(QStringLiteral("umann")))
                    << text.toStdString();
        }
        ed->close();
    }
}

// The window's close box while a line's text editor is open: the editor ends with what was typed
// into it, as a click beside it does, and the window closes as it does by its close box; the text
// is stored.
TEST_F(DocumentKinds, TheCloseBoxWhileALinesTextIsOpenEndsTheTextAndClosesTheWindow)
{
    if (FileWriterPeer::isPeer())
        GTEST_SKIP();
    for (const DocKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const std::unique_ptr<DocumentEditorWindow> ed = inLineText(kind, false);
        bool stayed = false;
        ModalScript user{[&](QWidget* bar) {
                             ASSERT_EQ(bar->objectName(), QStringLiteral("F_DbRtf"));
                             TypeFocused(QStringLiteral("Fensterbank"));
                             QueueWindowClose(ed->windowHandle());
                         },
            // Still open: closed as the user does at last.
            [&](QWidget* modal) {
                if (modal->objectName() != QStringLiteral("F_DbRtf"))
                    return;
                stayed = true;
                modal->findChild<QToolButton*>(QStringLiteral("btnClose"))->click();
            }};
        PressFocused(Qt::Key_F2);
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_FALSE(stayed) << "the text editor stayed open";
        EXPECT_FALSE(ed->isVisible()) << "the window stayed open";
        Table stored(MandantDataPath, ed->lines()->tableName());
        stored.open();
        int holding = 0;
        for (stored.first(); !stored.eof(); stored.next())
            holding += stored.fieldByName(QStringLiteral("S_Text"))
                           ->asString()
                           .contains(QStringLiteral("Fensterbank"));
        EXPECT_EQ(holding, 1) << "lines holding the text typed";
        EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
        ed->close();
    }
}
