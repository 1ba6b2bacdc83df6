#include "platform/ui/messages/LostSessionBox.h"

#include "platform/db/locks/LostSessionEdits.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/ControlLabel.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/RichTextCodec.h"
#include "platform/ui/desktop/AppEventFilter.h"
#include "platform/ui/source/DataEditGuard.h"
#include "platform/ui/source/DbAction.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

#include <stdexcept>
#include <utility>

namespace
{

constexpr const char* kLeave = "lostSessionLeave";
int leavingDepth = 0;

// F10 ("Übernehmen") and Alt+Backspace ("Abbrechen"): keys that end the work on a record.
bool EndsRecord(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers m = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_F10 && m == Qt::NoModifier)
        || (key.key() == Qt::Key_Backspace && m == Qt::AltModifier);
}

// Counts the worker's inputs: a box about the loss is one per input. The key that closes a box
// is no new input. A key that ends the work on a record, in any window and whatever has the
// keyboard (a grid's cell, a text editor over the window), leaves a lost session's window before
// any of the window's own handling meets the loss.
class InputCount : public QObject
{
public:
    using QObject::QObject;
    quint64 serial = 1;
    quint64 told = 0;
    quint64 toldGeneration = 0; // a program started anew loses its session anew

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && watched->isWidgetType()
            && EndsRecord(*static_cast<QKeyEvent*>(event))) {
            if (type == QEvent::KeyPress && std::exchange(swallow_, false))
                return true;
            if (type == QEvent::ShortcutOverride && !LostSessionLeaving::active() && SessionLostNow()) {
                ++serial;
                if (LeaveLostSessionWithOwners(static_cast<QWidget*>(watched)->window())) {
                    swallow_ = true;
                    event->accept();
                    return true;
                }
            }
        }
        // A key that is a shortcut (F10) comes as its override only: the press goes to the action.
        const bool input = type == QEvent::KeyPress || type == QEvent::ShortcutOverride
            || type == QEvent::MouseButtonPress || (type == QEvent::Close && event->spontaneous());
        if (input && watched->isWidgetType()) {
            const QWidget* window = static_cast<QWidget*>(watched)->window();
            if (!qobject_cast<const QMessageBox*>(window))
                ++serial;
        }
        return false;
    }

private:
    bool swallow_ = false; // the key press after a handled override
};

InputCount& Inputs()
{
    static InputCount fallback;
    InputCount* count = AppEventFilter<InputCount>();
    return count ? *count : fallback;
}

// The window and the windows it was opened over, the nearest first.
QList<QWidget*> WindowAndOwners(QWidget* w)
{
    QList<QWidget*> windows;
    for (; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w->isVisible() && !qobject_cast<QMessageBox*>(w))
            windows << w;
    }
    return windows;
}

// The window closes after the action that met the loss has ended.
void CloseLater(QWidget* window)
{
    QTimer::singleShot(0, window, [w = QPointer<QWidget>(window)] {
        if (w && w->isVisible())
            w->close();
    });
}

bool LeaveOne(QWidget* window)
{
    const QVariant leave = window->property(kLeave);
    return leave.isValid() ? (*static_cast<std::function<bool()>*>(leave.value<void*>()))()
                           : LeaveLostSession(window);
}

} // namespace

void WatchLostSessionKeys()
{
    Inputs();
}

quint64 InputSerial()
{
    return Inputs().serial;
}

void ShowLostSessionBox(const QString& text)
{
    InputCount& inputs = Inputs();
    const quint64 generation = SessionRegistry::instance().generation();
    if ((inputs.told == inputs.serial && inputs.toldGeneration == generation) || text.isEmpty())
        return;
    inputs.told = inputs.serial;
    inputs.toldGeneration = generation;
    ShowErrorRequest(text);
}

bool LostSessionTold()
{
    const InputCount& inputs = Inputs();
    return inputs.told != 0 && inputs.toldGeneration == SessionRegistry::instance().generation();
}

LostSessionLeaving::LostSessionLeaving()
{
    ++leavingDepth;
}

LostSessionLeaving::~LostSessionLeaving()
{
    --leavingDepth;
}

bool LostSessionLeaving::active()
{
    return leavingDepth > 0;
}

bool LeaveLostSessionWithOwners(QWidget* window)
{
    // The window the worker opened first names what it and the windows over it hold: a text
    // editor's text belongs to the field of the window below it.
    const QList<QWidget*> windows = WindowAndOwners(window);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if (!LeaveOne(*it))
            continue;
        // Its open text editor, picker or calendar goes with it, before it.
        for (QWidget* open : windows) {
            CloseLater(open);
            if (open == *it)
                break;
        }
        return true;
    }
    return false;
}

void TellLostSession(const QString& text)
{
    if (LostSessionLeaving::active())
        return;
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    if (!LeaveLostSessionWithOwners(window))
        ShowLostSessionBox(text);
}

void SetLostSessionLeave(QWidget* window, std::function<bool()> leave)
{
    auto* held = new std::function<bool()>(std::move(leave));
    window->setProperty(kLeave, QVariant::fromValue(static_cast<void*>(held)));
    QObject::connect(window, &QObject::destroyed, [held] { delete held; });
}

QStringList TypedNotTaken(const QWidget* window, const QList<const Table*>& tables)
{
    QStringList typed;
    for (const DbEdit* edit : window->findChildren<DbEdit*>()) {
        if (edit->holdsTypedValue() && edit->field() && tables.contains(edit->field()->dataSet())) {
            const QString shown = ControlLabel(edit);
            typed << QStringLiteral("%1 „%2“").arg(
                shown.isEmpty() ? edit->field()->displayLabel() : shown, edit->text());
        }
    }
    return typed;
}

QString NamedValueText(const Field& field)
{
    if (field.dataType() != ftFmtMemo && field.dataType() != ftMemo)
        return field.displayText();
    QString text = field.asString();
    // A memo written before it held formatting is plain text.
    if (text.trimmed().startsWith(QLatin1String("{\\rtf"))) {
        QTextDocument doc;
        try {
            GetRichTextCodec().read(StoredRtfBytes(text), doc);
            text = doc.toPlainText();
        } catch (const std::logic_error&) {
            // No codec: the stored text as it is.
        }
    }
    // The first words, up to a short line.
    const QStringList words = text.simplified().split(u' ', Qt::SkipEmptyParts);
    QString first;
    for (const QString& word : words) {
        if (!first.isEmpty() && first.size() + 1 + word.size() > 40) {
            first += QStringLiteral(" …");
            break;
        }
        first += (first.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return first;
}
