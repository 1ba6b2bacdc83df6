// Every document editor, opened for a new document in the program as it starts, on a screen of
// 1280 x 1024 pixels (and 1024 x 768, run a second time with VERIMO_TEST_SCREEN): inside the
// available screen, its line grid showing at least four whole rows.
#include "MenuSweep.h"
#include "accounts/credit/GsEdit.h"
#include "accounts/docframe/DocumentEditorWindow.h"
#include "accounts/incoming/RecheinED.h"
#include "accounts/templates/RgvEdit.h"
#include "core/startup/Hooks.h"
#include "platform/ui/ScriptedMessageBackend.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/window/OwnedWindows.h"
#include "sales/delivery/LSEdit.h"
#include "sales/invoices/RgEdit.h"
#include "sales/orders/AuftEdit.h"
#include "sales/quotations/AngEdit.h"
#include "shell/main/Tulomain.h"
#include "support/FreshProgramFolder.h"
#include "support/ModalScript.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>

namespace
{

using EditorsOnScreen = FreshProgramFolder;

constexpr int kLineRows = 4;

} // namespace

TEST_F(EditorsOnScreen, EveryDocumentEditorShowsFourLineRowsInsideTheScreen)
{
    const struct {
        const char* name;
        std::function<void()> openNew;
    } editors[] = {
        {"F_AngEdit", [] { EditAngebot(QString()); }},
        {"F_AuftEdit", [] { EditAuftrag(QString()); }},
        {"F_LSEdit", [] { EditLieferschein(QString(), 0, false, 0, 0); }},
        {"F_RgEdit", [] { EditRechnung(QString()); }},
        {"F_GsEdit", [] { EditGutschrift(QString()); }},
        {"F_RgvEdit", [] { EditRgv(0); }},
        {"F_EREdit", [] { EditER(QString()); }},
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
