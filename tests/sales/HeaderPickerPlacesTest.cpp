// The object, customer and supplier pickers of every document editor open beside the editor, at
// its left and top plus the editor's offsets, with the list height of their kind, never over the
// header fields at a fixed place of the screen; the line pickers of the editors that name no place
// for them open beside the cell they fill.
#include "RechnungListFixture.h"
#include "accounts/credit/GsEdit.h"
#include "accounts/docframe/DocumentEditorWindow.h"
#include "accounts/incoming/RecheinED.h"
#include "accounts/templates/RgvEdit.h"
#include "core/startup/Rights.h"
#include "platform/ui/controls/DbEdit.h"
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
#include <vector>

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
        addRow(QStringLiteral("Artikel.DB"),
            {{"A_ID", 5}, {"A_ArtNo", "A5"}, {"A_ObjID", 0}, {"A_Bezeich1", "Reiniger"}, {"A_Preis1", 10.0},
                {"A_Mwst", 1}});
        addRow(QStringLiteral("Kostart.DB"), {{"A_ID", 8400}, {"A_Nr", 8400}, {"A_Text", "Erlöse"}});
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

// Where a picker opened against the cell it fills: "beside the cell" below, above or at a side of
// it, else how it failed.
QString PlaceAgainstCell(const QWidget& picker, const QRect& cell)
{
    const QRect frame = picker.frameGeometry();
    if (!picker.screen()->availableGeometry().contains(frame))
        return QStringLiteral("off the screen");
    if (frame.intersects(cell))
        return QStringLiteral("over the cell");
    const bool inColumn = frame.left() <= cell.right() && frame.right() >= cell.left();
    const bool inRow = frame.top() <= cell.bottom() && frame.bottom() >= cell.top();
    if ((inColumn && (frame.top() == cell.bottom() + 1 || frame.bottom() == cell.top() - 1))
        || (inRow && (frame.left() == cell.right() + 1 || frame.right() == cell.left() - 1)))
        return QStringLiteral("beside the cell");
    return QStringLiteral("apart at %1,%2").arg(frame.x()).arg(frame.y());
}

// The current cell of the editor's line grid on the screen.
QRect CurrentCellOf(const DocumentEditorWindow& editor)
{
    const DbGrid* grid = editor.Grid;
    const QRect cell = grid->visualRect(grid->currentIndex());
    return {grid->viewport()->mapToGlobal(cell.topLeft()), cell.size()};
}

// The line pickers of the editors whose kind names no place for them, opened by their keys and by
// double clicks on a line: each beside the cell it fills and on the screen, also with the editor at
// the screen's foot, where a picker has no room below the line.
TEST_F(HeaderPickerPlaces, LinePickersOpenBesideTheCellTheyFill)
{
    using Gesture = std::function<void(DocumentEditorWindow&)>;
    const auto key = [](Qt::Key k) {
        return Gesture([k](DocumentEditorWindow& ed) {
            ed.Grid->setFocus();
            QTest::keyClick(ed.Grid, k);
        });
    };
    const auto doubleClick = [](const char* field) {
        return Gesture([field](DocumentEditorWindow& ed) {
            DbGrid* g = ed.Grid;
            DoubleClickCell(g, g->currentIndex().row(), g->columnIndexOfField(QLatin1String(field)));
        });
    };
    const struct {
        const char* editor;
        std::function<void()> openNew;
        const char* vatField;
        bool costTypeKey;
    } editors[] = {
        {"F_RgEdit", [] { EditRechnung(QString()); }, "S_MwstKz", true},
        {"F_LSEdit", [] { EditLieferschein(QString(), 0, false, 0, 0); }, "S_Mwst", false},
        {"F_GsEdit", [] { EditGutschrift(QString()); }, "S_Mwst", true},
        {"F_RgvEdit", [] { EditRgv(0); }, "S_Mwst", false},
    };
    for (const auto& e : editors) {
        for (const bool atFoot : {false, true}) {
            SCOPED_TRACE(std::string(e.editor) + (atFoot ? " at the screen's foot" : ""));
            QPointer<DocumentEditorWindow> editor;
            QStringList seen;
            QStringList expected;
            // A gesture on the editor in its own loop; the picker it opens is the next step's.
            auto onEditor = [&](Gesture gesture) {
                return ModalScript::Step([&, gesture](QWidget* modal) {
                    editor = qobject_cast<DocumentEditorWindow*>(modal);
                    ASSERT_TRUE(editor);
                    QMetaObject::invokeMethod(
                        modal, [modal, gesture] { gesture(*static_cast<DocumentEditorWindow*>(modal)); },
                        Qt::QueuedConnection);
                });
            };
            // Looks at the picker against the cell and leaves it by the button.
            auto look = [&](const char* button) {
                return ModalScript::Step([&, button](QWidget* picker) {
                    seen << picker->windowTitle() + QStringLiteral(": ")
                            + PlaceAgainstCell(*picker, CurrentCellOf(*editor));
                    FindChildNamed<QPushButton>(picker, button)->click();
                });
            };
            auto expect = [&](const char* caption) {
                expected << QString::fromUtf8(caption) + QStringLiteral(": beside the cell");
            };
            // The editor's foot at the screen's: its line stands low.
            auto placed = [&, atFoot](Gesture gesture) {
                return onEditor([atFoot, gesture](DocumentEditorWindow& ed) {
                    if (atFoot) {
                        const QRect area = ed.screen()->availableGeometry();
                        ed.move(ed.x(), area.bottom() - ed.frameGeometry().height() + 1);
                    }
                    gesture(ed);
                });
            };
            std::vector<ModalScript::Step> steps;
            if (QLatin1String(e.editor) == QLatin1String("F_LSEdit")) {
                // A delivery note takes lines once it has its object.
                steps.push_back(onEditor([](DocumentEditorWindow& ed) {
                    DbEdit* field = FindChildNamed<DbEdit>(&ed, "EditObjektNr");
                    DoubleClickAt(field, field->rect().center());
                }));
                steps.push_back(
                    [](QWidget* picker) { FindChildNamed<QPushButton>(picker, "btnOK")->click(); });
            }
            // The first article makes the line.
            steps.push_back(onEditor(key(Qt::Key_F3)));
            steps.push_back([](QWidget* picker) { FindChildNamed<QPushButton>(picker, "btnOK")->click(); });
            steps.push_back(placed(key(Qt::Key_F3)));
            steps.push_back(look("btnCancel"));
            expect("Material auswählen");
            steps.push_back(placed(doubleClick(e.vatField)));
            steps.push_back(look("btnCancel"));
            expect("Mehrwertsteuersatz auswählen");
            steps.push_back(placed(doubleClick("S_MengBez")));
            steps.push_back(look("btnCancel"));
            expect("Mengenbezeichnung auswählen");
            if (e.costTypeKey) {
                steps.push_back(placed(key(Qt::Key_F5)));
                steps.push_back(look("btnCancel"));
                expect("Kostenart wählen");
            }
            steps.push_back([](QWidget* modal) { modal->close(); });
            ModalScript script(steps);
            e.openNew();
            EXPECT_EQ(script.remaining(), 0);
            EXPECT_EQ(
                seen.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
        }
    }
}

} // namespace
