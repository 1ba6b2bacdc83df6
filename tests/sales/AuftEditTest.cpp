// The order editor on a real client: a new order with its number, parties, lines and execution
// intervals; number, object and template fixed once the order exists; the take-over of
// quotations and orders with their intervals and without deliveries.
#include "AuftragFixture.h"
#include "core/documents/Nummern.h"
#include "platform/ui/controls/DbLookupComboBox.h"

#include <QAction>
#include <QDate>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>

namespace
{

// Reads the counter from the first company row through a table of its own, so each call sees what
// is stored at that moment. The value is the number the next order will get: a kept order is
// numbered with the old value and leaves the counter one higher.
int auftragCounter()
{
    Table t(MandantDataPath, QStringLiteral("Firmen"));
    t.open();
    t.first();
    return t.fieldByName(CounterFieldName(CounterAuftrag))->asInteger();
}

// Adds the source document for the take-over tests. Quotation lines hold their interval in
// S_Intervall, while order lines hold theirs in S_AusfInterv, so the tests can see one being
// carried into the other.
class AuftEdit : public AuftragFixture
{
protected:
    // A quotation of object 7 with lines of the given intervals (quantity 4 each, 2.50).
    static void addQuotation(int id, const QString& nr, const QList<int>& intervals)
    {
        // The object and customer numbers match the rows the base fixture adds, so a take-over
        // finds both parties. Betreuer and Beschreibung have values no other row supplies, which
        // proves where the order's header got them.
        addRow(QStringLiteral("Angkopf.DB"),
            {{"R_ID", id}, {"R_Nr", nr}, {"R_ObjektNr", 7}, {"R_KundenNr", 12}, {"R_KMatch", "MUSTER"},
                {"R_OName1", "Haus Sieben"}, {"R_Betreuer", "Meier"}, {"R_Beschreibung", "Glasflächen"}});
        int n = 0;
        for (int interval : intervals) {
            ++n;
            // Line ids are built from the quotation id: quotation 50 gets 501, 502 and so on. An
            // eleventh line would be 511, the first line id of quotation 51, so keep the lists
            // short when ids lie side by side. Main positions step by a million.
            addRow(QStringLiteral("AngSatz.DB"),
                {{"S_ID", id * 10 + n}, {"S_Ref", id}, {"S_PosNr", 1000000 * n}, {"S_PosArt", 0},
                    {"S_PosTyp", 4}, {"S_Menge", 4.0}, {"S_EPreis", 2.5}, {"S_MwstKz", 1},
                    {"S_Intervall", interval}, {"S_Kurztext", QStringLiteral("Angebot %1").arg(n)}});
        }
    }
};

} // namespace

// Object and customer are picked separately, with different customers behind them, so the stored
// header shows which choice won. The test then reads header and lines back through fresh tables,
// after the editor has closed.
TEST_F(AuftEdit, NewOrderGetsItsNumberPartiesAndLinesWithIntervals)
{
    const int counterBefore = auftragCounter();
    // Object 7 belongs to customer 12, so a second customer is needed to tell an explicit pick
    // from the one that comes with the object.
    addRow(QStringLiteral("Kunden.DB"),
        {{"K_ID", 2}, {"K_Nr", 13}, {"K_Match", "ZWEI"}, {"K_Name1", "Zwei KG"}});
    QString caption;
    QString intervalText;
    // Pickers are modal inside the editor: the steps after the editor's serve them in order.
    ModalScript script{inEditor([&](TF_AuftEdit* ed) {
                           caption = ed->windowTitle();
                           EXPECT_TRUE(ed->pickObject());
                           EXPECT_TRUE(ed->pickCustomer());
                           // The argument is the article's A_ID, not its number. No append comes
                           // first: the fill supplies the new order's first line itself, and two
                           // lines in all are expected at the end.
                           ASSERT_TRUE(ed->fillFromArticle(5));
                           Table* l = ed->lines();
                           // The fill leaves the quantity to be changed by hand, so the line goes
                           // back into edit mode and is posted before the next one is appended.
                           l->edit();
                           l->fieldByName(QStringLiteral("S_Menge"))->setAsFloat(3);
                           l->post();
                           l->append();
                           ASSERT_TRUE(ed->fillFromService(3));
                           l->edit();
                           // The interval is set through the field, not the combo box, so the text
                           // read afterwards shows that the box follows the data of the current
                           // line.
                           l->fieldByName(QStringLiteral("S_AusfInterv"))->setAsInteger(7);
                           l->post();
                           // Must be read before close, because the text exists only in the
                           // editor's control. The table holds just the id 7.
                           intervalText = ed->cbAusfInterv->currentText();
                           ed->close();
                       }),
        pick(QStringLiteral("O_Nr"), 7), pick(QStringLiteral("K_Nr"), 13)};
    boxes->clear();
    boxes->enqueue(MessageAnswer::No); // the customer's address stays off the order
    // Blocks until the scripted step closes the editor, so the variables captured by reference are
    // filled when the checks below run.
    EditAuftrag(QString());
    // Steps that were not reached would also skip the expectations inside them, so a remainder of
    // zero is what makes those expectations count.
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(caption, QStringLiteral("Auftrag erfassen"));
    EXPECT_EQ(
        boxes->texts(), QStringList({QStringLiteral("Kundenadresse als Auftragsanschrift verwenden?")}));

    ASSERT_EQ(rows(QStringLiteral("Auftkopf.DB")), 1);
    Table h(MandantDataPath, QStringLiteral("Auftkopf.DB"));
    h.open();
    h.first();
    const int id = h.fieldByName(QStringLiteral("R_ID"))->asInteger();
    const QDate today = QDate::currentDate();
    // The number is formatted from the counter as it stood before the editor opened, together with
    // the current year and month. The counter itself must then have moved by exactly one.
    EXPECT_EQ(h.fieldByName(QStringLiteral("R_Nr"))->asString(),
        FormatDocNumber(NrKindAuftrag, counterBefore, today.year(), today.month()));
    EXPECT_EQ(auftragCounter(), counterBefore + 1);
    EXPECT_EQ(h.fieldByName(QStringLiteral("R_ObjektNr"))->asInteger(), 7);
    // Customer 13 was picked after the object and replaces the object's own customer 12, while the
    // object's match code HAUS7 stays in the header.
    EXPECT_EQ(h.fieldByName(QStringLiteral("R_KundenNr"))->asInteger(), 13);
    EXPECT_EQ(h.fieldByName(QStringLiteral("R_KMatch"))->asString(), QStringLiteral("ZWEI"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("R_OMatch"))->asString(), QStringLiteral("HAUS7"));
    EXPECT_EQ(intervalText, QStringLiteral("einmal pro Jahr"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("R_Creator"))->asInteger(), 1);
    EXPECT_EQ(h.fieldByName(QStringLiteral("R_CalcRaten"))->asInteger(), 12);
    EXPECT_EQ(h.fieldByName(QStringLiteral("R_DatumDruck"))->asDate(), today);
    // Three articles at 10.00 make 30.00, and the service adds its base price of 100.00, which
    // gives 130.00. The total therefore also shows that the changed quantity reached the header.
    EXPECT_NEAR(h.fieldByName(QStringLiteral("R_Netto"))->asFloat(), 130.0, 0.001);

    const auto lines = orderLines(id, {"S_Origin", "S_SrcNr", "S_Menge", "S_AusfInterv", "S_MengeGeliefert"});
    ASSERT_EQ(lines.size(), 2);
    // Origin tells the sources apart: 3 for the article line, 8 for the service line. S_SrcNr
    // holds the visible number, A5 or 30, and not the ids 5 and 3 that were passed to the fill
    // methods.
    EXPECT_EQ(lines[0]["S_Origin"].toInt(), 3);
    EXPECT_EQ(lines[0]["S_SrcNr"].toString(), QStringLiteral("A5"));
    EXPECT_DOUBLE_EQ(lines[0]["S_Menge"].toDouble(), 3.0);
    EXPECT_EQ(lines[0]["S_AusfInterv"].toInt(), 0);
    EXPECT_EQ(lines[1]["S_Origin"].toInt(), 8);
    EXPECT_EQ(lines[1]["S_SrcNr"].toString(), QStringLiteral("30"));
    EXPECT_EQ(lines[1]["S_AusfInterv"].toInt(), 7);
    EXPECT_DOUBLE_EQ(lines[1]["S_MengeGeliefert"].toDouble(), 0.0);
}

// The header is stored and numbered as soon as the editor opens. Closing without a line has to
// undo both, or empty orders and gaps in the numbering would remain.
TEST_F(AuftEdit, NewOrderClosedWithoutLinesIsDroppedAndGivesItsNumberBack)
{
    const int counterBefore = auftragCounter();
    // A picker cancelled on the way must not make a second header.
    ModalScript script{inEditor([](TF_AuftEdit* ed) {
                           EXPECT_FALSE(ed->pickCustomer());
                           // Counted while the editor is still open: the one row is the new
                           // order's own header.
                           EXPECT_EQ(AuftragFixture::rows(QStringLiteral("Auftkopf.DB")), 1);
                           ed->close();
                       }),
        [](QWidget* dlg) { dlg->close(); }};
    EditAuftrag(QString());
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(rows(QStringLiteral("Auftkopf.DB")), 0);
    EXPECT_EQ(auftragCounter(), counterBefore);
}

// Compares the real width of each address field with the width of a long name in that field's own
// font, so the result follows the font in use.
TEST_F(AuftEdit, AddressNamesAndStreetShowAWholeCompanyName)
{
    const QString name = QStringLiteral("Hausverwaltung Berger & Söhne GmbH");
    QStringList cut;
    ModalScript script{inEditor([&](TF_AuftEdit* ed) {
        for (const char* edit : {"EditOName1", "EditOName2", "EditOName3", "EditOStrasse"}) {
            auto* e = ed->findChild<QLineEdit*>(QLatin1String(edit));
            // A field that cannot be found counts as cut too, so a renamed control fails the test.
            // Names are collected first so that one failure message lists every field that is too
            // narrow.
            if (!e || e->width() < e->fontMetrics().horizontalAdvance(name) + 12)
                cut << QLatin1String(edit);
        }
        ed->close();
    })};
    EditAuftrag(QString());
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char(' ')).toStdString();
}

// Opens a stored order by its number and tries the three things that are allowed only while the
// order is new. Two of them answer with a message; the template command stays silent.
TEST_F(AuftEdit, NumberObjectAndTemplateAreFixedOnceTheOrderExists)
{
    addOrder(1, {}, {{2, 0, 3}});
    QString caption;
    bool templateEnabled = true;
    ModalScript script{inEditor([&](TF_AuftEdit* ed) {
        caption = ed->windowTitle();
        // Taken inside the step, because the button exists only while the editor is open.
        templateEnabled = ed->btnVorlage->isEnabled();
        ed->rnrCommand();
        EXPECT_FALSE(ed->pickObject());
        // The script has no step for a picker here, and the message list below has no entry for
        // this call, so the command must return without doing anything.
        ed->vorlage(0); // no picker opens
        ed->close();
    })};
    boxes->clear();
    EditAuftrag(QStringLiteral("AU1"));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(caption, QStringLiteral("Auftrag bearbeiten"));
    EXPECT_FALSE(templateEnabled);
    // The whole list is compared, so order and count matter: first the number command, then the
    // object command, and nothing from the template call.
    EXPECT_EQ(boxes->texts(),
        QStringList({QStringLiteral("Die Auftrags-Nummer kann nur bei neuen Aufträgen verändert werden!"),
            QStringLiteral("Sie können die Objektzuordnung nicht mehr ändern!")}));
    EXPECT_EQ(value("Auftkopf.DB", "R_ID", 1, "R_Nr").toString(), QStringLiteral("AU1"));
    EXPECT_EQ(value("Auftkopf.DB", "R_ID", 1, "R_ObjektNr").toInt(), 7);
    EXPECT_EQ(rows(QStringLiteral("Auftsatz.DB")), 1);
}

// Goes through the menu item and the record picker, unlike the later take-over tests, which call
// takeOverDocument directly. No object is picked beforehand, so object, Betreuer and Beschreibung
// have to come from the quotation.
TEST_F(AuftEdit, QuotationTakenOverThroughTheMenuGivesHeaderLinesAndIntervals)
{
    addQuotation(50, QStringLiteral("AN50"), {7, 21});
    int orderId = 0;
    QString intervalText;
    ModalScript script{inEditor([&](TF_AuftEdit* ed) {
                           QAction* item = ed->VorlageMenu->findChild<QAction*>(QStringLiteral("Vorlage0"));
                           ASSERT_NE(item, nullptr);
                           // The picker runs inside this call and is served by the second script
                           // step. The lines are therefore already in the order when the next
                           // statements read them.
                           item->trigger();
                           orderId = ed->header()->fieldByName(QStringLiteral("R_ID"))->asInteger();
                           // The combo box shows the current line's interval, so the cursor has to
                           // stand on the first line, the one with interval 7, before its text is
                           // read.
                           ed->lines()->first();
                           intervalText = ed->cbAusfInterv->currentText();
                           ed->close();
                       }),
        pick(QStringLiteral("R_Nr"), QStringLiteral("AN50"))};
    boxes->clear();
    EditAuftrag(QString());
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_GT(orderId, 0);
    EXPECT_EQ(value("Auftkopf.DB", "R_ID", orderId, "R_ObjektNr").toInt(), 7);
    EXPECT_EQ(value("Auftkopf.DB", "R_ID", orderId, "R_Betreuer").toString(), QStringLiteral("Meier"));
    EXPECT_EQ(
        value("Auftkopf.DB", "R_ID", orderId, "R_Beschreibung").toString(), QStringLiteral("Glasflächen"));
    // Two lines of 4 at 2.50 each give 20.00.
    EXPECT_NEAR(value("Auftkopf.DB", "R_ID", orderId, "R_Netto").toDouble(), 20.0, 0.001);
    EXPECT_EQ(intervalText, QStringLiteral("einmal pro Jahr"));
    const auto lines = orderLines(orderId, {"S_Menge", "S_AusfInterv", "S_MengeGeliefert", "S_Kurztext"});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_DOUBLE_EQ(lines[0]["S_Menge"].toDouble(), 4.0);
    EXPECT_EQ(lines[0]["S_AusfInterv"].toInt(), 7);
    // A quotation interval without an execution interval keeps its id and shows no text.
    EXPECT_EQ(lines[1]["S_AusfInterv"].toInt(), 21);
    EXPECT_EQ(lines[1]["S_Kurztext"].toString(), QStringLiteral("Angebot 2"));
    // The quotation is untouched.
    EXPECT_EQ(rows(QStringLiteral("AngSatz.DB")), 2);
}

// A take-over copies the agreed quantities and intervals but starts the delivered quantity at
// zero, since nothing has been delivered for the new order yet.
TEST_F(AuftEdit, OrderCopiesStartWithNothingDeliveredAndKeepTheirIntervals)
{
    addOrder(1, {{"R_Betreuer", "Schulz"}}, {{10, 4, 5}, {2, 2, 9}});
    int orderId = 0;
    ModalScript script{inEditor([&](TF_AuftEdit* ed) {
        // Lines already there: the copies follow the last main position.
        ASSERT_TRUE(ed->fillFromArticle(5));
        // Kind 1 takes from the orders, kind 0 from the quotations and kind 7 from the recurring
        // templates. The result is the number of lines copied.
        EXPECT_EQ(ed->takeOverDocument(1, QStringLiteral("AU1")), 2);
        orderId = ed->header()->fieldByName(QStringLiteral("R_ID"))->asInteger();
        ed->close();
    })};
    EditAuftrag(QString());
    EXPECT_EQ(script.remaining(), 0);
    const auto lines = orderLines(orderId, {"S_PosNr", "S_Menge", "S_AusfInterv", "S_MengeGeliefert"});
    ASSERT_EQ(lines.size(), 3);
    // The article line holds position 1000000, so the two copies must land on 2000000 and 3000000
    // instead of keeping their source positions 1000000 and 2000000.
    EXPECT_EQ(lines[1]["S_PosNr"].toInt(), 2000000);
    EXPECT_EQ(lines[2]["S_PosNr"].toInt(), 3000000);
    EXPECT_DOUBLE_EQ(lines[1]["S_Menge"].toDouble(), 10.0);
    EXPECT_EQ(lines[1]["S_AusfInterv"].toInt(), 5);
    EXPECT_EQ(lines[2]["S_AusfInterv"].toInt(), 9);
    for (int i = 1; i < 3; ++i)
        EXPECT_DOUBLE_EQ(lines[i]["S_MengeGeliefert"].toDouble(), 0.0) << i;
    // The order had an object from none: header fields come with the copy.
    EXPECT_EQ(value("Auftkopf.DB", "R_ID", orderId, "R_Betreuer").toString(), QStringLiteral("Schulz"));
    // The source keeps its deliveries.
    EXPECT_DOUBLE_EQ(value("Auftsatz.DB", "S_ID", 11, "S_MengeGeliefert").toDouble(), 4.0);
}

// A quotation with a header but no lines gives a count of zero and one message, and no picker is
// involved because the number is passed directly.
TEST_F(AuftEdit, TemplateWithoutLinesSaysSoAndKeepsTheHeader)
{
    addQuotation(50, QStringLiteral("AN50"), {});
    ModalScript script{inEditor([](TF_AuftEdit* ed) {
        EXPECT_EQ(ed->takeOverDocument(0, QStringLiteral("AN50")), 0);
        ed->close();
    })};
    boxes->clear();
    EditAuftrag(QString());
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(boxes->texts(), QStringList({QStringLiteral("Es wurden keine gültigen Datensätze gefunden!")}));
    // Without a line the new order goes when the editor closes.
    EXPECT_EQ(rows(QStringLiteral("Auftkopf.DB")), 0);
}

// Picking the object first changes what a take-over may write: the header is already settled, so
// only the head and foot texts follow the lines into the order. Compare the order copy above,
// where no object was set and Betreuer came along.
TEST_F(AuftEdit, RecurringTemplateAfterTheObjectGivesLinesAndItsHeadAndFootTextsOnly)
{
    addRow(QStringLiteral("ORgHDef.DB"),
        {{"RH_ID", 4}, {"RH_KopfText", "Kopf der Vorlage"}, {"RH_FussText", "Fuss der Vorlage"}});
    // R_KFID 4 points to the text row above. The header's own R_KopfText differs on purpose, so
    // the check shows that the referenced text is used and not the one stored in the template
    // header.
    addRow(QStringLiteral("Rgvkopf.db"),
        {{"R_ID", 60}, {"R_Nr", "RV7_01"}, {"R_ObjektNr", 7}, {"R_KFID", 4}, {"R_Betreuer", "Vorlage"},
            {"R_KopfText", "alter Kopf"}});
    addRow(QStringLiteral("Rgvsatz.db"),
        {{"S_ID", 601}, {"S_Ref", 60}, {"S_PosNr", 1000000}, {"S_PosArt", 0}, {"S_PosTyp", 4},
            {"S_Menge", 2.0}, {"S_EPreis", 5.0}, {"S_MwstKz", 1}, {"S_Kurztext", "Monatsreinigung"}});
    int orderId = 0;
    ModalScript script{inEditor([&](TF_AuftEdit* ed) {
                           // Has to come before the take-over, since the test is about an order
                           // that already has its object.
                           EXPECT_TRUE(ed->pickObject());
                           EXPECT_EQ(ed->takeOverDocument(7, QStringLiteral("RV7_01")), 1);
                           orderId = ed->header()->fieldByName(QStringLiteral("R_ID"))->asInteger();
                           ed->close();
                       }),
        pick(QStringLiteral("O_Nr"), 7)};
    EditAuftrag(QString());
    EXPECT_EQ(script.remaining(), 0);
    ASSERT_GT(orderId, 0);
    EXPECT_EQ(
        value("Auftkopf.DB", "R_ID", orderId, "R_KopfText").toString(), QStringLiteral("Kopf der Vorlage"));
    EXPECT_EQ(
        value("Auftkopf.DB", "R_ID", orderId, "R_FussText").toString(), QStringLiteral("Fuss der Vorlage"));
    // Empty although the template header says "Vorlage": this field must not be overwritten once
    // the object is chosen.
    EXPECT_TRUE(value("Auftkopf.DB", "R_ID", orderId, "R_Betreuer").toString().isEmpty());
    const auto lines = orderLines(orderId, {"S_Kurztext", "S_Menge", "S_AusfInterv"});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0]["S_Kurztext"].toString(), QStringLiteral("Monatsreinigung"));
    // The template line was added without any interval, so the order line ends with 0.
    EXPECT_EQ(lines[0]["S_AusfInterv"].toInt(), 0);
}

// Pasting within an order duplicates the line as it stands, 4 delivered included, whereas a
// take-over from another document resets that quantity to zero.
TEST_F(AuftEdit, PastedLineKeepsWhatTheCopiedLineDelivered)
{
    addOrder(1, {}, {{10, 4, 5}});
    ModalScript script{inEditor([](TF_AuftEdit* ed) {
        // Copying works on the current line, so the cursor is placed explicitly.
        ed->lines()->first();
        ed->copyLine();
        ed->pasteLine();
        ed->close();
    })};
    EditAuftrag(QStringLiteral("AU1"));
    EXPECT_EQ(script.remaining(), 0);
    const auto lines = orderLines(1, {"S_ID", "S_Menge", "S_MengeGeliefert", "S_AusfInterv"});
    // orderLines is keyed by position, so a count of two also proves that the pasted line got a
    // position of its own.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_NE(lines[1]["S_ID"].toInt(), lines[0]["S_ID"].toInt());
    EXPECT_DOUBLE_EQ(lines[1]["S_Menge"].toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(lines[1]["S_MengeGeliefert"].toDouble(), 4.0);
    EXPECT_EQ(lines[1]["S_AusfInterv"].toInt(), 5);
}
