/*
 * Drives the form administration window through its own buttons and checks the outcome in its
 * tables, the layout folder and the recorded message boxes. The fixture points the program and
 * Windows folders at its home folder, and open() puts the window on one base form, which decides
 * the variants TabFDUser shows. Rows and layout files are separate things here: a variant may have
 * a row without a file and a file may lie there without a row. Answers to questions have to be
 * queued before the click that asks them, because the boxes come up during the click.
 */
#include "printforms/editor/QformEdit.h"

#include "LayoutEditorFixture.h"
#include "core/startup/ProgramFolder.h"
#include "platform/ui/grid/DbGrid.h"
#include "printforms/editor/RepGen.h"
#include "printforms/layout/FormLayoutFile.h"
#include "support/ModalScript.h"

#include <QDir>
#include <QPushButton>

namespace
{

class QformEditTest : public LayoutEditorFixture
{
protected:
    void SetUp() override
    {
        LayoutEditorFixture::SetUp();
        savedProgramFolder = ProgramFolder;
        ProgramFolder = home.path() + "/";
        savedWindowsFolder = WindowsFolder;
        SetWindowsFolder(home.path() + "/");
    }
    void TearDown() override
    {
        // The window goes first, so that whatever it does while closing still meets the redirected
        // folders and the base fixture.
        window.reset();
        ProgramFolder = savedProgramFolder;
        SetWindowsFolder(savedWindowsFolder);
        LayoutEditorFixture::TearDown();
    }

    // The window on the base form of the type.
    TF_QformEdit& open(int type)
    {
        // Replaces an earlier window, so a reference from a previous call is dead after the next
        // one. The tables must be open before the base form can be located.
        window = std::make_unique<TF_QformEdit>();
        window->OpenTables();
        EXPECT_TRUE(window->TabFDSys->locate(QStringLiteral("QF_ID"), type));
        return *window;
    }

    // Reads the current row of TabFDUser, so right after a click on BtnNew it gives the id of the
    // row being entered.
    int currentId() const { return window->TabFDUser->fieldByName(QStringLiteral("QF_ID"))->asInteger(); }

    std::unique_ptr<TF_QformEdit> window;
    QString savedProgramFolder;
    QString savedWindowsFolder;
};

} // namespace

TEST_F(QformEditTest, NewVariantsSkipRowsAndStrayFilesAndDeletingFreesTheId)
{
    addVariant(12001, QStringLiteral("Angebot A"));
    addVariant(12003, QStringLiteral("Angebot C"));
    // This file has no row. It still blocks its number: 12001 and 12003 are taken by rows and
    // 12002 by the file, which leaves 12004 for the next variant.
    writeLayout("ORM12002.QFD", "FRMTITLE:verwaist\r\n");
    writeLayout("ORM12001.QFD", "FRMTITLE:A\r\n");
    TF_QformEdit& w = open(12000);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Druckformulare verwalten"));
    EXPECT_EQ(w.TabFDSys->recordCount(), 73);
    EXPECT_EQ(w.TabFDUser->recordCount(), 2);
    EXPECT_TRUE(w.BtnEdit->isEnabled());
    EXPECT_FALSE(w.BtnPost->isEnabled());

    w.BtnNew->click();
    EXPECT_EQ(currentId(), 12004);
    EXPECT_EQ(
        w.TabFDUser->fieldByName(QStringLiteral("Q_Filename"))->asString(), QStringLiteral("ORM12004.QFD"));
    EXPECT_TRUE(w.BtnPost->isEnabled());
    w.TabFDUser->fieldByName(QStringLiteral("Q_Comment"))->setAsString(QStringLiteral("Angebot D"));
    w.BtnPost->click();
    EXPECT_EQ(titleOf(12004), QStringLiteral("Angebot D"));
    // Posting stores the row only; the layout file of a new variant is not created with it.
    EXPECT_FALSE(QFile::exists(PrintFormPath(12004)));

    // Delete works on the current row, which is still 12004 after the post, so the test must stop
    // if 12001 is not found.
    ASSERT_TRUE(w.TabFDUser->locate(QStringLiteral("QF_ID"), 12001));
    boxes->enqueue(MessageAnswer::Yes);
    w.BtnDelete->click();
    EXPECT_EQ(boxes->texts().last(), QStringLiteral("Datensatz löschen?"));
    EXPECT_EQ(titleOf(12001), QStringLiteral("<none>"));
    EXPECT_FALSE(QFile::exists(PrintFormPath(12001)));
    // With row and file both gone 12001 is free again, and the gap is filled before the numbering
    // goes on at 12005.
    w.BtnNew->click();
    EXPECT_EQ(currentId(), 12001);
    // Cancel drops the row that was begun, so the id stays free.
    w.BtnCancel->click();
    EXPECT_EQ(titleOf(12001), QStringLiteral("<none>"));
}

TEST_F(QformEditTest, CopyTakesTitleAndFileAndHeadCopyOnlyForDocuments)
{
    addVariant(40001, QStringLiteral("Lieferschein"));
    addVariant(40002, QStringLiteral("ohne Datei"));
    // Belongs to base form 10000, so it does not count among the variants of 40000. The invoice
    // layout has a row from here on but no file until later.
    addVariant(10001, QStringLiteral("Rechnung"));
    writeLayout("ORM40001.QFD", "FRMTITLE:Lieferschein\r\n");
    TF_QformEdit& w = open(40000);
    ASSERT_TRUE(w.TabFDUser->locate(QStringLiteral("QF_ID"), 40001));
    w.BtnCopy->click();
    // Title and file of the copy are checked after posting. The ids 40001 and 40002 are taken, so
    // the first copy becomes 40003 and the second 40004.
    w.BtnPost->click();
    EXPECT_EQ(titleOf(40003), QStringLiteral("Lieferschein"));
    EXPECT_EQ(readLayout("ORM40003.QFD"), QByteArray("FRMTITLE:Lieferschein\r\n"));
    ASSERT_TRUE(w.TabFDUser->locate(QStringLiteral("QF_ID"), 40002));
    w.BtnCopy->click();
    w.BtnPost->click();
    EXPECT_EQ(titleOf(40004), QStringLiteral("ohne Datei"));
    // A source without a file is no error: the copy gets the title and no file either.
    EXPECT_FALSE(QFile::exists(PrintFormPath(40004)));

    // Without the invoice layout the copy fails and says so; with it the file is replaced.
    ASSERT_TRUE(w.TabFDUser->locate(QStringLiteral("QF_ID"), 40001));
    // Each of the two clicks uses up one pair, Yes for the question and Ok for the notice that
    // follows.
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::Ok, MessageAnswer::Yes, MessageAnswer::Ok});
    w.BtnHeadCopy->click();
    writeLayout("ORM10001.QFD", "FRMTITLE:Rechnung\r\n");
    w.BtnHeadCopy->click();
    EXPECT_EQ(boxes->texts(),
        (QStringList{"Aktuelles Formular an das erste Rechnungsformular (ORM10001.QFD) anpassen?",
            "Die Formularanpassung ist fehlgeschlagen.\nPrüfen Sie, ob Rechnungsformular 1 (QRM10001.QFD) "
            "existiert!",
            "Aktuelles Formular an das erste Rechnungsformular (ORM10001.QFD) anpassen?",
            "Aktuelles Formular wurde an Rechnungslayout 1 angepasst"}));
    // The whole content was replaced, title line included, while the name of the file stayed that
    // of the variant.
    EXPECT_EQ(readLayout("ORM40001.QFD"), QByteArray("FRMTITLE:Rechnung\r\n"));

    boxes->clear();
    ASSERT_TRUE(w.TabFDSys->locate(QStringLiteral("QF_ID"), 10000));
    // No answer is queued: for an invoice form the refusal comes at once, without the question.
    w.BtnHeadCopy->click();
    EXPECT_EQ(boxes->texts(), QStringList{"Funktion ist für dieses Formular nicht erlaubt!"});
}

TEST_F(QformEditTest, ImportCopiesLayoutFilesAndRegistersThem)
{
    const QString source = home.file("Import");
    QDir().mkpath(source);
    for (const char* name : {"ORM18001.QFD", "ORM18002.QFD", "readme.txt"}) {
        QFile f(source + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each file carries its own name as title, so a registered title reveals that it was read
        // out of the file.
        f.write(QByteArray("FRMTITLE:") + name + "\r\n");
    }
    TF_QformEdit& w = open(18000);
    QString asked;
    // Stands in for the folder dialog and notes the folder it was to start in.
    w.ChooseImportFolder = [&](const QString& start) {
        asked = start;
        return source;
    };
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::Ok, MessageAnswer::No});
    w.BtnImport->click();
    EXPECT_EQ(asked, ProgramFolder);
    // The opening question is skipped here; only the count and the question about existing names
    // are compared.
    EXPECT_EQ(boxes->texts().mid(1),
        (QStringList{"Es wurden 2 Layouts importiert!", "Sollen vorhandene Formularnamen ersetzt werden?"}));
    // "Nein" to replacing names concerns existing rows only; a layout without a row still gets its
    // title from the file.
    EXPECT_EQ(titleOf(18002), QStringLiteral("ORM18002.QFD"));
    EXPECT_EQ(w.TabFDUser->recordCount(), 2);
    EXPECT_FALSE(QFile::exists(layoutFolder + "readme.txt"));

    // From the layout folder itself nothing is copied; the files there are counted.
    boxes->clear();
    // The folder now holds the two layouts of the first import, hence the same count of 2.
    w.ChooseImportFolder = [&](const QString&) { return layoutFolder; };
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::Ok, MessageAnswer::No});
    w.BtnImport->click();
    EXPECT_EQ(boxes->texts().value(1), QStringLiteral("Es wurden 2 Layouts importiert!"));

    // "Nein" and a cancelled folder choice do nothing.
    boxes->clear();
    boxes->enqueue({MessageAnswer::No});
    w.BtnImport->click();
    // An empty string stands for the cancelled choice. Each of the two clicks shows just its
    // opening question, which makes 2 boxes in all.
    w.ChooseImportFolder = [](const QString&) { return QString(); };
    boxes->enqueue({MessageAnswer::Yes});
    w.BtnImport->click();
    EXPECT_EQ(boxes->count(), 2);
}

TEST_F(QformEditTest, EditOpensTheEditorOnlyForASafeLayoutName)
{
    TF_QformEdit& w = open(75000);
    EXPECT_FALSE(w.BtnEdit->isEnabled()); // no variant yet

    addVariant(75001, QStringLiteral("Kunden kurz"));
    // The row was added past the window's own table, so the window learns of it only through a
    // refresh.
    w.TabFDUser->refresh();
    w.TabFDUser->first();
    EXPECT_TRUE(w.BtnEdit->isEnabled());
    QString editedFile;
    // The script must exist before the click, since the click does not return until the editor is
    // closed by reject().
    ModalScript script{[&](QWidget* modal) {
        auto* editor = qobject_cast<TF_RepGen*>(modal);
        ASSERT_NE(editor, nullptr);
        editor->btnSave->click();
        editor->reject();
    }};
    w.BtnEdit->click();
    EXPECT_EQ(FormLayoutTitle(readLayout("ORM75001.QFD")), QStringLiteral("Kunden kurz"));

    // A registered name that leaves the layout folder is refused; the file outside stays.
    const QString outside = home.file("ORM75002.QFD");
    QFile(outside).open(QIODevice::WriteOnly);
    addVariant(75002, QStringLiteral("fremd"));
    {
        // Changes the name through a second table object, which is gone at the end of the block,
        // before the window reads the row again.
        Table t(QStringLiteral("TuloDB"), QStringLiteral("QrFrmDef.DB"));
        t.open();
        ASSERT_TRUE(t.findKey({75002}));
        t.edit();
        t.fieldByName(QStringLiteral("Q_Filename"))->setAsString(QStringLiteral("../ORM75002.QFD"));
        t.post();
    }
    w.TabFDUser->refresh();
    ASSERT_TRUE(w.TabFDUser->locate(QStringLiteral("QF_ID"), 75002));
    boxes->clear();
    // No script is set up, because the name is refused before an editor opens.
    w.BtnEdit->click();
    EXPECT_EQ(boxes->texts(), QStringList{"Ungültiger Dateiname für ein Formular-Layout:\n../ORM75002.QFD"});
    boxes->enqueue(MessageAnswer::Yes);
    w.BtnDelete->click();
    // Deleting removes the row but must not follow the registered name out of the layout folder.
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_EQ(titleOf(75002), QStringLiteral("<none>"));
}
