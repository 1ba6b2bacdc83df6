#include "platform/ui/window/EscapeClose.h"

#include "platform/ui/desktop/AppEventFilter.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace
{

const char* const kKeepOpen = "verimoKeepOpenOnEscape";

// Qt's dialogs answer Esc with their own cancel button.
const char* const kQtDialogs[]
    = {"QMessageBox", "QFileDialog", "QInputDialog", "QProgressDialog", "QColorDialog", "QFontDialog",
        "QErrorMessage", "QWizard", "QAbstractPrintDialog", "QPageSetupDialog", "QPrintPreviewDialog"};

// Sees an Esc once it reaches a window: the key event goes to the focused control first and on
// to each parent that the one before left it to, the window last.
class EscapeFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* window = static_cast<QWidget*>(watched);
        // A window with the focus itself answers Esc first (a dialog cancels).
        if (!window->isWindow() || QApplication::focusWidget() == window
            || !EscapeClose::closesOnEscape(*window))
            return false;
        key->accept();
        window->close();
        return true;
    }
};

} // namespace

void EscapeClose::install()
{
    AppEventFilter<EscapeFilter>();
}

void EscapeClose::keepOpen(QWidget& window)
{
    window.setProperty(kKeepOpen, true);
}

bool EscapeClose::closesOnEscape(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop || type == Qt::SplashScreen)
        return false;
    if (window.property(kKeepOpen).toBool())
        return false;
    for (const char* dialog : kQtDialogs)
        if (window.inherits(dialog))
            return false;
    return true;
}
