/*
 * Drives the form for the backup and transport folders through its real widgets and compares the
 * global paths and the saved file with what the user chose. Message boxes are answered from a
 * script, so answers have to be queued before the click that raises the question. The fixture
 * builds the folders in a temporary directory and resets the globals around a test. One test runs
 * through the ways of closing the form, the other through the folder list shared by the two edits.
 */
#include "shell/clients/PathForm.h"

#include "core/startup/Globals.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "shell/clients/DirectoryList.h"
#include "support/MouseRoads.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace
{

class PathFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first, since it would otherwise undo the paths set below.
        ResetGlobals();
        PfadeFileName = dir.file("Pfade.001");
        MandantDtbuPath = folder("DTBU0001");
        TransportPath = folder("Transport");
        QDir().mkpath(folder("Neu"));
        QDir().mkpath(folder("Transport"));
        QDir().mkpath(folder("DTBU0001/Sub"));
    }
    void TearDown() override { ResetGlobals(); }

    // Adds the trailing slash that the path globals carry; dir.file() alone gives the path without
    // it.
    QString folder(const QString& name) const { return dir.file(name) + "/"; }
    QStringList fileLines() const
    {
        QFile f(PfadeFileName);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Skipping empty parts drops the piece after the last line end, so a file of two lines
        // gives exactly two entries. A file that can't be opened gives an empty list.
        return QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    }
    static void focusIn(QWidget* w)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w, &in);
    }

    TempDir dir;
    ScopedMessageScript boxes;
};

struct CloseCase {
    const char* name;
    QString backupEdit; // relative to the temp folder
    bool ok; // "OK", else "Abbruch"
    std::vector<MessageAnswer> answers;
    // The expected folder relative to the temp folder, with its slash. The null pointer stands for
    // the starting folder DTBU0001.
    const char* backupAfter; // nullptr: unchanged
    bool fileWritten;
};

} // namespace

TEST_F(PathFormTest, ClosingTakesCheckedValuesOrAsksWhenCancelled)
{
    // "Neu" is entered without a slash and must be stored as "Neu/". Cancelling an untouched form
    // still writes the file, while cancelling a change and answering No writes none. OK with a
    // missing folder asks whether to create it; after No the old folder stays, but the file is
    // written with it.
    const CloseCase cases[] = {
        {"cancel without change", "DTBU0001/", false, {}, nullptr, true},
        {"OK with an existing folder", "Neu", true, {}, "Neu/", true},
        {"cancel of a change, kept", "Neu/", false, {MessageAnswer::Yes}, "Neu/", true},
        {"cancel of a change, dropped", "Neu/", false, {MessageAnswer::No}, nullptr, false},
        {"OK with a missing folder not created", "Fehlt/", true, {MessageAnswer::No}, nullptr, true},
        {"OK with a missing folder created", "Fehlt/", true, {MessageAnswer::Yes}, "Fehlt/", true},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The form changes both the file and the global, so both go back to their start for the
        // next case. Otherwise a file left by an earlier case would hide that none was written.
        QFile::remove(PfadeFileName);
        MandantDtbuPath = folder("DTBU0001");
        boxes->clear();
        for (MessageAnswer a : c.answers)
            boxes->enqueue(a);
        TF_Path form;
        form.FormActivate();
        EXPECT_EQ(form.edBackupPath->text(), MandantDtbuPath);
        EXPECT_EQ(form.edImportExportPath->text(), TransportPath);
        form.edBackupPath->setText(dir.file(c.backupEdit));
        (c.ok ? form.btnOK : form.btnAbbruch)->click();
        // Together with the count below this shows that exactly the expected questions came: no
        // answer is left over and no extra box appeared.
        EXPECT_EQ(boxes->pendingAnswers(), 0);
        EXPECT_EQ(boxes->count(), int(c.answers.size())) << boxes->texts().join('|').toStdString();
        const QString expected = c.backupAfter ? dir.file(c.backupAfter) : folder("DTBU0001");
        EXPECT_EQ(MandantDtbuPath, expected);
        EXPECT_EQ(TransportPath, folder("Transport"));
        // The file holds the transport folder first and the backup folder second.
        if (c.fileWritten)
            EXPECT_EQ(fileLines(), (QStringList{TransportPath, MandantDtbuPath}));
        else
            EXPECT_FALSE(QFile::exists(PfadeFileName));
    }
}

TEST_F(PathFormTest, FolderListServesTheEditThatHadTheFocusLast)
{
    TF_Path form;
    form.show();
    form.FormActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Mode tells which edit the list serves: 0 is the backup path, 1 the import and export path.
    EXPECT_EQ(form.Mode, 0);
    // The list reports its directory without the trailing slash, while a folder picked from it
    // reaches the edit with one.
    EXPECT_EQ(form.lbxDir->directory(), dir.file("DTBU0001"));
    const QList<QListWidgetItem*> sub = form.lbxDir->findItems("Sub", Qt::MatchExactly);
    ASSERT_EQ(sub.size(), 1);
    DoubleClickItem(form.lbxDir, sub.first());
    EXPECT_EQ(form.edBackupPath->text(), folder("DTBU0001/Sub"));
    EXPECT_TRUE(form.Changed);

    // A double click on the other edit serves it and hands the keyboard to the list.
    DoubleClickAt(form.edImportExportPath, form.edImportExportPath->rect().center());
    EXPECT_EQ(form.Mode, 1);
    EXPECT_EQ(QApplication::focusWidget(), form.lbxDir);
    EXPECT_EQ(form.lbxDir->directory(), dir.file("Transport"));
    const QList<QListWidgetItem*> up = form.lbxDir->findItems("..", Qt::MatchExactly);
    ASSERT_EQ(up.size(), 1);
    DoubleClickItem(form.lbxDir, up.first());
    // Going up from Transport ends in the temp folder itself. The backup edit must keep the Sub
    // folder chosen earlier, as the list now serves the other edit.
    EXPECT_EQ(form.edImportExportPath->text(), dir.path() + "/");
    EXPECT_EQ(form.edBackupPath->text(), folder("DTBU0001/Sub"));

    // A typed folder that does not exist yet stays when the list is only passed through.
    form.edImportExportPath->setText(dir.file("Neuer Stick/"));
    // Sends the list a focus event directly, as tabbing into it would. Nothing is picked, so the
    // typed text must not be replaced by the list's directory.
    focusIn(form.lbxDir);
    EXPECT_EQ(form.edImportExportPath->text(), dir.file("Neuer Stick/"));
    // Both edits were changed, so cancelling asks a question; No drops the changes.
    boxes->enqueue(MessageAnswer::No);
    form.btnAbbruch->click();
}
