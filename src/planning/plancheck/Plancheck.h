#pragma once

#include <QDialog>

#include <functional>

class QPlainTextEdit;
class QPushButton;

// "Nicht planbare Objekttätigkeiten": the plan check as read-only text, built on every activation,
// with "Speichern" and "Drucken".
class TF_PlanCheck : public QDialog
{
    Q_OBJECT
public:
    explicit TF_PlanCheck(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* btnSpeichern;
    QPushButton* btnDrucken;
    QPushButton* btnSchliessen;

    // The file chosen in the save dialog; empty on cancel. Tests replace the dialog.
    std::function<QString(const QString& proposal)> chooseSaveFile;

    void FormActivate();
    void SaveClick();
    void PrintClick();

protected:
    bool event(QEvent* e) override;
};

// The report as a text file: code page 1252, CR LF; false with the reason on failure.
bool SavePlanCheckText(const QString& path, const QString& text, QString* errorText);

// Creates, shows modally and frees the window.
void ShowPlanCheckForm();
