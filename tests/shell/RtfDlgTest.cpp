// The rich-text file editor.
#include "shell/texts/RtfDlg.h"

#include "core/startup/Globals.h"
#include "platform/rtf/RtfCodec.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/FileDialogAnswer.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace
{

using Step = ModalScript::Step;

// Runs the modal editor on files in a temporary folder. Since the call blocks until the editor
// closes, a test hands over its steps beforehand, and these act on the modal window open at the
// time, be it the editor or a file dialog. Message boxes are answered separately through the
// scripted backend.
class RtfDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The editor reads and writes RTF through this codec, so it is installed before a test
        // opens a file.
        InstallRtfCodec();
        DefaultFont = std::make_unique<QFont>(QStringLiteral("Arial"), 10);
        folder = home.file("Form0001");
        QDir().mkpath(folder);
        QFile f(folder + "/Tagesliste.rtf");
        f.open(QIODevice::WriteOnly);
        // The first words are bold and "\par" starts a second paragraph, which lets the tests see
        // that formats and line breaks survive loading.
        f.write(R"({\rtf1\ansi {\b Tour @TNR} am @TDATUM\par Objekt @ONR})");
    }

    void TearDown() override { DefaultFont.reset(); }

    // Runs the editor as the object window does: small at 100/32, large over the window.
    void edit(QString& name, std::initializer_list<Step> steps)
    {
        ModalScript script(steps);
        EditRtfFile(
            name, QStringLiteral("Formularvorlagen bearbeiten"), folder, 100, 32, 640, 400, 0, 0, 960, 640);
        // A step left over means that an expected window did not open, for example a save dialog
        // after the question was answered with Yes.
        EXPECT_EQ(script.remaining(), 0);
    }

    QByteArray read(const QString& file)
    {
        QFile f(folder + "/" + file);
        // A missing file reads as empty bytes, just like an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QTextEdit* editor(QWidget* modal) { return modal->findChild<QTextEdit*>("Editor"); }

    // Holds the path by value, as the step runs long after this function has returned.
    static Step chooseFile(const QString& path)
    {
        return [=](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            AcceptFileDialogWith(dialog, path);
        };
    }

    static Step cancelFileDialog()
    {
        return [](QWidget* modal) {
            ASSERT_NE(qobject_cast<QFileDialog*>(modal), nullptr);
            // Called by name, because the step has the dialog only as a plain widget.
            QMetaObject::invokeMethod(modal, "reject");
        };
    }

    static Step close()
    {
        return [](QWidget* modal) {
            ASSERT_NE(qobject_cast<TF_Rtfdlg*>(modal), nullptr);
            // Queued, so the click happens after the step has returned. Closing may open a
            // question and a file dialog, and the next step must be free to answer that dialog.
            QMetaObject::invokeMethod(
                modal->findChild<QToolButton*>("btnClose"), "click", Qt::QueuedConnection);
        };
    }

    ScopedMessageScript boxes;
    TempDir home;
    QString folder;
};

} // namespace

TEST_F(RtfDlgTest, LoadsTheFileAndAsksToSaveChanges)
{
    QString name = folder + "/Tagesliste.rtf";
    QString title;
    QRect geometry;
    // The answer has to be waiting before the editor runs, as the question appears inside the
    // call.
    boxes->enqueue(MessageAnswer::No);
    edit(name,
        {[&](QWidget* modal) {
             title = modal->windowTitle();
             geometry = modal->geometry();
             EXPECT_EQ(editor(modal)->toPlainText(), QStringLiteral("Tour @TNR am @TDATUM\nObjekt @ONR"));
             QTest::keyClicks(editor(modal), "Neu: ");
         },
            close()});
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Möchten Sie die Änderungen speichern?")});
    EXPECT_EQ(name, folder + "/Tagesliste.rtf"); // no save: the name used before
    EXPECT_FALSE(read("Tagesliste.rtf").contains("Neu"));
    EXPECT_TRUE(title.startsWith(QStringLiteral("Formularvorlagen bearbeiten [")));
    EXPECT_TRUE(title.endsWith(QStringLiteral("Tagesliste.rtf]")));
    EXPECT_EQ(geometry.size(), QSize(640, 400));

    // Saying yes saves under the chosen name, with ".rtf" added, and hands that name back.
    boxes->clear();
    boxes->enqueue(MessageAnswer::Yes);
    // Three steps for two windows: typing and closing act on the editor, the last one on the save
    // dialog that follows the Yes.
    edit(name,
        {[](QWidget* modal) { QTest::keyClicks(editor(modal), "Neu: "); }, close(),
            chooseFile(folder + "/Tagesliste2")});
    EXPECT_EQ(name, folder + "/Tagesliste2.rtf");
    const QByteArray saved = read("Tagesliste2.rtf");
    EXPECT_TRUE(saved.contains("Neu: Tour")) << saved.constData();
    // The text was typed in front of the bold word and must have taken over its format.
    EXPECT_TRUE(saved.contains("\\b Neu: Tour")) << saved.constData();
}

TEST_F(RtfDlgTest, UnchangedTextClosesWithoutQuestion)
{
    QString name = QStringLiteral("Tagesliste.rtf"); // a plain name is looked for in the folder
    edit(name, {close()});
    EXPECT_EQ(boxes->count(), 0);
    // The caller gets back the plain name it passed, not the full path where the file was found.
    EXPECT_EQ(name, QStringLiteral("Tagesliste.rtf"));
}

TEST_F(RtfDlgTest, WithoutFileTheLoadDialogOpensAtOnce)
{
    QString name;
    // With an empty name the file dialog comes up ahead of the editor's own steps, so it takes the
    // first one. Cancelling it leads to an empty editor, not back to the caller.
    edit(name,
        {cancelFileDialog(), [](QWidget* modal) { EXPECT_TRUE(editor(modal)->document()->isEmpty()); },
            close()});
    EXPECT_TRUE(name.isEmpty());

    edit(name,
        {chooseFile(folder + "/Tagesliste.rtf"),
            [](QWidget* modal) {
                EXPECT_EQ(editor(modal)->toPlainText(), QStringLiteral("Tour @TNR am @TDATUM\nObjekt @ONR"));
                // Loading must not count as a change, or closing would ask whether to save.
                EXPECT_FALSE(editor(modal)->document()->isModified());
            },
            close()});
    EXPECT_EQ(name, folder + "/Tagesliste.rtf");
}

TEST_F(RtfDlgTest, MissingOrOutsideFileIsReportedAndTheEditorStartsEmpty)
{
    QDir().mkpath(home.file("Anderes"));
    // Creates an empty file outside the form folder. Two of the names below lead to it, one by its
    // full path and one by climbing out with "..", so they are refused for their place and not
    // because the file is missing.
    QFile(home.file("Anderes/x.rtf")).open(QIODevice::WriteOnly);
    for (const QString& given :
        {QString("Fehlt.rtf"), home.file("Anderes/x.rtf"), QString("../Anderes/x.rtf")}) {
        boxes->clear();
        QString name = given;
        // After the message the load dialog opens, as it does without a name, and therefore has to
        // be cancelled first.
        edit(name,
            {cancelFileDialog(), [](QWidget* modal) { EXPECT_TRUE(editor(modal)->document()->isEmpty()); },
                close()});
        // The message quotes the name just as it was passed in, and that same name is still there
        // when the editor closes.
        EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Datei %1\rist nicht vorhanden!").arg(given)});
        EXPECT_EQ(name, given);
    }
}
