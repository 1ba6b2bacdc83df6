// The object, customer and supplier pickers of every document editor open beside the editor, at
// its left and top plus the editor's offsets, with the list height of their kind, never over the
// header fields at a fixed place of the screen.
#include "RechnungListFixture.h"
#include "accounts/credit/GsEdit.h"
#include "accounts/docframe/DocumentEditorWindow.h"
#include "accounts/incoming/RecheinED.h"
#include "accounts/templates/RgvEdit.h"
#include "core/startup/Rights.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "sales/delivery/LSEdit.h"
#include "sales/invoices/RgEdit.h"
#include "sales/orders/AuftEdit.h"
#include "sales/quotations/AngEdit.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"
#include "support/WidgetFind.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace
{

class HeaderPickerPlaces : public RechnungListTest
{
protected:
    void SetUp() override
    {
        RechnungListTest::SetUp();
        for (TRightFunction f = 1; f < 64; ++f)
            CurrentUser.rights[f] = AllRightBits;
        addRow(QStringLiteral("Kunden.DB"), {{"K_ID", 12}, {"K_Nr", 12}, {"K_Match", "MUSTER"}});
        addRow(QStringLiteral("Objekte.DB"),
            {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 12}, {"O_Aktiv", true}, {"O_Match", "HAUS7"}});
        addRow(QStringLiteral("Liefrnt.DB"), {{"K_ID", 5}, {"K_Nr", 50}, {"K_Match", "LIEFERANT"}});
        RegisterAngEditHooks();
        RegisterAuftEditHooks();
        RegisterLSEditHooks();
        RegisterRgEditHooks();
        RegisterGsEditHooks();
    }
};

// Where a picker opened against its editor, and its list height.
struct PickerSeen {
    QString caption;
    QPoint offset;
    int listHeight = 0;

    bool operator==(const PickerSeen&) const = default;
};

void PrintTo(const PickerSeen& p, std::ostream* os)
{
    *os << p.caption.toStdString() << " at +" << p.offset.x() << ",+" << p.offset.y() << " height "
        << p.listHeight;
}

// The picker as it opened against the editor.
PickerSeen SeenAgainst(const QWidget& picker, const QWidget& editor)
{
    const DbGrid* list = picker.findChild<DbGrid*>();
    return {picker.windowTitle(), picker.frameGeometry().topLeft() - editor.frameGeometry().topLeft(),
        list ? list->height() : 0};
}

TEST_F(HeaderPickerPlaces, PickersOpenBesideTheirEditorAtTheirKindsPlace)
{
    using Open = std::function<void()>;
    const QPoint objekt(40, 140);
    const struct {
        const char* editor;
        Open openNew;
        QVector<PickerSeen> expected;
    } editors[] = {
        {"F_AngEdit", [] { EditAngebot(QString()); },
            {{"Objekt auswählen", objekt, 340}, {"Kunden auswählen", {200, 240}, 340}}},
        {"F_AuftEdit", [] { EditAuftrag(QString()); },
            {{"Objekt auswählen", objekt, 340}, {"Kunden auswählen", {200, 140}, 340}}},
        {"F_LSEdit", [] { EditLieferschein(QString(), 0, false, 0, 0); },
            {{"Objekt auswählen", objekt, 340}, {"Kunden auswählen", {200, 240}, 340}}},
        {"F_RgEdit", [] { EditRechnung(QString()); },
            {{"Objekt auswählen", objekt, 340}, {"Kunden auswählen", {200, 240}, 340}}},
        {"F_GsEdit", [] { EditGutschrift(QString()); },
            {{"Objekt auswählen", objekt, 340}, {"Kunden auswählen", {200, 240}, 260}}},
        {"F_RgvEdit", [] { EditRgv(0); },
            {{"Objekt auswählen", objekt, 340}, {"Kunden auswählen", {200, 240}, 340}}},
        {"F_EREdit", [] { EditER(QString()); },
            {{"Lieferanten auswählen", objekt, 340}, {"Objekt auswählen", objekt, 340}}},
    };
    for (const auto& e : editors) {
        SCOPED_TRACE(e.editor);
        QVector<PickerSeen> seen;
        QPointer<QWidget> editor;
        // Looks at the picker and leaves it by the button: the first takes its row, so that the
        // customer may be chosen next.
        auto look = [&](const char* button) {
            return [&, button](QWidget* picker) {
                seen.append(SeenAgainst(*picker, *editor));
                FindChildNamed<QPushButton>(picker, button)->click();
            };
        };
        const bool incoming = QLatin1String(e.editor) == QLatin1String("F_EREdit");
        // A gesture on the editor, after the step that makes it: the picker it opens is the next
        // step's window.
        auto onEditor = [&](std::function<void(QWidget&)> gesture) {
            return [&, gesture](QWidget* modal) {
                editor = modal;
                QMetaObject::invokeMethod(
                    modal, [modal, gesture] { gesture(*modal); }, Qt::QueuedConnection);
            };
        };
        auto doubleClick = [](const char* name) {
            return [name](QWidget& ed) {
                DbEdit* field = FindChildNamed<DbEdit>(&ed, name);
                DoubleClickAt(field, field->rect().center());
            };
        };
        ModalScript script({onEditor(doubleClick(incoming ? "EditLieferant" : "EditObjektNr")), look("btnOK"),
            onEditor(incoming ? std::function<void(QWidget&)>([](QWidget& ed) {
                DbGrid* lines = static_cast<DocumentEditorWindow&>(ed).Grid;
                lines->setFocus();
                QTest::keyClick(lines, Qt::Key_F4);
            })
                              : doubleClick("EditKundenNr")),
            look("btnCancel"), [](QWidget* modal) { modal->close(); }});
        e.openNew();
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(seen, e.expected);
    }
}

// The quotation's payment-term picker opens beside the editor at its own place, with its own list
// height.
TEST_F(HeaderPickerPlaces, PaymentTermsPickerOpensBesideTheQuotationEditor)
{
    QPointer<QWidget> editor;
    PickerSeen seen;
    ModalScript script({[&](QWidget* modal) {
                            editor = modal;
                            QMetaObject::invokeMethod(
                                modal,
                                [modal] {
                                    DbEdit* field = FindChildNamed<DbEdit>(modal, "EditZahlBedID");
                                    DoubleClickAt(field, field->rect().center());
                                },
                                Qt::QueuedConnection);
                        },
        [&](QWidget* picker) {
            seen = SeenAgainst(*picker, *editor);
            FindChildNamed<QPushButton>(picker, "btnCancel")->click();
        },
        [](QWidget* modal) { modal->close(); }});
    EditAngebot(QString());
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(seen, (PickerSeen{QStringLiteral("Zahlungsbedingungen auswählen"), {200, 200}, 240}));
}

} // namespace
