#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// "Tageslisten-Erstellung:": the counts of tour days and activities of the day being generated
// and an "Abbruch" button that stops the run after the current tour day. After the run it keeps
// its last counts; a later run of the same window starts it again.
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

    // How far right of the tour grid's right edge, and below the window's top, a run places it.
    static constexpr int kBesideTourGrid = 60;
    // The room a window leaves right of its tour grid so that the panel, placed beside the grid
    // when a run starts, stands over none of it.
    static int roomBesideTourGrid();

    QLabel* lbCaption;
    QLabel* lbCounter;
    QPushButton* btnAbbruch;

private:
    bool cancelled_ = false;
};
