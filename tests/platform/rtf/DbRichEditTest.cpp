// The formatted-text control on a memo field holding RTF, with the program's RTF layer.
#include "platform/ui/controls/DbRichEdit.h"

#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/rtf/RtfCodec.h"
#include "platform/ui/controls/RichTextCodec.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{

// A window with the formatted-text control bound to T_Text and a plain line edit, which gives the
// focus somewhere to go. The table holds the three cases the control must handle: RTF in row 1, an
// empty field in row 2, and plain text that only looks a little like RTF in row 3. Tests move and
// post through table, and read the result back from the file with stored.
class DbRichEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The codec is installed before the control shows its first field, because it turns the
        // stored RTF into formatted text and back.
        InstallRtfCodec();
        auto db = Session::instance().database(dir.path());
        TTableDef def;
        def.name = "Texte.DB";
        def.fields = {{"T_ID", ftInteger, 0}, {"T_Text", ftFmtMemo, 0}};
        def.indexes = {{"", "T_ID", ixPrimary | ixUnique}};
        db->createTable(def);
        {
            Table t(dir.path(), "Texte.DB");
            t.open();
            t.appendRecord(
                {1, QStringLiteral(R"({\rtf1\ansi Gr\'fc\'dfe an {\b Herrn} \u8364? M\'fcller})")});
            t.appendRecord({2, QVariant()});
            t.appendRecord({3, QStringLiteral("Größe 5 € \\u8364? {x}")}); // plain text from before
        }
        table = std::make_unique<Table>(dir.path(), "Texte.DB");
        source = std::make_unique<DataSource>(table.get());
        auto* layout = new QVBoxLayout(&window);
        // The window is the parent of both controls and deletes them, so the test keeps plain
        // pointers.
        edit = new DbRichEdit(&window);
        edit->setDataSource(source.get());
        edit->setDataField("T_Text");
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        // Keyboard focus works only in the active window, and the tests depend on focus changes.
        QApplication::setActiveWindow(&window);
        // The table is opened after the control is bound, so the first row reaches the control
        // through the data source.
        table->open();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // The data source holds a pointer to the table and so goes first; the session is closed
        // when the tables are gone.
        source.reset();
        table.reset();
        Session::instance().closeAll();
    }

    QString stored(int id)
    {
        // A second Table reads what was really posted, not the edit buffer of the table under
        // test. The function returns a value, so it uses EXPECT; ASSERT works only in void
        // functions.
        Table check(dir.path(), "Texte.DB");
        check.open();
        EXPECT_TRUE(check.locate("T_ID", id));
        return check.fieldByName("T_Text")->asString();
    }

    static bool boldAt(const QTextEdit* e, int pos)
    {
        QTextCursor c(e->document());
        // A text cursor reports the format of the character before it, so the cursor has to stand
        // behind the character at pos.
        c.setPosition(pos + 1);
        return c.charFormat().fontWeight() == QFont::Bold;
    }

    ScopedMessageScript boxes;
    TempDir dir;
    std::unique_ptr<Table> table;
    std::unique_ptr<DataSource> source;
    QWidget window;
    DbRichEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(DbRichEditTest, ShowsTheFieldOfTheCurrentRow)
{
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Grüße an Herrn € Müller"));
    // "Grüße an " has nine characters, so position 9 is the "H" of the bold "Herrn".
    EXPECT_TRUE(boldAt(edit, 9));
    EXPECT_FALSE(boldAt(edit, 0));
    table->next();
    EXPECT_TRUE(edit->document()->isEmpty());
    table->next();
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Größe 5 € \\u8364? {x}"));
    table->first();
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Grüße an Herrn € Müller"));
}

TEST_F(DbRichEditTest, TypingEditsLeavingWritesRtfAndEscDrops)
{
    edit->setFocus();
    QTextCursor c = edit->textCursor();
    c.movePosition(QTextCursor::End);
    edit->setTextCursor(c);
    QTest::keyClicks(edit, " und Soehne");
    // Nothing here calls edit on the table; typing alone has to put it into edit state.
    EXPECT_EQ(table->state(), dsEdit);
    const int cursorBefore = edit->textCursor().position();
    // Leaving the control hands its text to the field, and processEvents lets the focus change
    // take effect before the row is posted.
    other->setFocus();
    QApplication::processEvents();
    table->post();
    const QString rtf = stored(1);
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Grüße an Herrn € Müller und Soehne"));
    EXPECT_TRUE(boldAt(edit, 9));
    // The own text coming back after the post leaves the cursor where it was.
    EXPECT_EQ(edit->textCursor().position(), cursorBefore);

    edit->setFocus();
    QTest::keyClicks(edit, "xyz");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Grüße an Herrn € Müller und Soehne"));
    // Esc only brings back the text in the control; the edit state of the row is ended here.
    table->cancel();

    // Removing all text stores an empty field, not an empty RTF frame.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // The focus is still in the control, so the post itself has to fetch the changed text.
    table->post();
    EXPECT_TRUE(stored(1).isEmpty());
}

TEST_F(DbRichEditTest, ClipboardCarriesRtf)
{
    edit->setFocus();
    QTextCursor c = edit->textCursor();
    c.setPosition(9);
    // Positions 9 to 14 select exactly the word "Herrn".
    c.setPosition(14, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
    edit->copy();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime->hasFormat("text/rtf"));
    // The bold format must travel with the text as RTF, while the plain text on the clipboard
    // holds the word alone.
    EXPECT_TRUE(mime->data("text/rtf").contains("\\b Herrn"));
    EXPECT_EQ(mime->text(), QStringLiteral("Herrn"));

    // Pasting RTF inserts formatted text at the cursor and puts the table into edit state.
    table->next();
    // Row 2 is empty, so the text found afterwards comes only from the paste.
    edit->setFocus();
    edit->paste();
    EXPECT_EQ(table->state(), dsEdit);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Herrn"));
    EXPECT_TRUE(boldAt(edit, 0));

    // Web formatting arrives as plain text: no table, the paste takes the format at the cursor.
    auto* html = new QMimeData;
    // The clipboard offers both forms, and the control has to choose the plain text. The clipboard
    // takes ownership of the object, so it is not deleted here.
    html->setHtml(QStringLiteral("<b>fett</b><table><tr><td>Zelle</td></tr></table>"));
    html->setText(QStringLiteral("fett Zelle"));
    QGuiApplication::clipboard()->setMimeData(html);
    edit->paste();
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Herrnfett Zelle"));
    // A table in a text document is a child frame of the root frame, so an empty list shows that
    // none was inserted.
    EXPECT_TRUE(edit->document()->rootFrame()->childFrames().isEmpty());
    table->post();
    EXPECT_FALSE(stored(2).isEmpty());
}

} // namespace
