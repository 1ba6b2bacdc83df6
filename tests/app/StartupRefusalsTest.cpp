// What a start tells when the program folder refuses it: every box in plain German, no path, file
// or engine word. A folder is named only inside the program's own texts that ask the worker to
// act on it: a client folder that cannot be created, a database folder that cannot be opened.
#include "core/startup/Hooks.h"
#include "core/startup/ProgramStartup.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/FreshProgramFolder.h"
#include "support/ModalScript.h"
#include "support/PlainGermanText.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace
{

// The texts that name the folder to act on, each with its folder.
const QRegularExpression kNamingAFolder[] = {
    QRegularExpression(QStringLiteral("Das Verzeichnis\n[^\n]+\nkonnte nicht angelegt werden\\.")),
    QRegularExpression(QStringLiteral(
        "Datenbank-Alias \\((Daten|Ablage)\\)\\w+\rin Pfad:[^\r]*\rkann nicht erstellt werden!\r"
        "Message: ")),
};

// What of a box is not plain German once the folder its own text names is taken out.
QString UnplainBeyondFolder(QString text)
{
    for (const QRegularExpression& naming : kNamingAFolder)
        text.remove(naming);
    return UnplainPart(text);
}

void MakeFolder(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
}

void MakeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A fault of the program folder, made before the first start of a fresh folder or before a start
// of a client set up by an earlier one.
struct StartFault {
    const char* name;
    bool installed;
    std::function<void(const QDir& home)> make;
};

void PrintTo(const StartFault& fault, std::ostream* out)
{
    *out << fault.name;
}

void ReplaceFolder(const QString& path, const std::function<void()>& make)
{
    QDir(path).removeRecursively();
    make();
}

// A folder where a file belongs cannot be read as that file.
const StartFault kFaults[] = {
    {"unreadable version file", false,
        [](const QDir& home) { MakeFolder(home.filePath("Data0001/Version.Dat")); }},
    {"damaged rights file", false,
        [](const QDir& home) { MakeFile(home.filePath("Rights.dat"), "kein Rechtefile"); }},
    {"network folder taken by a file", false,
        [](const QDir& home) { MakeFile(home.filePath("Netdir"), "x"); }},
    {"unreadable session list", false,
        [](const QDir& home) { MakeFolder(home.filePath("Netdir/Sessions.sqlite")); }},
    {"unreadable database", false,
        [](const QDir& home) { MakeFolder(home.filePath("Data0001/Tables.sqlite")); }},
    {"data folder taken by a file", false,
        [](const QDir& home) { MakeFile(home.filePath("Data0001"), "x"); }},
    {"damaged journal of a folder swap", false,
        [](const QDir& home) { MakeFile(home.filePath("DBSWAP.JRN"), "kein Journal"); }},
    {"set-up client, network folder taken by a file", true,
        [](const QDir& home) {
            ReplaceFolder(home.filePath("Netdir"), [&] { MakeFile(home.filePath("Netdir"), "x"); });
        }},
    {"set-up client, session list unreadable", true,
        [](const QDir& home) {
            ReplaceFolder(
                home.filePath("Netdir"), [&] { MakeFolder(home.filePath("Netdir/Sessions.sqlite")); });
        }},
    {"set-up client, database damaged", true,
        [](const QDir& home) {
            QFile::remove(home.filePath("Data0001/Tables.sqlite"));
            MakeFile(home.filePath("Data0001/Tables.sqlite"), "keine Datenbank");
        }},
    {"set-up client, archive damaged", true,
        [](const QDir& home) {
            QFile::remove(home.filePath("Ablg0001/Tables.sqlite"));
            MakeFile(home.filePath("Ablg0001/Tables.sqlite"), "keine Datenbank");
        }},
};

void Login(QWidget* dialog)
{
    dialog->findChild<QLineEdit*>("edUserName")->setText("Chef");
    dialog->findChild<QLineEdit*>("edPassword")->setText("geheim");
    dialog->findChild<QAbstractButton*>("btnOk")->click();
}

class StartupRefusals : public FreshProgramFolder, public ::testing::WithParamInterface<StartFault>
{
};

} // namespace

TEST_P(StartupRefusals, EveryBoxIsPlainGermanNamingOnlyTheFolderToActOn)
{
    AppHooks().shell.RunMessageLoop = [] { return 0; };
    if (GetParam().installed) {
        ScopedMessageScript first;
        ModalScript user({Login});
        ASSERT_EQ(ProgramStartup(), StartupOk);
        FreeMainWindow();
        DeleteProgramWindows();
        Session::instance().closeAll();
        SessionRegistry::instance().stop();
    }
    GetParam().make(QDir(home.path()));
    ScopedMessageScript boxes;
    ModalScript user({Login});
    ProgramStartup();
    // The fault is told, whatever the start made of it.
    EXPECT_FALSE(boxes->texts().isEmpty());
    for (const QString& text : boxes->texts()) {
        EXPECT_TRUE(UnplainBeyondFolder(text).isEmpty())
            << "\"" << UnplainBeyondFolder(text).toStdString() << "\" in: " << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, StartupRefusals, ::testing::ValuesIn(kFaults),
    [](const ::testing::TestParamInfo<StartFault>& info) {
        return QString::fromLatin1(info.param.name)
            .replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"))
            .toStdString();
    });
