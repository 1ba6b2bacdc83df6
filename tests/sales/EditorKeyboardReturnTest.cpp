// The invoice editor after a picker and at its line buttons: a picker cancelled from a header field
// gives the keyboard back to that field and leaves the new invoice as it was; a line button, which
// takes no keyboard, is refused while the open cell holds a value it cannot take, as its key is.
#include "EditorSteps.h"
#include "RechnungListFixture.h"
#include "core/data/RowValues.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DbAction.h"
#include "sales/invoices/RgEdit.h"
#include "shell/dialogs/Kalender.h"
#include "support/ModalScript.h"
#include "support/ShownTextPoint.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace
{

class EditorKeyboardReturn : public RechnungListTest
{
protected:
    void SetUp() override
    {
        RechnungListTest::SetUp();
        InvoiceEditorReady();
        addRow(QStringLiteral("Artikel.DB"),
            {{"A_ID", 5}, {"A_ArtNo", "A5"}, {"A_ObjID", 0}, {"A_Bezeich1", "Reiniger"}, {"A_Preis1", 12.5},
                {"A_Mwst", 1}});
        addRow(QStringLiteral("Kostart.DB"), {{"A_ID", 400}, {"A_Nr", 400}, {"A_Text", "Erlöse Glas"}});
        addInvoice(2, 7, 12, QDate::currentDate());
    }

    // The window manager gives the editor the keyboard back.
    static void backTo(QWidget* editor)
    {
        QApplication::setActiveWindow(editor);
        QApplication::processEvents();
    }

    static int lineCount()
    {
        Table t(MandantDataPath, QStringLiteral("Rechsatz.db"));
        t.open();
        return t.recordCount();
    }

    // Every window that opens over the editor is noted by its title and cancelled as a user does.
    class CancelledWindows
    {
    public:
        CancelledWindows()
        {
            QObject::connect(&timer_, &QTimer::timeout, [this] {
                auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!modal || modal == last_ || modal->objectName() == QStringLiteral("F_RgEdit"))
                    return;
                last_ = modal;
                titles_ << modal->windowTitle();
                QTest::keyClick(modal, Qt::Key_Escape);
            });
            timer_.start(5);
        }
        QStringList take() { return std::exchange(titles_, {}); }

    private:
        QTimer timer_;
        QPointer<QDialog> last_;
        QStringList titles_;
    };
};

} // namespace

// New invoice: the customer picker opened with Alt+W in "Kunde" and cancelled. The keyboard is in
// "Kunde" again and the invoice is still a new one; Alt+W there opens the customer picker again, and
// no line is made by it.
TEST_F(EditorKeyboardReturn, ACancelledCustomerPickerLeavesTheKeyboardInKunde)
{
    CancelledWindows pickers;
    ModalScript script{InEditorStep("F_RgEdit", [&](DocumentEditorWindow* ed) {
        auto* kunde = FindChildNamed<DbEdit>(ed, "EditKundenNr");
        kunde->setFocus();
        QApplication::processEvents();
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            QTest::keyClick(Focused(), Qt::Key_W, Qt::AltModifier);
            EXPECT_EQ(pickers.take(), QStringList{QStringLiteral("Kunden auswählen")});
            backTo(ed);
            EXPECT_EQ(Focused(), kunde);
            EXPECT_EQ(ed->windowTitle(), QStringLiteral("Rechnung erfassen"));
        }
        EXPECT_EQ(ed->lines()->recordCount(), 0);
    })};
    EditRechnung(QString());
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(lineCount(), 1) << "only the line of invoice 2";
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
}

// New invoice: a date chosen in the calendar opened with Alt+W in "Rg-Datum" (Right, Return). The
// keyboard is in "Rg-Datum" again, the invoice is still a new one and has no line; the date is the
// one chosen.
TEST_F(EditorKeyboardReturn, ADateChosenInTheCalendarLeavesTheKeyboardInItsField)
{
    CreateKalenderForm();
    QStringList calendars;
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Once it is active: its activation sets the date it shows.
        if (!modal || modal->windowTitle() != QStringLiteral("Kalender") || !modal->isActiveWindow())
            return;
        calendars << modal->windowTitle();
        QWidget* at = modal->focusWidget() ? modal->focusWidget() : modal;
        QTest::keyClick(at, Qt::Key_Right);
        QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Return);
    });
    chooser.start(5);
    QDate stored;
    ModalScript script{InEditorStep("F_RgEdit", [&](DocumentEditorWindow* ed) {
        auto* date = FindChildNamed<DbEdit>(ed, "EditDatum");
        date->setFocus();
        QApplication::processEvents();
        QTest::keyClick(Focused(), Qt::Key_W, Qt::AltModifier);
        EXPECT_EQ(calendars, QStringList{QStringLiteral("Kalender")});
        backTo(ed);
        EXPECT_EQ(Focused(), date);
        EXPECT_EQ(ed->windowTitle(), QStringLiteral("Rechnung erfassen"));
        EXPECT_EQ(ed->lines()->recordCount(), 0);
        stored = RowValue::Date(ed->header(), "R_DatumDruck");
    })};
    EditRechnung(QString());
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(stored, QDate::currentDate().addDays(1));
    EXPECT_EQ(lineCount(), 1) << "only the line of invoice 2";
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
    FreeKalenderForm();
}

// "Rasen" typed into the price: Tab is refused with the box. The line buttons are refused then as
// their keys are: no picker opens, the cell keeps the text with the keyboard; Esc drops it and the
// stored line is as it was.
TEST_F(EditorKeyboardReturn, ALineButtonIsRefusedWhileTheCellHoldsAValueItCannotTake)
{
    CancelledWindows pickers;
    ModalScript script{InEditorStep("F_RgEdit", [&](DocumentEditorWindow* ed) {
        backTo(ed);
        GoToColumn(ed->Grid, QStringLiteral("S_EPreis"));
        TypeFocused(QStringLiteral("Rasen"));
        PressFocused(Qt::Key_Tab);
        ASSERT_EQ(boxes->count(), 1);
        for (const char* button : {"btnKostenart", "btnArtikel", "btnKostenart"}) {
            SCOPED_TRACE(button);
            QTest::mouseClick(FindChildNamed<QPushButton>(ed, button), Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(pickers.take(), QStringList());
            auto* cell = qobject_cast<QLineEdit*>(Focused());
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->text(), QStringLiteral("Rasen"));
        }
        EXPECT_EQ(boxes->count(), 1) << "told once";
        PressFocused(Qt::Key_Escape);
        PressFocused(Qt::Key_Escape);
        // With the text gone the button works.
        QTest::mouseClick(FindChildNamed<QPushButton>(ed, "btnKostenart"), Qt::LeftButton);
        EXPECT_EQ(pickers.take().size(), 1);
    })};
    EditRechnung(QStringLiteral("*000002"));
    EXPECT_EQ(script.remaining(), 0);
    const auto line = [](const char* field) {
        return valueOf(
            QStringLiteral("Rechsatz.db"), QStringLiteral("S_ID"), {21}, QString::fromLatin1(field));
    };
    EXPECT_NEAR(line("S_EPreis").toDouble(), 300.0, 0.001);
    EXPECT_EQ(line("S_ErloesKonto").toInt(), 20);
}

// "Rasen" typed into the price and refused by "Leistung (F4)"; Esc drops it. The cell kept the
// keyboard though the user clicked away: a click on it then is a first click, and the digits typed
// next replace the price, in the line's first and in its second refusal.
TEST_F(EditorKeyboardReturn, AClickOnTheCellThatRefusedAValueReplacesItsValue)
{
    CancelledWindows pickers;
    ModalScript script{InEditorStep("F_RgEdit", [&](DocumentEditorWindow* ed) {
        backTo(ed);
        for (const char* price : {"37", "4"}) {
            SCOPED_TRACE(price);
            GoToColumn(ed->Grid, QStringLiteral("S_EPreis"));
            TypeFocused(QStringLiteral("Rasen"));
            QTest::mouseClick(FindChildNamed<QPushButton>(ed, "btnLeistung"), Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(pickers.take(), QStringList());
            PressFocused(Qt::Key_Escape);
            const QModelIndex cell = ed->Grid->currentIndex();
            QTest::mouseClick(ed->Grid->viewport(), Qt::LeftButton, {}, CellPointAt(ed->Grid, cell, 1));
            TypeFocused(QString::fromLatin1(price));
            PressFocused(Qt::Key_Tab);
            ASSERT_TRUE(RunDbAction([ed] { ed->lines()->checkBrowseMode(); }));
            EXPECT_NEAR(ed->lines()->fieldByName(QStringLiteral("S_EPreis"))->asFloat(),
                QString::fromLatin1(price).toDouble(), 0.001);
        }
        EXPECT_EQ(boxes->count(), 2) << boxes->texts().join('|').toStdString();
    })};
    EditRechnung(QStringLiteral("*000002"));
    EXPECT_EQ(script.remaining(), 0);
}
