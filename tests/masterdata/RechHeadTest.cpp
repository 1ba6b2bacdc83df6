/*
 * The tests drive the modal window for head and foot text definitions as its callers do: through
 * the document hook, SelectKopfFussText and the menu item. A ModalScript is set up before each
 * blocking call. Its steps take the modal windows in the order they appear, act on them and leave
 * what they saw in locals of the test, which are checked once the call has returned. The rights
 * test builds the window itself instead and so calls openTable and FormActivate by hand. The tests
 * count on the fixture's two rows, ids 0 and 5.
 */
#include "masterdata/partners/RechHead.h"

#include "RechHeadFixture.h"
#include "core/data/MasterDataLookups.h"
#include "core/documents/DocumentUiHooks.h"
#include "core/startup/UserRecord.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "shell/main/MenuRegistry.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <optional>

namespace
{

class RechHeadTest : public RechHeadFixture
{
protected:
    // A null and a window of another class both give null here. The failure is recorded, but
    // EXPECT does not leave the function, so the null still reaches the caller.
    static TF_RechHead* window(QWidget* modal)
    {
        auto* w = qobject_cast<TF_RechHead*>(modal);
        EXPECT_NE(w, nullptr) << (modal ? modal->objectName().toStdString() : std::string("none"));
        return w;
    }
    // The window as a user first meets it: shown and active. Each activation puts it on the row
    // of its result, so acting before the first one arrives would lose the row worked on.
    static TF_RechHead* shownWindow(QWidget* modal)
    {
        TF_RechHead* w = window(modal);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    // Reads the row the window's table stands on. During an insert this is the key already given
    // to the row not yet posted.
    static int currentId(TF_RechHead* w)
    {
        return w->TabRgHDef->fieldByName(QStringLiteral("RH_ID"))->asInteger();
    }
    // The stored text goes through an editor that is never shown, so texts are compared without
    // their RTF markup.
    static QString plainText(const QString& stored)
    {
        QTextEdit view;
        ShowStoredRichText(&view, stored);
        return view.toPlainText();
    }
    // Counts through a table object of its own, so the window's row and state are left alone.
    static int definitionCount()
    {
        Table t(QStringLiteral("TuloDB"), QStringLiteral("ORgHDef.DB"));
        t.open();
        return t.recordCount();
    }
};

} // namespace

// Id 42 belongs to no row, and the window then opens on the last one, row 5. Cancel must still
// give back 42, while OK gives the 5 that was on show.
TEST_F(RechHeadTest, ChooserReturnsTheConfirmedIdOnOkAndTheIdPassedInOtherwise)
{
    enum class End { Ok, Cancel, CloseBox };
    struct Case {
        const char* name;
        int start;
        // Empty means staying on the row the window opened on. Zero could not stand for that,
        // because 0 is the id of the default row and is picked in the last case.
        std::optional<int> pick;
        End end;
        int openedOn;
        int expected;
    };
    const Case cases[] = {
        {"cancel", 5, std::nullopt, End::Cancel, 5, 5},
        {"close box", 0, std::nullopt, End::CloseBox, 0, 0},
        {"unknown id cancelled: last row shown, id kept", 42, std::nullopt, End::Cancel, 5, 42},
        {"unknown id confirmed: the row shown", 42, std::nullopt, End::Ok, 5, 5},
        {"other row confirmed", 0, 5, End::Ok, 0, 5},
        {"default row confirmed", 5, 0, End::Ok, 5, 0},
    };
    for (const Case& c : cases) {
        // No row has the id -1, so a step that never ran shows up as a mismatch below.
        int openedOn = -1;
        QString caption;
        ModalScript script{[&](QWidget* modal) {
            TF_RechHead* w = shownWindow(modal);
            ASSERT_NE(w, nullptr);
            caption = w->windowTitle();
            openedOn = currentId(w);
            if (c.pick) {
                ASSERT_TRUE(w->TabRgHDef->locate(QStringLiteral("RH_ID"), *c.pick));
            }
            switch (c.end) {
            case End::Ok:
                w->btnOK->click();
                break;
            case End::Cancel:
                w->btnCancel->click();
                break;
            case End::CloseBox:
                w->close();
                break;
            }
        }};
        // Through the documents' hook, as the document editors call it.
        EXPECT_EQ(DocumentUi().SelectKopfFussText(c.start, 0), c.expected) << c.name;
        // On cancel the result equals the id passed in, so the return value alone would not tell
        // whether a window opened. The used-up script does.
        EXPECT_EQ(script.remaining(), 0) << c.name;
        EXPECT_EQ(openedOn, c.openedOn) << c.name;
        EXPECT_EQ(caption, QStringLiteral("Definition Kopf/-Fußtexte")) << c.name;
        EXPECT_EQ(CurrentRechHead(), nullptr) << c.name;
    }
}

// The script has five steps for five turns: window, editor for the head text, window, editor for
// the foot text, window. A further modal window, or one less, would shift the steps.
TEST_F(RechHeadTest, NewDefinitionTextsEditedInThePopUpEditorAreStoredAsRtf)
{
    int newId = 0;
    int afterEditor = -1;
    // The row is looked up by its short name because the window goes back to row 0 whenever it is
    // activated again.
    auto toNewRow = [](TF_RechHead* w) {
        ASSERT_TRUE(w->TabRgHDef->locate(QStringLiteral("RH_KurzBezeich"), QStringLiteral("Hausmeister")));
    };
    ModalScript script{
        [&](QWidget* modal) {
            TF_RechHead* w = shownWindow(modal);
            ASSERT_NE(w, nullptr);
            w->AddTextlineClick();
            ASSERT_EQ(w->TabRgHDef->state(), dsInsert);
            // The id is taken while the row is still being inserted and must be the one
            // SelectKopfFussText returns at the end.
            newId = currentId(w);
            EXPECT_TRUE(w->DBReKopf->toPlainText().isEmpty());
            w->TabRgHDef->fieldByName(QStringLiteral("RH_KurzBezeich"))
                ->setAsString(QStringLiteral("Hausmeister"));
            w->ActionPost->trigger();
            ASSERT_EQ(w->TabRgHDef->state(), dsBrowse);
            // The click opens the editor modally. Queued, it runs after this step has returned, so
            // the script is free to serve the editor with its next step.
            QMetaObject::invokeMethod(
                w, [w] { QTest::mouseClick(w->Panel9, Qt::LeftButton); }, Qt::QueuedConnection);
        },
        typeInEditor(QStringLiteral("Kopfzeile Hausmeister")),
        [&](QWidget* modal) {
            TF_RechHead* w = window(modal);
            // Back from the editor the window shows the row it was opened for again.
            afterEditor = currentId(w);
            EXPECT_TRUE(w->DBNavigator1->isEnabled());
            // Picked and clicked at once, as a user does: nothing may move the row in between.
            QMetaObject::invokeMethod(
                w,
                [w, toNewRow] {
                    toNewRow(w);
                    QTest::mouseClick(w->Panel3, Qt::LeftButton);
                },
                Qt::QueuedConnection);
        },
        typeInEditor(QStringLiteral("Fußzeile Hausmeister")),
        [&](QWidget* modal) {
            TF_RechHead* w = window(modal);
            toNewRow(w);
            w->btnOK->click();
        }};
    // The call starts from id 0, so newId can only come from the row confirmed with OK.
    EXPECT_EQ(SelectKopfFussText(0, 0), newId);
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_GT(newId, 5);
    EXPECT_EQ(afterEditor, 0);

    QString kopf, fuss;
    GetKopfFussText(newId, kopf, fuss);
    // The prefix checks the form of storage, the plain text below its content.
    EXPECT_TRUE(kopf.startsWith(QStringLiteral("{\\rtf"))) << kopf.toStdString();
    EXPECT_TRUE(fuss.startsWith(QStringLiteral("{\\rtf"))) << fuss.toStdString();
    EXPECT_EQ(plainText(kopf).trimmed(), QStringLiteral("Kopfzeile Hausmeister"));
    EXPECT_EQ(plainText(fuss).trimmed(), QStringLiteral("Fußzeile Hausmeister"));
    // The other rows keep their texts.
    GetKopfFussText(5, kopf, fuss);
    EXPECT_EQ(kopf, kKopf5);
    EXPECT_EQ(fuss, kFuss5);
    // The default row 0 has no texts and 42 is no row at all. Both strings are filled beforehand,
    // so they pass only if GetKopfFussText empties them.
    for (int emptyId : {0, 42}) {
        kopf = fuss = QStringLiteral("vorher");
        GetKopfFussText(emptyId, kopf, fuss);
        EXPECT_TRUE(kopf.isEmpty() && fuss.isEmpty()) << emptyId;
    }
}

TEST_F(RechHeadTest, InsertAndDeleteNeedTheirRights)
{
    struct Case {
        const char* name;
        int missing; // right bit taken away
        bool insert; // else delete row 5
        int rowsAfter;
    };
    const Case cases[] = {
        {"insert with right", 0, true, 3},
        {"insert without create right", RightCreate, true, 2},
        {"delete with right", 0, false, 1},
        {"delete without delete right", RightDelete, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 63 has its six low bits set. A missing value of 0 leaves them all, a right's bit takes
        // out just that right.
        CurrentUser.rights[33] = quint8(63 & ~c.missing);
        boxes->clear();
        TF_RechHead w(5);
        w.openTable();
        w.FormActivate();
        ASSERT_EQ(currentId(&w), 5);
        const int before = definitionCount();
        if (c.insert) {
            w.DBNavigator1->btnClick(DbNavigator::Insert);
            // Without the create right the table stays in browse state and there is nothing to
            // post.
            if (w.TabRgHDef->state() == dsInsert)
                w.ActionPost->trigger();
        } else {
            // The answer is for the question before deleting. Without the right the single box is
            // the refusal, so no answer is queued that could be left over.
            if (c.missing == 0)
                boxes->enqueue(MessageAnswer::Ok);
            w.DBNavigator1->btnClick(DbNavigator::Delete);
        }
        EXPECT_EQ(definitionCount(), c.rowsAfter) << boxes->texts().join(u'|').toStdString();
        if (c.missing != 0) {
            EXPECT_EQ(definitionCount(), before);
            EXPECT_EQ(w.TabRgHDef->state(), dsBrowse);
            EXPECT_EQ(boxes->count(), 1) << boxes->texts().join(u'|').toStdString();
        }
        w.TabRgHDef->close();
        // Rows of this case go so the next starts from the same two.
        Table t(QStringLiteral("TuloDB"), QStringLiteral("ORgHDef.DB"));
        t.open();
        // After a deletion the next row has moved up to the cursor, so next() is called only for
        // rows that stay.
        for (t.first(); !t.eof();) {
            if (t.fieldByName(QStringLiteral("RH_ID"))->asInteger() > 5)
                t.deleteRecord();
            else
                t.next();
        }
        // The delete case took row 5 away. Its id is enough here, since the cases only count rows
        // and look for that id.
        if (!t.locate(QStringLiteral("RH_ID"), 5)) {
            t.append();
            t.fieldByName(QStringLiteral("RH_ID"))->setAsInteger(5);
            t.post();
        }
    }
}

TEST_F(RechHeadTest, MenuItemOpensTheDefinitionsWithTheSettingsRight)
{
    ASSERT_TRUE(HasMenuAction(QStringLiteral("KopfFusstexte1Click")));
    int opened = 0;
    ModalScript script{[&](QWidget* modal) {
        if (TF_RechHead* w = shownWindow(modal)) {
            ++opened;
            EXPECT_EQ(currentId(w), 0);
            w->btnCancel->click();
        }
    }};
    // The call returns only when the step has cancelled the window, so the counter can be checked
    // right after it.
    MenuAction(QStringLiteral("KopfFusstexte1Click"))();
    EXPECT_EQ(opened, 1);

    CurrentUser.rights[33] = 0;
    boxes->clear();
    MenuAction(QStringLiteral("KopfFusstexte1Click"))();
    EXPECT_EQ(boxes->count(), 1);
    EXPECT_EQ(CurrentRechHead(), nullptr);
}
