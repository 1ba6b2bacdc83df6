// What is typed into an invoice line is what is stored, however the keyboard came there and
// however late the program handles the keys: a price typed after Tab, Enter, an arrow, a click on
// another cell or the click that ends the long text's bar replaces the stored one; F2 and a click
// on the current cell keep it for a correction. Keys typed with no pause after a click or a key
// that opens something (the text bar, the article list) reach it in their order.
#include "EditorSteps.h"
#include "RechnungListFixture.h"
#include "core/startup/Rights.h"
#include "platform/rtf/RtfCodec.h"
#include "platform/ui/grid/DbGrid.h"
#include "sales/invoices/RgEdit.h"
#include "shell/main/SplashForm.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"
#include "support/TypeKeys.h"
#include "support/WindowSystemInput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <utility>

namespace
{

constexpr int kLine = 21; // the line of invoice 2

class CellEntry : public RechnungListTest
{
protected:
    void SetUp() override
    {
        RechnungListTest::SetUp();
        InstallRtfCodec();
        for (TRightFunction f = 1; f < 64; ++f)
            CurrentUser.rights[f] = AllRightBits;
        RegisterRgEditHooks();
        for (const auto& [id, name] : {std::pair{5, "Reiniger"}, std::pair{6, "Glasreiniger"}})
            addRow(QStringLiteral("Artikel.DB"),
                {{"A_ID", id}, {"A_ArtNo", QStringLiteral("A%1").arg(id)}, {"A_ObjID", 0},
                    {"A_Bezeich1", name}, {"A_Preis1", 10.0}, {"A_EkPreis", 6.0}, {"A_Mwst", 2}});
        addInvoice(2, 7, 12, QDate::currentDate());
    }

    static double storedPrice()
    {
        return valueOf(
            QStringLiteral("Rechsatz.db"), QStringLiteral("S_ID"), {kLine}, QStringLiteral("S_EPreis"))
            .toDouble();
    }

    // The window manager gives the editor the keyboard back.
    static void backTo(QWidget* editor)
    {
        QApplication::setActiveWindow(editor);
        QApplication::processEvents();
    }

    // The middle of the line's cell of the field.
    static QPoint cellOf(const DbGrid* grid, const char* field, int row = 0)
    {
        const int column
            = grid->horizontalHeader()->logicalIndex(grid->columnIndexOfField(QLatin1String(field)));
        return grid->visualRect(grid->model()->index(row, column)).center();
    }

    static void clickCell(DbGrid* grid, const char* field)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellOf(grid, field));
    }

    // The long text opened by "T" in the short-text column; the bar's step runs while it is open.
    static void throughTextBar(TF_RgEdit* ed, const std::function<void(TF_RgEdit*)>& inBar)
    {
        GoToColumn(ed->Grid, QStringLiteral("S_Kurztext"));
        ModalScript bar{[&](QWidget* modal) {
                            ASSERT_EQ(modal->objectName(), QStringLiteral("F_DbRtf"));
                            TypeFocused(QStringLiteral("reppenhaus"));
                            inBar(ed);
                        },
            [](QWidget* modal) {
                if (modal->objectName() == QStringLiteral("F_DbRtf"))
                    modal->findChild<QToolButton*>("btnClose")->click();
            }};
        QTest::keyClicks(ed->Grid, QStringLiteral("T"));
        ASSERT_TRUE(RunUntilIdle());
    }

    // Mouse and keys as the window system hands them in: all queued before the program handles one.
    static void postClick(DbGrid* grid, const char* field)
    {
        const QPoint at = cellOf(grid, field);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(grid->viewport(),
                new QMouseEvent(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
    }
    static void postKey(QWidget* to, int key, const QString& text = {})
    {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(to, new QKeyEvent(type, key, Qt::NoModifier, text));
    }
    static void postText(QWidget* to, const QString& text)
    {
        for (const QChar c : text)
            postKey(to, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.toUpper().unicode() - 'A'),
                QString(c));
    }

    // The window manager: the window on top gets the keyboard, later than it was shown.
    class WindowManager
    {
    public:
        WindowManager()
        {
            QObject::connect(&timer_, &QTimer::timeout, [] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal && !modal->isActiveWindow())
                    QApplication::setActiveWindow(modal);
            });
            timer_.start(5);
        }

    private:
        QTimer timer_;
    };

    // A window of the name still open once it has the keyboard and the program has handled all it
    // was given fails the test and is closed: the keys typed for it went elsewhere.
    class LeftOpen : public QObject
    {
    public:
        explicit LeftOpen(const char* name)
            : name_(name)
        {
            QObject::connect(&timer_, &QTimer::timeout, this, [this] {
                if (!checking_ && shown()) {
                    checking_ = true;
                    rounds_ = 0;
                    post();
                }
            });
            timer_.start(5);
        }

    protected:
        bool event(QEvent* e) override
        {
            if (e->type() != QEvent::User)
                return QObject::event(e);
            // Twice in a row after all other posted events and the input queued: what the first round
            // started is done too. Input a loop leaves queued (one that takes no user input) counts
            // as not handled yet.
            if (shown() && WindowSystemInputQueued())
                rounds_ = 0;
            if (shown() && ++rounds_ < 2) {
                post();
                return true;
            }
            if (shown()) {
                ADD_FAILURE() << name_ << " still open: the keys did not reach it";
                QApplication::activeModalWidget()->close();
            }
            checking_ = false;
            return true;
        }

    private:
        bool shown() const
        {
            const QWidget* modal = QApplication::activeModalWidget();
            return modal && modal->isActiveWindow() && modal->objectName() == QLatin1String(name_);
        }
        void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority); }

        const char* name_;
        QTimer timer_;
        bool checking_ = false;
        int rounds_ = 0;
    };

    static void inInvoice(const std::function<void(TF_RgEdit*)>& work)
    {
        const WindowManager windows;
        ModalScript script{
            InEditorStep("F_RgEdit", [&](DocumentEditorWindow* ed) { work(static_cast<TF_RgEdit*>(ed)); })};
        EditRechnung(QStringLiteral("*000002"));
        EXPECT_EQ(script.remaining(), 0);
    }

    // F3 on a new line and what is typed at once after it, both queued at the invoice's window
    // before the program handles F3, with the start's window behind all as in the running program;
    // the line is stored afterwards.
    static void f3AndAtOnce(int key, Qt::KeyboardModifiers modifiers, const QString& text)
    {
        CreateSplashForm(true);
        HideSplashLoadingElements();
        ShowSplashImage2();
        const auto noSplash = qScopeGuard([] { FreeSplashForm(); });
        inInvoice([&](TF_RgEdit* ed) {
            backTo(ed);
            GoToColumn(ed->Grid, QStringLiteral("S_Menge"));
            PressFocused(Qt::Key_Down);
            ASSERT_EQ(ed->lines()->state(), dsInsert);
            QueueWindowKey(ed->windowHandle(), Qt::Key_F3);
            QueueWindowKey(ed->windowHandle(), key, text, modifiers);
            const LeftOpen list("F_DbSelect");
            ASSERT_TRUE(RunUntilIdle());
            backTo(ed);
            ed->ActionPost->trigger();
        });
    }

    // A second line of the invoice, with the first article's text.
    static bool firstArticleLine()
    {
        return valueOf(QStringLiteral("Rechsatz.db"), QStringLiteral("S_Ref;S_Kurztext"),
            {2, QStringLiteral("Reiniger")}, QStringLiteral("S_ID"))
            .isValid();
    }

    // How the input of a road reaches the program.
    struct Input {
        std::function<void(TF_RgEdit*, const char* field)> click;
        std::function<void(TF_RgEdit*, const QString& text)> text;
        std::function<void(TF_RgEdit*, int key)> key;
    };

    // A click on the short text, the text, a click on the price, the price and Tab, all queued before
    // the program handles the first: the line holds the whole text and the price.
    void clickTypeClickType(const Input& input)
    {
        inInvoice([&](TF_RgEdit* ed) {
            backTo(ed);
            GoToColumn(ed->Grid, QStringLiteral("S_Menge"));
            input.click(ed, "S_Kurztext");
            input.text(ed, QStringLiteral("Fensterreinigung"));
            input.click(ed, "S_EPreis");
            input.text(ed, QStringLiteral("25"));
            input.key(ed, Qt::Key_Tab);
            const LeftOpen bar("F_DbRtf");
            ASSERT_TRUE(RunUntilIdle());
            backTo(ed);
            ed->ActionPost->trigger();
        });
        EXPECT_NEAR(storedPrice(), 25, 0.001);
        const QString text = valueOf(
            QStringLiteral("Rechsatz.db"), QStringLiteral("S_ID"), {kLine}, QStringLiteral("S_Text"))
                                 .toString();
        EXPECT_TRUE(text.contains(QStringLiteral("Fensterreinigung"))) << text.toStdString();
        EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
    }
};

} // namespace

TEST_F(CellEntry, APriceTypedIntoItsCellReplacesTheStoredOneUnlessOpenedForACorrection)
{
    struct Road {
        const char* name;
        std::function<void(TF_RgEdit*)> typePrice;
        double stored;
    };
    const auto typed = [] { TypeFocused(QStringLiteral("40")); };
    const Road roads[] = {
        {"Tab",
            [&](TF_RgEdit* ed) {
                GoToColumn(ed->Grid, QStringLiteral("S_MengBez"));
                PressFocused(Qt::Key_Tab);
                typed();
            },
            40},
        {"Enter",
            [&](TF_RgEdit* ed) {
                GoToColumn(ed->Grid, QStringLiteral("S_MengBez"));
                PressFocused(Qt::Key_Return);
                typed();
            },
            40},
        {"arrow",
            [&](TF_RgEdit* ed) {
                GoToColumn(ed->Grid, QStringLiteral("S_MengBez"));
                PressFocused(Qt::Key_Right);
                typed();
            },
            40},
        {"click on another cell",
            [&](TF_RgEdit* ed) {
                GoToColumn(ed->Grid, QStringLiteral("S_Menge"));
                clickCell(ed->Grid, "S_EPreis");
                typed();
            },
            40},
        {"the click that ends the text bar",
            [&](TF_RgEdit* ed) {
                throughTextBar(ed, [&](TF_RgEdit* at) {
                    clickCell(at->Grid, "S_EPreis");
                    typed();
                });
                backTo(ed);
            },
            40},
        {"F2",
            [](TF_RgEdit* ed) {
                GoToColumn(ed->Grid, QStringLiteral("S_EPreis"));
                PressFocused(Qt::Key_F2);
                PressFocused(Qt::Key_End);
                TypeFocused(QStringLiteral("5"));
            },
            405},
        {"click on the current cell",
            [](TF_RgEdit* ed) {
                GoToColumn(ed->Grid, QStringLiteral("S_EPreis"));
                clickCell(ed->Grid, "S_EPreis");
                ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QLineEdit*>(Focused()) != nullptr; }));
                PressFocused(Qt::Key_End);
                TypeFocused(QStringLiteral("5"));
            },
            4055},
    };
    inInvoice([&](TF_RgEdit* ed) {
        for (const Road& road : roads) {
            SCOPED_TRACE(road.name);
            backTo(ed);
            road.typePrice(ed);
            PressFocused(Qt::Key_Tab);
            EXPECT_EQ(ed->Grid->selectedFieldName(), QStringLiteral("S_MwstKz"))
                << "Tab went on from the price";
            ed->ActionPost->trigger();
            EXPECT_NEAR(storedPrice(), road.stored, 0.001);
        }
    });
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
}

// A slow machine: the click on the short text, the text, the click on the price and the price are
// all queued before the program handles the first of them.
TEST_F(CellEntry, KeysQueuedBehindAClickReachWhatItOpenedInTheirOrder)
{
    clickTypeClickType({[](TF_RgEdit* ed, const char* field) { postClick(ed->Grid, field); },
        [](TF_RgEdit* ed, const QString& text) { postText(ed->Grid, text); },
        [](TF_RgEdit* ed, int key) { postKey(ed->Grid, key); }});
}

// The same at a real display: the clicks and keys are queued at the invoice's window as the window
// system queues them, the ones made while the text bar opens still addressed to the window under it.
TEST_F(CellEntry, InputQueuedAtTheWindowBehindAClickReachesWhatItOpenedInTheirOrder)
{
    clickTypeClickType({[](TF_RgEdit* ed, const char* field) {
                            QueueWindowClick(
                                ed->windowHandle(), ed->Grid->viewport()->mapTo(ed, cellOf(ed->Grid, field)));
                        },
        [](TF_RgEdit* ed, const QString& text) { QueueWindowText(ed->windowHandle(), text); },
        [](TF_RgEdit* ed, int key) { QueueWindowKey(ed->windowHandle(), key); }});
}

// F3 on a new line and Return typed at once: the list takes the Return and the line its first article.
TEST_F(CellEntry, ReturnRightAfterF3TakesTheListsFirstArticle)
{
    f3AndAtOnce(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_TRUE(firstArticleLine());
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
}

// The letters of the list's buttons typed at once after F3 reach them: Alt+O takes the first
// article, Alt+A leaves the line without one.
TEST_F(CellEntry, AButtonsLetterRightAfterF3ReachesTheList)
{
    f3AndAtOnce(Qt::Key_O, Qt::AltModifier, QStringLiteral("o"));
    EXPECT_TRUE(firstArticleLine()) << "Alt+O";
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
}

TEST_F(CellEntry, AltARightAfterF3CancelsTheList)
{
    f3AndAtOnce(Qt::Key_A, Qt::AltModifier, QStringLiteral("a"));
    EXPECT_FALSE(firstArticleLine());
}
