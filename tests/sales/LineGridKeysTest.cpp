// A document's line grid at the keyboard: arrows cross every column, the short-text column among
// them; Tab, Shift+Tab and Enter into that column, and Enter, F2 or typing in it, open the line's
// long text, after which the grid goes on at the unit price (at the unit after Shift+Tab), also
// when the window manager activates the editor again.
#include "RechnungListFixture.h"
#include "core/startup/Rights.h"
#include "platform/rtf/RtfCodec.h"
#include "platform/ui/DbRichEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "sales/invoices/RgEdit.h"
#include "sales/quotations/AngEdit.h"
#include "support/ModalScript.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QApplication>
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

    static void goTo(DbGrid* grid, const QString& field)
    {
        grid->setFocus();
        PressFocused(Qt::Key_Home);
        for (int i = 0; i < grid->columnCount() && grid->selectedFieldName() != field; ++i)
            PressFocused(Qt::Key_Right);
        ASSERT_EQ(grid->selectedFieldName(), field);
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

            goTo(grid, kind.columns.first());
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
                goTo(grid, e.from);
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
        ModalScript script{[&](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), QLatin1String(kind.editor));
            auto* ed = qobject_cast<DocumentEditorWindow*>(modal);
            ASSERT_NE(ed, nullptr);
            QMetaObject::invokeMethod(
                ed,
                [ed, &inEditor] {
                    try {
                        inEditor(ed);
                    } catch (const std::exception& e) {
                        ADD_FAILURE() << e.what();
                    }
                    ed->close();
                },
                Qt::QueuedConnection);
        }};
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
