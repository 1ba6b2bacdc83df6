#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// User name and password with a limited number of attempts. The check is the caller's; the
// dialog accepts when it passes and rejects when the user cancels or the last attempt failed.
class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    using Checker = std::function<bool(const QString& userName, const QString& password)>;

    explicit LoginDialog(QWidget* parent = nullptr);

    void setChecker(Checker checker) { checker_ = std::move(checker); }
    void setMaxAttempts(int attempts);
    int maxAttempts() const { return maxAttempts_; }
    int failedAttempts() const { return failed_; }

    void setUserName(const QString& userName);
    QString userName() const;
    void setUserNameReadOnly(bool readOnly);
    void setTitleText(const QString& text);
    void setHintText(const QString& text);
    // Called by the checker before it refuses: this refusal was told in its own box and counts
    // as no attempt; the dialog stays open with what was typed, to try again or cancel.
    void keepOpenThisTime() { keepOpen_ = true; }

    QLabel* lbTitle;
    QLabel* lbHint;
    QLineEdit* edUserName;
    QLineEdit* edPassword;
    QLabel* lbMessage;
    QPushButton* btnOk;
    QPushButton* btnCancel;

public slots:
    void OkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Checker checker_;
    int maxAttempts_ = 3;
    int failed_ = 0;
    bool keepOpen_ = false;
};
