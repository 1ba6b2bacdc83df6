// The keys of the windows' key tables: each opens the picker, dialog or menu it is bound to, and
// none types a letter into the field or cell it was pressed in.
#include "ProgramWindowsFixture.h"
#include "masterdata/articles/Artikel.h"
#include "masterdata/objects/Objekt.h"
#include "masterdata/objects/Taetig.h"
#include "masterdata/reference/ReferenceTables.h"
#include "planning/tours/Touren.h"
#include "platform/ui/grid/DbGrid.h"
#include "sales/delivery/LSEdit.h"
#include "sales/invoices/RgEdit.h"
#include "sales/orders/AuftEdit.h"
#include "sales/quotations/AngEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace
{

// Opens one window for each row of a table of key cases, presses the row's key in one control and
// compares what came up with the row's last entry. The row's opener hands the window to a
// callback, which finds the control, gives it the focus, chooses the grid column if there is one,
// and calls Press. Shown is read before and after the key, so a letter that gets through appears
// as a changed text. The order matters: focus and column have to settle before the key, because
// the same key can open different pickers in different columns.
class KeyTables : public ProgramWindows
{
};

struct KeyCase {
    const char* where;
    // Called with the checks as a callback that receives the window to test.
    Open open;
    const char* control; // objectName of the grid or field the key is pressed in
    // Null for a plain field, and then no column is chosen.
    const char* column; // the grid's column, by field
    int key;
    Qt::KeyboardModifiers modifiers;
    // Compared in full, so a title has to match letter for letter.
    const char* opens; // title of the dialog, name of the pop-up menu, or "" for nothing
};

// What a control shows where the key was pressed: a field's text, or the grid's current cell.
QString Shown(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    // Only the current cell is read, from the model's data. Text in a cell editor that has not
    // been committed does not show here, which is why the test also looks at the focus.
    if (auto* grid = qobject_cast<DbGrid*>(control))
        return grid->currentIndex().data().toString();
    return {};
}

// Presses the key in the control; the dialog or menu it opens is noted by its title or name and
// closed again unchanged.
QString Press(QWidget* window, QWidget* control, int key, Qt::KeyboardModifiers modifiers)
{
    // Declared before the timer whose handler writes to it, so it outlives the timer.
    QString seen;
    QTimer watch;
    // A dialog that runs its own event loop keeps keyClick from returning, so it has to be noted
    // and closed from a timer that fires inside that loop. The window under test can itself be the
    // active modal widget and must not be closed, hence the comparison with it. Once a title is
    // noted, later dialogs neither replace it nor are closed here.
    QObject::connect(&watch, &QTimer::timeout, [&seen, window] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != window && seen.isEmpty()) {
            seen = modal->windowTitle();
            modal->close();
        }
    });
    // Has to run before the key is pressed: after it, a blocking dialog would leave no chance to
    // start it.
    watch.start(5);
    QTest::keyClick(control, Qt::Key(key), modifiers);
    // Lets anything the key has queued happen while the timer is still running.
    QApplication::processEvents();
    // The timer looks only at modal widgets, so a pop-up menu is still open at this point. It is
    // known by its object name, as F6 in the invoice grid gives "PopupVorlage".
    if (QWidget* popup = QApplication::activePopupWidget()) {
        seen = popup->objectName();
        popup->close();
    }
    return seen;
}

// This and the functions below only build an opener. The editor comes up when the row's open is
// called, so filling the table shows no window.
Open Quotation()
{
    return Modal([] { EditAngebot(QStringLiteral("AN1")); });
}
Open Order()
{
    return Modal([] { EditAuftrag(QStringLiteral("AU1")); });
}
Open DeliveryNote()
{
    return Modal([] { EditLieferschein(QStringLiteral("LS1"), 0, false, 0, 0); });
}
Open Invoice()
{
    return Modal([] { EditRechnung(QStringLiteral("*000001")); });
}
Open CreditNote()
{
    return Modal([] { EditGutschrift(QStringLiteral("GS1")); });
}
Open Template()
{
    return Modal([] { EditRgv(1); });
}
Open IncomingInvoice()
{
    return Modal([] { EditER(QStringLiteral("ER1")); });
}

} // namespace

TEST_F(KeyTables, EveryBoundKeyOpensWhatItIsBoundToAndTypesNothing)
{
    const char* article = "Material auswählen";
    const char* service = "Taetigkeit auswählen";
    const char* vat = "Mehrwertsteuersatz auswählen";
    const char* unit = "Mengenbezeichnung auswählen";
    const char* costType = "Kostenart wählen";
    const char* object = "Objekt auswählen";
    const char* staff = "Mitarbeiter auswählen";
    const char* terms = "Zahlungsbedingungen auswählen";
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // What a key opens depends on the editor and the column. Alt+W in GridAngSatz gives the
    // service picker in S_Menge, the VAT picker in S_Mwst and the unit picker in S_MengBez; F7
    // gives the calculation sheet in a quotation, nothing in an order and the article picker in a
    // delivery note.
    const KeyCase cases[] = {
        // Quotation editor.
        {"quotation F3", Quotation(), "GridAngSatz", "S_Menge", Qt::Key_F3, none, article},
        {"quotation F4", Quotation(), "GridAngSatz", "S_Menge", Qt::Key_F4, none, service},
        {"quotation Alt+W quantity", Quotation(), "GridAngSatz", "S_Menge", Qt::Key_W, alt, service},
        {"quotation Alt+W rate", Quotation(), "GridAngSatz", "S_Mwst", Qt::Key_W, alt, vat},
        {"quotation Alt+W unit", Quotation(), "GridAngSatz", "S_MengBez", Qt::Key_W, alt, unit},
        {"quotation F7", Quotation(), "GridAngSatz", "S_Menge", Qt::Key_F7, none,
            "Angebots-Kalkulationsblatt"},
        {"quotation F9", Quotation(), "GridAngSatz", "S_Menge", Qt::Key_F9, none, "Anschreiben bearbeiten"},
        {"quotation Alt+W payment terms", Quotation(), "EditZahlBedID", nullptr, Qt::Key_W, alt, terms},
        {"quotation Alt+W article number", Quotation(), "EditSrcNr", nullptr, Qt::Key_W, alt, article},
        // Order editor.
        {"order F3", Order(), "GridAuftSatz", "S_Menge", Qt::Key_F3, none, article},
        {"order F4", Order(), "GridAuftSatz", "S_Menge", Qt::Key_F4, none, service},
        {"order F7 swallowed", Order(), "GridAuftSatz", "S_Menge", Qt::Key_F7, none, ""},
        {"order Alt+W unit", Order(), "GridAuftSatz", "S_MengBez", Qt::Key_W, alt, unit},
        // Delivery-note editor.
        {"delivery note F3", DeliveryNote(), "GridLSSatz", "S_Menge", Qt::Key_F3, none, article},
        {"delivery note F4", DeliveryNote(), "GridLSSatz", "S_Menge", Qt::Key_F4, none, service},
        {"delivery note F6", DeliveryNote(), "GridLSSatz", "S_Menge", Qt::Key_F6, none, "PopupVorlage"},
        {"delivery note F7", DeliveryNote(), "GridLSSatz", "S_Menge", Qt::Key_F7, none, article},
        {"delivery note F8", DeliveryNote(), "GridLSSatz", "S_Menge", Qt::Key_F8, none,
            "Fremdleistung auswählen"},
        // Invoice editor.
        {"invoice F3", Invoice(), "GridRechSatz", "S_Menge", Qt::Key_F3, none, article},
        {"invoice F4", Invoice(), "GridRechSatz", "S_Menge", Qt::Key_F4, none, service},
        {"invoice F5", Invoice(), "GridRechSatz", "S_Menge", Qt::Key_F5, none, costType},
        {"invoice F6", Invoice(), "GridRechSatz", "S_Menge", Qt::Key_F6, none, "PopupVorlage"},
        {"invoice Alt+W VAT", Invoice(), "GridRechSatz", "S_MwstKz", Qt::Key_W, alt, vat},
        {"invoice Alt+W payment terms", Invoice(), "EditZahlBed", nullptr, Qt::Key_W, alt, terms},
        // Credit-note editor.
        {"credit note F4", CreditNote(), "GridGsSatz", "S_Menge", Qt::Key_F4, none, service},
        {"credit note F5", CreditNote(), "GridGsSatz", "S_Menge", Qt::Key_F5, none, costType},
        {"credit note F6", CreditNote(), "GridGsSatz", "S_Menge", Qt::Key_F6, none, "PopupVorlage"},
        {"credit note Alt+W rate", CreditNote(), "GridGsSatz", "S_Mwst", Qt::Key_W, alt, vat},
        // Recurring-invoice template editor.
        {"template F4", Template(), "GridRgvSatz", "S_Menge", Qt::Key_F4, none, service},
        {"template Alt+W unit", Template(), "GridRgvSatz", "S_MengBez", Qt::Key_W, alt, unit},
        {"template Alt+W cost type", Template(), "EditKostenart", nullptr, Qt::Key_W, alt, costType},
        // Incoming-invoice editor.
        {"incoming invoice F4", IncomingInvoice(), "GridERSatz", "S_Menge", Qt::Key_F4, none, object},
        {"incoming invoice F5", IncomingInvoice(), "GridERSatz", "S_Menge", Qt::Key_F5, none, costType},
        // Master data.
        {"article Alt+W cost type", NonModal<TF_Artikel>([] { ShowArtikelForm(0, 0); }, F_Artikel),
            "DBEditA_Kostart", nullptr, Qt::Key_W, alt, costType},
        {"article Alt+W cost-type text", NonModal<TF_Artikel>([] { ShowArtikelForm(0, 0); }, F_Artikel),
            "DBEditKostartText", nullptr, Qt::Key_W, alt, costType},
        {"service Alt+W cost type", NonModal<TF_Taetig>([] { ShowTaetigForm(); }, F_Taetig), "DBEdKostart",
            nullptr, Qt::Key_W, alt, costType},
        {"object Alt+W customer", NonModal<TF_Objekt>([] { ShowObjektForm(); }, F_Objekt), "GridObjekt",
            "O_Kunde", Qt::Key_W, alt, "Kunden auswählen"},
        {"cost types Alt+W VAT", Modal([] { ShowKostartForm(); }), "GridKostart", "A_MwstKz", Qt::Key_W, alt,
            vat},
        // Tours.
        {"tour Alt+W staff", NonModal<TF_Tour>([] { ShowTourForm(); }, F_Tour), "GridTour", "TO_PersonalName",
            Qt::Key_W, alt, staff},
        {"tour Alt+K next date", NonModal<TF_Tour>([] { ShowTourForm(); }, F_Tour), "GridTour", "TO_NextDate",
            Qt::Key_K, alt, "Kalender"},
        {"tour Alt+W object", NonModal<TF_Tour>([] { ShowTourForm(); }, F_Tour), "GridTourObj", "TO_Objekt",
            Qt::Key_W, alt, object},
    };
    for (const KeyCase& c : cases) {
        // Puts the row's name into any failure reported from within the callback.
        SCOPED_TRACE(c.where);
        // A failed ASSERT in the callback leaves only the callback, so the loop still goes on to
        // the following rows.
        c.open([&c](QWidget* window) {
            auto* control = window->findChild<QWidget*>(QLatin1String(c.control));
            ASSERT_NE(control, nullptr) << c.control;
            // Keys reach shortcuts only in the active window, as at a real desk; the window's own
            // activation settles before the column is chosen.
            QApplication::setActiveWindow(window);
            control->setFocus();
            QApplication::processEvents();
            if (auto* grid = qobject_cast<DbGrid*>(control); grid && c.column) {
                // Checked before the index is used, so a misspelt field name fails here and not as
                // a wrong picker.
                ASSERT_GE(grid->columnIndexOfField(QLatin1String(c.column)), 0) << c.column;
                grid->setSelectedIndex(grid->columnIndexOfField(QLatin1String(c.column)));
                QApplication::processEvents();
                // Confirms that the choice held after the events ran. Were S_Menge still current,
                // Alt+W meant for S_Mwst would bring up the service picker instead of the VAT one.
                ASSERT_EQ(grid->selectedFieldName(), QLatin1String(c.column));
            }
            // Read only after the column is chosen, so that moving to another cell does not count
            // as a change.
            const QString before = Shown(control);
            // The expected titles hold umlauts as UTF-8. Read as Latin-1, the two bytes of "ä"
            // would become two characters and the comparison would fail.
            EXPECT_EQ(Press(window, control, c.key, c.modifiers), QString::fromUtf8(c.opens));
            EXPECT_EQ(Shown(control), before) << "nothing typed";
            // An open cell editor is a child of the grid that holds the focus. Focus on the grid
            // itself, or on no widget, passes.
            if (auto* grid = qobject_cast<DbGrid*>(control)) {
                const QWidget* focus = QApplication::focusWidget();
                EXPECT_FALSE(focus && focus != grid && grid->isAncestorOf(focus)) << "no cell editor open";
            }
        });
    }
}
