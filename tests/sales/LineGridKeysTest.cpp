// A document's line grid at the keyboard: arrows cross every column, the short-text column among
// them; Tab, Shift+Tab and Enter into that column, and Enter, F2 or typing in it, open the line's
// long text, after which the grid goes on at the unit price (at the unit after Shift+Tab), also
// when the window manager activates the editor again.
#include "EditorSteps.h"
#include "RechnungListFixture.h"
#include "core/startup/Rights.h"
#include "platform/rtf/RtfCodec.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "sales/invoices/RgEdit.h"
#include "sales/quotations/AngEdit.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>

namespace
{

class LineGridKeys : public RechnungListTest
{
protected:
    void SetUp() override
    {
        RechnungListTest::SetUp();
        InstallRtfCodec();
        for (TRightFunction f = 1; f < 64; ++f)
            CurrentUser.rights[f] = AllRightBits;
        RegisterAngEditHooks();
        RegisterRgEditHooks();
        addRow(QStringLiteral("Kunden.DB"), {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "MUSTER"}});
        addRow(QStringLiteral("Objekte.DB"),
            {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 12}, {"O_Aktiv", true}, {"O_KopienRG", 1}});
        addRow(QStringLiteral("Angkopf.DB"),
            {{"R_ID", 1}, {"R_Nr", "AN0001"}, {"R_KundenNr", 12}, {"R_ObjektNr", 7}, {"R_Creator", 1},
                {"R_DatumDruck", QDate::currentDate()}, {"R_PrintFormNo", 12001}, {"R_Selected", false},
                {"R_Drucke", 0}});
        for (int i = 1; i <= 2; ++i)
            addRow(QStringLiteral("AngSatz.DB"),
                {{"S_ID", 100 + i}, {"S_Ref", 1}, {"S_PosNr", i * 1000000}, {"S_PosArt", 0}, {"S_PosTyp", 4},
                    {"S_Menge", 1.0}, {"S_EPreis", 10.0}, {"S_MwstKz", 1}, {"S_Mwst", 19.0},
                    {"S_Kurztext", "Zeile"}});
        addInvoice(2, 7, 12, QDate::currentDate());
    }

    // Each long-text editor that opens: its text is noted, then it is closed as the user does.
    class TextEditors
    {
    public:
        TextEditors()
        {
            QObject::connect(&timer_, &QTimer::timeout, [this] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal || modal == last_ || modal->objectName() != QStringLiteral("F_DbRtf"))
                    return;
                last_ = modal;
                texts_ << modal->findChild<QTextEdit*>("Editor")->toPlainText();
                modal->findChild<QToolButton*>("btnClose")->click();
            });
            timer_.start(5);
        }
        // The texts of the editors opened since the last call.
        QStringList take() { return std::exchange(texts_, {}); }

    private:
        QTimer timer_;
        QPointer<QWidget> last_;
        QStringList texts_;
    };

    // The window manager gives the document editor the focus back after the text editor.
    static void backTo(QWidget* editor)
    {
        QApplication::setActiveWindow(editor);
        QApplication::processEvents();
    }

    // The fields the arrow passes, from where the grid stands until it stops.
    static QStringList walk(DbGrid* grid, Qt::Key arrow)
    {
        QStringList passed{grid->selectedFieldName()};
        for (int i = 0; i < grid->columnCount(); ++i) {
            PressFocused(arrow);
            if (grid->selectedFieldName() == passed.last())
                break;
            passed << grid->selectedFieldName();
        }
        return passed;
    }
};

} // namespace

TEST_F(LineGridKeys, ArrowsCrossEveryColumnAndTheTextColumnOpensOnlyWhenAsked)
{
    struct Kind {
        const char* editor;
        std::function<void()> open;
        QStringList columns;
    };
    const Kind kinds[] = {
        {"F_AngEdit", [] { EditAngebot(QStringLiteral("AN0001")); },
            {"S_PosNr", "PosartText", "S_Menge", "S_MengBez", "S_Kurztext", "S_EPreis", "S_Mwst",
                "S_MwstBetrag", "S_Netto", "S_Brutto"}},
        {"F_RgEdit", [] { EditRechnung(QStringLiteral("*000002")); },
            {"S_PosNr", "PosartText", "S_Kurztext", "S_Menge", "S_MengBez", "S_EPreis", "S_MwstKz", "S_Netto",
                "S_Brutto", "S_ErloesKonto", "KostartName"}},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.editor);
        TextEditors texts;
        const auto inEditor = [&](DocumentEditorWindow* ed) {
            DbGrid* grid = ed->Grid;
            const QString text = QStringLiteral("S_Kurztext");
            const int at = kind.columns.indexOf(text);

            GoToColumn(grid, kind.columns.first());
            EXPECT_EQ(walk(grid, Qt::Key_Right), kind.columns);
            QStringList back = kind.columns;
            std::reverse(back.begin(), back.end());
            EXPECT_EQ(walk(grid, Qt::Key_Left), back);
            EXPECT_EQ(texts.take(), QStringList()) << "an arrow passes the text column";

            struct Entry {
                const char* name;
                QString from;
                std::function<void()> keys;
                QString after;
                QString typed;
            };
            const Entry entries[] = {
                {"Tab", kind.columns[at - 1], [] { PressFocused(Qt::Key_Tab); }, "S_EPreis", {}},
                {"Shift+Tab", kind.columns[at + 1], [] { PressFocused(Qt::Key_Backtab, Qt::ShiftModifier); },
                    "S_MengBez", {}},
                {"Enter in the column", text, [] { PressFocused(Qt::Key_Return); }, "S_EPreis", {}},
                {"F2", text, [] { PressFocused(Qt::Key_F2); }, "S_EPreis", {}},
                {"typing", text, [] { PressFocused(Qt::Key_X); }, "S_EPreis", "x"},
            };
            for (const Entry& e : entries) {
                SCOPED_TRACE(e.name);
                GoToColumn(grid, e.from);
                e.keys();
                const QStringList opened = texts.take();
                ASSERT_EQ(opened.size(), 1);
                EXPECT_TRUE(opened.first().endsWith(e.typed)) << opened.first().toStdString();
                backTo(ed);
                EXPECT_EQ(QApplication::focusWidget(), grid);
                EXPECT_EQ(grid->selectedFieldName(), e.after);
            }
            EXPECT_TRUE(ed->MemoText->toPlainText().endsWith(QStringLiteral("x")));
        };
        ModalScript script{InEditorStep(kind.editor, inEditor)};
        kind.open();
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
    }
    // The typed key went into the long text of the first line, not into its short text.
    const QVariant quotationLine
        = valueOf(QStringLiteral("AngSatz.DB"), QStringLiteral("S_ID"), {101}, QStringLiteral("S_Kurztext"));
    EXPECT_EQ(quotationLine.toString(), QStringLiteral("Zeile"));
    EXPECT_TRUE(valueOf(QStringLiteral("AngSatz.DB"), QStringLiteral("S_ID"), {101}, QStringLiteral("S_Text"))
                    .toString()
                    .contains(QLatin1Char('x')));
}

// The long text opened by a key in the short-text column: the keys typed right after that key,
// still on their way to the grid while the editor opens, go into the text in their order. A click
// on the price, the description or the booking text then leaves the editor with its text, and what
// is typed at once after the click lands where the click went.
TEST_F(LineGridKeys, KeysTypedRightAfterAClickReachWhatItOpened)
{
    struct Target {
        const char* name;
        std::function<void(TF_RgEdit*)> click;
        QString typed;
    };
    const Target targets[] = {
        {"price",
            [](TF_RgEdit* ed) {
                const int column = ed->Grid->horizontalHeader()->logicalIndex(
                    ed->Grid->columnIndexOfField(QStringLiteral("S_EPreis")));
                QTest::mouseClick(ed->Grid->viewport(), Qt::LeftButton, {}, CellCentre(ed->Grid, 0, column));
            },
            QStringLiteral("12,5")},
        {"description", [](TF_RgEdit* ed) { QTest::mouseClick(ed->EditBeschreibung, Qt::LeftButton); },
            QStringLiteral("Glas")},
        {"booking text",
            [](TF_RgEdit* ed) {
                QTest::mouseClick(FindChildNamed<QWidget>(ed, "EditBuchtext"), Qt::LeftButton);
            },
            QStringLiteral("Reinigung")},
    };
    const auto inEditor = [&](TF_RgEdit* ed) {
        for (const Target& t : targets) {
            SCOPED_TRACE(t.name);
            backTo(ed);
            GoToColumn(ed->Grid, QStringLiteral("S_Kurztext"));
            // The letters after the first one are typed before the editor has opened.
            for (const QChar c : QStringLiteral("enster")) {
                for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                    QCoreApplication::postEvent(
                        ed->Grid, new QKeyEvent(type, Qt::Key_unknown, {}, QString(c)));
            }
            ModalScript bar{[&](QWidget* modal) {
                                ASSERT_EQ(modal->objectName(), QStringLiteral("F_DbRtf"));
                                t.click(ed);
                                TypeFocused(t.typed);
                            },
                // Still open where the click did not leave it: closed as the user does at last.
                [](QWidget* modal) {
                    if (modal->objectName() == QStringLiteral("F_DbRtf"))
                        modal->findChild<QToolButton*>("btnClose")->click();
                }};
            QTest::keyClicks(ed->Grid, QStringLiteral("F"));
            ASSERT_TRUE(RunUntilIdle());
            backTo(ed);
            // The keyboard stays where the click put it.
            PressFocused(Qt::Key_Tab);
        }
        ed->ActionPost->trigger();
    };
    ModalScript script{
        InEditorStep("F_RgEdit", [&](DocumentEditorWindow* ed) { inEditor(static_cast<TF_RgEdit*>(ed)); })};
    EditRechnung(QStringLiteral("*000002"));
    EXPECT_EQ(script.remaining(), 0);
    const auto line = [](const char* field) {
        return valueOf(
            QStringLiteral("Rechsatz.db"), QStringLiteral("S_ID"), {21}, QString::fromLatin1(field));
    };
    const QString text = line("S_Text").toString();
    EXPECT_EQ(text.count(QStringLiteral("Fenster")), 3) << text.toStdString();
    for (const Target& t : targets)
        EXPECT_FALSE(text.contains(t.typed)) << text.toStdString();
    EXPECT_NEAR(line("S_EPreis").toDouble(), 12.5, 0.001);
    EXPECT_EQ(header(2, "R_Beschreibung").toString(), QStringLiteral("Glas"));
    EXPECT_EQ(header(2, "R_Buchtext").toString(), QStringLiteral("Reinigung"));
}
