#pragma once

#include <QDialog>
#include <QImage>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class Report;

// The preview window of a report over the pages of its last preview pass: page navigation,
// zoom, printing through the print dialog and saving as PDF (each a pass of its own).
class ReportPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ReportPreviewDialog(Report& report, QWidget* parent = nullptr);

    int currentPage() const { return current_; } // 0-based
    int pageCount() const;
    void showPage(int index);
    // Zoom in percent of the real size; 0 fits the whole page, -1 the page width.
    void setZoom(int percent);
    // The page as drawn at the current zoom.
    const QImage& pageImage() const { return image_; }

    // Prints through the print dialog; saves as PDF through the file dialog.
    void printReport();
    void savePdf();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();
    double scaleFor(int zoom) const;
    void updateControls();

    Report& report_;
    int current_ = 0;
    int zoom_ = -1; // page width
    QImage image_;
    QScrollArea* scroll_ = nullptr;
    QLabel* pageView_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QPushButton* firstButton_ = nullptr;
    QPushButton* priorButton_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QPushButton* lastButton_ = nullptr;
};
