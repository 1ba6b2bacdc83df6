#pragma once

#include <QPoint>
#include <QString>

#include <memory>
#include <optional>

// Every message box of the program goes through one backend: the program installs the
// QMessageBox one, tests install a scripted one that records texts and answers from a queue.
enum class MessageKind { Error, Notice, Info, Question, Warning };

enum class MessageAnswer { Ok, Yes, No, Cancel, Retry, Quit };

// Buttons a box offers; the German captions are the backend's ("OK", "&Ja", "&Nein", "Abbrechen",
// "Erneut versuchen", "Beenden"): J and N answer a question.
enum class MessageButtons { Ok, YesNo, YesNoCancel, OkCancel, RetryQuit };

struct MessageRequest {
    MessageKind kind = MessageKind::Info;
    QString title;
    QString text;
    MessageButtons buttons = MessageButtons::Ok;
    MessageAnswer defaultAnswer = MessageAnswer::Ok;
    bool beep = false;
    // Screen position of the box's frame; none = centred on the window that raised it.
    std::optional<QPoint> position;
};

class MessageBackend
{
public:
    virtual ~MessageBackend() = default;
    virtual MessageAnswer show(const MessageRequest& request) = 0;
};

// The installed backend; without one, a QMessageBox backend is used.
MessageBackend& CurrentMessageBackend();
// Installs a backend and returns the previous one (for tests to restore).
std::shared_ptr<MessageBackend> InstallMessageBackend(std::shared_ptr<MessageBackend> backend);
