#pragma once

#include <QWidget>
#include <QtGlobal>

class QLabel;

// Memory figures of the running program, refreshed by a click on the window.
class TF_Memcheck : public QWidget
{
    Q_OBJECT
public:
    explicit TF_Memcheck(QWidget* parent = nullptr);

    QLabel* Lb1;
    QLabel* lb2;
    QLabel* lb3;
    QLabel* lb4;
    QLabel* lb5;

public slots:
    void FormClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

extern TF_Memcheck* F_Memcheck;
// Lowest and highest available memory seen by the refreshes, in bytes.
extern qint64 MemAvailMin;
extern qint64 MemAvailMax;

// Opens the window to the right of the main window; a second call does nothing.
void ShowMemoryCheck();
void FreeMemoryCheck();
