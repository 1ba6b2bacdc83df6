// The keys a window shows work from wherever the keyboard is in it: Ctrl+PgDn goes into the
// detail page's first input (or the one the window names), a letter given twice goes to the
// field before a page or a button, Alt+K prints from the list grid, "W&ählen" leaves the keyboard
// where J and N mark, Shift+F10 opens the context menu, and a new document starts in a field.
#include "ProgramWindowsFixture.h"
#include "accounts/credit/Gutschrift.h"
#include "core/startup/Globals.h"
#include "masterdata/objects/Objekt.h"
#include "masterdata/objects/Taetig.h"
#include "masterdata/partners/Kunden.h"
#include "masterdata/staff/Personal.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "sales/invoices/Rechnung.h"
#include "sales/orders/AuftEdit.h"
#include "sales/quotations/AngEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace
{

class WindowKeys : public ProgramWindows
{
};

struct KeyCase {
    const char* where;
    Open open;
    const char* page; // objectName of the detail page shown first, or nullptr
    const char* control; // objectName of the control the keyboard is in, or nullptr: where the window put it
    int key; // 0: no key, the window as it opened
    Qt::KeyboardModifiers modifiers;
    const char* focus; // objectName of the control with the keyboard afterwards, or nullptr
    const char* opens; // title of a dialog, name of a pop-up menu or text of a box, or ""
};

QString FocusName()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

// Presses the key where the keyboard is; what it brings up is noted (a dialog by its title, a
// pop-up menu by its name, a box by its text) and closed again unchanged.
QString Press(QWidget* window, int key, Qt::KeyboardModifiers modifiers, ScriptedMessageBackend& boxes)
{
    QString seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&seen, window] {
        if (!seen.isEmpty())
            return;
        if (QWidget* popup = QApplication::activePopupWidget()) {
            seen = popup->objectName();
            popup->close();
        } else if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) {
            seen = modal->windowTitle();
            modal->close();
        }
    });
    watch.start(5);
    const int boxesBefore = boxes.count();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    // A button pressed by its letter comes up, and acts, a moment later.
    const auto buttons = window->findChildren<QAbstractButton*>();
    EXPECT_TRUE(QTest::qWaitFor(
        [&buttons] {
            return std::none_of(
                buttons.begin(), buttons.end(), [](const QAbstractButton* b) { return b->isDown(); });
        },
        120000));
    QApplication::processEvents();
    if (QWidget* popup = QApplication::activePopupWidget(); popup && seen.isEmpty()) {
        seen = popup->objectName();
        popup->close();
    }
    if (seen.isEmpty() && boxes.count() > boxesBefore)
        seen = boxes.last().text;
    return seen;
}

} // namespace

TEST_F(WindowKeys, EveryKeyReachesWhatTheWindowShowsFromWhereverTheKeyboardIs)
{
    ScopedMessageScript boxes;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const auto services = [] { return NonModal<TF_Taetig>([] { ShowTaetigForm(); }, F_Taetig); };
    const auto customers = [] { return NonModal<TF_Kunden>([] { ShowKundenForm(); }, F_Kunden); };
    const auto objects = [] { return NonModal<TF_Objekt>([] { ShowObjektForm(); }, F_Objekt); };
    const auto staff = [] { return NonModal<TF_Personal>([] { ShowPersonalForm(); }, F_Personal); };
    const auto invoices = [] { return Modal([] { ShowRechnungForm(); }); };
    const auto creditNotes = [] { return Modal([] { ShowGutschriftForm(); }); };
    const auto newOrder = [] { return Modal([] { EditAuftrag(QString()); }); };
    const auto newQuotation = [] { return Modal([] { EditAngebot(QString()); }); };
    const KeyCase cases[] = {
        // Grid and detail pages.
        {"services Ctrl+PgDn", services(), nullptr, "GridTaetig", Qt::Key_PageDown, ctrl, "DBEdCalcBasis",
            ""},
        {"customers Ctrl+PgDn", customers(), "TsGrunddaten", "GridKunden", Qt::Key_PageDown, ctrl,
            "DBEditK_Nr", ""},
        {"customers Ctrl+PgDn from the search box", customers(), "TsGrunddaten", "EditSearch",
            Qt::Key_PageDown, ctrl, "DBEditK_Nr", ""},
        {"customers Ctrl+PgUp", customers(), "TsGrunddaten", "DBEditK_Name1", Qt::Key_PageUp, ctrl,
            "GridKunden", ""},
        {"customers page by its letter", customers(), "TsGrunddaten", "GridKunden", Qt::Key_B, alt,
            "DBLuCbBankname", ""},
        // One letter twice in a window.
        {"objects Alt+V: the field before the preview button", objects(), "TsFaktura", "GridObjekt",
            Qt::Key_V, alt, "DBEditOVertragsbeginn", ""},
        {"staff Alt+C: the search word before the page", staff(), "TsGrunddaten", "GridPersonal", Qt::Key_C,
            alt, "DBEditP_Match", ""},
        {"staff Alt+C again: the wage page", staff(), "TsGrunddaten", "DBEditP_Match", Qt::Key_C, alt,
            "DBEditP_StundenProTag", ""},
        // The lists' print key from their grid.
        {"invoices Alt+K in the list", invoices(), nullptr, "GridRgKopf", Qt::Key_K, alt, nullptr,
            "Es sind keine Sätze markiert!"},
        {"credit notes Alt+K in the list", creditNotes(), nullptr, "GridGsKopf", Qt::Key_K, alt, nullptr,
            "Es sind keine Sätze markiert!"},
        {"invoices W&ählen", invoices(), nullptr, "EditSearch", Qt::Key_Adiaeresis, alt, "GridRgKopf", ""},
        {"invoices Shift+F10", invoices(), nullptr, "GridRgKopf", Qt::Key_F10, Qt::ShiftModifier, nullptr,
            "PopupMenu1"},
        // A new document starts in a field; its keys work at once.
        {"new order opens in a field", newOrder(), nullptr, nullptr, 0, none, "EditObjektNr", ""},
        {"new order F6", newOrder(), nullptr, nullptr, Qt::Key_F6, none, nullptr, "PopupVorlage"},
        {"new quotation F6", newQuotation(), nullptr, nullptr, Qt::Key_F6, none, nullptr, "PopupVorlage"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.where);
        c.open([&c, &boxes](QWidget* window) {
            // Keys reach shortcuts only in the active window, as at a real desk.
            QApplication::setActiveWindow(window);
            QApplication::processEvents();
            if (c.page) {
                auto* page = window->findChild<QWidget*>(QLatin1String(c.page));
                ASSERT_NE(page, nullptr) << c.page;
                for (QWidget* w = page; w; w = w->parentWidget())
                    if (auto* pages = qobject_cast<QTabWidget*>(w)) {
                        pages->setCurrentWidget(page);
                        break;
                    }
            }
            if (c.control) {
                auto* control = window->findChild<QWidget*>(QLatin1String(c.control));
                ASSERT_NE(control, nullptr) << c.control;
                control->setFocus();
                QApplication::processEvents();
                ASSERT_EQ(QApplication::focusWidget(), control);
            }
            ASSERT_NE(QApplication::focusWidget(), nullptr) << "the keyboard is somewhere in the window";
            if (c.key != 0) {
                EXPECT_EQ(Press(window, c.key, c.modifiers, boxes.backend()).toStdString(), c.opens);
            }
            if (c.focus) {
                EXPECT_EQ(FocusName().toStdString(), c.focus);
            }
        });
    }
}

TEST_F(WindowKeys, AfterWaehlenJMarksTheInvoiceAndAltKStillPrints)
{
    ScopedMessageScript boxes;
    Modal([] { ShowRechnungForm(); })([&boxes](QWidget* window) {
        QApplication::setActiveWindow(window);
        auto* search = window->findChild<QWidget*>(QStringLiteral("EditSearch"));
        ASSERT_NE(search, nullptr);
        search->setFocus();
        QApplication::processEvents();
        Press(window, Qt::Key_Adiaeresis, Qt::AltModifier, boxes.backend());
        EXPECT_EQ(FocusName().toStdString(), "GridRgKopf");
        Press(window, Qt::Key_J, Qt::NoModifier, boxes.backend());
        // While marking, Alt+K is the print button's: it asks about the one marked invoice.
        boxes->enqueue(MessageAnswer::No);
        EXPECT_EQ(Press(window, Qt::Key_K, Qt::AltModifier, boxes.backend()),
            QStringLiteral(
                "Sie haben 1 Rechnungen gewählt.\rMöchten Sie diese Rechnung(en) wirklich drucken?"));
    });
    Table stored(MandantDataPath, QStringLiteral("Rechkopf.DB"));
    stored.open();
    ASSERT_TRUE(stored.locate(QStringLiteral("R_Nr"), QStringLiteral("*000001")));
    EXPECT_TRUE(stored.fieldByName(QStringLiteral("R_Selected"))->asBoolean());
}
