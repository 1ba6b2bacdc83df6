#pragma once

#include "accounts/docframe/DocumentListWindow.h"

class QPushButton;

// The quotation list "Angebote": every quotation of the working database with its lines, texts
// and extra addresses; creating, editing, previewing, printing, deleting and archiving.
class TF_Angebot : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit TF_Angebot(QWidget* parent = nullptr);
    ~TF_Angebot() override;

    QPushButton* btnDrucken; // "Druc&ken"
    QPushButton* btnDelete; // "&Löschen"
    QPushButton* btnAblage; // "Ablage"
    QPushButton* btnEditor; // "&Editor"
    QPushButton* btnNeu; // "Neuanla&ge"
    QPushButton* btnListe; // "&Liste"
    QPushButton* btnRGV; // "RGV"

    void Vorschau1Click();
    void btnDruckenClick();
    void btnDeleteClick();
    void btnAblageClick();
    void btnListeClick(int tag);
    void btnEditorClick();
    void btnNeuClick();

protected:
    void fillPopupMenu(QMenu& menu, bool marking) override;

private:
};

// The quotation list, modal, with the background refresh off and its tables opened.
void ShowAngebotForm();
