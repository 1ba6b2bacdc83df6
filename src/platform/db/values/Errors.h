#pragma once

#include <QString>

#include <stdexcept>

// Engine error codes callers may test for (the rest are reported by text only).
enum class DbErrorCode {
    General = 0,
    KeyViolation, // primary or unique index already holds the key
    RecordLocked, // another session edits the row
    TableLocked, // another session holds the table's write lock or opened it exclusively
    TableNotFound,
    FieldNotFound,
    OutOfRange, // value does not fit the field type
    BadFilter, // filter text the parser refuses
    NotEditing, // dataset not in edit or insert state
    ReadOnly,
    Io, // file or folder cannot be read or written
    Conversion, // text or value that does not convert to the field's type
    DatabaseNotFound, // neither an alias nor an existing folder
    RecordDeleted, // the row was deleted meanwhile (by another cursor or user)
    IndexNotFound,
    Busy, // the database file stayed locked by another process beyond the wait time
    SessionLost, // another program dropped this one's session and its locks; restart needed
    Replaced, // the database file was replaced under this program (a restore); reopen needed
    // Another program changed the row since a control showed it: the control shows it as stored,
    // and the key that found the change is not applied.
    ChangedElsewhere,
};

// An engine or rule error with a German text; cancels the operation in progress.
class EDatabaseError : public std::runtime_error
{
public:
    explicit EDatabaseError(const QString& message, DbErrorCode code = DbErrorCode::General)
        : std::runtime_error(message.toStdString())
        , message_(message)
        , code_(code)
    {
    }
    const QString& message() const { return message_; }
    DbErrorCode code() const { return code_; }

private:
    QString message_;
    DbErrorCode code_;
};

// The engine's error for a field name a table or statement does not have.
[[noreturn]] inline void ThrowFieldNotFound(const QString& name)
{
    throw EDatabaseError(QStringLiteral("Feld '%1' nicht gefunden").arg(name), DbErrorCode::FieldNotFound);
}

// The engine's error for a file another workstation kept locked beyond the wait.
[[noreturn]] inline void ThrowBusy()
{
    throw EDatabaseError(QStringLiteral("Die Datenbank wird gerade von einem anderen Benutzer geändert. "
                                        "Bitte versuchen Sie es erneut."),
        DbErrorCode::Busy);
}

// Cancels the operation in progress silently (no message is shown).
class EAbort : public std::exception
{
public:
    const char* what() const noexcept override { return "EAbort"; }
};
