#pragma once

#include <QString>

class QWidget;

// The progress list for a maintenance run started by the user: shown for the run's lifetime even
// though the list is normally switched off outside the upgrade, and closed again afterwards. A
// list that is already open (an upgrade in progress) is written to and left open.
class DbReorgProgress
{
public:
    // Opens the list beside the window (or at the screen's top left without one).
    DbReorgProgress(const QString& caption, const QString& firstLine, const QWidget* beside = nullptr);
    ~DbReorgProgress();
    DbReorgProgress(const DbReorgProgress&) = delete;
    DbReorgProgress& operator=(const DbReorgProgress&) = delete;

    // Both let pending window messages run.
    void line(const QString& text);
    void counter(const QString& text);

private:
    bool previousSwitch_;
    bool openedHere_ = false;
};
