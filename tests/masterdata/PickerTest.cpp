/*
 * Runs the selection dialogs of the master data and checks what they hand back after OK and after
 * a cancel. The fixture writes a few rows into the tables and then creates the data module. Most
 * pickers share one dialog and are described by a table of cases, each run twice; filters,
 * position and the tour dialog have tests of their own. A picker call blocks in its modal dialog,
 * so the ModalScript that operates the dialog is set up before the call.
 */
#include "core/documents/DsTools.h"
#include "datamodule/DataModuleFixture.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/objects/SelectTour.h"
#include "platform/db/values/Field.h"
#include "platform/ui/source/DataSource.h"
#include "shell/dialogs/DbSelect.h"
#include "support/ModalScript.h"
#include "support/WidgetFind.h"

#include <QPushButton>

#include <functional>
#include <optional>

namespace
{

class PickerTest : public DataModuleFixture
{
protected:
    // The rows are written before createModule(), so the module starts on tables that already hold
    // them.
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        // A_ID and A_Nr differ on purpose: 905 as the result shows that the number is handed back
        // and not the id.
        addRow("Adress.DB", {{"A_ID", 901}, {"A_Nr", 905}, {"A_Match", "ADRESSE"}});
        addRow("Kostart.DB", {{"A_ID", 907}, {"A_Nr", 907}, {"A_Text", "Kostenart"}});
        addRow("Personal.DB", {{"P_ID", 908}, {"P_Nr", 908}, {"P_Match", "MITARBEITER"}});
        addRow("DVgroups.db", {{"DG_ID", 909}, {"DG_Name", "Gruppe"}});
        addRow("Objekte.DB", {{"O_ID", 911}, {"O_Nr", 911}, {"O_Kunde", 913}, {"O_Aktiv", true}});
        // An inactive object of another customer. It can be chosen in the plain object picker, but
        // the picker for customer 913 must leave it out.
        addRow("Objekte.DB", {{"O_ID", 912}, {"O_Nr", 912}, {"O_Kunde", 914}, {"O_Aktiv", false}});
        addRow("Kunden.DB", {{"K_ID", 913}, {"K_Nr", 913}, {"K_Match", "KUNDE"}});
        addRow("Liefrnt.db", {{"K_ID", 914}, {"K_Nr", 914}, {"K_Match", "LIEFERANT"}});
        addRow("Taetig.DB", {{"T_ID", 915}, {"T_Nr", 916}, {"T_Match", "FENSTER"}});
        addRow("Artikel.db", {{"A_ID", 917}, {"A_ArtNo", "A917"}, {"A_ObjID", 0}});
        // One article belongs to object 911 and the other to none (0), so each of the two article
        // pickers has a row to offer and one to hide.
        addRow("Artikel.db", {{"A_ID", 918}, {"A_ArtNo", "A918"}, {"A_ObjID", 911}});
        addRow("MgEinh.db", {{"VE_ID", 919}, {"VE_Kurz", "cbm"}, {"VE_Lang", "Kubikmeter"}});
        addRow("FremdLst.db", {{"S_ID", 920}, {"S_ObjID", 911}, {"S_Gebucht", 0}});
        // Differs from the row before only in S_Gebucht, and that alone keeps it out of the
        // picker.
        addRow("FremdLst.db", {{"S_ID", 921}, {"S_ObjID", 911}, {"S_Gebucht", 77}});
        addRow("Zahlbed.DB", {{"Z_ID", 923}, {"Z_Text", "sofort"}});
        addRow("Rechkopf.DB", {{"R_ID", 924}, {"R_Nr", "R-924"}, {"R_ObjektNr", 911}});
        addRow("Rechkopf.DB", {{"R_ID", 925}, {"R_Nr", "R-925"}, {"R_ObjektNr", 911}});
        createModule();
    }
};

// One picker: how it is called (the result as text) and what it must hand back.
struct PickerCase {
    const char* name;
    const char* caption;
    const char* keyField;
    QVariant chosenKey; // the row confirmed with OK
    // Returns only after the dialog is closed, so a script has to be waiting when it is called.
    std::function<QString()> call;
    QString onOk;
    QString onCancel;
    // Left out in a case, it is an invalid QVariant and the check for a hidden row is skipped.
    QVariant hiddenKey = {}; // a row the filter must leave out
};

// The table behind the dialog's grid; moving its cursor is the same as choosing a row.
Table* pickerTableOf(QWidget* dlg)
{
    return FindChildNamed<DataSource>(dlg, "DsSelect")->dataSet();
}

QString num(int n)
{
    return QString::number(n);
}

// A picker of a key: its choice, or "none" after a cancel.
QString num(const std::optional<int>& n)
{
    // *n is a plain int, so this calls the overload above and not itself.
    return n ? num(*n) : QStringLiteral("none");
}

} // namespace

TEST_F(PickerTest, EachPickerHandsBackTheChosenKeyOrItsCancelValue)
{
    // Declared before the cases because their lambdas hold a reference to it.
    QString sort;
    // Three kinds of answer after a cancel appear here: an empty optional, shown as "none", a text
    // handed back through a reference, and a bool next to a value that stays as it was, shown as
    // "+" or "-".
    const PickerCase cases[] = {
        {"Adresse", "Adresse auswählen", "A_Nr", 905,
            [&] { return num(SelectAdresse(3, 200, 10, 10, sort)); }, "905", "none"},
        {"Kostart", "Kostenart wählen", "A_Nr", 907, [] { return num(SelectKostart(3, 200, 10, 10, {})); },
            "907", "none"},
        {"Personal", "Mitarbeiter auswählen", "P_Nr", 908,
            [] { return num(SelectPersonal(3, 200, 10, 10, {})); }, "908", "none"},
        {"DvGroup", "Dokumenten-Gruppe auswählen", "DG_ID", 909,
            [] { return num(SelectDvGroup(3, 200, 10, 10, {})); }, "909", "none"},
        {"Objekt", "Objekt auswählen", "O_Nr", 912, [&] { return num(SelectObjekt(3, 200, 10, 10, sort)); },
            "912", "none"},
        {"KundenObjekt", "Objekt auswählen", "O_Nr", 911,
            [] { return num(SelectKundenObjekt(3, 913, 200, 10, 10, {})); }, "911", "none", 912},
        {"Kunde", "Kunden auswählen", "K_Nr", 913, [] { return num(SelectKunde(3, 200, 10, 10, {})); }, "913",
            "none"},
        {"Lieferant", "Lieferanten auswählen", "K_Nr", 914,
            [] { return num(SelectLieferant(3, 200, 10, 10, {})); }, "914", "none"},
        {"TaetigNr", "Taetigkeit auswählen", "T_Nr", 916,
            [] { return num(SelectTaetigNr(3, 200, 10, 10, QStringLiteral("fen"), {})); }, "916", "none"},
        {"TaetigID", "Taetigkeit auswählen", "T_ID", 915,
            [&] { return num(SelectTaetigID(3, 200, 10, 10, {}, sort)); }, "915", "none"},
        {"ArtikelID", "Material auswählen", "A_ID", 917,
            [&] { return num(SelectArtikelID(3, 0, 200, 10, 10, sort)); }, "917", "none", 918},
        {"ArtikelNo", "Material auswählen", "A_ArtNo", "A918",
            [&] {
                // Neither result may be "vorher": OK writes the chosen number, and a cancel writes
                // the start value "START".
                QString artNo = QStringLiteral("vorher");
                SelectArtikelNo(911, QStringLiteral("START"), 200, 10, 10, sort, artNo);
                return artNo;
            },
            "A918", "START", "A917"},
        {"MengEinh", "Mengenbezeichnung auswählen", "VE_Lang", "Kubikmeter",
            [] {
                // Starts empty, so the "Stück" expected after a cancel must have been written by
                // the picker.
                QString unit;
                SelectMengEinh(QStringLiteral("Stück"), 200, 10, 10, {}, unit);
                return unit;
            },
            "Kubikmeter", "Stück"},
        {"Fremdleist", "Fremdleistung auswählen", "S_ID", 920,
            [] { return num(SelectFremdleist(3, 911, 200, 10, 10, {})); }, "920", "none", 921},
        {"Zahlbed", "Zahlungsbedingungen auswählen", "Z_ID", 923,
            [] {
                // The id goes in and out through the same variable: 923 after OK, still 3 after a
                // cancel.
                int id = 3;
                const bool ok = SelectZahlbed(id, 10, 10);
                return num(id) + (ok ? "+" : "-");
            },
            "923+", "3-"},
        {"Vorlage", "Rechnungen", "R_Nr", "R-925",
            [] {
                // The number passed in is that of the current document, which the list must not
                // offer; that leaves R-925.
                QString nr = QStringLiteral("R-924");
                const bool ok
                    = SelectVorlage(DocKindRechnung, 200, 140, 10, {}, QStringLiteral("Rechnungen"), 911, nr);
                return nr + (ok ? "+" : "-");
            },
            "R-925+", "R-924-", "R-924"},
    };
    for (const PickerCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool confirm : {true, false}) {
            // Shows that the dialog was really opened. A picker that returned at once could
            // otherwise pass the cancel run.
            bool ran = false;
            ModalScript script{[&](QWidget* dlg) {
                ran = true;
                EXPECT_EQ(dlg->objectName(), QStringLiteral("F_DbSelect"));
                EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(c.caption));
                Table* t = pickerTableOf(dlg);
                // Tried before the choice, because locate() moves the cursor that OK reads.
                if (c.hiddenKey.isValid()) {
                    EXPECT_FALSE(t->locate(QLatin1String(c.keyField), c.hiddenKey));
                }
                if (confirm) {
                    EXPECT_TRUE(t->locate(QLatin1String(c.keyField), c.chosenKey));
                    FindChildNamed<QPushButton>(dlg, "btnOK")->click();
                } else {
                    // Moves the cursor first, so that a picker handing back the current row in
                    // spite of the cancel has a row to give away.
                    t->last();
                    FindChildNamed<QPushButton>(dlg, "btnCancel")->click();
                }
            }};
            EXPECT_EQ(c.call(), confirm ? c.onOk : c.onCancel) << (confirm ? "OK" : "cancel");
            EXPECT_TRUE(ran);
        }
    }
}

TEST_F(PickerTest, ObjectsListOnlyActiveOnesWhileTheObjectListIsFiltered)
{
    // The filter is set on the data module's object table and not on the picker's; the picker has
    // to take it over. Without it, object 912 could be chosen in the test above.
    dm().TabObjekt->setFilter(QStringLiteral("O_Aktiv='true'"));
    dm().TabObjekt->setFiltered(true);
    QString sort;
    ModalScript script{[&](QWidget* dlg) {
        Table* t = pickerTableOf(dlg);
        EXPECT_FALSE(t->locate(QStringLiteral("O_Nr"), 912));
        // This must be the last locate before OK, as it puts the cursor on the row to be handed
        // back.
        EXPECT_TRUE(t->locate(QStringLiteral("O_Nr"), 911));
        FindChildNamed<QPushButton>(dlg, "btnOK")->click();
    }};
    EXPECT_EQ(SelectObjekt(0, 200, 10, 10, sort), std::optional<int>(911));
}

TEST_F(PickerTest, VorlageOpensAtMostAtLeft80)
{
    QString nr;
    ModalScript script{[&](QWidget* dlg) {
        // The call passes 200, 140 and 10, and the dialog still opens at x = 80.
        EXPECT_EQ(dlg->pos().x(), 80);
        FindChildNamed<QPushButton>(dlg, "btnCancel")->click();
    }};
    EXPECT_FALSE(SelectVorlage(DocKindRechnung, 200, 140, 10, {}, QStringLiteral("Rechnungen"), 0, nr));
}

TEST_F(PickerTest, TourPickersOfferTheRightToursAndAnswerMinusOneOnCancel)
{
    // Tours 1, 2 and 3 share weekday 2, and tour 4 runs on weekday 5.
    for (const auto& [nr, day] : {std::pair{1, 2}, {2, 2}, {3, 2}, {4, 5}})
        addRow("Touren.DB", {{"TO_ID", 900 + nr}, {"TO_Nr", nr}, {"TO_Wochentag", day}});
    dm().TabLUTour->refresh();
    // The other tours of the weekday open on the next number; the current one is never offered.
    ModalScript other{[&](QWidget* dlg) {
        EXPECT_EQ(dlg->objectName(), QStringLiteral("F_SelTour"));
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Andere Tour"));
        // The tour dialog works directly on the data module's table, so its filter and cursor can
        // be read there.
        Table* t = dm().TabLUTour;
        EXPECT_EQ(t->fieldByName(QStringLiteral("TO_Nr"))->asInteger(), 3);
        // Of the three tours of weekday 2, the current tour 2 is left out, and 1 and 3 remain. The
        // dialog opens on 3, the next number after 2.
        EXPECT_EQ(t->recordCount(), 2);
        FindChildNamed<QPushButton>(dlg, "btnOK")->click();
    }};
    EXPECT_EQ(SelectOtherTour(2, 2, 10, 10, QStringLiteral("Andere Tour")), 3);
    // The table is shared, so the filter has to be gone once the dialog is closed.
    EXPECT_FALSE(dm().TabLUTour->isFiltered());

    ModalScript cancel{[&](QWidget* dlg) {
        // This picker opens on the tour passed in, yet a cancel answers -1 and not that number.
        EXPECT_EQ(dm().TabLUTour->fieldByName(QStringLiteral("TO_Nr"))->asInteger(), 4);
        FindChildNamed<QPushButton>(dlg, "btnCancel")->click();
    }};
    EXPECT_EQ(SelectTour(4, 10, 10, QStringLiteral("Tour")), -1);
}
