/*
 * Builds a window's post and cancel actions and ties them to the edit state of the data source's
 * table. Both handlers test that state again before they act, and one function enables or disables
 * the pair.
 */
#include "masterdata/TableEditActions.h"

#include "platform/db/table/Table.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

TableEditActions AddTableEditActions(QWidget* window, DataSource* source)
{
    TableEditActions actions{new QAction(QStringLiteral("Überneh&men"), window),
        new QAction(QStringLiteral("&Abbrechen"), window)};
    actions.post->setObjectName(QStringLiteral("ActionPost"));
    actions.post->setShortcut(QKeySequence(Qt::Key_F10));
    actions.cancel->setObjectName(QStringLiteral("ActionCancel"));
    actions.cancel->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
    for (QAction* a : {actions.post, actions.cancel}) {
        // With the window as context and owner of the action, the shortcut works whichever of its
        // controls has the focus.
        a->setShortcutContext(Qt::WindowShortcut);
        window->addAction(a);
    }
    QObject::connect(actions.post, &QAction::triggered, window, [source] {
        if (Table* t = source->dataSet(); IsEditing(t))
            RunDbAction([t] { t->post(); });
    });
    QObject::connect(actions.cancel, &QAction::triggered, window, [source] {
        if (Table* t = source->dataSet(); IsEditing(t))
            RunDbAction([t] { t->cancel(); });
    });
    auto sync = [actions, source] {
        const bool editing = IsEditing(source->dataSet());
        actions.post->setEnabled(editing);
        actions.cancel->setEnabled(editing);
    };
    QObject::connect(source, &DataSource::stateChanged, window, sync);
    QObject::connect(source, &DataSource::activeChanged, window, sync);
    // The signals report later changes only, so the state at creation is set by hand.
    sync();
    return actions;
}
