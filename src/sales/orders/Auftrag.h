#pragma once

#include "accounts/docframe/DocumentListWindow.h"

class DbRichEdit;
class QPushButton;

// The order list "Aufträge": every order of the working database with its lines; printing,
// deleting and archiving of the marked orders, the list print and the editor for a new or the
// current order.
class TF_Auftrag : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit TF_Auftrag(QWidget* parent = nullptr);
    ~TF_Auftrag() override;

    // Side panel (objectNames as the members).
    QPushButton* sbtnPrint; // "Druc&ken"
    QPushButton* sbtnDelete; // "&Löschen"
    QPushButton* sbtnAuslag; // "Ablage"
    QPushButton* SpeedButton4; // "&Liste", Tag 1: with preview
    QPushButton* sbtnEdit; // "&Editor"
    QPushButton* sbtnNeu; // "Neuanla&ge"
    QPushButton* btnRGV; // "RGV": "Rechnungsvorlagen einblenden"

    void sbtnPrintClick();
    void sbtnDeleteClick();
    void sbtnAuslagClick();
    void SpeedButton4Click(int tag);
    void sbtnEditClick();
    void sbtnNeuClick();
    void VorschauClick();

protected:
    void fillPopupMenu(QMenu& menu, bool marking) override;
    bool event(QEvent* e) override;

private:
    bool focused_ = false;
};

// The list, modal, with the background refresh off and the order tables opened.
void ShowAuftragForm();
