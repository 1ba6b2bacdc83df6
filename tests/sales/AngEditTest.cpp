/*
 * Drives the quotation editor through whole sessions and checks the stored header, lines and
 * number counter afterwards. A test stores its rows, builds a ModalScript with one step per
 * expected window, and calls EditAngebot, with an empty string for a new quotation or with the
 * number of a stored one. That call returns when a step has closed the editor, so steps pass
 * results out through captured local variables. A remaining() of 0 shows that every expected
 * window really appeared. The order of the steps must match the order in which the editor opens
 * its dialogs.
 */
#include "AngEditFixture.h"
#include "core/data/RowValues.h"
#include "core/documents/Nummern.h"
#include "core/startup/Globals.h"
#include "platform/rtf/RtfCodec.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/SelForm.h"
#include "printforms/sales/QRAngebot2.h"
#include "sales/quotations/EditAnschreib.h"
#include "support/MouseRoads.h"
#include "support/PdfText.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace
{

// Opening a new quotation draws 5 and moves the counter to 6. Closed untouched, it puts the
// counter back to 5. If another draw has taken 6 in the meantime, the counter stands at 7 and
// stays there, since going back would give out number 6 twice.
TEST_F(AngEditTest, NewQuotationDrawsItsNumberAndGivesItBackOnlyWhileItIsTheLast)
{
    // Another editor drawing after this one keeps the counter where it is.
    const struct {
        int drawnByOthers;
        int counterAfter;
    } cases[] = {{0, 5}, {1, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawnByOthers);
        // The second case leaves the counter at 7 and the range is shared by the loop, so each
        // round starts again from 5.
        setCompany({{"F_NextNr02", 5}});
        QString nr;
        QString caption;
        ModalScript script{[&](QWidget* modal) {
            TF_AngEdit* ed = editor(modal);
            caption = ed->windowTitle();
            nr = ed->header()->fieldByName(QStringLiteral("R_Nr"))->asString();
            // The header is already stored while the editor is open; the count of 0 after closing
            // shows that an untouched quotation is removed again.
            EXPECT_EQ(rows(QStringLiteral("Angkopf.DB")), 1);
            for (int i = 0; i < c.drawnByOthers; ++i)
                TakeNextAngebotNr();
            ed->close();
        }};
        ASSERT_TRUE(EditAngebot(QString()));
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(caption, QStringLiteral("Angebot erfassen"));
        EXPECT_EQ(nr, QStringLiteral("AN0005"));
        EXPECT_EQ(rows(QStringLiteral("Angkopf.DB")), 0);
        EXPECT_EQ(counter(), c.counterAfter);
    }
}

TEST_F(AngEditTest, LinesFromArticleAndServiceAreSummedPerVatKey)
{
    int id = 0;
    // The first step queues the work and returns; the three picks then serve the dialogs of
    // pickObject, lineArticle and lineService in that order.
    ModalScript script{inEditor([&](TF_AngEdit* ed) {
                           // A new quotation opens with the caption "Angebot erfassen"; after
                           // activate() the caption for editing is expected.
                           ed->activate();
                           EXPECT_EQ(ed->windowTitle(), QStringLiteral("Angebot bearbeiten"));
                           id = ed->header()->fieldByName(QStringLiteral("R_ID"))->asInteger();
                           EXPECT_TRUE(ed->pickObject());
                           ed->lineArticle();
                           // The article fills the line the editor stands on. The append gives the
                           // service a line of its own, so that it does not replace the article.
                           ed->lines()->append();
                           ed->lineService();
                           ed->close();
                       }),
        pick(QStringLiteral("O_Nr"), 7), pick(QStringLiteral("A_ID"), 5), pick(QStringLiteral("T_ID"), 3)};
    ASSERT_TRUE(EditAngebot(QString()));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(value("Angkopf.DB", "R_ID", id, "R_Nr").toString(), QStringLiteral("AN0005"));
    EXPECT_EQ(value("Angkopf.DB", "R_ID", id, "R_ObjektNr").toInt(), 7);
    EXPECT_EQ(value("Angkopf.DB", "R_ID", id, "R_KundenNr").toInt(), 12);
    EXPECT_EQ(value("Angkopf.DB", "R_ID", id, "R_Creator").toInt(), 1);
    // The quotation now has content, so closing keeps the number 5 and the counter stays at 6.
    EXPECT_EQ(counter(), 6);

    Table lines(MandantDataPath, QStringLiteral("AngSatz.DB"));
    lines.open();
    // S_MatID alone does not identify a line's source, because articles and services have separate
    // ids. S_PosTyp is therefore part of the key: 0 for the article, 1 for the service.
    ASSERT_TRUE(lines.locate(QStringLiteral("S_MatID;S_PosTyp"), QVariantList{5, 0}));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_Origin"))->asInteger(), 3);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_SrcNr"))->asString(), QStringLiteral("A5"));
    EXPECT_NEAR(lines.fieldByName(QStringLiteral("S_EPreis"))->asFloat(), 10.0, 0.001);
    EXPECT_NEAR(lines.fieldByName(QStringLiteral("S_BasisPreis"))->asFloat(), 6.0, 0.001);
    ASSERT_TRUE(lines.locate(QStringLiteral("S_MatID;S_PosTyp"), QVariantList{3, 1}));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_Origin"))->asInteger(), 8);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_SrcNr"))->asString(), QStringLiteral("30"));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("S_MengBez"))->asString(), QStringLiteral("Std"));

    // The service gives 100.00 net and 19.00 VAT under key 1, the article 10.00 and 0.70 under key
    // 2. Together that is 110.00 net, 19.70 VAT and 129.70 gross.
    const struct {
        const char* field;
        double expected;
    } totals[] = {{"R_Netto1", 100.0}, {"R_Mwst1", 19.0}, {"R_Netto2", 10.0}, {"R_Mwst2", 0.70},
        {"R_Netto", 110.0}, {"R_Mwst", 19.70}, {"R_Brutto", 129.70}};
    for (const auto& t : totals)
        EXPECT_NEAR(
            value("Angkopf.DB", "R_ID", id, QString::fromLatin1(t.field)).toDouble(), t.expected, 0.001)
            << t.field;
}

// Takes lines over from invoice documents twice: into a quotation that already has an object,
// where the header must stay as it is, and into a new one, which receives the header as well.
TEST_F(AngEditTest, TemplateGivesHeaderOnlyWithoutObjectAndNumbersLinesAfterTheLast)
{
    addQuotation(1, QStringLiteral("AN0001"), 3);
    addRow(QStringLiteral("Rechkopf.DB"),
        {{"R_ID", 9}, {"R_Nr", "*000009"}, {"R_KundenNr", 12}, {"R_ObjektNr", 7}, {"R_OMatch", "HAUS7"},
            {"R_Beschreibung", "Glasreinigung"}});
    // The template's lines hold quantity, price and VAT key but no amounts, so the sums expected
    // below have to be worked out when the lines are taken over.
    for (int i = 1; i <= 2; ++i)
        addRow(QStringLiteral("Rechsatz.db"),
            {{"S_ID", 90 + i}, {"S_Ref", 9}, {"S_PosNr", i * 1000000}, {"S_PosArt", 0}, {"S_PosTyp", 4},
                {"S_Menge", 2.0}, {"S_EPreis", 50.0}, {"S_MwstKz", 1}, {"S_Kurztext", "Glas"}});
    addRow(QStringLiteral("Rechkopf.DB"), {{"R_ID", 10}, {"R_Nr", "*000010"}, {"R_Beschreibung", "Leer"}});

    // An existing quotation with an object: only lines, after its own three.
    int taken = -1;
    ModalScript own{inEditor([&](TF_AngEdit* ed) {
        taken = ed->takeOverDocument(2, QStringLiteral("*000009"));
        ed->close();
    })};
    ASSERT_TRUE(EditAngebot(QStringLiteral("AN0001")));
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(value("Angkopf.DB", "R_ID", 1, "R_Beschreibung").toString(), QStringLiteral("Eigenes"));
    // Three own lines of 10.00 and two taken over at 2 x 50.00 make 30 + 200 = 230 net.
    EXPECT_NEAR(value("Angkopf.DB", "R_ID", 1, "R_Netto").toDouble(), 230.0, 0.001);
    Table lines(MandantDataPath, QStringLiteral("AngSatz.DB"));
    // The range applies to the current index, so S_IRef is chosen before setRange. The values 1 to
    // 1 then leave just the lines of quotation 1.
    lines.setIndexName(QStringLiteral("S_IRef"));
    lines.open();
    lines.setRange({1}, {1});
    QList<int> positions;
    for (lines.first(); !lines.eof(); lines.next())
        positions << lines.fieldByName(QStringLiteral("S_PosNr"))->asInteger();
    // Positions go up in steps of 1000000; the two new lines follow the last own one, 3000000.
    EXPECT_EQ(positions, QList<int>({1000000, 2000000, 3000000, 4000000, 5000000}));

    // A new quotation takes the header too; the picker of quotations leaves out its own number;
    // a document without lines says so.
    int id = 0;
    // Both flags start at the opposite of what is expected, so a picker step that never runs makes
    // the test fail.
    bool ownListed = true;
    bool otherListed = false;
    ModalScript fresh{inEditor([&](TF_AngEdit* ed) {
                          id = ed->header()->fieldByName(QStringLiteral("R_ID"))->asInteger();
                          // Opens the picker of quotations, which the second step closes without a
                          // choice. The new quotation AN0005 is already stored at this point, so
                          // leaving it out is the picker's doing.
                          ed->vorlage(0);
                          // The document without lines comes first: it gives 0 and the one message
                          // box. The quotation ends with "Glasreinigung" as its description and
                          // not "Leer", so this attempt must not keep the next one from filling
                          // the header.
                          EXPECT_EQ(ed->takeOverDocument(2, QStringLiteral("*000010")), 0);
                          EXPECT_EQ(ed->takeOverDocument(2, QStringLiteral("*000009")), 2);
                          ed->close();
                      }),
        [&](QWidget* dlg) {
            Table* t = FindChildNamed<DataSource>(dlg, "DsSelect")->dataSet();
            ownListed = t->locate(QStringLiteral("R_Nr"), QStringLiteral("AN0005"));
            otherListed = t->locate(QStringLiteral("R_Nr"), QStringLiteral("AN0001"));
            dlg->close();
        }};
    ASSERT_TRUE(EditAngebot(QString()));
    EXPECT_EQ(fresh.remaining(), 0);
    EXPECT_FALSE(ownListed);
    EXPECT_TRUE(otherListed);
    EXPECT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->texts().value(0), QStringLiteral("Es wurden keine gültigen Datensätze gefunden!"));
    EXPECT_EQ(value("Angkopf.DB", "R_ID", id, "R_ObjektNr").toInt(), 7);
    EXPECT_EQ(value("Angkopf.DB", "R_ID", id, "R_Beschreibung").toString(), QStringLiteral("Glasreinigung"));
    EXPECT_EQ(value("Angkopf.DB", "R_ID", id, "R_Nr").toString(), QStringLiteral("AN0005"));
    // Two lines of 2 x 50.00 are 200.00 net; 19 % of that is 38.00, so the gross amount is 238.00.
    EXPECT_NEAR(value("Angkopf.DB", "R_ID", id, "R_Brutto").toDouble(), 238.0, 0.001);
}

TEST_F(AngEditTest, NumberTypedInServiceModeMustBeFree)
{
    addQuotation(1, QStringLiteral("AN0001"), 1);
    addQuotation(2, QStringLiteral("AN0002"), 1);
    // The switch is global and is set before the editor opens; the number field is expected to be
    // writable in this mode.
    ServiceMode = true;
    bool taken = true;
    bool free = false;
    ModalScript script{[&](QWidget* modal) {
        TF_AngEdit* ed = editor(modal);
        auto* edit = FindChildNamed<DbEdit>(ed, "EditRNr");
        EXPECT_FALSE(edit->isReadOnly());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("AN0002"));
        // updateRecord hands the typed text to the field and tells whether it was accepted. AN0002
        // belongs to the other quotation, so this must give false.
        taken = edit->updateRecord();
        // The rejected text is still in the edit, so it is selected again for the next number to
        // replace it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("AN0077"));
        free = edit->updateRecord();
        ed->close();
    }};
    ASSERT_TRUE(EditAngebot(QStringLiteral("AN0001")));
    ServiceMode = false;
    EXPECT_FALSE(taken);
    EXPECT_TRUE(free);
    // Stops the test when no box appeared, because at(0) on an empty list is not allowed.
    ASSERT_GE(boxes->count(), 1);
    EXPECT_EQ(boxes->texts().at(0), QStringLiteral("Die eingegebene Nummmer ist bereits vergeben!"));
    EXPECT_EQ(value("Angkopf.DB", "R_ID", 1, "R_Nr").toString(), QStringLiteral("AN0077"));
    EXPECT_EQ(value("Angkopf.DB", "R_ID", 2, "R_Nr").toString(), QStringLiteral("AN0002"));
}

// Types a cover letter and then asks for output three times: a preview with the form choice
// cancelled, a print with the printer dialog cancelled, and a preview carried through. Just the
// last one may reach the report.
TEST_F(AngEditTest, CoverLetterIsSavedAndPrintedOnlyAfterFormAndPrinterAreChosen)
{
    InstallRtfCodec();
    addQuotation(1, QStringLiteral("AN0001"), 1);
    // This row gives the form choice its one variant, so a click on OK takes 11001.
    addRow(QStringLiteral("QrFrmDef.DB"),
        {{"QF_ID", 11001}, {"Q_FormType", 11000}, {"Q_SelectGroup", 11000}, {"Q_Protect", false},
            {"Q_Filename", "ORM11001.QFD"}, {"Q_Comment", "Anschreiben"}});
    QStringList reports;
    // The report entry is replaced by a recorder that notes id, preview flag and layout file name.
    // The single completed preview therefore reads "1:1:ORM11001.QFD".
    ReportEntries().PrintAngebot2Report = [&](int id, bool preview, const QString& layout) {
        reports << QStringLiteral("%1:%2:%3").arg(id).arg(preview).arg(QFileInfo(layout).fileName());
    };
    // These buttons open further modal dialogs. A direct click would keep this step from returning
    // until the dialog had closed, and the next step could not serve it; the queued click comes
    // after the return.
    const auto clickLater = [](const char* button) {
        return [button](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), QStringLiteral("F_EditAngNotes"));
            QMetaObject::invokeMethod(
                FindChildNamed<QPushButton>(modal, button), "click", Qt::QueuedConnection);
        };
    };
    const auto closeIt = [](QWidget* modal) { modal->close(); };
    const auto chooseForm = [](QWidget* modal) {
        auto* choice = qobject_cast<TF_SelForm*>(modal);
        ASSERT_NE(choice, nullptr);
        choice->OKBtn->click();
    };
    // One step belongs to each window shown: the letter dialog returns for every new attempt,
    // followed by the form choice and, for printing with a form chosen, the printer dialog. The
    // last two steps close the letter dialog and the editor.
    ModalScript script{inEditor([](TF_AngEdit* ed) { ed->coverLetter(); }),
        [](QWidget* modal) {
            EXPECT_EQ(modal->windowTitle(), QStringLiteral("Anschreiben bearbeiten"));
            auto* w = qobject_cast<TF_EditAngNotes*>(modal);
            QMetaObject::invokeMethod(
                w, [w] { w->editLetter(); }, Qt::QueuedConnection);
        },
        [](QWidget* modal) {
            // Lets the events still waiting for the newly opened window be handled before keys are
            // typed into it.
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            QTest::keyClicks(
                modal->findChild<QTextEdit*>(QStringLiteral("Editor")), QStringLiteral("Sehr geehrte"));
            modal->findChild<QToolButton*>(QStringLiteral("btnClose"))->click();
        },
        clickLater("btnVorschau"), closeIt, // the form choice cancelled
        clickLater("btnDruck"), chooseForm, closeIt, // the printer dialog cancelled
        clickLater("btnVorschau"), chooseForm, // previewed
        [](QWidget* modal) { FindChildNamed<QPushButton>(modal, "btnSchliessen")->click(); }, closeIt};
    ASSERT_TRUE(EditAngebot(QStringLiteral("AN0001")));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(reports, QStringList{QStringLiteral("1:1:ORM11001.QFD")});
    EXPECT_TRUE(
        value("Angkopf.DB", "R_ID", 1, "R_Anschreiben").toString().contains(QStringLiteral("Sehr geehrte")));
}

// The cover letter's "&Druck" goes to the printer chosen in its printer dialog: here a PDF file
// named in the dialog, not the layout's or the default printer.
TEST_F(AngEditTest, CoverLetterGoesToThePrinterChosenInTheDialog)
{
    InstallRtfCodec();
    addQuotation(1, QStringLiteral("AN0001"), 1);
    {
        // The block ends this Table's life before the editor opens the same data.
        Table t(MandantDataPath, QStringLiteral("Angkopf.DB"));
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("R_ID"), 1));
        t.edit();
        // The letter is stored ready-made as RTF, so this test can go straight to printing without
        // typing it.
        t.fieldByName(QStringLiteral("R_Anschreiben"))
            ->setAsString(QStringLiteral("{\\rtf1\\ansi Wir freuen uns auf Ihren Auftrag.}"));
        t.post();
    }
    addRow(QStringLiteral("QrFrmDef.DB"),
        {{"QF_ID", 11001}, {"Q_FormType", 11000}, {"Q_SelectGroup", 11000}, {"Q_Protect", false},
            {"Q_Filename", "ORM11001.QFD"}, {"Q_Comment", "Anschreiben"}});
    {
        // The real report runs in this test and needs a layout file for variant 11001, so one is
        // written from the unchanged design.
        TQRAngebot2 design;
        ASSERT_TRUE(SaveFormLayoutFile(PrintFormPath(11001), LayoutDocumentOf(design)));
    }
    // The entry table is shared by the whole program and another test puts a recorder into it, so
    // the real function is set here explicitly.
    ReportEntries().PrintAngebot2Report = RunAngebot2Report;
    const QString pdf = windir.path() + QStringLiteral("/anschreiben.pdf");
    ModalScript script{inEditor([](TF_AngEdit* ed) { ed->coverLetter(); }),
        [](QWidget* modal) {
            ASSERT_EQ(modal->objectName(), QStringLiteral("F_EditAngNotes"));
            QMetaObject::invokeMethod(
                FindChildNamed<QPushButton>(modal, "btnDruck"), "click", Qt::QueuedConnection);
        },
        [](QWidget* modal) {
            auto* choice = qobject_cast<TF_SelForm*>(modal);
            ASSERT_NE(choice, nullptr);
            choice->OKBtn->click();
        },
        [&pdf](QWidget* modal) {
            // Reaching this dialog by name proves that the form choice came first and that a
            // printer is asked for before anything is printed.
            ASSERT_EQ(modal->objectName(), QStringLiteral("PrintDialog1"));
            // The platform's own dialog prints to a file when no printer is installed.
            auto* file = modal->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(file, nullptr);
            file->setText(pdf);
            // The step knows the dialog as a plain QWidget, so its accept slot is called by name.
            QMetaObject::invokeMethod(modal, "accept");
        },
        [](QWidget* modal) { FindChildNamed<QPushButton>(modal, "btnSchliessen")->click(); },
        [](QWidget* modal) { modal->close(); }};
    ASSERT_TRUE(EditAngebot(QStringLiteral("AN0001")));
    EXPECT_EQ(script.remaining(), 0);
    // Checked before the text is read, so a print that went elsewhere shows up as a missing file
    // and not as missing text.
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = PdfPages(pdf).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Wir freuen uns auf Ihren Auftrag."))) << text.toStdString();
    // The print must go through without a message; the texts are listed if one appeared.
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
}

} // namespace

namespace
{

// Turns the first of two lines into a text line, tries the picker key on it in two columns, then
// deletes the other line, refusing at the first question and agreeing at the second.
TEST_F(AngEditTest, GridKeysAskBeforeDeletingAndOpenNoPickerOnTextLines)
{
    addQuotation(1, QStringLiteral("AN0001"), 2);
    {
        Table t(MandantDataPath, QStringLiteral("AngSatz.DB"));
        t.open();
        // 101 is the first line of quotation 1 by addQuotation's numbering. S_PosArt is the one
        // field changed, so the line keeps its stored 10.00.
        ASSERT_TRUE(t.locate(QStringLiteral("S_ID"), 101));
        t.edit();
        t.fieldByName(QStringLiteral("S_PosArt"))->setAsInteger(3);
        t.post();
    }
    int pickers = 0;
    // The answers are used in this order: the first Ctrl+Del is refused and leaves 2 lines, the
    // second is confirmed and leaves 1.
    boxes->enqueue({MessageAnswer::No, MessageAnswer::Yes});
    ModalScript script{inEditor([&](TF_AngEdit* ed) {
                           Table* l = ed->lines();
                           l->first(); // the text line
                           ed->Grid->setFocus();
                           ed->selectGridField(QStringLiteral("TabAngSatzS_MengBez"));
                           QTest::keyClick(ed->Grid, Qt::Key_W, Qt::AltModifier);
                           ed->selectGridField(QStringLiteral("TabAngSatzS_Menge"));
                           QTest::keyClick(ed->Grid, Qt::Key_W, Qt::AltModifier);
                           // Moves to the ordinary line, so the text line is the one that remains.
                           l->last();
                           QTest::keyClick(ed->Grid, Qt::Key_Delete, Qt::ControlModifier); // no
                           EXPECT_EQ(l->recordCount(), 2);
                           QTest::keyClick(ed->Grid, Qt::Key_Delete, Qt::ControlModifier); // yes
                           EXPECT_EQ(l->recordCount(), 1);
                           ed->close();
                       }),
        [&](QWidget* modal) {
            // This step should never run, which is why the script's remaining steps are not
            // checked. If a picker does open, it is counted and closed so that the test can go on.
            ++pickers;
            modal->close();
        }};
    ASSERT_TRUE(EditAngebot(QStringLiteral("AN0001")));
    EXPECT_EQ(pickers, 0);
    ASSERT_EQ(boxes->count(), 2);
    EXPECT_EQ(boxes->texts().at(0), QStringLiteral("Möchten Sie den Datensatz löschen?"));
    EXPECT_EQ(rows(QStringLiteral("AngSatz.DB")), 1);
    // The remaining text line still carries a price of 10.00 in its row, so a sum of 0 shows that
    // text lines are not added up.
    EXPECT_NEAR(value("Angkopf.DB", "R_ID", 1, "R_Netto").toDouble(), 0.0, 0.001);
}

} // namespace

namespace
{

// Every stored row of the table, field by field, in the order of its key.
QStringList StoredRows(const QString& table)
{
    // Reads through a table of its own to get what is stored and not what an editor holds. Values
    // are compared as text, so a null and an empty string look the same in the result.
    Table t(MandantDataPath, table);
    t.open();
    QStringList rows;
    for (t.first(); !t.eof(); t.next()) {
        QStringList values;
        for (const Field* f : t.fields())
            values << f->fieldName() + u'=' + f->value().toString();
        rows << values.join(u' ');
    }
    return rows;
}

// A stored quotation opens with the keyboard in its grid; Ctrl+PgDn leads to the line's long text
// and back, and the grid then takes its keys again.
TEST_F(AngEditTest, CtrlPgDnLeadsFromTheGridToTheLongTextAndBack)
{
    addQuotation(1, QStringLiteral("AN0001"), 2);
    ModalScript script{inEditor([&](TF_AngEdit* ed) {
        // Qt reports a focus widget just for the active window, so the editor is activated and the
        // waiting events are handled before the focus is checked.
        QApplication::setActiveWindow(ed);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), ed->Grid);
        QTest::keyClick(ed->Grid, Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), ed->MemoText);
        // From here on keys go to whichever widget has the focus, as they would from a keyboard,
        // so a focus left in the wrong place is noticed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), ed->Grid);
        // The column is noted because the start column is not fixed here; Right must move it by
        // exactly one, which shows that the grid takes keys again and is not merely focused.
        const int column = ed->Grid->currentIndex().column();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        EXPECT_EQ(ed->Grid->currentIndex().column(), column + 1);
        ed->close();
    })};
    EditAngebot(QStringLiteral("AN0001"));
    EXPECT_EQ(script.remaining(), 0);
}

TEST_F(AngEditTest, EscapeInTheArticlePickerOnAServiceLineLeavesTheLineAsItWas)
{
    // The service and an article share the id 9: the service line names no article.
    addRow(QStringLiteral("Taetig.DB"),
        {{"T_ID", 9}, {"T_Nr", 90}, {"T_Match", "UNTERHALTSREINIGUNG"}, {"T_BasisPreis", 17.85}});
    addRow(QStringLiteral("Artikel.DB"),
        {{"A_ID", 9}, {"A_ArtNo", "A9"}, {"A_ObjID", 0}, {"A_Bezeich1", "FACHBUCH"}, {"A_Preis1", 26.70},
            {"A_Mwst", 2}});
    addQuotation(1, QStringLiteral("AN0001"), 1);
    {
        Table t(MandantDataPath, QStringLiteral("AngSatz.DB"));
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("S_ID"), 101));
        t.edit();
        RowValue::SetInt(t, "S_PosTyp", 1);
        RowValue::SetInt(t, "S_MatID", 9);
        RowValue::SetInt(t, "S_Origin", 8);
        RowValue::SetStr(t, "S_Kurztext", QStringLiteral("UNTERHALTSREINIGUNG"));
        RowValue::Set(t, "S_EPreis", 17.85);
        t.post();
    }
    // Taken before the editor opens, so any change made by opening, picking or closing shows up in
    // the comparison at the end.
    const QStringList before = StoredRows(QStringLiteral("AngSatz.DB"));
    QString startKey;
    bool stillBrowsing = false;
    ModalScript script{inEditor([&](TF_AngEdit* ed) {
                           // Clicks the first line in the column that is already current, so F3
                           // acts on the service line without a change of column.
                           ClickCell(ed->Grid, 0, ed->Grid->currentIndex().column());
                           QTest::keyClick(ed->Grid, Qt::Key_F3);
                           // Read after the picker has closed: dsBrowse means that the cancelled
                           // choice did not leave the line in edit state.
                           stillBrowsing = ed->lines()->state() == dsBrowse;
                           ed->close();
                       }),
        [&](QWidget* picker) {
            EXPECT_EQ(picker->windowTitle(), QStringLiteral("Material auswählen"));
            const Table* t = FindChildNamed<DataSource>(picker, "DsSelect")->dataSet();
            // Notes the article the picker starts on, or an empty string when it lists none.
            // FACHBUCH here would mean that the service's id had been looked up among the
            // articles.
            startKey = t->isEmpty() ? QString() : RowValue::Str(*t, "A_Bezeich1");
            QTest::keyClick(picker, Qt::Key_Escape);
        }};
    ASSERT_TRUE(EditAngebot(QStringLiteral("AN0001")));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_NE(startKey.toStdString(), "FACHBUCH") << "the picker starts at the article of the service's id";
    EXPECT_TRUE(stillBrowsing);
    // The rows are joined into one text, so a failure shows the complete state before and after.
    EXPECT_EQ(
        StoredRows(QStringLiteral("AngSatz.DB")).join(u'\n').toStdString(), before.join(u'\n').toStdString());
}

} // namespace
