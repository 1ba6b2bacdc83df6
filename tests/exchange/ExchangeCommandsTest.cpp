/*
 * Calls the menu handlers by name, as a click in the menu would, and judges them by the message
 * boxes they raise and the files they leave in the import/export folder. File, folder and month
 * dialogs are replaced through the hooks of ExchangeDialogs(), which a test sets before it clicks.
 * Menu actions and hooks are shared by the whole process, so SetUp registers the actions afresh
 * and TearDown puts the hooks back.
 */
#include "exchange/commands/ExchangeCommands.h"

#include "ExchangeFixture.h"
#include "core/startup/ProgramFolder.h"
#include "core/startup/Rights.h"
#include "exchange/DataFilePolicy.h"
#include "exchange/exports/ExportRun.h"
#include "shell/main/MenuRegistry.h"
#include "support/ModalScript.h"

#include <QDir>

class ExchangeCommandsTest : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        SetWindowsFolder(windir.path());
        // A copy of the hooks as they were, since the tests overwrite single ones in place.
        savedDialogs_ = ExchangeDialogs();
        ClearMenuActions();
        RegisterExchangeCommands();
    }

    void TearDown() override
    {
        ClearMenuActions();
        // The tests' lambdas capture locals by reference; putting the old hooks back drops them
        // before anything can call into a finished test.
        ExchangeDialogs() = savedDialogs_;
        ExchangeFixture::TearDown();
    }

    static void click(const char* handler) { MenuAction(QString::fromLatin1(handler))(); }

    TempDir windir;
    TempDir elsewhere;
    ExchangeDialogHooks savedDialogs_;
};

TEST_F(ExchangeCommandsTest, ChoosingAnExportFolderWritesTheSfileLineAndTrustsIt)
{
    writeBytes(imex("Kunden.exp"), "SFILE=\r\n1:K_Nr=Nr>\r\n");
    QString offered;
    ExchangeDialogs().chooseFolder = [&](const QString& start) {
        offered = start;
        return elsewhere.path();
    };
    click("KundenExportPfadeinstellen1Click");
    EXPECT_EQ(offered, ProgramFolder); // no folder in the line yet
    // The dialog gives only a folder; the file name comes from the definition, Kunden.exp becoming
    // Kunden.txt.
    const QString target = QDir(elsewhere.path()).filePath("Kunden.txt");
    EXPECT_EQ(readBytes(imex("Kunden.exp")), "SFILE=" + target.toUtf8() + "\r\n1:K_Nr=Nr>\r\n");

    // The run writes there without asking: the user chose the folder.
    addRow("Kunden.DB", {{"K_ID", 1}, {"K_Nr", 4}});
    // Kunden.out is only the default output; the SFILE line just written sends the data to the
    // target instead.
    ExportRun run(*dm().TabKunden, imex("Kunden.exp"), imex("Kunden.out"), {});
    run.run();
    EXPECT_TRUE(run.succeeded());
    EXPECT_EQ(readBytes(target), QByteArray("\"Nr\";\r\n\"4\"\r\n"));
    // A question about the path would stand here as a second text, so the single box shows that
    // none was asked.
    EXPECT_EQ(boxes->texts(), QStringList{"Es wurden 1 Datensätze übergeben."});
}

TEST_F(ExchangeCommandsTest, ADefinitionWithoutSfileLineStaysAsItIs)
{
    // The key of this command is matched in capitals only: "sfile=klein" is not taken for the
    // SFILE line, so there is nothing to set and no dialog opens.
    const QByteArray definition = "1:K_Nr=Nr\r\nsfile=klein\r\n";
    writeBytes(imex("Kunden.imp"), definition);
    bool asked = false;
    ExchangeDialogs().chooseFile = [&](const QString&) {
        asked = true;
        return QStringLiteral("/tmp/x.csv");
    };
    click("KundenASCIIPfadeinstellen1Click");
    EXPECT_FALSE(asked);
    EXPECT_EQ(readBytes(imex("Kunden.imp")), definition);

    click("ObjektASCIIPfadeinstellen1Click"); // no definition file at all
    EXPECT_EQ(boxes->texts(),
        QStringList{"Datei " + imex("ObjImp.imp")
            + "\rist nicht vorhanden!\rDer Datenimport muss neu konfiguriert werden."});
}

TEST_F(ExchangeCommandsTest, ImportAndExportNeedTheRightsOfTheirData)
{
    // Each row withholds a right the command needs and names the box that must follow. The
    // customer import gets no RightCreate, the article import no RightChange; the customer export
    // is refused even with view, change and create together.
    const struct {
        const char* handler;
        int function;
        quint8 rights;
        const char* notice;
    } cases[] = {
        {"KundenASCII1Click", 2, RightView | RightChange,
            "Sie haben keine Berechtigung zum Neuanlegen von Datensätzen."},
        {"ArtikelASCII1Click", 1, RightView | RightCreate,
            "Sie haben keine Berechtigung für diese Funktion."},
        {"KundenExport1Click", 2, RightView | RightChange | RightCreate,
            "Sie haben keine Berechtigung zum Exportieren der Daten."},
        {"KreditorenexportLexwareFibu1Click", 9, RightView,
            "Sie haben keine Berechtigung zum Exportieren der Daten."},
        {"RechnungsexportKHKFibu1Click", 24, RightView,
            "Sie haben keine Berechtigung zum Exportieren der Daten."},
    };
    for (const auto& c : cases) {
        // All rights are given back in every pass, so that just the one function of this case is
        // restricted.
        CurrentUser.rights.fill(AllRightBits);
        CurrentUser.rights[c.function] = c.rights;
        boxes->clear();
        click(c.handler);
        EXPECT_EQ(boxes->texts(), QStringList{QString::fromUtf8(c.notice)}) << c.handler;
    }
}

TEST_F(ExchangeCommandsTest, ThePayrollExportWritesTheChosenMonthOnly)
{
    // Only the first of the three rows fits March 2008: the second has another month, the third
    // the right month in another year.
    addRow("Zeitsum.DB",
        {{"ZS_ID", 1}, {"ZS_PersNo", 7}, {"ZS_Monat", 3}, {"ZS_Jahr", 2008}, {"ZS_StdGesamt", 12.5}});
    addRow("Zeitsum.DB",
        {{"ZS_ID", 2}, {"ZS_PersNo", 7}, {"ZS_Monat", 4}, {"ZS_Jahr", 2008}, {"ZS_StdGesamt", 3.0}});
    addRow("Zeitsum.DB",
        {{"ZS_ID", 3}, {"ZS_PersNo", 8}, {"ZS_Monat", 3}, {"ZS_Jahr", 2009}, {"ZS_StdGesamt", 1.0}});
    writeBytes(imex("Lohnlex.exp"), "NOHEADER=TRUE\r\n1:ZS_PersNo=Pers>\r\n2:ZS_StdGesamt=Std>0,00\r\n");
    QString label;
    // The hook answers through its reference parameters; returning true stands for the user's OK.
    ExchangeDialogs().selectMonthYear = [&](int& month, int& year, const QString& text) {
        label = text;
        month = 3;
        year = 2008;
        return true;
    };
    // Both the answer and the script must be in place before the click, because the handler
    // returns only after its boxes and the modal progress window are closed.
    boxes->enqueue(MessageAnswer::No); // no backup first
    ModalScript script{CloseWhenDone};
    click("ArbeitszeitenLexwareLohnGehalt1Click");
    EXPECT_EQ(label, "Lohndaten übergeben für Monat:");
    EXPECT_EQ(readBytes(imex("Lohnlext.txt")), QByteArray("\"7\";\"12.50\"\r\n"));
    // Only the last text is compared, as the backup question comes before it.
    EXPECT_EQ(boxes->texts().last(), "Es wurden 1 Datensätze übergeben.");
}
