#pragma once

#include "platform/report/ReportDesign.h"

#include <QFrame>
#include <QLabel>

// The layout editor's stand-ins for the bands and elements of the edited report: each looks like
// its control and draws the control's frame over its normal painting.

// The frame sides, line width and colour that a mirror draws.
struct MirrorFrame {
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    int lineWidth = 1;
    TColor color = clBlack;

    static MirrorFrame of(const ReportFrame& frame);
    void applyTo(ReportFrame& frame) const;
    // Top edge, right edge, bottom edge, left edge as one path, each side only when set; the pen
    // three times the line width.
    void paint(QWidget* widget) const;
};

// A band.
class TPrivatePanel : public QFrame
{
    Q_OBJECT
public:
    TPrivatePanel(ReportBand* band, QWidget* parent);
    ReportBand* band() const { return band_; }
    MirrorFrame frame;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReportBand* band_;
};

// A label, data text, data rich text, rich text, system data element or expression.
class TPrivateLabel : public QLabel
{
    Q_OBJECT
public:
    enum Kind { Label = 0, DataText = 1, RichText = 2, SysData = 3, Expr = 4 };

    TPrivateLabel(ReportElement* element, QWidget* parent);
    ReportElement* element() const { return element_; }
    Kind kind() const { return kind_; }
    TColor ownFontColor; // kept while the mirror shows red as selected
    MirrorFrame frame;
    QString mask; // data texts
    // Shows the font colour; red while selected.
    void showSelected(bool selected);
    void applyAlignment(ReportAlignment alignment);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReportElement* element_;
    Kind kind_;
};

// An image; its picture is the company logo.
class TPrivateImage : public QFrame
{
    Q_OBJECT
public:
    TPrivateImage(ReportElement* element, QWidget* parent);
    ReportElement* element() const { return element_; }
    MirrorFrame frame;
    QLabel* Image = nullptr;
    bool center = false;
    bool stretch = false;
    void showPicture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ReportElement* element_;
    QImage logo_;
};

// The 3-pixel strip below a band mirror that drags the band's height.
class BandSplitter : public QWidget
{
    Q_OBJECT
public:
    BandSplitter(TPrivatePanel* panel, QWidget* parent);

signals:
    void heightChanged(TPrivatePanel* panel);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    TPrivatePanel* panel_;
    int pressY_ = 0;
    int startHeight_ = 0;
};
