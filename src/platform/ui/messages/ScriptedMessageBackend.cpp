/*
 * Records every message request and answers it from a queue instead of asking a user. Without a
 * queued answer a box counts as unscripted: strict mode hands it to the process-wide failure
 * handler, or throws when none is set, and otherwise the request's default is returned. A scope
 * object queues its answers, installs such a backend and puts the previous one back at its end, so
 * nested scopes must end in reverse order.
 */
#include "platform/ui/messages/ScriptedMessageBackend.h"

#include "platform/ui/window/MessageBoxScope.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <mutex>

namespace
{

QString kindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QStringLiteral("Error");
    case MessageKind::Notice:
        return QStringLiteral("Notice");
    case MessageKind::Info:
        return QStringLiteral("Info");
    case MessageKind::Question:
        return QStringLiteral("Question");
    case MessageKind::Warning:
        return QStringLiteral("Warning");
    }
    return QStringLiteral("?");
}

// Guards the handler shared by all backends; hold it for each access to failureHandler().
std::mutex handlerMutex;

// The box on the screen: shown and active while the answer is given; the window below asks
// to be active again when it has gone, and gets it with the next events processed.
class FocusTakingBox
{
public:
    explicit FocusTakingBox(const MessageRequest& request)
        : below_(QApplication::activeWindow())
    {
        box_.setObjectName(QStringLiteral("ScriptedMessageBox"));
        box_.setWindowTitle(request.title);
        box_.setWindowModality(Qt::ApplicationModal);
        (new QPushButton(QStringLiteral("OK"), &box_))->setFocus();
        box_.show();
        box_.activateWindow();
        // Activation arrives through the event loop, so events are processed until the box is
        // active, for at most 20 rounds where it never becomes so.
        for (int i = 0; i < 20 && !box_.isActiveWindow(); ++i)
            QCoreApplication::processEvents();
    }
    ~FocusTakingBox()
    {
        box_.hide();
        // The events processed meanwhile may have deleted the window below; the QPointer is null
        // then.
        if (below_)
            below_->activateWindow();
    }
    FocusTakingBox(const FocusTakingBox&) = delete;
    FocusTakingBox& operator=(const FocusTakingBox&) = delete;

private:
    // Declared first so that it is destroyed last, after the dialog.
    MessageBoxScope scope_;
    QPointer<QWidget> below_;
    QDialog box_;
};

ScriptedMessageBackend::FailureHandler& failureHandler()
{
    static ScriptedMessageBackend::FailureHandler handler;
    return handler;
}

} // namespace

ScriptedMessageBackend::ScriptedMessageBackend(Mode mode)
    : mode_(mode)
{
}

MessageAnswer ScriptedMessageBackend::show(const MessageRequest& request)
{
    // Recorded before an answer is sought, so a box that ends in an exception is still listed.
    requests_.push_back(request);
    std::unique_ptr<FocusTakingBox> box;
    if (takesFocus_ && qobject_cast<QApplication*>(QCoreApplication::instance()))
        box = std::make_unique<FocusTakingBox>(request);
    // With one answer queued and two boxes shown, the first takes it; the second gets its default
    // and raises unscripted_ to 1.
    if (!answers_.empty()) {
        MessageAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    ++unscripted_;
    if (mode_ == Mode::Strict) {
        QString message = QStringLiteral("Message box without a scripted answer: %1 [%2] \"%3\"")
                              .arg(kindName(request.kind), request.title, request.text);
        FailureHandler handler;
        {
            // The handler is copied under the lock and called outside it, so it may itself call
            // setFailureHandler without deadlock.
            std::lock_guard lock(handlerMutex);
            handler = failureHandler();
        }
        if (handler)
            handler(message);
        else
            throw UnscriptedMessageError(message.toStdString());
    }
    // Also reached in strict mode when the handler returns.
    return request.defaultAnswer;
}

void ScriptedMessageBackend::enqueue(MessageAnswer answer)
{
    answers_.push_back(answer);
}

void ScriptedMessageBackend::enqueue(std::initializer_list<MessageAnswer> answers)
{
    for (MessageAnswer a : answers)
        answers_.push_back(a);
}

QStringList ScriptedMessageBackend::texts() const
{
    QStringList list;
    for (const MessageRequest& r : requests_)
        list << r.text;
    return list;
}

const MessageRequest& ScriptedMessageBackend::last() const
{
    if (requests_.empty())
        throw std::out_of_range("no message box was shown");
    // The reference holds only until the next show() or clear() changes the vector.
    return requests_.back();
}

void ScriptedMessageBackend::clear()
{
    // The mode, the focus setting and the shared failure handler stay as they are.
    answers_.clear();
    requests_.clear();
    unscripted_ = 0;
}

void ScriptedMessageBackend::setFailureHandler(FailureHandler handler)
{
    std::lock_guard lock(handlerMutex);
    failureHandler() = std::move(handler);
}

ScopedMessageScript::ScopedMessageScript(
    std::initializer_list<MessageAnswer> answers, ScriptedMessageBackend::Mode mode)
    : backend_(std::make_shared<ScriptedMessageBackend>(mode))
{
    backend_->enqueue(answers);
    previous_ = InstallMessageBackend(backend_);
}

ScopedMessageScript::~ScopedMessageScript()
{
    InstallMessageBackend(previous_);
}
