#include "RulesMasterFixture.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/RulesKunden.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "support/PlainGermanText.h"

#include <QDir>
#include <QFile>

#include <functional>

// The post errors of the master tables tell a taken number as one and give the remembered number
// back; a lost session, a disk error or a lock is told with its own text and the typed number stays.

namespace
{

// A master table whose post error knows a taken number.
struct Handler {
    const char* name;
    Table* TDataModule1::*table;
    const char* file;
    const char* id;
    const char* nr;
    bool restores; // a taken number gives the remembered one back
    bool ownBox; // a taken number comes in a box of the rule's own and the post ends silently
    QString takenText;
    int base = 0; // added to each number, so that no two tables' numbers meet
    QVariantMap row = {}; // further fields of its rows

    QVariantMap with(const QVariant& id, int number) const
    {
        QVariantMap values = row;
        values[id_()] = id;
        values[nr_()] = base + number;
        return values;
    }
    QString id_() const { return QString::fromLatin1(id); }
    QString nr_() const { return QString::fromLatin1(nr); }
};

QList<Handler> Handlers()
{
    const QString taken = QStringLiteral("Die eingegebene Nummmer ist bereits vergeben!");
    return {
        {"Kunden", &TDataModule1::TabKunden, "Kunden.DB", "K_ID", "K_Nr", true, false, PostErrorText},
        {"Leistungen", &TDataModule1::TabTaetig, "Taetig.DB", "T_ID", "T_Nr", true, false, PostErrorText},
        {"Objekte", &TDataModule1::TabObjekt, "Objekte.DB", "O_ID", "O_Nr", false, true, PostErrorText},
        {"Touren", &TDataModule1::TabTour, "Touren.DB", "TO_ID", "TO_Nr", true, false, PostErrorText},
        // The remembered article number follows each number accepted as typed.
        {"Artikel", &TDataModule1::TabArtikel, "Artikel.DB", "A_ID", "A_ArtNo", false, false, PostErrorText,
            0, {{"A_ObjID", 0}}},
        {"Personal", &TDataModule1::TabPersonal, "Personal.DB", "P_ID", "P_Nr", true, false, PostErrorText},
        {"Lieferanten", &TDataModule1::TabLieferant, "Liefrnt.db", "K_ID", "K_Nr", true, false,
            PostErrorText},
        {"Adressen", &TDataModule1::TabAdress, "Adress.DB", "A_ID", "A_Nr", false, true, PostErrorText},
        {"Notdienste", &TDataModule1::TabNotdienst, "Notdnst.DB", "ND_ID", "ND_Nr", true, false, taken},
        // An object's emergency service: its number names the service.
        {"Objekt-Notdienste", &TDataModule1::TabObjND, "ObjektND.db", "OND_ID", "OND_NdNr", false, true,
            QStringLiteral("Notdienste: Der Eintrag ist bereits vorhanden!"), 100, {{"OND_ObjNr", 5}}},
    };
}

} // namespace

class RulesPostRefusal : public RulesMasterFixture
{
protected:
    void SetUp() override
    {
        RulesMasterFixture::SetUp();
        // The object whose emergency services are shown, and the services its rows may name.
        addRow("Objekte.DB", {{"O_ID", 99}, {"O_Nr", 5}});
        for (int nr : {10, 20, 21, 32, 33, 40})
            addRow("Notdnst.DB", {{"ND_ID", 100 + nr}, {"ND_Nr", 100 + nr}});
    }

    // The refusal as the worker is told it: the error's code and text, or the rule's own box after
    // a silent end.
    struct Told {
        DbErrorCode code = DbErrorCode::General;
        QString text;
        bool silent = false;
    };

    // Types the number and posts the row (an object's number is saved as it is typed).
    Told enter(Table* t, const Handler& h, int number)
    {
        boxes->clear();
        Told told;
        try {
            t->fieldByName(h.nr_())->setValue(h.base + number);
            if (t->state() != dsBrowse)
                t->post();
            ADD_FAILURE() << "the post went through";
        } catch (const EDatabaseError& e) {
            told.code = e.code();
            told.text = e.message();
        } catch (const EAbort&) {
            told.silent = true;
            told.text = boxes->texts().join(u'|');
        }
        return told;
    }

    // Runs once as the row is written, after every rule of the table checked it.
    std::function<void()> asWritten;

    Table* open(const Handler& h)
    {
        moveTo(dm().TabObjekt, "O_Nr", 5);
        Table* t = dm().*h.table;
        if (!t->isActive())
            t->open();
        if (!armed_.contains(t)) {
            armed_ << t;
            ChainHandler(t->beforePost, [this](Table&) {
                if (auto run = std::exchange(asWritten, nullptr))
                    run();
            });
        }
        t->refresh();
        return t;
    }

    // The stored row `id` with the number, in edit.
    Table* editing(const Handler& h, int id, int number)
    {
        addRow(h.file, h.with(id, number));
        Table* t = open(h);
        moveTo(t, h.id_(), id);
        t->edit();
        return t;
    }

    static QString storedNumber(const Handler& h, int id)
    {
        Table t(MandantDataPath, h.file);
        t.open();
        return t.locate(h.id_(), id) ? t.fieldByName(h.nr_())->asString() : QString();
    }

    static QString numberOf(Table* t, const Handler& h, int number = 0)
    {
        return number ? QString::number(h.base + number) : t->fieldByName(h.nr_())->asString();
    }

private:
    QList<Table*> armed_;
};

// Each master table's post refused three ways, for every table in turn:
// - another workstation stores a new row with the typed number as this one is written: the engine
//   refuses the key, the number is told as taken and the remembered one comes back;
// - another start emptied the lock store: the session is lost, the worker is told to start anew and
//   the typed number stays for the box that names what was not stored;
// - the database file cannot be written (its folder refuses the journal): the worker reads the
//   file's error in plain German, the typed number stays, and the next post once the file is back stores it.
TEST_F(RulesPostRefusal, EachRefusalIsToldAsWhatItIsAndOnlyATakenNumberGivesTheRememberedOneBack)
{
    const QString journal = QDir(MandantDataPath).filePath(QStringLiteral("Tables.sqlite-journal"));
    for (const Handler& h : Handlers()) {
        {
            SCOPED_TRACE(QStringLiteral("%1, Nummer vergeben").arg(h.name).toStdString());
            addRow(h.file, h.with(1, 10));
            Table* t = open(h);
            t->append();
            const QString proposed = numberOf(t, h);
            const QVariant id = t->fieldByName(h.id_())->value();
            asWritten = [&] { addRow(h.file, h.with(id, 40)); };
            const Told told = enter(t, h, 40);
            EXPECT_EQ(told.text, h.takenText) << told.text.toStdString();
            EXPECT_EQ(told.silent, h.ownBox);
            if (!told.silent) {
                EXPECT_EQ(told.code, DbErrorCode::KeyViolation);
            }
            EXPECT_EQ(t->state(), dsInsert);
            EXPECT_EQ(numberOf(t, h), h.restores ? proposed : numberOf(t, h, 40));
            t->cancel();
        }
        {
            SCOPED_TRACE(QStringLiteral("%1, Sitzung verloren").arg(h.name).toStdString());
            Table* t = editing(h, 12, 20);
            QFile store(QDir(NetdirPath).filePath(QStringLiteral("Sessions.sqlite")));
            ASSERT_TRUE(store.open(QIODevice::ReadWrite));
            ASSERT_TRUE(store.resize(0));
            store.close();
            const Told told = enter(t, h, 32);
            // A rule may meet the lost session before the post itself (an object's new number begins
            // the transaction of its cascade).
            EXPECT_TRUE(told.text.contains(QStringLiteral("neu starten"))) << told.text.toStdString();
            if (!told.silent) {
                EXPECT_EQ(told.code, DbErrorCode::SessionLost);
            }
            EXPECT_EQ(t->state(), dsEdit);
            EXPECT_EQ(numberOf(t, h), numberOf(t, h, 32));
            try {
                t->cancel();
            } catch (const EDatabaseError&) {
                // Nothing of the lost session reaches the files.
            }
            // The program started anew.
            SessionRegistry::instance().stop();
            SessionRegistry::instance().start(NetdirPath, QStringLiteral("Erika"));
            EXPECT_EQ(storedNumber(h, 12), numberOf(t, h, 20));
        }
        {
            SCOPED_TRACE(QStringLiteral("%1, Plattenfehler").arg(h.name).toStdString());
            Table* t = editing(h, 13, 21);
            asWritten = [&] { ASSERT_TRUE(QDir().mkdir(journal)); };
            const Told told = enter(t, h, 33);
            // In the worker's words: no path, no file name, no English word of the engine.
            EXPECT_TRUE(told.text.startsWith(QStringLiteral("Die Datenbankdatei ")))
                << told.text.toStdString();
            EXPECT_EQ(UnplainPart(told.text), QString()) << told.text.toStdString();
            // Passed on as it is, in no box of the rule's own: a closing window leaves on it.
            EXPECT_FALSE(told.silent);
            EXPECT_EQ(told.code, DbErrorCode::Io);
            EXPECT_EQ(t->state(), dsEdit);
            EXPECT_EQ(numberOf(t, h), numberOf(t, h, 33));
            ASSERT_TRUE(QDir().rmdir(journal));
            EXPECT_NO_THROW(t->post());
            EXPECT_EQ(storedNumber(h, 13), numberOf(t, h, 33));
        }
    }
}
