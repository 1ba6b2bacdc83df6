// Every document editor, opened for a new document in the program as it starts, on a screen of
// 1280 x 1024 pixels (and 1024 x 768, run a second time with VERIMO_TEST_SCREEN): inside the
// available screen, its line grid showing at least four whole rows; typed into field by field it
// stands still; once a line of a seven-digit price is typed into it, its line columns still side by
// side in the grid's view.
#include "MenuSweep.h"
#include "TypingFaults.h"
#include "accounts/credit/GsEdit.h"
#include "accounts/docframe/DocumentEditorWindow.h"
#include "accounts/incoming/RecheinED.h"
#include "accounts/templates/RgvEdit.h"
#include "core/startup/Hooks.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/window/OwnedWindows.h"
#include "sales/delivery/LSEdit.h"
#include "sales/invoices/RgEdit.h"
#include "sales/orders/AuftEdit.h"
#include "sales/quotations/AngEdit.h"
#include "shell/main/Tulomain.h"
#include "support/FreshProgramFolder.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"
#include "support/TypeKeys.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace
{

using EditorsOnScreen = FreshProgramFolder;

constexpr int kLineRows = 4;

// Starts the first line with a click into the empty grid and types a price of a million into the
// column of that field, as a user does; the grid shows it.
void TypePrice(DocumentEditorWindow& ed, const QString& field)
{
    QTest::mouseClick(ed.Grid->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
    QApplication::processEvents();
    const int visual = ed.Grid->columnIndexOfField(field);
    ASSERT_GE(visual, 0) << "no column " << field.toStdString();
    ASSERT_GT(ed.Grid->model()->rowCount(), 0) << "no line started";
    const int column = ed.Grid->horizontalHeader()->logicalIndex(visual);
    ClickCell(ed.Grid, 0, column);
    TypeFocused(QStringLiteral("1123469,12"));
    PressFocused(Qt::Key_Return);
    const QString shown = ed.Grid->model()->index(0, column).data().toString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("1.123.469,12"))) << shown.toStdString();
}

} // namespace

TEST_F(EditorsOnScreen, EveryDocumentEditorShowsFourLineRowsInsideTheScreen)
{
    const struct {
        const char* name;
        std::function<void()> openNew;
        const char* priceField; // the field a line's price is typed into; none: no line typed
    } editors[] = {
        {"F_AngEdit", [] { EditAngebot(QString()); }, "S_EPreis"},
        {"F_AuftEdit", [] { EditAuftrag(QString()); }, "S_EPreis"},
        {"F_LSEdit", [] { EditLieferschein(QString(), 0, false, 0, 0); }, "S_EPreis"},
        {"F_RgEdit", [] { EditRechnung(QString()); }, "S_EPreis"},
        {"F_GsEdit", [] { EditGutschrift(QString()); }, "S_EPreis"},
        {"F_RgvEdit", [] { EditRgv(0); }, nullptr},
        {"F_EREdit", [] { EditER(QString()); }, "S_Netto"},
    };
    ScopedMessageScript boxes;
    int checked = 0;
    AppHooks().shell.RunMessageLoop = [&] {
        AddFirstRows();
        for (const auto& editor : editors) {
            SCOPED_TRACE(editor.name);
            ModalScript look({[&](QWidget* modal) {
                auto* ed = qobject_cast<DocumentEditorWindow*>(modal);
                EXPECT_NE(ed, nullptr) << modal->objectName().toStdString();
                if (ed) {
                    EXPECT_EQ(ed->objectName(), QLatin1String(editor.name));
                    const QRect area = ed->screen()->availableGeometry();
                    EXPECT_TRUE(area.contains(ed->frameGeometry()))
                        << "frame " << ed->frameGeometry().x() << ',' << ed->frameGeometry().y() << ' '
                        << ed->frameGeometry().width() << 'x' << ed->frameGeometry().height();
                    if (F_TuloMain) {
                        const QRect bar = OwnedWindows::barOf(*F_TuloMain);
                        EXPECT_FALSE(ed->frameGeometry().intersects(bar))
                            << "frame " << ed->frameGeometry().y() << " over the main window's bar to "
                            << bar.bottom();
                    }
                    const int row = ed->Grid->verticalHeader()->defaultSectionSize();
                    EXPECT_GE(ed->Grid->viewport()->height(), kLineRows * row)
                        << "rows in view: " << double(ed->Grid->viewport()->height()) / row << " of a window "
                        << ed->height() << " high";
                    // Typed into field by field, the editor keeps its size and its controls their
                    // places.
                    const QStringList moved = TypingFaults(*ed, TypingStandStill);
                    EXPECT_TRUE(moved.isEmpty()) << moved.join(QLatin1Char('\n')).toStdString();
                    if (editor.priceField) {
                        TypePrice(*ed, QString::fromLatin1(editor.priceField));
                        const int columns = ed->Grid->horizontalHeader()->length();
                        EXPECT_LE(columns, ed->Grid->viewport()->width())
                            << "columns of a line of 1.123.469,12 beside a view of a window " << ed->width()
                            << " wide";
                    }
                    ++checked;
                }
                modal->close();
            }});
            editor.openNew();
            EXPECT_EQ(look.remaining(), 0);
        }
        return 0;
    };
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    EXPECT_EQ(checked, int(std::size(editors)));
}
