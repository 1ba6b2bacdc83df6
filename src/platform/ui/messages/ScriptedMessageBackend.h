#pragma once

#include "platform/ui/messages/MessageBackend.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

// Thrown by the default failure handler when a strict script meets a box it has no answer for.
class UnscriptedMessageError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// A message backend for tests: records every request and answers from a queue. When the queue
// is empty it answers the request's default answer, or, in strict mode, reports a failure.
class ScriptedMessageBackend : public MessageBackend
{
public:
    enum class Mode { AnswerDefault, Strict };
    using FailureHandler = std::function<void(const QString& message)>;

    explicit ScriptedMessageBackend(Mode mode = Mode::AnswerDefault);

    MessageAnswer show(const MessageRequest& request) override;

    void setMode(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }

    // Each box is a window that takes the focus while it is answered, as a box does under a
    // window manager: the window below loses it, and is activated again only some time after the
    // box has gone, when the caller has gone on (the next events processed).
    void setTakesFocus(bool takesFocus) { takesFocus_ = takesFocus; }

    // Answers given to the next boxes, in order.
    void enqueue(MessageAnswer answer);
    void enqueue(std::initializer_list<MessageAnswer> answers);
    int pendingAnswers() const { return int(answers_.size()); }

    const std::vector<MessageRequest>& requests() const { return requests_; }
    int count() const { return int(requests_.size()); }
    QStringList texts() const;
    // The last request; throws std::out_of_range when no box was shown.
    const MessageRequest& last() const;
    // Boxes shown without a scripted answer.
    int unscriptedCount() const { return unscripted_; }
    void clear();

    // Called in strict mode for a box without an answer. The default throws UnscriptedMessageError;
    // a test program may install one that reports the failure to its test framework instead.
    static void setFailureHandler(FailureHandler handler);

private:
    Mode mode_;
    std::deque<MessageAnswer> answers_;
    std::vector<MessageRequest> requests_;
    int unscripted_ = 0;
    bool takesFocus_ = false;
};

// Installs a scripted backend for the lifetime of the object and restores the previous one.
class ScopedMessageScript
{
public:
    explicit ScopedMessageScript(std::initializer_list<MessageAnswer> answers = {},
        ScriptedMessageBackend::Mode mode = ScriptedMessageBackend::Mode::AnswerDefault);
    ~ScopedMessageScript();
    ScopedMessageScript(const ScopedMessageScript&) = delete;
    ScopedMessageScript& operator=(const ScopedMessageScript&) = delete;

    ScriptedMessageBackend& backend() { return *backend_; }
    ScriptedMessageBackend* operator->() { return backend_.get(); }

private:
    std::shared_ptr<ScriptedMessageBackend> backend_;
    std::shared_ptr<MessageBackend> previous_;
};
