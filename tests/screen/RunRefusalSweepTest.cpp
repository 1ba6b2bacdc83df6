// Every run over many rows the worker starts from a window: the import, the export, the mailing,
// the recurring invoice run, the move into the archive and the day-list generation, each under a
// full drive, a read-only folder, a lost session, another workstation writing and a data folder
// gone; the mailing also under a mail server that refuses the message or goes away while it is
// sent. A run that cannot write tells it in one box, in plain German, as what it is, and leaves the
// rows as they were (no mail left either); a run that only reads goes through or refuses whole, its
// file at most begun; and its window can be left.
#include "MenuSweep.h"
#include "core/data/Datamod1.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "exchange/exports/ExecExport.h"
#include "exchange/imports/ExecImport.h"
#include "exchange/mail/MailSettings.h"
#include "exchange/mail/Mailing.h"
#include "planning/generation/TaglistGeneration.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/OtherWorkstationWait.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/messages/MessageBackend.h"
#include "support/DroppedSessions.h"
#include "support/FaultyDisk.h"
#include "support/FreshProgramFolder.h"
#include "support/MailServerFixture.h"
#include "support/ModalScript.h"
#include "support/PlainGermanText.h"
#include "support/WriteProtection.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <optional>

namespace runrefusals
{

using MailContent = MailServerFixture::Options::Content;

struct Refusal {
    const char* name;
    DiskFault fault;
    bool lostSession;
    bool folderGone;
    const char* told; // what the box says, in the worker's words
    // The mail server's answer to the message; only roads that send mail meet another one.
    MailContent mail = MailContent::Take;
};

const Refusal kRefusals[] = {
    {"full drive", DiskFault::FullDrive, false, false, "kein Platz"},
    {"database's drive full", DiskFault::Full, false, false, "kein Platz"},
    {"read-only folder", DiskFault::ReadOnlyFolder, false, false, "schreibgeschützt"},
    {"lost session", DiskFault::None, true, false, "neu starten"},
    {"other workstation", DiskFault::Busy, false, false, "anderen Benutzer"},
    {"data folder gone", DiskFault::None, false, true, "nicht mehr vorhanden|nicht erreichbar"},
    {"mail server refuses", DiskFault::None, false, false, "^Versand konnte nicht durchgeführt werden$",
        MailContent::Refuse},
    {"mail server goes away", DiskFault::None, false, false, "^Versand konnte nicht durchgeführt werden$",
        MailContent::GoAway},
};

// The mail server the mailing sends to; a refusal may put another in its place for a while.
struct MailServers {
    MailServerFixture taking;
    std::unique_ptr<MailServerFixture> other;
    const MailServerFixture& current() const { return other ? *other : taking; }
};

// Records every box; questions are answered as a worker who wants the run and no backup.
class Boxes : public MessageBackend
{
public:
    MessageAnswer show(const MessageRequest& request) override
    {
        if (request.buttons == MessageButtons::Ok) {
            told << request.text;
            return MessageAnswer::Ok;
        }
        if (request.text.contains(QStringLiteral("sichern")))
            return MessageAnswer::No;
        return request.buttons == MessageButtons::OkCancel ? MessageAnswer::Ok : MessageAnswer::Yes;
    }
    QStringList told;
};

// A database table's rows as text, in stored order.
QStringList RowsOf(const QString& database, const QString& table)
{
    QStringList rows;
    Table t(database, table);
    t.open();
    for (t.first(); !t.eof(); t.next()) {
        QStringList values;
        for (const Field* f : t.fields())
            values << f->asString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

struct Road {
    const char* name;
    // What the run works on, written once before its first start.
    std::function<void()> prepare;
    // Starts the run as the worker does and drives its window to its end.
    std::function<void()> start;
    // What the run writes: tables as "database:table", or files of the import/export folder.
    QStringList tables;
    QStringList files;
    // Only reads the database: under a refusal of its files it may go through.
    bool readsOnly = false;
    // Sends mail: what left is part of what it did.
    bool mails = false;
    // Boxes that are steps of the road, shown before the run does anything.
    QStringList steps;
};

QByteArray FileBytes(const QString& name)
{
    QFile file(MandantImexPath + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// The rows the run writes, and the mails that left.
QStringList Snapshot(const Road& road, const MailServers& mail)
{
    QStringList all;
    for (const QString& t : road.tables)
        all << t + QStringLiteral(": ") + RowsOf(t.section(u':', 0, 0), t.section(u':', 1)).join(u'\n');
    if (road.mails)
        all << QStringLiteral("mails: %1").arg(mail.taking.messages().size());
    return all;
}

// Clicks the button of the active modal window once it is shown and enabled, as long as `scope`
// lives: the run's window may be another than the one the step was handed.
ModalScript::Step ClickWhenReady(QObject& scope, const char* button)
{
    return [&scope, button](QWidget*) {
        auto* timer = new QTimer(&scope);
        QObject::connect(timer, &QTimer::timeout, &scope, [button, timer] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* b = modal ? modal->findChild<QPushButton*>(QLatin1String(button)) : nullptr;
            if (b && b->isVisible() && b->isEnabled()) {
                timer->stop();
                QTest::mouseClick(b, Qt::LeftButton);
            }
        });
        timer->start(5);
    };
}

void WriteImex(const QString& name, const QByteArray& bytes)
{
    QFile f(MandantImexPath + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

std::vector<Road> Roads(const MailServers& mail)
{
    const QDate today = QDate::currentDate();
    const QDate month(today.year(), today.month(), 1);
    std::vector<Road> roads;
    roads.push_back({"import",
        [] {
            QDir().mkpath(MandantImexPath);
            WriteImex(QStringLiteral("Kunden.imp"), "1:K_Nr=Nr\r\n2:K_Name1=Name\r\n");
            WriteImex(QStringLiteral("Kunden.asc"), "Nr;Name\r\n1001;Anton neu\r\n7;Sieben\r\n");
        },
        [] {
            QObject scope;
            ModalScript user({ClickWhenReady(scope, "BtnSchliessen")});
            RunImport(DataModule1->TabKunden, QStringLiteral("Datenimport : Kundendaten"),
                QStringLiteral("Kunden.imp"), QStringLiteral("K_Nr"), QStringLiteral("Kunden.asc"));
        },
        {QStringLiteral("TuloDB:Kunden.DB")}, {}});
    roads.push_back(
        {"export", [] { WriteImex(QStringLiteral("Kunden.exp"), "1:K_Nr=Nr>\r\n2:K_Match=Match\r\n"); },
            [] {
                QObject scope;
                ModalScript user({ClickWhenReady(scope, "BtnSchliessen")});
                RunExport(DataModule1->TabKunden, QStringLiteral("Datenexport : Kundendaten"),
                    QStringLiteral("Kunden.exp"), 0, 0, QString(), QStringLiteral("Kunden.txt"));
            },
            {}, {QStringLiteral("Kunden.txt")}, true});
    roads.push_back({"mailing",
        [] {
            AddRows({{"Adress.DB",
                {{"A_ID", 80}, {"A_Nr", 80}, {"A_Email", "hausverwaltung@example.com"},
                    {"A_Selected", true}}}});
            MailCnfRec = TMailCnfRec();
            MailCnfRec.MailHost = QStringLiteral("127.0.0.1");
            MailCnfRec.MailSenderName = QStringLiteral("Hausmeisterei");
            MailCnfRec.MailSenderAddress = QStringLiteral("info@hausmeisterei.example");
            ASSERT_TRUE(SaveMailSettings());
        },
        [&mail] {
            QObject scope;
            ModalScript user({[&mail](QWidget* modal) {
                                  auto* window = qobject_cast<TF_Mailing*>(modal);
                                  ASSERT_NE(window, nullptr);
                                  window->serverFor = [&mail](const TMailCnfRec& settings) {
                                      SmtpConnection server = MailServerConnection(settings);
                                      server.port = mail.current().port();
                                      return server;
                                  };
                                  QTest::keyClicks(window->EditBetreff, QStringLiteral("Rundschreiben"));
                                  QTest::mouseClick(window->btnSenden, Qt::LeftButton);
                              },
                ClickWhenReady(scope, "btnClose")});
            ShowMailing();
        },
        {QStringLiteral("TuloDB:Adress.DB"), QStringLiteral("TuloDB:AdrProto.DB")}, {}, false, true,
        {QStringLiteral(
            "Wenn Ihre Internet-Verbindung nicht automatisch gestartet\rwird, müssen Sie sie jetzt "
            "manuell aktivieren!")}});
    roads.push_back({"recurring invoices",
        [month] {
            // A monthly calendar whose day this month is the 1st, and one template due on it.
            AddRows({{"IvDefH.DB", {{"I_ID", 500}, {"I_DefNo", 50}, {"I_Comment", "monatlich"}}},
                {"IvDef.DB",
                    {{"ID", 5001}, {"Def", 50}, {"Nr", 1}, {"CreateDate", month}, {"BillDate", month},
                        {"RangeStart", month.addMonths(-1)}, {"RangeEnd", month.addDays(-1)}}},
                {"Objekte.DB", {{"O_ID", 40}, {"O_Nr", 40}, {"O_Match", "OBJEKT"}, {"O_Aktiv", true}}},
                {"RgvKopf.DB",
                    {{"R_ID", 41}, {"R_Nr", "V-41"}, {"R_ObjektNr", 40}, {"R_Intervall", 50},
                        {"R_KundenNr", 1001}, {"R_ZahlBedNettoTage", 14}, {"R_Ausgesetzt", false}}},
                {"RgvSatz.DB",
                    {{"S_ID", 4101}, {"S_Ref", 41}, {"S_PosNr", 1}, {"S_Posart", 0}, {"S_PosTyp", 4},
                        {"S_Menge", 1.0}, {"S_EPreis", 10.0}, {"S_MwstKz", 1},
                        {"S_Kurztext", "Reinigung"}}}});
        },
        [] {
            QObject scope;
            ModalScript user({ClickWhenReady(scope, "OKBtn")});
            AppHooks().sales.RunDauerrechnungen(false);
        },
        {QStringLiteral("TuloDB:Rechkopf.DB"), QStringLiteral("TuloDB:Rechsatz.db"),
            QStringLiteral("TuloDB:RgvKopf.DB")},
        {}});
    roads.push_back({"archive move",
        [] {
            // The backup it would make without asking belongs to the backup's own sweep.
            Table& company = *DataModule1->TabFirmen;
            company.edit();
            company.fieldByName(QStringLiteral("F_AutoSichernAblage"))->setAsBoolean(false);
            company.post();
            AddRows({{"Rechkopf.DB",
                         {{"R_ID", 60}, {"R_Nr", "R-60"}, {"R_Selected", true}, {"R_KMatch", "ANTON"}}},
                {"Rechsatz.db", {{"S_ID", 6001}, {"S_Ref", 60}, {"S_PosNr", 1000000}, {"S_Menge", 2.0}}}});
        },
        [] {
            QObject scope;
            ModalScript user({ClickWhenReady(scope, "btnStart"), ClickWhenReady(scope, "btnStart")});
            AppHooks().accounts.StartAuslagerung(QStringLiteral("Rechkopf.DB"), QStringLiteral("Rechsatz.db"),
                QStringLiteral("Rechkopf.DB"), QStringLiteral("Rechsatz.db"));
        },
        {QStringLiteral("TuloDB:Rechkopf.DB"), QStringLiteral("TuloDB:Rechsatz.db"),
            QStringLiteral("AblageDB:Rechkopf.DB"), QStringLiteral("AblageDB:Rechsatz.db")},
        {}});
    roads.push_back({"day lists",
        [today] {
            AddRows({{"Objekte.DB", {{"O_ID", 70}, {"O_Nr", 70}, {"O_Match", "HAUS"}, {"O_Aktiv", true}}},
                {"Taetig.DB", {{"T_ID", 71}, {"T_Nr", 71}, {"T_Match", "FEGEN"}, {"T_TextTour", "Fegen"}}},
                {"Touren.DB",
                    {{"TO_ID", 72}, {"TO_Nr", 72}, {"TO_Beschreibung", "Nord"},
                        {"TO_Wochentag", today.dayOfWeek()}, {"TO_NextDate", today}}},
                {"TourObj.db", {{"T_TourID", 73}, {"TO_TourNr", 72}, {"TO_Objekt", 70}}},
                {"ObjTaet.db",
                    {{"TS_ID", 74}, {"TS_Objekt", 70}, {"TS_Taetigkeit", 71}, {"TS_Modus", 1},
                        {"TS_Func", 0}}}});
        },
        [today] {
            StartTaglistGeneration(
                nullptr, today,
                [today](QDate& from, QDate& to) {
                    from = today;
                    to = today;
                    return true;
                },
                today);
        },
        {QStringLiteral("TuloDB:TglTour.DB"), QStringLiteral("TuloDB:TglObj.DB"),
            QStringLiteral("TuloDB:TglTaet.DB")},
        {}});
    return roads;
}

// The data folder renamed away while the object lives.
class GoneFolder
{
public:
    GoneFolder()
        : folder_(QDir::cleanPath(MandantDataPath))
    {
        EXPECT_TRUE(QDir().rename(folder_, folder_ + QStringLiteral(".weg")));
    }
    ~GoneFolder() { EXPECT_TRUE(QDir().rename(folder_ + QStringLiteral(".weg"), folder_)); }
    GoneFolder(const GoneFolder&) = delete;
    GoneFolder& operator=(const GoneFolder&) = delete;

private:
    QString folder_;
};

// The boxes of one start, without the road's own steps; the file the worker named may stand in them.
QStringList Told(const Road& road, const QStringList& boxes)
{
    QStringList told;
    for (QString text : boxes) {
        if (road.steps.contains(text))
            continue;
        for (const QString& f : road.files)
            text.replace(MandantImexPath + f, QStringLiteral("(Datei)"));
        told << text;
    }
    return told;
}

// One start of the road under the refusal; what is wrong goes to `wrong`. `done` holds what a run
// of a road that only reads gives without a fault: its rows and boxes, and its files.
void RunRefused(const Road& road, const Refusal& r, const QStringList& done, const QStringList& doneTold,
    const QMap<QString, QByteArray>& doneFiles, MailServers& mail, Boxes& boxes, QStringList& wrong,
    QStringList& told)
{
    const QString where = QLatin1String(road.name) + QStringLiteral(" / ") + QLatin1String(r.name);
    const QStringList before = Snapshot(road, mail);
    QMap<QString, QByteArray> filesBefore;
    for (const QString& f : road.files)
        filesBefore.insert(f, FileBytes(f));
    const std::set<QWidget*> shown = ShownWindows();
    boxes.told.clear();
    {
        const ScopedDiskFault fault(r.fault);
        // A full drive refuses every file, the worker's own too.
        std::optional<ScopedFileSizeLimit> full;
        if (r.fault == DiskFault::FullDrive)
            full.emplace(0);
        std::optional<ScopedWriteProtection> readOnly;
        if (r.fault == DiskFault::ReadOnlyFolder)
            readOnly.emplace(MandantImexPath);
        // Another workstation's write is not waited for here: the refusal is the same after 10 s.
        std::optional<WithoutOtherWorkstationWait> noWait;
        if (r.fault == DiskFault::Busy)
            noWait.emplace();
        if (r.lostSession)
            DropAllSessions(NetdirPath);
        std::optional<GoneFolder> gone;
        if (r.folderGone)
            gone.emplace();
        if (r.mail != MailContent::Take) {
            MailServerFixture::Options answer;
            answer.content = r.mail;
            mail.other = std::make_unique<MailServerFixture>(answer);
            EXPECT_TRUE(mail.other->isRunning()) << mail.other->failure().toStdString();
        }
        road.start();
        QApplication::processEvents();
        mail.other.reset();
    }
    if (r.lostSession) {
        SessionRegistry::instance().stop();
        SessionRegistry::instance().start(NetdirPath, QStringLiteral("Chef"));
    }
    QApplication::processEvents();
    const QStringList after = Snapshot(road, mail);
    const QStringList shownTexts = Told(road, boxes.told);
    for (const QString& text : shownTexts) {
        told << where + QStringLiteral(": ") + text;
        if (const QString part = UnplainPart(text); !part.isEmpty())
            wrong << where + QStringLiteral(" names \"") + part + QStringLiteral("\": ") + text;
    }
    bool filesAsDone = true;
    for (const QString& f : road.files) {
        const QByteArray now = FileBytes(f);
        filesAsDone = filesAsDone && now == doneFiles.value(f);
        // A file the run replaces may be left begun, never with a line it did not take whole.
        if (now != filesBefore.value(f) && !(doneFiles.value(f).startsWith(now) && now.endsWith("\r\n"))
            && !now.isEmpty())
            wrong << where + QStringLiteral(": %1 left as neither before nor begun").arg(f);
    }
    const bool wentThrough = road.readsOnly && after == done && filesAsDone && shownTexts == doneTold;
    if (!wentThrough) {
        if (after != before)
            wrong << where + QStringLiteral(": half done or changed although refused");
        if (shownTexts.size() != 1)
            wrong << where + QStringLiteral(": %1 boxes: ").arg(shownTexts.size())
                    + shownTexts.join(QLatin1Char('|'));
        else if (!QRegularExpression(QString::fromUtf8(r.told)).match(shownTexts.first()).hasMatch())
            wrong << where + QStringLiteral(" not told as such: ") + shownTexts.first();
        // A lost session is told by the box every window shows for it; nothing else names the
        // program's own lock store.
        else if (r.lostSession ? shownTexts.first() != SessionLostText()
                               : shownTexts.first().contains(
                                   QRegularExpression(QStringLiteral("Sitzungsliste|Netzverzeichnis"))))
            wrong << where + QStringLiteral(" not in the worker's words: ") + shownTexts.first();
    }
    if (QApplication::activeModalWidget() || ShownWindows() != shown)
        wrong << where + QStringLiteral(": a window of the run stayed open");
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
}

} // namespace runrefusals

using RunRefusalSweep = FreshProgramFolder;

TEST_F(RunRefusalSweep, EveryRunThatIsRefusedTellsTheCauseOnceAndLeavesTheRowsAsTheyWere)
{
    using namespace runrefusals;
    InstallFaultyDisk();
    auto boxes = std::make_shared<Boxes>();
    QStringList wrong;
    QStringList told;
    const std::shared_ptr<MessageBackend> previous = InstallMessageBackend(boxes);
    MailServers mail;
    ASSERT_TRUE(mail.taking.isRunning()) << mail.taking.failure().toStdString();
    AppHooks().shell.RunMessageLoop = [&]() -> int {
        AddFirstRows();
        for (const Road& road : Roads(mail)) {
            SCOPED_TRACE(road.name);
            road.prepare();
            // A run that only reads is done first without a fault: what it gives is what it must
            // give under a fault, or nothing.
            QStringList done;
            QStringList doneTold;
            QMap<QString, QByteArray> doneFiles;
            if (road.readsOnly) {
                boxes->told.clear();
                road.start();
                done = Snapshot(road, mail);
                doneTold = Told(road, boxes->told);
                for (const QString& f : road.files)
                    doneFiles.insert(f, FileBytes(f));
            }
            for (const Refusal& r : kRefusals)
                if (road.mails || r.mail == MailContent::Take)
                    RunRefused(road, r, done, doneTold, doneFiles, mail, *boxes, wrong, told);
            if (!road.readsOnly) {
                // Without a fault the run does its work: the sweep sees the rows it would write.
                const QStringList before = Snapshot(road, mail);
                boxes->told.clear();
                road.start();
                EXPECT_NE(Snapshot(road, mail), before) << road.name << " wrote nothing";
                for (const QString& text : Told(road, boxes->told))
                    told << QLatin1String(road.name) + QStringLiteral(" / no fault: ") + text;
            }
        }
        return 0;
    };
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    InstallMessageBackend(previous);
    std::cout << told.join(QLatin1Char('\n')).toStdString() << std::endl;
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}
