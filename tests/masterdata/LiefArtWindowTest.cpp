/*
 * Drives the window for the articles one supplier delivers, with table files, typed keys and
 * scripted message boxes. A test opens the window for one supplier through openRange, enters or
 * picks an article and posts it, then compares the filtered table behind lines() with the whole
 * file read by storedLines. The window works on the data module's own table, so the filter is set
 * before the window is built, and the window is destroyed before the base fixture tears down. The
 * last test goes in through the supplier window's button instead.
 */
#include "LieferantWindowFixture.h"
#include "core/rules/DataModuleRulesSuppliers.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/SimpleListReports.h"
#include "support/ControlRoads.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// The IDs 1 and 2 carry the numbers 12 and 13, so mixing up the two shows: stored lines refer to
// the ID, while titles and printouts show the number.
class LiefArtWindowTest : public LieferantWindowTest
{
protected:
    void SetUp() override
    {
        LieferantWindowTest::SetUp();
        addLieferant(1, 12, "ERSTER");
        addLieferant(2, 13, "ZWEITER");
        addRow("Artikel.db",
            {{"A_ID", 1}, {"A_ArtNo", "000001"}, {"A_ObjID", 0}, {"A_Bezeich1", "Glasreiniger"},
                {"A_EkPreis", 3.5}, {"A_Gewicht", 1.2}});
        // Article 000002 also fills A_Bezeich2 and A_VerpackMenge, which the picker test expects
        // to find copied into the line.
        addRow("Artikel.db",
            {{"A_ID", 2}, {"A_ArtNo", "000002"}, {"A_ObjID", 0}, {"A_Bezeich1", "Bodenwachs"},
                {"A_Bezeich2", "5 Liter"}, {"A_EkPreis", 12.25}, {"A_VerpackMenge", 4.0}});
        // addRow works by file name and not through lieferanten(), so the open table is refreshed
        // before a test reads it.
        lieferanten()->refresh();
    }

    void TearDown() override
    {
        // Left to the fixture's destructor, the window would outlive the base TearDown and the
        // tables it shows.
        range_.reset();
        LieferantWindowTest::TearDown();
    }

    // The range window of a supplier, as ShowLiefartForm prepares it, without its modal loop.
    TF_Liefart& openRange(int lieferantId, int lieferantNr)
    {
        // A second call replaces the window, so a reference from an earlier call is dead
        // afterwards. The old window goes before the filter changes.
        range_.reset();
        SetLiefArtFilter(dm(), lieferantId);
        range_ = std::make_unique<TF_Liefart>(lieferantId, lieferantNr);
        range_->show();
        range_->FormActivate();
        return *range_;
    }

    Table* lines() { return dm().TabLiefArt; }
    QString line(const char* field) { return lines()->fieldByName(QString::fromLatin1(field))->asString(); }

    // A new line with the typed article and supplier article numbers, posted.
    void addLine(TF_Liefart& w, const QString& artNo, const QString& liefArtNo)
    {
        // A failed ASSERT_TRUE leaves only this helper, not the calling test.
        ASSERT_TRUE(RunDbAction([this] { lines()->append(); }));
        for (const auto& [name, text] :
            {std::pair{"DBEditA_ArtNo", artNo}, {"DBEditA_LiefArtNo", liefArtNo}}) {
            auto* edit = FindChildNamed<DbEdit>(&w, name);
            edit->setFocus();
            TypeText(edit, text);
        }
        // The post may be refused, so callers check the table state or the boxes themselves.
        w.ActionPost->trigger();
    }

    static int storedLines(int lieferantId)
    {
        // A table object of its own does not carry the filter set on lines(), so this counts what
        // is really in the file. A line stored under the wrong supplier would leave the count one
        // short.
        Table t(QStringLiteral("TuloDB"), QStringLiteral("Liefart.db"));
        t.open();
        int n = 0;
        for (t.first(); !t.eof(); t.next())
            n += t.fieldByName(QStringLiteral("A_LieferantID"))->asInteger() == lieferantId;
        return n;
    }

    std::unique_ptr<TF_Liefart> range_;
};

// Picks the article with the number in the article picker.
ModalScript::Step PickArticle(const QString& artNo)
{
    // The number is captured by value because the step runs later, when the argument may be gone.
    return [artNo](QWidget* dlg) {
        Table* t = FindChildNamed<DataSource>(dlg, "DsSelect")->dataSet();
        // EXPECT rather than ASSERT: after a failed search the button is still clicked, so the
        // modal picker closes and the test does not hang.
        EXPECT_TRUE(t->locate(QStringLiteral("A_ArtNo"), artNo));
        FindChildNamed<QPushButton>(dlg, "btnOK")->click();
    };
}

} // namespace

TEST_F(LiefArtWindowTest, AnArticleNumberOccursOncePerSupplier)
{
    struct LineCase {
        int lieferantId;
        int lieferantNr;
        const char* artNo;
        const char* error; // nullptr: the line is stored
    };
    // The cases build on each other: the third is refused only because the first has already
    // stored 000001 for supplier 1.
    const LineCase cases[] = {
        {1, 12, "000001", nullptr}, {1, 12, "000002", nullptr},
        {1, 12, "000001", "Die eingegebene Nummmer ist bereits zugeordnet!"},
        {1, 12, "999999", "Sie müssen eine gültige Artikelnummer eingeben!"},
        {2, 13, "000001", nullptr}, // another supplier may deliver the same article
    };
    // Indexed by supplier ID, so slot 0 stays unused. After the last case it holds {0, 2, 1}.
    int stored[3] = {0, 0, 0};
    for (const LineCase& c : cases) {
        SCOPED_TRACE(std::string(c.artNo) + " for " + std::to_string(c.lieferantNr));
        TF_Liefart& w = openRange(c.lieferantId, c.lieferantNr);
        boxes->clear();
        addLine(w, QString::fromLatin1(c.artNo), QStringLiteral("L-%1").arg(QString::fromLatin1(c.artNo)));
        if (c.error) {
            EXPECT_EQ(boxes->texts(), QStringList{QString::fromUtf8(c.error)});
            // A refused post leaves the new line pending. Cancelling returns the table to browse
            // state, which the check below and the next append rely on.
            w.ActionCancel->trigger();
        } else {
            EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
            ++stored[c.lieferantId];
            EXPECT_EQ(line("A_LieferantID"), QString::number(c.lieferantId));
        }
        EXPECT_EQ(lines()->state(), dsBrowse);
        EXPECT_EQ(storedLines(c.lieferantId), stored[c.lieferantId]);
        // In the last case the file holds three lines, but the filter for supplier 2 leaves one.
        EXPECT_EQ(lines()->recordCount(), stored[c.lieferantId]) << "only the supplier's lines are shown";
    }
}

TEST_F(LiefArtWindowTest, ChoosingAnArticleFillsTheLineOnlyWhenTheNumberChanges)
{
    TF_Liefart& w = openRange(1, 12);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Sortiment [Lieferant 12]"));
    ASSERT_TRUE(RunDbAction([this] { lines()->append(); }));
    {
        // The script must exist before the picker opens, because SelectArticle returns only when
        // the dialog has closed.
        ModalScript pick({PickArticle(QStringLiteral("000002"))});
        w.SelectArticle();
    }
    EXPECT_EQ(line("A_ArtNo"), QStringLiteral("000002"));
    EXPECT_EQ(line("A_Bezeich1"), QStringLiteral("Bodenwachs"));
    EXPECT_EQ(line("A_Bezeich2"), QStringLiteral("5 Liter"));
    EXPECT_DOUBLE_EQ(lines()->fieldByName(QStringLiteral("A_EkPreis"))->asFloat(), 12.25);
    EXPECT_DOUBLE_EQ(lines()->fieldByName(QStringLiteral("A_VerpackMenge"))->asFloat(), 4.0);
    w.ActionPost->trigger();
    ASSERT_EQ(lines()->state(), dsBrowse) << boxes->texts().join(u'|').toStdString();

    // The same number again copies nothing over the user's own text.
    ASSERT_TRUE(RunDbAction([this] {
        lines()->edit();
        lines()->fieldByName(QStringLiteral("A_Bezeich1"))->setAsString(QStringLiteral("Eigener Text"));
        lines()->post();
    }));
    {
        ModalScript pick({PickArticle(QStringLiteral("000002"))});
        // This time the picker is opened from the grid's article number column.
        DoubleClickField(w.Grid, QStringLiteral("A_ArtNo"));
    }
    EXPECT_EQ(lines()->state(), dsBrowse);
    EXPECT_EQ(line("A_Bezeich1"), QStringLiteral("Eigener Text"));
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
}

TEST_F(LiefArtWindowTest, DeletingALineAsksThePlatformsQuestionOnly)
{
    TF_Liefart& w = openRange(1, 12);
    addLine(w, QStringLiteral("000001"), QStringLiteral("L-1"));
    ASSERT_EQ(lines()->recordCount(), 1);
    w.Grid->setFocus();
    boxes->clear();
    // The answer is queued first, since the question is asked while the key press is being
    // handled.
    boxes->enqueue(MessageAnswer::Cancel);
    QTest::keyClick(w.Grid, Qt::Key_Delete, Qt::ControlModifier);
    // The list must match exactly, so a second question from the window itself would fail here.
    EXPECT_EQ(boxes->texts(), QStringList{"Datensatz löschen?"});
    EXPECT_EQ(lines()->recordCount(), 1);
    boxes->clear();
    boxes->enqueue(MessageAnswer::Ok);
    QTest::keyClick(w.Grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes->texts(), QStringList{"Datensatz löschen?"});
    EXPECT_EQ(lines()->recordCount(), 0);
}

TEST_F(LiefArtWindowTest, RangePrintShowsOnlyTheSuppliersLines)
{
    // One line for each supplier: a print that ignored the filter would also contain BW-200.
    addRow(
        "Liefart.db", {{"A_ID", 1}, {"A_LieferantID", 1}, {"A_ArtNo", "000001"}, {"A_LiefArtNo", "GR-100"}});
    addRow(
        "Liefart.db", {{"A_ID", 2}, {"A_LieferantID", 2}, {"A_ArtNo", "000002"}, {"A_LiefArtNo", "BW-200"}});
    addListVariant(56001, CreateTQRLiefArt01);
    TF_Liefart& w = openRange(1, 12);
    ModalScript choose({ChooseFirstVariant()});
    w.sbtnPrintClick(1);
    ASSERT_EQ(outputs, 1);
    const QString text = pages.join(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("Lieferant 12 [ERSTER]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("GR-100")));
    EXPECT_FALSE(text.contains(QStringLiteral("BW-200")));
}

TEST_F(LiefArtWindowTest, AnEmptyRangeShowsNoLineAsCurrent)
{
    TF_Liefart& w = openRange(1, 12);
    // Each number is right-aligned to five characters, with " / " between them.
    EXPECT_EQ(FindChildNamed<QLabel>(&w, "lbRecPos")->text(), QStringLiteral("    0 /     0"));
    addLine(w, QStringLiteral("000001"), QStringLiteral("GR-100"));
    EXPECT_EQ(FindChildNamed<QLabel>(&w, "lbRecPos")->text(), QStringLiteral("    1 /     1"));
}

TEST_F(LiefArtWindowTest, SortimentShowsTheCurrentSuppliersRangeModally)
{
    addRow(
        "Liefart.db", {{"A_ID", 1}, {"A_LieferantID", 2}, {"A_ArtNo", "000002"}, {"A_LiefArtNo", "BW-200"}});
    TF_Lieferant& w = window();
    // Sorted by number, the last row is supplier 13 with ID 2, the only one with a line.
    ClickFieldTitle(w.Grid, QStringLiteral("K_Nr"));
    lieferanten()->last();
    // Without this flag the test would pass even if no window opened, as the checks inside the
    // step would never run.
    bool ran = false;
    ModalScript step({[&](QWidget* modal) {
        ran = true;
        EXPECT_EQ(modal->objectName(), QStringLiteral("F_Liefart"));
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Sortiment [Lieferant 13]"));
        EXPECT_EQ(lines()->recordCount(), 1);
        EXPECT_EQ(line("A_LiefArtNo"), QStringLiteral("BW-200"));
        EXPECT_EQ(FindChildNamed<QLabel>(modal, "lbRecPos")->text(), QStringLiteral("    1 /     1"));
        // Ends the modal loop; until then click() below does not return.
        modal->close();
    }});
    w.sbtnSortiment->click();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(F_Liefart.isNull()) << "freed after closing";
    EXPECT_FALSE(lines()->isActive()) << "the range table is closed afterwards";
}
