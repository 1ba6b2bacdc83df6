#pragma once

#include <QDialog>

class QCloseEvent;

// A window that works through a run in its own event loop: while the run works, neither its close
// button, Esc nor the title bar's X ends it; a run half done would leave its data half changed.
class RunGuardedDialog : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;
    bool isRunning() const { return running_; }

public slots:
    void reject() override;

protected:
    void setRunGuard(bool running) { running_ = running; }
    void closeEvent(QCloseEvent* event) override;

private:
    bool running_ = false;
};
