// Every editable grid of the program keeps the grid's habit: Down on the last row appends a row
// after it, and Esc on that untouched row takes it away again, leaving the stored rows as they were.
#include "ProgramWindowsFixture.h"
#include "masterdata/articles/Artikel.h"
#include "masterdata/articles/Lieferant.h"
#include "masterdata/objects/Notdienst.h"
#include "masterdata/objects/Objekt.h"
#include "masterdata/objects/Schluessel.h"
#include "masterdata/objects/Taetig.h"
#include "masterdata/partners/Adressbuch.h"
#include "masterdata/partners/Kunden.h"
#include "masterdata/reference/ReferenceTables.h"
#include "masterdata/staff/Personal.h"
#include "planning/tours/Touren.h"
#include "platform/db/table/Table.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "sales/delivery/LSEdit.h"
#include "sales/invoices/RgEdit.h"
#include "sales/orders/AuftEdit.h"
#include "sales/quotations/AngEdit.h"
#include "worktime/kinds/ZeitartEdit.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

namespace
{

class EditableGrids : public ProgramWindows
{
};

struct GridCase {
    const char* name;
    const char* grid;
    Open open;
    const char* refusal = nullptr; // the table's rule refuses new rows with this message
};

} // namespace

TEST_F(EditableGrids, DownOnTheLastRowAppendsAndEscTakesTheUntouchedRowAway)
{
    const GridCase cases[] = {
        {"customers", "GridKunden", NonModal<TF_Kunden>([] { ShowKundenForm(); }, F_Kunden)},
        {"objects", "GridObjekt", NonModal<TF_Objekt>([] { ShowObjektForm(); }, F_Objekt)},
        {"services of an object", "GridOTaetig", NonModal<TF_Objekt>([] { ShowObjektForm(); }, F_Objekt)},
        {"articles", "GridArtikel", NonModal<TF_Artikel>([] { ShowArtikelForm(0, 0); }, F_Artikel)},
        {"suppliers", "GridLieferant", NonModal<TF_Lieferant>([] { ShowLieferantForm(); }, F_Lieferant)},
        {"staff", "GridPersonal", NonModal<TF_Personal>([] { ShowPersonalForm(); }, F_Personal)},
        {"emergency services", "GridNotdienst",
            NonModal<TF_Notdienst>([] { ShowNotdienstForm(); }, F_Notdienst)},
        {"services", "GridTaetig", NonModal<TF_Taetig>([] { ShowTaetigForm(); }, F_Taetig)},
        {"addresses", "GridAdresse", NonModal<TF_Adress>([] { ShowAdressForm(); }, F_Adress)},
        {"tours", "GridTour", NonModal<TF_Tour>([] { ShowTourForm(); }, F_Tour)},
        {"objects of a tour", "GridTourObj", NonModal<TF_Tour>([] { ShowTourForm(); }, F_Tour)},
        {"staff of a tour", "GridTourPers", NonModal<TF_Tour>([] { ShowTourForm(); }, F_Tour)},
        {"keys", "GridSchluessel", Modal([] { ShowSchluesselForm(); })},
        {"cost types", "GridKostart", Modal([] { ShowKostartForm(); })},
        {"units", "GridMengEinh", Modal([] { ShowMengEinhForm(false); })},
        {"quotation lines", "GridAngSatz", Modal([] { EditAngebot(QStringLiteral("AN1")); })},
        {"order lines", "GridAuftSatz", Modal([] { EditAuftrag(QStringLiteral("AU1")); })},
        {"delivery-note lines", "GridLSSatz",
            Modal([] { EditLieferschein(QStringLiteral("LS1"), 0, false, 0, 0); })},
        {"invoice lines", "GridRechSatz", Modal([] { EditRechnung(QStringLiteral("*000001")); })},
        {"credit-note lines", "GridGsSatz", Modal([] { EditGutschrift(QStringLiteral("GS1")); })},
        {"template lines", "GridRgvSatz", Modal([] { EditRgv(1); })},
        {"incoming-invoice lines", "GridERSatz", Modal([] { EditER(QStringLiteral("ER1")); })},
        {"time kinds", "DBGrid1", Modal([] { ShowZeitartEdit(); }),
            "Sie können der Tabelle keine neuen Datensätze hinzufügen!"},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes->clear();
        c.open([&](QWidget* window) {
            auto* grid = window->findChild<DbGrid*>(QLatin1String(c.grid));
            ASSERT_NE(grid, nullptr) << c.grid;
            ASSERT_TRUE(grid->dataSource() && grid->dataSource()->dataSet());
            Table* t = grid->dataSource()->dataSet();
            ASSERT_TRUE(t->isActive());
            grid->setFocus();
            QApplication::processEvents();
            // A dialog the keys open is noted and closed: the grid's habit opens none.
            QStringList opened;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&opened, window] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal && modal != window) {
                    opened << modal->windowTitle();
                    modal->close();
                }
            });
            watch.start(5);
            const int rows = grid->model()->rowCount();
            const int stored = storedRows(t);
            QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(grid, Qt::Key_Down);
            QApplication::processEvents();
            if (c.refusal) {
                EXPECT_EQ(boxes->texts(), QStringList{QString::fromUtf8(c.refusal)});
                boxes->clear();
                EXPECT_EQ(t->state(), dsBrowse);
                EXPECT_EQ(grid->model()->rowCount(), rows);
                return;
            }
            EXPECT_EQ(t->state(), dsInsert);
            EXPECT_EQ(grid->model()->rowCount(), rows + 1);
            EXPECT_EQ(t->currentRow(), rows) << "after the last row";
            QTest::keyClick(grid, Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_EQ(t->state(), dsBrowse);
            EXPECT_EQ(grid->model()->rowCount(), rows);
            EXPECT_EQ(storedRows(t), stored);
            EXPECT_TRUE(opened.isEmpty()) << opened.join('|').toStdString();
        });
        EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
    }
}
