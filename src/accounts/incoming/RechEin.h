#pragma once

#include "accounts/docframe/DocumentListWindow.h"
#include "core/startup/UserRecord.h"

class QLabel;
class QPushButton;

// The line columns of an incoming invoice, in the list and in the archive viewer; objectField
// holds the object number.
QVector<DbGridColumn> IncomingLineColumns(const QString& objectField);

// The incoming invoices still being entered are function 27 of the rights.
constexpr TRightFunction kRechEinRight = 27;

// The list "Eingangs-Rechnungen": the incoming invoices with their lines, the editor for a new or
// the current one, deletion, printing, the list and journal prints and the transfer of the
// current invoice to the open payables.
class TF_RechEin : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit TF_RechEin(QWidget* parent = nullptr);
    ~TF_RechEin() override;

    QPushButton* btnNeu; // "Neuanla&ge"
    QPushButton* btnEditor; // "&Editor"
    QPushButton* btnDelete; // "&Löschen"
    QPushButton* btnVorschau; // "Vorsc&hau"
    QPushButton* btnDruck; // "Druck"
    QPushButton* btnOPUeberg; // "&OP-Überg."
    QPushButton* btnListe; // "&Liste"
    QPushButton* sBtnRAListe; // "&RA-Liste"
    QLabel* LabelRecordCount; // number of invoices

    void ShowRecordCount();
    void btnNeuClick();
    void btnEditorClick();
    void btnDeleteClick();
    void Vorschau1Click();
    void btnDruckClick();
    void btnOPUebergClick();
    void btnListeClick();
    void sBtnRAListeClick();
    void editLineText();

protected:
    void fillPopupMenu(QMenu& menu, bool marking) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void applyRights();
    void afterEditor();
};

// The list, modal, with the background refresh off and the invoice tables opened.
void ShowRechEinForm();
