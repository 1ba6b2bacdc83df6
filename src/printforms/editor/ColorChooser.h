#pragma once

#include "platform/report/ReportColor.h"

#include <QObject>

class QLabel;
class QPushButton;
class QWidget;

// A colour kept by a dialog: the square that shows it and the button "Farbe" that opens the
// platform's colour dialog preset with it.
class ColorChooser : public QObject
{
    Q_OBJECT
public:
    explicit ColorChooser(QWidget* dialog);

    QLabel* square() const { return square_; }
    QPushButton* button() const { return button_; }
    TColor color() const { return color_; }
    void setColor(TColor color);
    void choose();

private:
    QWidget* dialog_;
    QLabel* square_;
    QPushButton* button_;
    TColor color_ = clBlack;
};
