#pragma once

#include <QString>

#include <stdexcept>

// An output of a report failed (printer, file); the text is German and meant for the user.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString& text)
        : std::runtime_error(text.toStdString())
        , text_(text)
    {
    }
    QString text() const { return text_; }

private:
    QString text_;
};
