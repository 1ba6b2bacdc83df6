#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The window of the recurring-invoice run ("Dauerrechnungen erstellen"): asks for the period,
// offers the backup, runs RecurringInvoiceRun and shows its log line by line.
class TF_CreateRg : public QDialog
{
    Q_OBJECT
public:
    explicit TF_CreateRg(bool planMode, QWidget* parent = nullptr);

    // The run; the number of invoices created.
    int CreateRechnungen();
    int createdCount() const { return created_; }

    QPlainTextEdit* Memo1 = nullptr;
    QLabel* LabelCount = nullptr;
    QPushButton* BtnClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool planMode_ = false;
    bool ran_ = false;
    int created_ = 0;
};

// Shows the run window modally; it runs once shown and closes by itself. Invoices created.
int RunDauerrechnungen(bool planMode);
