/*
 * Tests the archive viewer for four document kinds: opening from the menu, deleting, correcting an
 * address and printing again. Documents are created in the working tables and carried over by the
 * real archive move; the checks then read the archive tables directly, beside what the viewer
 * shows. kArchivCases ties each kind to its menu action, window and tables. Tests open the viewer
 * either through the menu action, with a ModalScript acting inside the modal loop, or through
 * window(), which skips that loop and with it the switch of ReportDatabaseName. Report output goes
 * to PDF files whose text is collected in `printed`.
 */
#include "accounts/AuslagFixture.h"
#include "accounts/docframe/ArchivView.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/ReportSource.h"
#include "core/startup/Rights.h"
#include "masterdata/partners/FakAdr.h"
#include "platform/db/values/Field.h"
#include "platform/report/ReportDesign.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/registry/PrintFormShellHooks.h"
#include "printforms/sales/QRRechnung.h"
#include "sales/archive/ArchivViewMenu.h"
#include "shell/main/MenuRegistry.h"
#include "support/ModalScript.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

#include <QPushButton>
#include <QTest>

#include <memory>

namespace
{

// What a test needs to know of one document kind: the menu action that opens its viewer, the
// window's object name and title, and the tables of the move.
struct ArchivCase {
    ArchivKind kind;
    const char* handler;
    const char* objectName;
    const char* caption;
    AuslagTableNames names; // how the documents reach the archive
};

const ArchivCase kArchivCases[] = {
    {ArchivKind::Angebote, "Angebote1Click", "F_AngView", "Angebote [Ablage]",
        {"Angkopf.DB", "AngSatz.DB", "Angkopf.DB", "AngSatz.DB"}},
    {ArchivKind::Auftraege, "Auftrge1Click", "F_AuftView", "Aufträge [Ablage]",
        {"Auftkopf.DB", "Auftsatz.DB", "Auftkopf.DB", "Auftsatz.DB"}},
    {ArchivKind::Lieferscheine, "Lieferscheine2Click", "F_LiefView", "Lieferscheine [Ablage]",
        {"LSkopf.DB", "LSsatz.DB", "LSkopf.DB", "LSsatz.DB"}},
    {ArchivKind::Rechnungen, "Rechnungen2Click", "F_RechView", "Rechnungen [Ablage]",
        {"OpKopf.DB", "OPSatz.db", "Rechkopf.DB", "Rechsatz.db"}},
};

// No bounds check: a new kind needs its row in kArchivCases at the matching position before it is
// looked up here.
const ArchivCase& caseOf(ArchivKind kind)
{
    return kArchivCases[int(kind)];
}

} // namespace

// A client whose documents reach the archive through the archive move, every right, the
// invoice form written to PDF files whose texts gather in `printed`.
class ArchiveViewerTest : public AuslagFixture
{
protected:
    void SetUp() override
    {
        AuslagFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        createModule();
        // Grants everything for functions 1 to 63, so a test only has to lower the one entry it is
        // about.
        for (TRightFunction f = 1; f < 64; ++f)
            CurrentUser.rights[f] = AllRightBits;
        // The value for the working database. The viewer changes it while it is open, and the menu
        // test checks that it is back afterwards.
        ReportDatabaseName = QStringLiteral("TuloDB");
        PrintFormShell().GetRgKopieVermerk = [] { return false; };
        // Numbers the files so that reports do not overwrite one another: archiv1.pdf, archiv2.pdf
        // and so on. The pages of a report are joined into one entry, so printed.size() counts
        // reports, not pages.
        previousOutput_ = SetReportOutputHandler([this](Report& report, bool) {
            const QString file = home.file(QStringLiteral("archiv%1.pdf").arg(++outputs));
            report.exportToPdf(file);
            printed << PdfPages(file).join(QString());
        });
        // Clears first, so the actions found by name are those registered on the next line.
        ClearMenuActions();
        RegisterArchivViewMenuActions();
    }

    void TearDown() override
    {
        // The viewer goes first, while the tables and globals it uses still exist. The global
        // output handler, user and environment variable are then reset for the tests that follow.
        window_.reset();
        ClearMenuActions();
        SetReportOutputHandler(previousOutput_);
        CurrentUser = TUserRecord();
        qunsetenv("VERIMO_WINDIR");
        AuslagFixture::TearDown();
    }

    // Documents R-<id> with `lines` lines each (quantities 1, 2, …) moved into the archive,
    // unmarked there; returns their archive ids in the order given.
    static QList<int> archive(const ArchivCase& c, std::initializer_list<std::pair<int, int>> docs)
    {
        for (const auto& [id, lines] : docs)
            addDocument(c.names, id, true, lines);
        // The checks around the move are EXPECTs because gtest's ASSERT macros need a function
        // returning void. The count also shows that no other document was moved along.
        const AuslagRunResult result = RunAuslagerung(c.names);
        EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        EXPECT_EQ(result.moved, int(docs.size()));
        QList<int> ids;
        for (const auto& [id, lines] : docs) {
            // The archived document is found by its number, not by the id it had before the move,
            // so callers must go on with the returned ids.
            const int archived = archivedId(c, QStringLiteral("R-%1").arg(id));
            // Takes the mark off, so that a later command in the viewer acts just on what the test
            // marks itself.
            setArchived(c, archived, {{"R_Selected", false}});
            ids << archived;
        }
        return ids;
    }

    // Returns 0 when the archive holds no document with this number.
    static int archivedId(const ArchivCase& c, const QString& nr)
    {
        Table t(MandantAblgPath, c.names.targetHeaders);
        t.open();
        return t.locate(QStringLiteral("R_Nr"), nr) ? RowValue::Int(t, "R_ID") : 0;
    }

    // Writes all given fields in one edit and post. The record must exist; if it does not, the
    // ASSERT ends this helper but not the calling test.
    static void setArchived(const ArchivCase& c, int id, const QVariantMap& values)
    {
        Table t(MandantAblgPath, c.names.targetHeaders);
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("R_ID"), id));
        t.edit();
        for (auto it = values.begin(); it != values.end(); ++it)
            t.fieldByName(it.key())->setValue(it.value());
        t.post();
    }

    // An invalid QVariant means that there is no such document, so tests ask for R_ID and
    // isValid() to see whether one still exists.
    static QVariant archived(const ArchivCase& c, int id, const char* field)
    {
        Table t(MandantAblgPath, c.names.targetHeaders);
        t.open();
        return t.locate(QStringLiteral("R_ID"), id) ? t.fieldByName(QString::fromLatin1(field))->value()
                                                    : QVariant();
    }

    // Counts by reading the whole line table and comparing S_Ref, so it also finds lines whose
    // header is already gone.
    static int archivedLines(const ArchivCase& c, int id)
    {
        Table t(MandantAblgPath, c.names.targetLines);
        t.open();
        int n = 0;
        for (t.first(); !t.eof(); t.next())
            n += RowValue::Int(t, "S_Ref") == id ? 1 : 0;
        return n;
    }

    // A viewer shown without its modal loop, tables open, activated.
    TF_ArchivView& window(ArchivKind kind)
    {
        // Assigning the new viewer destroys the previous one, so a reference from an earlier call
        // must not be used any more.
        window_ = std::make_unique<TF_ArchivView>(kind);
        window_->openTables();
        window_->show();
        window_->FormActivate();
        return *window_;
    }

    TempDir windir;
    QStringList printed;
    // Raised for every report that reaches the output handler; 0 proves that nothing was printed.
    int outputs = 0;

private:
    std::unique_ptr<TF_ArchivView> window_;
    ReportOutputHandler previousOutput_;
};

// Each menu item opens its viewer modally on the archive: an empty archive leaves the buttons
// off; with documents the header grid lists them sorted, the lines follow the current one with
// dotted position numbers, and the reports read the archive only while the viewer is shown.
TEST_F(ArchiveViewerTest, EachKindOpensOnItsArchiveFromItsMenuItem)
{
    for (const ArchivCase& c : kArchivCases) {
        SCOPED_TRACE(c.objectName);
        // The empty pass must come first, because the second pass fills the archive of this kind.
        // Document 12 is added before 11, so finding R-11 on top shows the sorting and not the
        // order of insertion.
        for (const bool withDocuments : {false, true}) {
            if (withDocuments)
                archive(c, {{12, 1}, {11, 2}});
            // The -1 defaults differ from every expected count, so a script step that did not run
            // cannot pass for an empty archive.
            struct Seen {
                QString title;
                int headers = -1;
                int lines = -1;
                bool panelEnabled = false;
                QString reportDb;
                QString firstNr;
                QString posNr;
            } seen;
            // Runs inside the viewer's modal loop, so the values noted are those while it is
            // shown. The action below does not return until the step closes the viewer.
            ModalScript script{[&](QWidget* modal) {
                auto* w = qobject_cast<TF_ArchivView*>(modal);
                ASSERT_NE(w, nullptr);
                seen.title = w->windowTitle();
                EXPECT_EQ(w->objectName(), QString::fromLatin1(c.objectName));
                seen.headers = w->headers()->recordCount();
                seen.panelEnabled = w->SidePanel->isEnabled();
                seen.reportDb = ReportDatabaseName;
                if (seen.headers > 0) {
                    w->sortByField(QStringLiteral("R_Nr"));
                    w->headers()->first();
                    seen.firstNr = RowValue::Str(*w->headers(), "R_Nr");
                    // R-11 is the current header here, so its two lines are counted, not the
                    // single one of R-12.
                    seen.lines = w->lines()->recordCount();
                    w->lines()->last();
                    seen.posNr = w->lines()->fieldByName(QStringLiteral("S_PosNr"))->displayText();
                }
                w->close();
            }};
            const std::function<void()> action = MenuAction(QString::fromLatin1(c.handler));
            ASSERT_TRUE(action);
            action();
            // No step left over means that the viewer really opened.
            EXPECT_EQ(script.remaining(), 0);
            EXPECT_EQ(seen.title, QString::fromUtf8(c.caption));
            EXPECT_EQ(seen.reportDb, QStringLiteral("AblageDB"));
            EXPECT_EQ(ReportDatabaseName, QStringLiteral("TuloDB"));
            EXPECT_EQ(seen.headers, withDocuments ? 2 : 0);
            EXPECT_EQ(seen.panelEnabled, withDocuments);
            if (withDocuments) {
                EXPECT_EQ(seen.firstNr, QStringLiteral("R-11"));
                EXPECT_EQ(seen.lines, 2);
                EXPECT_EQ(seen.posNr, QStringLiteral("2")) << "the second line, stored as 2000000";
            }
        }
    }
}

TEST_F(ArchiveViewerTest, MenuItemWithoutViewRightOpensNothing)
{
    // Entry 43 guards the quotation viewer. Without its view right the action ends in one message
    // box.
    CurrentUser.rights[43] = 0;
    MenuAction(QStringLiteral("Angebote1Click"))();
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Deleting takes the marked documents with their lines; a user without the delete right of the
// viewer's function gets no delete button and no deletion.
TEST_F(ArchiveViewerTest, DeleteRemovesMarkedDocumentsWithTheirLinesOnlyWithTheDeleteRight)
{
    for (const ArchivKind kind : {ArchivKind::Angebote, ArchivKind::Rechnungen}) {
        for (const bool mayDelete : {true, false}) {
            const ArchivCase& c = caseOf(kind);
            SCOPED_TRACE(std::string(c.objectName) + (mayDelete ? " with right" : " without right"));
            const TRightFunction fn = ArchivViewKindOf(kind).function;
            // Withholds the delete right but leaves view, print and change, so the result depends
            // on that right alone.
            CurrentUser.rights[fn] = mayDelete ? AllRightBits : quint8(RightView | RightPrint | RightChange);
            // mayDelete counts as 1 or 0: documents 30 and 31 with the right, 20 and 21 without
            // it. The first has two lines, the second three, so their lines can be told apart.
            const QList<int> ids = archive(c, {{20 + mayDelete * 10, 2}, {21 + mayDelete * 10, 3}});
            // Only the second document is marked; the first has to survive both rounds with its
            // two lines.
            setArchived(c, ids[1], {{"R_Selected", true}});
            TF_ArchivView& w = window(kind);
            EXPECT_EQ(w.btnLoeschen->isVisibleTo(&w), mayDelete);
            boxes->clear();
            boxes->enqueue(MessageAnswer::Yes);
            // Calls the handler directly, because the button is hidden in the round without the
            // right.
            w.btnLoeschenClick();
            if (mayDelete) {
                ASSERT_EQ(boxes->count(), 2);
                // The question may begin with the count of marks or carry it after a leading text,
                // so both forms are accepted.
                EXPECT_TRUE(boxes->texts().at(0).startsWith(QStringLiteral("Es sind 1 Einträge markiert.\r"))
                    || boxes->texts().at(0).contains(QStringLiteral("\rEs sind 1 Einträge markiert.\r")));
                EXPECT_EQ(boxes->texts().at(1), QStringLiteral("Es wurden 1 Datensätze gelöscht."));
                EXPECT_FALSE(archived(c, ids[1], "R_ID").isValid());
                EXPECT_EQ(archivedLines(c, ids[1]), 0);
                // The open viewer must have followed the deletion, with one of its two headers
                // left.
                EXPECT_EQ(w.headers()->recordCount(), 1);
            } else {
                EXPECT_EQ(boxes->count(), 0);
                EXPECT_TRUE(archived(c, ids[1], "R_ID").isValid());
                EXPECT_EQ(archivedLines(c, ids[1]), 3);
            }
            EXPECT_TRUE(archived(c, ids[0], "R_ID").isValid());
            EXPECT_EQ(archivedLines(c, ids[0]), 2);
            // Clean for the next round.
            for (const QString& table : {c.names.targetHeaders, c.names.targetLines}) {
                Table t(MandantAblgPath, table);
                t.open();
                t.emptyTable();
            }
        }
    }
}

// "Ändern" corrects the address through the document-address dialog; amounts and lines stay.
TEST_F(ArchiveViewerTest, AddressCorrectionIsStoredWhileAmountsAndLinesStay)
{
    const ArchivCase& c = caseOf(ArchivKind::Rechnungen);
    const QList<int> ids = archive(c, {{40, 2}});
    // Gives the address and amounts known values, so that the checks below can tell the changed
    // field from those that must stay.
    setArchived(c, ids[0], {{"R_OName1", "Alte Anschrift"}, {"R_Netto", 300.0}, {"R_Brutto", 357.0}});
    TF_ArchivView& w = window(ArchivKind::Rechnungen);
    ModalScript script{[&](QWidget* modal) {
        auto* d = qobject_cast<TF_FakAdr*>(modal);
        ASSERT_NE(d, nullptr);
        d->DBEditName1->setFocus();
        // Selects the old text so that typing replaces it instead of adding to it.
        d->DBEditName1->selectAll();
        QTest::keyClicks(d->DBEditName1, QStringLiteral("Neue Anschrift"));
        d->btnPost->click();
        // Closes the dialog after btnPost has stored the address, so rejecting does not take the
        // change back.
        d->reject();
    }};
    w.btnAendern->click();
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(archived(c, ids[0], "R_OName1").toString(), QStringLiteral("Neue Anschrift"));
    EXPECT_EQ(RowValue::Str(*w.headers(), "R_OName1"), QStringLiteral("Neue Anschrift")) << "refreshed";
    // Half a cent of tolerance, because the amounts are compared as floating-point numbers.
    EXPECT_NEAR(archived(c, ids[0], "R_Brutto").toDouble(), 357.0, 0.005);
    EXPECT_NEAR(archived(c, ids[0], "R_Netto").toDouble(), 300.0, 0.005);
    EXPECT_EQ(archived(c, ids[0], "R_Nr").toString(), QStringLiteral("R-40"));
    EXPECT_EQ(archivedLines(c, ids[0]), 2);
}

// An archived invoice prints again from the archive tables in its own form: no new number, no
// print count, the mark taken off; the working database is read again afterwards.
TEST_F(ArchiveViewerTest, InvoicePrintsAgainFromTheArchiveToPdf)
{
    TQR_Rechnung design;
    // Stores the layout under the number that the invoice names in R_PrintFormNo below, 10001, so
    // the print finds its own form.
    ASSERT_TRUE(
        SaveFormLayoutFile(MandantQrfdPath + QStringLiteral("ORM10001.QFD"), LayoutDocumentOf(design)));
    const ArchivCase& c = caseOf(ArchivKind::Rechnungen);
    const QList<int> ids = archive(c, {{50, 1}, {51, 1}});
    // One of the two invoices is marked. The print count starts at 2, so a reprint that counted
    // would show as 3.
    setArchived(c, ids[0],
        {{"R_Selected", true}, {"R_PrintFormNo", 10001}, {"R_Drucke", 2}, {"R_Netto", 300.0},
            {"R_Brutto", 357.0}});
    {
        Table lines(MandantAblgPath, c.names.targetLines);
        lines.open();
        ASSERT_TRUE(lines.locate(QStringLiteral("S_Ref"), ids[0]));
        lines.edit();
        // An amount found nowhere else in the test data, so "123,45" in the PDF must come from
        // this archived line.
        lines.fieldByName(QStringLiteral("S_Netto"))->setAsFloat(123.45);
        lines.post();
    }
    // The working database holds an invoice of the same id that must not be printed.
    addRow(QStringLiteral("Rechkopf.DB"), {{"R_ID", ids[0]}, {"R_Nr", "FALSCH"}});
    TF_ArchivView& w = window(ArchivKind::Rechnungen);
    // window() skips the modal opening that would point the reports at the archive, so the test
    // sets it by hand. Otherwise the report would look in the working database, where this id
    // belongs to "FALSCH".
    ReportDatabaseName = QStringLiteral("AblageDB"); // as the opening sets it
    ReportSourceKind = ReportSourceDocuments;
    boxes->enqueue(MessageAnswer::Yes);
    w.btnDruckClick();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed[0].contains(QStringLiteral("R-50"))) << printed[0].toStdString();
    EXPECT_TRUE(printed[0].contains(QStringLiteral("123,45"))) << "the archived line";
    EXPECT_FALSE(printed[0].contains(QStringLiteral("FALSCH")));
    ASSERT_EQ(boxes->count(), 2);
    EXPECT_EQ(boxes->texts().at(0),
        QStringLiteral("Rechnungsdruck:\r\rEs sind 1 Einträge markiert.\rSie haben 1 Rechnungen gewählt.\r"
                       "Möchten Sie diese Rechnung(en) wirklich drucken?"));
    EXPECT_EQ(boxes->texts().at(1), QStringLiteral("Es wurden 1 Datensätze gedruckt."));
    EXPECT_EQ(archived(c, ids[0], "R_Nr").toString(), QStringLiteral("R-50"));
    // The count is still 2 and the number still R-50; the mark is the one thing the reprint
    // changes among the fields checked here.
    EXPECT_EQ(archived(c, ids[0], "R_Drucke").toInt(), 2);
    EXPECT_FALSE(archived(c, ids[0], "R_Selected").toBool());
}

// The quotation form is not part of this version: the print refuses once and the document
// stays marked.
TEST_F(ArchiveViewerTest, QuotationPrintRefusesWhileItsFormIsMissing)
{
    const ArchivCase& c = caseOf(ArchivKind::Angebote);
    const QList<int> ids = archive(c, {{60, 1}, {61, 1}});
    // Both quotations are marked, so that a refusal repeated for each document would be noticed.
    for (const int id : ids)
        setArchived(c, id, {{"R_Selected", true}, {"R_PrintFormNo", 12001}});
    TF_ArchivView& w = window(ArchivKind::Angebote);
    EXPECT_TRUE(w.btnDruck->isVisibleTo(&w));
    boxes->enqueue(MessageAnswer::Yes);
    w.btnDruckClick();
    // Three boxes for two documents: the question, one refusal and the total of 0. The run
    // therefore ends at the first refusal, and both marks stay.
    ASSERT_EQ(boxes->count(), 3);
    EXPECT_EQ(boxes->texts().at(1), QStringLiteral("Funktion nicht verfügbar: PrintAngebotReport"));
    EXPECT_EQ(boxes->texts().at(2), QStringLiteral("Es wurden 0 Datensätze gedruckt."));
    EXPECT_EQ(outputs, 0);
    for (const int id : ids)
        EXPECT_TRUE(archived(c, id, "R_Selected").toBool());
}
