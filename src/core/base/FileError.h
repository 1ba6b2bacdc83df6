#pragma once

#include <QDir>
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

// A German message with the path, in the user's notation, put in for %1.
inline QString WithPath(const char* text, const QString& path)
{
    return QString::fromUtf8(text).arg(QDir::toNativeSeparators(path));
}
