/*
 * Checks the help window from the files on disk to the document that gets opened. The fixture
 * writes a small help folder in a temporary directory, where text files carry a title, an optional
 * file name and a description. BuildHelpTree turns them into topic and document nodes, and
 * TF_HelpView shows these and opens documents through the shell handler. The fixture replaces that
 * handler with one that records the paths, and a message script collects the boxes shown on a
 * refusal.
 */
#include "shell/viewers/HelpView.h"

#include "core/documents/DsTools.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "shell/viewers/HelpTree.h"
#include "support/MouseRoads.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace
{

class HelpViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        help = dir.file("Help");
        // A text file beside a folder of the same name gives that folder its title and
        // description.
        write("Help/Anleitungen.txt", "TITLE:Anleitungen\r\nAlles zum Start\r\n");
        write("Help/Anleitungen/Start.txt",
            "TITLE:Erste Schritte\r\nFNAME:start.pdf\r\nDer Einstieg\r\nin zwei Zeilen\r\n");
        write("Help/Anleitungen/start.pdf", "%PDF");
        // Without an FNAME line there is no document to open, and the tree test expects no entry
        // for it.
        write("Help/Anleitungen/Notiz.TXT", "TITLE:Nur Notiz\r\nohne Datei\r\n");
        // There is no Ohne.txt, so the folder Ohne has no title of its own.
        write("Help/Anleitungen/Ohne/Tief.txt", "TITLE:Tief\r\nFNAME:tief.pdf\r\n");
        write("Help/Anleitungen/Ohne/tief.pdf", "%PDF");
        write("Help/Abrechnung.txt", "TITLE:Abrechnung\r\n");
        // From Help/Abrechnung two steps up lead to the temporary directory itself, where
        // geheim.txt really exists. The refusal tested later can therefore not be put down to a
        // missing file.
        write("Help/Abrechnung/Boese.txt", "TITLE:Böse\r\nFNAME:..\\..\\geheim.txt\r\n");
        write("Help/Abrechnung/Link.txt", "TITLE:Verweis\r\nFNAME:link.pdf\r\n");
        write("Help/Abrechnung/Absolut.txt",
            "TITLE:Absolut\r\nFNAME:" + dir.file("geheim.txt").toUtf8() + "\r\n");
        // Lies directly in the help folder and belongs to no topic; the expected top level leaves
        // it out.
        write("Help/Oben.txt", "TITLE:Oben\r\nFNAME:start.pdf\r\n");
        write("geheim.txt", "geheim");
        // The link's own path is inside the help folder but its target is not, so comparing the
        // path text alone would let it through.
        QFile::link(dir.file("geheim.txt"), dir.file("Help/Abrechnung/link.pdf"));
        // Returning true reports success to the caller although nothing is started. The handler
        // captures this, so it must be replaced again before the fixture goes away.
        previous = SetShellOpenHandler([this](const QString& file, const QString&) {
            opened << file;
            return true;
        });
    }
    void TearDown() override { SetShellOpenHandler(previous); }

    void write(const QString& name, const QByteArray& bytes)
    {
        // Creates the missing parent folders, so the files may be written in any order.
        QDir().mkpath(QFileInfo(dir.file(name)).absolutePath());
        QFile f(dir.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QStringList captions(const QVector<THelpNode>& nodes)
    {
        QStringList out;
        for (const THelpNode& n : nodes)
            out << n.caption;
        return out;
    }
    static QTreeWidgetItem* find(QTreeWidget* tree, const QString& caption)
    {
        const QList<QTreeWidgetItem*> items = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        // value(0) gives a null pointer when nothing matches, where first() would need a non-empty
        // list.
        return items.value(0);
    }
    // The entry's place on the screen, its topic opened as a user opens it.
    static QPoint entryPoint(QTreeWidget* tree, const QString& caption)
    {
        QTreeWidgetItem* item = find(tree, caption);
        EXPECT_NE(item, nullptr) << caption.toStdString();
        // A row under a collapsed parent has no place in the view, so every ancestor is opened
        // before the position is taken. A missing item skips the loop, since the EXPECT above does
        // not stop the function.
        for (QTreeWidgetItem* up = item ? item->parent() : nullptr; up; up = up->parent())
            up->setExpanded(true);
        return CellCentre(tree, tree->indexFromItem(item));
    }

    TempDir dir;
    QString help;
    QStringList opened;
    ShellOpenHandler previous;
    ScopedMessageScript boxes;
};

} // namespace

TEST_F(HelpViewTest, TreeComesFromTheDescriptionFiles)
{
    const QVector<THelpNode> top = BuildHelpTree(help);
    // ASSERT rather than EXPECT, because top[0] and top[1] are used right after.
    ASSERT_EQ(captions(top), (QStringList{"Abrechnung", "Anleitungen"}));
    EXPECT_EQ(captions(top[0].children), (QStringList{"Absolut", "Böse", "Verweis"}));
    // A folder without a title file hangs its documents under the titled folder above it.
    EXPECT_EQ(captions(top[1].children), (QStringList{"Erste Schritte", "Tief"}));
    const THelpNode& topic = top[1];
    EXPECT_EQ(topic.kind, THelpNode::Topic);
    // The TITLE line is gone and each description line ends in a bare "\r"; the memo later shows
    // these as line breaks.
    EXPECT_EQ(topic.description, "Alles zum Start\r");
    EXPECT_EQ(topic.path, QDir(help).filePath("Anleitungen"));
    const THelpNode& document = topic.children[0];
    EXPECT_EQ(document.kind, THelpNode::Document);
    EXPECT_EQ(document.description, "Der Einstieg\rin zwei Zeilen\r");
    EXPECT_EQ(document.path, QDir(help).filePath("Anleitungen/start.pdf"));

    EXPECT_TRUE(BuildHelpTree(dir.file("Fehlt")).isEmpty());
}

TEST_F(HelpViewTest, ShowsTheChosenEntryAndOpensOnlyDocumentsInTheHelpFolder)
{
    TF_HelpView view(help);
    view.BuildTree();
    view.show();
    EXPECT_EQ(view.TV->topLevelItemCount(), 2);
    // The first topic is current without a click. A topic has a folder for Label3 but no file, so
    // Label4 stays empty and the button is disabled.
    EXPECT_EQ(view.TV->currentItem()->text(0), "Abrechnung");
    EXPECT_FALSE(view.btnShow->isEnabled());
    EXPECT_EQ(view.Label3->text(), QDir(help).filePath("Abrechnung"));
    EXPECT_TRUE(view.Label4->text().isEmpty());

    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTest::mouseClick(view.TV->viewport(), Qt::LeftButton, {}, entryPoint(view.TV, "Erste Schritte"));
    EXPECT_TRUE(view.btnShow->isEnabled());
    EXPECT_EQ(view.Memo1->toPlainText(), "Der Einstieg\nin zwei Zeilen");
    EXPECT_EQ(view.Label4->text(), QDir(help).filePath("Anleitungen/start.pdf"));
    EXPECT_EQ(view.Label3->text(), QDir(help).filePath("Anleitungen"));
    QTest::mouseClick(view.btnShow, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{QDir(help).filePath("Anleitungen/start.pdf")});
    // A double click on a document opens it as well, once.
    opened.clear();
    // The list must hold exactly one path, so a double click that opened the file twice would fail
    // here.
    DoubleClickAt(view.TV->viewport(), entryPoint(view.TV, "Tief"));
    EXPECT_EQ(opened, QStringList{QDir(help).filePath("Anleitungen/Ohne/tief.pdf")});

    // Three ways out of the help folder: steps upwards, a link and an absolute path. All three
    // have entries in the tree; the refusal comes when they are opened, with one box and no call
    // of the handler.
    for (const char* outside : {"Böse", "Verweis", "Absolut"}) {
        SCOPED_TRACE(outside);
        opened.clear();
        boxes->clear();
        DoubleClickAt(view.TV->viewport(), entryPoint(view.TV, QString::fromUtf8(outside)));
        EXPECT_TRUE(opened.isEmpty());
        // Stops the test if no box came, because first() must not be called on an empty list.
        ASSERT_EQ(boxes->texts().size(), 1);
        EXPECT_TRUE(boxes->texts().first().contains("liegt nicht im Hilfe-Verzeichnis"));
    }
}

// Without help topics the window says where they are looked for instead of staying empty.
TEST_F(HelpViewTest, EmptyHelpFolderSaysWhereTheTopicsBelong)
{
    const QString missing = dir.file("Fehlt");
    TF_HelpView view(missing);
    view.BuildTree();
    view.show();
    EXPECT_EQ(view.TV->topLevelItemCount(), 0);
    EXPECT_EQ(view.Label3->text(), missing);
    const QString text = view.Memo1->toPlainText();
    // Compares the beginning only, so more text may follow the folder's name.
    EXPECT_TRUE(text.startsWith(
        "Es sind keine Hilfethemen vorhanden.\nSie werden im Ordner\n" + missing + "\ngesucht"))
        << text.toStdString();
    EXPECT_FALSE(view.btnShow->isEnabled());
    EXPECT_TRUE(boxes->texts().isEmpty());
}
