// What the everyday roads cost on a network folder, where every file sync is a round trip to the
// file server: the syncs each road asks for (lock store and data apart), and its time on the local
// disk, with 10 ms per sync (a modest server's flush), and with 10 ms per data sync alone (what the
// road's own commits cost; the lock store's bookkeeping is the difference). Roads: the client
// opened with the data module; a booked invoice's editor opened and closed; one line quantity
// changed and stored in it. Each road runs warm in each setting: a first run is thrown away, the
// median of the next five counts. Goal: every road with 10 ms per sync within 1.5 times its local
// time plus its data commits.
#include "BenchClient.h"
#include "core/data/Datamod1.h"
#include "core/data/RechTables.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DataToolRechBooking.h"
#include "core/rules/DocHeaderTotals.h"
#include "core/startup/Rights.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/SyncCounter.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "sales/invoices/RgEdit.h"
#include "support/CurrentCellTyping.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{

void AddRow(const QString& tableName, const QVariantMap& values)
{
    Table t(MandantDataPath, tableName);
    t.open();
    t.append();
    for (auto it = values.begin(); it != values.end(); ++it)
        t.fieldByName(it.key())->setValue(it.value());
    t.post();
}

// Client 1 with a customer, its object and three booked invoices of three lines each.
QString MakeClient(const QString& home)
{
    BenchClient::MakeCatalogueClient(home);
    AddRow(QStringLiteral("Kunden.DB"),
        {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "MUSTER"}, {"K_Name1", "Muster"}});
    AddRow(QStringLiteral("Objekte.DB"),
        {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 12}, {"O_Aktiv", true}, {"O_Match", "HAUS7"}});
    AddRow(QStringLiteral("Kostart.DB"), {{"A_ID", 400}, {"A_Nr", 400}, {"A_Text", "Erlöse"}});
    for (int id = 1; id <= 3; ++id) {
        AddRow(QStringLiteral("Rechkopf.DB"),
            {{"R_ID", id}, {"R_Nr", QStringLiteral("*00000%1").arg(id)}, {"R_KundenNr", 12},
                {"R_ObjektNr", 7}, {"R_Creator", 1}, {"R_DatumDruck", QDate::currentDate()},
                {"R_PrintFormNo", 10001}, {"R_Buchung", 0}});
        for (int line = 1; line <= 3; ++line)
            AddRow(QStringLiteral("Rechsatz.db"),
                {{"S_ID", id * 10 + line}, {"S_Ref", id}, {"S_PosNr", line * 1000000}, {"S_PosArt", 0},
                    {"S_PosTyp", 4}, {"S_Menge", 1.0}, {"S_EPreis", 100.0}, {"S_MwstKz", 1}, {"S_Mwst", 19.0},
                    {"S_Netto", 100.0}, {"S_MwstBetrag", 19.0}, {"S_Brutto", 119.0}, {"S_ErloesKonto", 400}});
    }
    Session::instance().closeAll();
    for (TRightFunction f = 1; f < 64; ++f)
        CurrentUser.rights[f] = 63;
    CreateDataModule();
    DataModule1->Timer1->stop();
    OpenRechTables(*DataModule1, false);
    QString first;
    for (int id = 1; id <= 3; ++id) {
        DataModule1->TabRechKopf->locate(QStringLiteral("R_ID"), id);
        CalcDocTotalsKeepLines(*DataModule1->TabRechSatz, *DataModule1->TabRechKopf);
        DataModule1->TabRechKopf->post();
        BookRechnung(*DataModule1, *DataModule1->TabRechKopf);
        if (id == 1)
            first = DataModule1->TabRechKopf->fieldByName(QStringLiteral("R_Nr"))->asString();
    }
    CloseRechTables(*DataModule1);
    FreeDataModule();
    Session::instance().closeAll();
    SessionRegistry::instance().stop();
    return first;
}

// Runs work once the invoice editor is shown, in its own event loop.
void InEditor(const std::function<void(TF_RgEdit*)>& work)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, work] {
        auto* ed = qobject_cast<TF_RgEdit*>(QApplication::activeModalWidget());
        if (!ed || !ed->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        work(ed);
    });
    poll->start(1);
}

struct Measure {
    int lockStore = 0;
    int data = 0;
    double ms = 0;
};

struct Road {
    const char* name;
    std::function<void()> before; // not measured
    std::function<void(SyncCounter&, Measure&)> run; // measures its own part
};

void Measured(SyncCounter& counter, Measure& m, const std::function<void()>& work)
{
    counter.reset();
    QElapsedTimer clock;
    clock.start();
    work();
    m.ms = double(clock.nsecsElapsed()) / 1e6;
    m.lockStore = counter.lockStore();
    m.data = counter.data();
}

void StopProgram()
{
    FreeDataModule();
    Session::instance().closeAll();
    SessionRegistry::instance().stop();
}

// One run of the road from a program start, with the delays given.
Measure RunRoad(const Road& road, int dataDelayMs, int lockStoreDelayMs)
{
    SyncCounter counter(dataDelayMs, lockStoreDelayMs);
    Measure m;
    if (road.before)
        road.before();
    road.run(counter, m);
    StopProgram();
    return m;
}

// The road warm: a first run thrown away (files and caches met for the first time), then the run
// of median time of five.
Measure WarmRoad(const Road& road, int dataDelayMs, int lockStoreDelayMs)
{
    constexpr int kRuns = 5;
    RunRoad(road, dataDelayMs, lockStoreDelayMs);
    std::vector<Measure> runs;
    for (int i = 0; i < kRuns; ++i)
        runs.push_back(RunRoad(road, dataDelayMs, lockStoreDelayMs));
    std::sort(runs.begin(), runs.end(), [](const Measure& a, const Measure& b) { return a.ms < b.ms; });
    return runs[kRuns / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    const QString nr = MakeClient(home.path());
    RegisterRgEditHooks();
    const auto openModule = [] {
        CreateDataModule();
        DataModule1->Timer1->stop();
        QCoreApplication::processEvents(); // the end of the action
    };
    const Road roads[] = {
        {"client opened with the data module", {},
            [&](SyncCounter& counter, Measure& m) { Measured(counter, m, openModule); }},
        {"booked invoice's editor opened and closed", openModule,
            [&](SyncCounter& counter, Measure& m) {
                InEditor([](TF_RgEdit* ed) { ed->close(); });
                Measured(counter, m, [&] { EditRechnung(nr); });
            }},
        {"one line quantity changed and stored", openModule,
            [&](SyncCounter& counter, Measure& m) {
                static int quantity = 1;
                InEditor([&](TF_RgEdit* ed) {
                    Measured(counter, m, [&] {
                        TypeOverCurrentFirstRowCell(
                            ed, ed->Grid, QStringLiteral("S_Menge"), QString::number(++quantity));
                    });
                    ed->close();
                });
                EditRechnung(nr);
            }},
    };
    std::printf("%-45s %5s %5s %9s %13s %14s %9s\n", "road", "lock", "data", "local ms", "10ms/sync ms",
        "10ms/data ms", "x local");
    const auto print = [](const char* name, const Measure& local, const Measure& all, const Measure& data) {
        std::printf("%-45s %5d %5d %9.1f %13.1f %14.1f %9.2f\n", name, all.lockStore, all.data, local.ms,
            all.ms, data.ms, local.ms > 0 ? all.ms / local.ms : 0.0);
    };
    Measure local, all, data; // the whole road
    for (const Road& road : roads) {
        const Measure l = WarmRoad(road, 0, 0), a = WarmRoad(road, 10, 10), d = WarmRoad(road, 10, 0);
        print(road.name, l, a, d);
        for (auto [sum, part] : {std::pair{&local, &l}, std::pair{&all, &a}, std::pair{&data, &d}}) {
            sum->lockStore += part->lockStore;
            sum->data += part->data;
            sum->ms += part->ms;
        }
    }
    print("whole road (goal: 10 ms/sync within 1.5x local)", local, all, data);
    StopProgram();
    return 0;
}
