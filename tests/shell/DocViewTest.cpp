/*
 * Checks the document viewer from its input strings to the preview call. Each string becomes a
 * grid row, and a double click on a row looks up the stored print variant in the header table of
 * the right database, then asks the hooks for a preview. The hooks append to one log, so the tests
 * compare both what was asked and in which order. The code and source names shown in the grid are
 * checked separately without a window.
 */
#include "shell/viewers/DocView.h"

#include "core/documents/DMFakturaPrint.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "shell/viewers/DocTypeNames.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"
#include "support/TempDir.h"

#include <QLabel>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace
{

// Header tables of both databases with the stored variants of a few documents; the print forms
// are stood in for by hooks that log what the viewer asks of them.
class DocViewTest : public ::testing::Test
{
protected:
    // The aliases must exist before header() runs, because it creates its tables through them.
    // Auftkopf.DB stays empty, and invoice 7 exists in both databases with different variants, so
    // a lookup in the wrong database gives another result. No table is made for orders of type BE,
    // which the missing-table test relies on.
    void SetUp() override
    {
        Session::instance().addAlias(QStringLiteral("TuloDB"), tulo.path());
        Session::instance().addAlias(QStringLiteral("AblageDB"), ablage.path());
        header(QStringLiteral("TuloDB"), QStringLiteral("Angkopf.DB"), {{1, 10001}});
        header(QStringLiteral("TuloDB"), QStringLiteral("Auftkopf.DB"), {});
        header(QStringLiteral("TuloDB"), QStringLiteral("OpKopf.DB"), {{3, 10002}});
        header(QStringLiteral("TuloDB"), QStringLiteral("ERkopf.DB"), {{4, 57001}});
        header(QStringLiteral("TuloDB"), QStringLiteral("OERkopf.DB"), {{5, 57002}});
        header(QStringLiteral("TuloDB"), QStringLiteral("Rechkopf.DB"), {{7, 0}});
        header(QStringLiteral("AblageDB"), QStringLiteral("Rechkopf.DB"), {{7, 10003}});

        DocViewHooks& h = DocViewer();
        h.SetReportDatabaseName = [this](const QString& name) { log << QStringLiteral("db ") + name; };
        h.SetReportSourceKind = [this](int kind) { log << QStringLiteral("kind %1").arg(kind); };
        // Integer division drops the variant number: 10003 / 100 and 10000 / 100 are both 100, so
        // they fit, while 10001 against 12000 gives 100 and 120 and does not.
        h.SameFormFamily = [](int id, int type) { return id / 100 == type / 100; };
        h.PrintFormPath = [](int id) { return QStringLiteral("/QRFD/ORM%1.QFD").arg(id); };
        h.PreviewDocumentReport = [this](int type, int id, const QString& layout) {
            log << QStringLiteral("preview %1 %2 %3").arg(type).arg(id).arg(layout);
        };
        // Returns the fixture's choice at the time of the call, so a test can change the answer
        // between two clicks. 0 stands for a cancelled dialog.
        PrintChoiceUi().ExecuteSelFormDialog = [this](int type, int current, int, int) {
            log << QStringLiteral("choose %1 from %2").arg(type).arg(current);
            return choice;
        };
    }
    void TearDown() override
    {
        // The hooks capture this fixture, so they are taken out before it is destroyed. The tables
        // are closed before their aliases go, and the temporary folders outlive both because they
        // are members.
        DocViewer() = DocViewHooks();
        PrintChoiceUi().ExecuteSelFormDialog.reset();
        Session::instance().closeAll();
        Session::instance().removeAlias(QStringLiteral("TuloDB"));
        Session::instance().removeAlias(QStringLiteral("AblageDB"));
    }

    // Creates one header table with a unique primary key on R_ID and fills it with (id, variant)
    // pairs. A variant of 0 is stored as null, which is how a document without a stored variant
    // looks to the viewer.
    static void header(
        const QString& db, const QString& name, std::initializer_list<std::pair<int, int>> rows)
    {
        TTableDef def;
        def.name = name;
        def.fields = {{"R_ID", ftInteger, 0}, {"R_PrintFormNo", ftInteger, 0}};
        def.indexes = {{"", "R_ID", ixPrimary | ixUnique}};
        Session::instance().database(db)->createTable(def);
        Table t(db, name);
        t.open();
        for (const auto& [id, variant] : rows)
            t.appendRecord({id, variant == 0 ? QVariant() : QVariant(variant)});
    }

    TempDir tulo;
    TempDir ablage;
    QStringList log;
    int choice = 0;
};

// Each line reads type code, source letter with an eight-digit id, document number, date and
// amount, separated by colons. "AR:A00000007:RG-7" is thus invoice 7 from the archive. The third
// string has no such parts and gets no row, so the later documents move up by one: the OP line is
// row 2.
const QStringList kList{
    QStringLiteral("AN:B00000001:AN-1:02.01.2024:100,00 €"),
    QStringLiteral("AR:A00000007:RG-7:01.03.2024:1.234,50 €"),
    QStringLiteral("keine Zeile"),
    QStringLiteral("OP:B00000003:RG-3:05.03.2024:50,00 €"),
    QStringLiteral("ER:B00000004:ER-4:06.03.2024:75,00 €"),
    QStringLiteral("OE:B00000005:ER-5:07.03.2024:80,00 €"),
    QStringLiteral("AR:B00000007:RG-8:08.03.2024:10,00 €"),
    QStringLiteral("AU:B00000009:AU-9:09.03.2024:20,00 €"),
};

} // namespace

TEST(DocTypeNames, CodesNamesAndSources)
{
    struct Case {
        const char* code;
        int index;
        const char* name;
    };
    // An unknown code and an empty one both fall back to index 0, "Angebot".
    const Case cases[] = {{"AN", 0, "Angebot"}, {"AU", 1, "Auftrag"}, {"AR", 2, "Ausgangsrechnung"},
        {"LS", 3, "Lieferschein"}, {"GS", 4, "Gutschrift"}, {"OP", 5, "Offene AR (OP)"},
        {"ER", 6, "Eingangsrechnung"}, {"OE", 7, "Offene ER (OP)"}, {"BE", 8, "Bestellung"},
        {"XY", 0, "Angebot"}, {"", 0, "Angebot"}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetDocTypeIndex(QString::fromLatin1(c.code)), c.index) << c.code;
        EXPECT_EQ(GetDocTypeName(QString::fromLatin1(c.code)), QString::fromUtf8(c.name)) << c.code;
    }
    EXPECT_EQ(GetDocSourceName(QLatin1Char('B')), QStringLiteral("Bewegungsdaten"));
    EXPECT_EQ(GetDocSourceName(QLatin1Char('A')), QStringLiteral("Archivdaten"));
}

TEST_F(DocViewTest, ListsTheDocumentsAndLeavesTheWorkingDatabaseSet)
{
    // The script is set up before the call because the viewer is modal: the checks run while
    // ShowDocumentViewer is still waiting, and closing the window lets it return.
    ModalScript script{[&](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), QStringLiteral("F_DocView"));
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Dokumenten-Betrachter"));
        EXPECT_EQ(modal->findChild<QLabel*>(QStringLiteral("lbNrName"))->text(),
            QStringLiteral("Kunde 1234 [MUELLER GMBH]"));
        QTableWidget* g = modal->findChild<QTableWidget*>(QStringLiteral("Grid1"));
        ASSERT_NE(g, nullptr);
        // Eight strings give seven rows, since the malformed one is left out.
        ASSERT_EQ(g->rowCount(), 7);
        EXPECT_EQ(g->currentRow(), 0);
        EXPECT_EQ(g->horizontalHeaderItem(4)->text(), QStringLiteral("Betrag"));
        EXPECT_EQ(g->item(1, 0)->text(), QStringLiteral("Ausgangsrechnung"));
        // The cells show readable names, while the raw type code and the source letter with its id
        // stay in the user role of columns 0 and 1.
        EXPECT_EQ(g->item(1, 0)->data(Qt::UserRole).toString(), QStringLiteral("AR"));
        EXPECT_EQ(g->item(1, 1)->text(), QStringLiteral("Archivdaten"));
        EXPECT_EQ(g->item(1, 1)->data(Qt::UserRole).toString(), QStringLiteral("A00000007"));
        EXPECT_EQ(g->item(1, 2)->text(), QStringLiteral("RG-7"));
        EXPECT_EQ(g->item(1, 3)->text(), QStringLiteral("01.03.2024"));
        EXPECT_EQ(g->item(1, 4)->text(), QStringLiteral("1.234,50 €"));
        EXPECT_TRUE(g->item(1, 4)->textAlignment() & Qt::AlignRight);
        EXPECT_EQ(g->item(2, 1)->text(), QStringLiteral("Bewegungsdaten"));
        modal->close();
    }};
    ShowDocumentViewer(1234, QStringLiteral("MUELLER GMBH"), 11, kList);
    // Nothing was previewed, yet the report database is set to the working one once the viewer has
    // returned.
    EXPECT_EQ(log, QStringList{QStringLiteral("db TuloDB")});

    // The kind number only selects the word in front of the number and name; 11 gave "Kunde"
    // above. An empty document list must still open the window.
    for (const auto& [kind, word] : {std::pair{12, "Objekt"}, std::pair{13, "Lieferant"}}) {
        QString label;
        ModalScript again{[&](QWidget* modal) {
            label = modal->findChild<QLabel*>(QStringLiteral("lbNrName"))->text();
            modal->close();
        }};
        ShowDocumentViewer(7, QStringLiteral("X"), kind, {});
        EXPECT_EQ(label, QString::fromLatin1(word) + QStringLiteral(" 7 [X]"));
    }
}

TEST_F(DocViewTest, DoubleClickPreviewsTheDocumentFromItsDatabase)
{
    struct Case {
        int row;
        int choice; // the variant picked when the stored one does not fit
        QStringList expected;
    };
    // The expected logs give the order of the hook calls: source kind where the type needs one,
    // then database, then the choice if the stored variant does not fit, then the preview. For row
    // 0 the stored variant 10001 belongs to another family than 12000, so the user is asked with 0
    // as the current form.
    const Case cases[] = {
        // An archived invoice from the archive database, in its stored variant.
        {1, 0, {"kind 0", "db AblageDB", "preview 10000 7 /QRFD/ORM10003.QFD"}},
        // An open invoice reads the open items, then an incoming invoice its own tables.
        {2, 0, {"kind 1", "db TuloDB", "preview 10000 3 /QRFD/ORM10002.QFD"}},
        {3, 0, {"kind 0", "db TuloDB", "preview 57000 4 /QRFD/ORM57001.QFD"}},
        // Open payables only while printing.
        {4, 0, {"kind 1", "db TuloDB", "preview 57000 5 /QRFD/ORM57002.QFD", "kind 0"}},
        // A stored variant of another form type, or none: the user chooses; cancel prints nothing.
        {0, 12003, {"db TuloDB", "choose 12000 from 0", "preview 12000 1 /QRFD/ORM12003.QFD"}},
        {5, 0, {"kind 0", "db TuloDB", "choose 10000 from 0"}},
        {6, 13001, {"db TuloDB", "choose 13000 from 0", "preview 13000 9 /QRFD/ORM13001.QFD"}},
    };
    ScopedMessageScript boxes;
    TF_DocView view;
    view.FillDocGrid(kList);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    for (const Case& c : cases) {
        // One window serves the whole table, so the log is emptied for each case; otherwise it
        // would still hold the calls of the row before.
        log.clear();
        choice = c.choice;
        DoubleClickCell(view.Grid1, c.row, 2);
        EXPECT_EQ(log, c.expected) << c.row;
    }
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(DocViewTest, AMissingTableIsReported)
{
    ScopedMessageScript boxes;
    TF_DocView view;
    // Code BE leads to a header table that SetUp did not create in the archive database. The
    // failure must end in one message box, with no preview asked for.
    view.FillDocGrid({QStringLiteral("BE:A00000002:B-2:01.01.2024:1,00 €")});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    DoubleClickCell(view.Grid1, 0, 0);
    EXPECT_EQ(boxes->count(), 1);
    EXPECT_FALSE(log.filter(QStringLiteral("preview")).size());
}
