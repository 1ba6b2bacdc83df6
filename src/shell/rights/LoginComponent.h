#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// The login of the main window: asks for user name and password (three attempts by default),
// lets the owner check them and remembers the last user name in its ini file.
class LoginComponent : public QObject
{
    Q_OBJECT
public:
    // OnCheckUser: sets allow when the user may work with the program.
    using CheckUser = std::function<void(const QString& userName, const QString& password, bool& allow)>;

    explicit LoginComponent(QObject* parent = nullptr);

    // The file's plain name; it lies in the per-user settings folder.
    void setIniFileName(const QString& name);
    QString iniFileName() const { return iniFileName_; }
    void setAttemptNumber(int attempts) { attemptNumber_ = attempts; }
    int attemptNumber() const { return attemptNumber_; }
    void setOnCheckUser(CheckUser check) { onCheckUser_ = std::move(check); }

    // The user name of the last successful login, "" when none is stored.
    QString lastUserName() const;

    // Runs the dialog modally. True when a user was accepted; false when the user cancelled or
    // the last attempt failed (then an error box says so).
    bool login(QWidget* parent = nullptr);

private:
    QString iniFileName_;
    int attemptNumber_ = 3;
    CheckUser onCheckUser_;
};
