// The pop-up editor over a data-bound rich-text control.
#include "shell/texts/DbRtfDlg.h"

#include "core/startup/Globals.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/rtf/RtfCodec.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "support/FileDialogAnswer.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/WindowClicks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{

using Step = ModalScript::Step;

// One record with a rich text and a price, shown in a bound control on a visible window. The tests
// call EditDbRichText, which returns when the editor closes; meanwhile the steps of a ModalScript
// work in it. Afterwards the tests compare the control, the table and the stored record.
class DbRtfDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the control is filled, since the text of the record is RTF.
        InstallRtfCodec();
        DefaultFont = std::make_unique<QFont>(QStringLiteral("Arial"), 10);
        // The folder of the text blocks is a global path. It points into the test's own folder,
        // which must exist before the file dialogs start there.
        TextbstPath = home.file("Textbst");
        QDir().mkpath(TextbstPath);
        auto db = Session::instance().database(home.path());
        TTableDef def;
        def.name = "RechSatz.DB";
        def.fields = {{"S_ID", ftInteger, 0}, {"S_Text", ftFmtMemo, 0}, {"S_EPreis", ftCurrency, 0}};
        def.indexes = {{"", "S_ID", ixPrimary | ixUnique}};
        db->createTable(def);
        {
            // The block closes this table before the fixture's own table on the same file is made.
            Table t(home.path(), "RechSatz.DB");
            t.open();
            // Two words with the second one bold, so the tests can tell formatting from text. As
            // plain text it reads "Unterhaltsreinigung Treppenhaus".
            t.appendRecord({1, QStringLiteral(R"({\rtf1\ansi Unterhaltsreinigung {\b Treppenhaus}})"), 5.0});
        }
        table = std::make_unique<Table>(home.path(), "RechSatz.DB");
        source = std::make_unique<DataSource>(table.get());
        source->setAutoEdit(false); // as in the callers' windows: only the editor edits the text
        window.setGeometry(100, 80, 900, 600);
        auto* layout = new QVBoxLayout(&window);
        // The wide upper margin leaves room above the control, where the editor puts its tool bar.
        layout->setContentsMargins(40, 60, 40, 40);
        control = new DbRichEdit(&window);
        control->setObjectName("DBRichEditText");
        control->setDataSource(source.get());
        control->setDataField("S_Text");
        layout->addWidget(control);
        window.show();
        // Opened after the control is bound and shown, so the record reaches it through the data
        // source.
        table->open();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // The source was made from a pointer to the table and so goes first. The databases are
        // closed when no table of the fixture is left.
        source.reset();
        table.reset();
        Session::instance().closeAll();
        DefaultFont.reset();
        TextbstPath.clear();
    }

    Field* amount() { return table->fieldByName("S_EPreis"); }

    // Reads through a second table, so it sees what was posted and not what still waits in the
    // edit buffer or stands in the control.
    QString storedText()
    {
        Table check(home.path(), "RechSatz.DB");
        check.open();
        return check.fieldByName("S_Text")->asString();
    }

    // Gives null, with a failure noted, when the modal window is not the editor, for instance when
    // a message or file dialog is in front.
    static TF_DbRtf* dlg(QWidget* modal)
    {
        auto* d = qobject_cast<TF_DbRtf*>(modal);
        EXPECT_NE(d, nullptr);
        return d;
    }

    // The window system's activation of a new window arrives with the next events.
    static void settle()
    {
        // Handling one event can post further ones, so a single pass may not be enough.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    static QTextEdit* editor(QWidget* modal) { return modal->findChild<QTextEdit*>("Editor"); }

    // Runs the button's action before it returns, so it suits buttons that open no modal window.
    static void click(QWidget* modal, const char* name) { modal->findChild<QToolButton*>(name)->click(); }
    // A click that opens a dialog of its own: the script's next step then answers that dialog.
    static void clickLater(QWidget* modal, const char* name)
    {
        // The queued click is carried out after the current step has ended. A direct click would
        // wait inside this step for a dialog that only the next step can answer.
        QMetaObject::invokeMethod(modal->findChild<QToolButton*>(name), "click", Qt::QueuedConnection);
    }

    static void moveTo(QWidget* modal, QTextCursor::MoveOperation op)
    {
        // textCursor gives a copy, so the moved cursor has to be set again to take effect.
        QTextCursor c = editor(modal)->textCursor();
        c.movePosition(op);
        editor(modal)->setTextCursor(c);
    }

    // Ends the editing the way "Bearbeitung beenden" does.
    static Step finish()
    {
        // A step of its own, put last in most scripts, because EditDbRichText returns only when
        // the editor closes.
        return [](QWidget* modal) { click(modal, "btnClose"); };
    }

    ScopedMessageScript boxes;
    TempDir home;
    std::unique_ptr<Table> table;
    std::unique_ptr<DataSource> source;
    QWidget window;
    DbRichEdit* control = nullptr;
};

} // namespace

TEST_F(DbRtfDlgTest, LiesOverTheControlWithTheToolBarAboveIt)
{
    QStringList hints;
    QRect shown;
    // Starts as true, so the check after the call also fails if the step never ran.
    bool calcVisible = true;
    ModalScript script{
        [&](QWidget* modal) {
            shown = modal->geometry();
            EXPECT_EQ(modal->windowTitle(), QStringLiteral("Texteditor"));
            // Collects the bar from left to right, with "|" for a separator, so order, grouping
            // and tool tips are compared in one go.
            for (QAction* a : modal->findChild<QToolBar*>("EditToolBar")->actions()) {
                if (QWidget* w = modal->findChild<QToolBar*>("EditToolBar")->widgetForAction(a))
                    hints << (a->isSeparator() ? QStringLiteral("|") : w->objectName() + "=" + w->toolTip());
            }
            EXPECT_EQ(editor(modal)->toPlainText(), QStringLiteral("Unterhaltsreinigung Treppenhaus"));
            settle();
            EXPECT_TRUE(editor(modal)->hasFocus());
            calcVisible = modal->findChild<QAction*>("Berechnen1")->isVisible();
        },
        finish()};
    EditDbRichText(&window, control, nullptr);
    EXPECT_EQ(script.remaining(), 0);
    const QPoint p = control->mapToGlobal(QPoint(0, 0));
    // The editor starts 35 above the control and is 30 higher than it, so its lower edge ends 5
    // above the control's. It is also 3 narrower.
    EXPECT_EQ(shown, QRect(p.x(), p.y() - 35, control->width() - 3, control->height() + 30));
    EXPECT_EQ(hints,
        QStringList({"btnClose=Bearbeitung beenden", "btnSize=Editierfenster groß/klein", "|",
            "btnLoad=Datei/Block laden", "btnSave=Datei/Block speichern", "btnPrint=Text drucken", "|",
            "btnSelectfont=Schrift auswählen", "BoldButton=Fett", "ItalicButton=Kursiv",
            "UnderlineButton=Unterstrichen", "|", "LeftAlign=linksbündig", "CenterAlign=zentriert",
            "RightAlign=rechtsbündig", "|", "CutButton=Auswahl löschen", "CopyButton=Auswahl kopieren",
            "PasteButton=Zwischenablage einfügen", "UndoButton=Widerrufen"}));
    // Called without an amount field, the editor has nothing to calculate into and hides the menu
    // entry.
    EXPECT_FALSE(calcVisible);
}

// A text with its heading above it, or in a group under its title, and narrower than the bar: the
// bar lies over neither heading nor the tab above, every one of its buttons shows, and the editor
// keeps to the control.
TEST_F(DbRtfDlgTest, ToolBarLeavesHeadingsAndTabsFreeAndShowsEveryButton)
{
    for (const bool inGroup : {false, true}) {
        SCOPED_TRACE(inGroup ? "in a titled group" : "under a heading");
        QWidget texts;
        texts.setGeometry(100, 80, 900, 600);
        auto* tabs = new QTabWidget(&texts);
        auto* page = new QWidget;
        tabs->addTab(page, QStringLiteral("&Details"));
        auto* row = new QHBoxLayout(page);
        auto* left = new QVBoxLayout;
        QWidget* heading = nullptr;
        auto* text = new DbRichEdit;
        // Narrower than the whole tool bar, so a bar kept to the width of the control would have
        // to hide buttons.
        text->setFixedWidth(300);
        text->bind(source.get(), QStringLiteral("S_Text"));
        if (inGroup) {
            auto* group = new QGroupBox(QStringLiteral("Kopfzeile Faktura/Berichte"));
            (new QVBoxLayout(group))->addWidget(text);
            left->addWidget(group);
            heading = group;
        } else {
            heading = new QLabel(QStringLiteral("Text für Tageslisten"));
            left->addWidget(heading);
            left->addWidget(text);
        }
        row->addLayout(left);
        // Takes the rest of the row, so the text stays narrow and the window has free room to its
        // right.
        row->addWidget(new QLabel(QStringLiteral("Kalkulation")), 1, Qt::AlignTop);
        (new QVBoxLayout(&texts))->addWidget(tabs);
        texts.show();
        QApplication::processEvents();
        // Where the heading reads: the label, or the group's title line.
        const QRect headingRect(heading->mapToGlobal(QPoint(0, 0)),
            inGroup ? QSize(heading->width(), text->mapTo(heading, QPoint(0, 0)).y() - 2) : heading->size());
        // Screen coordinates throughout, since the bar belongs to another window than the heading
        // and the tabs.
        const QRect tabBar(tabs->tabBar()->mapToGlobal(QPoint(0, 0)), tabs->tabBar()->size());
        QStringList covered;
        QStringList hidden;
        QRect editorRect;
        ModalScript script{
            [&](QWidget* modal) {
                const QToolBar* bar = modal->findChild<QToolBar*>("EditToolBar");
                const QRect barRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
                if (barRect.intersects(headingRect))
                    covered << QStringLiteral("heading");
                if (barRect.intersects(tabBar))
                    covered << QStringLiteral("tab");
                for (const QToolButton* b : bar->findChildren<QToolButton*>()) {
                    // Qt shows this extra button when a tool bar is too narrow for its actions. It
                    // counts as a fault when visible; any other button counts when it is invisible
                    // or sticks out of the bar.
                    const bool extension = b->objectName() == QLatin1String("qt_toolbar_ext_button");
                    if (extension ? b->isVisible() : !b->isVisible() || !bar->rect().contains(b->geometry()))
                        hidden << b->objectName();
                }
                const QTextEdit* e = editor(modal);
                // Measured while the editor is open, because it is gone after the call.
                editorRect = QRect(e->mapToGlobal(QPoint(0, 0)), e->size());
            },
            finish()};
        EditDbRichText(&texts, text, nullptr);
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_TRUE(covered.isEmpty()) << covered.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(hidden.isEmpty()) << hidden.join(QStringLiteral(", ")).toStdString();
        const QRect control(text->mapToGlobal(QPoint(0, 0)), text->size());
        // The editor's window may reach beyond the control for its bar, but the text area itself
        // must lie inside it.
        EXPECT_TRUE(control.contains(editorRect)) << editorRect.x() << "," << editorRect.y() << " "
                                                  << editorRect.width() << "x" << editorRect.height();
    }
}

TEST_F(DbRtfDlgTest, EndingTheEditingWritesFieldAndTable)
{
    ModalScript script{[&](QWidget* modal) {
                           moveTo(modal, QTextCursor::End);
                           QTest::keyClicks(editor(modal), " und Keller");
                           // A word made bold by the tool bar.
                           QTextCursor c = editor(modal)->textCursor();
                           // Selects from the start to the end of the first word,
                           // "Unterhaltsreinigung", which is not bold in the stored text.
                           c.setPosition(0);
                           c.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
                           editor(modal)->setTextCursor(c);
                           auto* bold = modal->findChild<QToolButton*>("BoldButton");
                           // The button follows the selection: were it already down here, the
                           // click would take the bold away instead of setting it.
                           EXPECT_FALSE(bold->isChecked());
                           bold->click();
                           // Centred paragraph.
                           click(modal, "CenterAlign");
                       },
        finish()};
    EditDbRichText(&window, control, nullptr);
    // Back in browse state, so the change has been posted and no edit is left open.
    EXPECT_EQ(table->state(), dsBrowse);
    const QString rtf = storedText();
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\qc"))) << rtf.toStdString();
    // The bold must end right after the word, which shows that it was applied to the selection and
    // not to the whole text.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\b Unterhaltsreinigung\\plain"))) << rtf.toStdString();
    EXPECT_EQ(control->toPlainText(), QStringLiteral("Unterhaltsreinigung Treppenhaus und Keller"));
}

// However the bar was opened, typing goes on at the end of the text.
TEST_F(DbRtfDlgTest, TypingGoesOnAtTheEndOfTheText)
{
    // The cursor is not moved here: the editor itself has to place it behind the last word.
    ModalScript script{[&](QWidget* modal) { QTest::keyClicks(editor(modal), " und Keller"); }, finish()};
    EditDbRichText(&window, control, nullptr);
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(control->toPlainText(), QStringLiteral("Unterhaltsreinigung Treppenhaus und Keller"));
}

TEST_F(DbRtfDlgTest, ClosingAndLeavingTheEditorKeepTheText)
{
    // Closes the window directly, without the button for ending. The typed text must be kept all
    // the same.
    const Step typeAndClose = [](QWidget* modal) {
        settle();
        moveTo(modal, QTextCursor::End);
        QTest::keyClicks(editor(modal), "!");
        modal->close();
    };
    const Step typeAndTab = [](QWidget* modal) {
        settle();
        moveTo(modal, QTextCursor::End);
        QTest::keyClicks(editor(modal), "?");
        QTest::keyClick(editor(modal), Qt::Key_Tab); // the tool bar is the next stop
    };
    // Both ways run on the same record without a reset, so the second mark is added behind the
    // first and the text ends in "!?".
    for (const Step& step : {typeAndClose, typeAndTab}) {
        ModalScript script{step};
        EditDbRichText(&window, control, nullptr);
        // Tab alone has to end the editing, as the second script has no step that closes the
        // window.
        EXPECT_EQ(script.remaining(), 0);
    }
    EXPECT_EQ(control->toPlainText(), QStringLiteral("Unterhaltsreinigung Treppenhaus!?"));
    EXPECT_TRUE(storedText().contains(QStringLiteral("Treppenhaus!?")));
}

// Esc ends the editing. Typed text goes only after the question is answered yes; no keeps the
// editor open with the text; with nothing typed there is no question.
TEST_F(DbRtfDlgTest, EscAsksBeforeDroppingTypedText)
{
    const QString question = QStringLiteral("Möchten Sie die Änderungen verwerfen?");
    // The typed text and the queued answers go in; staysOpen and the final text are what must come
    // out.
    struct Case {
        const char* name;
        const char* typed;
        std::vector<MessageAnswer> answers;
        bool staysOpen;
        const char* text;
    };
    const Case cases[] = {
        {"nothing typed", "", {}, false, "Unterhaltsreinigung Treppenhaus"},
        {"typed, dropped", " und Keller", {MessageAnswer::Yes}, false, "Unterhaltsreinigung Treppenhaus"},
        {"typed, kept", " und Keller", {MessageAnswer::No}, true,
            "Unterhaltsreinigung Treppenhaus und Keller"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case compares the full list of questions, so those of the case before must go.
        boxes->clear();
        for (MessageAnswer a : c.answers)
            boxes->enqueue(a);
        bool open = false;
        ModalScript script{[&](QWidget* modal) {
            settle();
            moveTo(modal, QTextCursor::End);
            QTest::keyClicks(editor(modal), c.typed);
            QTest::keyClick(editor(modal), Qt::Key_Escape);
            // Read right after the key: Esc has by then asked its question and either closed the
            // editor or left it open.
            open = modal->isVisible();
            // After the answer no, the editor still shows the typed text and has to be ended here,
            // which then saves it.
            if (open) {
                EXPECT_EQ(editor(modal)->toPlainText(), QString::fromUtf8(c.text));
                click(modal, "btnClose");
            }
        }};
        EditDbRichText(&window, control, nullptr);
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(open, c.staysOpen);
        // One question for typed text and none without, so an editor that always asks fails in the
        // first case.
        EXPECT_EQ(boxes->texts(), c.answers.empty() ? QStringList() : QStringList{question});
        EXPECT_EQ(control->toPlainText(), QString::fromUtf8(c.text));
        // The stored record has to agree with the control: dropped text must not have been posted.
        EXPECT_EQ(storedText().contains(QStringLiteral("Keller")), c.staysOpen);
        EXPECT_EQ(table->state(), dsBrowse);
        // Back to the text of the fixture for the next case.
        RunDbAction([&] {
            table->edit();
            table->fieldByName("S_Text")->setAsString(
                QStringLiteral(R"({\rtf1\ansi Unterhaltsreinigung {\b Treppenhaus}})"));
            table->post();
        });
    }
}

TEST_F(DbRtfDlgTest, BerechnenAddsQuantityTimesPrice)
{
    struct Case {
        const char* text;
        double expected;
    };
    // The numbers after the @ signs are taken in pairs of quantity and price. The first text gives
    // 2 * 25.50 + 1 * 10 = 61, which replaces the old amount of 5. In the last one the point
    // counts as a decimal point: 1.000 * 3 is 3, not 3000.
    const Case cases[] = {
        {"Glas @2 Std. zu @25,50 und Anfahrt @1 pauschal @10", 61.0},
        {"nur ein Wert @7", 5.0}, // a single marker leaves the amount as it was
        {"@1.000 Stueck zu @3", 3.0},
    };
    for (const Case& c : cases) {
        RunDbAction([&] {
            table->edit();
            // Each case starts from 5, so the text with a single marker can show that the amount
            // is left alone.
            amount()->setAsCurrency(5.0);
            table->post();
        });
        bool visible = false;
        ModalScript script{[&](QWidget* modal) {
                               visible = modal->findChild<QAction*>("Berechnen1")->isVisible();
                               // Typing then replaces the old text, so its content plays no part
                               // in the calculation.
                               editor(modal)->selectAll();
                               QTest::keyClicks(editor(modal), c.text);
                               ChooseFromContextMenu(
                                   editor(modal)->viewport(), QPoint(20, 8), QStringLiteral("Berechnen1"));
                               // The amount is written into the open edit of the record. It is
                               // posted together with the text when the editor is ended.
                               EXPECT_EQ(table->state(), dsEdit);
                           },
            finish()};
        EditDbRichText(&window, control, amount());
        EXPECT_TRUE(visible);
        EXPECT_DOUBLE_EQ(amount()->asCurrency(), c.expected) << c.text;
        EXPECT_EQ(control->toPlainText(), QString::fromUtf8(c.text));
    }
}

TEST_F(DbRtfDlgTest, TextBlocksAreSavedAndInsertedAtTheCursor)
{
    // Builds a step that answers a file dialog. The inner function copies the name, since it runs
    // long after this call has returned.
    const auto chooseFile = [&](const QString& name) {
        return [=](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            // Ends this step when another window came up, as the next lines use the dialog.
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(TextbstPath).absolutePath());
            AcceptFileDialogWith(dialog, name);
        };
    };
    ModalScript script{[](QWidget* modal) {
                           // The selected word alone becomes the block.
                           QTextCursor c = editor(modal)->textCursor();
                           // "Unterhaltsreinigung" and the blank take positions 0 to 19, so the
                           // second word begins at 20, and with its 11 letters it ends at 31.
                           c.setPosition(20);
                           c.setPosition(31, QTextCursor::KeepAnchor);
                           editor(modal)->setTextCursor(c);
                           // Posted, because the file dialog it opens is answered by the step that
                           // follows.
                           clickLater(modal, "btnSave");
                       },
        chooseFile(TextbstPath + "/Baustein"),
        [](QWidget* modal) {
            // Nothing selected: the whole text.
            QMetaObject::invokeMethod(
                modal->findChild<QAction*>("Textbausteinspeichern1"), "trigger", Qt::QueuedConnection);
        },
        chooseFile(TextbstPath + "/Ganz.RTF"),
        [](QWidget* modal) {
            // Puts the cursor in front of "Treppenhaus" with nothing selected, so the block is
            // inserted there and replaces nothing.
            QTextCursor c = editor(modal)->textCursor();
            c.setPosition(20);
            editor(modal)->setTextCursor(c);
            clickLater(modal, "btnLoad");
        },
        chooseFile(TextbstPath + "/Baustein.rtf"), finish()};
    EditDbRichText(&window, control, nullptr);
    EXPECT_EQ(script.remaining(), 0);
    // The name was given as "Baustein": the ending .rtf is added when there is none, while
    // "Ganz.RTF" below keeps its own.
    QFile block(TextbstPath + "/Baustein.rtf");
    ASSERT_TRUE(block.open(QIODevice::ReadOnly));
    const QByteArray rtf = block.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // The block holds the selected word with its bold and nothing of the word before it.
    EXPECT_TRUE(rtf.contains("\\b Treppenhaus"));
    EXPECT_FALSE(rtf.contains("Unterhalt"));
    EXPECT_TRUE(QFile::exists(TextbstPath + "/Ganz.RTF"));
    EXPECT_EQ(control->toPlainText(), QStringLiteral("Unterhaltsreinigung TreppenhausTreppenhaus"));
}

TEST_F(DbRtfDlgTest, SizeButtonSwitchesToTheCallingWindowAndBack)
{
    // The three sizes are taken in separate steps, so the editor can handle the events of a click
    // before it is measured.
    QRect small, large, again;
    ModalScript script{[&](QWidget* modal) {
                           small = modal->geometry();
                           click(modal, "btnSize");
                       },
        [&](QWidget* modal) {
            large = modal->geometry();
            EXPECT_FALSE(dlg(modal)->isSmallMode());
            click(modal, "btnSize");
        },
        [&](QWidget* modal) { again = modal->geometry(); }, finish()};
    EditDbRichText(&window, control, nullptr);
    EXPECT_EQ(script.remaining(), 0);
    // The large editor takes the size of the calling window, and the second click must bring back
    // the exact first place and size.
    EXPECT_EQ(large.size(), window.geometry().size());
    EXPECT_EQ(again, small);
}

TEST_F(DbRtfDlgTest, PrintsTheTextThroughThePrintDialog)
{
    const QString pdf = home.file("druck.pdf");
    ModalScript script{[](QWidget* modal) { clickLater(modal, "btnPrint"); },
        [&](QWidget* modal) {
            // Ends the step if another dialog came up, as the file field below exists in the print
            // dialog alone.
            ASSERT_EQ(modal->objectName(), QStringLiteral("PrintDialog1"));
            // The platform's own dialog prints to a file when no printer is installed.
            auto* file = modal->findChild<QLineEdit*>("filename");
            ASSERT_NE(file, nullptr);
            file->setText(pdf);
            // Calls the dialog's accept slot by name, which needs no header of the platform's own
            // dialog class.
            QMetaObject::invokeMethod(modal, "accept");
        },
        finish()};
    EditDbRichText(&window, control, nullptr);
    EXPECT_EQ(script.remaining(), 0);
    QProcess text;
    // The "-" sends the text to the standard output. The test needs the pdftotext program on the
    // machine and fails at the next line if it cannot be started.
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished());
    // Reading the words back from the PDF proves that the text itself was printed and not just an
    // empty page.
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains("Unterhaltsreinigung Treppenhaus"));
}
