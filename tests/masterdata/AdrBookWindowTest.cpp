/*
 * Drives the address window TF_Adress through its widgets and checks what ends up on screen, in
 * the tables and in the history file. The tests add their rows with addAdress, open the window
 * with window() and then type, click or trigger actions as a user would. The window and adress()
 * work on the same current record and filter, so a step in one shows in the other. Message boxes
 * go to the scripted backend boxes, which keeps the texts shown and hands out queued answers, so
 * answers and ModalScript steps have to be in place before the click that needs them.
 */
#include "AdrBookWindowFixture.h"
#include "ListVariantSteps.h"
#include "core/startup/Globals.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/partners/AdrSuche.h"
#include "masterdata/partners/AdressTextFile.h"
#include "platform/rtf/RtfCodec.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "printforms/editor/CaptionDialog.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/SelForm.h"
#include "shell/texts/RtfDlg.h"
#include "support/ControlRoads.h"
#include "support/FileDialogAnswer.h"
#include "support/ModalScript.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace
{

// The edit gets the focus before the keys, and the text is typed, not set, so that the key
// handling of the window runs with it. Text already in the edit is not cleared here; callers that
// need an empty edit clear it first.
void AdrBookTypeInto(QWidget* edit, const QString& text)
{
    edit->setFocus();
    TypeText(edit, text);
}

// Compares object names, not captions, and looks only at the actions directly in pmAdressFuncs,
// not into submenus. An unknown name gives nullptr, so a renamed menu item shows up as a null
// action in the calling test.
QAction* AdrBookMenuItem(TF_Adress& w, const char* name)
{
    for (QAction* a : w.pmAdressFuncs->actions())
        if (a->objectName() == QLatin1String(name))
            return a;
    return nullptr;
}

// Reads the stored history straight from disk, past the combo box, so a test can tell what was
// saved from what is merely displayed. The result of the read is not passed on; callers see only
// the lines.
QStringList AdrBookHistoryFile()
{
    QStringList lines;
    ReadAdressTextFile(AdrSucheFileName(), lines);
    return lines;
}

} // namespace

// Runs a chain of filter texts through one window. Every text is entered into cbAuswahl and
// applied by cbAuswahlExit, after which table, history file and message boxes must agree.
TEST_F(AdrBookWindowTest, ExpressionFilterTakesOnlyValidExpressionsOverAddressFields)
{
    addAdress(1, {{"A_Match", "MÜLLER"}, {"A_Name1", "Müller"}, {"A_Ort", "München"}});
    addAdress(2, {{"A_Match", "OBRIEN"}, {"A_Name1", "O'Brien"}, {"A_Ort", "Köln"}});
    addAdress(3, {{"A_Match", "HAUS"}, {"A_Name1", "Haus \"Süd\""}, {"A_Ort", "Berlin"}});
    TF_Adress& w = window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Adressen"));

    struct Case {
        const char* text;
        bool valid;
        QList<int> shown; // after the text; an invalid text keeps what the previous one showed
    };
    // The order of the rows matters. The fourth text shows address 3, and the four invalid ones
    // after it must still show 3. A row put in between changes what they have to expect.
    const Case cases[] = {
        {"A_Ort='München'", true, {1}},
        {"a_ort = 'Köln' and A_Name1 >= 'N'", true, {2}},
        {"A_Name1='O''Brien'", true, {2}},
        {"A_Name1=\"Haus \"\"Süd\"\"\"", true, {3}},
        {"A_Ort='x' OR 1=1", false, {3}},
        {"A_Ort='München", false, {3}},
        {"K_Name1='Müller'", false, {3}},
        {"Müller", false, {3}},
        {"  A_Name1='Müller'  ", true, {1}},
        {"", true, {1, 2, 3}},
    };
    // Expected content of the history file, newest entry first. Only valid texts that are not
    // blank go in, and they go in untrimmed.
    QStringList history;
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // Taken before the text is applied, because a rejected text has to leave exactly this
        // filter in place.
        const QString before = adress()->filter();
        boxes->clear();
        w.cbAuswahl->setEditText(text);
        w.cbAuswahlExit();
        if (c.valid) {
            EXPECT_EQ(boxes->count(), 0) << c.text << boxes->texts().join(u'|').toStdString();
            // The table gets the trimmed text while the history keeps the blanks: "
            // A_Name1='Müller'  " filters as "A_Name1='Müller'" but is stored with two blanks on
            // either side.
            EXPECT_EQ(adress()->filter(), text.trimmed()) << c.text;
            // An empty text is valid and switches filtering off, which is why the last row shows
            // all three addresses.
            EXPECT_EQ(adress()->isFiltered(), !text.trimmed().isEmpty()) << c.text;
            if (!text.trimmed().isEmpty())
                history.prepend(text);
        } else {
            ASSERT_EQ(boxes->count(), 1) << c.text;
            EXPECT_TRUE(boxes->texts().at(0).startsWith(QStringLiteral("Ungültiger Filter"))) << c.text;
            EXPECT_EQ(adress()->filter(), before) << c.text << ": the engine never sees the text";
        }
        // Checked for valid and invalid texts alike, so a rejected text that disturbed the rows or
        // the history would be noticed here.
        EXPECT_EQ(shownNumbers(), c.shown) << c.text;
        EXPECT_EQ(AdrBookHistoryFile(), history) << c.text;
        EXPECT_TRUE(w.DBNavigator->isEnabled());
    }
    // The history comes back with a new window.
    FreeAdressForm();
    // Five of the ten texts were stored, so the new combo box must offer five entries, with the
    // padded Müller expression on top.
    TF_Adress& again = window();
    ASSERT_EQ(again.cbAuswahl->count(), history.size());
    EXPECT_EQ(again.cbAuswahl->itemText(0), history.first());
}

// Phone filter and expression narrow the list together. The digits 4012 occur in addresses 2 and
// 3, and the Hamburg expression rules out 3, so only 2 is left.
TEST_F(AdrBookWindowTest, PhoneFilterActsWithTheExpressionAndEmptyingItShowsAll)
{
    addAdress(1, {{"A_Telefon", "040/55 66"}, {"A_Ort", "Hamburg"}});
    addAdress(2, {{"A_Handy", "0171-4012"}, {"A_Ort", "Hamburg"}});
    addAdress(3, {{"A_Fax", "030 4012"}, {"A_Ort", "Berlin"}});
    TF_Adress& w = window();
    w.cbAuswahl->setEditText(QStringLiteral("A_Ort='Hamburg'"));
    w.cbAuswahlExit();
    EXPECT_EQ(shownNumbers(), (QList<int>{1, 2}));
    AdrBookTypeInto(w.EditFilter, QStringLiteral("4012"));
    EXPECT_EQ(shownNumbers(), (QList<int>{2}));
    // Emptying the phone filter also drops the expression from the table, though its text stays in
    // cbAuswahl. Leaving the combo box once more applies it again, which the last two lines show.
    w.EditFilter->clear();
    EXPECT_EQ(shownNumbers(), (QList<int>{1, 2, 3})) << "filtering is off as a whole";
    w.cbAuswahlExit();
    EXPECT_EQ(shownNumbers(), (QList<int>{1, 2}));
}

// Follows a new address from the navigator button to its being found again by search. The two
// existing rows lie before and after it by match code, name and town, so a search that does not
// move the cursor cannot pass for those fields.
TEST_F(AdrBookWindowTest, NewAddressIsNumberedAndFoundByIncrementalSearch)
{
    addAdress(4, {{"A_Match", "ALPHA"}, {"A_Name1", "Anton"}, {"A_Ort", "Aachen"}});
    addAdress(7, {{"A_Match", "ZETA"}, {"A_Name1", "Zora"}, {"A_Ort", "Zwickau"}});
    TF_Adress& w = window();
    ASSERT_TRUE(w.DBNavigator->btnClick(DbNavigator::Insert)) << boxes->texts().join(u'|').toStdString();
    // A_ID and A_Nr are filled as soon as the row is inserted, before anything is typed or posted.
    EXPECT_GT(adress()->fieldByName(QStringLiteral("A_ID"))->asInteger(), 0);
    const int number = adress()->fieldByName(QStringLiteral("A_Nr"))->asInteger();
    EXPECT_GT(number, 0);
    // 4 and 7 are taken by the two addresses above, so the new number may be neither of them.
    EXPECT_NE(number, 4);
    EXPECT_NE(number, 7);
    AdrBookTypeInto(FindChildNamed<DbEdit>(&w, "DBEditA_Match"), QStringLiteral("MITTE"));
    AdrBookTypeInto(FindChildNamed<DbEdit>(&w, "DBEditA_Name1"), QStringLiteral("Märta Mitte"));
    AdrBookTypeInto(FindChildNamed<DbEdit>(&w, "DBEditAPlz"), QStringLiteral("50667"));
    AdrBookTypeInto(FindChildNamed<DbEdit>(&w, "DBEditAOrt"), QStringLiteral("Köln"));
    // Posting writes the row, fills A_Lastaccess and brings the record counter to a total of
    // three.
    w.ActionPost->trigger();
    ASSERT_EQ(adress()->recordCount(), 3);
    EXPECT_FALSE(adress()->fieldByName(QStringLiteral("A_Lastaccess"))->isNull());
    EXPECT_TRUE(w.lbReccount->text().endsWith(QStringLiteral("/3"))) << w.lbReccount->text().toStdString();

    // The search texts are beginnings in small letters, two of them with umlauts: "mi" must find
    // MITTE and "kö" must find Köln, so case must not matter.
    const std::pair<const char*, const char*> cases[]
        = {{"A_Match", "mi"}, {"A_Name1", "mä"}, {"A_Ort", "kö"}, {"A_Plz", "506"}};
    for (const auto& [field, text] : cases) {
        // A click on a column title selects the field that is sorted and searched by; lbSortAdress
        // shows its name. It has to come before the typing, or the text would be looked up in the
        // previous field.
        ClickFieldTitle(w.Grid, QString::fromLatin1(field));
        EXPECT_EQ(w.findChild<QLabel*>("lbSortAdress")->text(), QString::fromLatin1(field));
        // Starts each round from the first row with an empty search edit, so that neither the last
        // hit nor the last text carries over.
        adress()->first();
        w.EditSearch->clear();
        AdrBookTypeInto(w.EditSearch, QString::fromUtf8(text));
        EXPECT_EQ(current("A_Match"), QStringLiteral("MITTE")) << field;
    }
}

// Creates a customer from the current address twice over, first without and then with the right to
// do so. The new customer takes over the address data, but the address itself is not linked to it.
TEST_F(AdrBookWindowTest, NewCustomerFromTheAddressCopiesItAndLeavesTheLinkAlone)
{
    addAdress(3,
        {{"A_Match", "MEIER"}, {"A_Name1", "Meier GmbH"}, {"A_Strasse", "Hauptstr. 1"}, {"A_Plz", "80331"},
            {"A_Ort", "München"}, {"A_Telefon", "089 123"}});
    TF_Adress& w = window();
    QAction* create = AdrBookMenuItem(w, "NeuenKundenanlegen1");
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->text(), QStringLiteral("Neuen Kunden anlegen"));

    // Without the create right of the customers nothing is written.
    CurrentUser.rights[2] &= quint8(~RightCreate);
    // The refusal must show one message and write nothing. The customer window may be missing or
    // hidden, both count as not opened.
    create->trigger();
    EXPECT_EQ(boxes->count(), 1);
    EXPECT_EQ(dm().TabKunden->recordCount(), 0);
    EXPECT_TRUE(!F_Kunden || !F_Kunden->isVisible());

    // 63 sets the six lowest bits and so gives back the create right taken away above. The old
    // message is cleared, since the second attempt must show none.
    CurrentUser.rights[2] = 63;
    boxes->clear();
    create->trigger();
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
    // A separate table object reads the customer back, so the check sees what was written and not
    // what a window happens to hold.
    Table k(QStringLiteral("TuloDB"), QStringLiteral("Kunden.DB"));
    k.open();
    ASSERT_EQ(k.recordCount(), 1);
    // Field names do not simply swap their prefix: A_Telefon arrives in K_Tel1.
    const std::pair<const char*, const char*> copied[] = {{"K_Match", "MEIER"}, {"K_Name1", "Meier GmbH"},
        {"K_Strasse", "Hauptstr. 1"}, {"K_Plz", "80331"}, {"K_Ort", "München"}, {"K_Tel1", "089 123"}};
    for (const auto& [field, value] : copied)
        EXPECT_EQ(k.fieldByName(QString::fromLatin1(field))->asString(), QString::fromUtf8(value)) << field;
    EXPECT_GT(k.fieldByName(QStringLiteral("K_Nr"))->asInteger(), 0);
    ASSERT_TRUE(F_Kunden);
    EXPECT_TRUE(F_Kunden->isVisible());
    // Refreshed first so that A_KundenNr is read from the stored row. 0 means that no customer is
    // linked.
    adress()->refresh();
    EXPECT_EQ(adress()->fieldByName(QStringLiteral("A_KundenNr"))->asInteger(), 0);
}

// Prints the list by way of the preview button and looks at the text of the pages produced.
// Address 2 is added before address 1, so the order on paper has to come from the sorting by A_Nr
// and not from the order of entry.
TEST_F(AdrBookWindowTest, ListPrintsTheAddressesToPdf)
{
    addAdress(2, {{"A_Match", "BERTA"}, {"A_Name1", "Berta KG"}, {"A_Ort", "Köln"}});
    addAdress(1, {{"A_Match", "ÄNNE"}, {"A_Name1", "Änne Bäcker"}, {"A_Ort", "München"}});
    addListVariant(22001);
    TF_Adress& w = window();
    ClickFieldTitle(w.Grid, QStringLiteral("A_Nr"));
    EXPECT_EQ(w.sbtnPreview->text(), QStringLiteral("Vorschau"));
    EXPECT_EQ(w.sbtnPrint->text(), QStringLiteral("Drucken"));
    // The click below does not return while the variant dialog is open, so the step that answers
    // it must be set up beforehand.
    ModalScript choose({ChooseFirstListVariant()});
    w.sbtnPreview->click();
    ASSERT_EQ(outputs, 1) << boxes->texts().join(u'|').toStdString();
    // All pages are joined, so the positions compared below hold across page breaks.
    const QString text = pages.join(QString());
    for (const char* name : {"ÄNNE", "BERTA", "München", "Köln"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name << text.toStdString();
    EXPECT_LT(text.indexOf(QString::fromUtf8("ÄNNE")), text.indexOf(QStringLiteral("BERTA")));
    // The button must not stay pressed once the preview is done.
    EXPECT_FALSE(w.sbtnPreview->isDown());
}

TEST_F(AdrBookWindowTest, MarkingAllUnderAFilterMarksOnlyTheShownRows)
{
    addAdress(1, {{"A_Ort", "Hamburg"}});
    addAdress(2, {{"A_Ort", "Berlin"}});
    addAdress(3, {{"A_Ort", "Hamburg"}});
    TF_Adress& w = window();
    w.cbAuswahl->setEditText(QStringLiteral("A_Ort='Hamburg'"));
    w.cbAuswahlExit();
    AdrBookMenuItem(w, "Alleanwhlen1")->trigger();
    // The filter is lifted before counting. With it still on, address 2 would be hidden and a
    // wrong mark on it would go unseen.
    w.cbAuswahl->setEditText(QString());
    w.cbAuswahlExit();
    QList<int> marked;
    for (adress()->first(); !adress()->eof(); adress()->next())
        if (adress()->fieldByName(QStringLiteral("A_Selected"))->asBoolean())
            marked << adress()->fieldByName(QStringLiteral("A_Nr"))->asInteger();
    EXPECT_EQ(marked, (QList<int>{1, 3}));
}

// The one address is there but not marked, so both buttons must stop with the same single message.
// Clearing the boxes in each round keeps the two apart.
TEST_F(AdrBookWindowTest, MailingAndSerialLetterNeedMarkedAddresses)
{
    addAdress(1);
    TF_Adress& w = window();
    for (QPushButton* b : {w.sbtnMailing, w.sbtnSerbrief}) {
        boxes->clear();
        b->click();
        EXPECT_EQ(boxes->texts(), QStringList{"Es sind keine Sätze markiert!"}) << b->text().toStdString();
    }
}

TEST_F(AdrBookWindowTest, JournalRowsAreStampedAndDeletedAfterTheQuestion)
{
    addAdress(5);
    TF_Adress& w = window();
    // Button5 adds a journal row to the current address and fills in today's date and the address
    // number 5.
    w.Button5->click();
    ASSERT_EQ(w.TabJour->recordCount(), 1) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(w.TabJour->fieldByName(QStringLiteral("AJ_Date"))->asDate(), QDate::currentDate());
    EXPECT_EQ(w.TabJour->fieldByName(QStringLiteral("AJ_Adr"))->asInteger(), 5);
    // The answer has to be queued before the click, because the question is asked while the click
    // is being handled. No keeps the row, Yes in the second round removes it.
    boxes->enqueue(MessageAnswer::No);
    w.Button4->click();
    EXPECT_EQ(boxes->texts(), QStringList{"Möchten Sie den Datensatz löschen?"});
    EXPECT_EQ(w.TabJour->recordCount(), 1);
    boxes->enqueue(MessageAnswer::Yes);
    w.Button4->click();
    EXPECT_EQ(w.TabJour->recordCount(), 0);
}

// Calls the registered menu handler without opening the window first, so F_Adress shows whether
// the handler itself created it.
TEST_F(AdrBookWindowTest, MenuHandlerChecksRight62AndWiresThePhoneFilter)
{
    ASSERT_TRUE(HasMenuAction(QStringLiteral("AdressClick")));
    EXPECT_TRUE(SupplierUi().MatchAdressPhoneFilter.isSet());
    // With no bit set for right 62 the handler must show the refusal and leave F_Adress empty;
    // with 63 it opens the window.
    CurrentUser.rights[62] = 0;
    MenuAction(QStringLiteral("AdressClick"))();
    EXPECT_EQ(boxes->texts(), QStringList{"Sie haben keine Berechtigung für diese Funktion."});
    EXPECT_TRUE(!F_Adress);
    CurrentUser.rights[62] = 63;
    MenuAction(QStringLiteral("AdressClick"))();
    ASSERT_TRUE(F_Adress);
    EXPECT_TRUE(F_Adress->isVisible());
}

// Removes the five links one after another and looks at all five fields after each step, so that a
// tag clearing a neighbour's field is caught at once.
TEST_F(AdrBookWindowTest, LinkRemovalEmptiesTheFieldOfTheTagOnly)
{
    // All links start with a number other than 0, since 0 is read below as an emptied link.
    addAdress(1,
        {{"A_KundenNr", 5}, {"A_ObjektNr", 6}, {"A_LieferantNr", 7}, {"A_PersonalNr", 8},
            {"A_NotdienstNr", 9}});
    TF_Adress& w = window();
    ASSERT_EQ(w.linkEdits.size(), 5);
    // The tags run from 11 to 15 in the order of linkEdits, so tag - 11 is the index: tag 13 is
    // entry 2, the supplier link.
    const std::pair<int, const char*> links[] = {{11, "A_KundenNr"}, {12, "A_ObjektNr"},
        {13, "A_LieferantNr"}, {14, "A_PersonalNr"}, {15, "A_NotdienstNr"}};
    // Grows by one field per round. After tag 12, A_KundenNr and A_ObjektNr must read 0 while the
    // other three still hold 7, 8 and 9.
    QStringList emptied;
    for (const auto& [tag, field] : links) {
        EXPECT_EQ(w.linkEdits.at(tag - 11)->dataField(), QString::fromLatin1(field));
        EXPECT_TRUE(w.linkEdits.at(tag - 11)->isDataReadOnly()) << field;
        w.Verbindungloeschen(tag);
        // The removal is posted in each round, so the next one starts from a written record.
        w.ActionPost->trigger();
        emptied << QString::fromLatin1(field);
        for (const auto& [otherTag, other] : links) {
            const bool gone = emptied.contains(QString::fromLatin1(other));
            EXPECT_EQ(adress()->fieldByName(QString::fromLatin1(other))->asInteger() == 0, gone)
                << field << " " << other;
        }
    }
}

// Builds an expression from field names taken over from the page edits, with the operators added
// by hand in between. Taking over a name adds to the text in cbAuswahl and does not replace it.
TEST_F(AdrBookWindowTest, FieldNamesOfThePageEditsBuildTheExpression)
{
    addAdress(1, {{"A_Plz", "10115"}});
    addAdress(2, {{"A_Plz", "80331"}});
    TF_Adress& w = window();
    w.cbAuswahl->setEditText(QString());
    w.Feldnamenbernehmen(FindChildNamed<DbEdit>(&w, "DBEditAPlz"));
    w.cbAuswahl->setEditText(w.cbAuswahl->currentText() + QStringLiteral(">'5' AND "));
    w.Feldnamenbernehmen(FindChildNamed<DbEdit>(&w, "DBEditA_Sb14"));
    EXPECT_EQ(w.cbAuswahl->currentText(), QStringLiteral("A_Plz>'5' AND A_Sb14"));
    w.cbAuswahl->setEditText(w.cbAuswahl->currentText() + QStringLiteral(" IS NULL"));
    w.cbAuswahlExit();
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
    // The postcodes are compared as text: "80331" is greater than "5", "10115" is not. A_Sb14 is
    // empty in both addresses, so only the postcode decides.
    EXPECT_EQ(shownNumbers(), (QList<int>{2}));
}

// Runs a serial letter from choosing the text to noting the dispatch. Addresses 1 and 3 are marked
// while the filter A_Nr<3 shows 1 and 2, so the result tells that the marks decide who gets a
// letter and not the filter.
TEST_F(AdrBookWindowTest, SerialLetterGoesToTheMarkedAddressesAndNotesTheDispatch)
{
    addAdress(1, {{"A_Name1", "Erste"}, {"A_Selected", true}});
    addAdress(2, {{"A_Name1", "Zweite"}});
    addAdress(3, {{"A_Name1", "Dritte"}, {"A_Selected", true}});
    // Gives form type 80000 one variant, which the third dialog step below picks.
    Table variants(QStringLiteral("TuloDB"), QStringLiteral("QrFrmDef.DB"));
    variants.open();
    variants.append();
    variants.fieldByName(QStringLiteral("QF_ID"))->setAsInteger(80001);
    variants.fieldByName(QStringLiteral("Q_FormType"))->setAsInteger(80000);
    variants.fieldByName(QStringLiteral("Q_Filename"))->setAsString(QStringLiteral("ORM80001.QFD"));
    variants.post();
    InstallRtfCodec();
    if (!DefaultFont)
        DefaultFont = std::make_unique<QFont>(QStringLiteral("Arial"), 10);
    // TextbstPath is global, so the old value is kept and put back after the letter has run.
    const QString previousBlocks = TextbstPath;
    TextbstPath = home.file(QStringLiteral("Textbst"));
    QDir().mkpath(TextbstPath);
    const QString body = TextbstPath + QStringLiteral("/Brief.rtf");
    {
        // The inner block closes the file, so its content is on disk before the dialog opens it.
        QFile f(body);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({\rtf1\ansi Sehr geehrte Damen und Herren\par})");
    }
    // The letter report records whom it was printed for.
    QStringList letters;
    // Stands in for the real printing and notes the current address at each call. It holds a
    // reference to letters, so it must be reset before that list goes out of scope.
    ReportEntries().PrintAnschreibReport = [&](bool preview, const QString& file, const QString&) {
        letters << (preview ? QStringLiteral("Vorschau ") : QString())
                + adress()->fieldByName(QStringLiteral("A_Name1"))->asString() + QLatin1Char(' ')
                + QFileInfo(file).fileName();
    };
    TF_Adress& w = window();
    w.cbAuswahl->setEditText(QStringLiteral("A_Nr<3"));
    w.cbAuswahlExit();
    // One Yes for "Drucken?" and one for "Versand notieren?", used up in this order.
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::Yes});
    // The four steps answer the dialogs in the order they appear: text file, text editor, form
    // variant, caption. A changed order of the dialogs fails in the casts.
    ModalScript script({[&](QWidget* modal) {
                            auto* dialog = qobject_cast<QFileDialog*>(modal);
                            ASSERT_NE(dialog, nullptr);
                            AcceptFileDialogWith(dialog, body);
                        },
        [](QWidget* modal) {
            ASSERT_NE(qobject_cast<TF_Rtfdlg*>(modal), nullptr);
            // Queued, so the click is handled by the event loop after this step has returned and
            // not from inside it.
            QMetaObject::invokeMethod(
                modal->findChild<QToolButton*>("btnClose"), "click", Qt::QueuedConnection);
        },
        ChooseFirstListVariant(),
        [](QWidget* modal) {
            auto* caption = qobject_cast<TCaptionDialog*>(modal);
            ASSERT_NE(caption, nullptr);
            caption->EditCaption->clear();
            caption->OKBtn->click();
        }});
    w.sbtnSerbrief->click();
    ReportEntries().PrintAnschreibReport.reset();
    TextbstPath = previousBlocks;
    // Nothing left over means that all four dialogs really came up.
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(boxes->texts(), (QStringList{"Drucken?", "Versand notieren?"}));
    // The preview shows only the first marked address; after the Yes each marked address is
    // printed once.
    EXPECT_EQ(letters, (QStringList{"Vorschau Erste Brief.rtf", "Erste Brief.rtf", "Dritte Brief.rtf"}));
    // The expression filter of the window is back.
    EXPECT_EQ(adress()->filter(), QStringLiteral("A_Nr<3"));
    EXPECT_TRUE(adress()->isFiltered());
    Table proto(QStringLiteral("TuloDB"), QStringLiteral("AdrProto.DB"));
    proto.open();
    QStringList notes;
    for (proto.first(); !proto.eof(); proto.next())
        notes << proto.fieldByName(QStringLiteral("AP_Adr"))->asString() + QLatin1Char(':')
                + proto.fieldByName(QStringLiteral("AP_Art"))->asString() + QLatin1Char(':')
                + proto.fieldByName(QStringLiteral("AP_Text"))->asString();
    // Sorted so that the check does not depend on the order in which the notes were written.
    notes.sort();
    EXPECT_EQ(notes, (QStringList{"1:1:Serienbrief verschickt", "3:1:Serienbrief verschickt"}));
}

// Follows the counter through an empty table, an unposted row, one row and back to none, using
// only the keyboard for inserting, posting and deleting.
TEST_F(AdrBookWindowTest, RecordCounterReadsNoughtOfNoughtWithoutAddressesAndFollowsTheRows)
{
    TF_Adress& w = window();
    // Focus and key handling depend on the window being the active one, so this comes before the
    // first key.
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(w.lbReccount->text().toStdString(), "0/0");
    w.Grid->setFocus();
    QTest::keyClick(w.Grid, Qt::Key_Insert);
    ASSERT_EQ(adress()->state(), dsInsert);
    EXPECT_EQ(w.lbReccount->text().toStdString(), "0/0") << "a new address has no number yet";
    AdrBookTypeInto(FindChildNamed<DbEdit>(&w, "DBEditA_Match"), QStringLiteral("ERSTE"));
    // F10 goes to whichever control has the focus, here the match code edit just typed into, and
    // must post the new address from there.
    PressFocused(Qt::Key_F10);
    ASSERT_EQ(adress()->recordCount(), 1) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(w.lbReccount->text().toStdString(), "1/1");
    // Both answers are queued before Ctrl+Del, since the questions come up while the key is being
    // handled.
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::Yes});
    w.Grid->setFocus();
    QTest::keyClick(w.Grid, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(adress()->recordCount(), 0) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(w.lbReccount->text().toStdString(), "0/0");
}

// A new client has no postcode directory: a double click into "PLZ" or "Ort" says so in plain
// words and leaves the address as it was.
TEST_F(AdrBookWindowTest, PostcodePickerWithoutADirectorySaysSoInPlainWords)
{
    addAdress(1, {{"A_Match", "MEIER"}, {"A_Plz", "80331"}, {"A_Ort", "München"}});
    TF_Adress& w = window();
    for (const char* name : {"DBEditAPlz", "DBEditAOrt"}) {
        SCOPED_TRACE(name);
        auto* edit = FindChildNamed<DbEdit>(&w, name);
        // The edit may lie on a tab page that is not in front; it has to be visible for the mouse
        // to reach it.
        BringPageForward(edit);
        boxes->clear();
        DoubleClickMiddle(edit);
        EXPECT_EQ(boxes->texts(), QStringList{NoPostcodeDirectoryText()});
        EXPECT_EQ(current("A_Plz"), QStringLiteral("80331"));
        EXPECT_EQ(current("A_Ort"), QStringLiteral("München"));
        // The double click must not leave the record in edit state, even though the fields
        // themselves are unchanged.
        EXPECT_EQ(adress()->state(), dsBrowse);
    }
}
