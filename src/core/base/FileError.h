#pragma once

#include <QString>

#include <stdexcept>

// A file or folder the program cannot do without; the German text is shown to the user.
class EFileError : public std::runtime_error
{
public:
    explicit EFileError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    const QString& message() const { return message_; }

private:
    QString message_;
};
