#pragma once

#include "accounts/docframe/DocumentEditorWindow.h"
#include "core/startup/Rights.h"
#include "platform/rtf/RtfCodec.h"
#include "platform/ui/grid/DbGrid.h"
#include "sales/invoices/RgEdit.h"
#include "support/ModalScript.h"
#include "support/TypeKeys.h"

#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <exception>
#include <functional>

// A step for the document editor of that name: the work runs inside the editor's own event loop
// once the step has returned, so that the windows it opens are served by the steps that follow;
// then the window's close box.
inline ModalScript::Step InEditorStep(const char* name, std::function<void(DocumentEditorWindow*)> work)
{
    return [name, work](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), QLatin1String(name));
        auto* ed = qobject_cast<DocumentEditorWindow*>(modal);
        ASSERT_NE(ed, nullptr);
        QMetaObject::invokeMethod(
            ed,
            [ed, work] {
                try {
                    work(ed);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << e.what();
                }
                ed->close();
            },
            Qt::QueuedConnection);
    };
}

// The grid has the keyboard in the column of the field, reached by the arrows from the first one.
inline void GoToColumn(DbGrid* grid, const QString& field)
{
    grid->setFocus();
    PressFocused(Qt::Key_Home);
    for (int i = 0; i < grid->columnCount() && grid->selectedFieldName() != field; ++i)
        PressFocused(Qt::Key_Right);
    ASSERT_EQ(grid->selectedFieldName(), field);
}

// The invoice editor as a user with every right opens it, its texts read and written as stored.
inline void InvoiceEditorReady()
{
    InstallRtfCodec();
    for (TRightFunction f = 1; f < 64; ++f)
        CurrentUser.rights[f] = AllRightBits;
    RegisterRgEditHooks();
}
