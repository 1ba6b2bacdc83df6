#pragma once

#include "planning/reports/BerichtBrowser.h"

class QPushButton;
class QSplitter;

// "Kontrollberichte [Ablage]": the archived control reports per object; prints marked ones again
// and deletes archived reports up to a date.
class TF_BerAblage : public BerichtBrowser
{
    Q_OBJECT
public:
    explicit TF_BerAblage(QWidget* parent = nullptr);
    ~TF_BerAblage() override;

    QPushButton* btnPrint = nullptr; // "Dr&uck"
    QPushButton* btnDelete = nullptr; // "&Löschen"

    Table* TabAblKopf() const { return heads_.get(); }
    Table* TabAblage() const { return lines_.get(); }

    // Creates the archive tables the archive database lacks first.
    void openTables() override;
    void btnPrintClick();
    void btnDeleteClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool printing_ = false;
    QSplitter* split_ = nullptr; // the objects beside the reports
};

// Opens the archive window modally (function 46); the report forms read the archive meanwhile.
void ShowBerAblageForm();
