/*
 * Runs the login dialog and keeps the last accepted user name in an ini file. login() puts the
 * stored name into the dialog, hands each entered pair to the owner's callback, and writes the
 * name back after acceptance. Without an ini file name nothing is read or stored, and the login
 * goes on just the same.
 */
#include "shell/rights/LoginComponent.h"

#include "core/base/Common.h"
#include "core/base/ReplacingFile.h"
#include "platform/ui/window/FormPlacement.h"
#include "shell/rights/LoginDialog.h"

#include <QSettings>

namespace
{

// Section "Login Dialog", key "Last Logged User", as earlier versions wrote it.
const QString lastUserKey = QStringLiteral("Login Dialog/Last Logged User");

} // namespace

LoginComponent::LoginComponent(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("RxLoginDialog1"));
}

void LoginComponent::setIniFileName(const QString& name)
{
    iniFileName_ = name.isEmpty() ? QString() : FormPlacement::settingsFile(name);
}

QString LoginComponent::lastUserName() const
{
    if (iniFileName_.isEmpty())
        return QString();
    QSettings ini(iniFileName_, QSettings::IniFormat);
    return ini.value(lastUserKey).toString();
}

bool LoginComponent::login(QWidget* parent)
{
    LoginDialog dialog(parent);
    dialog.setMaxAttempts(attemptNumber_);
    dialog.setUserName(lastUserName());
    // allow starts as false, so a login without a callback, or with one that leaves it alone, is
    // refused.
    dialog.setChecker([this](const QString& user, const QString& password) {
        bool allow = false;
        if (onCheckUser_)
            onCheckUser_(user, password, allow);
        return allow;
    });
    if (dialog.exec() == QDialog::Accepted) {
        QString error;
        // A file that may not be written costs only the remembered name: the error is shown and
        // the login still succeeds.
        if (!iniFileName_.isEmpty() && !MayWriteOwnFile(iniFileName_, &error)) {
            ShowErrorBox(error);
        } else if (!iniFileName_.isEmpty()) {
            QSettings ini(iniFileName_, QSettings::IniFormat);
            ini.setValue(lastUserKey, dialog.userName());
            ini.sync();
        }
        return true;
    }
    // Both cancelling and failing end here, and only used-up attempts get the box: cancelling
    // after two failures of three gives 2 >= 3, so no message.
    if (dialog.failedAttempts() >= dialog.maxAttempts())
        ShowErrorBox(QStringLiteral("Die Anmeldung ist fehlgeschlagen. Das Programm wird beendet."));
    return false;
}
