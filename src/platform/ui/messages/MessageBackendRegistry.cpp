/*
 * Holds the one message backend in a shared slot and supplies the QMessageBox implementation that
 * fills it by default. A request becomes a modal box: icon, buttons and place are set first, then
 * the box runs, and the clicked button is translated back into an answer. Installing another
 * backend swaps the slot, so later calls through CurrentMessageBackend() reach the new one.
 */
#include "platform/ui/messages/MessageBackend.h"
#include "platform/ui/window/BlockedInput.h"
#include "platform/ui/window/MessageBoxScope.h"
#include "platform/ui/window/WindowFrame.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace
{

// The box takes its size as it is shown, after the window system was told where it goes: it is
// centred once it has it.
void CentreOnScreenWhenSized(QWidget& box)
{
    // The box is also the timer's context object: if it is destroyed first, the callback is
    // dropped and its captured reference is never used.
    QTimer::singleShot(0, &box, [&box] {
        if (const QScreen* screen = box.screen())
            WindowFrame::placeFrame(
                box, WindowFrame::centredIn(screen->geometry(), WindowFrame::frame(box).size()));
    });
}

// Shows a QMessageBox with German button captions.
class WidgetMessageBackend : public MessageBackend
{
public:
    MessageAnswer show(const MessageRequest& r) override
    {
        QMessageBox box;
        box.setWindowTitle(r.title);
        box.setText(r.text);
        switch (r.kind) {
        case MessageKind::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case MessageKind::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageKind::Question:
            box.setIcon(QMessageBox::Question);
            break;
        // Info and Notice share this icon.
        default:
            box.setIcon(QMessageBox::Information);
            break;
        }
        if (r.beep)
            QApplication::beep();
        // The default button is set only if the request's default answer is among those offered:
        // YesNo with the default Ok sets none here.
        auto add = [&](const char* caption, MessageAnswer answer, QMessageBox::ButtonRole role) {
            QPushButton* b = box.addButton(QString::fromUtf8(caption), role);
            if (answer == r.defaultAnswer)
                box.setDefaultButton(b);
            return std::pair<QPushButton*, MessageAnswer>(b, answer);
        };
        // exec() gives no usable answer for buttons added by caption, so the pairs remember which
        // button stands for which answer. The box owns the buttons.
        std::vector<std::pair<QPushButton*, MessageAnswer>> buttons;
        switch (r.buttons) {
        case MessageButtons::Ok:
            buttons.push_back(add("OK", MessageAnswer::Ok, QMessageBox::AcceptRole));
            break;
        case MessageButtons::OkCancel:
            buttons.push_back(add("OK", MessageAnswer::Ok, QMessageBox::AcceptRole));
            buttons.push_back(add("Abbrechen", MessageAnswer::Cancel, QMessageBox::RejectRole));
            break;
        case MessageButtons::YesNo:
            buttons.push_back(add("&Ja", MessageAnswer::Yes, QMessageBox::YesRole));
            buttons.push_back(add("&Nein", MessageAnswer::No, QMessageBox::NoRole));
            break;
        case MessageButtons::YesNoCancel:
            buttons.push_back(add("&Ja", MessageAnswer::Yes, QMessageBox::YesRole));
            buttons.push_back(add("&Nein", MessageAnswer::No, QMessageBox::NoRole));
            buttons.push_back(add("Abbrechen", MessageAnswer::Cancel, QMessageBox::RejectRole));
            break;
        case MessageButtons::RetryQuit:
            buttons.push_back(add("Erneut versuchen", MessageAnswer::Retry, QMessageBox::AcceptRole));
            buttons.push_back(add("Beenden", MessageAnswer::Quit, QMessageBox::RejectRole));
            break;
        }
        // Without a place of its own the box opens centred on the window that raised it; with no
        // such window (a start, over its backdrop) on the screen, by its frame as it is shown.
        if (r.position)
            WindowFrame::placeFrame(box, *r.position);
        else if (!QApplication::activeWindow())
            WindowFrame::placeWhenShown(box, CentreOnScreenWhenSized);
        {
            // The inner block limits both guards to the time the box runs: they are gone before
            // the answer is read, typedAhead first, and the box outlives them.
            MessageBoxScope scope;
            const BlockedInput::Box typedAhead(&box);
            box.exec();
        }
        for (const auto& [button, answer] : buttons)
            if (box.clickedButton() == button)
                return answer;
        // Closed with Escape: the safe answer.
        switch (r.buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::YesNo:
            return MessageAnswer::No;
        case MessageButtons::RetryQuit:
            return MessageAnswer::Quit;
        // OkCancel and YesNoCancel, which both offer Cancel.
        default:
            return MessageAnswer::Cancel;
        }
    }
};

std::shared_ptr<MessageBackend>& slot()
{
    // Built on first use, so a call during static initialisation finds a backend too.
    static std::shared_ptr<MessageBackend> backend = std::make_shared<WidgetMessageBackend>();
    return backend;
}

} // namespace

MessageBackend& CurrentMessageBackend()
{
    // The slot is never empty, as installing null puts in a default backend. The reference lasts
    // only while something still owns that backend, so fetch it anew after an install.
    return *slot();
}

std::shared_ptr<MessageBackend> InstallMessageBackend(std::shared_ptr<MessageBackend> backend)
{
    // A copy, not a reference to the slot: it keeps the old backend alive past the assignment and
    // hands the caller a share in it.
    auto previous = slot();
    slot() = backend ? std::move(backend) : std::make_shared<WidgetMessageBackend>();
    return previous;
}
