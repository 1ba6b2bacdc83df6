/*
 * Exercises the document registers of customers, objects and staff: the free functions that build
 * targets, filters and shell messages, the menu handlers, and the register window itself. The
 * fixture seeds one customer with one object, grants the rights and swaps the shell opener for a
 * recorder. Tests through the menu steer the modal window with a ModalScript and leave opening and
 * closing the tables to the handler. Tests that build TF_DocRegister themselves open the module's
 * table first and close it at the end, and the window works on that table's current row. Results
 * are read back from the same table or through a separate Table on the file.
 */
#include "masterdata/registers/DocRegister.h"

#include "core/base/Filecopy.h"
#include "core/data/Datamod1.h"
#include "core/documents/DsTools.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "masterdata/MasterDataMenu.h"
#include "masterdata/registers/DocRegisterTarget.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/grid/DbGrid.h"
#include "shell/main/MenuRegistry.h"
#include "support/ControlRoads.h"
#include "support/ModalScript.h"
#include "support/ScopedSettingsFolder.h"
#include "support/TempDir.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QTest>

#include <utility>
#include <vector>

namespace
{

// A fresh client with customer 1001 (K_ID 11) and its active object 501 (O_ID 51), the user with
// the rights of the three registers, every shell open recorded instead of run.
class DocRegisterTest : public DataModuleFixture
{
protected:
    // The rows are written before createModule(), and the tables are opened after it, since dm()
    // supplies them.
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        addRow(QStringLiteral("Kunden.DB"), {{"K_ID", 11}, {"K_Nr", 1001}, {"K_Match", "HAUSVERWALTUNG"}});
        addRow(QStringLiteral("Objekte.DB"),
            {{"O_ID", 51}, {"O_Nr", 501}, {"O_Kunde", 1001}, {"O_Aktiv", true}});
        createModule();
        RegisterMasterDataMenuActions();
        // Each index guards one register: 5 the customers, 7 the staff, 13 the objects. The tests
        // take a right away by setting its entry to 0.
        for (TRightFunction f : {5, 7, 13})
            CurrentUser.rights[f] = 63;
        // The lambda holds this, so it must not outlive the fixture; TearDown puts the former
        // handler back. Its return value stands for the shell's success, which a test can turn off
        // through shellSucceeds.
        previousShell_ = SetShellOpenHandler([this](const QString& target, const QString& parameters) {
            opened.emplace_back(target, parameters);
            return shellSucceeds;
        });
        for (Table* t : {dm().TabKunden, dm().TabObjekt})
            if (!t->isActive())
                t->open();
        // New customer documents take their owner from the current customer row, so the cursor has
        // to stand on 1001 before a test begins.
        ASSERT_TRUE(dm().TabKunden->locate(QStringLiteral("K_Nr"), 1001));
    }

    // The shell handler goes back first, because the installed one points into this object.
    // CurrentUser is global and is reset so that the rights do not leak into later tests. The base
    // class comes last, mirroring SetUp.
    void TearDown() override
    {
        SetShellOpenHandler(previousShell_);
        CurrentUser = TUserRecord();
        DataModuleFixture::TearDown();
    }

    // A row of the open register, posted.
    static void addDoc(Table* t, int type, const QString& prefix, const QString& path, const QString& file,
        const QString& suffix)
    {
        // After post() the new row stays current. The callers count on this, because a double
        // click, ApplyGroup, CorrectPathTo and the hand-overs all act on the current row.
        t->append();
        t->fieldByName(QStringLiteral("OD_Type"))->setAsInteger(type);
        t->fieldByName(QStringLiteral("OD_Prefix"))->setAsString(prefix);
        t->fieldByName(QStringLiteral("OD_Path"))->setAsString(path);
        t->fieldByName(QStringLiteral("OD_Filename"))->setAsString(file);
        t->fieldByName(QStringLiteral("OD_Suffix"))->setAsString(suffix);
        t->post();
    }

    // Counts through a Table of its own, so neither the cursor nor the master link of the module's
    // table plays a part, and the module's table may be closed. ownerId is the internal ID, such
    // as 51, not the visible number 501.
    static int rowsOf(const QString& tableName, const QString& ownerField, int ownerId)
    {
        Table t(QStringLiteral("TuloDB"), tableName);
        t.open();
        int count = 0;
        for (t.first(); !t.eof(); t.next())
            count += t.fieldByName(ownerField)->asInteger() == ownerId ? 1 : 0;
        return count;
    }

    // Target and parameters of each shell call, in call order. Tests that reuse the window clear
    // it before the next double click.
    std::vector<std::pair<QString, QString>> opened;
    bool shellSucceeds = true;

private:
    ShellOpenHandler previousShell_;
};

} // namespace

TEST(DocRegisterTarget, TargetsFiltersAndShellMessages)
{
    // The four parts are joined in the order prefix, path, file, suffix, with nothing put between
    // them; a path therefore has to bring its own closing backslash.
    EXPECT_EQ(BuildDokuTarget("mailto:", "", "info@firma.de", "?subject=Angebot"),
        "mailto:info@firma.de?subject=Angebot");
    EXPECT_EQ(BuildDokuTarget("", "C:\\Daten\\", "plan.pdf", ""), "C:\\Daten\\plan.pdf");
    // Each extension yields a description and a mask, both closed by a bar, so two extensions give
    // four parts. The Qt form needs one entry per extension, joined by two semicolons.
    EXPECT_EQ(MaskToDialogFilter("pdf,doc"), "(*.pdf)|*.pdf|(*.doc)|*.doc|");
    EXPECT_EQ(MaskToDialogFilter(""), "");
    EXPECT_EQ(MaskToQtFilter("pdf,doc"), "(*.pdf);;(*.doc)");
    EXPECT_EQ(DocTargetTypeOf(5), DocTargetType::FolderExplore);
    // Numbers without a type of their own, here 9 and -1, fall back to File.
    EXPECT_EQ(DocTargetTypeOf(9), DocTargetType::File);
    EXPECT_EQ(DocTargetTypeOf(-1), DocTargetType::File);

    // Codes 0 and 8 share one text, 2 and 3 insert the target, and 17 stands for a code without
    // its own text, which is shown in brackets. The \r is the line break inside the message.
    const std::pair<int, const char*> messages[] = {
        {0, "Nicht genug RAM-Speicher oder Resourcen"},
        {8, "Nicht genug RAM-Speicher oder Resourcen"},
        {2, "Datei X\rist nicht vorhanden!"},
        {3, "Der Pfad X\rist nicht vorhanden!"},
        {5, "Zugriff wurde verweigert"},
        {31, "Zu der Datei besteht keine gültige Programmverknüpfung!"},
        {32, "Die erforderliche Programmbibliothek (DLL) wurde nicht gefunden!"},
        {17, "Unbekannte Fehlerursache [17]"},
    };
    for (const auto& [code, text] : messages)
        EXPECT_EQ(ShellErrorText(code, "X"), QString::fromUtf8(text)) << code;
}

TEST_F(DocRegisterTest, DocumentsButtonChecksTheRightThenOpensTheRegisterOfTheCustomer)
{
    ASSERT_TRUE(HasMenuAction(QStringLiteral("KundenDokumenteClick")));
    CurrentUser.rights[5] = 0;
    {
        // The step is expected to stay unused: remaining() is still 1 when no modal window came up
        // to consume it.
        ModalScript script({[](QWidget* modal) { modal->close(); }});
        MenuAction(QStringLiteral("KundenDokumenteClick"))();
        EXPECT_EQ(script.remaining(), 1) << "nothing opened";
    }
    EXPECT_EQ(boxes->texts(), QStringList{"Sie haben keine Berechtigung für diese Funktion."});
    EXPECT_FALSE(dm().TabKdDV->isActive());

    CurrentUser.rights[5] = 63;
    // Refresh is switched on beforehand so that both halves show: off while the window is open, on
    // again after it has closed.
    EnableAutoRefresh();
    QString caption;
    bool refreshWhileOpen = true;
    ModalScript script({[&](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), "F_KdDoku");
        caption = modal->windowTitle();
        refreshWhileOpen = GetAutoRefresh();
        EXPECT_TRUE(dm().TabDvGroups->isActive());
        auto* grid = modal->findChild<DbGrid*>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(grid);
        Table* t = dm().TabKdDV;
        t->append();
        t->fieldByName(QStringLiteral("OD_Kurztext"))->setAsString(QStringLiteral("Hausordnung"));
        // Left unposted: closing asks and saves on Ja.
        boxes->enqueue(MessageAnswer::Yes);
        modal->close();
    }});
    MenuAction(QStringLiteral("KundenDokumenteClick"))();
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(caption, "Dokumenten-Verwaltung  [Kunde 1001]");
    EXPECT_FALSE(refreshWhileOpen);
    EXPECT_TRUE(GetAutoRefresh());
    EXPECT_FALSE(dm().TabKdDV->isActive());
    EXPECT_FALSE(dm().TabDvGroups->isActive());
    EXPECT_EQ(boxes->last().text, "Möchten Sie die Änderungen speichern?");

    // A separate Table sees the row only once it is posted. The test filled in nothing but
    // OD_Kurztext, so the owner 11 and the positive OD_ID must have been set on the way.
    Table rows(QStringLiteral("TuloDB"), QStringLiteral("KundDV.DB"));
    rows.open();
    ASSERT_TRUE(rows.locate(QStringLiteral("OD_Kurztext"), QStringLiteral("Hausordnung")));
    EXPECT_EQ(rows.fieldByName(QStringLiteral("OD_KundID"))->asInteger(), 11);
    EXPECT_GT(rows.fieldByName(QStringLiteral("OD_ID"))->asInteger(), 0);
}

TEST_F(DocRegisterTest, ObjectAndStaffRegistersAreBehindTheirOwnRights)
{
    for (const auto& [handler, right] :
        {std::pair{"ObjektDokumenteClick", 13}, std::pair{"PersonalDokumenteClick", 7}}) {
        SCOPED_TRACE(handler);
        CurrentUser.rights[right] = 0;
        // Both rounds produce the same message, so the list is emptied first; otherwise the second
        // comparison would find two entries.
        boxes->clear();
        ModalScript script({[](QWidget* modal) { modal->close(); }});
        MenuAction(QString::fromLatin1(handler))();
        EXPECT_EQ(script.remaining(), 1);
        EXPECT_EQ(boxes->texts(), QStringList{"Sie haben keine Berechtigung für diese Funktion."});
    }
}

TEST_F(DocRegisterTest, DoubleClickOpensTheTargetByType)
{
    Table* t = dm().TabKdDV;
    t->open();
    TF_DocRegister window(DocRegisterKind::Kunde);
    window.show();
    struct Case {
        int type;
        const char* prefix;
        const char* path;
        const char* file;
        const char* suffix;
        const char* parameters;
    };
    const Case cases[] = {
        {5, "", "", "C:\\Kunden\\1001", "", "explore"},
        {4, "", "", "C:\\Kunden\\1001", "", ""},
        {1, "mailto:", "", "info@hv.de", "", ""},
        {0, "", "C:\\Daten\\", "plan.pdf", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        opened.clear();
        addDoc(t, c.type, c.prefix, c.path, c.file, c.suffix);
        DoubleClickField(window.DBGrid1, QStringLiteral("OD_Kurztext"));
        const QString target = QString::fromLatin1(c.prefix) + c.path + c.file + c.suffix;
        // The label shows the same joined target that goes to the shell, so both are held against
        // one expected string.
        EXPECT_EQ(window.Label5->text(), target);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].first, target);
        EXPECT_EQ(opened[0].second, QString::fromLatin1(c.parameters));
    }

    opened.clear();
    addDoc(t, 0, "", "", "", "");
    DoubleClickField(window.DBGrid1, QStringLiteral("OD_Kurztext"));
    EXPECT_TRUE(opened.empty()) << "an empty target is shown, not opened";
    EXPECT_EQ(window.Label5->text(), "");

    // From here the recorder reports failure, and the window has to answer with a message that
    // names the full target.
    shellSucceeds = false;
    addDoc(t, 0, "", home.path() + "/", "fehlt.pdf", "");
    boxes->clear();
    DoubleClickField(window.DBGrid1, QStringLiteral("OD_Kurztext"));
    EXPECT_EQ(
        boxes->last().text, QStringLiteral("Datei %1/fehlt.pdf\rist nicht vorhanden!").arg(home.path()));
    t->close();
}

TEST_F(DocRegisterTest, GroupChoiceKeepsNameAndPathAndTakesTheRest)
{
    // The group fills each field that ApplyGroup may copy, with values that differ from the rows
    // below, so a field taken over can be told from one that was kept.
    addRow(QStringLiteral("DVgroups.DB"),
        {{"DG_ID", 77}, {"DG_Type", 2}, {"DG_Name", "Webseiten"}, {"DG_Mask", "htm,html"},
            {"DG_Prefix", "https://"}, {"DG_Suffix", "/"}, {"DG_Defpath", "C:\\Web\\"}});
    Table* t = dm().TabKdDV;
    t->open();
    dm().TabDvGroups->open();
    TF_DocRegister window(DocRegisterKind::Kunde);
    addDoc(t, 0, "", "D:\\Eigen\\", "seite", "");
    // addDoc has no parameter for the group name, so it is set in a second edit. Name and path are
    // now both filled and must survive the group.
    t->edit();
    t->fieldByName(QStringLiteral("OD_Gruppe"))->setAsString(QStringLiteral("Meine"));
    t->post();
    window.ApplyGroup(77);
    // ApplyGroup leaves the row in edit, and the caller posts it.
    t->post();
    EXPECT_EQ(t->fieldByName(QStringLiteral("OD_Gruppe"))->asString(), "Meine");
    EXPECT_EQ(t->fieldByName(QStringLiteral("OD_Path"))->asString(), "D:\\Eigen\\");
    EXPECT_EQ(t->fieldByName(QStringLiteral("OD_GrID"))->asInteger(), 77);
    EXPECT_EQ(t->fieldByName(QStringLiteral("OD_Type"))->asInteger(), 2);
    EXPECT_EQ(t->fieldByName(QStringLiteral("OD_Mask"))->asString(), "htm,html");
    EXPECT_EQ(t->fieldByName(QStringLiteral("OD_Prefix"))->asString(), "https://");
    EXPECT_EQ(t->fieldByName(QStringLiteral("OD_Suffix"))->asString(), "/");

    addDoc(t, 0, "", "", "neu", "");
    window.ApplyGroup(77);
    t->post();
    EXPECT_EQ(t->fieldByName(QStringLiteral("OD_Gruppe"))->asString(), "Webseiten") << "empty name filled";
    EXPECT_EQ(t->fieldByName(QStringLiteral("OD_Path"))->asString(), "C:\\Web\\") << "empty path filled";
    dm().TabDvGroups->close();
    t->close();
}

TEST_F(DocRegisterTest, HandOverToTheObjectAsksBeforeASecondCopy)
{
    Table* t = dm().TabKdDV;
    t->open();
    TF_DocRegister window(DocRegisterKind::Kunde);
    addDoc(t, 0, "", "C:\\Daten\\", "vertrag.pdf", "");

    // The argument is the object's number 501, while the copy is stored under its ID 51, which is
    // what rowsOf looks for.
    EXPECT_TRUE(window.HandOverToObjekt(501));
    EXPECT_EQ(boxes->last().text, "Der Satz wurde an die Objektverwaltung übergeben.");
    EXPECT_EQ(rowsOf(QStringLiteral("ObjDV.DB"), QStringLiteral("OD_ObjID"), 51), 1);
    EXPECT_FALSE(dm().TabObjDV->isActive());
    // After the hand-over the object register must be closed and hang on TabObjekt again, or it
    // would no longer follow the current object.
    EXPECT_EQ(dm().TabObjDV->masterSource(), dm().TabObjekt) << "attached again";

    boxes->clear();
    // The answer has to be queued before the call, because the question comes up inside it. With
    // No the call returns false and the count stays at 1.
    boxes->enqueue(MessageAnswer::No);
    EXPECT_FALSE(window.HandOverToObjekt(501));
    EXPECT_EQ(boxes->texts(),
        QStringList{"Der Satz ist bereits beim Objekt eingetragen!\rMöchten Sie den Satz trotzdem an das "
                    "Objekt übergeben?"});
    EXPECT_EQ(rowsOf(QStringLiteral("ObjDV.DB"), QStringLiteral("OD_ObjID"), 51), 1);

    boxes->clear();
    // No object 999 was seeded, so the call ends with the message alone and does not reach the
    // question about a second copy.
    EXPECT_FALSE(window.HandOverToObjekt(999));
    EXPECT_EQ(boxes->texts(), QStringList{"Unbekanntes Objekt!"});
    t->close();
}

TEST_F(DocRegisterTest, HandOverFromTheObjectReachesItsCustomer)
{
    // HandOverToKunde takes no number: the customer follows from the current object. Object 501
    // carries O_Kunde 1001, which is the customer with K_ID 11.
    ASSERT_TRUE(dm().TabObjekt->locate(QStringLiteral("O_Nr"), 501));
    Table* t = dm().TabObjDV;
    t->open();
    TF_DocRegister window(DocRegisterKind::Objekt);
    EXPECT_TRUE(window.PopupMenu1->findChild<QAction*>(QStringLiteral("SatzanKundenbergeben1")));
    addDoc(t, 2, "https://", "", "www.hv.de", "");
    EXPECT_TRUE(window.HandOverToKunde());
    EXPECT_EQ(rowsOf(QStringLiteral("KundDV.DB"), QStringLiteral("OD_KundID"), 11), 1);
    EXPECT_EQ(dm().TabKdDV->masterSource(), dm().TabKunden);
    t->close();
}

TEST_F(DocRegisterTest, PathCorrectionFollowsEveryRowWithTheOldFolderOnJa)
{
    Table* t = dm().TabKdDV;
    t->open();
    TF_DocRegister window(DocRegisterKind::Kunde);
    // The old folder is stored once without and once with the closing backslash, and both
    // spellings must count as the same path. a.pdf is added last, so its row is the current one
    // that sets the old folder.
    addDoc(t, 0, "", "C:\\Alt", "b.pdf", "");
    addDoc(t, 0, "", "C:\\Anders\\", "c.pdf", "");
    addDoc(t, 0, "", "C:\\Alt\\", "a.pdf", "");
    boxes->enqueue(MessageAnswer::Yes);
    window.CorrectPathTo(QStringLiteral("D:\\Neu"));
    EXPECT_EQ(boxes->last().text, "Alle Einträge mit gleichem Pfad korrigieren?");
    // Collected by file name, so the check does not depend on the order of the rows.
    QMap<QString, QString> paths;
    for (t->first(); !t->eof(); t->next())
        paths[t->fieldByName(QStringLiteral("OD_Filename"))->asString()]
            = t->fieldByName(QStringLiteral("OD_Path"))->asString();
    EXPECT_EQ(paths.value("a.pdf"), AddBackslash(QStringLiteral("D:\\Neu")));
    EXPECT_EQ(paths.value("b.pdf"), AddBackslash(QStringLiteral("D:\\Neu")));
    EXPECT_EQ(paths.value("c.pdf"), "C:\\Anders\\");

    // Nein changes the current row only; a folder row moves its file name.
    addDoc(t, 4, "", "", "E:\\Ordner\\", "");
    // This row is current. The type 4 row before it names the same folder apart from the
    // backslash, so it would be a candidate for Ja and shows that Nein leaves it alone.
    addDoc(t, 5, "", "", "E:\\Ordner", "");
    boxes->enqueue(MessageAnswer::No);
    window.CorrectPathTo(QStringLiteral("F:\\Ziel"));
    // Checked before locate() moves the cursor away. In a folder row the new folder is stored as
    // given, without a closing backslash.
    EXPECT_EQ(t->fieldByName(QStringLiteral("OD_Filename"))->asString(), "F:\\Ziel");
    ASSERT_TRUE(t->locate(QStringLiteral("OD_Type"), 4));
    EXPECT_EQ(t->fieldByName(QStringLiteral("OD_Filename"))->asString(), "E:\\Ordner\\");
    t->close();
}

TEST(DocRegisterTarget, WebAndMailTargetsOpenAsAddressesOthersAsFiles)
{
    const struct {
        const char* target;
        const char* url;
    } cases[] = {
        {"http://www.beispiel-hausmeister.de", "http://www.beispiel-hausmeister.de"},
        {"HTTPS://beispiel.de/a b", "HTTPS://beispiel.de/a b"},
        {"www.beispiel-hausmeister.de", "http://www.beispiel-hausmeister.de"},
        {"mailto:info@beispiel-hausmeister.de", "mailto:info@beispiel-hausmeister.de"},
        {"/daten/Verträge/Kunde 1001.pdf", "file:///daten/Vertr%C3%A4ge/Kunde%201001.pdf"},
        {"  /daten/x.txt ", "file:///daten/x.txt"},
    };
    for (const auto& c : cases) {
        const QUrl url = ShellTargetUrl(QString::fromUtf8(c.target));
        if (url.isLocalFile())
            EXPECT_EQ(url.toString(QUrl::FullyEncoded).toStdString(), c.url) << c.target;
        else
            EXPECT_EQ(url, QUrl(QString::fromUtf8(c.url))) << c.target;
    }
}

// Each register keeps its place, size and columns in its own section of VRPlan01.ini.
TEST_F(DocRegisterTest, EachRegisterKeepsPlaceSizeAndColumns)
{
    // Declared before settingsFolder and so destroyed after it: the folder exists as long as the
    // settings point to it.
    TempDir settings;
    ScopedSettingsFolder settingsFolder(settings.path());
    struct Case {
        const char* handler;
        const char* window;
        const char* section;
        QRect place;
        int firstColumn;
    };
    // All places and widths differ, so a register that reads or writes another's section gives
    // wrong numbers.
    const Case cases[] = {
        {"KundenDokumenteClick", "F_KdDoku", "DocKdVerw", QRect(40, 50, 600, 400), 111},
        {"ObjektDokumenteClick", "F_ObjDoku", "DocObjVerw", QRect(60, 70, 620, 410), 122},
        {"PersonalDokumenteClick", "F_PersDoku", "DocPersVerw", QRect(80, 90, 640, 420), 133},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        ModalScript arrange({[&](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), QLatin1String(c.window));
            // Moved as a user moves it: once the window stands framed.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(modal));
            modal->setGeometry(c.place);
            modal->findChild<DbGrid*>(QStringLiteral("DBGrid1"))
                ->horizontalHeader()
                ->resizeSection(0, c.firstColumn);
            modal->close();
        }});
        MenuAction(QString::fromLatin1(c.handler))();
        ASSERT_EQ(arrange.remaining(), 0);
    }
    // A second loop, started only after all three registers were closed once, also catches a
    // register that overwrites what an earlier one had saved.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        QRect place;
        int firstColumn = 0;
        ModalScript look({[&](QWidget* modal) {
            place = modal->geometry();
            firstColumn
                = modal->findChild<DbGrid*>(QStringLiteral("DBGrid1"))->horizontalHeader()->sectionSize(0);
            modal->close();
        }});
        MenuAction(QString::fromLatin1(c.handler))();
        ASSERT_EQ(look.remaining(), 0);
        EXPECT_EQ(place, c.place);
        EXPECT_EQ(firstColumn, c.firstColumn);
    }
    // The raw file is searched for the section headings, because the comparison above would also
    // pass with the values kept under other names.
    QFile ini(settings.file(QStringLiteral("VRPlan01.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    for (const char* section : {"[DocKdVerw]", "[DocObjVerw]", "[DocPersVerw]"})
        EXPECT_TRUE(text.contains(section)) << section;
}
