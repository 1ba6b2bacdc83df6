#pragma once

#include <QPoint>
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
    // The room a window leaves right of its tour grid, where it has it, so that the panel stands
    // there at its full width and its distance, over none of the grid.
    static int roomBesideTourGrid();
    // Places its frame with the top left at `besideGrid` plus the distance, where the `room` from
    // there (screen pixels) holds both; else nearer and narrower, down to what its contents need,
    // never left of `besideGrid`.
    void placeBeside(QPoint besideGrid, int room);

    QLabel* lbCaption;
    QLabel* lbCounter;
    QPushButton* btnAbbruch;

private:
    // The window manager's border around it.
    static constexpr int kFrame = 8;
    bool cancelled_ = false;
    int widest_ = 0; // with room for its caption in the title bar beside its buttons
};
