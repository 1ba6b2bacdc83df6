/*
 * Checks the conversion that gathers customers, objects, suppliers, staff and emergency services
 * into one address book. The row status and the comparison key are tested as plain functions; the
 * window tests first fill the five source tables. FillNumberRanges then puts each group's number
 * range into the grid, the offsets shift the ranges apart, and the start button either refuses an
 * overlap or writes addresses and contact persons. Message boxes are recorded, and an answer must
 * be queued before the click that asks for it. Further tests cover a repeated run, a number
 * already taken and the menu command.
 */
#include "schema/CnvAdress.h"

#include "schema/CnvAdressMap.h"
#include "schema/DbReorgFixture.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace
{

class CnvAdressTest : public DbReorgFixture
{
protected:
    static QVariant value(
        const QString& table, const QString& keyField, const QVariant& key, const QString& field)
    {
        Table t("TuloDB", table);
        t.open();
        return t.locate(keyField, key) ? t.fieldByName(field)->value() : QVariant("<none>");
    }
    static QStringList memoLines(const TF_CnvAdress& form) { return form.Memo1->toPlainText().split('\n'); }
    // Customers 1 and 2, objects 100 and 101, supplier 7, staff 1, emergency service 1.
    static void makeMasterData()
    {
        // Customer 1 uses contact slots 1 and 3, with only blanks in slot 2, which must give no
        // contact person. Customer 2 has a name only and shows that sparse rows are converted too.
        appendRows("Kunden.DB",
            {{{"K_ID", 11}, {"K_Nr", 1}, {"K_Match", "Meier"}, {"K_Name1", "Meier GmbH"},
                 {"K_Name2", "Verwaltung"}, {"K_Name3", "Haus A"}, {"K_Plz", "12345"}, {"K_Ort", "Berlin"},
                 {"K_Strasse", "Weg 1"}, {"K_Tel1", "030-1"}, {"K_Tel2", "0170-1"}, {"K_Fax", "030-9"},
                 {"K_Email", "m@x.de"}, {"K_Ansprech1", " Frau Kurz"}, {"K_AnsprechAbt1", "Einkauf"},
                 {"K_AnsprechTel1", "11"}, {"K_Ansprech2", "   "}, {"K_Ansprech3", "Herr Lang"},
                 {"K_AnsprechTel3", "33"}},
                {{"K_ID", 12}, {"K_Nr", 2}, {"K_Match", "Schulz"}, {"K_Name1", "Schulz"}}});
        // Object 100 also differs from customer 1 in upper and lower case, which must not make it
        // a new address. Object 101 is an address of its own, and its contact person stands in
        // slot 2 while slot 1 is empty.
        appendRows("Objekte.DB",
            {// The customer's address again with another third line: the same address.
                {{"O_ID", 21}, {"O_Nr", 100}, {"O_Match", "meier"}, {"O_Name1", "MEIER GMBH"},
                    {"O_Name2", "Verwaltung"}, {"O_Name3", "Haus B"}, {"O_Plz", "12345"}, {"O_Ort", "Berlin"},
                    {"O_Strasse", "Weg 1"}, {"O_Ansprech1", "Hausmeister"}},
                {{"O_ID", 22}, {"O_Nr", 101}, {"O_Match", "Lager"}, {"O_Name1", "Lager Nord"},
                    {"O_Telefon", "040-5"}, {"O_Handy", "0171-5"}, {"O_Email", "lager@x.de"},
                    {"O_Sachbearbeiter", "Frau Ost"}, {"O_Ansprech2", "Herr Nord"},
                    {"O_AnsprechAbt2", "Lager"}}});
        appendRows("Liefrnt.DB",
            {{{"K_ID", 31}, {"K_Nr", 7}, {"K_Match", "Holz"}, {"K_Name1", "Holz AG"},
                {"K_Ansprech4", "Herr Span"}}});
        appendRows("Personal.DB",
            {{{"P_ID", 41}, {"P_Nr", 1}, {"P_Match", "Otto"}, {"P_Name1", "Otto"}, {"P_Telefon", "1234"}}});
        appendRows("Notdnst.DB",
            {{{"ND_ID", 51}, {"ND_Nr", 1}, {"ND_Match", "Rohr"}, {"ND_Name1", "Rohrdienst"},
                {"ND_Sachbearbeiter", "Herr Rohr"}}});
        // Tables that are already open are refreshed, so that they see the appended rows.
        refreshOpenTables();
    }
    // GridText and SetGridText count rows and columns from 1 and the list counts from 0, hence r -
    // 1. The order is customers, objects, suppliers, staff, emergency services.
    static void setOffsets(TF_CnvAdress& form, const QList<int>& offsets)
    {
        for (int r = 1; r <= offsets.size(); ++r)
            form.SetGridText(r, 3, QString::number(offsets[r - 1]));
    }
};

// One range of first and last number for each of the five groups, and the status expected in each
// row.
struct StatusCase {
    const char* name;
    QList<QPair<qint64, qint64>> ranges;
    QStringList status;
};

// Of two overlapping rows only the lower one is marked. Both bounds belong to a range, so 1 to 10
// and 10 to 20 collide while 21 to 30 after them is free. A row of 0 to 0 is OK itself, even below
// another such row, yet it still blocks the number 0 for the rows beneath it.
TEST(CnvAdressMapTest, RowStatusComparesEachRowWithTheRowsAbove)
{
    const StatusCase cases[] = {
        {"customers and suppliers overlap", {{1, 500}, {0, 0}, {1, 80}, {0, 0}, {0, 0}},
            {"OK", "OK", "FEHLER", "OK", "OK"}},
        {"supplier offset 10000", {{1, 500}, {0, 0}, {10001, 10080}, {0, 0}, {0, 0}},
            {"OK", "OK", "OK", "OK", "OK"}},
        {"objects shifted down by 1000", {{1, 500}, {0, 999}, {0, 0}, {0, 0}, {0, 0}},
            {"OK", "FEHLER", "OK", "OK", "OK"}},
        {"range inside another", {{1, 500}, {600, 700}, {650, 660}, {0, 0}, {0, 0}},
            {"OK", "OK", "FEHLER", "OK", "OK"}},
        {"empty row above still counts", {{0, 0}, {0, 5}, {0, 0}, {0, 0}, {0, 0}},
            {"OK", "FEHLER", "OK", "OK", "OK"}},
        {"bounds touch", {{1, 10}, {10, 20}, {21, 30}, {0, 0}, {0, 0}}, {"OK", "FEHLER", "OK", "OK", "OK"}},
    };
    for (const StatusCase& c : cases) {
        QStringList status;
        // Rows count from 1 as in the grid; row 1 has nothing above it and is OK in every case.
        for (int r = 1; r <= 5; ++r)
            status << CnvAdressRowStatus(c.ranges, r);
        EXPECT_EQ(status, c.status) << c.name;
    }
    // Each part is put in capitals, umlauts included, and closed by a semicolon. An empty part
    // keeps its place, so a value cannot slide into the neighbouring field and make different
    // addresses look alike.
    EXPECT_EQ(CnvAdressKey({"a", "Müller", "", "1", "b", "c"}), "A;MÜLLER;;1;B;C;");
}

TEST_F(CnvAdressTest, GridShowsTheRangesAndRefusesOverlaps)
{
    makeMasterData();
    TF_CnvAdress form;
    // Reads the smallest and largest number of each group, so the master data must be there
    // before.
    form.FillNumberRanges();
    // The widget's own indexes count from 0: header 2 belongs to row 3 in GridText, and header 5
    // to column 6.
    EXPECT_EQ(form.TheGrid->verticalHeaderItem(2)->text(), "Lieferanten");
    EXPECT_EQ(form.TheGrid->horizontalHeaderItem(5)->text(), "Status");
    const QStringList row3
        = {form.GridText(3, 1), form.GridText(3, 2), form.GridText(3, 3), form.GridText(3, 6)};
    // The only supplier has number 7, so the range is 7 to 7. It lies outside customers 1 to 2 and
    // objects 100 to 101 and needs no offset.
    EXPECT_EQ(row3, QStringList({"7", "7", "0", "OK"}));
    EXPECT_EQ(form.GridText(4, 6), "FEHLER"); // staff 1 against customers 1 to 2
    // Emergency service 1 falls into the customers' range as well.
    EXPECT_EQ(form.GridText(5, 6), "FEHLER");
    EXPECT_EQ(form.GridText(2, 1), "100");
    EXPECT_EQ(form.GridText(2, 2), "101");

    form.btnStart->click();
    // The overlap stops the run at this one box, before anything is written.
    EXPECT_EQ(boxes->texts(), QStringList({"Fehler in der Nummernzuteilung"}));
    EXPECT_EQ(db()->rowCount("Adress.DB"), 0);

    // Typing an offset recalculates the row.
    form.TheGrid->item(3, 2)->setText("30000");
    // Staff number 1 plus the offset 30000 gives 30001, clear of all rows above, so the status
    // turns to OK without a further call.
    EXPECT_EQ(form.GridText(4, 4), "30001");
    EXPECT_EQ(form.GridText(4, 6), "OK");
    // Only the offsets can be edited.
    EXPECT_FALSE(form.TheGrid->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(form.TheGrid->item(0, 2)->flags() & Qt::ItemIsEditable);
}

TEST_F(CnvAdressTest, ConversionBuildsTheAddressBookFromAllFiveGroups)
{
    makeMasterData();
    TF_CnvAdress form;
    form.FillNumberRanges();
    // Customers and objects keep their numbers. Supplier 7 becomes 10007, staff 1 becomes 30001
    // and emergency service 1 becomes 40001.
    setOffsets(form, {0, 0, 10000, 30000, 40000});
    // With an overlap left the start button would only show its error, and every check below would
    // fail for that reason.
    ASSERT_TRUE(form.NumberRangesOk());

    form.btnStart->click();

    // The address book is still empty, so the first run does not ask about deleting.
    EXPECT_EQ(boxes->texts(), QStringList({"Erstellung der Adressdatenbank beendet"}));
    // Customer 1 (which the first object repeats), customer 2, object 101, supplier, staff, service.
    EXPECT_EQ(column("Adress.DB", "A_Nr", "A_INr"), QVariantList({1, 2, 101, 10007, 30001, 40001}));
    // "Haus A" is the customer's third line. "Haus B" here would mean that the repeated object had
    // overwritten the address.
    EXPECT_EQ(value("Adress.DB", "A_Nr", 1, "A_Name3"), "Haus A");
    EXPECT_EQ(value("Adress.DB", "A_Nr", 1, "A_Telefon"), "030-1");
    EXPECT_EQ(value("Adress.DB", "A_Nr", 1, "A_Handy"), "0170-1");
    EXPECT_EQ(value("Adress.DB", "A_Nr", 1, "A_Email"), "m@x.de");
    EXPECT_EQ(value("Adress.DB", "A_Nr", 1, "A_KundenNr"), 1);
    // Only the group that supplied the address enters its number. Object 100 repeats this address
    // and still leaves no object number in it.
    EXPECT_TRUE(value("Adress.DB", "A_Nr", 1, "A_ObjektNr").isNull());
    EXPECT_EQ(value("Adress.DB", "A_Nr", 101, "A_ObjektNr"), 101);
    EXPECT_EQ(value("Adress.DB", "A_Nr", 101, "A_Handy"), "0171-5");
    EXPECT_TRUE(value("Adress.DB", "A_Nr", 101, "A_Email").isNull()); // objects give no mail address
    EXPECT_EQ(value("Adress.DB", "A_Nr", 101, "A_Sachbearbeiter"), "Frau Ost");
    EXPECT_EQ(value("Adress.DB", "A_Nr", 10007, "A_LieferantNr"), 7);
    EXPECT_TRUE(value("Adress.DB", "A_Nr", 10007, "A_KundenNr").isNull());
    EXPECT_EQ(value("Adress.DB", "A_Nr", 30001, "A_PersonalNr"), 1);
    EXPECT_EQ(value("Adress.DB", "A_Nr", 30001, "A_Telefon"), "1234");
    EXPECT_EQ(value("Adress.DB", "A_Nr", 40001, "A_NotDienstNr"), 1);
    EXPECT_EQ(value("Adress.DB", "A_Nr", 40001, "A_Sachbearbeiter"), "Herr Rohr");

    // Contact persons: the customer's slots 1 and 3 in slot order, the name untrimmed; the
    // repeated object gives none; object 101 and the supplier theirs.
    const int meier = value("Adress.DB", "A_Nr", 1, "A_ID").toInt();
    const int lager = value("Adress.DB", "A_Nr", 101, "A_ID").toInt();
    const int holz = value("Adress.DB", "A_Nr", 10007, "A_ID").toInt();
    // Contact persons refer to the address by A_ID, not by the visible number, so the ids are
    // looked up first.
    EXPECT_EQ(column("AAnsp.DB", "AA_RefID"), QVariantList({meier, meier, lager, holz}));
    EXPECT_EQ(column("AAnsp.DB", "AA_AnsprechName"),
        QVariantList({" Frau Kurz", "Herr Lang", "Herr Nord", "Herr Span"}));
    // Departments and telephone numbers that the source lacks stay null.
    EXPECT_EQ(
        column("AAnsp.DB", "AA_AnsprechAbt"), QVariantList({"Einkauf", QVariant(), "Lager", QVariant()}));
    EXPECT_EQ(column("AAnsp.DB", "AA_AnsprechTel"), QVariantList({"11", "33", QVariant(), QVariant()}));

    const QStringList lines = memoLines(form);
    EXPECT_EQ(lines.first(), "Konvertiere Mandant 1");
    EXPECT_EQ(lines[1], QString(47, '='));
    EXPECT_TRUE(lines.contains("Zufügen der Notdienstdaten"));
    // The protocol names the number after the offset, 10007, not the supplier's own 7.
    EXPECT_TRUE(lines.contains("Ergänzt: 10007"));
    EXPECT_EQ(lines.last(), "Erstellung der Adressdatenbank beendet");

    // A second run that keeps the existing addresses adds nothing.
    const QVariantList ids = column("Adress.DB", "A_ID");
    // The boxes of the first run are cleared, so that the list below holds the second run only.
    boxes->clear();
    boxes->enqueue(MessageAnswer::No);
    form.btnStart->click();
    EXPECT_EQ(boxes->texts(),
        QStringList({"Vorhandene Adressen löschen?", "Erstellung der Adressdatenbank beendet"}));
    EXPECT_EQ(column("Adress.DB", "A_ID"), ids);
    // The contact persons must not be doubled either.
    EXPECT_EQ(db()->rowCount("AAnsp.DB"), 4);

    // Deleting them first rebuilds the book; an address of the user's own goes with them.
    appendRows("Adress.DB", {{{"A_ID", 999}, {"A_Nr", 5000}, {"A_Match", "Eigene"}}});
    boxes->clear();
    boxes->enqueue(MessageAnswer::Yes);
    form.btnStart->click();
    // Number 5000 is missing from the list, so the old rows were really deleted and not just added
    // to.
    EXPECT_EQ(column("Adress.DB", "A_Nr", "A_INr"), QVariantList({1, 2, 101, 10007, 30001, 40001}));
    EXPECT_EQ(db()->rowCount("AAnsp.DB"), 4);
}

// A conversion that fails half way must leave no trace. Number 1 is free for customer 1 and the
// collision comes with customer 2, so finding only number 2 afterwards shows that nothing of the
// run remained.
TEST_F(CnvAdressTest, ARefusedAddressLeavesTheAddressBookAsItWas)
{
    makeMasterData();
    // The user's own address holds number 2, which customer 2 would get.
    appendRows("Adress.DB", {{{"A_ID", 1}, {"A_Nr", 2}, {"A_Match", "Eigene"}}});
    TF_CnvAdress form;
    form.FillNumberRanges();
    setOffsets(form, {0, 0, 10000, 30000, 40000});
    // No keeps the user's own address; a Yes would delete it and the collision with it.
    boxes->enqueue(MessageAnswer::No);

    form.btnStart->click();

    // The question and at least one box for the refusal; the wording of the latter is not fixed
    // here.
    ASSERT_GE(boxes->count(), 2);
    EXPECT_EQ(boxes->texts().first(), "Vorhandene Adressen löschen?");
    EXPECT_FALSE(boxes->texts().contains("Erstellung der Adressdatenbank beendet"));
    EXPECT_EQ(column("Adress.DB", "A_Nr"), QVariantList({2}));
    EXPECT_EQ(db()->rowCount("AAnsp.DB"), 0);
    EXPECT_EQ(memoLines(form).last(), "Abbruch: Das Adressbuch ist unverändert.");
    // The button works again after the failure, so the user can change the offsets and start anew.
    EXPECT_TRUE(form.btnStart->isEnabled());
}

TEST_F(CnvAdressTest, MenuCommandAsksFirstAndAnEmptyDatabaseHasNothingToConvert)
{
    QStringList shown;
    const auto recordWindow = [&] {
        // Must be set up before the menu command: the timer fires inside the modal loop of the
        // window, notes its name and rejects it. Otherwise the command would not return.
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                shown << w->objectName();
                QMetaObject::invokeMethod(w, "reject");
            }
        });
    };
    recordWindow();
    StartCnvAdressFromMenu();
    // Where no window opens the timer is still waiting. It is let run now, finds no modal window
    // and does nothing, and so cannot close a window of a later step.
    QApplication::processEvents();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(boxes->count(), 0);

    makeMasterData();
    // One existing address is enough to bring up the question.
    appendRows("Adress.DB", {{{"A_ID", 1}, {"A_Nr", 2}}});
    refreshOpenTables();
    boxes->enqueue(MessageAnswer::No);
    recordWindow();
    StartCnvAdressFromMenu();
    QApplication::processEvents();
    EXPECT_EQ(boxes->texts(), QStringList({"Es existieren bereits Adresseneinträge!\rTrotzdem fortfahren?"}));
    EXPECT_TRUE(shown.isEmpty());

    boxes->enqueue(MessageAnswer::Yes);
    recordWindow();
    StartCnvAdressFromMenu();
    // Exactly one entry over the whole test: neither the empty database nor the No opened the
    // window.
    EXPECT_EQ(shown, QStringList({"F_CnvAdress"}));
}

} // namespace
