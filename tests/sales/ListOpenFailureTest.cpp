#include "AngEditFixture.h"
#include "core/data/RowValues.h"
#include "core/startup/Globals.h"
#include "platform/db/Database.h"
#include "sales/delivery/Lschein.h"
#include "sales/invoices/Rechnung.h"
#include "sales/orders/Auftrag.h"
#include "sales/quotations/Angebot.h"
#include "support/ModalScript.h"
#include "support/TwoSessions.h"

#include <memory>
#include <string>

namespace
{

enum class Unreadable { Missing, HeldByOther };

struct ListOpenCase {
    const char* name;
    void (*show)();
    const char* table;
    Unreadable how;
    // How the box begins: the list's own words, the data module's, or the engine's message.
    const char* opening;
    // The failure is written to the log.
    bool logged;
};

const char* const kListOwn = "Beim Öffnen einer Datei ist ein Fehler aufgetreten!\rMessage: Tabelle ";
const char* const kEngine = "Tabelle ";

// A list whose header or line table cannot be opened: the file is gone, or another workstation
// holds it exclusively.
class ListOpenFailure : public AngEditTest, public ::testing::WithParamInterface<ListOpenCase>
{
};

TEST_P(ListOpenFailure, SaysSoInGermanAndOpensNoWindow)
{
    const ListOpenCase& c = GetParam();
    const QString table = QString::fromLatin1(c.table);
    std::unique_ptr<TwoSessions> sessions;
    if (c.how == Unreadable::Missing) {
        Session::instance().database(kTuloDB)->dropTable(table);
    } else {
        sessions = std::make_unique<TwoSessions>(NetdirPath);
        sessions->otherLocks.lockTable(MandantDataPath, table, true);
    }
    QString shown;
    ModalScript closeWhatOpens({[&shown](QWidget* modal) {
        shown = modal->objectName();
        modal->close();
    }});
    c.show();

    EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
    ASSERT_EQ(boxes->count(), 1) << boxes->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(boxes->last().kind, MessageKind::Error);
    const QString text = boxes->last().text;
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.opening))) << text.toStdString();
    EXPECT_TRUE(text.contains(table.section(QLatin1Char('.'), 0, 0), Qt::CaseInsensitive))
        << text.toStdString();
    EXPECT_TRUE(text.contains(
        c.how == Unreadable::Missing ? QStringLiteral("existiert nicht") : QStringLiteral("anna")))
        << text.toStdString();
    if (c.logged) {
        EXPECT_TRUE(readFile(SyslogFileName).contains(table + QStringLiteral(": ERROR OPEN")));
    }
}

INSTANTIATE_TEST_SUITE_P(SalesLists, ListOpenFailure,
    ::testing::Values(ListOpenCase{"AngebotKopfMissing", ShowAngebotForm, "Angkopf.DB", Unreadable::Missing,
                          kListOwn, true},
        ListOpenCase{
            "AngebotSatzHeld", ShowAngebotForm, "AngSatz.DB", Unreadable::HeldByOther, kListOwn, true},
        ListOpenCase{
            "AuftragKopfHeld", ShowAuftragForm, "Auftkopf.DB", Unreadable::HeldByOther, kListOwn, true},
        ListOpenCase{
            "AuftragSatzMissing", ShowAuftragForm, "Auftsatz.DB", Unreadable::Missing, kListOwn, true},
        ListOpenCase{
            "LieferscheinKopfMissing", ShowLiefscheinForm, "LSkopf.DB", Unreadable::Missing, kListOwn, true},
        // The data module opens these lines with their header and reports in its own words.
        ListOpenCase{"LieferscheinSatzHeld", ShowLiefscheinForm, "LSsatz.DB", Unreadable::HeldByOther,
            "Öffnen: LSsatz.DB : Fehler!\rMessage: Tabelle ", true},
        ListOpenCase{
            "RechnungKopfMissing", ShowRechnungForm, "Rechkopf.DB", Unreadable::Missing, kEngine, false},
        ListOpenCase{
            "RechnungSatzHeld", ShowRechnungForm, "Rechsatz.db", Unreadable::HeldByOther, kEngine, false}),
    [](const ::testing::TestParamInfo<ListOpenCase>& info) { return std::string(info.param.name); });

} // namespace
