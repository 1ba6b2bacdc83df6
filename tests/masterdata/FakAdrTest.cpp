/*
 * Exercises the dialog that edits the address and texts of a stored document header. A test puts
 * the module's header table on a row with header(), queues the steps for each modal window in a
 * ModalScript, opens the dialog on that table and then reads the file back with stored(). The
 * steps run while the opening call is still blocking, so they have to be queued beforehand. The
 * tests also follow the ways that lead out of the dialog: the booking before it, the chooser for
 * head and foot texts, and the pop-up text editor.
 */
#include "masterdata/partners/FakAdr.h"

#include "RechHeadFixture.h"
#include "core/data/Datamod1.h"
#include "core/documents/DataToolRechBooking.h"
#include "core/documents/DocumentUiHooks.h"
#include "masterdata/partners/RechHead.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbRichEdit.h"

#include <QAction>
#include <QDate>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace
{

// Customer 12 and its object 7 with their addresses, a quotation 3 and an invoice 1 of them.
class FakAdrTest : public RechHeadFixture
{
protected:
    void SetUp() override
    {
        RechHeadFixture::SetUp();
        addRow(QStringLiteral("Kunden.DB"),
            {{"K_ID", 1}, {"K_Nr", 12}, {"K_Name1", "Hausverwaltung Süd"}, {"K_Strasse", "Am Markt 1"},
                {"K_Plz", "80331"}, {"K_Ort", "München"}});
        addRow(QStringLiteral("Objekte.DB"),
            {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 12}, {"O_Name1", "Lindenhof"},
                {"O_Strasse", "Lindenweg 4"}, {"O_Plz", "80333"}, {"O_Ort", "München"}});
        // "Alte Anschrift" matches neither the customer nor the object, so a later value shows
        // where the address came from.
        const QVariantMap common = {{"R_KundenNr", 12}, {"R_ObjektNr", 7}, {"R_OName1", "Alte Anschrift"},
            {"R_DatumErstell", QDate(2026, 3, 2)}, {"R_Netto", 300.0}, {"R_Mwst", 57.0}, {"R_Brutto", 357.0},
            {"R_KFID", 5}, {"R_KopfText", kOwnKopf}, {"R_FussText", kOwnFuss}};
        QVariantMap angebot = common;
        angebot.insert({{"R_ID", 3}, {"R_Nr", "AN-0003"}});
        addRow(QStringLiteral("AngKopf.DB"), angebot);
        QVariantMap rechnung = common;
        // The print date, 15 March, differs from the creation date, 2 March, so the date shown in
        // the dialog tells which field it uses. The invoice starts unbooked, with a provisional
        // number.
        rechnung.insert(
            {{"R_ID", 1}, {"R_Nr", "*000001"}, {"R_DatumDruck", QDate(2026, 3, 15)}, {"R_Buchung", 0}});
        addRow(QStringLiteral("Rechkopf.DB"), rechnung);
        // With counter 1 and this format, booking has to give RG-26-0001: jj becomes the two-digit
        // year and 0000 the padded counter.
        Table firma(MandantDataPath, QStringLiteral("Firmen"));
        firma.open();
        firma.first();
        firma.edit();
        firma.fieldByName(QStringLiteral("F_NextNrRg"))->setAsInteger(1);
        firma.fieldByName(QStringLiteral("F_FormatNrRg"))->setAsString(QStringLiteral("RG-jj-0000"));
        firma.post();
    }

    // The module's header table on the row.
    Table* header(Table* t, int id)
    {
        // The table is refreshed before the search, so that rows written through other Table
        // objects are found. A missing row records a failure, but the table is still returned.
        if (!t->isActive())
            t->open();
        t->refresh();
        EXPECT_TRUE(t->locate(QStringLiteral("R_ID"), id));
        return t;
    }

    // Reads through a Table of its own, so an edit still pending in the dialog's table does not
    // count. A missing row gives an invalid QVariant, which reads as an empty string or 0.
    static QVariant stored(const char* table, int id, const char* field)
    {
        Table t(MandantDataPath, QString::fromLatin1(table));
        t.open();
        if (!t.locate(QStringLiteral("R_ID"), id))
            return {};
        return t.fieldByName(QString::fromLatin1(field))->value();
    }

    // For another kind of window the cast gives null, and the failure names the window that came
    // up instead.
    static TF_FakAdr* dialog(QWidget* modal)
    {
        auto* d = qobject_cast<TF_FakAdr*>(modal);
        EXPECT_NE(d, nullptr) << (modal ? modal->objectName().toStdString() : std::string("none"));
        return d;
    }

    // Raw strings keep the RTF backslashes as they are; \'df is the RTF hex escape for ß.
    static inline const QString kOwnKopf = QStringLiteral(R"({\rtf1\ansi Eigener Kopf})");
    static inline const QString kOwnFuss = QStringLiteral(R"({\rtf1\ansi Eigener Fu\'df})");
};

} // namespace

TEST_F(FakAdrTest, PrintedDocumentsShowThePrintDate)
{
    // Pointers to members let the table be picked from the module at run time with dm().*c.table.
    const struct {
        Table* TDataModule1::*table;
        const char* field;
    } cases[] = {
        {&TDataModule1::TabAngKopf, "R_DatumErstell"},
        {&TDataModule1::TabAuftKopf, "R_DatumErstell"},
        {&TDataModule1::TabLSKopf, "R_DatumErstell"},
        {&TDataModule1::TabOposten, "R_DatumDruck"},
        {&TDataModule1::TabRechKopf, "R_DatumDruck"},
        {&TDataModule1::TabGsKopf, "R_DatumDruck"},
    };
    for (const auto& c : cases) {
        const QString name = (dm().*c.table)->tableName();
        EXPECT_EQ(FakAdrDateField(name), QString::fromLatin1(c.field)) << name.toStdString();
        // The upper-case spelling must give the same field, so the lookup may not depend on the
        // case of the table name.
        EXPECT_EQ(FakAdrDateField(name.toUpper()), QString::fromLatin1(c.field)) << name.toStdString();
    }
    QString shown;
    ModalScript script{[&](QWidget* modal) {
        TF_FakAdr* d = dialog(modal);
        shown = d->DBEditDatum->text();
        d->reject();
    }};
    // Goes through the hook in DocumentUi(), where the other tests call ShowFakAdrDialog directly.
    DocumentUi().ShowFakAdrDialog(*header(dm().TabRechKopf, 1));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(shown, QStringLiteral("15.03.2026"));
}

TEST_F(FakAdrTest, AddressOfAQuotationIsEditedAndStoredOnlyWithUebernehmen)
{
    struct Case {
        const char* name;
        bool post;
        const char* expected;
    };
    // Both rounds use the same row, so the one without storing has to come first; after the other,
    // "Alte Anschrift" would be gone.
    const Case cases[] = {
        {"closed without storing", false, "Alte Anschrift"},
        {"stored", true, "Neue Anschrift"},
    };
    for (const Case& c : cases) {
        bool fixedReadOnly = false;
        ModalScript script{[&](QWidget* modal) {
            TF_FakAdr* d = dialog(modal);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Adressdaten ändern"));
            fixedReadOnly = d->DBEditNr->isReadOnly() && d->DBEditObjektNr->isReadOnly()
                && d->DBEditDatum->isReadOnly()
                && d->findChild<DbEdit*>(QStringLiteral("DBEditBrutto"))->isReadOnly();
            d->DBEditName1->setFocus();
            // Everything is selected so that the typed text replaces the old address instead of
            // being added to it.
            d->DBEditName1->selectAll();
            QTest::keyClicks(d->DBEditName1, QStringLiteral("Neue Anschrift"));
            if (c.post)
                d->btnPost->click();
            // Both rounds leave through reject(). A text posted before stays stored, an unposted
            // one is dropped.
            d->reject();
        }};
        ShowFakAdrDialog(*header(dm().TabAngKopf, 3));
        EXPECT_EQ(script.remaining(), 0) << c.name;
        EXPECT_TRUE(fixedReadOnly) << c.name;
        EXPECT_EQ(stored("AngKopf.DB", 3, "R_OName1").toString(), QString::fromUtf8(c.expected)) << c.name;
        EXPECT_EQ(stored("AngKopf.DB", 3, "R_Nr").toString(), QStringLiteral("AN-0003")) << c.name;
        EXPECT_EQ(CurrentFakAdr(), nullptr) << c.name;
    }
}

TEST_F(FakAdrTest, BookedInvoiceTakesOverTheCustomerAddressAndKeepsNumberAndAmounts)
{
    ASSERT_TRUE(BookRechnung(dm(), *header(dm().TabRechKopf, 1)));
    const QString number = stored("Rechkopf.DB", 1, "R_Nr").toString();
    ASSERT_EQ(number, QStringLiteral("RG-26-0001"));
    ModalScript script{[&](QWidget* modal) {
        TF_FakAdr* d = dialog(modal);
        // The address is checked after reject() without a click on btnPost, so choosing it must
        // store it by itself.
        d->PopupAdresse->findChild<QAction*>(QStringLiteral("AdresseWaehlen1"))->trigger();
        EXPECT_EQ(d->DBEditName1->text(), QStringLiteral("Hausverwaltung Süd"));
        d->reject();
    }};
    ShowFakAdrDialog(*header(dm().TabRechKopf, 1));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(stored("Rechkopf.DB", 1, "R_OName1").toString(), QStringLiteral("Hausverwaltung Süd"));
    // "Am Markt 1" is the customer's street; the object's would be "Lindenweg 4".
    EXPECT_EQ(stored("Rechkopf.DB", 1, "R_OStrasse").toString(), QStringLiteral("Am Markt 1"));
    EXPECT_EQ(stored("Rechkopf.DB", 1, "R_Nr").toString(), number);
    EXPECT_EQ(stored("Rechkopf.DB", 1, "R_Buchung").toInt(), 1);
    EXPECT_NEAR(stored("Rechkopf.DB", 1, "R_Brutto").toDouble(), 357.0, 1e-9);
}

TEST_F(FakAdrTest, HeadAndFootTextsAreReplacedOnlyByAConfirmedDefinition)
{
    struct Case {
        const char* name;
        std::optional<int> confirm; // none: the chooser is cancelled
        int kfid;
        QString kopf, fuss;
    };
    // R_KFID is 5 before and after every case, so only the two texts show whether the definition
    // was taken over. The confirmed case stands last because it overwrites the document's own
    // texts.
    const Case cases[] = {
        {"cancelled: the document's own texts stay", std::nullopt, 5, kOwnKopf, kOwnFuss},
        {"definition 0 changes nothing", 0, 5, kOwnKopf, kOwnFuss},
        {"definition 5 confirmed", 5, 5, kKopf5, kFuss5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int startedOn = -1;
        ModalScript script{[&](QWidget* modal) {
                               TF_FakAdr* d = dialog(modal);
                               // Queued, so that the click runs after this step has returned. A
                               // direct click would open the chooser from inside the first step.
                               QMetaObject::invokeMethod(d->btnKopfWaehlen, "click", Qt::QueuedConnection);
                           },
            [&](QWidget* modal) {
                auto* w = qobject_cast<TF_RechHead*>(modal);
                ASSERT_NE(w, nullptr);
                // The chooser is expected to start on the definition the document already carries,
                // here R_KFID 5.
                startedOn = w->TabRgHDef->fieldByName(QStringLiteral("RH_ID"))->asInteger();
                if (!c.confirm) {
                    w->btnCancel->click();
                    return;
                }
                ASSERT_TRUE(w->TabRgHDef->locate(QStringLiteral("RH_ID"), *c.confirm));
                w->btnOK->click();
            },
            [&](QWidget* modal) {
                // Once the chooser has closed, the dialog is the active modal window again and
                // gets the third step.
                TF_FakAdr* d = dialog(modal);
                d->ActionPost->trigger();
                d->reject();
            }};
        ShowFakAdrDialog(*header(dm().TabAngKopf, 3));
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(startedOn, 5);
        EXPECT_EQ(stored("AngKopf.DB", 3, "R_KFID").toInt(), c.kfid);
        EXPECT_EQ(stored("AngKopf.DB", 3, "R_KopfText").toString(), c.kopf);
        EXPECT_EQ(stored("AngKopf.DB", 3, "R_FussText").toString(), c.fuss);
    }
}

TEST_F(FakAdrTest, LeadInTextIsEditedThroughThePopUpEditor)
{
    ModalScript script{[&](QWidget* modal) {
                           TF_FakAdr* d = dialog(modal);
                           // Queued for the same reason as the chooser: the click opens another
                           // modal window. It goes to the viewport, since that is where a Qt
                           // scroll area receives its mouse events.
                           QMetaObject::invokeMethod(
                               d, [d] { QTest::mouseClick(d->DBReVorspann->viewport(), Qt::LeftButton); },
                               Qt::QueuedConnection);
                       },
        typeInEditor(QStringLiteral("Wir bieten an:")), [&](QWidget* modal) { dialog(modal)->reject(); }};
    // The last step only rejects the dialog, so the text from the editor must have been stored
    // without btnPost.
    ShowFakAdrDialog(*header(dm().TabAngKopf, 3));
    EXPECT_EQ(script.remaining(), 0);
    const QString text = stored("AngKopf.DB", 3, "R_VorspannText").toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("{\\rtf"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Wir bieten an:"))) << text.toStdString();
}

TEST_F(FakAdrTest, HeaderWithoutStoredRowShowsNothing)
{
    // SetUp writes no row for this table, so it is open but empty.
    Table* gs = dm().TabGsKopf;
    if (!gs->isActive())
        gs->open();
    ASSERT_TRUE(gs->isEmpty());
    bool shown = false;
    ModalScript script{[&](QWidget* modal) {
        shown = true;
        modal->close();
    }};
    ShowFakAdrDialog(*gs);
    // Gives a window opened with a delay the chance to appear before the check that none was
    // shown.
    QApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_EQ(CurrentFakAdr(), nullptr);
}
