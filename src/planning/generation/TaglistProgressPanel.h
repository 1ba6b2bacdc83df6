#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// "Tageslisten-Erstellung:": the counts of tour days and activities of the day being generated
// and an "Abbruch" button that stops the run after the current tour day. It goes once the run's
// closing box is answered; a later run of the same window shows it again.
class TF_TaglistProgress : public QWidget
{
    Q_OBJECT
public:
    explicit TF_TaglistProgress(QWidget* parent = nullptr);

    // A run begins (counts 0, "Abbruch" armed) or has ended (nothing left to stop).
    void start();
    void finish();
    void showCounts(int tourDays, int activities);
    bool cancelled() const { return cancelled_; }

    QLabel* lbCaption;
    QLabel* lbCounter;
    QPushButton* btnAbbruch;

private:
    bool cancelled_ = false;
};
