#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of an import or export run: the file, the stage and the current record
// in three lines, a progress bar, "A&bbruch" while the run works and "&Schließen" after it.
// The run starts when the window is first shown. A run that ends with the session lost closes
// the window itself.
class ExecDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ExecDialog(QWidget* parent = nullptr);

    QLabel* LabelFile;
    QLabel* LabelStage;
    QLabel* LabelRecord;
    QProgressBar* ProgressBar1;
    QPushButton* BtnAbbruch;
    QPushButton* BtnSchliessen;

    // Performed once at the first activation; then the final stage line is shown.
    std::function<void()> work;
    std::function<QString()> finalStage;
    // Called by "A&bbruch".
    std::function<void()> onCancel;

    bool finished() const { return finished_; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void perform();
    bool started_ = false;
    bool finished_ = false;
};
