#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;
class QFrame;

// Small non-modal window in which long database work writes one line per step and a counter.
class TF_Mess : public QWidget
{
    Q_OBJECT
public:
    explicit TF_Mess(QWidget* parent = nullptr);

    QFrame* Panel1;
    QListWidget* Liste;
    QLabel* Panel2;

protected:
    // The window has no close button; it goes away only through CloseMessList.
    void closeEvent(QCloseEvent* event) override;
};

// Switches the whole facility; while off every operation below returns at once.
extern bool ShowMessList;
// The one open window, or nullptr.
extern TF_Mess* F_Mess;

void OpenMessList(const QString& caption, const QString& firstLine, int left, int top);
void AddMessLine(const QString& line);
void SetMessCounter(const QString& text);
void SetMessListHeight(int height);
void SetMessListWidth(int width);
void CloseMessList();
