/*
 * Takes a dunning letter from the button in the open-items window to the stored dunning level,
 * mostly on the item RG-1. A typical test writes a template into the mandant's Word folder, posts
 * figures to OpKopf.DB, clicks the button, reads the letter and looks at O_Mahnungen again. The
 * click stays inside the modal letter window until that closes, so the box answers must be queued
 * and the ModalScript must exist before it. Lambdas therefore copy what they see into locals of
 * the test, which are checked after the click returns. Closing through btnClose raises the level
 * by one; leaving through reject() does not.
 */
#include "accounts/EditMahnung.h"

#include "OpostenFixture.h"
#include "accounts/EditMahnungRules.h"
#include "core/startup/ShippedResources.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/SelForm.h"
#include "printforms/sales/DocumentListReports.h"
#include "shell/texts/DbRtfDlg.h"
#include "support/HookRestore.h"
#include "support/ModalScript.h"
#include "support/PdfText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <optional>

namespace
{

// The constant is there for its initialiser, which registers the restore before the tests run. A
// test may then replace an entry of ReportEntries(), as the print test does, without the next one
// inheriting it.
const bool kMahnungReportHooksRestored = RestoreAfterEachTest(ReportEntries());

class EditMahnungTest : public OpostenFixture
{
protected:
    // Wraps the body in a minimal RTF group, so callers can pass RTF escapes as well as
    // placeholders. Characters outside Latin-1 would be lost in toLatin1(), which is why a euro
    // sign has to come as an escape. An existing file of that name is overwritten. A failed ASSERT
    // leaves only this helper, not the calling test.
    static void writeWordFile(const QString& name, const QString& body)
    {
        // QFile creates a missing file but not a missing folder, so the folder has to be there
        // before open().
        QDir().mkpath(MandantWordPath);
        QFile f(QDir(MandantWordPath).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((QStringLiteral("{\\rtf1\\ansi ") + body + QStringLiteral("}")).toLatin1());
    }
};

} // namespace

// The item number becomes part of a file name, so path separators, dots, colons, blanks and
// wildcards must drop out, while letters, digits, hyphen and underscore stay. The level follows
// without a separator: "RG.1?*" at level 4 gives MngRG14.rtf.
TEST_F(EditMahnungTest, SavedLetterNamesKeepOnlySafeCharacters)
{
    const struct {
        const char* nr;
        const char* stem;
    } cases[] = {
        {"*000001", "000001"},
        {"RG-26_0004", "RG-26_0004"},
        {"../../etc/passwd", "etcpasswd"},
        {"C:\\Win\\RG 1", "CWinRG1"},
        {"RG.1?*", "RG1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SafeDocumentFileStem(QString::fromLatin1(c.nr)), QString::fromLatin1(c.stem)) << c.nr;
        const QString file = SavedMahnungFile(QString::fromLatin1(c.nr), 4);
        // A separator that survived in the stem would show here as a different folder, even if the
        // last part of the name looked right.
        EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(MandantWordPath).absolutePath()) << c.nr;
        EXPECT_EQ(QFileInfo(file).fileName(),
            QStringLiteral("Mng") + QString::fromLatin1(c.stem) + QStringLiteral("4.rtf"));
    }
    // Levels outside 1 to 3 are pulled to the nearest template: 7 uses the third, 0 the first.
    EXPECT_TRUE(MahnTemplateFile(7).endsWith(QStringLiteral("Mahnung3.rtf")));
    EXPECT_TRUE(MahnTemplateFile(0).endsWith(QStringLiteral("Mahnung1.rtf")));
}

TEST_F(EditMahnungTest, DunningLevelPopupNeverGoesBelowZero)
{
    TF_Oposten& w = window();
    // The three steps below have to use up exactly these three answers. A Yes left over would be
    // taken by the fourth step in place of the No, and the level would end at 3.
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::Yes});
    w.MahnstatusSetzenClick(-1);
    EXPECT_EQ(item("RG-1", "O_Mahnungen").toInt(), 0);
    w.MahnstatusSetzenClick(1);
    w.MahnstatusSetzenClick(1);
    EXPECT_EQ(item("RG-1", "O_Mahnungen").toInt(), 2);
    // A refused question leaves the level as it was: from 0 the steps give 0, 1 and 2, and the
    // declined one stays at 2.
    boxes->enqueue(MessageAnswer::No);
    w.MahnstatusSetzenClick(1);
    EXPECT_EQ(item("RG-1", "O_Mahnungen").toInt(), 2);
}

TEST_F(EditMahnungTest, SettledItemsAndBlockedCustomersGetNoLetter)
{
    // The block is set on customer 13 and posted before the window opens on RG-3, so that the
    // window finds it already stored.
    Table k(MandantDataPath, QStringLiteral("Kunden"));
    k.open();
    k.locate(QStringLiteral("K_Nr"), 13);
    k.edit();
    k.fieldByName(QStringLiteral("K_Mahnsperre"))->setAsBoolean(true);
    k.post();
    TF_Oposten& w = window("RG-3");
    w.btnMahnungClick();
    // A single box means the refusal comes at once, without the question whether to write a
    // letter. No ModalScript stands ready here, because no letter window may open.
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().text, kMahnsperreText);
    // The window follows the data module's table, so moving that table to RG-1 changes the item
    // the next clicks work on.
    dm().TabOposten->locate(QStringLiteral("R_Nr"), QStringLiteral("RG-1"));
    w.CheckErledigtClick(true);
    // Emptied so that the count of one below belongs to the second refusal alone.
    boxes->clear();
    w.btnMahnungClick();
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().text, kMahnSettledText);
}

TEST_F(EditMahnungTest, FourthLetterUsesLevelThreeTemplateWithPlaceholdersFilled)
{
    // The lower-case @rgno and the upper-case @RGDATUM are both filled, giving "RG-1 vom
    // 10.01.2026".
    writeWordFile(QStringLiteral("Mahnung3.rtf"),
        QStringLiteral("Rechnung @rgno vom @RGDATUM: offen @RESTBETRAG, @RESTBETRAG. @ZBT1"));
    Table t(MandantDataPath, QStringLiteral("OpKopf.DB"));
    t.open();
    t.locate(QStringLiteral("R_Nr"), QStringLiteral("RG-1"));
    t.edit();
    // Three letters are already counted, so the next is number 4. Its saved file carries the 4,
    // while the template stays at the highest one, Mahnung3.rtf.
    t.fieldByName(QStringLiteral("O_Mahnungen"))->setAsInteger(3);
    t.fieldByName(QStringLiteral("O_OffenSumme"))->setAsCurrency(19.0);
    t.post();
    TF_Oposten& w = window();
    QString letter;
    QString savedFile;
    ModalScript script{[&](QWidget* modal) {
        auto* m = qobject_cast<TF_EditMahnung*>(modal);
        ASSERT_NE(m, nullptr);
        // File name and text are read before the click on btnClose, since that click ends the
        // modal window.
        savedFile = m->savedLetterFile();
        letter = m->RichEditMahnung->toPlainText();
        m->btnClose->click();
    }};
    boxes->enqueue(MessageAnswer::Yes);
    w.btnMahnungClick();
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_TRUE(savedFile.endsWith(QStringLiteral("MngRG-14.rtf"))) << savedFile.toStdString();
    EXPECT_TRUE(letter.contains(QStringLiteral("Rechnung RG-1 vom 10.01.2026"))) << letter.toStdString();
    // Only the first place of a name is filled; terms without "@ZAHLBED" stay.
    EXPECT_TRUE(letter.contains(QStringLiteral("@RESTBETRAG"))) << letter.toStdString();
    EXPECT_TRUE(letter.contains(QStringLiteral("@ZBT1"))) << letter.toStdString();
    EXPECT_EQ(item("RG-1", "O_Mahnungen").toInt(), 4);
}

TEST_F(EditMahnungTest, SavedLetterWinsAndCloseBoxLeavesTheLevel)
{
    writeWordFile(QStringLiteral("Mahnung1.rtf"), QStringLiteral("Vorlage"));
    // The name is "Mng", the number RG-1 and the coming level 1. With both files present the saved
    // letter is loaded and the template ignored.
    writeWordFile(QStringLiteral("MngRG-11.rtf"), QStringLiteral("Eigener Brief @RGBETRAG"));
    TF_Oposten& w = window();
    QString letter;
    ModalScript script{[&](QWidget* modal) {
        auto* m = qobject_cast<TF_EditMahnung*>(modal);
        ASSERT_NE(m, nullptr);
        letter = m->RichEditMahnung->toPlainText();
        m->reject();
    }};
    boxes->enqueue(MessageAnswer::Yes);
    w.btnMahnungClick();
    EXPECT_TRUE(letter.startsWith(QStringLiteral("Eigener Brief"))) << letter.toStdString();
    // Placeholders are filled in a saved letter too, not only in a template.
    EXPECT_FALSE(letter.contains(QStringLiteral("@RGBETRAG")));
    EXPECT_EQ(item("RG-1", "O_Mahnungen").toInt(), 0);
}

// "Mahnen", "Ja", a click into the letter, a few words in the text editor and its ✓: the letter
// window is back with the words and still answers, and "Schließen" counts the letter.
TEST_F(EditMahnungTest, LetterEditedInTheTextEditorKeepsItsWindow)
{
    // The bracket after the name is the number format: the open 119.00 of RG-1 comes out as
    // 119,00.
    writeWordFile(QStringLiteral("Mahnung1.rtf"), QStringLiteral("Offen: @RESTBETRAG[@.@,@@]"));
    TF_Oposten& w = window();
    // Filled only inside the first step, when the letter window is already up, but kept out here
    // so that its remaining() can still be asked after the click.
    std::optional<ModalScript> editor;
    bool shownAfterEditor = false;
    QString letterAfterEditor;
    // Both steps meet the same letter window. The first opens the text editor and returns only
    // when that has closed; the second then finds the letter window in front again.
    ModalScript script{[&](QWidget* modal) {
                           auto* m = qobject_cast<TF_EditMahnung*>(modal);
                           ASSERT_NE(m, nullptr);
                           // The text editor runs inside the click; its own script types and confirms.
                           editor.emplace(std::initializer_list<ModalScript::Step>{[](QWidget* modal) {
                               auto* dlg = qobject_cast<TF_DbRtf*>(modal);
                               ASSERT_NE(dlg, nullptr);
                               // Ctrl+End puts the cursor behind the last character, so the typed
                               // words follow the amount: "Offen: 119,00 Bitte zahlen."
                               QTest::keyClick(dlg->Editor, Qt::Key_End, Qt::ControlModifier);
                               QTest::keyClicks(dlg->Editor, QStringLiteral(" Bitte zahlen."));
                               QTest::mouseClick(dlg->btnClose, Qt::LeftButton);
                           }});
                           QTest::mouseClick(m->RichEditMahnung->viewport(), Qt::LeftButton);
                       },
        [&](QWidget* modal) {
            auto* m = qobject_cast<TF_EditMahnung*>(modal);
            ASSERT_NE(m, nullptr);
            shownAfterEditor = m->isVisible();
            letterAfterEditor = m->RichEditMahnung->toPlainText();
            QTest::mouseClick(m->btnClose, Qt::LeftButton);
        }};
    boxes->enqueue(MessageAnswer::Yes);
    QTest::mouseClick(w.btnMahnung, Qt::LeftButton);
    // If the first step never got as far as creating the editor's script, the 1 makes the check
    // fail instead of reading an empty optional.
    EXPECT_EQ(editor ? editor->remaining() : 1, 0);
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_TRUE(shownAfterEditor);
    EXPECT_TRUE(letterAfterEditor.contains(QStringLiteral("Offen: 119,00 Bitte zahlen.")))
        << letterAfterEditor.toStdString();
    EXPECT_EQ(item("RG-1", "O_Mahnungen").toInt(), 1);
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Möchten Sie wirklich eine Mahnung schreiben?")});
}

// A click into the letter opens the text editor over it; the letter window's own buttons stay
// free of the editor and its bar.
TEST_F(EditMahnungTest, TextEditorLeavesTheLetterWindowsButtonsFree)
{
    writeWordFile(QStringLiteral("Mahnung1.rtf"), QStringLiteral("Offen: @RESTBETRAG[@.@,@@]"));
    TF_Oposten& w = window();
    std::optional<ModalScript> editor;
    // Collects the captions of covered buttons, so that a failure says which ones were hidden.
    QStringList covered;
    ModalScript script{
        [&](QWidget* modal) {
            auto* m = qobject_cast<TF_EditMahnung*>(modal);
            ASSERT_NE(m, nullptr);
            editor.emplace(std::initializer_list<ModalScript::Step>{[&covered, m](QWidget* modal) {
                auto* dlg = qobject_cast<TF_DbRtf*>(modal);
                ASSERT_NE(dlg, nullptr);
                // The dialog's frame, title bar included, is given in screen coordinates, so each
                // button's rectangle is mapped to the screen before the two are compared.
                for (const QPushButton* b : {m->sbtnPrint, m->sbtnPreview, m->btnClose})
                    if (dlg->frameGeometry().intersects(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())))
                        covered << b->text();
                QTest::mouseClick(dlg->btnClose, Qt::LeftButton);
            }});
            QTest::mouseClick(m->RichEditMahnung->viewport(), Qt::LeftButton);
        },
        [](QWidget* modal) {
            QTest::mouseClick(qobject_cast<TF_EditMahnung*>(modal)->btnClose, Qt::LeftButton);
        }};
    boxes->enqueue(MessageAnswer::Yes);
    QTest::mouseClick(w.btnMahnung, Qt::LeftButton);
    EXPECT_EQ(editor ? editor->remaining() : 1, 0);
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_TRUE(covered.isEmpty()) << covered.join(QStringLiteral(", ")).toStdString();
}

// The three letters the installation ships fill in the item's figures the German way, every
// placeholder of them.
TEST_F(EditMahnungTest, ShippedLettersFillTheFiguresTheGermanWay)
{
    Table t(MandantDataPath, QStringLiteral("OpKopf.DB"));
    t.open();
    t.locate(QStringLiteral("R_Nr"), QStringLiteral("RG-1"));
    t.edit();
    // The three amounts agree with each other, 1234.50 less 942.40 paid leaves 292.10, and the
    // first is large enough to need the thousands point.
    t.fieldByName(QStringLiteral("R_Brutto"))->setAsCurrency(1234.5);
    t.fieldByName(QStringLiteral("O_ZahlSumme"))->setAsCurrency(942.4);
    t.fieldByName(QStringLiteral("O_OffenSumme"))->setAsCurrency(292.1);
    t.post();
    QDir().mkpath(MandantWordPath);
    // Closing the letter raises the level, so each round leads to the next template by itself: 0
    // to 1, 1 to 2, 2 to 3. The rounds must therefore run upwards, and one that failed to count
    // would upset those after it.
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        const QString name = QStringLiteral("Mahnung%1.rtf").arg(level);
        // QFile::copy does not overwrite, so this also fails when the mandant's folder already
        // holds a template of that name.
        ASSERT_TRUE(QFile::copy(QDir(ShippedResourcesFolder()).filePath(QStringLiteral("Word0000/") + name),
            QDir(MandantWordPath).filePath(name)));
        TF_Oposten& w = window();
        QString letter;
        ModalScript script{[&](QWidget* modal) {
            auto* m = qobject_cast<TF_EditMahnung*>(modal);
            ASSERT_NE(m, nullptr);
            // The raw text keeps the non-breaking spaces.
            letter = m->RichEditMahnung->document()->toRawText();
            m->btnClose->click();
        }};
        boxes->enqueue(MessageAnswer::Yes);
        w.btnMahnungClick();
        ASSERT_EQ(script.remaining(), 0);
        // Amount and currency never part at a line end.
        for (const char* part : {"Rechnung Nr. RG-1 vom 10.01.2026 über 1.234,50\u00A0€", "24.01.2026",
                 "942,40\u00A0€", "292,10\u00A0€"})
            EXPECT_TRUE(letter.contains(QString::fromUtf8(part))) << part << "\n" << letter.toStdString();
        // No "@" left over means that placeholders beyond the figures listed above were filled as
        // well.
        EXPECT_FALSE(letter.contains(QLatin1Char('@'))) << letter.toStdString();
        EXPECT_EQ(item("RG-1", "O_Mahnungen").toInt(), level);
    }
    EXPECT_EQ(boxes->texts().count(QStringLiteral("Möchten Sie wirklich eine Mahnung schreiben?")), 3);
}

// The letter reads as a letter: in its own colours, not greyed as a disabled control, and an
// amount shorter than its format stands without padding blanks. It still takes no key.
TEST_F(EditMahnungTest, LetterLooksNormalAndItsAmountsStandUnpadded)
{
    // In RTF \~ is a non-breaking space and \'80 the euro sign of the Windows code page. The
    // second format has room for thousands, yet 19.5 must come out as 19,50 without blanks in
    // front.
    writeWordFile(QStringLiteral("Mahnung1.rtf"),
        QStringLiteral(
            "Bisher sind @ZAHLUNGEN[@.@,@@]\\~\\'80 eingegangen, offen @RESTBETRAG[@.@@@,@@]\\~\\'80."));
    Table t(MandantDataPath, QStringLiteral("OpKopf.DB"));
    t.open();
    t.locate(QStringLiteral("R_Nr"), QStringLiteral("RG-1"));
    t.edit();
    // Nothing paid has to read 0,00 in the letter, not as an empty place.
    t.fieldByName(QStringLiteral("O_ZahlSumme"))->setAsCurrency(0.0);
    t.fieldByName(QStringLiteral("O_OffenSumme"))->setAsCurrency(19.5);
    t.post();
    TF_Oposten& w = window();
    QString letter;
    QString afterKeys;
    bool enabled = false;
    bool readOnly = false;
    ModalScript script{[&](QWidget* modal) {
        auto* m = qobject_cast<TF_EditMahnung*>(modal);
        ASSERT_NE(m, nullptr);
        letter = m->RichEditMahnung->document()->toRawText();
        // Both states matter: Qt greys a disabled control and gives it no mouse clicks, so the
        // click that opens the text editor needs it enabled. Read-only alone has to keep the keys
        // out.
        enabled = m->RichEditMahnung->isEnabled();
        readOnly = m->RichEditMahnung->isReadOnly();
        QTest::keyClicks(m->RichEditMahnung, QStringLiteral("xyz"));
        afterKeys = m->RichEditMahnung->document()->toRawText();
        QTest::mouseClick(m->btnClose, Qt::LeftButton);
    }};
    boxes->enqueue(MessageAnswer::Yes);
    QTest::mouseClick(w.btnMahnung, Qt::LeftButton);
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(
        letter.contains(QString::fromUtf8("Bisher sind 0,00\u00A0€ eingegangen, offen 19,50\u00A0€.")))
        << letter.toStdString();
    EXPECT_EQ(afterKeys, letter);
}

// Without a template the user learns which file is missing and where it belongs.
TEST_F(EditMahnungTest, MissingTemplateNamesTheFileAndItsFolder)
{
    // The result is ignored, because the file may not have been there in the first place.
    QFile::remove(QDir(MandantWordPath).filePath(QStringLiteral("Mahnung1.rtf")));
    TF_Oposten& w = window();
    // Closes the letter window should it open. What remains of the script is not checked, so the
    // test does not settle whether it opens.
    ModalScript script{[&](QWidget* modal) { modal->close(); }};
    boxes->enqueue(MessageAnswer::Yes);
    w.btnMahnungClick();
    QString folder = QDir(MandantWordPath).absolutePath();
    // The order counts: first the question, then the message with the folder's absolute path. The
    // level stays at 0, since no letter was written.
    EXPECT_EQ(boxes->texts(),
        (QStringList{QStringLiteral("Möchten Sie wirklich eine Mahnung schreiben?"),
            QStringLiteral("Die Mahnbrief-Vorlage „Mahnung1.rtf“ fehlt.\nSie wird im Ordner\n") + folder
                + QStringLiteral("\ngesucht.")}));
    EXPECT_EQ(item("RG-1", "O_Mahnungen").toInt(), 0);
}

// "&Druck" asks for the printer, and the letter goes to the printer chosen there: here a PDF file
// named in the dialog. Cancelled, nothing is printed; the preview asks nothing.
TEST_F(EditMahnungTest, PrintGoesToThePrinterChosenInTheDialog)
{
    writeWordFile(QStringLiteral("Mahnung1.rtf"), QStringLiteral("Bitte zahlen Sie @RESTBETRAG."));
    // Puts the real report behind the entry the print button goes through. The restore registered
    // at the top takes it out again after the test.
    ReportEntries().PrintMahnungReport = RunMahnungReport;
    {
        // The form is known by its row, its layout by the file, and the id 50001 ties the two
        // together. The inner block closes the table before the window opens.
        Table forms(MandantDataPath, QStringLiteral("QrFrmDef.DB"));
        forms.open();
        forms.append();
        forms.fieldByName(QStringLiteral("QF_ID"))->setAsInteger(50001);
        forms.fieldByName(QStringLiteral("Q_FormType"))->setAsInteger(50000);
        forms.fieldByName(QStringLiteral("Q_Filename"))->setAsString(QStringLiteral("ORM50001.QFD"));
        forms.fieldByName(QStringLiteral("Q_Comment"))->setAsString(QStringLiteral("Mahnung"));
        forms.post();
        ASSERT_TRUE(SaveFormLayoutFile(PrintFormPath(50001), LayoutDocumentOf(*CreateTQRMahnung())));
    }
    const QString pdf = windir.path() + QStringLiteral("/mahnung.pdf");
    // Builds a step that only queues the click. The step returns first, so the dialogs the button
    // opens can be met by the steps that follow instead of opening inside this one.
    const auto click = [](const char* button) {
        return [button](QWidget* modal) {
            auto* m = qobject_cast<TF_EditMahnung*>(modal);
            ASSERT_NE(m, nullptr) << modal->metaObject()->className();
            QMetaObject::invokeMethod(
                m->findChild<QPushButton*>(QLatin1String(button)), "click", Qt::QueuedConnection);
        };
    };
    // Accepts the form that is preselected in the choice.
    const auto chooseForm = [](QWidget* modal) {
        auto* choice = qobject_cast<TF_SelForm*>(modal);
        ASSERT_NE(choice, nullptr) << modal->metaObject()->className();
        choice->OKBtn->click();
    };
    const auto printer = [&](bool confirm) {
        return [&pdf, confirm](QWidget* modal) {
            ASSERT_EQ(modal->objectName(), QStringLiteral("PrintDialog1"));
            if (!confirm) {
                QMetaObject::invokeMethod(modal, "reject");
                return;
            }
            // The platform's own dialog prints to a file when no printer is installed.
            auto* file = modal->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(file, nullptr);
            file->setText(pdf);
            QMetaObject::invokeMethod(modal, "accept");
        };
    };
    TF_Oposten& w = window();
    // The steps stand in the order the modals appear: letter, form choice, printer, then the same
    // round again, and last the letter window to be closed. After a cancelled or finished print
    // the letter window is in front again, which the next step relies on.
    ModalScript script{click("sbtnPrint"), chooseForm, printer(false), // cancelled
        click("sbtnPrint"), chooseForm, printer(true),
        [](QWidget* modal) { qobject_cast<TF_EditMahnung*>(modal)->btnClose->click(); }};
    boxes->enqueue(MessageAnswer::Yes);
    w.btnMahnungClick();
    EXPECT_EQ(script.remaining(), 0);
    // The path is typed only in the confirmed round, so the file can come from that one alone.
    // Reading its text makes no sense without it, hence the ASSERT.
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = PdfPages(pdf).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Bitte zahlen Sie"))) << text.toStdString();
    // Two print rounds and one close give a level of 1: printing itself does not count the letter.
    EXPECT_EQ(item("RG-1", "O_Mahnungen").toInt(), 1);
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Möchten Sie wirklich eine Mahnung schreiben?")});
}
